// The computer's side of one game: the conditions it plays under, what it
// knows of the secret's symbols, the answer order and its permutations, the
// candidate store with its lists and tables, and every computation on
// them (the preparation, the search, the narrowing, the variable answer
// code). Each game has its own Codebreaker; two of them share nothing but
// the process's threads and memory, so they may play at the same time.
// The random stream is the caller's, passed in, so that the engine's draws
// and the shell's keep one order.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/answer_order.h"
#include "engine/computer_turn_plan.h"
#include "engine/game_types.h"
#include "engine/memory.h"
#include "engine/narrowing.h"
#include "engine/node_layout.h"
#include "engine/pair_score.h"
#include "engine/progress.h"
#include "engine/random.h"
#include "engine/score_kernel.h"
#include "engine/scoring.h"
#include "engine/search.h"
#include "engine/store.h"
#include "engine/threads.h"

namespace qv {

class Codebreaker {
 public:
  explicit constexpr Codebreaker(RandomStream& random) : random_(&random) {}
  Codebreaker(const Codebreaker&) = delete;
  Codebreaker& operator=(const Codebreaker&) = delete;

  // Uniform 0 .. n-1 (0 for n <= 1) from the game's stream.
  uint32_t RANDOM(uint32_t n) { return random_->below(n); }
  RandomStream& randomStream() { return *random_; }

  // ---- The game as the engine reads it ----------------------------------
  // Set by the caller when a game starts (X, MAXFARBE, the symbol tables,
  // the secret where the computer knows it, the budget).
  bedingung X{};           // the conditions in force
  code LOESUNG{};          // the secret, where the computer knows it
  uint8_t MAXFARBE = 10;   // symbols on the arc
  Arr<char, 0, 36> FARBARRAY{};      // symbol of each number, '*' for 0
  Arr<uint8_t, '0', 'z'> NRARRAY{};  // number of each symbol, 255 off the ring
  int32_t MEMAVAIL = 0;               // the memory budget in bytes
  int64_t OBERGRENZE = INT64_MAX;     // the search's bound on the sum of squares
  bool MERKE_WDHG = false;  // the user's repetition setting while a preparation has its own

  // ---- What the computer knows of the secret's symbols -------------------
  bool KENNEALLEFARBEN = false;  // every symbol of the secret is known
  farbfeld LOESUNGSFARBEN{};     // symbol counts of the secret
  farbfeld GESPIELT{};           // symbols played so far
  bool FEHLZ_BENUTZT = false, ALLE_F_LOESCHEN = false;
  bool KANN_RATEN = true, KANN_MOGELN = true;
  // The opening phase (equivalence classes of codes) still runs.
  bool AEQUI_KLASSE = true;
  // A symbol known to be absent from the secret (0 = none yet); a re-drawn
  // opening uses it for its filler position.
  uint8_t FEHLZEICHEN = 0;
  farbfeld ERL_FARBE{};   // per symbol number: 1 = may still occur in the secret
  farbfeld VORH_FARBE{};  // per symbol: 1 = occurs in a remaining possible secret
  // Symbols left possible by the previous turn (the relabelling reduction
  // is used only when it is above 2).
  int ZAEHLE_VORH_FARBE = 0;

  // ---- The answer order and the game's permutations ----------------------
  matrix_reihenfolge ZEI_ORD{};  // T of the k-th answer
  matrix_reihenfolge POS_ORD{};  // P of the k-th answer
  uint8_t ZAHL_DER_GRUPPEN = 0;  // answers for the current length
  uint8_t LETZTEZAHL = 0;        // length the table was last built for, 0 = none
  zahlenfeld PERMZ{}, PERMZTM{};
  farbfeld PERMF{}, PERMFTM{};
  Arr<uint8_t, 1, 9> ZAHLENREIHENFOLGE{}, ZAHLENREIHENFOLGETM{};
  Arr<uint8_t, 1, 36> FARBENREIHENFOLGE{}, FARBENREIHENFOLGETM{};

  // ---- The candidate store ------------------------------------------------
  uint16_t SIZERATEN = 0, SIZEMOGELN = 0;  // node sizes
  int32_t SIZERATENPTR = 0, SIZEMOGELNPTR = 0;
  uint8_t* RATEPOOL = nullptr;     // guess nodes; null while the store is empty
  uint32_t RATEKNOTEN = 0;         // guess nodes allocated
  uint32_t RATEKAPAZITAET = 0;     // guess nodes the pool holds
  uint8_t* MOGELPOOL = nullptr;    // answer-code nodes
  uint32_t MOGELKNOTEN = 0, MOGELKAPAZITAET = 0;
  std::size_t rateBytes = 0, mogelBytes = 0;  // the pools' blocks
  // The static opening node (layout of a guess node, never allocated).
  alignas(16) uint8_t ANFANG[16 + 64]{};
  ptr VERSLOE = NIL;       // newest guess node (nil: none)
  ptr VERS = NIL;          // first node of the guess list
  ptr SCHLUSSLICHT = NIL;  // last node of the guess list
  ptr ERLAUBT = NIL;       // first node of the possible-solution list
  ptr AKTUELL = NIL;       // node under evaluation / chosen guess
  int32_t ZAHLGESAMTVERSUCHE = 0;  // nodes in the guess list
  int32_t ZAHL_ERLAUBT = 0;        // nodes in the possible-solution list
  // Data entries of a guess node (set at preparation).
  uint8_t FARBE0 = 0, FARBEPL = 0, FARBE1 = 0, ENDFARBE = 0;
  // A compact copy of the possible-solution list for the guess search, in
  // list order, laid out for the scoring kernel (engine/score_kernel.h), in
  // a block of LOESTABELLE_BYTES charged to the budget (null when the budget
  // leaves no room: the search then reads the list itself). Valid only
  // while LOESTABELLE_GUELTIG; every change of the list clears that flag.
  uint8_t* LOESTABELLE_DATEN = nullptr;
  std::size_t LOESTABELLE_BYTES = 0;
  bool LOESTABELLE_GUELTIG = false;
  // The shuffle buckets' block during a preparation, null outside.
  uint8_t* MISCHZ = nullptr;
  // The budget and the capacity table of the conditions screen.
  int32_t MEMRATE = 0, MEMLOES = 0;
  int32_t MERKEMEMAVAIL = -5;  // -5 at the start, so the first check finds a change
  int32_t MEMGES = 0;
  bool GEAENDERT = false;
  Arr<uint8_t, 1, 10> ZAEHLEFARBEN{}, MERKEZAEHLEFARBEN{};
  bool GENUGPLATZ = false;
  // A better guess was found since the clock last showed it; its code as
  // symbol numbers, AKTUELL_CODE[i - 1] for position i (the data of the node
  // AKTUELL; nullptr: nothing to show).
  bool NEUER_KANDIDAT = false;
  const uint8_t* AKTUELL_CODE = nullptr;

  // The blocks the game holds.
  MemoryBudget memory;
  // A block charged to the budget MEMGES (see MemoryBudget::take).
  void* takeBlock(std::size_t bytes, bool fromFixed = false, std::size_t margin = 0) {
    return memory.take(bytes, MEMGES, fromFixed, margin);
  }
  void releaseBlock(void* block, std::size_t bytes) { memory.release(block, bytes); }
  int64_t budgetLeft() const { return MEMGES - memory.charged(); }

  // ---- The search's tables and counters ----------------------------------
  // The chosen guess's answer classes over the possible-solution list,
  // KLASSEN[KLASSE_INDEX(T, P)].
  uint32_t KLASSEN[kClassCount]{};
  // Pair scorings of all searches (for the benchmark).
  std::atomic<uint64_t> PAARBEWERTUNGEN{0};
  // Nanoseconds spent in searchGuesses, on the clock of the thread that
  // called it (for the benchmark: the search apart from the rest of a turn).
  std::atomic<uint64_t> SUCHNANOS{0};
  // Pieces of the possible secrets made by searches without room for the
  // table (for the benchmark and tests); and, for tests, the secrets of a
  // piece at most (0: as many as the room allows; with a limit the table
  // never takes the fixed part, so that a search without room in the
  // budget makes pieces however few the secrets).
  std::atomic<uint64_t> STUECKE_GEMACHT{0};
  uint32_t STUECK_HOECHSTENS = 0;

  // ---- The game's start and the symbol ring ------------------------------
  // The state at the start of a game under the conditions in X (MAXFARBE
  // set, X.leerzeichen as the computer may use it): the vacant sign's
  // flags, whether every symbol of the secret is known, the answer order,
  // no symbol played yet, the opening phase, no absent symbol known, no
  // candidate shown.
  void startGame();
  uint8_t NRFUNKTION(char s) const;   // number 1..36 relative to X.erstes
  char FARBFUNKTION(uint8_t n) const;  // '*' for 0, else the symbol of number n
  // Rebuilds FARBARRAY and NRARRAY for the current X.erstes.
  void FARBTABELLEN();

  // ---- The answer order (engine/answer_order.cpp) --------------------------
  // Fills the table for X.laenge unless it is already built for it
  // (ZAHL_DER_GRUPPEN 0 for a length outside 1..9).
  void REIHENFOLGE();
  // The entry of the order whose count is largest (earliest wins a tie);
  // counts[k] is the size of the class of entry k, k = 0 .. ZAHL_DER_GRUPPEN - 1.
  // The answer is then P = POS_ORD[k], Z = ZEI_ORD[k] - POS_ORD[k].
  int BESTE_ANTWORT(const uint32_t* counts) const;
  // The answer that keeps the largest class of codes open, earliest in the
  // answer order on a tie: klassen[KLASSE_INDEX(T, P)] is the size of the
  // class of answer T/P.
  TrialAnswer largestClassAnswer(const uint32_t* klassen) const;
  // Random arrangement of k values (k <= 36) into entries 1..k of a target.
  // Each pointer points at entry 1 of its array (for example &PERMF[1],
  // &FARBENREIHENFOLGE[1]); values1 lists the values in increasing order, or
  // is null for the values 1..k. The work list is filled with the values, then
  // for i = 1..k: h = RANDOM(k + 1 - i) + 1, target[i] = work[h], and work[h]
  // is removed by moving the later entries one place down. k = 0 draws nothing
  // and consumes no random number.
  void ZIEHE_ANORDNUNG(uint8_t* target1, uint8_t* work1, const uint8_t* values1, int k);

  // ---- Scoring (engine/scoring.cpp) ----------------------------------------
  // Symbol numbers of a code in characters, through NRARRAY; '*' gives 0.
  zahlenfeld symbolNumbers(const code& c, int n) const;
  // The count table of a code: with laenge = MAXFARBE and no repetitions
  // every symbol 1..MAXFARBE counts once; otherwise each position adds 1.
  void ZAEHLE_LOESUNGSFARBEN(const code& secret, farbfeld& counts) const;
  // A proposal in characters against LOESUNG and LOESUNGSFARBEN, with the
  // conditions in force (X.laenge, MAXFARBE).
  void BEWERTE_LOESUNG(const code& proposal, uint8_t& P, uint8_t& Z) const;

  // ---- The opening guess (engine/opening_guess.cpp) --------------------------
  // Builds the opening for length n over f symbols into the node ANFANG:
  // pattern position i becomes code position PERMZ[i], pattern symbol j
  // symbol PERMF[j] ('*' is pattern symbol 0). Uses the data entries FARBE0,
  // FARBEPL, ENDFARBE of the preparation. Nothing happens when f = 0, n = 0
  // or n > 9.
  void INIT_ANFANG(uint8_t n, uint8_t f, bool repetitions, bool filler);
  // Re-draws the opening over the symbols still possible (ERL_FARBE), with
  // FEHLZEICHEN as the filler.
  void NEUER_ANFANG();

  // ---- The candidate store (engine/store.cpp) -------------------------------
  int poolThreads(int threads) const { return threads_for_work(threads, RATEKNOTEN, pool_nodes_per_thread); }
  uint8_t* guessNode(ptr p) {
    return p == ANFANG_PTR ? ANFANG : RATEPOOL + static_cast<std::size_t>(p - 1) * SIZERATEN;
  }
  // Data entry k of a guess node is guessData(p)[k].
  uint8_t* guessData(ptr p) { return guessNode(p) + (LINKBYTES_RATEN - 1); }
  uint32_t& allocationLink(ptr p) { return *reinterpret_cast<uint32_t*>(guessNode(p)); }
  uint32_t& guessLink(ptr p) { return *reinterpret_cast<uint32_t*>(guessNode(p) + 4); }
  uint32_t& secretLink(ptr p) { return *reinterpret_cast<uint32_t*>(guessNode(p) + 8); }
  bool inGuessList(ptr p) { return (allocationLink(p) & kLeftGuessList) == 0; }
  void leaveGuessList(ptr p) { allocationLink(p) |= kLeftGuessList; }
  bool isPossibleSecret(ptr p) { return (secretLink(p) & kNoSecret) == 0; }
  uint32_t listRank(ptr p) { return allocationLink(p) & kRankMask; }
  void setListRank(ptr p, uint32_t r) { allocationLink(p) = (allocationLink(p) & kLeftGuessList) | (r & kRankMask); }
  // The place of a list node in the list's order.
  uint32_t listPlace(ptr p) { return (listRank(p) - listRank(VERS)) & kRankMask; }
  uint8_t* answerNode(ptr_o_f p) { return MOGELPOOL + static_cast<std::size_t>(p - 1) * SIZEMOGELN; }
  uint8_t* answerData(ptr_o_f p) { return answerNode(p) + (LINKBYTES_MOGELN - 1); }
  // Reserves the pool for `count` guess nodes (answer-code nodes); false when
  // the budget MEMGES or the system refuses. The nodes are then taken one by
  // one; a node that does not fit yields nil.
  bool reserveGuessPool(int64_t count);
  bool reserveAnswerPool(int64_t count);
  ptr newGuessNode();
  ptr_o_f newAnswerNode();
  // Frees the store when release is set; recomputes MEMGES and the
  // capacity table when MEMAVAIL changed since the last call.
  void LISTEN_FREIGEBEN(bool release);
  // Node sizes and feasibility for f symbols, length n; corrects X.pc_raet
  // and X.fest (the store released first when release is set).
  void GROESSEN_PRUEFEN(uint8_t f, uint8_t n, bool repetitions, bool vacant, bool release);
  // Takes the shuffle state for a preparation, every bucket empty; false
  // when there is no room for it.
  bool takeShuffleState();
  // Gives the shuffle state back (nothing to do outside a preparation).
  void INITFELD();
  // Is the store empty (no guess node and no answer-code node)?
  bool storeIsEmpty() const;

  // ---- The scoring's view of a guess (engine/pair_score.h) ----------------
  // Words to read per secret for the data layout in force.
  int dataWords() const {
    const int w = (ENDFARBE + 15) / 16;
    return w < 1 ? 1 : w;
  }
  // d points at data entry 1 of the guess (guessData(p) + 1). Counts are
  // kept only for the symbols with ERL_FARBE = 1 (never for the vacant sign).
  void VORBEREITEN(const uint8_t* d, PreparedGuess& v) const {
    prepareGuess(d, v, X.laenge, FARBEPL, ENDFARBE, ERL_FARBE);
  }

  // ---- The computer's turn as codebreaker (engine/computer_turn_plan.cpp) ------
  // The node to play at once when one secret is left (or one guess), else
  // nil. Ends the opening phase when it gives a node.
  ptr lastCodeLeft();
  // The plan of this turn; relabel: the previous turn left more than two
  // symbols possible. Draws the admitted order of the fresh symbols (one
  // arrangement from the random stream) when it relabels.
  TurnPlan planTurn(bool relabel, int threads);
  // The search of the plan (on the worker thread): the fresh node to the
  // front, the admissible candidates collected where they are few (the
  // progress total is the admissible candidates either way), the search, the
  // chosen guess's predecessor. Stops on f.
  Suchergebnis searchTurn(TurnPlan& plan, Fortschritt& f);
  // After a search cut by an early decision the next turn starts with the
  // candidates not reached and the scored ones follow the old last node.
  // Returns the chosen guess's predecessor in the list as it is then.
  ptr rotateAfterEarlyDecision(const Suchergebnis& e, bool full);

  // ---- The variable answer code (engine/variable_code.cpp) ---------------------
  // Codes for the conditions in X (all codes with repetitions, else the
  // arrangements of different symbols).
  int64_t ANTWORTCODES_ZAHL() const;
  // Builds the pool of every code; progress in codes. false: stopped or no
  // memory (the caller releases the store).
  bool ANTWORTCODES_ERZEUGEN(Fortschritt& f);
  // The classes of the remaining codes for the trial (symbol numbers in
  // entries 1..n, 0 the vacant sign) into klassen[KLASSE_INDEX(T, P)], each
  // code's class stored in it (T * 16 + P, or P alone while KENNEALLEFARBEN).
  bool ANTWORTKLASSEN_ZAEHLEN(const zahlenfeld& trial, uint32_t* klassen, int threads, Fortschritt& f);
  // Keeps the codes whose stored class is `want`; count: how many, last: one
  // of them (nil when none).
  bool ANTWORTCODES_EINGRENZEN(uint8_t want, int threads, int64_t& count, uint32_t& last, Fortschritt& f);
  // What an answer P/T to the trial tells of the symbols: all of the trial's
  // symbols when T = n, none of them when T = 0; without repetitions, every
  // symbol once no more are possible than positions (ERL_FARBE,
  // KENNEALLEFARBEN).
  void learnFromAnswer(const zahlenfeld& trial, uint8_t P, uint8_t T);

  // ---- The narrowing after an answer (engine/narrowing.cpp) --------------------
  // The answer's first consequences: the opening phase ends with the first
  // answer that finds a symbol; P = n is the solution; otherwise the
  // possible-solution list is narrowed, and with at most two secrets left
  // the guess list becomes them. On `threads` threads for a long list.
  bool LOESUNGEN_EINGRENZEN(Eingrenzung& e, int threads, Fortschritt& f);
  // The rest, unless e.finished: the chosen guess leaves the guess list (after
  // a full search, with its predecessor pred), the symbol knowledge, the
  // pruning of the guess list (over the pool in order, on `threads` threads).
  bool RATELISTE_EINGRENZEN(Eingrenzung& e, bool fullSearch, ptr pred, int threads, Fortschritt& f);
  // The turn's end: the opening re-drawn while every answer was 0/0, the
  // symbols known, the guess's symbols played.
  void endOfTurn(const Eingrenzung& e);

  // ---- The preparation (engine/generation.cpp) ---------------------------------
  // The quick first part: the store emptied, the node layout, every symbol
  // possible, the permutations and the opening guess in ANFANG.
  void RATEN_VORBEREITEN();
  // Codes the preparation makes for the conditions in X.
  int64_t KANDIDATEN_ZAHL() const;
  // The long part: the pool, every code in it, the guess list and the
  // possible-solution list. Progress in nodes made. false: stopped or no
  // memory (the caller releases the store).
  bool KANDIDATEN_ERZEUGEN(Fortschritt& f);
  // The node of the code (symbol numbers in entries 1..n) in the store the
  // preparation made; nil when there is none.
  ptr codeNode(const uint8_t* code);

  // ---- The guess search (engine/search.cpp) -------------------------------
  // Scores the guess with data entry 1 at g against every possible secret,
  // by the rule with the pruning against `best` (a guess that cannot beat
  // best is rejected early: false). Counts into klassen. pairs: pair
  // scorings done. A long scoring looks at halt now and then and gives up
  // (false) when it holds. The one call that scores a guess; safe on any
  // thread.
  bool scoreCandidate(const uint8_t* g, const Bewertet& best, uint32_t* klassen, Bewertet& out, uint64_t& pairs,
                      const Halt& halt = {});
  // Rebuilds the compact table of the possible-solution list when it is
  // not valid and the budget has room for it, on `threads` threads; a stop
  // of f leaves it invalid.
  void refreshSecretTable(int threads = 1, const Fortschritt* f = nullptr);
  // The search over the guess list. Progress: done = candidates scored,
  // best = the best so far.
  // f.decideNow ends it after the candidates in hand; f.stop at once.
  // Without either, the guess and the random draws are those of one thread
  // walking the list in order.
  Suchergebnis searchGuesses(const Suchauftrag& request, Fortschritt& f);
  // The predecessor of a node of the guess list (nil for the first), found
  // in the pool.
  ptr guessPredecessor(ptr node, int threads, Fortschritt& f);
  // Moves a node of the guess list to its front.
  void moveToFront(ptr node, int threads, Fortschritt& f);
  // The admissible nodes of the guess list in list order, found in the pool
  // in order: a block charged to the budget of `count` nodes; null when there
  // are more than limit (only in a pool of more than 2^20 nodes: a smaller
  // one is scanned in one pass, and a walk of its list would cost more),
  // when the budget has no room, or when stopped.
  // Given back with releaseBlock(block, count * 4). found: the
  // admissible nodes counted, also when the block is null (unless stopped):
  // the candidates a walk of the list will score.
  uint32_t* collectAdmissible(const Umbenennung& um, int threads, uint32_t limit, uint32_t& count,
                              uint32_t& found, Fortschritt& f);

 private:
  // One search's shared state: its blocks, their merge, the best known.
  class Search;
  // The kernel's table of the possible secrets, over LOESTABELLE_DATEN, and
  // what it was made for.
  std::optional<SecretTable> table;
  // The possible secrets in pieces, during a search without room for the table.
  Pieces pieces;
  // The classes of a guess against the possible-solution list itself (no
  // table), with the pruning of scoreCandidate; tKonst: the T of every
  // secret when KONST.
  template <int W, bool KONST>
  bool scoreAgainstList(const PreparedGuess& v, int tKonst, const Bewertet& best, uint32_t* cnt, Bewertet& out,
                        uint64_t& pairs, const Halt& halt);
  template <bool KONST>
  bool scoreAgainstListOfWidth(const PreparedGuess& v, int tKonst, const Bewertet& best, uint32_t* cnt, Bewertet& out,
                               uint64_t& pairs, const Halt& halt);
  // The pieces: their bits filled from the list or the pool, made for a
  // search on `threads` threads, one guess scored in full against them.
  bool fillMap(int threads, const Fortschritt& f);
  void makePieces(int threads, const Fortschritt& f);
  bool scoreInPieces(const uint8_t* g, uint32_t* klassen, Bewertet& out, uint64_t& pairs, const Halt& halt);
  // Is the table valid and large (scored range by range, several guesses
  // at a time)?
  bool tableIsLarge() const;
  bool scoreBatch(const uint8_t* const* g, int k, const Bewertet& best, uint32_t (*counts)[kClassCount], Bewertet* out,
                  bool* kept, uint64_t& pairs, const Halt& halt);
  // f(i, q) for every node q of the pool, split among threads.
  template <class F>
  void forEachPoolNode(int threads, const Fortschritt& fs, F f);
  bool fillTable(SecretTable& t, int threads, const Fortschritt* f);
  uint64_t* collectKeys(const Umbenennung& um, int threads, uint32_t& count, std::size_t& bytes, const Fortschritt& f);

  RandomStream* random_;

  // The guess search's steps (engine/search.cpp): its threads, the opening
  // scored alone in pieces of the secrets (true: done, the result in e),
  // whether and then the admissible candidates of the list collected in
  // list order (null: the list is walked), and the chosen guess's classes
  // scored in full.
  int searchThreads(const Suchauftrag& request, const Fortschritt& f) const;
  bool scoreOnlyCandidateInPieces(const Suchauftrag& request, Fortschritt& f, Suchergebnis& e);
  bool collectsInListOrder(const Suchauftrag& request) const;
  uint32_t* collectInListOrder(const Suchauftrag& request, int threads, uint32_t& count, std::size_t& blockBytes,
                               Fortschritt& f);
  void scoreChoiceInFull(Suchergebnis& e, Fortschritt& f);

  // The narrowing's steps (engine/narrowing.cpp).
  // After a full search the played guess leaves the guess list (its
  // predecessor pred); what the possible secrets tell of the symbols
  // (false: stopped); the symbols found absent leave the guesses.
  void dropPlayedGuess(ptr pred);
  bool learnSymbolsFromSecrets(Eingrenzung& e, Fortschritt& f);
  bool pruneEliminatedSymbols(Eingrenzung& e, int threads, Fortschritt& f);
  template <class F>
  bool keepPossibleSecrets(F keep, int threads, Fortschritt& f);
  ptr relinkGuessPart(uint32_t from, uint32_t to, const Fortschritt& f);
  bool pruneGuessList(const Eingrenzung& e, int threads, Fortschritt& f);
};

}  // namespace qv
