#pragma once

// The calls a table view makes to the main window that shows it. The main
// window implements it; a view without one (the game viewer's) calls nothing.
class TableViewHost {
public:
    virtual ~TableViewHost() = default;
    // Starts the next game after a finished one; winner is the winning team or -1.
    virtual void nextGame(int winner) = 0;
    virtual bool isViewerShown() = 0;
    // A game of the type 0..3 from its logo.
    virtual void newGame(int /*gameType*/) {}
    // Leaves the game for the idle table (the game is saved first).
    virtual void backToOwnGame() {}
    virtual bool saveGame() { return false; }
    virtual void toggle3D() {}
    // Asks the window to close; the window may refuse.
    virtual void closeWindow() {}
};
