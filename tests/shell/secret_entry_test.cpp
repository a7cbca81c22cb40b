// The secret typed by a person for another person: what is refused, the
// forced last symbol, Backspace, and the field entered backwards.
#include "shell/secret_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/headless.h"
#include "tests/shell/test_support.h"

namespace qv {
namespace {

using shelltest::codeOf;
using shelltest::useConditions;

struct Conditions {
  char first, last;
  int length;
  bool repetitions;
};

class SecretEntry : public ::testing::Test {
 protected:
  Headless h;

  void SetUp() override { con::use(h); }

  // The conditions, the field with dots (or with an earlier secret when
  // entered backwards) and the cursor on its first cell, as the editor
  // leaves them.
  void prepare(const Conditions& c, const std::string& earlier = "") {
    useConditions(c.first, c.last, c.length, c.repetitions);
    LOESUNG = codeOf(std::string(9, 'x'));
    CLRSCR();
    GOTOXY(46, 18);
    WRITE(std::string(X.laenge, '.'));
    ZURUECK = !earlier.empty();
    if (ZURUECK) {
      LOESUNG = codeOf(earlier);
      GOTOXY(46, 18);
      WRITE(earlier);
    }
    GOTOXY(46, 18);
  }

  // Runs the entry on the keys; false when it still waits for a key.
  bool run(const std::string& keys, char& key) {
    h.keys(keys);
    key = '?';
    try {
      LESE_LSG(LOESUNG, key);
    } catch (const ScriptEnd&) {
      return false;
    }
    return true;
  }

  std::string field() const { return con::screen().rowText(18, 46, 55); }
  std::string secret() const { return std::string(&LOESUNG[1], 9); }
};

const std::string EXT_1 = std::string(1, '\0') + '1';  // an extended key whose code is '1'

TEST_F(SecretEntry, TypedSecrets) {
  const Conditions digits{'0', '9', 4, false}, digitsRep{'0', '9', 4, true}, oneToThree{'1', '3', 3, false},
      zeroToThree{'0', '3', 4, false}, letters{'a', 'f', 4, false}, twoSymbols{'0', '1', 2, false},
      wrapped{'y', 'b', 5, false};
  struct Case {
    const char* what;
    Conditions c;
    std::string keys;
    std::string secret;  // positions 1..9
    char key;            // the key it ends with
    std::string field;   // columns 46..55 of row 18
  };
  const Case cases[] = {
      {"four different digits", digits, "1234", "1234     ", '4', "1234      "},
      {"a repeated symbol is refused", digits, "11213234", "1234     ", '4', "1234      "},
      {"repetitions allowed", digitsRep, "1121", "1121     ", '1', "1121      "},
      {"upper case is folded", letters, "FaDb", "fadb     ", 'b', "fadb      "},
      {"symbols outside the arc are refused", letters, "g9zA:~ BCD", "abcd     ", 'd', "abcd      "},
      {"an extended key is refused with its code", digits, EXT_1 + "2" + EXT_1 + "345", "2345     ", '5',
       "2345      "},
      {"the last symbol follows from the others", oneToThree, "31", "312      ", '1', "312       "},
      {"the missing symbol is found on a second walk", zeroToThree, "103", "1032     ", '3', "1032      "},
      {"the last one of the arc is missing", zeroToThree, "201", "2013     ", '1', "2013      "},
      {"one symbol typed of two", twoSymbols, "1", "10       ", '1', "10        "},
      {"an arc past z", wrapped, "0yz1b", "0yz1b    ", 'b', "0yz1b     "},
      {"Backspace clears the previous position", digits, "12\b345", "1345     ", '5', "1345      "},
      {"Backspace twice", digits, "123\b\b\b4567", "4567     ", '7', "4567      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare(c.c);
    char key;
    ASSERT_TRUE(run(c.keys, key));
    EXPECT_EQ(secret(), c.secret);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(field(), c.field);
    EXPECT_EQ(con::screen().x, 46 + c.c.length);
    EXPECT_EQ(con::screen().y, 18);
    EXPECT_TRUE(h.scriptEmpty());
  }
}

TEST_F(SecretEntry, LeavingTheField) {
  struct Case {
    const char* what;
    std::string keys;
    char key;
    std::string field;
  };
  const Case cases[] = {
      {"Backspace on the first position", "\b", 8, "....  "},
      {"Backspace back to the first position", "12\b\b\b", 8, "....  "},
      {"Esc", "12\x1b", 27, "12..  "},
      {"Ctrl-C", "1\x03", 3, "1...  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare({'0', '9', 4, false});
    char key;
    ASSERT_TRUE(run(c.keys, key));
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(con::screen().rowText(18, 46, 51), c.field);
    EXPECT_TRUE(h.scriptEmpty());
  }
}

TEST_F(SecretEntry, WaitsOnThePositionToBeTyped) {
  prepare({'0', '9', 4, false});
  char key;
  // after Backspace position 2 is typed again; a repeated 1 leaves it waiting
  EXPECT_FALSE(run("12\b1", key));
  EXPECT_EQ(field().substr(0, 5), "1... ");
  EXPECT_EQ(con::screen().x, 47);
  EXPECT_EQ(con::screen().y, 18);
}

// Entered backwards from the choice menu, the last typed position is typed
// again; the forced last symbol is filled in anew.
TEST_F(SecretEntry, EnteredBackwards) {
  struct Case {
    const char* what;
    Conditions c;
    std::string earlier;
    std::string keysBefore;    // typed before the check of the waiting field
    std::string waitingField;  // columns 46.. while it waits
    int waitingColumn;
    std::string keys;  // the rest
    std::string secret;
  };
  const Case cases[] = {
      {"the last position", {'0', '9', 4, false}, "1234", "", "123.", 49, "9", "1239"},
      {"the last position refuses the others", {'0', '9', 4, false}, "1234", "1", "123.", 49, "4", "1234"},
      {"further back with Backspace", {'0', '9', 4, false}, "1234", "\b", "12..", 48, "85", "1285"},
      {"the forced last symbol", {'1', '3', 3, false}, "312", "", "3..", 47, "2", "321"},
      {"length two over two symbols", {'0', '1', 2, false}, "10", "", "..", 46, "0", "01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare(c.c, c.earlier);
    char key;
    EXPECT_FALSE(run(c.keysBefore, key));
    EXPECT_EQ(field().substr(0, c.earlier.size()), c.waitingField);
    EXPECT_EQ(con::screen().x, c.waitingColumn);
    prepare(c.c, c.earlier);
    ASSERT_TRUE(run(c.keysBefore + c.keys, key));
    EXPECT_EQ(std::string(&LOESUNG[1], c.c.length), c.secret);
    EXPECT_EQ(field().substr(0, c.earlier.size()), c.secret);
    EXPECT_EQ(LOESUNG[c.c.length + 1], ' ');
    EXPECT_TRUE(h.scriptEmpty());
  }
  prepare({'0', '9', 4, false}, "1234");
  char key;
  ASSERT_TRUE(run("\b\b\b\b", key));  // back over the first position: the field is left
  EXPECT_EQ(key, 8);
  EXPECT_EQ(field().substr(0, 4), "....");
}

}  // namespace
}  // namespace qv
