/*
 * Checks console output, the conversion between UTF-8 and CP850, and the headless clock. The
 * screen tests install their own Headless with con::use before writing, then read cells, cursor
 * and scroll count back through con::screen(). The clock tests need no console and move time by
 * advance alone.
 */
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"

namespace qv {
namespace {

TEST(Cp850, LiteralsAreConvertedAtCompileTime) {
  // The literal is split before the e because the hex escape would otherwise take it as a further
  // digit.
  EXPECT_EQ("Größe"_cp, std::string_view("Gr\x94\xe1" "e"));
  EXPECT_EQ("╔═╗║█│"_cp, std::string_view("\xc9\xcd\xbb\xba\xdb\xb3"));
  EXPECT_EQ(cp850ToUtf8("\x84\x81\x94\xe1"), "äüöß");
  EXPECT_EQ(utf8ToCp850("Länge"), std::string("L\x84nge"));
}

TEST(Screen, WrapsAtColumn80AndScrollsOnlyPastTheLastRow) {
  Headless h;
  con::use(h);
  GOTOXY(79, 24);
  WRITE("ab");
  EXPECT_EQ(WHEREX(), 1);
  EXPECT_EQ(WHEREY(), 25);
  EXPECT_EQ(con::screen().scrolls, 0);
  GOTOXY(80, 25);
  WRITE("c");  // the last cell: the console wraps past it and scrolls
  EXPECT_EQ(con::screen().scrolls, 1);
  EXPECT_EQ(con::screen().at(80, 24).ch, 'c');
  GOTOXY(5, 25);
  WRITELN("x");
  EXPECT_EQ(con::screen().scrolls, 2);
}

TEST(Screen, ControlCharactersMoveTheCursor) {
  Headless h;
  con::use(h);
  GOTOXY(10, 3);
  // a and b land in columns 10 and 11, backspace lets c overwrite b, and the return puts d in
  // column 1.
  WRITE("ab\bc\rd");
  EXPECT_EQ(con::screen().rowText(3, 1, 12), "d        ac ");
  TEXTATTR = 0x1E;
  WRITE("\x07");
  EXPECT_EQ(con::screen().bells, 1);
  CLRSCR();
  EXPECT_EQ(con::screen().at(80, 25).attr, 0x1E);
  EXPECT_EQ(WHEREX(), 1);
}

TEST(HeadlessClock, AdvancesAcrossMidnightAndMonthEnds) {
  Headless h;
  h.setClock({2024, 2, 28, 0, 23, 59, 59, 50});
  EXPECT_EQ(h.clock().weekday, 3);  // a Wednesday
  h.advance(1000);
  EXPECT_EQ(h.clock().day, 29);
  EXPECT_EQ(h.clock().hour, 0);
  EXPECT_EQ(h.clock().second, 0);
  EXPECT_EQ(h.clock().hundredths, 50);
  h.setClock({2023, 12, 31, 0, 23, 59, 59, 99});
  h.advance(10);
  EXPECT_EQ(h.clock().year, 2024);
  EXPECT_EQ(h.clock().month, 1);
  EXPECT_EQ(h.clock().day, 1);
  EXPECT_EQ(h.clock().weekday, 1);  // a Monday
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(HeadlessClock, MillisecondsAddUpToHundredths) {
  Headless h;
  h.setClock({2026, 1, 1, 4, 12, 0, 0, 0});
  // The 5 ms left over from 25 must be kept: 5 more complete the third hundredth.
  for (int i = 0; i < 25; ++i) h.advance(1);
  EXPECT_EQ(h.clock().hundredths, 2);
  h.advance(5);
  EXPECT_EQ(h.clock().hundredths, 3);
}

}  // namespace
}  // namespace qv
