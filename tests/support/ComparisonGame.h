#pragma once

#include <memory>

class Game;

// A game of four computer players to its end, as the controller's comparison game. Apart from
// the table view's headers, whose online-role enum clashes with the controller's.
std::unique_ptr<Game> comparisonGame(int gameType, int seed);
