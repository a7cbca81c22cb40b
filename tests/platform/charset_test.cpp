#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/charset.h"
#include "platform/cp850.h"
#include "platform/terminal.h"

namespace qv {
namespace {

TEST(Charset, ChosenFromTheForcedNameTheLocaleAndTheEnvironment) {
  struct Case {
    const char* forced;
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    const char* codeset;
    Charset want;
  };
  constexpr Charset U = Charset::Utf8, V = Charset::Vt100, C = Charset::Cp850;
  const Case cases[] = {
      // the locale's codeset decides when it says UTF-8
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "UTF-8", U},
      {nullptr, nullptr, nullptr, nullptr, "utf8", U},
      {nullptr, "C", nullptr, nullptr, "UTF-8", U},
      // a locale that is not installed: its name decides
      {nullptr, nullptr, nullptr, "xx_YY.UTF-8", "ANSI_X3.4-1968", U},
      {nullptr, nullptr, nullptr, "de_DE.utf8@euro", "ANSI_X3.4-1968", U},
      {nullptr, nullptr, "en_US.Utf-8", nullptr, nullptr, U},
      {nullptr, nullptr, "UTF-8", nullptr, nullptr, U},
      // the first of LC_ALL, LC_CTYPE, LANG that is set, empty is not set
      {nullptr, "C", "C.UTF-8", "C.UTF-8", "ANSI_X3.4-1968", V},
      {nullptr, "", "C.UTF-8", "C", "ANSI_X3.4-1968", U},
      {nullptr, nullptr, "POSIX", "C.UTF-8", "ANSI_X3.4-1968", V},
      {nullptr, "", "", "C.UTF-8", nullptr, U},
      // other codesets and none at all: the VT100 form
      {nullptr, nullptr, nullptr, "de_DE.ISO-8859-1", "ISO-8859-1", V},
      {nullptr, nullptr, nullptr, "de_DE", "ISO-8859-1", V},
      {nullptr, nullptr, nullptr, "en_US.UTF-16", nullptr, V},
      {nullptr, nullptr, nullptr, "UTF-8.de", nullptr, V},
      {nullptr, nullptr, nullptr, nullptr, nullptr, V},
      {nullptr, nullptr, nullptr, nullptr, "ANSI_X3.4-1968", V},
      // a forced name wins; an empty or unknown one forces nothing
      {"vt100", nullptr, nullptr, "C.UTF-8", "UTF-8", V},
      {"cp850", nullptr, nullptr, "C.UTF-8", "UTF-8", C},
      {"utf8", "C", nullptr, nullptr, "ANSI_X3.4-1968", U},
      {"", nullptr, nullptr, "C", nullptr, V},
      {"latin1", nullptr, nullptr, "C.UTF-8", nullptr, U},
      {"VT100", nullptr, nullptr, "C.UTF-8", nullptr, V},
  };
  for (const Case& c : cases) {
    auto show = [](const char* s) { return s ? "\"" + std::string(s) + "\"" : std::string("unset"); };
    EXPECT_EQ(chooseCharset(c.forced, c.lcAll, c.lcCtype, c.lang, c.codeset), c.want)
        << "forced " << show(c.forced) << ", LC_ALL " << show(c.lcAll) << ", LC_CTYPE "
        << show(c.lcCtype) << ", LANG " << show(c.lang) << ", codeset " << show(c.codeset);
  }
}

TEST(Charset, NamedInTheUsualSpellingsInAnyCase) {
  const std::pair<const char*, std::optional<Charset>> cases[] = {
      {"utf8", Charset::Utf8},     {"UTF8", Charset::Utf8},      {"utf-8", Charset::Utf8},
      {"UTF-8", Charset::Utf8},    {"Utf-8", Charset::Utf8},     {"vt100", Charset::Vt100},
      {"VT100", Charset::Vt100},   {"cp850", Charset::Cp850},    {"CP850", Charset::Cp850},
      {"ibm850", Charset::Cp850},  {"IBM850", Charset::Cp850},   {"850", Charset::Cp850},
      {"ascii", std::nullopt},     {"utf", std::nullopt},        {"utf-8 ", std::nullopt},
      {"utf_8", std::nullopt},     {"cp-850", std::nullopt},     {"", std::nullopt},
  };
  for (const auto& [name, set] : cases) EXPECT_EQ(charsetNamed(name), set) << name;
  for (Charset set : {Charset::Utf8, Charset::Vt100, Charset::Cp850})
    EXPECT_EQ(charsetNamed(charsetName(set)), set) << charsetName(set);
  // what the environment names in another spelling forces the set as well
  EXPECT_EQ(chooseCharset("UTF-8", "C", nullptr, nullptr, "ANSI_X3.4-1968"), Charset::Utf8);
  EXPECT_EQ(chooseCharset("IBM850", nullptr, nullptr, "C.UTF-8", "UTF-8"), Charset::Cp850);
}

TEST(Charset, EveryByteHasAnAsciiFormAndFramesUseTheLineDrawingSet) {
  // The counter is an int: an unsigned char would wrap from 255 to 0 and the loop would not end.
  for (int b = 0; b < 256; ++b) {
    const AsciiForm f = asciiForm(static_cast<unsigned char>(b));
    const std::string spelling = f.spelling;
    ASSERT_GE(spelling.size(), 1u) << b;
    ASSERT_LE(spelling.size(), 2u) << b;
    for (char ch : spelling) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << b;
    // Zero means the byte has no line-drawing form. Otherwise the code must lie in 0x5F to 0x7E,
    // the range a VT100 shows as symbols once its special graphics set is selected.
    EXPECT_TRUE(f.lineDrawing == 0 || (f.lineDrawing >= 0x5F && f.lineDrawing <= 0x7E)) << b;
    // the box-drawing and block characters, single and double
    const char32_t c = b >= 0x80 ? CP850_HIGH[b - 0x80] : 0;
    if (c >= 0x2500 && c <= 0x259F) {
      EXPECT_NE(f.lineDrawing, 0) << std::hex << unsigned(c);
    }
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(spelling, std::string(1, static_cast<char>(b)));
    }
  }
  struct Spelt {
    const char* utf8;
    const char* ascii;
  };
  for (const Spelt& s : {Spelt{"ä", "ae"}, Spelt{"ö", "oe"}, Spelt{"ü", "ue"}, Spelt{"Ä", "Ae"},
                         Spelt{"Ö", "Oe"}, Spelt{"Ü", "Ue"}, Spelt{"ß", "ss"}, Spelt{"é", "e"},
                         Spelt{"ç", "c"}, Spelt{"ñ", "n"}}) {
    // The table is in UTF-8 while asciiForm takes a code page 850 byte, so each letter is
    // converted first: "ä" becomes the single byte 0x84, spelt "ae".
    const std::string cp = utf8ToCp850(s.utf8);
    ASSERT_EQ(cp.size(), 1u);
    EXPECT_STREQ(asciiForm(static_cast<unsigned char>(cp[0])).spelling, s.ascii) << s.utf8;
  }
  struct Drawn {
    const char* utf8;
    char dec;
  };
  // Single and double lines share one code, since the VT100 set has single lines only: both "═"
  // and "─" give 'q'.
  for (const Drawn& d : {Drawn{"═", 'q'}, Drawn{"─", 'q'}, Drawn{"║", 'x'}, Drawn{"│", 'x'},
                         Drawn{"╔", 'l'}, Drawn{"╗", 'k'}, Drawn{"╚", 'm'}, Drawn{"╝", 'j'},
                         Drawn{"╠", 't'}, Drawn{"╣", 'u'}, Drawn{"╦", 'w'}, Drawn{"╩", 'v'},
                         Drawn{"╬", 'n'}, Drawn{"┼", 'n'}, Drawn{"┌", 'l'}, Drawn{"└", 'm'}}) {
    const std::string cp = utf8ToCp850(d.utf8);
    EXPECT_EQ(asciiForm(static_cast<unsigned char>(cp[0])).lineDrawing, d.dec) << d.utf8;
  }
}

// The notice names the size needed and the size now in lines that fit the
// window, as wide as the character set shows them, and says what to do
// wherever there is room: at 80 x 24, the usual default window, in full.
TEST(SizeNotice, NamesBothSizesAndWhatToDoInLinesThatFitTheWindow) {
  using con::Language;
  for (Language language : {Language::Both, Language::German, Language::English}) {
    for (Charset charset : {Charset::Utf8, Charset::Vt100}) {
      for (int cols = 1; cols <= 200; ++cols) {
        for (int rows : {1, 2, 5, 24, 25, 60, 1000}) {
          if (cols >= 80 && rows >= 25) continue;
          const std::vector<std::string> lines = tooSmallNotice(cols, rows, language, charset);
          ASSERT_FALSE(lines.empty());
          ASSERT_LE(static_cast<int>(lines.size()), rows) << cols << " x " << rows;
          std::string all;
          for (const std::string& line : lines) {
            std::string shown;
            for (char c : line) {
              const unsigned char b = static_cast<unsigned char>(c);
              if (charset == Charset::Vt100 && b >= 0x80 && !asciiForm(b).lineDrawing)
                shown += asciiForm(b).spelling;
              else shown += c;
            }
            ASSERT_LE(static_cast<int>(shown.size()), cols) << cols << " x " << rows << ": " << line;
            EXPECT_EQ(line.find('\n'), std::string::npos);
            all += line + "\n";
          }
          if (cols >= 2) {
            EXPECT_NE(all.find("80"), std::string::npos) << cols << " x " << rows << ": " << all;
          }
          // from 16 columns on, the size now is named too
          if (cols >= 16) {
            const std::string now = std::to_string(cols) + "x" + std::to_string(rows);
            const std::string spaced = std::to_string(cols) + " x " + std::to_string(rows);
            EXPECT_TRUE(all.find(now) != std::string::npos || all.find(spaced) != std::string::npos)
                << all;
          }
          // from 70 columns on, what to do (before a language is chosen,
          // where there are two rows for it)
          if (cols >= 70 && (rows >= 2 || language != Language::Both)) {
            EXPECT_NE(all.find("Esc"), std::string::npos) << cols << " x " << rows << ": " << all;
          }
        }
      }
    }
  }
  using Lines = std::vector<std::string>;
  auto cp = [](const Lines& utf8) {
    Lines out;
    for (const std::string& line : utf8) out.push_back(utf8ToCp850(line));
    return out;
  };
  EXPECT_EQ(tooSmallNotice(80, 24, Language::Both),
            cp({"Nötig 80 x 25 Zeichen, jetzt 80 x 24: bitte das Fenster vergrößern; Esc beendet.",
                "Needed 80 x 25 characters, now 80 x 24: please enlarge the window; Esc ends."}));
  EXPECT_EQ(tooSmallNotice(80, 24, Language::German),
            cp({"Das Fenster ist zu klein: nötig sind 80 x 25 Zeichen, jetzt sind es 80 x 24.",
                "Bitte das Fenster vergrößern; Esc beendet das Programm."}));
  EXPECT_EQ(tooSmallNotice(80, 24, Language::English),
            cp({"The window is too small: 80 x 25 characters are needed, it has 80 x 24.",
                "Please enlarge the window; Esc ends the program."}));
  EXPECT_EQ(tooSmallNotice(70, 20, Language::Both),
            cp({"Nötig 80 x 25, jetzt 70 x 20: Fenster vergrößern; Esc beendet.",
                "Needed 80 x 25, now 70 x 20: enlarge the window; Esc ends."}));
  EXPECT_EQ(tooSmallNotice(120, 1, Language::Both),
            cp({"Nötig 80 x 25, jetzt 120 x 1 / needed 80 x 25, now 120 x 1"}));
  EXPECT_EQ(tooSmallNotice(3, 3, Language::English), Lines{"80x"});
}

}  // namespace
}  // namespace qv
