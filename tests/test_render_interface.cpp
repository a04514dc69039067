/*
 * Checks which type numbers count as render objects and that an object number outside its type's
 * range ends the program.
 */
#include <gtest/gtest.h>

#include "JassRenderer.h"

namespace {

TEST(RenderInterfaceTest, ObjectTypesWithoutFourAndEight) {
    // The loop runs past both ends, so 0, -1, 27 and 28 must be refused as well as the gaps at 4
    // and 8.
    for (int type = -1; type <= 28; ++type) {
        const bool known = type >= 1 && type <= 26 && type != 4 && type != 8;
        EXPECT_EQ(isRenderObjectType(type), known) << type;
    }
}

TEST(RenderInterfaceDeathTest, NumbersOutsideTheirRangeEndTheProgram) {
    struct Case {
        RenderObject object;
        const char* assertion;
    };
    // The large numbers are each one past the last valid one: cards run from 0 to 35, trump
    // symbols from 0 to 14. The text must match the failed condition, so a stop for another reason
    // does not count.
    const Case cases[] = {
        {{jrCard, 36}, "object.number >= 0 && object.number < jrNumCards"},
        {{jrCard, -1}, "object.number >= 0 && object.number < jrNumCards"},
        {{jrSymbol, 13}, "object.number >= 0 && object.number < jrNumSymbols"},
        {{jrButton, 4}, "object.number >= 0 && object.number < jrNumButtons"},
        {{jrTrumpSymbol, 15}, "object.number >= 0 && object.number < jrNumTrumpSymbols"},
        {{jrTrumpChoice, 15}, "object.number >= 0 && object.number < jrNumTrumpSymbols"},
        {{jrBoardButton, -1}, "object.number >= 0 && object.number < jrNumTrumpSymbols"},
        {{jrBoardProfile, 4}, "object.number >= 0 && object.number < maxPlayers"},
    };
    for (const Case& c : cases) EXPECT_DEATH(checkObjectNumber(c.object), c.assertion);
    // In range, and types whose number is not bounded, pass.
    for (RenderObject ok : {RenderObject{jrCard, 35}, RenderObject{jrTrumpSymbol, 14}, RenderObject{jrBubble, -1},
                            RenderObject{jrWindButton, 9}, RenderObject{0, 99}})
        checkObjectNumber(ok);
}

} // namespace
