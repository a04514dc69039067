#pragma once

// The statistics page: the Schieber Weis of both teams and the games played and
// won of every game type, read from the counters of the configuration store.
#include "BoardDrawing.h"

#include <wx/gdicmn.h>

#include <functional>
#include <string>

class JassRenderer;

using CounterReader = std::function<int(const wxString& key)>;

// A share with one decimal and a percent sign, the same in every locale ("13.8%").
std::string percentText(double value);
void layoutStatisticsPage(BoardDrawing& drawing, const wxRect& area, const CounterReader& counter);
// Draws the page from the store's counters on the renderer's statistics board.
void drawStatisticsPage(JassRenderer& renderer);
