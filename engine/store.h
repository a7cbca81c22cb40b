// The candidate store's sizes and memory budget, the feasibility of the
// conditions, and the capacity table shown on the conditions screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/game_types.h"
#include "engine/threads.h"

namespace qv {

// ---- The nodes ------------------------------------------------------------
// All guess nodes (record liste) live in one pool of SIZERATEN-byte nodes,
// all answer-code nodes (record liste_o_f) in one pool of SIZEMOGELN-byte
// nodes. A link is the 32-bit number of a node in its pool, 1 for the
// first; 0 is nil. Guess node: allocation link at byte 0, guess link at 4,
// solution link at 8, data entry k (1..) at byte 11 + k. Answer-code node:
// 8 bytes of links (unused: the pool is walked in order), data entry k at
// byte 7 + k.
extern uint16_t SIZERATEN, SIZEMOGELN;
using ptr = uint32_t;
using ptr_o_f = uint32_t;
constexpr uint32_t NIL = 0;
// The static node ANFANG (the opening guess) as a link.
constexpr ptr ANFANG_PTR = 0xFFFFFFFFu;
constexpr int LINKBYTES_RATEN = 12;
constexpr int LINKBYTES_MOGELN = 8;
// Bytes readable behind the last node of a pool, so that the scoring may
// load whole 16-byte words from any node's data.
constexpr std::size_t POOLRAND = 64;

extern uint8_t* RATEPOOL;       // guess nodes; null while the store is empty
extern uint32_t RATEKNOTEN;     // guess nodes allocated
extern uint32_t RATEKAPAZITAET; // guess nodes the pool holds
// Threads for a walk over the guess pool, at most `threads`: one for every
// 65,536 nodes (some 100 us of a walk, a few times what waking a thread
// takes), so that a short walk does not cost more in wake-ups than it
// gains.
constexpr int64_t pool_nodes_per_thread = 65536;
inline int poolThreads(int threads) { return threads_for_work(threads, RATEKNOTEN, pool_nodes_per_thread); }
extern uint8_t* MOGELPOOL;      // answer-code nodes
extern uint32_t MOGELKNOTEN, MOGELKAPAZITAET;

// The static opening node (layout of a guess node, never allocated).
extern uint8_t ANFANG[16 + 64];

inline uint8_t* guessNode(ptr p) {
  return p == ANFANG_PTR ? ANFANG : RATEPOOL + static_cast<std::size_t>(p - 1) * SIZERATEN;
}
// Data entry k of a guess node is guessData(p)[k].
inline uint8_t* guessData(ptr p) { return guessNode(p) + (LINKBYTES_RATEN - 1); }
inline uint32_t& allocationLink(ptr p) { return *reinterpret_cast<uint32_t*>(guessNode(p)); }
inline uint32_t& guessLink(ptr p) { return *reinterpret_cast<uint32_t*>(guessNode(p) + 4); }
inline uint32_t& secretLink(ptr p) { return *reinterpret_cast<uint32_t*>(guessNode(p) + 8); }
// The pool is in allocation order, so the allocation chain is the pool
// read backwards and its link is free for two things. Its top bit tells
// whether the node has left the guess list, so that walks over the pool
// in order know the list's nodes (set when a guess is played or pruned;
// the list of the last two secrets is not marked). Its other 31 bits are
// the node's rank: the guess list runs in the order of
// (listRank - listRank(VERS)) mod 2^31, so that the list's nodes found in pool
// order can be put in list order without walking the list.
constexpr uint32_t AUS_DER_RATELISTE = 0x80000000u;
constexpr uint32_t RANGMASKE = 0x7FFFFFFFu;
constexpr uint32_t RANGABSTAND = 16;  // between neighbours of the first list
inline bool inGuessList(ptr p) { return (allocationLink(p) & AUS_DER_RATELISTE) == 0; }
inline void leaveGuessList(ptr p) { allocationLink(p) |= AUS_DER_RATELISTE; }
// Likewise the top bit of the solution link tells a node that is no
// possible secret (any more); its link is then not followed.
constexpr uint32_t KEINE_LOESUNG = 0x80000000u;
inline bool isPossibleSecret(ptr p) { return (secretLink(p) & KEINE_LOESUNG) == 0; }
inline uint32_t listRank(ptr p) { return allocationLink(p) & RANGMASKE; }
inline void setListRank(ptr p, uint32_t r) { allocationLink(p) = (allocationLink(p) & AUS_DER_RATELISTE) | (r & RANGMASKE); }


inline uint8_t* answerNode(ptr_o_f p) {
  return MOGELPOOL + static_cast<std::size_t>(p - 1) * SIZEMOGELN;
}
inline uint8_t* answerData(ptr_o_f p) { return answerNode(p) + (LINKBYTES_MOGELN - 1); }

// Reserves the pool for `count` guess nodes (answer-code nodes); false when
// the budget MEMGES or the system refuses. The nodes are then taken one by
// one; a node that does not fit yields nil.
bool reserveGuessPool(int64_t count);
bool reserveAnswerPool(int64_t count);
ptr newGuessNode();
ptr_o_f newAnswerNode();

// ---- The lists ------------------------------------------------------------
extern ptr VERSLOE;       // newest guess node (nil: none)
extern ptr VERS;          // first node of the guess list
// The place of a list node in the list's order.
inline uint32_t listPlace(ptr p) { return (listRank(p) - listRank(VERS)) & RANGMASKE; }
extern ptr SCHLUSSLICHT;  // last node of the guess list
extern ptr ERLAUBT;       // first node of the possible-solution list
extern ptr AKTUELL;       // node under evaluation / chosen guess
extern int32_t ZAHLGESAMTVERSUCHE;  // nodes in the guess list
extern int32_t ZAHL_ERLAUBT;        // nodes in the possible-solution list

// A compact copy of the possible-solution list for the guess search, in
// list order, laid out for the scoring kernel (engine/score_kernel.h), in
// a block of LOESTABELLE_BYTES charged to the budget (null when the budget
// leaves no room: the search then reads the list itself). Valid only
// while LOESTABELLE_GUELTIG; every change of the list clears that flag.
extern uint8_t* LOESTABELLE_DATEN;
extern std::size_t LOESTABELLE_BYTES;
extern bool LOESTABELLE_GUELTIG;

// Data entries of a guess node (set at preparation).
extern uint8_t FARBE0, FARBEPL, FARBE1, ENDFARBE;
// Per symbol number: 1 = may still occur in the secret.
extern farbfeld ERL_FARBE;

// The shuffle buckets of the preparation: a large store keeps only their
// counters, one block taken for the preparation (charged to the budget, or
// to the fixed part when the store fills the budget) and given back after
// it; null outside.
constexpr int32_t MISCHGROESSE = 1310720;
extern uint8_t* MISCHZ;

extern uint16_t SIZERATEN, SIZEMOGELN;
extern int32_t SIZERATENPTR, SIZEMOGELNPTR;
extern int32_t MEMRATE, MEMLOES;
extern int32_t MERKEMEMAVAIL;  // -5 at start-up, so the first check finds a change
extern int32_t MEMGES;
extern bool GEAENDERT;
extern Arr<uint8_t, 1, 10> ZAEHLEFARBEN, MERKEZAEHLEFARBEN;
extern bool GENUGPLATZ;
// A better guess was found since the clock last showed it; its code as
// symbol numbers, AKTUELL_CODE[i - 1] for position i (the data of the node
// AKTUELL; nullptr: nothing to show).
extern bool NEUER_KANDIDAT;
extern const uint8_t* AKTUELL_CODE;

// Budget in bytes and label ("  1 MiB" .. "  2 GiB") of memory choice 1..8
// (any other choice counts as 8).
int32_t SPEICHER_BUDGET(int choice);
const char* SPEICHER_LABEL(int choice);

// Frees the store when release is set; recomputes MEMGES and the
// capacity table when MEMAVAIL changed since the last call.
void LISTEN_FREIGEBEN(bool release);

// Node sizes and feasibility for f symbols, length n; corrects X.pc_raet
// and X.fest (the store released first when release is set).
void GROESSEN_PRUEFEN(uint8_t f, uint8_t n, bool repetitions, bool vacant, bool release);

// One five-character cell of the capacity row: " -   " for at most 1, a
// blank and the digit for 2..9, the two digits for 10..36, then three blanks.
std::string KAPAZITAET_ZELLE(uint8_t value);

// The capacity row from (35, 8): the cells of lengths 2..9 of the table,
// the last without its trailing blanks (37 characters).
std::string KAPAZITAET_ZEILE(const Arr<uint8_t, 1, 10>& table);

// Takes the shuffle state for a preparation, every bucket empty; false
// when there is no room for it.
bool takeShuffleState();
// Gives the shuffle state back (nothing to do outside a preparation).
void INITFELD();

// Is the store empty (no guess node and no answer-code node)?
bool storeIsEmpty();

}  // namespace qv
