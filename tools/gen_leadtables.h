#pragma once

// Writes SchieberComputerPlayer/LeadTables.cpp (the tables of the leads without a colour trump)
// into dir; command is the command line named in the file's first line. False when the file
// cannot be written.
bool writeLeadTables(const char* dir, const char* command);
