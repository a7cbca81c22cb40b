// The variable answer code: every code consistent with the answers so far,
// one node each in the answer-code pool; each node's last data entry holds
// its class for the current trial, or KEIN_CODE once the code is out. The
// walks read the pool in order, split among threads; the answers do not
// depend on the order or on the number of threads.
#pragma once

#include <cstdint>

#include "engine/progress.h"
#include "engine/game_types.h"

namespace qv {

constexpr uint8_t KEIN_CODE = 0xFF;

// Codes for the conditions in X (all codes with repetitions, else the
// arrangements of different symbols).
int64_t ANTWORTCODES_ZAHL();

// Builds the pool of every code; progress in codes. false: stopped or no
// memory (the caller releases the store).
bool ANTWORTCODES_ERZEUGEN(Fortschritt& f);

// The classes of the remaining codes for the trial (symbol numbers in
// entries 1..n, 0 the vacant sign) into klassen[KLASSE_INDEX(T, P)], each
// code's class stored in it (T * 16 + P, or P alone while KENNEALLEFARBEN).
bool ANTWORTKLASSEN_ZAEHLEN(const zahlenfeld& trial, uint32_t* klassen, int threads, Fortschritt& f);

// Keeps the codes whose stored class is `want`; zahl: how many, last: one
// of them (nil when none).
bool ANTWORTCODES_EINGRENZEN(uint8_t want, int threads, int64_t& zahl, uint32_t& last, Fortschritt& f);

// What an answer P/T to the trial tells of the symbols: all of the trial's
// symbols when T = n, none of them when T = 0; without repetitions, every
// symbol once no more are possible than positions (ERL_FARBE,
// KENNEALLEFARBEN).
void learnFromAnswer(const zahlenfeld& trial, uint8_t P, uint8_t T);

}  // namespace qv
