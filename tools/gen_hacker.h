#pragma once

#include <cstdint>

// Writes DiffBase/HackerTables.cpp (the Differenzler computer player's tables)
// into dir: closed forms, refined by `passes` passes of `rounds` rounds of four
// computer seats at the referee from seed. command is the command line named
// in the file's first line names the generator with the project's folder,
// whatever dir is. Prints the anchors; false when the file cannot be written or
// a structural anchor is off.
bool writeHackerTables(const char* dir, uint64_t seed, int rounds, int passes);
