#include "shell/current_game.h"
#include "engine/store.h"
#include "shell/sizing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/headless.h"
#include "tests/engine/test_support.h"

namespace qv {
namespace {

class Store : public ::testing::Test {
 protected:
  Headless h;
  // Must stay callable in the middle of a test: the language test runs it again to start its
  // second pass from the same state. It leaves SP_D true, so another language has to be set
  // afterwards.
  void SetUp() override {
    con::use(h);
    INITIALISIERE();
    // An amount that no budget here equals, so the first release in a test is expected to report a
    // change whatever an earlier test left behind.
    MERKEMEMAVAIL = -5;
    ZAEHLEFARBEN = {};
    MERKEZAEHLEFARBEN = {};
    SP_D = true;
    NORMALATTR = 0x1F;
    HERVORATTR = 0x1E;
    TEXTATTR = NORMALATTR;
    CLRSCR();
  }
  // Sets only the available amount. The table and the limits follow with the next LISTEN_FREIGEBEN
  // or KORRIGIERE, so expectations must come after one of those calls.
  static void useBudget(int choice) { MEMAVAIL = SPEICHER_BUDGET(choice); }
  // Joins the entries for code lengths 2 to 9 with single blanks and none at the end, the form of
  // the expected strings.
  static std::string table() {
    std::string s;
    for (int i = 2; i <= 9; ++i) s += std::to_string(ZAEHLEFARBEN[i]) + (i < 9 ? " " : "");
    return s;
  }
  // Both columns count from 1 and are included: 35 to 36 gives two characters.
  static std::string row(int r, int from, int to) { return con::screen().rowText(r, from, to); }
};

TEST_F(Store, ChoicesBudgetsAndLabels) {
  struct Case {
    int choice;
    int32_t budget;
    const char* label;
  };
  // Budgets grow with the label up to choice 7, but choice 8 is not twice choice 7: 2007952544 is
  // 13^7 * 32, just enough for length 7 with 13 symbols. The choices 0 and 9, outside 1 to 8, get
  // the largest budget too.
  const Case cases[] = {
      {1, 673280, "  1 MiB"},       {2, 5386240, "  8 MiB"},     {3, 43089920, " 64 MiB"},
      {4, 86179840, "128 MiB"},     {5, 172359680, "256 MiB"},   {6, 344719360, "512 MiB"},
      {7, 689438720, "  1 GiB"},    {8, 2007952544, "  2 GiB"},  {0, 2007952544, "  2 GiB"},
      {9, 2007952544, "  2 GiB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SPEICHER_BUDGET(c.choice), c.budget) << c.choice;
    EXPECT_STREQ(SPEICHER_LABEL(c.choice), c.label) << c.choice;
  }
}

TEST_F(Store, CapacityTableForEverySetting) {
  // Index 0 only fills the place so that the index equals the choice. Each number is the largest
  // symbol count for its length. Example for choice 4, length 4: 34^4 entries of 64 bytes need
  // 85525504 of 86179840 bytes, while 35^4 would need 96040000, so the third number is 34.
  const char* expected[9] = {"",
                             "36 24 12 7 5 4 3 3",
                             "36 36 18 11 7 5 4 3",
                             "36 36 30 15 10 7 5 4",
                             "36 36 34 17 11 8 6 5",
                             "36 36 36 20 13 9 6 5",
                             "36 36 36 23 14 10 7 6",
                             "36 36 36 27 15 11 8 6",
                             "36 36 36 31 18 13 9 7"};
  for (int choice = 1; choice <= 8; ++choice) {
    useBudget(choice);
    LISTEN_FREIGEBEN(false);
    EXPECT_TRUE(GEAENDERT);
    EXPECT_EQ(MEMGES, SPEICHER_BUDGET(choice));
    EXPECT_EQ(table(), expected[choice]) << SPEICHER_LABEL(choice);
  }
}

TEST_F(Store, UsableBudgetIsRoundedAndLimited) {
  // The odd 7 bytes are dropped; further down, INT32_MAX is cut to the budget of the largest
  // choice and so gives the same table.
  MEMAVAIL = 1000007;
  LISTEN_FREIGEBEN(false);
  EXPECT_EQ(MEMGES, 1000000);
  MEMAVAIL = INT32_MAX;
  LISTEN_FREIGEBEN(false);
  EXPECT_EQ(MEMGES, 2007952544);
  EXPECT_EQ(table(), "36 36 36 31 18 13 9 7");
}

TEST_F(Store, UnchangedBudgetLeavesTheTableUntouched) {
  useBudget(3);
  LISTEN_FREIGEBEN(false);
  EXPECT_TRUE(GEAENDERT);
  ZAEHLEFARBEN[3] = 2;  // a mark that only a recomputation removes
  LISTEN_FREIGEBEN(false);
  EXPECT_FALSE(GEAENDERT);
  LISTEN_FREIGEBEN(false);
  EXPECT_FALSE(GEAENDERT);
  EXPECT_EQ(ZAEHLEFARBEN[3], 2);
  EXPECT_EQ(MEMGES, SPEICHER_BUDGET(3));
  useBudget(4);
  // Raised beforehand so that the check after the release shows that this call cleared it.
  NEUER_KANDIDAT = true;
  LISTEN_FREIGEBEN(true);
  EXPECT_TRUE(GEAENDERT);
  EXPECT_FALSE(NEUER_KANDIDAT);
  EXPECT_EQ(table(), "36 36 34 17 11 8 6 5");
}

TEST_F(Store, FeasibilityAndCorrectionOfTheConditions) {
  // The In fields are the wishes put into X before the call, the Out fields what must be left of
  // them. If guessing is impossible, pc_raet is cleared; if a code that is not fixed is
  // impossible, fest is set. A wish that can be met stays as it was, so a possible option is not
  // switched on.
  struct Case {
    int choice, f, n;
    bool repetitions, vacant;
    bool festIn, raetIn;
    bool kannRaten, kannMogeln, festOut, raetOut;
    int sizeRaten;    // -1: not checked
    int64_t memRate;  // -1: not checked
    int64_t memLoes;  // -1: not checked
  };
  // MEMRATE counts with repetitions even when the code has none: 10 symbols at length 4 give 10^4
  // = 10000 there, but 10*9*8*7 = 5040 in MEMLOES. With two symbols and the vacant sign it is 3^4
  // - 1 = 80. The two purposes also differ in entry size: for choice 1 with 10 symbols, length 5
  // and no repetitions, 30240 * 16 = 483840 bytes fit into 673280, but 100000 * 32 do not, so only
  // guessing is refused.
  const Case cases[] = {
      // length 4: the budget alone decides
      {4, 34, 4, true, false, true, true, true, true, true, true, 64, 1336336, 1336336},
      {4, 35, 4, true, false, true, true, false, true, true, false, 64, 1500625, 1500625},
      {8, 10, 4, false, false, true, false, true, true, true, false, 32, 10000, 5040},
      // the vacant sign is a third symbol only with two symbols and length >= 4
      {8, 2, 4, true, true, true, true, true, true, true, true, 32, 80, 16},
      {8, 3, 4, true, true, true, true, true, true, true, true, 32, 81, 81},
      {8, 2, 3, true, true, true, true, true, true, true, true, 32, 8, 8},
      // fixed limits by length
      {8, 32, 5, true, false, true, true, false, true, true, false, -1, -1, -1},
      {8, 31, 5, true, false, true, true, true, true, true, true, 48, 28629151, 28629151},
      {8, 12, 9, false, false, false, true, false, false, true, false, -1, -1, -1},
      {8, 11, 9, false, false, false, true, false, true, false, false, -1, -1, 19958400},
      {8, 23, 6, true, false, false, false, false, false, true, false, -1, -1, -1},
      {8, 23, 6, false, false, false, false, false, true, false, false, -1, -1, 72681840},
      {8, 9, 8, true, false, true, true, true, true, true, true, 32, 43046721, 43046721},
      // length 7 with 13 symbols is exactly the largest budget
      {8, 13, 7, true, false, false, true, true, true, false, true, 32, 62748517, 62748517},
      {7, 13, 7, true, false, false, true, false, false, true, false, -1, -1, 62748517},
      // the budget for a code that is not fixed
      {1, 10, 5, true, false, false, true, false, false, true, false, -1, -1, 100000},
      {1, 10, 5, false, false, false, true, false, true, false, false, 32, 100000, 30240},
      // fewer symbols than positions without repetitions: no such code
      {8, 3, 5, false, false, false, false, true, true, false, false, 32, 243, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << SPEICHER_LABEL(c.choice) << " f " << c.f << " n " << c.n
                                    << " rep " << c.repetitions << " vacant " << c.vacant);
    useBudget(c.choice);
    X.fest = c.festIn;
    X.pc_raet = c.raetIn;
    // Values no checked case expects, so a count left over from the case before cannot pass as a
    // result.
    MEMRATE = MEMLOES = -1;
    KORRIGIERE(c.f, c.n, c.repetitions, c.vacant, false, false);
    EXPECT_EQ(KANN_RATEN, c.kannRaten);
    EXPECT_EQ(KANN_MOGELN, c.kannMogeln);
    EXPECT_EQ(X.fest != 0, c.festOut);
    EXPECT_EQ(X.pc_raet != 0, c.raetOut);
    // Length plus 9, rounded up to a multiple of 16: length 7 gives 16, length 8 already 32.
    EXPECT_EQ(SIZEMOGELN, (c.n + 9 + 15) / 16 * 16);
    EXPECT_EQ(SIZERATENPTR, SIZERATEN);
    EXPECT_EQ(SIZEMOGELNPTR, SIZEMOGELN);
    if (c.sizeRaten >= 0) {
      EXPECT_EQ(SIZERATEN, c.sizeRaten);
    }
    if (c.memRate >= 0) {
      EXPECT_EQ(MEMRATE, c.memRate);
    }
    if (c.memLoes >= 0) {
      EXPECT_EQ(MEMLOES, c.memLoes);
    }
  }
}

// The fixed limits by length at the largest budget: the last symbol count
// allowed and the first refused, for guessing and for a code that is not
// fixed (where the budget does not refuse first).
TEST_F(Store, FixedLimitsByLength) {
  struct Case {
    int n, f;
    bool repetitions;
    bool kannRaten, kannMogeln;
  };
  // Repetitions move the limit for a code that is not fixed but not the one for guessing. Length 8
  // with 10 symbols shows it: guessing is refused either way, while the code needs 10^8 * 32 bytes
  // with repetitions, which is too much, and only 1814400 * 32 without.
  const Case cases[] = {
      {5, 31, true, true, true},    {5, 32, true, false, true},   {5, 36, false, false, true},
      {6, 18, true, true, true},    {6, 19, false, false, true},  {6, 22, true, false, true},
      {6, 23, true, false, false},  {6, 26, false, false, false},
      {7, 13, true, true, true},    {7, 14, true, false, true},   {7, 15, true, false, false},
      {7, 17, false, false, true},  {7, 18, false, false, false},
      {8, 9, true, true, true},     {8, 10, false, false, true},  {8, 10, true, false, false},
      {8, 13, false, false, true},  {8, 14, false, false, false},
      {9, 7, true, true, true},     {9, 8, false, false, true},   {9, 8, true, false, false},
      {9, 11, false, false, true},  {9, 12, false, false, false},
  };
  useBudget(8);
  for (const auto& c : cases) {
    // X carries its corrected flags from case to case here, which does no harm because only the
    // two results of the call are compared.
    KORRIGIERE(c.f, c.n, c.repetitions, false, false, false);
    EXPECT_EQ(KANN_RATEN, c.kannRaten) << c.n << " " << c.f << " " << c.repetitions;
    EXPECT_EQ(KANN_MOGELN, c.kannMogeln) << c.n << " " << c.f << " " << c.repetitions;
  }
}

// A cell is five characters wide, the number right-aligned in the first two. Below 2 a dash stands
// instead, as a code needs at least two symbols.
TEST_F(Store, CapacityCells) {
  const std::pair<int, const char*> cases[] = {{0, " -   "},  {1, " -   "},  {2, " 2   "},
                                               {7, " 7   "},  {9, " 9   "},  {10, "10   "},
                                               {24, "24   "}, {36, "36   "}};
  for (const auto& [value, cell] : cases) EXPECT_EQ(KAPAZITAET_ZELLE(value), cell) << value;
}

TEST_F(Store, ShownCapacityRowIsRewrittenOnlyWhenItChanged) {
  useBudget(1);
  KORRIGIERE(10, 4, false, false, false, false);  // remembered as shown, nothing written
  EXPECT_EQ(MERKEZAEHLEFARBEN, ZAEHLEFARBEN);
  EXPECT_EQ(row(8, 1, 80), std::string(80, ' '));

  useBudget(8);
  GOTOXY(1, 8);
  WRITE(std::string(79, '#'));  // shows every cell that is written
  // Cursor and colour are set to values the row itself does not use, so the checks below can tell
  // that both were restored.
  GOTOXY(73, 20);
  TEXTATTR = HERVORATTR;
  KORRIGIERE(10, 4, false, false, true, false);
  // Cells start every five columns from 35 to 70. The last one ends with its digit in column 71,
  // without the trailing blanks, so the marks in 72 to 79 survive; column 80 was blank from the
  // start.
  EXPECT_EQ(row(8, 35, 80), "36   36   36   31   18   13    9    7" + std::string(8, '#') + " ");
  EXPECT_EQ(row(8, 1, 34), std::string(34, '#'));
  EXPECT_EQ(con::screen().at(35, 8).attr, NORMALATTR);
  EXPECT_EQ(con::screen().at(71, 8).attr, NORMALATTR);
  EXPECT_EQ(TEXTATTR, HERVORATTR);
  EXPECT_EQ(WHEREX(), 73);
  EXPECT_EQ(WHEREY(), 20);
  EXPECT_EQ(MERKEZAEHLEFARBEN, ZAEHLEFARBEN);

  // Spoils the first digit on purpose: a rewrite of the row would repair it, so the x still
  // standing proves that an equal table writes nothing.
  GOTOXY(35, 8);
  WRITE("x");
  GOTOXY(10, 3);
  KORRIGIERE(10, 4, false, false, true, false);  // same table: the row stays
  EXPECT_EQ(row(8, 35, 36), "x6");
  EXPECT_EQ(WHEREX(), 10);
  EXPECT_EQ(WHEREY(), 3);

  useBudget(1);
  KORRIGIERE(10, 4, false, false, true, false);
  EXPECT_EQ(row(8, 35, 80), "36   24   12    7    5    4    3    3" + std::string(8, '#') + " ");
}

TEST_F(Store, ForcedFieldsAreShownInTheLanguageInUse) {
  struct Case {
    bool german;
    const char* fest;  // at (30, 19)
    int raetCol;       // row 13
    const char* raet;
  };
  const Case cases[] = {{true, "Ja.  ", 57, "Nein."}, {false, "Yes.", 64, "No. "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.german);
    SetUp();
    SP_D = c.german;
    useBudget(8);
    // Records the current table as shown, so that the later call with display has only the forced
    // fields to write and row 8 stays blank.
    KORRIGIERE(10, 4, false, false, false, false);
    // Marks right after the fields show what is overwritten and what not.
    GOTOXY(30, 19);
    // Five marks and a plus: the five characters of the German word leave "+", the four of the
    // English one leave "#+".
    WRITE("#####+");
    GOTOXY(c.raetCol, 13);
    WRITE("#####+");
    // Blanks the whole name first so that nothing of an older one follows the four letters. The
    // name is stored in lower case, yet row 24 must show it with a capital and blanks up to column
    // 68.
    std::memset(X.name2.v, ' ', sizeof X.name2.v);
    std::memcpy(&X.name2[1], "anna", 4);
    X.fest = 0;
    X.pc_raet = 1;
    GOTOXY(73, 20);
    KORRIGIERE(12, 9, false, false, true, false);  // no code that is not fixed at length 9
    const size_t fl = std::strlen(c.fest), rl = std::strlen(c.raet);
    EXPECT_EQ(row(19, 30, 30 + static_cast<int>(fl) - 1), c.fest);
    EXPECT_EQ(row(19, 30 + static_cast<int>(fl), 35), std::string("#####+").substr(fl));
    EXPECT_EQ(row(13, c.raetCol, c.raetCol + static_cast<int>(rl) - 1), c.raet);
    EXPECT_EQ(row(13, c.raetCol + static_cast<int>(rl), c.raetCol + 5),
              std::string("#####+").substr(rl));
    EXPECT_EQ(row(24, 38, 68), "Anna" + std::string(27, ' '));
    EXPECT_EQ(row(8, 35, 36), "  ");  // the table did not change
    EXPECT_EQ(WHEREX(), 73);
    EXPECT_EQ(WHEREY(), 20);

    // Nothing is forced a second time: nothing is written.
    GOTOXY(30, 19);
    WRITE("#####+");
    GOTOXY(c.raetCol, 13);
    WRITE("#####+");
    // X already holds the corrected flags, so this call finds nothing to force and the fresh marks
    // must survive.
    KORRIGIERE(12, 9, false, false, true, false);
    EXPECT_EQ(row(19, 30, 35), "#####+");
    EXPECT_EQ(row(13, c.raetCol, c.raetCol + 5), "#####+");
  }
}

TEST_F(Store, WithoutShowNothingIsWritten) {
  useBudget(8);
  X.fest = 0;
  X.pc_raet = 1;
  GOTOXY(5, 5);
  // The fifth argument switches the display off; the flags are corrected and the table is
  // remembered all the same. The sixth is true here and must not cause output by itself.
  KORRIGIERE(12, 9, false, false, false, true);
  EXPECT_TRUE(X.fest);
  EXPECT_FALSE(X.pc_raet);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r, 1, 80), std::string(80, ' ')) << r;
  EXPECT_EQ(MERKEZAEHLEFARBEN, ZAEHLEFARBEN);
  EXPECT_EQ(WHEREX(), 5);
  EXPECT_EQ(WHEREY(), 5);
}

}  // namespace
}  // namespace qv
