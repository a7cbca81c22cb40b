// The candidate store's sizes and memory budget, the feasibility of the
// conditions, and the capacity table shown on the conditions screen.
#pragma once

#include <cstdint>
#include <string>

#include "shell/game_state.h"

namespace qv {

extern uint16_t SIZERATEN, SIZEMOGELN;
extern int32_t SIZERATENPTR, SIZEMOGELNPTR;
extern int32_t MEMRATE, MEMLOES;
extern int32_t MERKEMEMAVAIL;  // -5 at start-up, so the first check finds a change
extern int32_t MEMGES;
extern bool GEAENDERT;
extern Arr<uint8_t, 1, 10> ZAEHLEFARBEN, MERKEZAEHLEFARBEN;
extern bool GENUGPLATZ;
extern bool NEUER_KANDIDAT;

// Budget in bytes and label ("  1 MiB" .. "  2 GiB") of memory choice 1..8
// (any other choice counts as 8).
int32_t SPEICHER_BUDGET(int choice);
const char* SPEICHER_LABEL(int choice);

// Frees the store when release is set; recomputes MEMGES and the
// capacity table when MEMAVAIL changed since the last call.
void LISTEN_FREIGEBEN(bool release);

// Node sizes and feasibility for f symbols, length n; corrects X.pc_raet
// and X.fest. With show, updates the conditions screen (language by SP_D)
// and puts the cursor back: the capacity row at (35, 8) when it changed, a
// forced fest at (30, 19), a forced pc_raet at (57, 13) / (64, 13) with
// player field 2. Without show the capacity table is only remembered as
// shown (MERKEZAEHLEFARBEN).
void KORRIGIERE(uint8_t f, uint8_t n, bool repetitions, bool vacant, bool show, bool release);

// One five-character cell of the capacity row: " -   " for at most 1, a
// blank and the digit for 2..9, the two digits for 10..36, then three blanks.
std::string KAPAZITAET_ZELLE(uint8_t value);

// The capacity row from (35, 8): the cells of lengths 2..9 of the table,
// the last without its trailing blanks (37 characters).
std::string KAPAZITAET_ZEILE(const Arr<uint8_t, 1, 10>& table);

// Clears the shuffle table of the computer's preparation.
void INITFELD();

}  // namespace qv
