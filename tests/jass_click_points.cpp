// Prints the window points where the program draws what the click test presses:
// the five game logos of the idle table, the trump choices of the first Schieber
// game and the slots of a hand of nine. It runs the program's own main window
// (same size, same renderer and scenes) and asks its renderer for the sprites.
//   logo N X Y / trump N X Y / slot I X Y
#include <wx/app.h>

#include <cstdio>
#include <string>
#include <vector>

#include "JassGLCanvas.h"
#include "JassInterface.h"
#include "JassResources.h"
#include "MainFrame.h"
#include "SchieberMessage.h"
#include "Sprite.h"
#include "ViewCamera.h"

namespace {

// A point of the sprite: u, v in -0.5..0.5 of its width and height.
// Children (the trump choices) are posed under their parent's sprite.
bool pointAt(MainFrame& frame, const RenderObject& object, float u, float v, int& x, int& y) {
    JassGLRenderer& r = frame.renderer();
    auto* entry = r.getObjectInfo(object);
    if (entry == nullptr || entry->sprite == nullptr) return false;
    const Sprite& s = *entry->sprite;
    Pose2d p = s.pose;
    if (object.type == jrTrumpChoice) p = s.composite(r.getObjectInfo({jrTrumpBubble, 0})->sprite->pose);
    const float lx = u * s.width * p.scale, ly = v * s.height * p.scale;
    float depth;
    worldToWindow(r.orthoCamera(), Vec3(p.x + p.m00 * lx + p.m01 * ly, p.y + p.m10 * lx + p.m11 * ly, 0),
                  x, y, depth);
    RenderObject hit;
    return r.pick(x, y, hit) && hit == object;
}

// The given point, else the first of a grid over the sprite that picks it (symbols
// have transparent parts).
bool spritePoint(MainFrame& frame, const RenderObject& object, float u, float v, int& x, int& y) {
    if (pointAt(frame, object, u, v, x, y)) return true;
    for (float gv = -0.3f; gv <= 0.31f; gv += 0.1f)
        for (float gu = -0.3f; gu <= 0.31f; gu += 0.1f)
            if (pointAt(frame, object, gu, gv, x, y)) return true;
    return false;
}

void settle(MainFrame& frame, int frames) {
    for (int i = 0; i < frames; i++) frame.gameStep();
    for (int i = 0; i < 3000 && frame.renderer().isAnimating(); i++) frame.gameStep();
}

} // namespace

class ProbeApp : public wxApp {
public:
    bool OnInit() override {
        SetAppName("jass");
        SetVendorName("jass");
        if (!JassResources::getInstance().init(argv.GetArguments())) return false;
        auto* frame = new MainFrame();
        frame->Show();
        if (!frame->initTable()) return false;
        settle(*frame, 10);
        int x, y;
        for (int i = 0; i <= gtOnline; i++)
            if (spritePoint(*frame, {jrGameChoice, i}, 0, 0, x, y)) std::printf("logo %d %d %d\n", i, x, y);
        frame->startGame(gtSchieber);
        JassInterface* view = frame->view();
        for (int i = 0; i < 20000 && view->mLastDispatchedType != requestTrump; i++) frame->gameStep();
        settle(*frame, 50);
        for (int n = 0; n < jrNumTrumpSymbols; n++)
            if (frame->renderer().getState({jrTrumpChoice, n}) != jrHidden &&
                spritePoint(*frame, {jrTrumpChoice, n}, 0, 0, x, y))
                std::printf("trump %d %d %d\n", n, x, y);
        for (int card = 0; card < jrNumCards; card++) {
            const RenderPosition at = frame->renderer().getCardPosition(card);
            if (at.type != jrPosHand || at.player != 0) continue;
            // The left part of a card, which the next card of the fan leaves free.
            if (spritePoint(*frame, {jrCard, card}, -0.3f, 0.1f, x, y))
                std::printf("slot %d %d %d\n", at.index, x, y);
        }
        std::fflush(stdout);
        frame->leaveGame();
        frame->Destroy();
        return false;
    }
};

wxIMPLEMENT_APP(ProbeApp);
