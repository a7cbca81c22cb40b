// The conditions screen: its rows in both languages, and the choice menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "shell/current_game.h"
#include "engine/store.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/conditions_screen.h"
#include "shell/game_state.h"

namespace qv {
namespace {

// The field is blanked in full first, so no rest of a longer name stays behind and places 0 and 32
// are blank. The name is copied without its closing zero and may have at most 31 characters.
void setName(namensfeld& n, const char* name) {
  std::memset(n.v, ' ', sizeof n.v);
  std::memcpy(&n[1], name, std::strlen(name));
}

// Matches the 31 columns, 38 to 68, that a name takes on the screen. The subtraction is unsigned,
// so a longer s would wrap round to a huge count.
std::string padded31(const std::string& s) { return s + std::string(31 - s.size(), ' '); }

// Leaves out the blanks at the end. For an empty name find_last_not_of returns npos, and npos + 1
// is 0, so the result is an empty string.
std::string name(const namensfeld& n) {
  std::string s(&n[1], 31);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Notes where the cursor stood when each key was read.
struct Recorder : Headless {
  std::vector<std::pair<int, int>> at;
  // The position is noted before the key is fetched. When the script has run out, the base class
  // throws, and the last entry is then the place where the screen was waiting.
  int readKey(Screen& s) override {
    at.emplace_back(s.x, s.y);
    return Headless::readKey(s);
  }
  // Columns and rows start at 1, so {0, 0} cannot be mistaken for a real position when no key was
  // read.
  std::pair<int, int> waiting() const { return at.empty() ? std::pair<int, int>{0, 0} : at.back(); }
};

// Column first, then row. MENU is the answer to the choice menu, F1 the first digit of the time
// limit, F11 the answer whether the computer sets the code, and F13 the first position of the
// solution.
constexpr std::pair<int, int> MENU{73, 20}, F1{71, 10}, F11{72, 17}, F13{46, 18};

class ConditionsScreen : public ::testing::Test {
 protected:
  Recorder h;

  // The program's start-up is not run here, so the language, the colours and the memory budget are
  // set by hand after the default conditions. 31 and 30 are 0x1F and 0x1E: two foregrounds on the
  // same background.
  void SetUp() override {
    con::use(h);
    INITIALISIERE();
    REPARIERE();
    SPRACHE_D = SP_D = true;
    NORMALATTR = 31;
    HERVORATTR = 30;
    memory(8);
  }

  // The choice and the budget derived from it must change together, as the label at the top and
  // the table of guessable codes depend on them. A test that wants another choice should come
  // through here.
  void memory(int choice) {
    SPEICHERWAHL = static_cast<uint8_t>(choice);
    MEMAVAIL = SPEICHER_BUDGET(choice);
    MERKEMEMAVAIL = -5;
  }

  // Enters the screen with the keys; 1 / 0 for the result, 2 when the menu
  // was still waiting for a key.
  int enter(const std::string& keys) {
    h.keys(keys);
    // A script that runs out leaves the screen by an exception. What was drawn up to then stays in
    // the console, which is how the tests look at a screen that is still waiting.
    try {
      return BEDINGUNGEN() ? 1 : 0;
    } catch (const ScriptEnd&) {
      return 2;
    }
  }

  // The parameter is a reference to an array of exactly 25, so a table declared with another size
  // does not compile.
  void expectRows(const char* const (&rows)[25]) {
    const Screen& s = con::screen();
    for (int r = 1; r <= 25; ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      EXPECT_EQ(cp850ToUtf8(s.rowText(r, 1, 79)), rows[r - 1]);
      EXPECT_EQ(s.at(80, r).ch, ' ');
    }
    // The frame reaches the bottom row, where one character or line feed too many would push the
    // picture up. The counter catches this even if the text still looks right.
    EXPECT_EQ(s.scrolls, 0);
  }

  // Everything in the standard attribute but the memory label.
  void expectAttributes() {
    const Screen& s = con::screen();
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        // These seven columns hold the size inside the small box, such as "  2 GiB", without the
        // blanks next to the frame.
        const bool label = r == 2 && c >= 71 && c <= 77;
        EXPECT_EQ(s.at(c, r).attr, label ? HERVORATTR : NORMALATTR) << c << "," << r;
      }
  }
};

TEST_F(ConditionsScreen, GermanWithTheDefaults) {
  EXPECT_EQ(enter(""), 2);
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
      "║ Gewünschte Spielbedingungen:     │ Zeitbegrenzung (nur für den PC): 10 Sek. ║",
      "║──────────────────────────────────┤ (00 Sek. bedeutet keine Zeitbegrenzung.) ║",
      "║ Ton              :         Nein. ├──────────────────────────────────────────║",
      "║ Kleinstes Zeichen:         0     │ Soll der PC raten? Nein.                 ║",
      "║ Größtes   Zeichen:         9     └──────────────────────────────────────────║",
      "║ Zeichensatz      :         0123456789                                       ║",
      "║ Länge des Codes  :         4     ┌──────────────────────────────────────────║",
      "║ Wiederholung von Zeichen?  Nein. │ Soll der PC eine Lösung vorgeben? Ja.    ║",
      "║ Sind Leerzeichen erlaubt?  Nein. │ Lösung  ....                             ║",
      "║ Ist die Lösung fest?       Ja.   ╔══════════════════════════════════════════╣",
      "╠══════════════════════════════════╝ Bitte wählen Sie (1, 2, 3 oder 4): 1.    ║",
      "║ 1.: Spiel zu diesen Bed. -  2.: Revanche -  3.: Bed. ändern -  4.: Ende.    ║",
      "╠═════════════════════════════════════════════════════════════════════════════╣",
      "║ 1. Spieler, denkt sich Rätsel aus: *** Der Computer ***            O.K.? Ja.║",
      "║ 2. Spieler, knackt den Code      :                                 O.K.? Ja.║",
      "╚═════════════════════════════════════════════════════════════════════════════╝",
  };
  expectRows(rows);
  expectAttributes();
  EXPECT_EQ(con::screen().x, 73);
  EXPECT_EQ(con::screen().y, 20);
}

TEST_F(ConditionsScreen, EnglishWithOtherConditions) {
  SPRACHE_D = SP_D = false;
  X.zeitlimit = 3;
  X.ton = 1;
  // The set runs over the end of the ring: y and z, the ten digits, then a and b, which makes the
  // 14 signs expected in the row for the set.
  X.erstes = 'y';
  X.letztes = 'b';
  X.laenge = 5;
  X.wiederholung = 1;
  X.leerzeichen = 1;
  X.pc_stellt = 0;
  X.pc_raet = 0;
  X.fest = 0;
  setName(X.name1, "Max Muster");
  setName(X.name2, "Anna");
  // Has to follow the changes to X, so that values derived from the conditions, such as the size
  // of the set, fit them before the screen is drawn.
  REPARIERE();
  memory(3);
  // Other colours than those from SetUp, so expectAttributes would notice attributes that are
  // fixed in the screen's code.
  NORMALATTR = 0x17;
  HERVORATTR = 0x1e;
  EXPECT_EQ(enter(""), 2);
  const char* const rows[25] = {
      "╔═══════════════════════════════════════════════════════════════════╦═════════╗",
      "║                               Quorvandelmist                      ║  64 MiB ║",
      "║                             ******************                    ╚═════════╣",
      "║ 2 - 9  signs with/without the possibility of repetitions.                   ║",
      "║ You can choose from the following signs: a,..,z,0,..,9.                     ║",
      "║ The computer at most can guess one of the following codes:                  ║",
      "║ Length of the code          :    2    3    4    5    6    7    8    9       ║",
      "║ Max. number of allowed signs:   36   36   30   15   10    7    5    4       ║",
      "╠═════════════════════════════════════════════════════════════════════════════╣",
      "║ Please choose now:               │ Timelimit (only for computer): 30 sec.   ║",
      "║──────────────────────────────────┤ (00 sec. means no timelimit.)            ║",
      "║ Sound             :        Yes.  ├──────────────────────────────────────────║",
      "║ First sign        :        y     │ Shall the computer guess? No.            ║",
      "║ Last  sign        :        b     └──────────────────────────────────────────║",
      "║ Set of signs      :        yz0123456789ab                                   ║",
      "║ Length of the code:        5     ┌──────────────────────────────────────────║",
      "║ Repetitions of signs?      Yes.  │ Shall the computer ask a riddle? No.     ║",
      "║ Are vacant signs allowed?  Yes.  │ Answer: .....                            ║",
      "║ Is the answer fixed?       No.   ╔══════════════════════════════════════════╣",
      "╠══════════════════════════════════╝ Please choose now (1, 2, 3 or 4):  1.    ║",
      "║ 1: Game on these conditions -  2: Rematch -  3: Change conditons -  4: End. ║",
      "╠═════════════════════════════════════════════════════════════════════════════╣",
      "║ 1st player,who devises the riddle: Max Muster                      O.K.? Yes║",
      "║ 2nd player,who cracks the code   : Anna                            O.K.? Yes║",
      "╚═════════════════════════════════════════════════════════════════════════════╝",
  };
  expectRows(rows);
  expectAttributes();
}

TEST_F(ConditionsScreen, TheComputerInBothRolesAndALongArc) {
  X.pc_raet = 1;
  X.erstes = 'a';
  // In the ring 9 comes right before a, so this set takes in all 36 symbols and is the longest its
  // row has to hold.
  X.letztes = '9';
  X.laenge = 3;
  X.wiederholung = 1;
  REPARIERE();
  EXPECT_EQ(enter(""), 2);
  const Screen& s = con::screen();
  EXPECT_EQ(cp850ToUtf8(s.rowText(13, 1, 79)),
            "║ Kleinstes Zeichen:         a     │ Soll der PC raten? Ja.                   ║");
  EXPECT_EQ(cp850ToUtf8(s.rowText(15, 1, 79)),
            "║ Zeichensatz      :         abcdefghijklmnopqrstuvwxyz0123456789             ║");
  EXPECT_EQ(cp850ToUtf8(s.rowText(24, 1, 79)),
            "║ 2. Spieler, knackt den Code      : *** Der Computer ***            O.K.? Ja.║");
}

// Entering the screen brings the conditions in line with what the computer
// can do: it cannot guess nine positions from ten symbols.
TEST_F(ConditionsScreen, EnteringCorrectsTheRoles) {
  X.pc_raet = 1;
  // For nine positions the table shows a limit of 7 symbols with the default memory, and the
  // default set 0..9 has ten.
  X.laenge = 9;
  REPARIERE();
  EXPECT_EQ(enter("1"), 1);
  EXPECT_FALSE(X.pc_raet);
  EXPECT_EQ(cp850ToUtf8(con::screen().rowText(13, 37, 61)), " Soll der PC raten? Nein.");
}

// The order for the braces below is: the computer sets the code, the computer guesses, the code is
// fixed. The names tell who guesses, so PERSON means that the computer sets the code and a person
// cracks it; in the two TWO_ sets the computer has no part.
struct Roles {
  bool pc_stellt, pc_raet, fest;
};
const Roles PERSON{true, false, true}, PERSON_FREE{true, false, false}, TWO_FIXED{false, false, true},
    TWO_FREE{false, false, false}, ITSELF{true, true, true}, COMPUTER{false, true, true},
    COMPUTER_FREE{false, true, false};

// Writes the three flags as they are, without a repair afterwards, so that the screen meets
// exactly the combination a case asks for.
void setRoles(const Roles& r) {
  X.pc_stellt = r.pc_stellt;
  X.pc_raet = r.pc_raet;
  X.fest = r.fest;
}

void expectRoles(const Roles& r) {
  EXPECT_EQ(X.pc_stellt, r.pc_stellt);
  EXPECT_EQ(X.pc_raet, r.pc_raet);
  EXPECT_EQ(X.fest, r.fest);
}

TEST_F(ConditionsScreen, ChoiceMenu) {
  // An extended key arrives as a zero byte followed by a second one. The zero is put in through
  // the constructor because a plain literal would end there.
  const std::string ext1 = std::string(1, '\0') + '1', up = std::string(1, '\0') + 'H';
  struct Case {
    const char* what;
    Roles roles;
    std::string keys;
    int result;  // 1 a game, 0 the title page, 2 still waiting
    std::pair<int, int> waiting;
  };
  // TWO_FIXED is missing because with it the screen opens in the editor and not in this menu. In
  // the case with ext1 the second byte is a '1': were it read as a key of its own, a game would
  // start and the result would be 1 instead of 0.
  const Case cases[] = {
      {"enter plays", PERSON, "\r", 1, {}},
      {"1 plays", PERSON, "1", 1, {}},
      {"two persons play a code not fixed", TWO_FREE, "1", 1, {}},
      {"a person guesses a code not fixed", PERSON_FREE, "\r", 1, {}},
      {"the computer plays itself", ITSELF, "1", 1, {}},
      {"the computer guesses", COMPUTER, "1", 1, {}},
      {"the computer guesses a code not fixed", COMPUTER_FREE, "\r", 1, {}},
      {"esc leaves", PERSON, "\x1b", 0, {}},
      {"4 leaves", COMPUTER, "4", 0, {}},
      {"ctrl-c leaves", ITSELF, "\x03", 0, {}},
      {"an extended key is one key", PERSON, ext1 + "\x1b", 0, {}},
      {"an extended key is ignored", PERSON, up + "1", 1, {}},
      {"3 opens the editor", PERSON, "3", 2, F1},
      {"other keys wait", PERSON, "x905 \t*", 2, MENU},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    INITIALISIERE();
    REPARIERE();
    setRoles(c.roles);
    // Both flags are given the value opposite to the one expected of a started game, so the checks
    // below see what the screen itself has set.
    WEITER = false;
    NAMEN_UEBERSPRINGEN = true;
    EXPECT_EQ(enter(c.keys), c.result);
    EXPECT_EQ(WEITER, c.result == 1);
    EXPECT_FALSE(NAMEN_UEBERSPRINGEN);
    expectRoles(c.roles);
    if (c.result == 2) {
      // Compared only for a screen that still waits; the other cases leave the position empty.
      EXPECT_EQ(h.waiting(), c.waiting);
    }
  }
}

// A rematch changes the sides of the roles with the names and starts the
// game at once; the computer guesses only where it can.
TEST_F(ConditionsScreen, Rematch) {
  struct Case {
    const char* what;
    Roles before;
    int laenge;
    Roles after;
    // Tells whether the names are expected to change places, which they also do between two
    // persons, where the roles stay the same.
    bool swapped;
    int result;
  };
  const Case cases[] = {
      {"after the computer guessed, the person guesses", COMPUTER, 4, PERSON, true, 1},
      {"... a code not fixed", COMPUTER_FREE, 4, PERSON_FREE, true, 1},
      {"after the person guessed, the computer guesses", PERSON, 4, COMPUTER, true, 1},
      {"... not where it cannot guess", PERSON, 9, PERSON, false, 2},
      {"the computer against itself", ITSELF, 4, ITSELF, false, 1},
      {"two persons, a code not fixed", TWO_FREE, 4, TWO_FREE, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    INITIALISIERE();
    X.laenge = static_cast<uint8_t>(c.laenge);
    REPARIERE();
    setRoles(c.before);
    // Written in lower case on purpose: the checks expect "Max", with or without an exchange, so
    // entering the screen must have made the first letter a capital.
    setName(X.name1, "max");
    setName(X.name2, "Anna");
    WEITER = false;
    EXPECT_EQ(enter("2"), c.result);
    EXPECT_EQ(WEITER, c.result == 1);
    expectRoles(c.after);
    EXPECT_EQ(name(X.name1), c.swapped ? "Anna" : "Max");
    EXPECT_EQ(name(X.name2), c.swapped ? "Max" : "Anna");
    if (c.result == 2) {
      EXPECT_EQ(h.waiting(), MENU);
    }
  }
}

// Two persons with a fixed code: the screen starts in the editor at the
// role of the computer, the name of player 1 is not asked again, and the
// secret is typed; a rematch asks the other person for a new one.
TEST_F(ConditionsScreen, TwoPersonsWithAFixedCode) {
  // Each run starts as after a game, with the keys typed so far.
  const auto run = [&](const std::string& keys) {
    // A new recorder drops the noted positions and the keys left over from the run before;
    // otherwise waiting() could report an old place.
    h = Recorder();
    con::use(h);
    INITIALISIERE();
    setRoles(TWO_FIXED);
    setName(X.name1, "Max");
    setName(X.name2, "Anna");
    NAMEN_UEBERSPRINGEN = true;
    WEITER = true;
    return enter(keys);
  };
  EXPECT_EQ(run(""), 2);
  EXPECT_EQ(h.waiting(), F11);
  EXPECT_EQ(run("\r"), 2);
  EXPECT_EQ(h.waiting(), F13);  // the name of player 1 is skipped
  // Enter confirms F11 and four digits fill the default length of 4. The last digit leads on to
  // the menu without another Enter.
  EXPECT_EQ(run("\r1234"), 2);
  EXPECT_EQ(h.waiting(), MENU);
  EXPECT_FALSE(WEITER);
  EXPECT_FALSE(NAMEN_UEBERSPRINGEN);
  EXPECT_EQ(std::string(&LOESUNG[1], 9), "1234     ");
  // the secret is not left on the screen for the player who guesses it
  EXPECT_EQ(cp850ToUtf8(con::screen().rowText(18, 46, 50)), "▒▒▒▒ ");
  // The fifth digit no longer belongs to the secret: it is the choice 1 in the menu, and so
  // LOESUNG still holds 1234.
  EXPECT_EQ(run("\r12341"), 1);
  EXPECT_EQ(std::string(&LOESUNG[1], 9), "1234     ");

  // the rematch: names swapped and shown, the field empty for the new secret
  EXPECT_EQ(run("\r12342"), 2);
  EXPECT_EQ(h.waiting(), F13);
  EXPECT_EQ(con::screen().rowText(18, 46, 50), ".... ");
  EXPECT_EQ(con::screen().rowText(23, 38, 68), padded31("Anna"));
  EXPECT_EQ(con::screen().rowText(24, 38, 68), padded31("Max"));
  EXPECT_EQ(name(X.name1), "Anna");
  EXPECT_EQ(name(X.name2), "Max");
  // Read from the left: Enter for F11, 1234 as the first secret, 2 for the rematch, 5678 as the
  // new secret, and Enter to play.
  EXPECT_EQ(run("\r123425678\r"), 1);
  EXPECT_EQ(std::string(&LOESUNG[1], 9), "5678     ");
  expectRoles(TWO_FIXED);

  // Backspace in the menu enters the secret backwards: its last position
  // is typed again
  EXPECT_EQ(run("\r1234\b"), 2);
  // Column 46 is the first position of the secret, so column 49 is the fourth, which has been
  // emptied while the first three stay covered.
  EXPECT_EQ(h.waiting(), std::make_pair(49, 18));
  EXPECT_EQ(cp850ToUtf8(con::screen().rowText(18, 46, 50)), "▒▒▒. ");
  EXPECT_EQ(run("\r1234\b9\r"), 1);
  EXPECT_EQ(std::string(&LOESUNG[1], 9), "1239     ");
  // The first Backspace goes from the menu to position 4, the next three to positions 3, 2 and 1,
  // and the fifth leaves the field for F11.
  EXPECT_EQ(run("\r1234\b\b\b\b\b"), 2);  // back over the first position: F11
  EXPECT_EQ(h.waiting(), F11);
  EXPECT_EQ(con::screen().rowText(18, 46, 50), ".... ");
}

// Backspace in the menu leads into the roles (F11), with the solution field
// emptied; F11 then shows the player it makes the encoder.
TEST_F(ConditionsScreen, BackspaceInTheMenu) {
  // Unlike the runs with two persons, this one keeps the default roles, where the computer sets
  // the code, so the screen opens in the menu.
  const auto run = [&](const std::string& keys) {
    h = Recorder();
    con::use(h);
    INITIALISIERE();
    setName(X.name1, "Max");
    WEITER = true;
    return enter(keys);
  };
  EXPECT_EQ(run("\b"), 2);
  EXPECT_EQ(h.waiting(), F11);
  EXPECT_FALSE(WEITER);
  EXPECT_EQ(con::screen().rowText(18, 46, 50), ".... ");
  EXPECT_EQ(run("\b\r"), 2);  // the computer still devises: the menu again
  EXPECT_EQ(h.waiting(), MENU);
  EXPECT_EQ(run("\bn"), 2);  // a person devises: player 1 is shown and asked
  EXPECT_EQ(con::screen().rowText(23, 38, 68), padded31("Max"));
  // Column 76 in row 23 is where the answer to "O.K.?" begins, so the name is to be confirmed
  // before the secret is asked for.
  EXPECT_EQ(h.waiting(), std::make_pair(76, 23));
  EXPECT_EQ(run("\bnj"), 2);  // and types the secret
  EXPECT_EQ(h.waiting(), F13);
  EXPECT_EQ(run("\bnj\x1b"), 2);  // Esc in the secret: back to F11
  EXPECT_EQ(h.waiting(), F11);
  // The j after \x1b is no hexadecimal digit and therefore a key of its own. A digit or a letter
  // from a to f in its place would be drawn into the escape.
  EXPECT_EQ(run("\bnj\x1bj"), 2);  // the computer devises again
  EXPECT_EQ(h.waiting(), MENU);
  EXPECT_EQ(cp850ToUtf8(con::screen().rowText(23, 38, 68)), "*** Der Computer ***           ");
  // After the detour through a person as encoder the roles are the default ones again, so nothing
  // of the abandoned choice is left.
  expectRoles(PERSON);
}

}  // namespace
}  // namespace qv
