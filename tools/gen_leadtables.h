#pragma once

// Writes SchieberComputerPlayer/LeadTables.cpp (the tables of the leads without a colour trump)
// into dir. The file's first line names the generator with the project's folder, whatever dir is.
// False when the file cannot be written.
bool writeLeadTables(const char* dir);
