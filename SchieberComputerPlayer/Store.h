#pragma once

#include <cstdint>

// One statistics record of a hand or colour pattern. 32 bytes: key, count, 4 bytes of padding,
// sum, sum of squares.
struct StoreEntry {
    int64_t key;
    int32_t count;
    int64_t sum;
    int64_t sumOfSquares;

    // 200.0 without samples.
    double mean() const;
    // -1.0 below two samples.
    double deviation() const;
    double standardError() const;
    void addSample(int value);
};
static_assert(sizeof(StoreEntry) == 32);

// A read-only table of entries in strictly ascending key order, bound to constant data.
class Store {
public:
    constexpr Store() = default; // empty: get asserts
    constexpr Store(const StoreEntry* entries, int count)
        : entries(entries), count(count), empty(false) {}

    // The entry of the key; a key the table lacks ends the program.
    const StoreEntry* get(int64_t key) const;
    // The entry of the key; nullptr when the table lacks it.
    const StoreEntry* find(int64_t key) const;
    int size() const { return count; }
    const StoreEntry* data() const { return entries; }

private:
    const StoreEntry* entries = nullptr;
    int count = 0;
    bool empty = true;
};

// The compiled-in tables (StoreTables*.cpp), each indexed by the shifted flag where it has two.
extern const Store colourTrumpStores[2]; // honours key, trump kinds 0..3
extern const Store topDownStores[2];     // distribution key, kind 4
extern const Store bottomUpStores[2];    // distribution key, kind 5
// Run key, kinds 6..9: kind - 6 without shift, kind - 2 after a shift.
extern const Store runStores[8];
extern const Store discardStore; // colour-code key

// The tables the computer player reads: the compiled-in ones unless a generator binds the
// tables it fills (same shapes as above).
struct StoreSet {
    const Store* colourTrump; // [2]
    const Store* topDown;     // [2]
    const Store* bottomUp;    // [2]
    const Store* run;         // [8]
    const Store* discard;
};
const StoreSet& boundStores();
void bindStores(const StoreSet& set);
