// The computer guesses a person's code in the pseudo-terminal; the person
// answers as on paper: P, and a quarter second later Z, also when the
// program has filled Z in by then (and has the next trial on the board).
#include <gtest/gtest.h>

#include "tests/e2e/session.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace qv::e2e;

// The German board: trial rows 9 to 23 of the left half, P at column 56,
// Z at 58; the code is centred in columns 46 to 54.
constexpr int P_COL = 56, Z_COL = 58;

struct Game {
  int n;
  char last;  // the arc is 0 .. last, without repetitions
  const char* secret;
};

// The true answer; the computer's guesses may repeat a symbol.
void score(const std::string& guess, const std::string& secret, int& p, int& z) {
  p = 0;
  int common = 0;
  for (std::size_t i = 0; i < guess.size(); ++i) p += guess[i] == secret[i];
  for (char c = '0'; c <= '9'; ++c)
    common += std::min(std::count(guess.begin(), guess.end(), c), std::count(secret.begin(), secret.end(), c));
  z = common - p;
}

class AsOnPaper : public ::testing::TestWithParam<Game> {};

TEST_P(AsOnPaper, EveryTrialIsRecordedTrueAndTheCodeIsFound) {
  const Game g = GetParam();
  const std::string secret = g.secret;
  Session s;
  // The computer guesses, a person devised the code; 10 s per trial.
  std::vector<unsigned char> r = {31, 30, 1, static_cast<unsigned char>(g.n), 8, 10, '0',
                                  static_cast<unsigned char>(g.last), 0, 0, 0, 0, 1, 1};
  r.resize(80, ' ');
  std::ofstream(s.dir() + "/BEDINGUN.DAT", std::ios::binary)
      .write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
  START(s);
  s.type("d");
  ASSERT_TRUE(s.waitFor(GERMAN_TITLE)) << s.dump();
  s.type("5");
  ASSERT_TRUE(s.waitFor("Gewünschte Spielbedingungen:")) << s.dump();
  s.type("1");
  ASSERT_TRUE(s.waitFor("Spielbeginn:")) << s.dump();

  const int codeCol = (101 - g.n) / 2;
  auto over = [&] { return s.row(25).find("Neues Spiel?") != std::string::npos; };
  int trial = 0;
  while (trial < 15) {
    const int row = 9 + trial;
    // The program waits for the answer to this trial, or the game is over
    // (the last code left is played with its answer written at once).
    ASSERT_TRUE(s.waitUntil([&] {
      auto [x, y] = s.cursor();
      return over() || (y == row && (x == P_COL || x == Z_COL) &&
                        s.text(codeCol, row, g.n).find_first_of(" .") == std::string::npos);
    })) << s.dump();
    if (over()) break;
    ++trial;
    int p, z;
    score(s.text(codeCol, row, g.n), secret, p, z);
    s.type(std::string(1, static_cast<char>('0' + p)));
    s.pump(250);
    s.type(std::string(1, static_cast<char>('0' + z)));
  }
  ASSERT_TRUE(s.waitUntil(over)) << s.dump();
  EXPECT_EQ(s.text(10, 25, g.n), secret) << s.dump();
  for (int row = 9; row <= 23 && s.text(codeCol, row, 1) != " "; ++row) {
    int p, z;
    const std::string guess = s.text(codeCol, row, g.n);
    score(guess, secret, p, z);
    EXPECT_EQ(s.text(P_COL, row, 1) + s.text(Z_COL, row, 1), std::to_string(p) + std::to_string(z))
        << "trial " << row - 8 << " " << guess << "\n" << s.dump();
  }
  s.type("n");
  ASSERT_TRUE(s.waitFor(GERMAN_TITLE)) << s.dump();
  s.type("9");
  int status;
  ASSERT_TRUE(s.waitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

INSTANTIATE_TEST_SUITE_P(TwoOfFourAndFourOfTen, AsOnPaper,
                         ::testing::Values(Game{2, '3', "02"}, Game{2, '3', "03"},
                                           Game{4, '9', "9135"}, Game{4, '9', "4017"}),
                         [](const auto& info) {
                           return std::to_string(info.param.n) + "of" + info.param.last + "_" +
                                  info.param.secret;
                         });

}  // namespace
