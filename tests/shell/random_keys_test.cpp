// Long random key streams through the whole program on the headless
// backend: nothing may crash, the screen never scrolls, the cursor stays on
// the screen and the stored conditions stay valid.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "shell/game_state.h"
#include "shell/main_program.h"
#include "tests/support/fixture.h"

namespace qv {
namespace {

void expectValidRecord(const std::vector<unsigned char>& r) {
  ASSERT_EQ(r.size(), 80u);
  EXPECT_LE(r[2], 9);                          // zeitlimit
  EXPECT_TRUE(r[3] >= 2 && r[3] <= 9);         // laenge
  EXPECT_TRUE(r[4] >= 1 && r[4] <= 8);         // speicherstufe
  EXPECT_TRUE(r[5] >= 1 && r[5] <= 15);        // reserve
  EXPECT_TRUE(isSymbol(static_cast<char>(r[6])));
  EXPECT_TRUE(isSymbol(static_cast<char>(r[7])));
  EXPECT_NE(r[6], r[7]);
  EXPECT_EQ(r[14], ' ');
  EXPECT_EQ(r[46], ' ');
  EXPECT_EQ(r[47], ' ');
  EXPECT_EQ(r[79], ' ');
}

TEST(RandomKeys, WholeProgramKeepsItsInvariants) {
  const testsupport::TempDir dir;
  std::mt19937 gen(20261218);
  // Keys the screens react to, the menu digits, control keys and a few
  // extended keys; 9 and Ctrl-C end the program from the menu, so they are
  // rarer.
  const std::string common = "0123456781234567abcdefzjnJN *+~,.-\r\r\r\b\b\x1b";
  const int extended[] = {72, 75, 77, 80, 83, 59, 62, 64, 115, 116, 141, 145, 152, 160};
  for (int run = 0; run < 12; ++run) {
    Headless h;
    h.seed = 1000 + run;
    con::use(h);
    for (int i = 0; i < 4000; ++i) {
      int pick = std::uniform_int_distribution<int>(0, 99)(gen);
      if (pick < 85) {
        h.keys(std::string(1, common[gen() % common.size()]));
      } else if (pick < 97) {
        h.ext(extended[gen() % std::size(extended)]);
      } else if (pick < 99) {
        h.wait(700);
      } else {
        h.keys(gen() % 2 ? "9" : "\x03");
      }
    }
    try {
      QUORVANDELMIST(dir / "quorvandelmist");
    } catch (const ScriptEnd&) {
    }
    const Screen& s = con::screen();
    EXPECT_EQ(s.scrolls, 0) << "run " << run;
    EXPECT_TRUE(s.x >= 1 && s.x <= 80 && s.y >= 1 && s.y <= 25);
    expectValidRecord(testsupport::readFile(dir / "BEDINGUN.DAT"));
  }
}

}  // namespace
}  // namespace qv
