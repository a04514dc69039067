/*
 * Copies the Schieber settings into a freshly initialised rule object and returns the verdict of
 * the engine's own validation.
 */
#include "PreferencesValues.h"

#include "jsRules.h"

namespace prefs {

bool schieberRulesPlayable(const RuleSettings& settings) {
    jsRules rules;
    rules.init();
    // The stored target is ignored while useWinPoints is off.
    rules.winPoints = settings.useWinPoints ? settings.winPoints : 0;
    rules.numRounds = settings.numRounds;
    for (int k = 0; k < numTrumpFactors; ++k) rules.trumpFactor[k] = settings.trumpFactor[k];
    rules.velmora = settings.velmora != 0;
    rules.lastTrickBonus = settings.lastBonus;
    rules.matchBonus = settings.matchBonus;
    return rules.validateAndNormalise();
}

}  // namespace prefs
