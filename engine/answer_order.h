// The fixed order of the answers a trial can receive (answer T/P with
// T = P + Z), which decides ties between equally large answer classes, and
// the drawing of random arrangements.
#pragma once

#include <cstdint>

#include "engine/game_types.h"

namespace qv {

using matrix_reihenfolge = Arr<uint8_t, 0, 53>;

extern matrix_reihenfolge ZEI_ORD;  // T of the k-th answer
extern matrix_reihenfolge POS_ORD;  // P of the k-th answer
extern uint8_t ZAHL_DER_GRUPPEN;    // answers for the current length
extern uint8_t LETZTEZAHL;          // length the table was last built for, 0 = none

extern zahlenfeld PERMZ, PERMZTM;
extern farbfeld PERMF, PERMFTM;
extern Arr<uint8_t, 1, 9> ZAHLENREIHENFOLGE, ZAHLENREIHENFOLGETM;
extern Arr<uint8_t, 1, 36> FARBENREIHENFOLGE, FARBENREIHENFOLGETM;

// Fills the table for X.laenge unless it is already built for it
// (ZAHL_DER_GRUPPEN 0 for a length outside 1..9).
void REIHENFOLGE();

// The entry of the order whose count is largest (earliest wins a tie);
// counts[k] is the size of the class of entry k, k = 0 .. ZAHL_DER_GRUPPEN - 1.
// The answer is then P = POS_ORD[k], Z = ZEI_ORD[k] - POS_ORD[k].
int BESTE_ANTWORT(const uint32_t* counts);

// The answer that keeps the largest class of codes open, earliest in the
// answer order on a tie: klassen[KLASSE_INDEX(T, P)] is the size of the
// class of answer T/P.
struct TrialAnswer {
  uint8_t P, T;  // T = P + Z
};
TrialAnswer largestClassAnswer(const uint32_t* klassen);

// Random arrangement of k values (k <= 36) into entries 1..k of a target.
// Each pointer points at entry 1 of its array (for example &PERMF[1],
// &FARBENREIHENFOLGE[1]); values1 lists the values in increasing order, or
// is null for the values 1..k. The work list is filled with the values, then
// for i = 1..k: h = RANDOM(k + 1 - i) + 1, target[i] = work[h], and work[h]
// is removed by moving the later entries one place down. k = 0 draws nothing
// and consumes no random number.
void ZIEHE_ANORDNUNG(uint8_t* target1, uint8_t* work1, const uint8_t* values1, int k);

}  // namespace qv
