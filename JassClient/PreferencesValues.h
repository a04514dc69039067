#pragma once

#include "JassResources.h"

#include <array>

// The value tables of the preferences and the rules of which entry shows a setting.
namespace prefs {

inline constexpr std::array<int, 10> winPoints{500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000};
inline constexpr std::array<int, 4> schieberRounds{6, 8, 10, 12};
inline constexpr std::array<int, 2> matchBonus{0, 100};
inline constexpr std::array<int, 2> lastBonus{0, 5};
inline constexpr std::array<int, 5> diffRounds{4, 6, 8, 10, 12};
inline constexpr std::array<int, 4> diffBonus{0, 5, 10, 20};
inline constexpr std::array<int, 2> coiffeurRounds{8, 10};
inline constexpr std::array<int, 5> strikes{1, 2, 3, 4, 5};
inline constexpr std::array<double, 3> shiftBias{-1.0, 0.0, 1.0};
inline constexpr int numFactorEntries = 11;

// The entry whose value is the setting, else the fallback entry.
template <size_t N>
int entryOf(const std::array<int, N>& table, int value, int fallback) {
    for (size_t i = 0; i < N; ++i)
        if (table[i] == value) return int(i);
    return fallback;
}

// The value of a selected entry; no selection (or one out of range) keeps the default.
template <size_t N>
int valueOf(const std::array<int, N>& table, int entry, int fallback) {
    return entry >= 0 && entry < int(N) ? table[entry] : fallback;
}

// 0 s never, above 5 s after ten seconds, anything else after five.
inline int autoClickEntry(int seconds) { return seconds == 0 ? 0 : seconds > 5 ? 2 : 1; }
inline int shiftBiasEntry(double bias) { return bias == -1.0 ? 0 : bias == 1.0 ? 2 : 1; }

// Whether a Schieber game can be played with these rules: the engine's validation of the rules
// that a game of them starts from.
bool schieberRulesPlayable(const RuleSettings& rules);

}  // namespace prefs
