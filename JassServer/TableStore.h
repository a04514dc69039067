#pragma once

#include "ServerTable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where the game service keeps its tables. Callers hold the service's lock,
// and a table found here may be changed in place until the lock is released.
class TableStore {
public:
    virtual ~TableStore() = default;

    virtual ServerTable* find(int tableNr) = 0;
    virtual bool contains(int tableNr) const = 0;
    virtual ServerTable& insert(ServerTable table) = 0;
    virtual void erase(int tableNr) = 0;
    virtual std::size_t size() const = 0;
    virtual std::size_t hostedBy(const std::string& address) const = 0;
    // Every table, in no particular order.
    virtual void forEach(const std::function<void(ServerTable&)>& visit) = 0;
    // The tables not complete, in creation order.
    virtual std::vector<const ServerTable*> openTables() const = 0;

    // The version of the open list: starts at 1, raised on every change.
    virtual int listState() const = 0;
    virtual void raiseListState() = 0;
};

std::unique_ptr<TableStore> makeMemoryTableStore();
