// The recorded games replayed: every case of bench/recorded_games.h plays
// exactly the game kept in recorded_games.txt, trial for trial, with the
// same board at its end and the same random number after it. A change that
// should leave the play alone must leave this file alone; a change that
// means to change the play writes it anew with
//   quorvandelmist-bench --record > tests/shell/recorded_games.txt
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bench/recorded_games.h"
#include "tests/support/fixture.h"

namespace qv {
namespace {

// The kept records by case name.
const std::map<std::string, std::string>& kept() {
  static const std::map<std::string, std::string> records = [] {
    std::map<std::string, std::string> m;
    std::ifstream f(QV_RECORDED_GAMES);
    std::string line, name, record;
    while (std::getline(f, line)) {
      if (line.rfind("case ", 0) == 0) {
        if (!name.empty()) m[name] = record;
        name = line.substr(5);
        record.clear();
      }
      record += line + "\n";
    }
    if (!name.empty()) m[name] = record;
    return m;
  }();
  return records;
}

class RecordedGames : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RecordedGames, PlayAsRecorded) {
  const recorded::Case& c = recorded::cases()[GetParam()];
  const auto it = kept().find(c.name);
  ASSERT_NE(it, kept().end()) << "no record kept for " << c.name;
  testsupport::TempDir dir;
  EXPECT_EQ(recorded::play(c, dir / "BEDINGUN.DAT"), it->second);
}

INSTANTIATE_TEST_SUITE_P(Every, RecordedGames, ::testing::Range<std::size_t>(0, recorded::cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           std::string name;
                           for (char ch : std::string(recorded::cases()[info.param].name))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// Every kept record belongs to a case, so that none is left unchecked.
TEST(RecordedGamesFile, HoldsTheRecordsOfTheCasesAndNoOthers) {
  EXPECT_EQ(kept().size(), recorded::cases().size());
  for (const recorded::Case& c : recorded::cases()) EXPECT_EQ(kept().count(c.name), 1u) << c.name;
}

}  // namespace
}  // namespace qv
