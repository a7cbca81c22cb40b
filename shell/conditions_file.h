// The conditions file BEDINGUN.DAT beside the program: one 80-byte record.
#pragma once

namespace qv {

// Reads the stored record into X; leaves the defaults when there is none.
void BEDINGUNGENLESEN();
// Writes X (with the user's vacant sign, colours and memory choice).
// Failures are silent and leave the old file intact.
void BEDINGUNGENSPEICHERN();

}  // namespace qv
