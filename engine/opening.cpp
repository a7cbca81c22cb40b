// The opening patterns of the computer's first guess, and the hint the
// board shows from them.
#include "engine/opening.h"

#include <array>

#include "engine/random.h"
#include "engine/game_types.h"

namespace qv {

namespace {

// Patterns by code length 2..9 and ranges of the number of symbols f.
// Letters A, B, C, .. are pattern symbols 1, 2, 3, ..; a pattern lists its
// letters in order of first use.
constexpr const char* WITH_REPETITIONS[8] = {
    /* 2 */ "2-36: AB",  // f = 2 is drawn: AA or AB
    /* 3 */ "2-3: AAB; 4-36: ABC",
    /* 4 */ "2-3: AAAB; 4-5: AABC; 6: AABB; 7-11: ABCD; 12: AABC; 13: ABCD; 14: AABC; "
            "15: ABCD; 16: AABC; 17-36: ABCD",
    /* 5 */ "2: AAAAB; 3-4: AAABC; 5: AABBC; 6: AABCD; 7: AABBC; 8-10: AABCD; "
            "11-20: ABCDE; 21-26: AABCD; 27-36: ABCDE",
    /* 6 */ "2: AAAAAB; 3: AAAABC; 4: AAABBC; 5: AABBCC; 6: AAABBC; 7-9: AABBCC; "
            "10-12: AABBCD; 13-15: AABCDE; 16-27: ABCDEF; 28-31: AABCDE; "
            "32-36: ABCDEF",
    /* 7 */ "2: AAAAAAB; 3: AAAABBC; 4-5: AAABBCC; 6: AABBCCD; 7: AAABBBC; 8: AAABBCC; "
            "9: AABBCCD; 10: AABBCDE; 11-13: AABBCCD; 14-15: ABCDEFG; 16-17: AABBCDE; "
            "18-21: AABCDEF; 22-33: ABCDEFG; 34-35: AABBCDE; 36: ABCDEFG",
    /* 8 */ "2: AAAAAABB; 3: AAAAABBC; 4: AAAABBCD; 5: AAAABBBB; 6: AAABBBCC; "
            "7: AAABBBCD; 8-11: AABBCCDD; 12: AABBCCDE; 13-15: AABBCCDD; "
            "16-17: AABCDEFG; 18: AABBCCDE; 19-21: ABCDEFGH; 22-24: AABBCDEF; "
            "25-28: AABCDEFG; 29-36: ABCDEFGH",
    /* 9 */ "2: AAAAAAABB; 3: AAAAAABBC; 4: AAAAABBCD; 5: AAAABBBBC; 6-7: AAABBBCCC; "
            "8: AAABBCCDE; 9: AAABBBCCD; 10-12: AAABBCCDD; 13-15: AABBCCDDE; "
            "16-17: AABBCCDEF; 18: ABCDEFGHI; 19-20: AABBCDEFG; 21-23: AABCDEFGH; "
            "24-28: ABCDEFGHI; 29-31: AABBCDEFG; 32-36: AABCDEFGH",
};

// Used when repetitions is false, yet its patterns may still repeat a letter: length 4 with 7
// symbols gives AABC. As in the other table, the ranges of a row have to cover 2 to 36 without a
// gap, since a number of symbols left out would keep an empty pattern.
constexpr const char* WITHOUT_REPETITIONS[8] = {
    /* 2 */ "2-36: AB",
    /* 3 */ "2-4: AAB; 5-36: ABC",
    /* 4 */ "2-3: AAAB; 4-5: AABB; 6: ABCD; 7: AABC; 8-18: ABCD; 19: AABC; "
            "20-36: ABCD",
    /* 5 */ "2: AAAAB; 3-4: AAABC; 5: ABCDE; 6: AAABC; 7: AAABB; 8: AABCD; 9: AABBC; "
            "10: ABCDE; 11-12: AABCD; 13-20: ABCDE; 21-29: AABCD; 30-36: ABCDE",
    /* 6 */ "2: AAAAAB; 3: AAAABC; 4: AAABBC; 5: AABBCC; 6: ABCDEF; 7: AABBCC; "
            "8: AAABBB; 9: AAABCD; 10: ABCDEF; 11-12: AABCDE; 13: ABCDEF; 14: AABCDE; "
            "15: ABCDEF; 16-18: AABCDE; 19-30: ABCDEF; 31-34: AABCDE; 35-36: ABCDEF",
    /* 7 */ "2: AAAAAAB; 3: AAAABBC; 4-5: AAABBCC; 6: AABBCCD; 7: ABCDEFG; 8: AAABBCD; "
            "9: AABCDEF; 10: AAABCDE; 11: AAAABCD; 12: AAAABBC; 13: AAABCDE; "
            "14: ABCDEFG; 15-16: AABCDEF; 17-21: ABCDEFG; 22-24: AABCDEF; "
            "25-36: ABCDEFG",
    /* 8 */ "2: AAAAAABB; 3: AAAAABBC; 4: AAAABBCD; 5: AAAABBBB; 6: AAABBBCC; "
            "7: AAABBBCD; 8: ABCDEFGH; 9: AABBCCDD; 10: AAAABBBC; 11: AAABBCDE; "
            "12: AAAABBCD; 13: AAABCDEF; 14: ABCDEFGH; 15-16: AABCDEFG; "
            "17-19: ABCDEFGH; 20-21: AABCDEFG; 22-26: ABCDEFGH; 27: AAABCDEF; "
            "28: ABCDEFGH; 29-32: AABCDEFG; 33-36: ABCDEFGH",
    /* 9 */ "2: AAAAAAABB; 3: AAAAAABBC; 4: AAAAABBCD; 5: AAAABBBBC; 6-7: AAABBBCCC; "
            "8: AAABBCCDE; 9: ABCDEFGHI; 10: AAAABBCDE; 11: AAABCDEFG; 12: AAAABBCDE; "
            "13: AAAAABCDE; 14: AAABCDEFG; 15: AAAABCDEF; 16: AAAAABCDE; "
            "17: AAABCDEFG; 18: ABCDEFGHI; 19-20: AABCDEFGH; 21-22: ABCDEFGHI; "
            "23: AAABCDEFG; 24: ABCDEFGHI; 25-27: AABCDEFGH; 28-34: ABCDEFGHI; "
            "35: AAABCDEFG; 36: ABCDEFGHI",
};

// With the vacant sign and two symbols (from length 4 on), in both tables.
constexpr const char* FILLER[10] = {
    "", "", "", "", "AAA*", "AAAB*", "AAAAB*", "AAAAAB*", "AAAAAAB*", "AAAAAAAB*",
};

// Lengths and symbol counts index directly, hence 10 and 37 entries; those for 0 and 1 stay empty
// and are handled before any lookup.
struct Table {
  // [repetitions][n][f]
  std::array<std::array<std::array<std::string, 37>, 10>, 2> pattern;
};

// Moves the caller's pointer past the digits, so parsing resumes at the character after them;
// without a digit the result is 0 and the pointer stays put.
int number(const char*& c) {
  int v = 0;
  while (*c >= '0' && *c <= '9') v = v * 10 + (*c++ - '0');
  return v;
}

// One row: "lo-hi: PATTERN; f: PATTERN; ..."
void parseRow(const char* c, std::array<std::string, 37>& row) {
  // Each round must consume an entry. A character the row format does not know, such as '*', would
  // never be stepped over and the loop would not end; the patterns with '*' are therefore kept in
  // FILLER, which is not parsed.
  while (*c) {
    while (*c == ' ' || *c == ';') ++c;
    if (!*c) break;
    const int lo = number(c);
    // A single number is a range of one: "6: AABB" fills entry 6 only, "7-11: ABCD" fills entries
    // 7 to 11.
    int hi = lo;
    if (*c == '-') hi = number(++c);
    while (*c == ':' || *c == ' ') ++c;
    std::string p;
    while (*c >= 'A' && *c <= 'I') p += *c++;
    for (int f = lo; f <= hi && f <= 36; ++f) row[f] = p;
  }
}

// The rows are parsed once, at the first call; the static object lives on, so the reference stays
// valid.
const Table& table() {
  static const Table t = [] {
    Table r;
    for (int n = 2; n <= 9; ++n) {
      parseRow(WITHOUT_REPETITIONS[n - 2], r.pattern[0][n]);
      parseRow(WITH_REPETITIONS[n - 2], r.pattern[1][n]);
    }
    return r;
  }();
  return t;
}

}  // namespace

std::string ANFANGSMUSTER(uint8_t n, uint8_t f, bool repetitions, bool filler, RandomStream* random) {
  if (f == 0 || n == 0 || n > 9 || f > 36) return {};
  if (f == 1) return std::string(n, 'A');
  if (n == 1) return "A";
  if (filler && f == 2 && n >= 4) return FILLER[n];
  if (n == 2 && f == 2 && repetitions) return random->below(2) == 0 ? "AA" : "AB";
  return table().pattern[repetitions ? 1 : 0][n][f];
}

std::string INIT_MUSTER(uint8_t n, uint8_t f, bool repetitions, bool filler, const Arr<char, 0, 36>& symbols) {
  const std::string blank(12, ' ');
  if (n == 0 || f == 0 || n > 9 || (n == 2 && f == 2 && repetitions)) return blank;
  const std::string p = ANFANGSMUSTER(n, f, repetitions, filler, nullptr);
  if (p.size() != n) return blank;
  std::string s(9 - n, ' ');
  s += '(';
  for (char c : p) s += (c == '*') ? '*' : symbols[c - 'A' + 1];
  s += ") ";
  return s;
}

}  // namespace qv
