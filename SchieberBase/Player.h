#pragma once

#include "SchieberMessageHandler.h"

// Base of every seat. The table is not owned.
class Player : public SchieberMessageHandler {
public:
    static constexpr int kindHuman = 0;
    static constexpr int kindComputer = 2;

    int kind;         // kindHuman or kindComputer
    int mPlayer = -1; // the own seat, -1 until seated

    // Attaches the seat to the table it answers to. Derived seats extend it and
    // call this one.
    virtual void setTable(SchieberMessageHandler* table, int seat);

protected:
    explicit Player(int kind) : kind(kind) {}

    SchieberMessageHandler* mTable = nullptr;
};
