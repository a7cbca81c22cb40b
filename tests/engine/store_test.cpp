// The memory choices and the capacity table of the conditions screen.
#include "engine/store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/engine/test_support.h"

namespace qv {
namespace {

// A game of the test's own under the default conditions.
class Store : public ::testing::Test {
 protected:
  enginetest::TestGame game;
  void SetUp() override { game.useDefaults(); }
  void useBudget(int choice) { game.MEMAVAIL = SPEICHER_BUDGET(choice); }
  std::string table() const {
    std::string s;
    for (int i = 2; i <= 9; ++i) s += std::to_string(game.ZAEHLEFARBEN[i]) + (i < 9 ? " " : "");
    return s;
  }
};

TEST_F(Store, ChoicesBudgetsAndLabels) {
  struct Case {
    int choice;
    int32_t budget;
    const char* label;
  };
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
    game.LISTEN_FREIGEBEN(false);
    EXPECT_TRUE(game.GEAENDERT);
    EXPECT_EQ(game.MEMGES, SPEICHER_BUDGET(choice));
    EXPECT_EQ(table(), expected[choice]) << SPEICHER_LABEL(choice);
  }
}

TEST_F(Store, UsableBudgetIsRoundedAndLimited) {
  game.MEMAVAIL = 1000007;
  game.LISTEN_FREIGEBEN(false);
  EXPECT_EQ(game.MEMGES, 1000000);
  game.MEMAVAIL = INT32_MAX;
  game.LISTEN_FREIGEBEN(false);
  EXPECT_EQ(game.MEMGES, 2007952544);
  EXPECT_EQ(table(), "36 36 36 31 18 13 9 7");
}

TEST_F(Store, UnchangedBudgetLeavesTheTableUntouched) {
  useBudget(3);
  game.LISTEN_FREIGEBEN(false);
  EXPECT_TRUE(game.GEAENDERT);
  game.ZAEHLEFARBEN[3] = 2;  // a mark that only a recomputation removes
  game.LISTEN_FREIGEBEN(false);
  EXPECT_FALSE(game.GEAENDERT);
  game.LISTEN_FREIGEBEN(false);
  EXPECT_FALSE(game.GEAENDERT);
  EXPECT_EQ(game.ZAEHLEFARBEN[3], 2);
  EXPECT_EQ(game.MEMGES, SPEICHER_BUDGET(3));
  useBudget(4);
  game.NEUER_KANDIDAT = true;
  game.LISTEN_FREIGEBEN(true);
  EXPECT_TRUE(game.GEAENDERT);
  EXPECT_FALSE(game.NEUER_KANDIDAT);
  EXPECT_EQ(table(), "36 36 34 17 11 8 6 5");
}

TEST_F(Store, CapacityCells) {
  const std::pair<int, const char*> cases[] = {{0, " -   "},  {1, " -   "},  {2, " 2   "},
                                               {7, " 7   "},  {9, " 9   "},  {10, "10   "},
                                               {24, "24   "}, {36, "36   "}};
  for (const auto& [value, cell] : cases) EXPECT_EQ(KAPAZITAET_ZELLE(value), cell) << value;
}

}  // namespace
}  // namespace qv
