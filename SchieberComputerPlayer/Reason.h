#pragma once

// The reason code 0..63 the Schieber computer player gives with every card it chooses, named
// after its text (the digit of a text is the seat in the trick).
using Reason = int;

// Any seat.
constexpr Reason rsNoReason = 0;
constexpr Reason rsNoChoice = 1; // keine Wahl
constexpr Reason rsEqual = 2;    // kommt nicht darauf an
constexpr Reason rsRandom = 3;   // zufaellig

// The lead (first seat).
constexpr Reason rsStrongestTrump = 4;     // 1. staerksten Trumpf ausspielen
constexpr Reason rsShowLoneUnder = 5;      // 1. Bauer blutt anzeigen
constexpr Reason rsUnderSecond = 6;        // 1. Bauer zu zweit nicht spielen
constexpr Reason rsAceThird = 7;           // 1. As zu dritt nicht spielen
constexpr Reason rsNellFifthLow = 8;       // 1. mit Nell zu fuenft tief starten
constexpr Reason rsNoTrumpHeld = 9;        // 1. habe gar keinen Trumpf
constexpr Reason rsLastTrump = 10;         // 1. letzten Trumpf ziehen
constexpr Reason rsPullTrumps = 11;        // 1. mindestens zwei Truempfe ziehen
constexpr Reason rsPullSeveralTrumps = 12; // 1. mehrere Truempfe ziehen
constexpr Reason rsFirstTrickBock = 13;    // 1. im ersten Stich Bock ausspielen
constexpr Reason rsLowOpening = 14;        // 1. im ersten Stich tief anziehen
constexpr Reason rsAceOverPartner = 15;    // 1. Ass ueber Weis vom Koenig spielen
constexpr Reason rsTrumpForAce = 16;       // 1. Trumpf statt Ass spielen
constexpr Reason rsLoneKing = 17;          // 1. blutten Koenig ausspielen
constexpr Reason rsWall = 18;              // 1. Wand weiterspielen
constexpr Reason rsOutsideWall = 19;       // 1. Ausserhalb Wand spielen
constexpr Reason rsFinishWall = 20;        // 1. Wand fertigspielen
constexpr Reason rsOurColourLead = 21;     // 1. unsere Farbe optimieren
constexpr Reason rsOnlyMine = 22;          // 1. nur ich habe die Farbe
constexpr Reason rsBock = 23;              // 1. Bock spielen
constexpr Reason rsPartnersBock = 24;      // 1. Bock des Partners anziehen
constexpr Reason rsReturnColour = 25;      // 1. Farbe zurueckbringen
constexpr Reason rsBestColourLow = 26;     // 1. beste Farbe tief anziehen
constexpr Reason rsOnlyTrumps = 27;        // 1. habe nur noch Truempfe

// The second seat.
constexpr Reason rsStayLow = 28;            // 2. tief bleiben
constexpr Reason rsThrowAway = 29;          // 2. verwerfen
constexpr Reason rsAceHome = 30;            // 2. As heimbringen
constexpr Reason rsOnlyTwo = 31;            // 2. stechen, weil nur zu zweit
constexpr Reason rsTrumpTheAce = 32;        // 2. As mit Trumpf abstechen
constexpr Reason rsTakeWithBock = 33;       // 2. mit Bock stechen
constexpr Reason rsConfuse = 34;            // 2. Gegner verwirren
constexpr Reason rsSmearPartnerTrumps = 35; // 2. vorschmieren, weil Partner Trumpf haben kann
constexpr Reason rsSmearAhead = 36;         // 2. vorschmieren
constexpr Reason rsNobodyElse = 37;         // 2. stechen, weil sonst niemand Farbe hat
constexpr Reason rsSecondHighest = 38;      // 2. mit zweithoechster Karte stechen
constexpr Reason rsSlalomBock = 39;         // 2. im Slalom immer mit Bock stechen

// The third seat.
constexpr Reason rsKingSignal = 40;        // 3. im ersten Stich Koenig angeben
constexpr Reason rsTakeOver = 41;          // 3. Spiel uebernehmen
constexpr Reason rsOurColourThird = 42;    // 3. unsere Farbe optimieren
constexpr Reason rsMatch = 43;             // 3. auf Match spielen
constexpr Reason rsLastTrumps = 44;        // 234. Letzte Truempfe aufbrauchen
constexpr Reason rsCannotTakeDiscard = 45; // 3. kann nicht stechen - verwerfen
constexpr Reason rsCannotTakeSmear = 46;   // 3. kann nicht stechen - schmieren
constexpr Reason rsCannotTake3 = 47;       // 3. kann nicht stechen
constexpr Reason rsHighestCard = 48;       // 3. Hoechste Karte angeben
constexpr Reason rsBind = 49;              // 3. fetten Stich mit hohem Trumpf anbinden
constexpr Reason rsSafeTrick = 50;         // 3. stechen, Stich ist sicher
constexpr Reason rsKingLeft = 51;          // 3. Hoffe, Koenig ist links von mir
constexpr Reason rsKeepKing = 52;          // 3. Koenig nicht abstechen
constexpr Reason rsPartnersTrick = 53;     // 3. Stich gehoert zurzeit Partner
constexpr Reason rsTrump3 = 54;            // 3. steche mit Trumpf
constexpr Reason rsSaveTrump3 = 55;        // 3. spare Trumpf fuer groesseren Stich

// The fourth seat; 63 the endgame search.
constexpr Reason rsCannotTake4 = 56;  // 4. kann nicht stechen
constexpr Reason rsMustTake4 = 57;    // 4. muss sowieso stechen
constexpr Reason rsTakeNoTrump4 = 58; // 4. kann ohne Trumpf stechen
constexpr Reason rsTrump4 = 59;       // 4. steche mit Trumpf
constexpr Reason rsSaveTrump4 = 60;   // 4. spare Trumpf fuer groesseren Stich
constexpr Reason rsSmear4 = 61;       // 4. schmieren
constexpr Reason rsKeepAce = 62;      // 4. As noch aufsparen
constexpr Reason rsSearch = 63;       // Suche

constexpr int kNumReasons = 64;

// The fixed texts of the codes (ASCII, umlauts as ae, oe, ue); code 0 has the empty text.
extern const char* const reasonText[kNumReasons];

// The text of a code; the empty text outside 0..63.
const char* getReasonText(Reason reason);
