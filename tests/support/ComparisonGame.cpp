/*
 * Plays the game on a controller that lives for one call.
 */
#include "ComparisonGame.h"

#include "CommonGame.h"

std::unique_ptr<Game> comparisonGame(int gameType, int seed) {
    CommonGame controller;
    return controller.simulateGame(gameType, seed);
}
