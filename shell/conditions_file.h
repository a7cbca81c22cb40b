// The conditions file BEDINGUN.DAT beside the program: one 80-byte record.
#pragma once

#include "platform/typed_file.h"

namespace qv {

// The file variable of the conditions file, records of 80 bytes; start-up
// binds it to DATEINAME.
extern TypedFile ALT;

// Reads the stored record into X; leaves the defaults when there is none
// (a file shorter than one record counts as none; bytes after the first
// record are ignored). The values read are repaired later by start-up.
void BEDINGUNGENLESEN();
// Writes X (with the user's vacant sign, colours and memory choice).
// Failures are silent and leave the old file intact.
void BEDINGUNGENSPEICHERN();

}  // namespace qv
