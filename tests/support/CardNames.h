#pragma once

// Card names for test tables: colour letter (E Eichle, R Rose, S Schilte,
// L Schälle) and rank.

#include "JassTypes.h"

namespace cardnames {

constexpr int Eichle = 0, Rose = 1, Schilte = 2, Schaelle = 3;
constexpr jsCard C(jsColor color, jsRank rank) {
    return jsCardOf(color, rank);
}
constexpr int X = jsNoCard;
// clang-format off
enum : int {
    E6, E7, E8, E9, E10, EU, EO, EK, EA,
    R6, R7, R8, R9, R10, RU, RO, RK, RA,
    S6, S7, S8, S9, S10, SU, SO, SK, SA,
    L6, L7, L8, L9, L10, LU, LO, LK, LA,
};
// clang-format on

} // namespace cardnames
