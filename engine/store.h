// The candidate store's sizes and memory budget, the feasibility of the
// conditions, and the capacity table shown on the conditions screen.
#pragma once

#include <cstdint>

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

// Budget in bytes and label ("  1 MiB" .. "  2 GiB") of memory choice 1..8.
int32_t SPEICHER_BUDGET(int choice);
const char* SPEICHER_LABEL(int choice);

// Frees the store when release is set; recomputes MEMGES and the
// capacity table when MEMAVAIL changed since the last call.
void LISTEN_FREIGEBEN(bool release);

// Node sizes and feasibility for f symbols, length n; corrects X.pc_raet
// and X.fest. With show, updates the conditions screen: the capacity row
// when it changed, a forced fest and a forced pc_raet.
void KORRIGIERE(uint8_t f, uint8_t n, bool repetitions, bool vacant, bool show, bool release);

// Entry 0..7 of the capacity row at (35, 8): five characters for length i.
std::string KAPAZITAET_ZELLE(uint8_t value);

// Clears the shuffle table of the computer's preparation.
void INITFELD();

}  // namespace qv
