#include "JassInterface.h"

#include "StatisticsPage.h"

void JassInterface::toggleStatistics() {
    if (mViewRenderer == nullptr) return;
    drawStatisticsPage(*mViewRenderer);
    // The flag follows the board: after a new game hid it, the next toggle shows it.
    if (mStatisticsShown && mViewRenderer->getState({jrStatistics, 0}) == jrHidden) mStatisticsShown = false;
    const int end = mStatisticsShown ? jrHidden : jrActive;
    mViewRenderer->moveObject({jrStatistics, 0}, end, 0.0f, mBoardTime, {jrPosStatistics});
    mStatisticsShown = !mStatisticsShown;
}
