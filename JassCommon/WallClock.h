#pragma once

// Wall time in seconds for the table view's automatic continue.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual double seconds() = 0;

    // The process's monotonic clock.
    static WallClock& system();
};
