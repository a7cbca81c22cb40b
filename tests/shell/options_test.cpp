// The command line: every option and every kind of bad one, what each
// prints where, its exit status, and the character set handed on to the
// terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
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
    const char* before = nullptr;  // QUORVANDELMIST_CHARSET before, nullptr: not set
  };
  const std::string version =
      "Quorvandelmist " + std::string(releaseNumber()) + "  ***  " + VERSIONSTEXT() + "\n";
  const std::string unknownInTheEnvironment =
      "quorvandelmist: QUORVANDELMIST_CHARSET names no known character set ('bogus'): the locale "
      "decides; use utf8, vt100 or cp850\n";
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
      // the usual spellings, in any case, handed on in one form
      {{"--charset=UTF8"}, -1, "", "", "utf8"},
      {{"--charset=UTF-8"}, -1, "", "", "utf8"},
      {{"--charset=utf-8"}, -1, "", "", "utf8"},
      {{"--charset", "Utf8"}, -1, "", "", "utf8"},
      {{"--charset=VT100"}, -1, "", "", "vt100"},
      {{"--charset=CP850"}, -1, "", "", "cp850"},
      {{"--charset=ibm850"}, -1, "", "", "cp850"},
      {{"--charset=IBM850"}, -1, "", "", "cp850"},
      {{"--charset=850"}, -1, "", "", "cp850"},
      {{"--charset=utf_8"}, 2, "",
       "quorvandelmist: unknown character set 'utf_8': use utf8, vt100 or cp850\n", nullptr},
      {{"--charset=utf8 "}, 2, "",
       "quorvandelmist: unknown character set 'utf8 ': use utf8, vt100 or cp850\n", nullptr},
      // control characters of an argument never reach the terminal as they are
      {{"--charset=\x1b]0;title\x07"}, 2, "",
       "quorvandelmist: unknown character set '?]0;title?': use utf8, vt100 or cp850\n", nullptr},
      {{"--x\x1b[2J\r"}, 2, "", "quorvandelmist: unknown option '--x?[2J?' (try --help)\n", nullptr},
      {{"a\nb\x7f\xc2\x9b"}, 2, "",
       "quorvandelmist: unexpected argument 'a?b?" "?' (try --help)\n", nullptr},
      // an unknown name in the environment is said once, and the locale decides
      {{}, -1, "", unknownInTheEnvironment, "bogus", "bogus"},
      {{"--charset=vt100"}, -1, "", "", "vt100", "bogus"},
      {{"--version"}, 0, version, "", "bogus", "bogus"},
      {{}, -1, "", "", "UTF-8", "UTF-8"},
      {{}, -1, "", "", "", ""},
      {{}, -1, "",
       "quorvandelmist: QUORVANDELMIST_CHARSET names no known character set ('?[31mred'): the locale "
       "decides; use utf8, vt100 or cp850\n",
       "\x1b[31mred", "\x1b[31mred"},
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
    testsupport::Environment environment("QUORVANDELMIST_CHARSET", "");
    if (c.before) environment.set("QUORVANDELMIST_CHARSET", c.before);
    else environment.unset("QUORVANDELMIST_CHARSET");
    std::ostringstream out, err;
    EXPECT_EQ(OPTIONEN_AUSFUEHREN(OPTIONEN_LESEN(c.args), out, err), c.status);
    EXPECT_EQ(out.str().substr(0, c.out.size()), c.out);
    if (c.out.empty()) {
      EXPECT_EQ(out.str(), "");
    }
    EXPECT_EQ(err.str(), c.err);
    const char* charset = std::getenv("QUORVANDELMIST_CHARSET");
    if (c.charset) EXPECT_STREQ(charset, c.charset);
    else EXPECT_EQ(charset, nullptr);
  }
}

TEST(Options, TheVersionIsTheReleaseNumberBesideTheBuildDate) {
  std::ostringstream out, err;
  EXPECT_EQ(OPTIONEN_AUSFUEHREN(OPTIONEN_LESEN({"--version"}), out, err), 0);
  EXPECT_TRUE(std::regex_match(
      out.str(), std::regex("Quorvandelmist [0-9]+\\.[0-9]+\\.[0-9]+  \\*\\*\\*  "
                            "Shell - 32-Bit - Version  [0-9]{4}-[0-9]{2}-[0-9]{2}\n")))
      << out.str();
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
