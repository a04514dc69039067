/*
 * Keeps running sums for each pattern, derives mean and spread from them, and finds records by
 * binary search in tables sorted by key.
 */
#include "Store.h"

#include "JassAssert.h"

#include <cmath>

double StoreEntry::mean() const {
    return count == 0 ? 200.0 : double(sum) / count;
}

namespace {

// Sample variance, so count must be at least 2, which both callers check: samples 100 and 120 give
// (24400 - 220 * 220 / 2) / 1 = 200.
double variance(const StoreEntry& e) {
    const double s = double(e.sum);
    return (double(e.sumOfSquares) - s * s / e.count) / (e.count - 1);
}

} // namespace

double StoreEntry::deviation() const {
    return count < 2 ? -1.0 : std::sqrt(variance(*this));
}

double StoreEntry::standardError() const {
    return count < 2 ? -1.0 : std::sqrt(variance(*this) / count);
}

void StoreEntry::addSample(int value) {
    ++count;
    sum += value;
    sumOfSquares += int64_t(value) * value;
}

const StoreEntry* Store::get(int64_t key) const {
    JASS_ASSERT(!empty);
    const StoreEntry* entry = find(key);
    JASS_ASSERT(entry != nullptr);
    return entry;
}

const StoreEntry* Store::find(int64_t key) const {
    if (empty || count <= 0) return nullptr;
    int min = 0;
    int max = count - 1;
    while (min < max) {
        const int mid = (min + max) / 2;
        if (entries[mid].key < key)
            min = mid + 1;
        else
            max = mid;
    }
    // If every key is smaller, the search still ends on the last entry, so equality must be
    // tested.
    return entries[max].key == key ? &entries[max] : nullptr;
}

namespace {

StoreSet bound = {colourTrumpStores, topDownStores, bottomUpStores, runStores, &discardStore};

} // namespace

const StoreSet& boundStores() {
    return bound;
}

void bindStores(const StoreSet& set) {
    // Copies pointers only; the bound tables must outlive their use.
    bound = set;
}
