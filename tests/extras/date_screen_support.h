// Helpers for the tests of the date screens: running a screen until it is
// left or waits for a key the script does not have, screen rows against
// goldens that mark the highlighted pieces, and a headless clock that
// counts how often it was asked to change.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"

namespace qv::datetest {

// The headless clock, with a count of the attempts to set it.
struct CountingClock : Headless {
  int setDates = 0, setTimes = 0;
  void setDate(int year, int month, int day) override {
    ++setDates;
    Headless::setDate(year, month, day);
  }
  void setTime(int hour, int minute, int second, int hundredths) override {
    ++setTimes;
    Headless::setTime(hour, minute, second, hundredths);
  }
};

// A clock reading to the second, for comparisons.
struct Clock {
  int y, m, d, h, mi, s;
  bool operator==(const Clock&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Clock& c) {
  return o << c.y << "-" << c.m << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
}
inline Clock clockOf(const DateTime& t) {
  return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

inline DateTime at(int year, int month, int day, int hour = 10, int minute = 20, int second = 30,
                   int hundredths = 0) {
  DateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  t.hundredths = hundredths;
  return t;
}

// A key script: values 0..255 are key bytes, a negative value -c is the
// extended key with code c, and pause(ms) lets the clock run.
constexpr int PAUSE = 1 << 20;
constexpr int pause(int ms) { return PAUSE + ms; }
inline void script(Headless& h, const std::vector<int>& keys) {
  for (int k : keys) {
    if (k >= PAUSE) h.wait(static_cast<unsigned>(k - PAUSE));
    else if (k < 0) h.ext(-k);
    else h.keys(std::string(1, static_cast<char>(k)));
  }
}

// Runs a screen: true when it was left, false when it still waited for a
// key at the end of the script.
template <class F>
bool run(F&& screen) {
  try {
    screen();
  } catch (const ScriptEnd&) {
    return false;
  }
  return true;
}

inline std::pair<int, int> cursor() { return {WHEREX(), WHEREY()}; }

// The digit positions of the date screens, as cursor cells (column, row).
using Cell2 = std::pair<int, int>;
constexpr Cell2 YEAR_1000{37, 18}, YEAR_100{38, 18}, YEAR_10{39, 18}, YEAR_1{40, 18};
constexpr Cell2 MONTH_10{37, 19}, MONTH_1{38, 19}, DAY_10{37, 20}, DAY_1{38, 20};
constexpr Cell2 HOUR_10{37, 23}, HOUR_1{38, 23}, MINUTE_10{37, 24}, MINUTE_1{38, 24};
constexpr Cell2 SECOND_10{37, 25}, SECOND_1{38, 25};

// Key codes as the scripts write them.
constexpr int UP = -72, DOWN = -80, LEFT = -75, RIGHT = -77, F1 = -59;

// Row text as UTF-8, columns from..to.
inline std::string row(int r, int from = 1, int to = SCREEN_COLS) {
  return cp850ToUtf8(con::screen().rowText(r, from, to));
}

// Rows first..last as UTF-8.
inline std::vector<std::string> rows(int first, int last) {
  std::vector<std::string> out;
  for (int r = first; r <= last; ++r) out.push_back(row(r));
  return out;
}

// Compares rows first.. with goldens in UTF-8, in which {...} marks the
// pieces written in the highlight attribute; all other cells up to column
// 80 are blanks or text in the standard attribute.
inline void expectRows(int first, const std::vector<std::string>& golden, uint8_t normal,
                       uint8_t hervor) {
  for (std::size_t i = 0; i < golden.size(); ++i) {
    const int r = first + static_cast<int>(i);
    SCOPED_TRACE("row " + std::to_string(r));
    std::string text;
    std::vector<bool> highlighted;
    bool inside = false;
    for (char c : utf8ToCp850(golden[i])) {
      if (c == '{' || c == '}') {
        inside = c == '{';
        continue;
      }
      text += c;
      highlighted.push_back(inside);
    }
    ASSERT_LE(text.size(), 80u);
    EXPECT_EQ(row(r), cp850ToUtf8(text + std::string(80 - text.size(), ' ')));
    for (int c = 1; c <= 80; ++c) {
      const bool h = c <= static_cast<int>(text.size()) && highlighted[c - 1];
      EXPECT_EQ(con::screen().at(c, r).attr, h ? hervor : normal) << "column " << c;
    }
  }
}

}  // namespace qv::datetest
