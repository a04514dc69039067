/*
 * Builds the user's seat for a game type and returns it as an owning controller seat plus a plain
 * view pointer into that same seat.
 */
#include "TableSeats.h"

#include "DiffInterface.h"
#include "MoInterface.h"
#include "SchieberInterface.h"

namespace {

template <class Seat> MadeSeat made(std::unique_ptr<Seat> seat) {
    auto owner = std::make_unique<TableSeat<Seat>>(std::move(seat));
    MadeSeat m;
    // Valid only as long as m.seat lives.
    m.view = &owner->view();
    m.seat = std::move(owner);
    return m;
}

} // namespace

MadeSeat makeTableSeat(int gameType, int* strikes) {
    switch (gameType) {
    case gtDifferenzler:
        return made(std::make_unique<DiffInterface>());
    case gtMolotow:
        return made(std::make_unique<MoInterface>());
    default:
        return made(std::make_unique<SchieberInterface>(strikes));
    }
}
