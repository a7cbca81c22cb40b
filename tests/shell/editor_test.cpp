// The conditions editor behind the choice menu: the walk through its
// fields, the skips, Backspace, Esc and Ctrl-C, and what the screen shows
// after each change.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/store.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/conditions_screen.h"
#include "shell/game_state.h"

namespace qv {
namespace {

using Place = std::pair<int, int>;

// Notes where the cursor stood when each key was read.
struct Recorder : Headless {
  std::vector<Place> at;
  int readKey(Screen& s) override {
    at.emplace_back(s.x, s.y);
    return Headless::readKey(s);
  }
};

// Where the choice menu and the fields wait for their keys (German).
constexpr Place MENU{73, 20}, F1{71, 10}, F2{30, 12}, F3{30, 13}, F4{30, 14}, F5{30, 16}, F6{30, 17},
    F7{30, 18}, F8{30, 19}, F9{57, 13}, F10{38, 24}, F11{72, 17}, F12{38, 23}, F13{46, 18};

void setName(namensfeld& n, const char* name) {
  std::memset(n.v, ' ', sizeof n.v);
  std::memcpy(&n[1], name, std::strlen(name));
}

std::string name(const namensfeld& n) {
  std::string s(&n[1], 31);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

std::string padded(const std::string& s, std::size_t width) { return s + std::string(width - s.size(), ' '); }

constexpr int GAME = 1, TITLE = 0, WAITING = 2;

class Editor : public ::testing::Test {
 protected:
  Recorder h;
  // The conditions each run starts from, after the defaults.
  std::function<void()> conditions = [] {};
  bool german = true;

  // A run from the entry of the conditions screen with the keys: GAME,
  // TITLE, or WAITING for a further key (at waiting()).
  int run(const std::string& keys) {
    h = Recorder();
    con::use(h);
    INITIALISIERE();
    conditions();
    REPARIERE();
    SPRACHE_D = SP_D = german;
    NORMALATTR = 31;
    HERVORATTR = 30;
    SPEICHERWAHL = 8;
    MEMAVAIL = SPEICHER_BUDGET(8);
    MERKEMEMAVAIL = -5;
    LEER_WAHL = X.leerzeichen;
    NAMEN_UEBERSPRINGEN = true;
    WEITER = false;
    ZURUECK = false;
    for (int i = 1; i <= 9; ++i) LOESUNG[i] = ' ';
    h.keys(keys);
    try {
      return BEDINGUNGEN() ? GAME : TITLE;
    } catch (const ScriptEnd&) {
      return WAITING;
    }
  }

  Place waiting() const { return h.at.empty() ? Place{0, 0} : h.at.back(); }
  static std::string row(int r, int from = 1, int to = 79) { return cp850ToUtf8(con::screen().rowText(r, from, to)); }
};

// The keys that walk from the menu to F10 with every field confirmed.
const std::string TO_F10 = "3\r\r\r\r\r\r\r\r\r";

TEST_F(Editor, WholeWalkThroughEveryField) {
  const std::string keys = std::string("3") + "5" + "j" + "a" + "f" + "5" + "j" + "j" + "\r" + "\r" + "bob\rj" +
                           "n" + "anna\rj" + "abcde";
  ASSERT_EQ(run(keys), WAITING);
  // every key was read in its field, in the order of the walk
  const std::vector<Place> expected = {
      MENU, F1, F2, F3, F4, F5, F6, F7, F8, F9,                 // 3 .. pc_raet
      {38, 24}, {39, 24}, {40, 24}, {41, 24}, {76, 24},         // bob, Enter, j
      F11,                                                      // n
      {38, 23}, {39, 23}, {40, 23}, {41, 23}, {42, 23}, {76, 23},  // anna, Enter, j
      {46, 18}, {47, 18}, {48, 18}, {49, 18}, {50, 18},         // abcde
      MENU};
  EXPECT_EQ(h.at, expected);

  EXPECT_EQ(X.zeitlimit, 5);
  EXPECT_EQ(ZEITLIMIT, 5000);
  EXPECT_EQ(ZEITLIMIT99, 5099);
  EXPECT_EQ(ZEITLIMIT_DIV_10, 500);
  EXPECT_EQ(X.ton, 1);
  EXPECT_EQ(X.erstes, 'a');
  EXPECT_EQ(X.letztes, 'f');
  EXPECT_EQ(MAXFARBE, 6);
  EXPECT_EQ(NRARRAY['a'], 1);
  EXPECT_EQ(X.laenge, 5);
  EXPECT_EQ(X.wiederholung, 1);
  EXPECT_EQ(X.leerzeichen, 1);
  EXPECT_TRUE(LEER_WAHL);
  EXPECT_EQ(X.fest, 1);
  EXPECT_EQ(X.pc_raet, 0);
  EXPECT_EQ(X.pc_stellt, 0);
  EXPECT_EQ(name(X.name1), "Anna");
  EXPECT_EQ(name(X.name2), "Bob");
  EXPECT_EQ(std::string(&LOESUNG[1], 9), "abcde    ");
  EXPECT_FALSE(WEITER);
  EXPECT_FALSE(NAMEN_UEBERSPRINGEN);

  const char* const rows[25] = {
      "╔═══════════════════════════════════════════════════════════════════╦═════════╗",
      "║                               Quorvandelmist                      ║   2 GiB ║",
      "║                             ******************                    ╚═════════╣",
      "║ 2 - 9  Zeichen mit/ohne Wiederholungsmöglichkeit.                           ║",
      "║ Zur Verfügung stehender Zeichensatz: a,..,z,0,..,9.                         ║",
      "║ Der Computer kann höchstens folgende Codes erraten:                         ║",
      "║ Länge des Codes           :      2    3    4    5    6    7    8    9       ║",
      "║ Größe des Zeichensatzes   :     36   36   36   31   18   13    9    7       ║",
      "╠═════════════════════════════════════════════════════════════════════════════╣",
      "║ Gewünschte Spielbedingungen:     │ Zeitbegrenzung (nur für den PC): 50 Sek. ║",
      "║──────────────────────────────────┤ (00 Sek. bedeutet keine Zeitbegrenzung.) ║",
      "║ Ton              :         Ja.   ├──────────────────────────────────────────║",
      "║ Kleinstes Zeichen:         a     │ Soll der PC raten? Nein.                 ║",
      "║ Größtes   Zeichen:         f     └──────────────────────────────────────────║",
      "║ Zeichensatz      :         abcdef                                           ║",
      "║ Länge des Codes  :         5     ┌──────────────────────────────────────────║",
      "║ Wiederholung von Zeichen?  Ja.   │ Soll der PC eine Lösung vorgeben? Nein.  ║",
      "║ Sind Leerzeichen erlaubt?  Ja.   │ Lösung  ▒▒▒▒▒                            ║",
      "║ Ist die Lösung fest?       Ja.   ╔══════════════════════════════════════════╣",
      "╠══════════════════════════════════╝ Bitte wählen Sie (1, 2, 3 oder 4): 1.    ║",
      "║ 1.: Spiel zu diesen Bed. -  2.: Revanche -  3.: Bed. ändern -  4.: Ende.    ║",
      "╠═════════════════════════════════════════════════════════════════════════════╣",
      "║ 1. Spieler, denkt sich Rätsel aus: Anna                            O.K.? Ja.║",
      "║ 2. Spieler, knackt den Code      : Bob                             O.K.? Ja.║",
      "╚═════════════════════════════════════════════════════════════════════════════╝",
  };
  for (int r = 1; r <= 25; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(row(r), rows[r - 1]);
  }
  const Screen& s = con::screen();
  EXPECT_EQ(s.scrolls, 0);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      if (r != 2 || c < 71 || c > 77) {
        EXPECT_EQ(s.at(c, r).attr, NORMALATTR) << c << "," << r;
      }

  EXPECT_EQ(run(keys + "1"), GAME);
  EXPECT_TRUE(WEITER);
  EXPECT_EQ(std::string(&LOESUNG[1], 9), "abcde    ");
}

// In English, with the roles of the computer changed: the words written in
// place, the player fields, and the fields that no longer apply.
TEST_F(Editor, RolesChangedInEnglish) {
  german = false;
  conditions = [] { setName(X.name2, "Eva"); };
  // fest no, pc_raet yes (F10 skipped), pc_stellt no, name 1, no secret (the
  // computer guesses)
  const std::string keys = "3\r\r\r\r\r\r\rnyn" "max\ry";
  ASSERT_EQ(run(keys), WAITING);
  EXPECT_EQ(waiting(), MENU);
  EXPECT_EQ(h.at[1], Place(69, 10));   // the time limit, English column
  EXPECT_EQ(h.at[9], Place(64, 13));   // the computer guesses, English column
  EXPECT_EQ(h.at[10], Place(71, 17));  // the computer devises
  EXPECT_EQ(X.fest, 0);
  EXPECT_EQ(X.pc_raet, 1);
  EXPECT_EQ(X.pc_stellt, 0);
  EXPECT_EQ(name(X.name1), "Max");
  EXPECT_EQ(row(13), "║ First sign        :        0     │ Shall the computer guess? Yes.           ║");
  EXPECT_EQ(row(17), "║ Repetitions of signs?      No.   │ Shall the computer ask a riddle? No.     ║");
  EXPECT_EQ(row(19), "║ Is the answer fixed?       No.   ╔══════════════════════════════════════════╣");
  EXPECT_EQ(row(23), "║ 1st player,who devises the riddle: Max                             O.K.? Yes║");
  EXPECT_EQ(row(24), "║ 2nd player,who cracks the code   : *** The computer ***            O.K.? Yes║");

  // back to a person guessing: the name of player 2 comes back and is asked
  conditions = [] {
    setName(X.name2, "Eva");
    X.pc_raet = 1;
  };
  ASSERT_EQ(run("3\r\r\r\r\r\r\r\rn"), WAITING);
  EXPECT_EQ(waiting(), Place(76, 24));  // the confirmation of the stored name
  EXPECT_EQ(row(13, 37, 68), " Shall the computer guess? No.  ");
  EXPECT_EQ(row(24, 38, 68), padded("Eva", 31));

  // the time limit is echoed on its digit, the tens' zero behind it
  conditions = [] {};
  ASSERT_EQ(run("34"), WAITING);
  EXPECT_EQ(waiting(), F2);
  EXPECT_EQ(X.zeitlimit, 4);
  EXPECT_EQ(row(10), "║ Please choose now:               │ Timelimit (only for computer): 40 sec.   ║");
}

TEST_F(Editor, Symbols) {
  struct Case {
    const char* what;
    std::string keys;
    Place waits;
    char erstes, letztes;
    int maxfarbe;
    std::string arc;  // row 15 from column 30, 36 columns
  };
  const Case cases[] = {
      {"the arc moves with its first symbol", "3\r\r5", F4, '5', 'e', 10, "56789abcde"},
      {"an upper-case first symbol", "3\r\rX", F4, 'x', '6', 10, "xyz0123456"},
      {"the same first symbol", "3\r\r0", F4, '0', '9', 10, "0123456789"},
      {"the first symbol is refused as the last", "3\r\r\r0", F4, '0', '9', 10, "0123456789"},
      {"the same last symbol changes nothing", "3\r\r\r9", F5, '0', '9', 10, "0123456789"},
      {"a shorter arc", "3\r\r\r5", F5, '0', '5', 6, "012345"},
      {"the longest arc", "3\r\r\rz", F5, '0', 'z', 36, "0123456789abcdefghijklmnopqrstuvwxyz"},
      {"a new first symbol and a longer arc", "3\r\rw\r", F5, 'w', '5', 10, "wxyz012345"},
      {"an arc past z", "3\r\rw4", F5, 'w', '4', 9, "wxyz01234"},
      {"keys that are no symbols are ignored", "3\r\r.*~ " + std::string(1, '\0') + "a", F3, '0', '9', 10,
       "0123456789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run(c.keys), WAITING);
    EXPECT_EQ(waiting(), c.waits);
    EXPECT_EQ(X.erstes, c.erstes);
    EXPECT_EQ(X.letztes, c.letztes);
    EXPECT_EQ(MAXFARBE, c.maxfarbe);
    EXPECT_EQ(NRARRAY[c.erstes], 1);
    EXPECT_EQ(FARBARRAY[c.maxfarbe], c.letztes);
    EXPECT_EQ(row(13, 30, 30), std::string(1, c.erstes));
    EXPECT_EQ(row(14, 30, 30), std::string(1, c.letztes));
    EXPECT_EQ(row(15, 30, 78), padded(c.arc, 49));
  }
}

TEST_F(Editor, Length) {
  struct Case {
    const char* what;
    std::function<void()> conditions;
    std::string keys;
    Place waits;
    int laenge;
    bool wiederholung;
    std::string field;  // row 18 from column 46
  };
  const auto none = [] {};
  const Case cases[] = {
      {"longer", none, "3\r\r\r\r7", F6, 7, false, "....... "},
      {"shorter", none, "3\r\r\r\r2", F6, 2, false, "..       "},
      {"unchanged", none, "3\r\r\r\r\r", F6, 4, false, ".... "},
      {"only 2 to 9", none, "3\r\r\r\r01x", F5, 4, false, ".... "},
      {"longer than the arc: repetitions, F6 skipped", none, "3\r\r\r59", F7, 9, true, "........."},
      {"the arc shortened below the length", none, "3\r\r\r2\r", F7, 4, true, ".... "},
      {"Backspace from F7 skips F6 again", none, "3\r\r\r59\b", F5, 9, true, "........."},
      {"Backspace from F7", none, "3\r\r\r\r\r\r\b", F6, 4, false, ".... "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conditions = c.conditions;
    ASSERT_EQ(run(c.keys), WAITING);
    EXPECT_EQ(waiting(), c.waits);
    EXPECT_EQ(X.laenge, c.laenge);
    EXPECT_EQ(X.wiederholung, c.wiederholung);
    EXPECT_EQ(row(16, 30, 30), std::to_string(c.laenge));
    EXPECT_EQ(row(17, 30, 34), c.wiederholung ? "Ja.  " : "Nein.");
    EXPECT_EQ(row(18, 46, 45 + static_cast<int>(c.field.size())), c.field);
  }
}

// The fields of the roles apply only where the computer can take them; a
// change that the computer cannot follow is corrected on the screen.
TEST_F(Editor, FeasibilityAndSkips) {
  // Eight positions over ten symbols: the computer cannot guess.
  conditions = [] {
    X.pc_raet = 1;
    setName(X.name2, "Eva");
  };
  ASSERT_EQ(run("3\r\r\r\r8\r\r\r"), WAITING);
  EXPECT_EQ(waiting(), Place(76, 24));  // F9 skipped: the stored name to confirm
  EXPECT_EQ(X.pc_raet, 0);
  EXPECT_FALSE(KANN_RATEN);
  EXPECT_TRUE(KANN_MOGELN);
  EXPECT_EQ(row(13, 37, 61), " Soll der PC raten? Nein.");
  EXPECT_EQ(row(24, 38, 68), padded("Eva", 31));
  ASSERT_EQ(run("3\r\r\r\r8\r\r\r\x1b"), WAITING);  // Esc at the confirmation: back
  EXPECT_EQ(waiting(), F8);

  // Nine positions over twelve symbols: nor can it play a code that is not
  // fixed.
  conditions = [] {
    X.fest = 0;
    X.letztes = 'b';
  };
  ASSERT_EQ(run("3\r\r\r\r9\r\r"), WAITING);
  EXPECT_EQ(waiting(), F10);  // F8 and F9 skipped
  EXPECT_EQ(X.fest, 1);
  EXPECT_FALSE(KANN_MOGELN);
  EXPECT_EQ(row(19, 30, 34), "Ja.  ");
  ASSERT_EQ(run("3\r\r\r\r9\r\r\b"), WAITING);
  EXPECT_EQ(waiting(), F7);
  ASSERT_EQ(run("3\r\r\r\r9\r\r\rj"), WAITING);
  EXPECT_EQ(waiting(), F11);
  ASSERT_EQ(run("3\r\r\r\r9\r\r\rj\b"), WAITING);  // backwards over the skipped fields
  EXPECT_EQ(waiting(), F7);

  // The computer's own guessing is offered where it can guess.
  conditions = [] {};
  ASSERT_EQ(run(TO_F10.substr(0, 9) + "j"), WAITING);
  EXPECT_EQ(waiting(), F11);  // F10 skipped: the computer guesses
  EXPECT_EQ(X.pc_raet, 1);
  EXPECT_EQ(row(24, 38, 68), "*** Der Computer ***           ");
  ASSERT_EQ(run(TO_F10.substr(0, 9) + "j\b"), WAITING);
  EXPECT_EQ(waiting(), F9);
}

TEST_F(Editor, YesNoKeys) {
  struct Case {
    bool before;       // the sound
    std::string keys;  // in F2
    bool after;
    Place waits;
  };
  const std::string ext = std::string(1, '\0') + "j";
  const Case cases[] = {
      {false, "j", true, F3},    {false, "J", true, F3},  {false, "y", true, F3},  {false, "Y", true, F3},
      {false, "z", true, F3},    {false, "Z", true, F3},  {true, "n", false, F3},  {true, "N", false, F3},
      {true, "\r", true, F3},    {false, "\r", false, F3}, {true, "j", true, F3},   {false, "n", false, F3},
      {false, "\b", false, F1},  {true, "\x1b", true, F1}, {false, "xa1 " + ext, false, F2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " " + c.keys);
    conditions = [&] { X.ton = c.before; };
    ASSERT_EQ(run("3\r" + c.keys), WAITING);
    EXPECT_EQ(X.ton, c.after);
    EXPECT_EQ(row(12, 30, 34), c.after ? "Ja.  " : "Nein.");
    EXPECT_EQ(waiting(), c.waits);
  }
}

// Backspace leads back through every field, over the name of player 2, to
// the choice menu.
TEST_F(Editor, BackspaceThroughAllFields) {
  const std::string toF13 = TO_F10 + "eva\rj" + "n" + "max\rj";
  ASSERT_EQ(run(toF13), WAITING);
  EXPECT_EQ(waiting(), F13);
  ASSERT_EQ(run(toF13 + std::string(11, '\b')), WAITING);
  const std::vector<Place> back(h.at.end() - 12, h.at.end());
  // two persons with a fixed code now: from F1 to F11, where the secret's
  // walk begins
  const std::vector<Place> expected = {F13, F11, F9, F8, F7, F6, F5, F4, F3, F2, F1, F11};
  EXPECT_EQ(back, expected);
  EXPECT_FALSE(NAMEN_UEBERSPRINGEN);
  EXPECT_EQ(X.pc_stellt, 0);  // kept, as every other change

  // from the name of player 2 back to the last field that applies
  struct Case {
    const char* what;
    std::function<void()> conditions;
    std::string keys;
    Place waits;
  };
  const Case cases[] = {
      {"to F9", [] {}, TO_F10 + "\b", F9},
      {"to F8 when the computer cannot guess", [] { X.laenge = 9; }, TO_F10.substr(0, 9) + "\b", F8},
      {"to F7 when nor can it play a code not fixed",
       [] {
         X.laenge = 9;
         X.letztes = 'b';
       },
       TO_F10.substr(0, 8) + "\b", F7},
      {"from the name of player 1 to F11", [] {}, TO_F10 + "eva\rjn\b", F11},
      {"Esc at its confirmation too", [] { setName(X.name1, "Max"); }, TO_F10 + "eva\rjn\x1b", F11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conditions = c.conditions;
    ASSERT_EQ(run(c.keys), WAITING);
    EXPECT_EQ(waiting(), c.waits);
  }
}

// Esc goes back to F1, Ctrl-C to the title page; the exceptions are F1
// itself, the names and the secret. Every change made so far is kept.
TEST_F(Editor, EscAndCtrlC) {
  const std::string toF12 = TO_F10 + "eva\rjn";
  const std::string toF13 = toF12 + "max\rj";
  struct Case {
    const char* what;
    std::string keys;
    int result;
    Place waits;
  };
  const Case cases[] = {
      {"Esc in F1 leaves", "3\x1b", TITLE, {}},
      {"Ctrl-C in F1 leaves", "3\x03", TITLE, {}},
      {"Esc in F2", "3\r\x1b", WAITING, F1},
      {"Ctrl-C in F2", "3\r\x03", TITLE, {}},
      {"Esc in F3", "3\r\r\x1b", WAITING, F1},
      {"Ctrl-C in F4", "3\r\r\r\x03", TITLE, {}},
      {"Esc in F6", "3\r\r\r\r\r\x1b", WAITING, F1},
      {"Ctrl-C in F7", "3\r\r\r\r\r\r\x03", TITLE, {}},
      {"Esc in F8", "3\r\r\r\r\r\r\r\x1b", WAITING, F1},
      {"Ctrl-C in F9", "3\r\r\r\r\r\r\r\r\x03", TITLE, {}},
      {"Ctrl-C typing the name of player 2", TO_F10 + "ev\x03", WAITING, F1},
      {"Esc typing it ends the typing", TO_F10 + "ev\x1b", WAITING, {76, 24}},
      {"Ctrl-C at its confirmation", TO_F10 + "ev\r\x03", WAITING, F1},
      {"Esc in F11", TO_F10 + "eva\rj\x1b", WAITING, F1},
      {"Ctrl-C in F11", TO_F10 + "eva\rj\x03", TITLE, {}},
      {"Ctrl-C typing the name of player 1", toF12 + "m\x03", WAITING, F1},
      {"Ctrl-C at the confirmation of player 1", toF12 + "m\r\x03", WAITING, F1},
      {"Esc in the secret", toF13 + "12\x1b", WAITING, F11},
      {"Ctrl-C in the secret", toF13 + "12\x03", WAITING, F1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run(c.keys), c.result);
    if (c.result == WAITING) {
      EXPECT_EQ(waiting(), c.waits);
    }
    EXPECT_FALSE(NAMEN_UEBERSPRINGEN);
    EXPECT_EQ(con::screen().rowText(18, 46, 50), ".... ");  // the secret's field emptied again
  }

  // Esc in F5 goes back to F1 with the changes made so far; Ctrl-C then
  // leaves with them.
  ASSERT_EQ(run("37j\rb\x1b"), WAITING);
  EXPECT_EQ(waiting(), F1);
  EXPECT_EQ(X.zeitlimit, 7);
  EXPECT_EQ(X.ton, 1);
  EXPECT_EQ(X.letztes, 'b');
  EXPECT_EQ(row(10, 71, 72), "70");
  ASSERT_EQ(run("37j\rb\x1b\x03"), TITLE);
  EXPECT_EQ(X.zeitlimit, 7);
  EXPECT_EQ(X.ton, 1);
  EXPECT_EQ(X.letztes, 'b');
  EXPECT_EQ(MAXFARBE, 12);
}

// Backspace in F1 leads back to the menu; the length is made possible
// first when the arc was shortened below it and F5 not done.
TEST_F(Editor, LeavingWithAShortenedArc) {
  struct Case {
    const char* what;
    std::string keys;
    int result;
  };
  const Case cases[] = {
      {"Backspace in F1", "3\r\r\r2\b\b\b\b\b", WAITING},
      {"Esc, then Esc in F1", "3\r\r\r2\x1b\x1b", TITLE},
      {"Ctrl-C", "3\r\r\r2\x03", TITLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run(c.keys), c.result);
    EXPECT_EQ(MAXFARBE, 3);
    EXPECT_EQ(X.laenge, 4);
    EXPECT_EQ(X.wiederholung, 1);
    if (c.result == WAITING) {
      EXPECT_EQ(waiting(), MENU);
      EXPECT_EQ(row(17, 30, 34), "Ja.  ");
    }
  }
  // Backspace from F1 for two persons with a fixed code: to F11
  conditions = [] { X.pc_stellt = 0; };
  ASSERT_EQ(run("\r1234" "3\b"), WAITING);
  EXPECT_EQ(waiting(), F11);
}

}  // namespace
}  // namespace qv
