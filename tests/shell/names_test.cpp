#include "shell/names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/headless.h"

namespace qv {
namespace {

// A name field with text from position 1, blanks elsewhere.
namensfeld field(const std::string& text) {
  namensfeld n;
  std::memset(n.v, ' ', sizeof n.v);
  for (size_t i = 0; i < text.size() && i < 31; ++i) n[static_cast<int>(i) + 1] = text[i];
  return n;
}

std::string text(const namensfeld& n) { return std::string(&n[1], 31); }
std::string padded(const std::string& s) { return s + std::string(31 - s.size(), ' '); }

TEST(Names, NormalForm) {
  const std::string letters31 = "abcdefghijklmnopqrstuvwxyzabcde";
  const std::string letters29 = letters31.substr(0, 29);
  const std::string capital29 = "A" + letters29.substr(1);
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"anna-lena", "Anna-Lena"},
      {"JOHN DOE", "John Doe"},
      {"mcDonald", "Mcdonald"},
      {"M. Rosa", "M. Rosa"},
      {"m rosa", "M. Osa"},              // a one-letter word gets its period where the R was
      {"anna b", "Anna B."},
      {"dr: who", "Dr. Who"},            // ':' is a period
      {"anna_lena", "Anna-Lena"},        // '_' is a hyphen
      {"Jo3hn", "Jo Hn"},                // digits become blanks
      {"Pl\x84tz", "Pl Tz"},             // so do umlauts (code page 850)
      {"J\x81rgen", "J. Gen"},
      {"ab\tcd", "Ab Cd"},
      {" anna", ""},                     // starts with a blank: empty
      {"Anna--Lena", "Anna"},            // two separators end the name
      {"Anna  Lena", "Anna"},
      {"Anna -Lena", "Anna"},
      {"Anna-", "Anna"},                 // a trailing hyphen goes
      {"Anna.", "Anna."},
      {"Anna.-Lena", "Anna.-Lena"},
      {"", ""},
      {letters31, "A" + letters31.substr(1)},
      {letters29 + " x", capital29},     // no room for a one-letter word at the end
      {letters29 + "-x", capital29},
      {letters31.substr(0, 30) + "-", "A" + letters31.substr(1, 29)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    namensfeld n = field(c.in);
    n[0] = 'x';
    n[32] = 'y';
    CLEAR_NAME(n);
    EXPECT_EQ(text(n), padded(c.out));
    EXPECT_EQ(n[0], ' ');
    EXPECT_EQ(n[32], ' ');
    CLEAR_NAME(n);  // the normal form stays as it is
    EXPECT_EQ(text(n), padded(c.out));
  }
}

TEST(Names, SwapTwiceGivesBothNamesBack) {
  const std::string full = "Anna-Lena Maria Von Der Heydenx";  // all 31 positions
  INITIALISIERE();
  X.name1 = field("anna-lena maria von der heydenx");
  X.name2 = field("m. rosa");
  NAMEOK(true);
  EXPECT_EQ(text(X.name1), padded("M. Rosa"));
  EXPECT_EQ(text(X.name2), full);
  NAMEOK(true);
  EXPECT_EQ(text(X.name1), full);
  EXPECT_EQ(text(X.name2), padded("M. Rosa"));
  NAMEOK(false);
  EXPECT_EQ(text(X.name1), full);
}

TEST(Names, PlayerFieldsOnTheConditionsScreen) {
  Headless h;
  con::use(h);
  INITIALISIERE();
  NORMALATTR = 0x1F;
  TEXTATTR = 0x1E;
  X.name1 = field("anna");
  X.name2 = field("JOHN DOE");
  SCHREIBE_NAME(false, true, false);
  EXPECT_EQ(con::screen().rowText(24, 38, 68), padded("John Doe"));
  EXPECT_EQ(con::screen().rowText(23, 38, 68), std::string(31, ' '));
  EXPECT_EQ(con::screen().at(38, 24).attr, 0x1F);
  EXPECT_EQ(TEXTATTR, 0x1E);
  SCHREIBE_NAME(true, true, true);
  EXPECT_EQ(con::screen().rowText(23, 38, 68), padded("John Doe"));
  EXPECT_EQ(con::screen().rowText(24, 38, 68), padded("Anna"));
  EXPECT_EQ(con::screen().rowText(24, 69, 80), std::string(12, ' '));

  SP_D = true;
  SCHREIBE_PC(true, false);
  EXPECT_EQ(con::screen().rowText(23, 38, 68), "*** Der Computer ***           ");
  EXPECT_EQ(con::screen().rowText(24, 38, 68), padded("Anna"));
  SP_D = false;
  SCHREIBE_PC(false, true);
  EXPECT_EQ(con::screen().rowText(24, 38, 68), "*** The computer ***           ");
  EXPECT_EQ(con::screen().rowText(23, 38, 68), "*** Der Computer ***           ");
  EXPECT_EQ(con::screen().scrolls, 0);
  SP_D = true;
}

}  // namespace
}  // namespace qv
