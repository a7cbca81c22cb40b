// The computer's side of the game on the board (currentGame, see
// shell/game_state.h): its state and computations by their names.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/codebreaker.h"
#include "shell/game_state.h"

namespace qv {

// Seeds that stream (at start-up from the clock; tests and the benchmark
// with their own seeds).
void RANDSEED(uint64_t seed);

// The state of that game by its names.
inline constinit bedingung& X = currentGame.X;
inline constinit code& LOESUNG = currentGame.LOESUNG;
inline constinit uint8_t& MAXFARBE = currentGame.MAXFARBE;
inline constinit Arr<char, 0, 36>& FARBARRAY = currentGame.FARBARRAY;
inline constinit Arr<uint8_t, '0', 'z'>& NRARRAY = currentGame.NRARRAY;
inline constinit int32_t& MEMAVAIL = currentGame.MEMAVAIL;
inline constinit int64_t& OBERGRENZE = currentGame.OBERGRENZE;
inline constinit bool& MERKE_WDHG = currentGame.MERKE_WDHG;
inline constinit bool& KENNEALLEFARBEN = currentGame.KENNEALLEFARBEN;
inline constinit farbfeld& LOESUNGSFARBEN = currentGame.LOESUNGSFARBEN;
inline constinit farbfeld& GESPIELT = currentGame.GESPIELT;
inline constinit bool& FEHLZ_BENUTZT = currentGame.FEHLZ_BENUTZT;
inline constinit bool& ALLE_F_LOESCHEN = currentGame.ALLE_F_LOESCHEN;
inline constinit bool& KANN_RATEN = currentGame.KANN_RATEN;
inline constinit bool& KANN_MOGELN = currentGame.KANN_MOGELN;
inline constinit bool& AEQUI_KLASSE = currentGame.AEQUI_KLASSE;
inline constinit uint8_t& FEHLZEICHEN = currentGame.FEHLZEICHEN;
inline constinit farbfeld& ERL_FARBE = currentGame.ERL_FARBE;
inline constinit farbfeld& VORH_FARBE = currentGame.VORH_FARBE;
inline constinit int& ZAEHLE_VORH_FARBE = currentGame.ZAEHLE_VORH_FARBE;
inline constinit matrix_reihenfolge& ZEI_ORD = currentGame.ZEI_ORD;
inline constinit matrix_reihenfolge& POS_ORD = currentGame.POS_ORD;
inline constinit uint8_t& ZAHL_DER_GRUPPEN = currentGame.ZAHL_DER_GRUPPEN;
inline constinit uint8_t& LETZTEZAHL = currentGame.LETZTEZAHL;
inline constinit zahlenfeld& PERMZ = currentGame.PERMZ;
inline constinit zahlenfeld& PERMZTM = currentGame.PERMZTM;
inline constinit farbfeld& PERMF = currentGame.PERMF;
inline constinit farbfeld& PERMFTM = currentGame.PERMFTM;
inline constinit Arr<uint8_t, 1, 9>& ZAHLENREIHENFOLGE = currentGame.ZAHLENREIHENFOLGE;
inline constinit Arr<uint8_t, 1, 9>& ZAHLENREIHENFOLGETM = currentGame.ZAHLENREIHENFOLGETM;
inline constinit Arr<uint8_t, 1, 36>& FARBENREIHENFOLGE = currentGame.FARBENREIHENFOLGE;
inline constinit Arr<uint8_t, 1, 36>& FARBENREIHENFOLGETM = currentGame.FARBENREIHENFOLGETM;
inline constinit uint16_t& SIZERATEN = currentGame.SIZERATEN;
inline constinit uint16_t& SIZEMOGELN = currentGame.SIZEMOGELN;
inline constinit int32_t& SIZERATENPTR = currentGame.SIZERATENPTR;
inline constinit int32_t& SIZEMOGELNPTR = currentGame.SIZEMOGELNPTR;
inline constinit uint8_t*& RATEPOOL = currentGame.RATEPOOL;
inline constinit uint32_t& RATEKNOTEN = currentGame.RATEKNOTEN;
inline constinit uint32_t& RATEKAPAZITAET = currentGame.RATEKAPAZITAET;
inline constinit uint8_t*& MOGELPOOL = currentGame.MOGELPOOL;
inline constinit uint32_t& MOGELKNOTEN = currentGame.MOGELKNOTEN;
inline constinit uint32_t& MOGELKAPAZITAET = currentGame.MOGELKAPAZITAET;
inline constinit uint8_t (&ANFANG)[16 + 64] = currentGame.ANFANG;
inline constinit ptr& VERSLOE = currentGame.VERSLOE;
inline constinit ptr& VERS = currentGame.VERS;
inline constinit ptr& SCHLUSSLICHT = currentGame.SCHLUSSLICHT;
inline constinit ptr& ERLAUBT = currentGame.ERLAUBT;
inline constinit ptr& AKTUELL = currentGame.AKTUELL;
inline constinit int32_t& ZAHLGESAMTVERSUCHE = currentGame.ZAHLGESAMTVERSUCHE;
inline constinit int32_t& ZAHL_ERLAUBT = currentGame.ZAHL_ERLAUBT;
inline constinit uint8_t& FARBE0 = currentGame.FARBE0;
inline constinit uint8_t& FARBEPL = currentGame.FARBEPL;
inline constinit uint8_t& FARBE1 = currentGame.FARBE1;
inline constinit uint8_t& ENDFARBE = currentGame.ENDFARBE;
inline constinit uint8_t*& LOESTABELLE_DATEN = currentGame.LOESTABELLE_DATEN;
inline constinit std::size_t& LOESTABELLE_BYTES = currentGame.LOESTABELLE_BYTES;
inline constinit bool& LOESTABELLE_GUELTIG = currentGame.LOESTABELLE_GUELTIG;
inline constinit uint8_t*& MISCHZ = currentGame.MISCHZ;
inline constinit int32_t& MEMRATE = currentGame.MEMRATE;
inline constinit int32_t& MEMLOES = currentGame.MEMLOES;
inline constinit int32_t& MERKEMEMAVAIL = currentGame.MERKEMEMAVAIL;
inline constinit int32_t& MEMGES = currentGame.MEMGES;
inline constinit bool& GEAENDERT = currentGame.GEAENDERT;
inline constinit Arr<uint8_t, 1, 10>& ZAEHLEFARBEN = currentGame.ZAEHLEFARBEN;
inline constinit Arr<uint8_t, 1, 10>& MERKEZAEHLEFARBEN = currentGame.MERKEZAEHLEFARBEN;
inline constinit bool& GENUGPLATZ = currentGame.GENUGPLATZ;
inline constinit bool& NEUER_KANDIDAT = currentGame.NEUER_KANDIDAT;
inline constinit const uint8_t*& AKTUELL_CODE = currentGame.AKTUELL_CODE;
inline constinit uint32_t (&KLASSEN)[kClassCount] = currentGame.KLASSEN;
inline constinit std::atomic<uint64_t>& PAARBEWERTUNGEN = currentGame.PAARBEWERTUNGEN;
inline constinit std::atomic<uint64_t>& SUCHNANOS = currentGame.SUCHNANOS;
inline constinit std::atomic<uint64_t>& STUECKE_GEMACHT = currentGame.STUECKE_GEMACHT;
inline constinit uint32_t& STUECK_HOECHSTENS = currentGame.STUECK_HOECHSTENS;
inline constinit int64_t& SYSTEMGRENZE = currentGame.memory.SYSTEMGRENZE;
inline constinit int64_t& VERWEIGERE_BLOCK = currentGame.memory.VERWEIGERE_BLOCK;
inline constinit int64_t& ZUTEILUNGEN = currentGame.memory.ZUTEILUNGEN;

// Its computations by their names.
inline void* takeBlock(std::size_t bytes, bool fromFixed = false, std::size_t margin = 0) {
  return currentGame.takeBlock(bytes, fromFixed, margin);
}
inline void releaseBlock(void* block, std::size_t bytes) { currentGame.releaseBlock(block, bytes); }
inline int64_t bytesCharged() { return currentGame.memory.charged(); }
inline int64_t peakCharged() { return currentGame.memory.peak(); }
inline void resetPeak() { currentGame.memory.resetPeak(); }
inline int64_t budgetLeft() { return currentGame.budgetLeft(); }
inline void startGame() { currentGame.startGame(); }
inline uint8_t NRFUNKTION(char s) { return currentGame.NRFUNKTION(s); }
inline char FARBFUNKTION(uint8_t n) { return currentGame.FARBFUNKTION(n); }
inline void FARBTABELLEN() { currentGame.FARBTABELLEN(); }
inline void REIHENFOLGE() { currentGame.REIHENFOLGE(); }
inline int BESTE_ANTWORT(const uint32_t* counts) { return currentGame.BESTE_ANTWORT(counts); }
inline TrialAnswer largestClassAnswer(const uint32_t* klassen) { return currentGame.largestClassAnswer(klassen); }
inline void ZIEHE_ANORDNUNG(uint8_t* target1, uint8_t* work1, const uint8_t* values1, int k) { currentGame.ZIEHE_ANORDNUNG(target1, work1, values1, k); }
inline zahlenfeld symbolNumbers(const code& c, int n) { return currentGame.symbolNumbers(c, n); }
inline void ZAEHLE_LOESUNGSFARBEN(const code& secret, farbfeld& counts) { currentGame.ZAEHLE_LOESUNGSFARBEN(secret, counts); }
inline void BEWERTE_LOESUNG(const code& proposal, uint8_t& P, uint8_t& Z) { currentGame.BEWERTE_LOESUNG(proposal, P, Z); }
inline void INIT_ANFANG(uint8_t n, uint8_t f, bool repetitions, bool filler) { currentGame.INIT_ANFANG(n, f, repetitions, filler); }
inline void NEUER_ANFANG() { currentGame.NEUER_ANFANG(); }
inline int poolThreads(int threads) { return currentGame.poolThreads(threads); }
inline uint8_t* guessNode(ptr p) { return currentGame.guessNode(p); }
inline uint8_t* guessData(ptr p) { return currentGame.guessData(p); }
inline uint32_t& allocationLink(ptr p) { return currentGame.allocationLink(p); }
inline uint32_t& guessLink(ptr p) { return currentGame.guessLink(p); }
inline uint32_t& secretLink(ptr p) { return currentGame.secretLink(p); }
inline bool inGuessList(ptr p) { return currentGame.inGuessList(p); }
inline void leaveGuessList(ptr p) { currentGame.leaveGuessList(p); }
inline bool isPossibleSecret(ptr p) { return currentGame.isPossibleSecret(p); }
inline uint32_t listRank(ptr p) { return currentGame.listRank(p); }
inline void setListRank(ptr p, uint32_t r) { currentGame.setListRank(p, r); }
inline uint32_t listPlace(ptr p) { return currentGame.listPlace(p); }
inline uint8_t* answerNode(ptr_o_f p) { return currentGame.answerNode(p); }
inline uint8_t* answerData(ptr_o_f p) { return currentGame.answerData(p); }
inline bool reserveGuessPool(int64_t count) { return currentGame.reserveGuessPool(count); }
inline bool reserveAnswerPool(int64_t count) { return currentGame.reserveAnswerPool(count); }
inline ptr newGuessNode() { return currentGame.newGuessNode(); }
inline ptr_o_f newAnswerNode() { return currentGame.newAnswerNode(); }
inline void LISTEN_FREIGEBEN(bool release) { currentGame.LISTEN_FREIGEBEN(release); }
inline void GROESSEN_PRUEFEN(uint8_t f, uint8_t n, bool repetitions, bool vacant, bool release) { currentGame.GROESSEN_PRUEFEN(f, n, repetitions, vacant, release); }
inline bool takeShuffleState() { return currentGame.takeShuffleState(); }
inline void INITFELD() { currentGame.INITFELD(); }
inline bool storeIsEmpty() { return currentGame.storeIsEmpty(); }
inline int dataWords() { return currentGame.dataWords(); }
inline void VORBEREITEN(const uint8_t* d, PreparedGuess& v) { currentGame.VORBEREITEN(d, v); }
inline uint32_t RANDOM(uint32_t n) { return currentGame.RANDOM(n); }

inline ptr lastCodeLeft() { return currentGame.lastCodeLeft(); }
inline TurnPlan planTurn(bool relabel, int threads) { return currentGame.planTurn(relabel, threads); }
inline Suchergebnis searchTurn(TurnPlan& plan, Fortschritt& f) { return currentGame.searchTurn(plan, f); }
inline ptr rotateAfterEarlyDecision(const Suchergebnis& e, bool full) { return currentGame.rotateAfterEarlyDecision(e, full); }
inline int64_t ANTWORTCODES_ZAHL() { return currentGame.ANTWORTCODES_ZAHL(); }
inline bool ANTWORTCODES_ERZEUGEN(Fortschritt& f) { return currentGame.ANTWORTCODES_ERZEUGEN(f); }
inline bool ANTWORTKLASSEN_ZAEHLEN(const zahlenfeld& trial, uint32_t* klassen, int threads, Fortschritt& f) { return currentGame.ANTWORTKLASSEN_ZAEHLEN(trial, klassen, threads, f); }
inline bool ANTWORTCODES_EINGRENZEN(uint8_t want, int threads, int64_t& zahl, uint32_t& last, Fortschritt& f) { return currentGame.ANTWORTCODES_EINGRENZEN(want, threads, zahl, last, f); }
inline void learnFromAnswer(const zahlenfeld& trial, uint8_t P, uint8_t T) { currentGame.learnFromAnswer(trial, P, T); }
inline bool LOESUNGEN_EINGRENZEN(Eingrenzung& e, int threads, Fortschritt& f) { return currentGame.LOESUNGEN_EINGRENZEN(e, threads, f); }
inline bool RATELISTE_EINGRENZEN(Eingrenzung& e, bool volleSuche, ptr pred, int threads, Fortschritt& f) { return currentGame.RATELISTE_EINGRENZEN(e, volleSuche, pred, threads, f); }
inline void endOfTurn(const Eingrenzung& e) { currentGame.endOfTurn(e); }
inline void RATEN_VORBEREITEN() { currentGame.RATEN_VORBEREITEN(); }
inline int64_t KANDIDATEN_ZAHL() { return currentGame.KANDIDATEN_ZAHL(); }
inline bool KANDIDATEN_ERZEUGEN(Fortschritt& f) { return currentGame.KANDIDATEN_ERZEUGEN(f); }
inline ptr codeNode(const uint8_t* code) { return currentGame.codeNode(code); }
inline bool scoreCandidate(const uint8_t* g, const Bewertet& best, uint32_t* klassen, Bewertet& out, uint64_t& pairs,
                           const Halt& halt = {}) {
  return currentGame.scoreCandidate(g, best, klassen, out, pairs, halt);
}
inline void refreshSecretTable(int threads = 1, const Fortschritt* f = nullptr) { currentGame.refreshSecretTable(threads, f); }
inline Suchergebnis searchGuesses(const Suchauftrag& auftrag, Fortschritt& f) { return currentGame.searchGuesses(auftrag, f); }
inline ptr guessPredecessor(ptr node, int threads, Fortschritt& f) { return currentGame.guessPredecessor(node, threads, f); }
inline void moveToFront(ptr node, int threads, Fortschritt& f) { currentGame.moveToFront(node, threads, f); }
inline uint32_t* collectAdmissible(const Umbenennung& um, int threads, uint32_t grenze, uint32_t& zahl,
                                   uint32_t& gefunden, Fortschritt& f) {
  return currentGame.collectAdmissible(um, threads, grenze, zahl, gefunden, f);
}
}  // namespace qv
