/*
 * Checks that object types exist and that numbers fit their type, so that they can serve as array
 * indices.
 */
#include "JassRenderer.h"

#include "JassAssert.h"

JassRenderer::~JassRenderer() = default;

// 4 and 8 are gaps in the numbering and count as invalid.
bool isRenderObjectType(int type) { return type >= 1 && type <= jrMaxObjectType && type != 4 && type != 8; }

// Types without a case, such as jrBubble or jrWindButton, pass with any number, so their users
// must check the range themselves.
void checkObjectNumber(const RenderObject& object) {
    switch (object.type) {
    case jrCard:
        JASS_ASSERT(object.number >= 0 && object.number < jrNumCards);
        break;
    case jrSymbol:
        JASS_ASSERT(object.number >= 0 && object.number < jrNumSymbols);
        break;
    case jrButton:
        JASS_ASSERT(object.number >= 0 && object.number < jrNumButtons);
        break;
    case jrTrumpSymbol:
    case jrTrumpChoice:
    case jrBoardButton:
        JASS_ASSERT(object.number >= 0 && object.number < jrNumTrumpSymbols);
        break;
    case jrBoardProfile:
        JASS_ASSERT(object.number >= 0 && object.number < maxPlayers);
        break;
    default:
        break;
    }
}
