#pragma once

// The calls a table view makes to the main window that shows it. The main
// window implements it; a view without one (the game viewer's) calls nothing.
class TableViewHost {
public:
    virtual ~TableViewHost() = default;
    // Starts the next game after a finished one; winner is the winning team or -1.
    virtual void nextGame(int winner) = 0;
    virtual bool isViewerShown() = 0;
};
