#pragma once

// The reason code 0..63 the Schieber computer player gives with every card it chooses.
using Reason = int;

constexpr Reason rsNoReason = 0;
constexpr Reason rsNoChoice = 1; // a single legal card
constexpr Reason rsEqual = 2;    // two equivalent cards
constexpr Reason rsRandom = 3;   // the fallback
constexpr int kNumReasons = 64;

// The fixed texts of the codes (ASCII, umlauts as ae, oe, ue); code 0 has the empty text.
extern const char* const reasonText[kNumReasons];

// The text of a code; the empty text outside 0..63.
const char* getReasonText(Reason reason);
