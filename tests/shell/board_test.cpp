// The game board: its fixed texts, the fields that depend on the
// conditions and the roles, and the start date and time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/current_game.h"
#include "engine/answer_order.h"
#include "shell/clock.h"
#include "engine/opening.h"
#include "engine/store.h"
#include "engine/trial_table.h"
#include "platform/console.h"
#include "tests/support/fixture.h"
#include "platform/headless.h"
#include "shell/board.h"
#include "shell/conditions_file.h"
#include "shell/driver.h"
#include "shell/game_state.h"

namespace qv {
namespace {

// The empty trial part of rows 10 to 23, columns 39..79.
const std::string TRIAL_ROW = "║█║   │         │ │ ║█║   │         │ │ ║";

// Blanks the whole field first, so a shorter name leaves nothing of a longer one behind. The
// field's index counts from 1, hence the + 1. The name must fit the field, as its length is not
// checked here.
void setName(namensfeld& field, std::string_view name) {
  std::memset(field.v, ' ', sizeof field.v);
  for (std::size_t i = 0; i < name.size(); ++i) field[static_cast<int>(i) + 1] = name[i];
}

// Replaces the first occurrence only and returns the text unchanged if there is none. The
// replacement may have another length, which shifts the rest of the row, so callers that compare
// whole rows depend on its width.
std::string replaced(std::string s, std::string_view what, std::string_view with) {
  auto at = s.find(what);
  if (at != std::string::npos) s.replace(at, what.size(), with);
  return s;
}

// Puts the program's global state into one known game before each test. The tests then change
// single conditions, call draw and compare screen text with literals. The settings live outside
// the fixture, so whatever a test relies on has to be set in SetUp or in the test itself.
class BoardTest : public ::testing::Test {
 protected:
  Headless h;

  // The console is installed before any program code runs. The explicit settings come after
  // INITIALISIERE and REPARIERE so that neither call can overwrite them.
  void SetUp() override {
    con::use(h);
    INITIALISIERE();
    REPARIERE();
    SPRACHE_D = SP_D = true;
    LEER_WAHL = false;
    MAX_VERSUCHE = 7;
    // The two attributes differ, so the attribute check in expectWellFormed notices a cell left in
    // the highlight colour.
    NORMALATTR = 0x2E;
    HERVORATTR = 0x2F;
    // A processor line that is already set is drawn as it stands, so one stored by another test
    // would show up in row 10 here.
    CPU_ZEILE = {};
    setName(X.name2, "Mira");
  }

  // Sets both language flags together, draws the board and checks its general form. Tests that
  // loop over cases therefore repeat the frame and attribute checks for each case.
  void draw(bool german) {
    SPRACHE_D = SP_D = german;
    ZEICHNE_BRETT();
    expectWellFormed();
  }

  // Screen text in UTF-8, columns from..to of a row.
  static std::string text(int row, int from = 1, int to = 79) {
    // The screen holds one CP850 byte per cell, so from and to count cells. The result is UTF-8,
    // where a frame character takes several bytes, so its size() is not a width.
    return cp850ToUtf8(con::screen().rowText(row, from, to));
  }

  // What every board shares: no scrolling, every row within 79 columns,
  // rows 1-24 closed by a frame character, all in the standard attribute.
  void expectWellFormed() {
    const Screen& s = con::screen();
    // Writing into column 80 of row 25 would wrap and scroll the board up by one row. The scroll
    // count catches this, and the blank column 80 below catches the same slip in the other rows.
    EXPECT_EQ(s.scrolls, 0);
    for (int r = 1; r <= 25; ++r) {
      EXPECT_EQ(s.at(80, r).ch, ' ') << "row " << r;
      if (r < 25) {
        const std::string last = text(r, 79, 79);
        EXPECT_TRUE(last == "║" || last == "╗" || last == "╣" || last == "╝") << "row " << r;
      }
      // ASSERT stops at the first wrong cell, so a wrong attribute does not report up to 2000
      // failures. It leaves only this function; the calling test goes on.
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(s.at(c, r).attr, NORMALATTR) << c << "," << r;
    }
  }
};

// One board per language: laenge 4 over 0..9 without repetition, a fixed
// code devised by the computer and guessed by Mira, vacant sign off.
const std::vector<std::string> GOLDEN_D = {
    "╔══  ***  Quorvandelmist  ****  Shell - 32-Bit - Version  @VERSION@.  ***  ══╗",
    "║            Quorvandelmist - das Spiel vom Knacken geheimer Codes            ║",
    "╠══════════════════════════════════════════╦══════════════════════════════════╣",
    "║ 0123456789                               ║   Der Code kann mit maximal 7    ║",
    "║ 4 Zeichen ohne Wiederholung  @HINT@@@@@@@║   Versuchen geknackt werden.     ║",
    "╠═════════════════════════════════════╦═╦══╩══════════════╦═╦═════════════════╣",
    "║ Das Leerzeichen \" \"/\"*\" darf zum    ║█║Nr.│  Code   │P│Z║█║Nr.│  Code   │P│Z║",
    "║ Raten nicht zuhilfegenommen werden. ║█║───┼─────────┼─┼─║█║───┼─────────┼─┼─║",
    "║ Der zu ratende Code ist fest.       ║█║  1│  ....   │ │ ║█║   │         │ │ ║",
    "║ Vorhandene CPU >= 80386 + 80387.    ║█║   │         │ │ ║█║   │         │ │ ║",
    "╠═════════════════════════════════════╣█║   │         │ │ ║█║   │         │ │ ║",
    "║ Das Rätsel stammt vom Computer.     ║█║   │         │ │ ║█║   │         │ │ ║",
    "║                                     ║█║   │         │ │ ║█║   │         │ │ ║",
    "║ Die Lösung stammt von               ║█║   │         │ │ ║█║   │         │ │ ║",
    "║ Mira.                               ║█║   │         │ │ ║█║   │         │ │ ║",
    "╠═════════════════════════════════════╣█║   │         │ │ ║█║   │         │ │ ║",
    "║ Spielbeginn:                        ║█║   │         │ │ ║█║   │         │ │ ║",
    "║                .   Uhr,    Sekunden.║█║   │         │ │ ║█║   │         │ │ ║",
    "║ Datum/Zeit :                        ║█║   │         │ │ ║█║   │         │ │ ║",
    "║                .   Uhr,    Sekunden.║█║   │         │ │ ║█║   │         │ │ ║",
    "║ Spieldauer : 00 Std. 00 Min. 00 Sek.║█║   │         │ │ ║█║   │         │ │ ║",
    "║ Ratezeit   : 00 Std. 00 Min. 00 Sek.║█║   │         │ │ ║█║   │         │ │ ║",
    "║ Antwortzeit: 00 Std. 00 Min. 00 Sek.║█║   │         │ │ ║█║   │         │ │ ║",
    "╚═════════════════════════════════════╩═╩═════════════════╩═╩═════════════════╝",
    "Lösung:                Benötigte Versuche:              Neues Spiel? Ja.",
};

// The same game in English. The hint's placeholder is twelve cells wide, columns 32 to 43, just
// before the frame in column 44. Row 25 has no closing frame character and may be shorter than the
// others.
const std::vector<std::string> GOLDEN_E = {
    "╔══  ***  Quorvandelmist  ****  Shell - 32-Bit - Version  @VERSION@.  ***  ══╗",
    "║             Quorvandelmist - the game of cracking secret codes              ║",
    "╠══════════════════════════════════════════╦══════════════════════════════════╣",
    "║ 0123456789                               ║ It is possible to crack the code ║",
    "║ 4 signs without repetition   @HINT@@@@@@@║ with 7 trials or less.           ║",
    "╠═════════════════════════════════════╦═╦══╩══════════════╦═╦═════════════════╣",
    "║ The vacant sign ' '/'*' cannot be   ║█║No.│  Code   │P│S║█║No.│  Code   │P│S║",
    "║ used for guessing.                  ║█║───┼─────────┼─┼─║█║───┼─────────┼─┼─║",
    "║ The answercode is fixed.            ║█║  1│  ....   │ │ ║█║   │         │ │ ║",
    "║ Available CPU >= 80386 + 80387.     ║█║   │         │ │ ║█║   │         │ │ ║",
    "╠═════════════════════════════════════╣█║   │         │ │ ║█║   │         │ │ ║",
    "║ The riddle comes from               ║█║   │         │ │ ║█║   │         │ │ ║",
    "║ the computer.                       ║█║   │         │ │ ║█║   │         │ │ ║",
    "║ The solution comes from             ║█║   │         │ │ ║█║   │         │ │ ║",
    "║ Mira.                               ║█║   │         │ │ ║█║   │         │ │ ║",
    "╠═════════════════════════════════════╣█║   │         │ │ ║█║   │         │ │ ║",
    "║ Game start:                         ║█║   │         │ │ ║█║   │         │ │ ║",
    "║               :    .m.,    seconds. ║█║   │         │ │ ║█║   │         │ │ ║",
    "║ Date/time :                         ║█║   │         │ │ ║█║   │         │ │ ║",
    "║               :    .m.,    seconds. ║█║   │         │ │ ║█║   │         │ │ ║",
    "║ Time total: 00 hours 00 min. 00 sec.║█║   │         │ │ ║█║   │         │ │ ║",
    "║ to guess  : 00 hours 00 min. 00 sec.║█║   │         │ │ ║█║   │         │ │ ║",
    "║ to answer : 00 hours 00 min. 00 sec.║█║   │         │ │ ║█║   │         │ │ ║",
    "╚═════════════════════════════════════╩═╩═════════════════╩═╩═════════════════╝",
    "Answer:                       Trials made:                 New Game? Yes.",
};

TEST_F(BoardTest, FixedTextsMatchTheGoldenBoardInBothLanguages) {
  for (bool german : {true, false}) {
    draw(german);
    const auto& golden = german ? GOLDEN_D : GOLDEN_E;
    ASSERT_EQ(golden.size(), 25u);
    for (int r = 1; r <= 25; ++r) {
      // The hint belongs to the opening patterns; the board only places it.
      std::string want = utf8ToCp850(golden[r - 1]);
      want = replaced(want, "@VERSION@", VERSION());
      want = replaced(want, "@HINT@@@@@@@", INIT_MUSTER(4, 10, false, false, FARBARRAY));
      ASSERT_LE(want.size(), 79u) << "row " << r;
      if (r < 25) {
        EXPECT_EQ(want.size(), 79u) << "row " << r;
      }
      want.resize(80, ' ');  // column 80 stays empty
      EXPECT_EQ(text(r, 1, 80), cp850ToUtf8(want)) << (german ? "German" : "English") << " row " << r;
    }
    EXPECT_EQ(WHEREX(), 48);
    EXPECT_EQ(WHEREY(), 9);
  }
}

// The code is centred in a field nine cells wide, columns 46 to 54 on the left and 66 to 74 on the
// right. Length 4 leaves five cells free, two before and three after, so it starts at 48 and 68.
// Length 2 leaves seven, three of them before, and starts at 49 and 69.
TEST_F(BoardTest, CodeColumnsFollowTheCodeLength) {
  struct Case {
    int laenge, left, right;
  };
  for (const Case& c : {Case{9, 46, 66}, Case{2, 49, 69}, Case{4, 48, 68}}) {
    for (bool computerGuesses : {false, true}) {
      X.laenge = static_cast<uint8_t>(c.laenge);
      X.pc_raet = computerGuesses;
      draw(true);
      EXPECT_EQ(X2[1], c.left) << c.laenge;
      EXPECT_EQ(X2[2], c.right) << c.laenge;
      EXPECT_EQ(WHEREX(), c.left);
      EXPECT_EQ(WHEREY(), 9);
      // The empty first guess: dots for a person, nothing for the computer.
      std::string field(9, ' ');
      // The offset within the field is the start column less 46. For length 4 it is 2, which gives
      // two blanks, four dots and three blanks.
      if (!computerGuesses) field.replace(c.left - 46, c.laenge, std::string(c.laenge, '.'));
      EXPECT_EQ(text(9, 46, 54), field) << c.laenge;
      EXPECT_EQ(text(9, 66, 74), std::string(9, ' '));
    }
  }
}

// The symbols form a ring in which 9 is followed by a and z by 0. The arc runs forward from erstes
// to letztes, both included, so y to b gives y, z, the ten digits, a and b, 14 symbols in all.
TEST_F(BoardTest, TheArcIsListedInRingOrder) {
  struct Case {
    char erstes, letztes;
    std::string symbols;
  };
  const Case cases[] = {
      {'0', 'z', "0123456789abcdefghijklmnopqrstuvwxyz"},  // fills columns 3..38
      {'a', '9', "abcdefghijklmnopqrstuvwxyz0123456789"},
      {'y', 'b', "yz0123456789ab"},
      {'5', '6', "56"},
  };
  for (const Case& c : cases) {
    X.erstes = c.erstes;
    X.letztes = c.letztes;
    REPARIERE();
    draw(false);
    EXPECT_EQ(text(4, 1, 2), "║ ");
    // Columns 3 to 43 are 41 cells, and the padding fills what the symbols leave. After the
    // 36-symbol case the shorter arcs also show that nothing of the longer list remains.
    EXPECT_EQ(text(4, 3, 43), c.symbols + std::string(41 - c.symbols.size(), ' '));
    EXPECT_EQ(text(4, 44, 44), "║");
  }
}

// A fixed code gives an upper limit (maximal, or less), a code that is not fixed gives the plain
// number. A MAX_VERSUCHE of 0 means there is no number to show, and both rows stay empty inside
// their frame. The cases with 100 check that a third digit does not push the frame out of column
// 79.
TEST_F(BoardTest, RightPanelsShowTheWorstCase) {
  struct Case {
    bool german, fest;
    int maxVersuche;
    std::string row4, row5;  // columns 44..79
  };
  const std::string empty = "║                                  ║";
  const Case cases[] = {
      {true, true, 7, "║   Der Code kann mit maximal 7    ║", "║   Versuchen geknackt werden.     ║"},
      {true, true, 100, "║   Der Code kann mit maximal 100  ║", "║   Versuchen geknackt werden.     ║"},
      {true, false, 12, "║   Der Code kann mit genau 12     ║", "║   Versuchen geknackt werden.     ║"},
      {false, true, 7, "║ It is possible to crack the code ║", "║ with 7 trials or less.           ║"},
      {false, true, 100, "║ It is possible to crack the code ║", "║ with 100 trials or less.         ║"},
      {false, false, 12, "║ It is possible to crack the code ║", "║ with 12 trials.                  ║"},
      {true, true, 0, empty, empty},
      {false, false, 0, empty, empty},
  };
  for (const Case& c : cases) {
    X.fest = c.fest;
    // The counter is eight bits wide, so a case here cannot go beyond 255.
    MAX_VERSUCHE = static_cast<uint8_t>(c.maxVersuche);
    draw(c.german);
    EXPECT_EQ(text(4, 44, 79), c.row4) << c.german << c.fest << c.maxVersuche;
    EXPECT_EQ(text(5, 44, 79), c.row5) << c.german << c.fest << c.maxVersuche;
  }
}

// Against the computer's variable code the count is exact where every game
// needs the same number of trials, and stated as a bound where the
// computer's random draws make it vary.
TEST_F(BoardTest, AVaryingCountAgainstTheVariableCodeIsStatedAsABound) {
  struct Case {
    bool german;
    int n, f;
    bool rep;
    std::string row4, row5;  // columns 44..79
  };
  const Case cases[] = {
      {true, 4, 10, false, "║   Der Code kann mit genau 7      ║", "║   Versuchen geknackt werden.     ║"},
      {false, 4, 10, false, "║ It is possible to crack the code ║", "║ with 7 trials.                   ║"},
      {true, 5, 19, false, "║   Der Code kann mit maximal 11   ║", "║   Versuchen geknackt werden.     ║"},
      {false, 5, 19, false, "║ It is possible to crack the code ║", "║ with 11 trials or less.          ║"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " of " << c.f << (c.rep ? " rep" : " no") << c.german);
    X.erstes = '0';
    X.letztes = FARBFUNKTION(static_cast<uint8_t>(c.f));
    X.laenge = static_cast<uint8_t>(c.n);
    X.wiederholung = c.rep;
    REPARIERE();
    X.fest = 0;
    MAX_VERSUCHE = WIEVIELE(X.laenge, MAXFARBE, X.wiederholung, X.leerzeichen);
    draw(c.german);
    EXPECT_EQ(text(4, 44, 79), c.row4);
    EXPECT_EQ(text(5, 44, 79), c.row5);
  }
}

// Each language is drawn with two opposite settings of the three flags, so every text appears in
// both of its forms. The wording about the vacant sign is driven here by LEER_WAHL.
TEST_F(BoardTest, ConditionTextsFollowRepetitionFixednessAndVacantSign) {
  struct Case {
    bool german, wiederholung, fest, leer;
    std::string row5, row7, row8, row9;  // left panels up to column 31, 38, 38, 38
  };
  const Case cases[] = {
      {true, true, false, true, "║ 4 Zeichen mit Wiederholung   ",
       "║ Das Leerzeichen \" \"/\"*\" darf zum    ", "║ Raten zuhilfegenommen werden.       ",
       "║ Der zu ratende Code ist nicht fest. "},
      {true, false, true, false, "║ 4 Zeichen ohne Wiederholung  ",
       "║ Das Leerzeichen \" \"/\"*\" darf zum    ", "║ Raten nicht zuhilfegenommen werden. ",
       "║ Der zu ratende Code ist fest.       "},
      {false, true, false, true, "║ 4 signs with repetition      ",
       "║ The vacant sign ' '/'*' may be used ", "║ for guessing.                       ",
       "║ The answercode is not fixed.        "},
      {false, false, true, false, "║ 4 signs without repetition   ",
       "║ The vacant sign ' '/'*' cannot be   ", "║ used for guessing.                  ",
       "║ The answercode is fixed.            "},
  };
  for (const Case& c : cases) {
    X.wiederholung = c.wiederholung;
    X.fest = c.fest;
    LEER_WAHL = c.leer;
    draw(c.german);
    // Row 5 is compared only up to column 31, because the opening hint starts in column 32 and has
    // its own text. The other rows end at 38, before the trial part.
    EXPECT_EQ(text(5, 1, 31), c.row5);
    EXPECT_EQ(text(7, 1, 38), c.row7);
    EXPECT_EQ(text(8, 1, 38), c.row8);
    EXPECT_EQ(text(9, 1, 38), c.row9);
  }
}

// The period is added whatever the name ends with, so M. becomes M.. and an empty name leaves a
// lone period. The blanks that fill up the field are dropped, but the one inside Ida Ost stays.
// The 31-character name takes columns 3 to 33 and its period column 34, still clear of the frame
// in column 39.
TEST_F(BoardTest, PlayerNamesEndWithAPeriod) {
  struct Case {
    std::string name, line;  // columns 1..38
  };
  const Case cases[] = {
      {"M.", "║ M..                                 "},
      {"", "║ .                                   "},
      {"Ida Ost", "║ Ida Ost.                            "},
      {"Xaver Yolanda Zacharias Quentin", "║ Xaver Yolanda Zacharias Quentin.    "},  // 31 characters
  };
  // Names appear only for roles held by persons, so both roles are taken from the computer to get
  // a name into row 13 and into row 15.
  X.pc_stellt = false;
  X.pc_raet = false;
  for (const Case& c : cases) {
    setName(X.name1, c.name);
    setName(X.name2, c.name);
    draw(true);
    EXPECT_EQ(text(13), c.line + TRIAL_ROW) << c.name;
    EXPECT_EQ(text(15), c.line + TRIAL_ROW) << c.name;
  }
}

// Covers the four role combinations in both languages. German names the computer within rows 12
// and 14, so the row below must be empty; English needs that second row for it. The name1 player
// sets the riddle and the name2 player solves it.
TEST_F(BoardTest, RolesAreNamedInRows12To15) {
  struct Case {
    bool german, pcStellt, pcRaet;
    std::string rows[4];  // columns 1..38 of rows 12..15
  };
  const std::string empty = "║                                     ";
  const std::string ida = "║ Ida.                                ";
  const std::string ole = "║ Ole.                                ";
  const Case cases[] = {
      {true, true, false,
       {"║ Das Rätsel stammt vom Computer.     ", empty, "║ Die Lösung stammt von               ", ole}},
      {true, false, true,
       {"║ Das Rätsel stammt von               ", ida, "║ Die Lösung stammt vom Computer.     ", empty}},
      {true, true, true,
       {"║ Das Rätsel stammt vom Computer.     ", empty, "║ Die Lösung stammt vom Computer.     ", empty}},
      {true, false, false,
       {"║ Das Rätsel stammt von               ", ida, "║ Die Lösung stammt von               ", ole}},
      {false, true, false,
       {"║ The riddle comes from               ", "║ the computer.                       ",
        "║ The solution comes from             ", ole}},
      {false, false, true,
       {"║ The riddle comes from               ", ida, "║ The solution comes from             ",
        "║ the computer.                       "}},
      {false, true, true,
       {"║ The riddle comes from               ", "║ the computer.                       ",
        "║ The solution comes from             ", "║ the computer.                       "}},
      {false, false, false,
       {"║ The riddle comes from               ", ida, "║ The solution comes from             ", ole}},
  };
  setName(X.name1, "Ida");
  setName(X.name2, "Ole");
  for (const Case& c : cases) {
    X.pc_stellt = c.pcStellt;
    X.pc_raet = c.pcRaet;
    draw(c.german);
    // The trial part is compared along with each text, so a name or phrase that runs over column
    // 38 fails too.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(text(12 + i), c.rows[i] + TRIAL_ROW)
          << c.german << c.pcStellt << c.pcRaet << " row " << 12 + i;
  }
}

// Row 2 tells a person who types the answers (to the computer's trials,
// or to another person's against a code that is not fixed) that a value
// the program can tell already is filled in; otherwise it is about the game.
TEST_F(BoardTest, RowTwoTellsWhoTypesAnswersThatForcedValuesAreFilledIn) {
  struct Case {
    bool german, pcStellt, pcRaet, fest;
    const char* row2;  // columns 2..78
  };
  const char* aboutD = "            Quorvandelmist - das Spiel vom Knacken geheimer Codes            ";
  const char* aboutE = "             Quorvandelmist - the game of cracking secret codes              ";
  const char* filledD = "  Steht P oder Z schon fest, wird es eingetragen; Mittippen schadet nicht.   ";
  const char* filledE = "    A P or S that is forced is filled in; typing it anyway does no harm.     ";
  const Case cases[] = {
      {true, false, true, true, filledD},   {true, false, true, false, filledD},
      {true, false, false, false, filledD}, {true, false, false, true, aboutD},
      {true, true, false, true, aboutD},    {true, true, true, false, aboutD},
      {false, false, true, true, filledE},  {false, false, false, false, filledE},
      {false, true, false, false, aboutE},  {false, false, false, true, aboutE},
  };
  for (const Case& c : cases) {
    X.pc_stellt = c.pcStellt;
    X.pc_raet = c.pcRaet;
    X.fest = c.fest;
    draw(c.german);
    EXPECT_EQ(text(2, 2, 78), c.row2) << c.german << c.pcStellt << c.pcRaet << c.fest;
  }
}

// The computer as guesser decides first: its progress row appears for a fixed code and for one
// that is not. For a person, a fixed code gives the result row with the question about a new game,
// and a code that is not fixed gives the row with the elapsed and needed times.
TEST_F(BoardTest, BottomRowFollowsTheRole) {
  struct Case {
    bool german, pcRaet, fest;
    std::string row;
  };
  const Case cases[] = {
      {true, true, true, "Aktueller Versuch: geratene Zeit: 00.00.00 .......... benötigte Zeit:  00.00.00"},
      {false, true, false, "This trial: time already guessed: 00.00.00 .......... time yet needed: 00.00.00"},
      {true, false, true, "Lösung:                Benötigte Versuche:              Neues Spiel? Ja.       "},
      {false, false, true, "Answer:                       Trials made:                 New Game? Yes.      "},
      {true, false, false, "       Bereits verstrichene Zeit: 00.00.00 .......... benötigte Zeit:  00.00.00"},
      {false, false, false, "Initialisation:     time elapsed: 00.00.00 .......... time yet needed: 00.00.00"},
  };
  for (const Case& c : cases) {
    X.pc_raet = c.pcRaet;
    X.fest = c.fest;
    draw(c.german);
    EXPECT_EQ(text(25, 1, 79), c.row) << c.german << c.pcRaet << c.fest;
  }
}

TEST_F(BoardTest, ProcessorLineFromStartUpIsKept) {
  const std::string own = "║ Vorhandene CPU >= 80486 + 80487.    " + std::string(TRIAL_ROW);
  // A stored line is the complete screen row in CP850, the 38 cells of the left panel plus the 41
  // of the trial part. Entry 0 is the one drawn for German.
  CPU_ZEILE[0] = utf8ToCp850(own);
  draw(true);
  EXPECT_EQ(text(10, 1, 79), own);
  CPU_ZEILE_BAUEN();
  // Only the width of the built lines is checked. They are in CP850, so 79 bytes are 79 columns,
  // and a longer line would reach column 80.
  for (const std::string& line : CPU_ZEILE) EXPECT_EQ(line.size(), 79u);
}

TEST_F(BoardTest, StartTimeFillsRows17To20) {
  struct Case {
    bool german;
    int year, month, day, weekday, hour, minute, second;
    std::string date, time;  // columns 2..38 of rows 17/19 (after the label) and 18/20
  };
  const Case cases[] = {
      {true, 2026, 2, 1, 0, 9, 5, 7, "Sonntag, 1.2.2026,     ", "              09.05 Uhr, 07 Sekunden."},
      {true, 26, 12, 24, 4, 23, 59, 30, "Donnerstag, 24.12.0026,", "              23.59 Uhr, 30 Sekunden."},
      {false, 2026, 5, 6, 3, 13, 30, 0, "Wednesday, 6th May 2026,", "             01:30 p.m., 00 seconds. "},
      {false, 2026, 3, 11, 3, 0, 7, 59, "Weds., 11th March 2026, ", "             12:07 a.m., 59 seconds. "},
  };
  for (const Case& c : cases) {
    draw(c.german);
    GameClock& uhr = gameClock();
    uhr.date = {c.year, c.month, c.day, c.weekday};
    uhr.hour = c.hour, uhr.minute = c.minute, uhr.second = c.second;
    GOTOXY(48, 9);
    SCHREIBE_STARTZEIT();
    EXPECT_EQ(WHEREX(), 48);
    EXPECT_EQ(WHEREY(), 9);
    const std::string start = c.german ? " Spielbeginn: " : " Game start: ";
    const std::string now = c.german ? " Datum/Zeit : " : " Date/time : ";
    EXPECT_EQ(text(17, 2, 38), start + c.date);
    EXPECT_EQ(text(19, 2, 38), now + c.date);
    EXPECT_EQ(text(18, 2, 38), c.time);
    EXPECT_EQ(text(20, 2, 38), c.time);
    EXPECT_EQ(text(18, 39, 41), "║█║");
    expectWellFormed();
  }
}

// The board at the end of a game in which the computer guesses: its
// progress row becomes the result row, row 19 labels the end time, and the
// cursor waits on the answer to the question. Esc ends the computer's
// preparation, so such a game has no trial count.
class BoardGameEndTest : public BoardTest {
 protected:
  testsupport::TempDir dir;

  void SetUp() override {
    BoardTest::SetUp();
    testsupport::readyForAGame(dir);
    gameClock().virtualDate = false;
    gameClock().running = false;
  }
  void TearDown() override { gameClock().running = false; }
};

TEST_F(BoardGameEndTest, TheComputersProgressRowBecomesTheResultRow) {
  struct Case {
    bool german, pcStellt;
    std::string row19, row25;  // columns 1..14 and 1..79; @@@@ is the secret
  };
  const Case cases[] = {
      {true, false, "║ Spielende  :",
       "Lösung:                Benötigte Versuche:              Neues Spiel? Ja.       "},
      {true, true, "║ Spielende  :",
       "Lösung:  @@@@          Benötigte Versuche:              Neues Spiel? Ja.       "},
      {false, false, "║ Game end  : ",
       "Answer:                        Trials made:                New game? Yes.      "},
      {false, true, "║ Game end  : ",
       "Answer:  @@@@                  Trials made:                New game? Yes.      "},
  };
  for (const Case& c : cases) {
    SPRACHE_D = SP_D = c.german;
    X.pc_raet = true;
    X.pc_stellt = c.pcStellt;
    X.fest = true;
    X.leerzeichen = 1;  // the user's choice, off while the computer guesses over ten symbols
    h.keys("\x1b" "n");  // Esc ends the computer's preparation
    EXPECT_FALSE(SPIEL());
    EXPECT_TRUE(h.scriptEmpty());
    const std::string what = std::string(c.german ? "German" : "English") + (c.pcStellt ? " pc" : " person");
    EXPECT_TRUE(ABBRUCH) << what;
    EXPECT_FALSE(LEERZEICHEN) << what;
    EXPECT_EQ(X.leerzeichen, 1) << what;
    EXPECT_EQ(text(19, 1, 14), c.row19) << what;
    const std::string secret = c.pcStellt ? std::string(&LOESUNG[1], 4) : std::string();
    EXPECT_EQ(text(25, 1, 79), replaced(c.row25, "@@@@", secret)) << what;
    EXPECT_EQ(WHEREX(), 70) << what;
    EXPECT_EQ(WHEREY(), 25) << what;
    EXPECT_FALSE(gameClock().running) << what;
    expectWellFormed();
  }
}

}  // namespace
}  // namespace qv
