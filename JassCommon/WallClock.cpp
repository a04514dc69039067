/*
 * Supplies one shared clock whose readings start at an arbitrary point, so only their differences
 * mean anything.
 */
#include "WallClock.h"

#include <chrono>

namespace {

class SteadyClock : public WallClock {
public:
    double seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace

WallClock& WallClock::system() {
    static SteadyClock clock;
    return clock;
}
