#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qv {
namespace {

using Keys = std::vector<int>;
constexpr int OTHER = KeyDecoder::OTHER_KEY;

Keys ext(int code) { return {0, code}; }

Keys drain(KeyDecoder& d) {
  Keys k;
  while (d.hasKey()) k.push_back(d.take());
  return k;
}

// All bytes in one read, then long enough for any timeout.
Keys decodeAll(std::string_view bytes, unsigned char erase = 127, bool utf8 = false) {
  KeyDecoder d(erase);
  d.setUtf8(utf8);
  d.feed(bytes, 1000);
  d.tick(1000 + KeyDecoder::ESC_TIMEOUT_MS);
  return drain(d);
}

struct Case {
  const char* name;
  std::string bytes;
  Keys keys;
};

void expectCases(const std::vector<Case>& cases, unsigned char erase = 127, bool utf8 = false) {
  for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes, erase, utf8), c.keys) << c.name;
}

TEST(KeyDecoder, TheCursorAndFunctionKeysOfTheKeyTable) {
  expectCases({
      {"Up", "\x1b[A", ext(72)},           {"Up SS3", "\x1bOA", ext(72)},
      {"Ctrl-Up", "\x1b[1;5A", ext(141)},  {"Alt-Up", "\x1b[1;3A", ext(152)},
      {"Down", "\x1b[B", ext(80)},         {"Down SS3", "\x1bOB", ext(80)},
      {"Ctrl-Down", "\x1b[1;5B", ext(145)}, {"Alt-Down", "\x1b[1;3B", ext(160)},
      {"Right", "\x1b[C", ext(77)},        {"Right SS3", "\x1bOC", ext(77)},
      {"Ctrl-Right", "\x1b[1;5C", ext(116)}, {"Alt-Right", "\x1b[1;3C", ext(157)},
      {"Left", "\x1b[D", ext(75)},         {"Left SS3", "\x1bOD", ext(75)},
      {"Ctrl-Left", "\x1b[1;5D", ext(115)}, {"Alt-Left", "\x1b[1;3D", ext(155)},
      {"PgUp", "\x1b[5~", ext(73)},        {"Shift-PgUp", "\x1b[5;2~", ext(176)},
      {"Ctrl-PgUp", "\x1b[5;5~", ext(132)}, {"Alt-PgUp", "\x1b[5;3~", ext(153)},
      {"PgDn", "\x1b[6~", ext(81)},        {"Shift-PgDn", "\x1b[6;2~", ext(184)},
      {"Ctrl-PgDn", "\x1b[6;5~", ext(118)}, {"Alt-PgDn", "\x1b[6;3~", ext(161)},
      {"Del", "\x1b[3~", ext(83)},         {"Alt-Del", "\x1b[3;3~", ext(163)},
      {"F1", "\x1bOP", ext(59)},           {"F1 CSI", "\x1b[11~", ext(59)},
      {"Shift-F1", "\x1b[1;2P", ext(84)},  {"Ctrl-F1", "\x1b[1;5P", ext(94)},
      {"Alt-F1", "\x1b[1;3P", ext(104)},
      {"F4", "\x1bOS", ext(62)},           {"F4 CSI", "\x1b[14~", ext(62)},
      {"Shift-F4", "\x1b[1;2S", ext(87)},  {"Ctrl-F4", "\x1b[1;5S", ext(97)},
      {"Alt-F4", "\x1b[1;3S", ext(107)},
      {"F6", "\x1b[17~", ext(64)},         {"Shift-F6", "\x1b[17;2~", ext(89)},
      {"Ctrl-F6", "\x1b[17;5~", ext(99)},  {"Alt-F6", "\x1b[17;3~", ext(109)},
  });
}

TEST(KeyDecoder, ModifierParameterCombinesShiftAltAndCtrl) {
  // Parameter 1 + Shift + 2 Alt + 4 Ctrl; with several modifiers Alt counts
  // before Ctrl before Shift. The other forms of a key take them too.
  expectCases({
      {"Shift-Up has no code of its own", "\x1b[1;2A", ext(72)},
      {"Shift-Alt-Up", "\x1b[1;4A", ext(152)},
      {"Shift-Ctrl-Up", "\x1b[1;6A", ext(141)},
      {"Ctrl-Alt-Left", "\x1b[1;7D", ext(155)},
      {"Shift-Ctrl-Alt-Right", "\x1b[1;8C", ext(157)},
      {"Shift-Ctrl-PgUp", "\x1b[5;6~", ext(132)},
      {"Shift-Alt-PgDn", "\x1b[6;4~", ext(161)},
      {"Ctrl-Del", "\x1b[3;5~", ext(147)},
      {"Shift-F1 in the old SS3 form", "\x1bO2P", ext(84)},
      {"Ctrl-F1 CSI 11", "\x1b[11;5~", ext(94)},
      {"Alt-F4 CSI 14", "\x1b[14;3~", ext(107)},
      {"Shift-Ctrl-F6", "\x1b[17;6~", ext(99)},
  });
}

TEST(KeyDecoder, FurtherKeysGetThePcCodes) {
  expectCases({
      {"Home", "\x1b[H", ext(71)},        {"Home SS3", "\x1bOH", ext(71)},
      {"Home vt", "\x1b[1~", ext(71)},    {"Ctrl-Home", "\x1b[1;5H", ext(119)},
      {"End", "\x1b[F", ext(79)},         {"End vt", "\x1b[4~", ext(79)},
      {"Insert", "\x1b[2~", ext(82)},     {"F2", "\x1bOQ", ext(60)},
      {"F3", "\x1bOR", ext(61)},          {"F5", "\x1b[15~", ext(63)},
      {"F7", "\x1b[18~", ext(65)},        {"F10", "\x1b[21~", ext(68)},
      {"F11", "\x1b[23~", ext(133)},      {"Ctrl-F12", "\x1b[24;5~", ext(138)},
      {"F1 of a text console", "\x1b[[A", ext(59)},
      {"F5 of a text console", "\x1b[[E", ext(63)},
      {"Shift-Tab", "\x1b[Z", ext(15)},
      {"Alt-x", "\x1bx", ext(45)},        {"Alt-X", "\x1bX", ext(45)},
      {"Alt-q", "\x1bq", ext(16)},        {"Alt-m", "\x1bm", ext(50)},
      {"Alt-1", "\x1b" "1", ext(120)},    {"Alt-0", "\x1b" "0", ext(129)},
      {"Alt-!", "\x1b!", ext(120)},       {"Alt-space", "\x1b ", ext(OTHER)},
      {"Alt-Backspace", "\x1b\x7f", ext(14)},
      {"Alt-Enter", "\x1b\r", ext(28)},
      {"keypad Enter", "\x1bOM", Keys{13}},
      {"keypad 7", "\x1bOw", Keys{'7'}},
  });
}

TEST(KeyDecoder, UnknownSequencesAreReadWhole) {
  expectCases({
      {"unknown tilde key", "\x1b[99~x", Keys{0, OTHER, 'x'}},
      {"meta modifier", "\x1b[1;9A", ext(OTHER)},
      {"device attributes", "\x1b[?1;2c", ext(OTHER)},
      {"paste start", "\x1b[200~ab", Keys{0, OTHER, 'a', 'b'}},
      {"intermediate byte", "\x1b[0 q", ext(OTHER)},
      {"SS3 with a parameter", "\x1bO5Z", ext(OTHER)},
      {"two in a row", "\x1b[98~\x1b[97~", Keys{0, OTHER, 0, OTHER}},
      {"broken off by a control byte", "\x1b[1\x03", Keys{0, OTHER, 3}},
      {"Esc [ and a control byte", "\x1b[\r", Keys{0, 26, 13}},
      {"cut after 32 bytes", "\x1b[" + std::string(32, '1'), Keys{0, OTHER, '1', '1'}},
  });
}

TEST(KeyDecoder, PlainBytesAndTheEraseCharacter) {
  std::vector<Case> common = {
      {"letters", "aZ9", Keys{'a', 'Z', '9'}},
      {"Enter", "\r", Keys{13}},
      {"line feed stays", "\n", Keys{10}},
      {"Ctrl-C", "\x03", Keys{3}},
      {"Ctrl-H", "\x08", Keys{8}},
      {"Tab", "\t", Keys{9}},
      {"code page 850 bytes", "\x84\xe1", Keys{0x84, 0xE1}},
      {"Ctrl-@ is an extended key", std::string(1, '\0') + "a", Keys{0, 3, 'a'}},
  };
  expectCases(common, 127);
  expectCases(common, 8);
  expectCases({{"erase 127 is Backspace", "\x7f", Keys{8}}}, 127);
  expectCases({{"127 stays when erase is Ctrl-H", "\x7f", Keys{127}}}, 8);
  expectCases({{"another erase character", "\x15\x7f", Keys{8, 127}}}, 0x15);
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder d;
  d.feed("\x1b", 100);
  EXPECT_FALSE(d.hasKey());
  EXPECT_EQ(d.msUntilTimeout(110), 15);
  d.tick(124);
  EXPECT_FALSE(d.hasKey());
  d.tick(125);
  EXPECT_EQ(drain(d), Keys{27});
  EXPECT_EQ(d.msUntilTimeout(125), -1);

  // Esc then, too late to be one sequence, the bytes of a cursor key.
  d.feed("\x1b", 200);
  d.tick(230);
  d.feed("[A", 240);
  EXPECT_EQ(drain(d), (Keys{27, '[', 'A'}));
}

TEST(KeyDecoder, EscEsc) {
  KeyDecoder d;
  d.feed("\x1b\x1b", 0);
  EXPECT_EQ(drain(d), Keys{27});  // the first is known at once
  d.tick(25);
  EXPECT_EQ(drain(d), Keys{27});
  EXPECT_EQ(decodeAll("\x1b\x1b[A"), (Keys{27, 0, 72}));
  EXPECT_EQ(decodeAll("\x1b\x03"), (Keys{27, 3}));
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
  struct Split {
    std::vector<std::pair<std::string, uint64_t>> reads;
    Keys keys;
  };
  const std::vector<Split> splits = {
      {{{"\x1b", 0}, {"[A", 5}}, ext(72)},
      {{{"\x1b[", 0}, {"1;5", 10}, {"A", 30}}, ext(141)},  // each part within the timeout
      {{{"\x1bO", 0}, {"P", 20}}, ext(59)},
      {{{"x\x1b[1", 0}, {"7;2~y", 3}}, Keys{'x', 0, 89, 'y'}},
      {{{"\x1b[", 0}, {"[", 1}, {"B", 2}}, ext(60)},
  };
  for (const Split& s : splits) {
    KeyDecoder d;
    for (const auto& [bytes, ms] : s.reads) {
      d.tick(ms);  // as the terminal does before each read
      d.feed(bytes, ms);
    }
    EXPECT_EQ(drain(d), s.keys) << s.reads[0].first;
    EXPECT_EQ(d.msUntilTimeout(100), -1);
  }
}

TEST(KeyDecoder, BrokenOffSequencesBecomeOneKeyAtTheTimeout) {
  const std::vector<Case> cases = {
      {"Esc [", "\x1b[", ext(26)},
      {"Esc O", "\x1bO", ext(24)},
      {"Esc [ 1 ;", "\x1b[1;", ext(OTHER)},
      {"text console prefix", "\x1b[[", ext(OTHER)},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    d.feed(c.bytes, 0);
    EXPECT_FALSE(d.hasKey()) << c.name;
    d.tick(KeyDecoder::ESC_TIMEOUT_MS);
    EXPECT_EQ(drain(d), c.keys) << c.name;
  }
}

TEST(KeyDecoder, MatchSaysCompletePartialOrNo) {
  using M = KeyDecoder::Match;
  struct MatchCase {
    std::string bytes;
    M match;
    std::size_t length;
  };
  const std::vector<MatchCase> cases = {
      {"\x1b", M::Partial, 0},       {"\x1b[", M::Partial, 0},
      {"\x1b[1;", M::Partial, 0},    {"\x1b[[", M::Partial, 0},
      {"\x1bO", M::Partial, 0},      {"\x1b[17", M::Partial, 0},
      {"\x1b[A", M::Complete, 3},    {"\x1b[Axyz", M::Complete, 3},
      {"\x1b[17;5~", M::Complete, 7}, {"\x1b[123z", M::Complete, 6},
      {"\x1bk", M::Complete, 2},     {"\x1b\x1b", M::No, 0},
      {"\x1b\x03", M::No, 0},
  };
  KeyDecoder d;
  for (const MatchCase& c : cases) {
    KeyDecoder::Result r = d.matchEscape(c.bytes);
    EXPECT_EQ(r.match, c.match) << c.bytes.substr(1);
    if (c.match == M::Complete) {
      EXPECT_EQ(r.length, c.length) << c.bytes.substr(1);
    }
  }
}

TEST(KeyDecoder, Utf8InputBecomesCodePage850) {
  expectCases(
      {
          {"umlauts", "\xc3\xa4\xc3\x9f", Keys{0x84, 0xE1}},
          {"box drawing", "\xe2\x95\x90", Keys{0xCD}},
          {"no code page 850 form", "\xe2\x82\xac" "a", Keys{0, OTHER, 'a'}},
          {"a stray continuation byte", "\xa4" "a", Keys{0, OTHER, 'a'}},
          {"broken character", "\xc3" "a", Keys{0, OTHER, 'a'}},
          {"cut off at the end", "\xe2\x95", ext(OTHER)},
      },
      127, true);
  KeyDecoder d;
  d.setUtf8(true);
  d.feed("\xc3", 0);
  EXPECT_FALSE(d.hasKey());
  d.feed("\xb6", 3);
  EXPECT_EQ(drain(d), Keys{0x94});  // ö
}

TEST(KeyDecoder, RandomStreamsDecodeAlikeHoweverTheyAreSplit) {
  // Fragments that make up typical and odd input.
  const std::vector<std::string> parts = {
      "a", "7", "\r", "\x03", "\x7f", "\x08", "\x1b", "\x1b[A", "\x1b[1;5C", "\x1bOP",
      "\x1b[17;2~", "\x1b[[B", "\x1b[99~", "\x1b[", "[", "O", ";", "~", "\x1bx", "\xc3\xa4",
      "\xe2", "\x95", "\x90", std::string(1, '\0'), "\x1b\x1b"};
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::string stream;
    int n = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) stream += parts[rng() % parts.size()];
    for (bool utf8 : {false, true}) {
      Keys whole = decodeAll(stream, 127, utf8);
      KeyDecoder d;
      d.setUtf8(utf8);
      uint64_t ms = 0;
      for (std::size_t pos = 0; pos < stream.size();) {
        std::size_t len = 1 + rng() % 4;
        d.tick(ms);
        d.feed(std::string_view(stream).substr(pos, len), ms);
        pos += len;
        ms += rng() % KeyDecoder::ESC_TIMEOUT_MS;  // never long enough to time out
      }
      d.tick(ms + KeyDecoder::ESC_TIMEOUT_MS);
      Keys split = drain(d);
      EXPECT_EQ(split, whole) << "round " << round;
      EXPECT_EQ(d.msUntilTimeout(ms + 100), -1);
      // Extended keys always come as a pair.
      for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == 0) {
          ASSERT_LT(i + 1, whole.size());
          ++i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qv
