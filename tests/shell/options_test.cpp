// The command line: every option and every kind of bad one, what each
// prints where, its exit status, and the character set handed on to the
// terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "shell/game_state.h"
#include "shell/options.h"
#include "tests/support/fixture.h"

namespace qv {
namespace {

TEST(Options, EachCommandLineAndWhatItDoes) {
  struct Case {
    std::vector<std::string> args;
    int status;          // -1: the game starts
    std::string out;     // the start of standard output
    std::string err;     // standard error, whole
    const char* charset;  // QUORVANDELMIST_CHARSET afterwards, nullptr: not set
  };
  // Built from VERSIONSTEXT, so a new version number needs no change here.
  const std::string version = "Quorvandelmist  ***  " + VERSIONSTEXT() + "\n";
  // The last character set given wins. It reaches the environment only when the game starts: with
  // --help or with a bad option after it, the variable stays unset although the name was valid.
  // Names are compared with their case, so UTF8 is refused.
  const Case cases[] = {
      {{}, -1, "", "", nullptr},
      {{"--help"}, 0, "Usage: quorvandelmist", "", nullptr},
      {{"-h"}, 0, "Usage: quorvandelmist", "", nullptr},
      {{"--version"}, 0, version, "", nullptr},
      {{"-V"}, 0, version, "", nullptr},
      {{"--charset=vt100", "--help"}, 0, "Usage: quorvandelmist", "", nullptr},
      {{"--charset=utf8"}, -1, "", "", "utf8"},
      {{"--charset=vt100"}, -1, "", "", "vt100"},
      {{"--charset", "cp850"}, -1, "", "", "cp850"},
      {{"--charset=utf8", "--charset=cp850"}, -1, "", "", "cp850"},
      {{"--charset=latin1"}, 2, "",
       "quorvandelmist: unknown character set 'latin1': use utf8, vt100 or cp850\n", nullptr},
      {{"--charset="}, 2, "",
       "quorvandelmist: unknown character set '': use utf8, vt100 or cp850\n", nullptr},
      {{"--charset=UTF8"}, 2, "",
       "quorvandelmist: unknown character set 'UTF8': use utf8, vt100 or cp850\n", nullptr},
      {{"--charset"}, 2, "",
       "quorvandelmist: option '--charset' needs a name: utf8, vt100 or cp850\n", nullptr},
      {{"--colour"}, 2, "", "quorvandelmist: unknown option '--colour' (try --help)\n", nullptr},
      {{"-x"}, 2, "", "quorvandelmist: unknown option '-x' (try --help)\n", nullptr},
      {{"--helpme"}, 2, "", "quorvandelmist: unknown option '--helpme' (try --help)\n", nullptr},
      {{"game"}, 2, "", "quorvandelmist: unexpected argument 'game' (try --help)\n", nullptr},
      {{"--charset=utf8", "--bad"}, 2, "",
       "quorvandelmist: unknown option '--bad' (try --help)\n", nullptr},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    // Every case has to begin without the variable, or a value set by the case before would pass
    // for its own result.
    testsupport::Environment environment("QUORVANDELMIST_CHARSET", "");
    environment.unset("QUORVANDELMIST_CHARSET");
    std::ostringstream out, err;
    EXPECT_EQ(OPTIONEN_AUSFUEHREN(OPTIONEN_LESEN(c.args), out, err), c.status);
    // Only the start is compared, which keeps the cases free of the full usage text. An empty
    // start would match any output, so the next check demands that nothing at all was printed.
    EXPECT_EQ(out.str().substr(0, c.out.size()), c.out);
    if (c.out.empty()) {
      EXPECT_EQ(out.str(), "");
    }
    EXPECT_EQ(err.str(), c.err);
    const char* charset = std::getenv("QUORVANDELMIST_CHARSET");
    // EXPECT_STREQ compares the text and reports a null pointer as a mismatch, so an unset
    // variable fails the case without being read.
    if (c.charset) EXPECT_STREQ(charset, c.charset);
    else EXPECT_EQ(charset, nullptr);
  }
}

TEST(Options, TheUsageNamesEveryOptionInLinesOfAtMost80Characters) {
  std::ostringstream out, err;
  OPTIONEN_AUSFUEHREN(OPTIONEN_LESEN({"--help"}), out, err);
  const std::string usage = out.str();
  // Looks for the names anywhere in the text, so the usage can be reworded or reordered freely.
  for (const char* option : {"--charset=", "utf8", "vt100", "cp850", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  std::istringstream lines(usage);
  // getline drops the line end, so a line may hold 80 characters of its own; size counts bytes.
  for (std::string l; std::getline(lines, l);) EXPECT_LE(l.size(), 80u) << l;
}

}  // namespace
}  // namespace qv
