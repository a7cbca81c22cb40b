// A person's proposal typed into the code field of the board: the keys,
// the cursor, the completion and the answer.
#include <gtest/gtest.h>

#include <string>

#include "shell/clock.h"
#include "shell/guess_entry.h"
#include "shell/current_game.h"
#include "engine/scoring.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "shell/game_state.h"

namespace qv {
namespace {

using namespace std::string_literals;

// Extended keys as they arrive: 0, then the code.
std::string ext(int code) { return std::string(1, '\0') + static_cast<char>(code); }

const std::string LEFT = ext(75), RIGHT = ext(77), DEL = ext(83);

// First and last symbol of the arc a proposal may use. The arc runs from z on to 0: with y and b,
// the table below takes Y, 0 and b but refuses c and x.
struct Bogen {
  char erstes, letztes;
};

struct Entry {
  bool complete = false;
  std::string field;  // the code field on the screen
  int pos = 0;        // cursor position in the field, 1-based
  code proposal{};
  // No length up to 9 can score 99, so a case whose answer was never written fails.
  uint8_t P = 99, Z = 99;
  char key = 'x';
};

class GuessEntry : public ::testing::Test {
 protected:
  Headless h;
  std::string vorher;  // what the code field shows before the entry; empty: dots

  void SetUp() override {
    con::use(h);
    INITIALISIERE();
    REPARIERE();
    SP_D = SPRACHE_D = true;
  }

  // One call of LESE_CODE on row 9 of half 1 (or row 12 of half 2) with
  // the board's empty first guess in place; ends early when the keys run out.
  Entry run(const std::string& keys, Bogen bogen = {'0', '9'}, bool vacant = false, int nummer = 1,
            const std::string& secret = "2934", int half = 1) {
    X.erstes = bogen.erstes;
    X.letztes = bogen.letztes;
    X.laenge = static_cast<uint8_t>(secret.size());
    REPARIERE();
    X.leerzeichen = vacant;
    X.fest = 1;
    for (int i = 1; i <= 9; ++i) LOESUNG[i] = i <= X.laenge ? secret[i - 1] : ' ';
    ZAEHLE_LOESUNGSFARBEN(LOESUNG, LOESUNGSFARBEN);
    X2[1] = static_cast<uint16_t>((101 - X.laenge) / 2);
    X2[2] = static_cast<uint16_t>((141 - X.laenge) / 2);
    NUMMER = nummer;
    K = half == 1 ? 9 : 12;
    WX = static_cast<uint8_t>(X2[half]);
    WY = K;
    CLRSCR();
    GOTOXY(WX, WY);
    WRITE(vorher.empty() ? std::string(X.laenge, '.') : vorher);
    GOTOXY(WX, WY);
    gameClock().running = true;
    gameClock().guessingOnTurn = false;
    h.keys(keys);

    Entry e;
    for (int i = 1; i <= 9; ++i) e.proposal[i] = '?';
    try {
      LESE_CODE(half, e.proposal, e.P, e.Z, e.key);
      e.complete = true;
    } catch (const ScriptEnd&) {
    }
    e.field = con::screen().rowText(WY, WX, WX + X.laenge - 1);
    e.pos = con::screen().x - WX + 1;
    EXPECT_EQ(con::screen().y, WY);
    return e;
  }
};

// Entries the keys leave unfinished: what the field shows and where the
// cursor stands.
TEST_F(GuessEntry, KeysEditTheFieldAndMoveTheCursor) {
  struct Case {
    const char* what;
    std::string keys;
    Bogen bogen;
    bool vacant;
    const char* field;
    int pos;
  };
  const Case cases[] = {
      {"symbols fill from the left", "12", {'0', '9'}, false, "12..", 3},
      {"a symbol overwrites a filled position", "12" + LEFT + LEFT + "3", {'0', '9'}, false, "32..", 2},
      {"left from 1 goes to n", LEFT, {'0', '9'}, false, "....", 4},
      {"a symbol at n goes on to 1", LEFT + "7", {'0', '9'}, false, "...7", 1},
      {"ctrl-left", ext(115) + "7", {'0', '9'}, false, "...7", 1},
      {"alt-left", ext(155) + "7", {'0', '9'}, false, "...7", 1},
      {"key 5 is left", "\x05" "7", {'0', '9'}, false, "...7", 1},
      {"right", RIGHT + "7", {'0', '9'}, false, ".7..", 3},
      {"ctrl-right", ext(116) + "7", {'0', '9'}, false, ".7..", 3},
      {"alt-right", ext(157) + "7", {'0', '9'}, false, ".7..", 3},
      {"key 6 is right", "\x06" "7", {'0', '9'}, false, ".7..", 3},
      {"enter moves right", "\r7", {'0', '9'}, false, ".7..", 3},
      {"right from n goes to 1", LEFT + RIGHT + "7", {'0', '9'}, false, "7...", 2},
      {"enter at n does not take the entry", "123\r", {'0', '9'}, false, "123.", 1},
      {"backspace empties the position under the cursor, then left", "123" + LEFT + "\b", {'0', '9'}, false,
       "12..", 2},
      {"backspace at 1 goes to n", "1" + LEFT + "\b", {'0', '9'}, false, "....", 4},
      {"del empties, then right", "123" + LEFT + LEFT + DEL, {'0', '9'}, false, "1.3.", 3},
      {"alt-del", "123" + LEFT + LEFT + ext(163), {'0', '9'}, false, "1.3.", 3},
      {"extended 6", "123" + LEFT + LEFT + ext(6), {'0', '9'}, false, "1.3.", 3},
      {"extended 7", "123" + LEFT + LEFT + ext(7), {'0', '9'}, false, "1.3.", 3},
      {"comma", "123" + LEFT + LEFT + ",", {'0', '9'}, false, "1.3.", 3},
      {"key 127", "123" + LEFT + LEFT + "\x7f", {'0', '9'}, false, "1.3.", 3},
      {"other extended keys do nothing", ext('1') + ext(72) + ext(27) + "5", {'0', '9'}, false, "5...", 2},
      {"vacant sign keys without the vacant sign", " *+~", {'0', '9'}, false, "....", 1},
      {"vacant sign keys with the vacant sign", " *+", {'0', '9'}, true, "***.", 4},
      {"tilde with the vacant sign", "~", {'0', '9'}, true, "*...", 2},
      {"upper case is folded", "AbC", {'0', 'z'}, false, "abc.", 4},
      {"letters outside the arc 0..9", "a5Z", {'0', '9'}, false, "5...", 2},
      {"digits outside the arc 0..5", "965", {'0', '5'}, false, "5...", 2},
      {"an arc past z", "cx!Y0b", {'y', 'b'}, false, "y0b.", 4},
      {"other keys do nothing", "\x02\x01-/\t", {'0', '9'}, false, "....", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entry e = run(c.keys, c.bogen, c.vacant);
    EXPECT_FALSE(e.complete);
    EXPECT_EQ(e.field, c.field);
    EXPECT_EQ(e.pos, c.pos);
    EXPECT_TRUE(gameClock().guessingOnTurn);
    EXPECT_TRUE(gameClock().running);
  }
}

TEST_F(GuessEntry, DotsAreWrittenFromTheSecondTrialOn) {
  // As wide as the field, so a dot seen afterwards was written by LESE_CODE: trial 1 keeps the
  // marks, trial 2 replaces them.
  vorher = "####";
  Entry first = run("", {'0', '9'}, false, 1);
  EXPECT_EQ(first.field, "####");  // the board has written the first dots
  Entry second = run("", {'0', '9'}, false, 2);
  EXPECT_EQ(second.field, "....");
  EXPECT_EQ(second.pos, 1);
}

// The proposal is taken the moment no dot is left and answered at once.
TEST_F(GuessEntry, CompleteProposalsAreAnswered) {
  struct Case {
    const char* what;
    std::string keys;
    Bogen bogen;
    bool vacant;
    std::string secret;
    int half;
    const char* proposal;
    int P, Z;
    char key;
  };
  const Case cases[] = {
      {"without enter", "2473", {'0', '9'}, false, "2934", 1, "2473", 1, 2, '3'},
      {"the last dot filled after moving", LEFT + "4" + "123", {'0', '9'}, false, "2934", 1, "1234", 2, 1,
       '3'},
      {"solved", "2934", {'0', '9'}, false, "2934", 1, "2934", 4, 0, '4'},
      {"repeated symbols are taken", "0000", {'0', '9'}, false, "0123", 1, "0000", 1, 0, '0'},
      {"vacant signs", " 9+4", {'0', '9'}, true, "2934", 1, "*9*4", 2, 0, '4'},
      {"upper case", "ABDC", {'0', 'z'}, false, "abcd", 2, "abdc", 2, 2, 'c'},
      {"length 9 in the right half", "abcdefghi", {'a', 'z'}, false, "ihgfedcba", 2, "abcdefghi", 1, 8, 'i'},
      {"length 2", "ba", {'a', 'b'}, false, "ab", 1, "ba", 0, 2, 'a'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entry e = run(c.keys, c.bogen, c.vacant, 1, c.secret, c.half);
    ASSERT_TRUE(e.complete);
    const int n = static_cast<int>(c.secret.size());
    EXPECT_EQ(std::string(&e.proposal[1], n), c.proposal);
    for (int i = n + 1; i <= 9; ++i) EXPECT_EQ(e.proposal[i], ' ');
    EXPECT_EQ(e.P, c.P);
    EXPECT_EQ(e.Z, c.Z);
    EXPECT_EQ(e.key, c.key);
    EXPECT_EQ(e.field, c.proposal);
    const Screen& s = con::screen();
    EXPECT_EQ(s.at(X3[c.half], K).ch, '0' + c.P);
    EXPECT_EQ(s.at(X4[c.half], K).ch, '0' + c.Z);
    EXPECT_EQ(s.x, X4[c.half] + 1);  // after the Z just written
    EXPECT_FALSE(gameClock().guessingOnTurn);
    EXPECT_EQ(gameClock().running, c.P != n);  // the clock stops when solved
  }
}

TEST_F(GuessEntry, EscAndCtrlCAbandon) {
  for (const std::string& stop : {"\x1b"s, "\x03"s}) {
    Entry e = run("12" + stop + "34");
    ASSERT_TRUE(e.complete);
    EXPECT_EQ(e.key, 27);
    EXPECT_EQ(e.field, "12..");
    EXPECT_FALSE(gameClock().guessingOnTurn);
    EXPECT_FALSE(gameClock().running);
    EXPECT_EQ(READKEY(), '3');  // nothing read after the abandon
    EXPECT_EQ(READKEY(), '4');
  }
}

TEST_F(GuessEntry, TypingPositionSurvivesTheClock) {
  // Seconds pass between the keys while the clock keeps polling.
  h.keys("1").wait(2500).keys("2").wait(1200);
  // run appends its key behind those already queued, so the entry gets 1, 2 and 3 with waits
  // between. If the clock left the cursor elsewhere or used up a key, the field or the position
  // would differ.
  Entry e = run("3");
  EXPECT_EQ(e.field, "123.");
  EXPECT_EQ(e.pos, 4);
}

}  // namespace
}  // namespace qv
