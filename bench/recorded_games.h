// The recorded games: a fixed set of whole games played on the headless
// backend, each written down as a record of text (every trial with its P
// and Z, the board's rows at the end, the random stream's next value).
// The tests replay them against tests/shell/recorded_games.txt and the
// benchmark prints one hash over them (--signature), so that a change
// meant to leave the play alone can be shown to change no game.
//
// The cases cover lengths 2 to 9, with and without repetitions and the
// vacant sign, fixed and variable codes, the computer against itself,
// against a person's typed answers and a person against the variable code,
// and searches cut by the time limit and by F4 on a clock that moves by a
// fixed step at every look of the search, so that the guess list's
// rotation after an early decision is crossed.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/current_game.h"
#include "engine/answer_order.h"
#include "engine/store.h"
#include "engine/threads.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/headless.h"
#include "shell/clock.h"
#include "shell/conditions_file.h"
#include "shell/driver.h"
#include "shell/game_state.h"
#include "shell/runner.h"

namespace qv::recorded {

enum class Side {
  itself,         // the computer devises and breaks the code
  typedAnswers,   // the computer guesses, a person types the true answers
  personGuesses,  // a person guesses (the first code that fits the trials)
};

struct Case {
  const char* name;
  char first, last;
  int n;
  bool repetitions, vacant, fixed;
  Side side;
  uint64_t seed;
  bool german = true;
  const char* secret = "";  // the person's secret for typed answers
  int limit = 0;            // time limit in tens of seconds, 0: none
  unsigned stepMs = 0;      // clock step at every look of a search
  int f4Trial = 0, f4Look = 0;  // F4 at this look of this trial's search
  int games = 1;  // games in a row, the question for a new game answered yes
};

inline const std::vector<Case>& cases() {
  using S = Side;
  static const std::vector<Case> all = {
      // The computer against itself, fixed code.
      {"2 of 0..3 rep", '0', '3', 2, true, false, true, S::itself, 1},
      {"2 of a..b rep", 'a', 'b', 2, true, false, true, S::itself, 2, false},
      {"3 of 0..5 norep", '0', '5', 3, false, false, true, S::itself, 3},
      {"4 of 0..9 norep", '0', '9', 4, false, false, true, S::itself, 4},
      {"4 of 0..9 norep en", '0', '9', 4, false, false, true, S::itself, 5, false},
      {"4 of 1..6 rep", '1', '6', 4, true, false, true, S::itself, 6},
      {"4 of 0..1 rep vacant", '0', '1', 4, true, true, true, S::itself, 7},
      {"5 of 0..1 rep vacant", '0', '1', 5, true, true, true, S::itself, 8},
      {"5 of 0..7 rep", '0', '7', 5, true, false, true, S::itself, 9},
      {"5 of 0..7 rep seed 10", '0', '7', 5, true, false, true, S::itself, 10, false},
      {"5 of a..h norep", 'a', 'h', 5, false, false, true, S::itself, 11},
      {"6 of 0..5 rep", '0', '5', 6, true, false, true, S::itself, 12},
      {"6 of 0..6 norep", '0', '6', 6, false, false, true, S::itself, 13},
      {"6 of y..3 rep", 'y', '3', 6, true, false, true, S::itself, 14},
      {"7 of 0..7 norep limit", '0', '7', 7, false, false, true, S::itself, 15, false, "", 1, 40},
      {"7 of 0..2 rep", '0', '2', 7, true, false, true, S::itself, 16},
      {"8 of 0..2 rep", '0', '2', 8, true, false, true, S::itself, 17},
      {"8 of 0..1 rep vacant", '0', '1', 8, true, true, true, S::itself, 18},
      {"9 of 0..2 rep limit", '0', '2', 9, true, false, true, S::itself, 19, true, "", 1, 50},
      {"9 of 0..1 rep", '0', '1', 9, true, false, true, S::itself, 20, false},
      // The computer against its own variable code.
      {"3 of a..d rep variable", 'a', 'd', 3, true, false, false, S::itself, 21},
      {"4 of 0..9 norep variable", '0', '9', 4, false, false, false, S::itself, 22},
      {"4 of 1..6 rep variable", '1', '6', 4, true, false, false, S::itself, 23, false},
      {"5 of 0..7 rep variable", '0', '7', 5, true, false, false, S::itself, 24},
      {"6 of 0..5 rep variable", '0', '5', 6, true, false, false, S::itself, 25},
      {"6 of 0..6 norep variable", '0', '6', 6, false, false, false, S::itself, 26},
      // The computer against a person's typed answers.
      {"2 of 0..3 norep typed", '0', '3', 2, false, false, true, S::typedAnswers, 27, true, "02"},
      {"4 of 0..9 norep typed", '0', '9', 4, false, false, true, S::typedAnswers, 28, true, "9135"},
      {"4 of 1..6 rep typed", '1', '6', 4, true, false, true, S::typedAnswers, 29, false, "3141"},
      {"5 of 0..7 rep typed", '0', '7', 5, true, false, true, S::typedAnswers, 30, true, "70007"},
      {"6 of 0..5 rep typed", '0', '5', 6, true, false, true, S::typedAnswers, 31, true, "554012"},
      // A person against the variable code.
      {"2 of a..b rep person", 'a', 'b', 2, true, false, false, S::personGuesses, 32},
      {"4 of 0..9 norep person", '0', '9', 4, false, false, false, S::personGuesses, 33},
      {"4 of 1..6 rep person", '1', '6', 4, true, false, false, S::personGuesses, 34, false},
      {"5 of 0..4 rep vacant person", '0', '4', 5, true, true, false, S::personGuesses, 35},
      {"5 of 0..7 rep person", '0', '7', 5, true, false, false, S::personGuesses, 36},
      // Searches cut by the time limit and by F4.
      {"5 of 0..7 rep limit", '0', '7', 5, true, false, true, S::itself, 37, true, "", 1, 20},
      {"6 of 0..5 rep limit", '0', '5', 6, true, false, true, S::itself, 38, false, "", 1, 10},
      {"6 of 0..6 norep limit variable", '0', '6', 6, false, false, false, S::itself, 39, true, "", 1, 15},
      {"5 of 0..5 rep F4", '0', '5', 5, true, false, true, S::itself, 40, true, "", 0, 5, 2, 300},
      {"4 of 0..9 norep F4", '0', '9', 4, false, false, true, S::itself, 41, false, "", 0, 5, 2, 300},
      {"6 of 0..3 rep F4 trial 3", '0', '3', 6, true, false, true, S::itself, 42, true, "", 0, 5, 3, 300},
      {"5 of 0..5 rep F4 typed", '0', '5', 5, true, false, true, S::typedAnswers, 43, true, "12345", 0, 5, 2,
       250},
      // Games in a row: what one game leaves must not change the next.
      {"5 of 0..5 rep F4 twice", '0', '5', 5, true, false, true, S::itself, 44, true, "", 0, 5, 2, 300, 2},
      {"6 of 0..5 rep limit twice", '0', '5', 6, true, false, true, S::itself, 45, false, "", 1, 10, 0, 0, 2},
      {"4 of 1..6 rep person twice", '1', '6', 4, true, false, false, S::personGuesses, 46, true, "", 0, 0,
       0, 0, 2},
  };
  return all;
}

// P and Z of a guess against a secret, counted afresh.
inline std::pair<int, int> answerOf(const std::string& guess, const std::string& secret) {
  int p = 0, common = 0;
  for (std::size_t i = 0; i < guess.size(); ++i) p += guess[i] == secret[i];
  for (char s = '0'; s <= 'z'; ++s) {
    int g = 0, c = 0;
    for (char x : guess) g += x == s;
    for (char x : secret) c += x == s;
    common += g < c ? g : c;
  }
  return {p, common - p};
}

// The player at the keyboard: answers the question for a new game with
// no, types the true answers or the guesses the case asks for, and moves
// the clock and presses F4 at the looks of a search.
class Player : public Headless {
 public:
  explicit Player(const Case& c) : c_(c) {}

  bool keyWaiting(Screen& s) override {
    newTrial();
    if (searching()) {
      ++looks_;
      if (c_.stepMs) advance(c_.stepMs);
      if (NUMMER == c_.f4Trial && looks_ == c_.f4Look) f4_ = 2;
      if (f4_) return true;
    }
    return prompt(s);
  }
  int readKey(Screen& s) override {
    if (f4_) return --f4_ ? KEY_EXT : 62;
    if (s.x == 70 && s.y == 25) {
      trial_ = -1;  // the next game's trials begin anew
      return ++games_ < c_.games ? 'j' : 'n';
    }
    newTrial();
    if (NUMMER > 60) return KEY_ESC;  // a runaway game ends
    if (c_.side == Side::personGuesses && gameClock().guessingOnTurn && !X.pc_raet)
      return typed_ < guess_.size() ? guess_[typed_++] : KEY_ESC;
    if (c_.side == Side::typedAnswers && answerField(s)) {
      const int h = s.x < 60 ? 1 : 2;
      const auto [p, z] = answerOf(s.rowText(s.y, X2[h], X2[h] + c_.n - 1), c_.secret);
      return '0' + (s.x == pField(1) || s.x == pField(2) ? p : z);
    }
    throw ScriptEnd();
  }
  void idle(Screen&) override {}

 private:
  void newTrial() {
    if (NUMMER == trial_) return;
    trial_ = NUMMER;
    looks_ = 0;
    typed_ = 0;
    guess_ = c_.side == Side::personGuesses ? nextGuess() : "";
  }
  // A look of a full search (not the opening, not the preparation).
  bool searching() const { return gameClock().showProgress && NUMMER >= 1 && X.pc_raet; }
  // The P field of a half of the table; Z is two columns right of it.
  int pField(int h) const { return X2[h] + 6 + c_.n / 2; }
  bool answerField(const Screen& s) const {
    return s.x == pField(1) || s.x == pField(2) || s.x == pField(1) + 2 || s.x == pField(2) + 2;
  }
  bool prompt(const Screen& s) const {
    if (s.x == 70 && s.y == 25) return true;
    if (c_.side == Side::typedAnswers) return answerField(s);
    return c_.side == Side::personGuesses && gameClock().guessingOnTurn && !X.pc_raet;
  }
  // The first code in the order of the arc that fits every trial so far.
  std::string nextGuess() const {
    const int f = MAXFARBE;
    std::vector<int> digit(c_.n, 0);
    std::string first;
    for (;;) {
      std::string code;
      for (int d : digit) code += FARBARRAY[d + 1];
      bool fits = true;
      if (!X.wiederholung)
        for (int i = 0; i < c_.n && fits; ++i)
          for (int j = 0; j < i && fits; ++j) fits = code[i] != code[j];
      if (fits && first.empty()) first = code;
      for (int t = 1; t < NUMMER && fits; ++t) {
        const auto [p, z] = answerOf(code, std::string(&V30[t].code_[1], c_.n));
        fits = p == V30[t].P && z == V30[t].Z;
      }
      if (fits) return code;
      int i = c_.n - 1;
      while (i >= 0 && ++digit[i] == f) digit[i--] = 0;
      if (i < 0) return first;
    }
  }

  const Case& c_;
  int32_t trial_ = -1;
  int looks_ = 0;
  int f4_ = 0;
  int games_ = 0;
  std::size_t typed_ = 0;
  std::string guess_;
};

// One game of a case, as its record; conditionsFile is where the game
// saves its conditions.
inline std::string play(const Case& c, const std::string& conditionsFile) {
  Player player(c);
  con::use(player);
  player.setClock({2026, 12, 18, 5, 10, 0, 0, 0});
  INITIALISIERE();
  DATEINAME = conditionsFile;
  ALT.assign(DATEINAME);
  SPEICHERWAHL = 8;
  MEMAVAIL = SPEICHER_BUDGET(8);
  MERKEMEMAVAIL = -5;
  LETZTEZAHL = 0;
  gameClock().virtualDate = false;
  gameClock().running = false;
  SPRACHE_D = SP_D = c.german;
  LEER_WAHL = false;
  NORMALATTR = 31;
  HERVORATTR = 30;
  X.erstes = c.first;
  X.letztes = c.last;
  X.laenge = static_cast<uint8_t>(c.n);
  X.wiederholung = c.repetitions;
  X.leerzeichen = c.vacant;
  REPARIERE();
  setTimeLimit(static_cast<uint8_t>(c.limit));
  X.pc_stellt = c.side != Side::typedAnswers;
  X.pc_raet = c.side != Side::personGuesses;
  X.fest = c.fixed;
  IM_TAKT = c.stepMs != 0;
  RANDSEED(c.seed);

  std::string r = std::string("case ") + c.name + "\n";
  for (int game = 1; game <= c.games; ++game) {
    bool again = false;
    try {
      again = SPIEL();
    } catch (const ScriptEnd&) {
      r += "the game asked for a key the player does not have\n";
    }
    if (c.games > 1) r += "game " + std::to_string(game) + "\n";
    for (int t = 1; t <= NUMMER && t <= 30; ++t) {
      char line[48];
      std::snprintf(line, sizeof line, "trial %d %.*s %d %d\n", t, c.n, &V30[t].code_[1], V30[t].P, V30[t].Z);
      r += line;
    }
    r += std::string("end ") + (ABBRUCH ? "abandoned" : "solved") + " after " + std::to_string(NUMMER) + "\n";
    // Row 1 holds the banner with the build date.
    for (int row = 2; row <= 25; ++row) {
      std::string text = cp850ToUtf8(con::screen().rowText(row));
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (!text.empty()) r += (row < 10 ? "row 0" : "row ") + std::to_string(row) + " |" + text + "\n";
    }
    if (!again) break;
  }
  IM_TAKT = false;
  r += "random " + std::to_string(RANDOM(1u << 30)) + "\n";
  static Headless afterwards;  // the player goes; the console keeps a backend
  con::use(afterwards);
  return r;
}

// Every case's record, each game's conditions file in a folder of its own
// that is removed afterwards.
inline std::vector<std::string> playAll() {
  std::string folder = (std::filesystem::temp_directory_path() / "qv-recorded-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return {};
  std::vector<std::string> records;
  for (const Case& c : cases()) records.push_back(play(c, folder + "/BEDINGUN.DAT"));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return records;
}

// FNV-1a over the records: the signature of the recorded games.
inline uint64_t signature(const std::vector<std::string>& records) {
  uint64_t h = 14695981039346656037ull;
  for (const std::string& r : records)
    for (unsigned char ch : r) h = (h ^ ch) * 1099511628211ull;
  return h;
}

}  // namespace qv::recorded
