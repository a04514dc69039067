/*
 * Holds the tables in a hash map by number and, beside it, how many tables stand under each host
 * address, so that the count for an address needs no walk over the tables. insert and erase change
 * both maps together.
 */
#include "TableStore.h"

#include <algorithm>
#include <unordered_map>

namespace {

class MemoryTableStore : public TableStore {
public:
    ServerTable* find(int tableNr) override {
        auto it = mTables.find(tableNr);
        return it == mTables.end() ? nullptr : &it->second;
    }
    bool contains(int tableNr) const override { return mTables.count(tableNr) != 0; }
    ServerTable& insert(ServerTable table) override {
        const int nr = table.tableNr;
        ++mHosted[table.hostAddress];
        return mTables.insert_or_assign(nr, std::move(table)).first->second;
    }
    void erase(int tableNr) override {
        auto it = mTables.find(tableNr);
        if (it == mTables.end()) return;
        // The count is found through the address kept in the table, so this comes before the table
        // is erased, and hostAddress must still be the one it was inserted with. Entries that
        // reach zero go, so the map does not grow with past hosts.
        auto hosted = mHosted.find(it->second.hostAddress);
        if (hosted != mHosted.end() && --hosted->second == 0) mHosted.erase(hosted);
        mTables.erase(it);
    }
    std::size_t size() const override { return mTables.size(); }
    std::size_t hostedBy(const std::string& address) const override {
        auto it = mHosted.find(address);
        return it == mHosted.end() ? 0 : it->second;
    }
    // visit must not insert or erase tables, as that can invalidate the running loop.
    void forEach(const std::function<void(ServerTable&)>& visit) override {
        for (auto& [nr, table] : mTables) visit(table);
    }
    std::vector<const ServerTable*> openTables() const override {
        std::vector<const ServerTable*> open;
        for (const auto& [nr, table] : mTables)
            if (table.listed()) open.push_back(&table);
        // The hash map has no useful order, so the list is sorted by ascending sequence.
        std::sort(open.begin(), open.end(), [](const ServerTable* a, const ServerTable* b) {
            return a->sequence < b->sequence;
        });
        return open;
    }
    int listState() const override { return mListState; }
    // Runs from 1 to 2147483647 and then back to 1, so it neither overflows nor becomes 0.
    void raiseListState() override { mListState = mListState == INT32_MAX ? 1 : mListState + 1; }

private:
    std::unordered_map<int, ServerTable> mTables;
    std::unordered_map<std::string, std::size_t> mHosted;
    int mListState = 1;
};

} // namespace

std::unique_ptr<TableStore> makeMemoryTableStore() { return std::make_unique<MemoryTableStore>(); }
