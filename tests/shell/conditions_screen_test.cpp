// The conditions screen: its rows in both languages, and the choice menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/store.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/conditions_screen.h"
#include "shell/game_state.h"

namespace qv {
namespace {

void setName(namensfeld& n, const char* name) {
  std::memset(n.v, ' ', sizeof n.v);
  std::memcpy(&n[1], name, std::strlen(name));
}

std::string name(const namensfeld& n) {
  std::string s(&n[1], 31);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

class ConditionsScreen : public ::testing::Test {
 protected:
  Headless h;

  void SetUp() override {
    con::use(h);
    INITIALISIERE();
    REPARIERE();
    SPRACHE_D = SP_D = true;
    NORMALATTR = 31;
    HERVORATTR = 30;
    memory(8);
  }

  void memory(int choice) {
    SPEICHERWAHL = static_cast<uint8_t>(choice);
    MEMAVAIL = SPEICHER_BUDGET(choice);
    MERKEMEMAVAIL = -5;
  }

  // Enters the screen with the keys; 1 / 0 for the result, 2 when the menu
  // was still waiting for a key.
  int enter(const std::string& keys) {
    h.keys(keys);
    try {
      return BEDINGUNGEN() ? 1 : 0;
    } catch (const ScriptEnd&) {
      return 2;
    }
  }

  void expectRows(const char* const (&rows)[25]) {
    const Screen& s = con::screen();
    for (int r = 1; r <= 25; ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      EXPECT_EQ(cp850ToUtf8(s.rowText(r, 1, 79)), rows[r - 1]);
      EXPECT_EQ(s.at(80, r).ch, ' ');
    }
    EXPECT_EQ(s.scrolls, 0);
  }

  // Everything in the standard attribute but the memory label.
  void expectAttributes() {
    const Screen& s = con::screen();
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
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
      "║ Länge des Codes        :         2    3    4    5    6    7    8    9       ║",
      "║ Größe des Zeichensatzes:        36   36   36   31   18   13    9    7       ║",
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
  REPARIERE();
  memory(3);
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
  X.laenge = 9;
  REPARIERE();
  EXPECT_EQ(enter("1"), 1);
  EXPECT_FALSE(X.pc_raet);
  EXPECT_EQ(cp850ToUtf8(con::screen().rowText(13, 37, 61)), " Soll der PC raten? Nein.");
}

TEST_F(ConditionsScreen, ChoiceMenu) {
  struct Roles {
    bool pc_stellt, pc_raet, fest;
  };
  const Roles person{true, false, true}, twoFixed{false, false, true}, twoFree{false, false, false},
      personFree{true, false, false}, computerItself{true, true, true}, computerGuesses{false, true, true},
      computerGuessesFree{false, true, false};
  const std::string ext1 = std::string(1, '\0') + '1', up = std::string(1, '\0') + 'H';
  struct Case {
    const char* what;
    Roles roles;
    std::string keys;
    int result;  // 1 a game, 0 the title page, 2 still in the menu
  };
  const Case cases[] = {
      {"enter plays", person, "\r", 1},
      {"1 plays", person, "1", 1},
      {"esc leaves", person, "\x1b", 0},
      {"4 leaves", person, "4", 0},
      {"ctrl-c leaves", person, "\x03", 0},
      {"an extended key is one key", person, ext1 + "\x1b", 0},
      {"an extended key is ignored", person, up + "1", 1},
      {"3 waits", person, "3", 2},
      {"other keys wait", person, "x905 \t", 2},
      {"no rematch without the computer guessing", person, "2", 2},
      {"two persons, fixed", twoFixed, "1\r2", 2},
      {"two persons, not fixed", twoFree, "1\r2", 2},
      {"a person against a code not fixed", personFree, "1\r2", 2},
      {"the computer against itself", computerItself, "1\r2", 2},
      {"the computer guesses", computerGuesses, "1\r", 2},
      {"the computer guesses a code not fixed", computerGuessesFree, "1\r2", 2},
      {"ending from a role not played", twoFree, "1\x1b", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    INITIALISIERE();
    REPARIERE();
    X.pc_stellt = c.roles.pc_stellt;
    X.pc_raet = c.roles.pc_raet;
    X.fest = c.roles.fest;
    WEITER = false;
    NAMEN_UEBERSPRINGEN = true;
    EXPECT_EQ(enter(c.keys), c.result);
    EXPECT_EQ(WEITER, c.result == 1);
    EXPECT_FALSE(NAMEN_UEBERSPRINGEN);
    EXPECT_EQ(X.pc_stellt, c.roles.pc_stellt);
    EXPECT_EQ(X.pc_raet, c.roles.pc_raet);
    EXPECT_EQ(X.fest, c.roles.fest);
    if (c.result == 2) {
      EXPECT_EQ(con::screen().x, 73);
      EXPECT_EQ(con::screen().y, 20);
    }
  }
}

// After the computer guessed a person's code, the person guesses the
// computer's code, and the names change places.
TEST_F(ConditionsScreen, RematchSwapsRolesAndNames) {
  X.pc_stellt = 0;
  X.pc_raet = 1;
  setName(X.name1, "Max");
  setName(X.name2, "Anna");
  EXPECT_EQ(enter("2"), 1);
  EXPECT_TRUE(WEITER);
  EXPECT_TRUE(X.pc_stellt);
  EXPECT_FALSE(X.pc_raet);
  EXPECT_EQ(name(X.name1), "Anna");
  EXPECT_EQ(name(X.name2), "Max");
}

TEST_F(ConditionsScreen, BackspaceResetsTheSolutionField) {
  WEITER = true;
  EXPECT_EQ(enter("\b"), 2);
  EXPECT_FALSE(WEITER);
  EXPECT_EQ(con::screen().rowText(18, 46, 50), ".... ");
  EXPECT_EQ(con::screen().x, 73);
  EXPECT_EQ(con::screen().y, 20);
  EXPECT_EQ(enter("\b\r"), 1);  // the menu goes on after it
}

}  // namespace
}  // namespace qv
