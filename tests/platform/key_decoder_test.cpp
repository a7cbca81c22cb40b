#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qv {
namespace {

using Keys = std::vector<int>;
// The code, after the 0, for input that was recognised as a unit but has no key of its own.
constexpr int OTHER = KeyDecoder::OTHER_KEY;
constexpr uint64_t LATER = 60'000;  // longer than any timeout

// An extended key takes two calls of take(), first the 0 and then the code, so the expected list
// holds both.
Keys ext(int code) { return {0, code}; }

// Empties the queue, so a later drain on the same decoder returns just the keys that came after
// this one.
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
  // Without this tick a trailing Esc or a cut-off sequence would still be held, and drain would
  // miss it.
  d.tick(1000 + LATER);
  return drain(d);
}

struct Case {
  const char* name;
  // A std::string keeps its length, so the input may contain a zero byte.
  std::string bytes;
  Keys keys;
};

void expectCases(const std::vector<Case>& cases, unsigned char erase = 127, bool utf8 = false) {
  for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes, erase, utf8), c.keys) << c.name;
}

// The function key codes follow a pattern: Shift adds 25, Ctrl 35 and Alt 45 to the plain code. F6
// is 64, so its variants are 89, 99 and 109. The cursor keys have no such rule, and their codes
// have to be listed one by one.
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

// Worked through for "Esc [ 1 ; 7 D": 7 - 1 = 6 is Alt (2) plus Ctrl (4). Alt counts first, so the
// result is 155, the same as for Alt-Left. In "Esc [ 1 ; 6 A" the 5 is Shift plus Ctrl, which
// gives Ctrl-Up, 141.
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

// With Alt the code belongs to the key and not to the character, so "x" and "X" both give 45, and
// "!" gives 120 like "1". The keypad forms without Alt come out as plain keys, with no leading 0.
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

// A sequence is consumed up to its final byte even when it means nothing here; otherwise its tail
// would show up as typed characters. A control byte ends it early and is then delivered as a key
// itself: "Esc [ 1" and Ctrl-C give OTHER and 3. If nothing follows "Esc [" before the control
// byte, the two bytes count as Alt-[, code 26.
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
      {"longer than the held bytes", "\x1b[" + std::string(300, '1') + "~x", Keys{0, OTHER, 'x'}},
      {"long and never finished", "\x1b[" + std::string(2000, ';'), ext(OTHER)},
      {"long with Alt", "\x1b\x1b[" + std::string(400, '2') + "$y", Keys{0, OTHER, 'y'}},
      {"long SS3", "\x1bO" + std::string(500, '5') + "P.", Keys{0, OTHER, '.'}},
      {"long, broken off", "\x1b[" + std::string(300, '9') + "\r", Keys{0, OTHER, 13}},
      {"private reply with $", "\x1b[?1;2$y", ext(OTHER)},
      {"$ after a parameter", "\x1b[1;2$p", ext(OTHER)},
      {"unknown rxvt form", "\x1b[99^z", Keys{0, OTHER, 'z'}},
      {"unknown text console key", "\x1b[[Zq", Keys{0, OTHER, 'q'}},
      {"Esc [ [ broken off", "\x1b[[\x03", Keys{0, OTHER, 3}},
  });
}

TEST(KeyDecoder, AnEndlessSequenceHoldsBoundedInput) {
  const struct {
    std::string start, end;
    Keys keys;  // of the end and what follows it
  } cases[] = {
      {"\x1b[", "~a", Keys{0, OTHER, 'a'}},
      {"\x1bO", "~a", Keys{0, OTHER, 'a'}},
      {"\x1b\x1b[", "~a", Keys{0, OTHER, 'a'}},
      {"\x1b]", "\x07" "a", Keys{'a'}},
      {"\x1bP", "\x1b\\a", Keys{'a'}},
      {"\x1b_", "\x9c" "a", Keys{'a'}},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    d.feed(c.start, 0);
    uint64_t ms = 0;
    for (int read = 0; read < 2000; ++read) {
      ms += 900;  // within the wait for the rest of a sequence
      d.feed(std::string(512, read % 2 ? ';' : '7'), ms);
      ASSERT_LE(d.held(), KeyDecoder::MAX_HELD) << c.start.substr(1);
      ASSERT_FALSE(d.hasKey()) << c.start.substr(1);
    }
    d.feed(c.end, ms + 10);
    EXPECT_EQ(drain(d), c.keys) << c.start.substr(1);
    EXPECT_EQ(d.held(), 0u);
  }
}

// Replies of the terminal (a colour, a title, a setting, a graphics
// acknowledgement) and mouse reports are no keys: not one byte of them
// reaches the program, whatever they hold.
TEST(KeyDecoder, ControlStringsAndMouseReportsGiveNoKey) {
  const std::vector<Case> common = {
      {"colour reply ending in BEL", "\x1b]11;rgb:9111/0000/0000\x07" "5", Keys{'5'}},
      {"colour reply ending in ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\" "5", Keys{'5'}},
      {"empty OSC", "\x1b]\x07", Keys{}},
      {"setting reply (DCS)", "\x1bP1$r0;1m\x1b\\", Keys{}},
      {"APC", "\x1b_Gi=31;OK\x1b\\\x1b[A", ext(72)},
      {"PM", "\x1b^private message\x07\r", Keys{13}},
      {"two in a row", "\x1b]4;1;rgb:1/2/3\x07\x1b]4;2;rgb:4/5/6\x1b\\9", Keys{'9'}},
      {"mouse report", "\x1b[M !!7", Keys{'7'}},
      {"mouse report far out", "\x1b[M\x60\xff\xfe" "8", Keys{'8'}},
      {"mouse report of digits", "\x1b[M123" "4", Keys{'4'}},
      {"Alt and a mouse report", "\x1b\x1b[M !!x", Keys{'x'}},
      {"broken off by a control byte", "\x1b]11;rgb:00\x03", Keys{3}},
      {"broken off by a key's sequence", "\x1b]11;rgb:00\x1b[A", ext(72)},
      {"broken off at once: Alt-]", "\x1b]\r", Keys{0, 27, 13}},
      {"broken off at once: Alt-P", "\x1bP\x1b[B", Keys{0, 25, 0, 80}},
      {"longer than the held bytes", "\x1b]0;" + std::string(700, 'x') + "\x07z", Keys{'z'}},
      {"ST split by the held bytes' limit", "\x1bP" + std::string(KeyDecoder::MAX_HELD - 1, 'q') + "\x1b\\z",
       Keys{'z'}},
  };
  expectCases(common);
  expectCases(common, 127, true);
  // The 8-bit ST: the byte 0x9C, which in UTF-8 input is C2 9C; there a
  // lone 0x9C is part of a character (U+201C ends in it).
  expectCases({{"8-bit ST", "\x1b]0;t\x9c" "b", Keys{'b'}},
               {"C2 in the text", "\x1b]0;\xc2\x07" "b", Keys{'b'}}});
  expectCases({{"8-bit ST", "\x1b]0;t\xc2\x9c" "b", Keys{'b'}},
               {"U+201C in the text", "\x1b]0;\xe2\x80\x9c\x07" "b", Keys{'b'}},
               {"a no-break space", "\x1b]0;\xc2\xa0\x1b\\b", Keys{'b'}}},
              127, true);
  // The end may come in a later read.
  KeyDecoder d;
  d.feed("\x1b]11;rgb:0000/00", 0);
  d.feed("00/0000\x1b", 5);
  EXPECT_FALSE(d.hasKey());
  d.feed("\\1", 10);
  EXPECT_EQ(drain(d), Keys{'1'});
  EXPECT_EQ(d.held(), 0u);
}

// In the rxvt forms the last byte carries the modifier: "^" is Ctrl, "$" is Shift and "@" is both.
// Small letters do the same for the cursor keys, Ctrl after "Esc O" and Shift after "Esc [".
// Shifted function keys may also have numbers of their own: 26 is Shift-F4, code 87, and "Esc [ 26
// ^" adds Ctrl, which wins with 97.
TEST(KeyDecoder, RxvtAndTextConsoleFormsGiveTheXtermKeys) {
  expectCases({
      {"Ctrl-PgUp", "\x1b[5^", ext(132)},       {"Ctrl-PgDn", "\x1b[6^", ext(118)},
      {"Shift-PgUp", "\x1b[5$", ext(176)},      {"Shift-PgDn", "\x1b[6$", ext(184)},
      {"Ctrl-Shift-PgUp", "\x1b[5@", ext(132)},
      {"Ctrl-Up", "\x1bOa", ext(141)},          {"Ctrl-Down", "\x1bOb", ext(145)},
      {"Ctrl-Right", "\x1bOc", ext(116)},       {"Ctrl-Left", "\x1bOd", ext(115)},
      {"Shift-Up", "\x1b[a", ext(72)},          {"Shift-Down", "\x1b[b", ext(80)},
      {"Shift-Right", "\x1b[c", ext(77)},       {"Shift-Left", "\x1b[d", ext(75)},
      {"Home", "\x1b[7~", ext(71)},             {"End", "\x1b[8~", ext(79)},
      {"Ctrl-Home", "\x1b[7^", ext(119)},       {"Ctrl-End", "\x1b[8^", ext(117)},
      {"Shift-Home", "\x1b[7$", ext(71)},       {"Ctrl-Del", "\x1b[3^", ext(147)},
      {"Ctrl-Insert", "\x1b[2^", ext(146)},
      {"F1", "\x1b[11~", ext(59)},              {"F10", "\x1b[21~", ext(68)},
      {"Ctrl-F1", "\x1b[11^", ext(94)},         {"Ctrl-F6", "\x1b[17^", ext(99)},
      {"Ctrl-F12", "\x1b[24^", ext(138)},
      {"Shift-F3", "\x1b[25~", ext(86)},        {"Shift-F4", "\x1b[26~", ext(87)},
      {"Shift-F5", "\x1b[28~", ext(88)},        {"Shift-F6", "\x1b[29~", ext(89)},
      {"Shift-F7", "\x1b[31~", ext(90)},        {"Shift-F10", "\x1b[34~", ext(93)},
      {"Ctrl-Shift-F4", "\x1b[26^", ext(97)},
      {"Shift-F11", "\x1b[23$", ext(135)},      {"Shift-F12", "\x1b[24$", ext(136)},
      {"text console F1", "\x1b[[A", ext(59)},  {"text console F2", "\x1b[[B", ext(60)},
      {"text console F3", "\x1b[[C", ext(61)},  {"text console F4", "\x1b[[D", ext(62)},
      {"text console F5", "\x1b[[E", ext(63)},
  });
}

// The leading Esc adds Alt to whatever modifiers the sequence has, and Alt again changes nothing.
// It joins just a sequence: before "x" or a control byte the first Esc is a key by itself. Of
// three Escs before "[A" the first comes out as 27 and the other two make Alt-Up.
TEST(KeyDecoder, EscBeforeASequenceIsAlt) {
  expectCases({
      {"Alt-Up", "\x1b\x1b[A", ext(152)},          {"Alt-Down", "\x1b\x1b[B", ext(160)},
      {"Alt-Right", "\x1b\x1b[C", ext(157)},       {"Alt-Left", "\x1b\x1b[D", ext(155)},
      {"Alt-Up SS3", "\x1b\x1bOA", ext(152)},      {"Alt-PgUp", "\x1b\x1b[5~", ext(153)},
      {"Alt-Ctrl-PgDn", "\x1b\x1b[6^", ext(161)},  {"Alt-Shift-Left", "\x1b\x1b[d", ext(155)},
      {"Alt-Del", "\x1b\x1b[3~", ext(163)},        {"Alt-F1", "\x1b\x1bOP", ext(104)},
      {"Alt-Shift-F4", "\x1b\x1b[26~", ext(107)},  {"Alt-F6", "\x1b\x1b[17~", ext(109)},
      {"Alt with Alt", "\x1b\x1b[1;3A", ext(152)},
      {"Alt-keypad Enter", "\x1b\x1bOM", ext(28)}, {"Alt-keypad 7", "\x1b\x1bOw", ext(126)},
      {"Alt-unknown", "\x1b\x1b[99~", ext(OTHER)},
      {"Alt-Esc [ broken off", "\x1b\x1b[\r", Keys{0, 26, 13}},
      {"Esc, then Alt-x", "\x1b\x1bx", Keys{27, 0, 45}},
      {"Esc, then Esc and Ctrl-C", "\x1b\x1b\x03", Keys{27, 27, 3}},
      {"Esc, then Alt-Up", "\x1b\x1b\x1b[A", Keys{27, 0, 152}},
  });
}

TEST(KeyDecoder, PlainBytesAndTheEraseCharacter) {
  // These rows must hold for either erase character. Ctrl-H gives 8 both as a plain byte and as
  // the erase character, so it can be in the shared table.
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
  // Whatever byte is the erase character becomes 8. Once that is 0x15, byte 127 has lost its
  // special meaning and passes through unchanged.
  expectCases({{"another erase character", "\x15\x7f", Keys{8, 127}}}, 0x15);
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder d;
  d.setEscTimeout(25);
  d.feed("\x1b", 100);
  EXPECT_FALSE(d.hasKey());
  // The Esc came at 100 and is due at 100 + 25 = 125, so 15 ms remain at 110.
  EXPECT_EQ(d.msUntilTimeout(110), 15);
  d.tick(124);
  EXPECT_FALSE(d.hasKey());
  // The limit is inclusive: at 124 the Esc is still held, and at exactly 125 it is released.
  d.tick(125);
  EXPECT_EQ(drain(d), Keys{27});
  // -1 says that nothing is waiting, which differs from 0 ms left.
  EXPECT_EQ(d.msUntilTimeout(125), -1);

  // Esc then, too late to be one sequence, the bytes of a cursor key.
  d.feed("\x1b", 200);
  d.tick(230);
  d.feed("[A", 240);
  EXPECT_EQ(drain(d), (Keys{27, '[', 'A'}));

  // Bytes read after the timeout are not joined to a held Esc, even when
  // nothing resolved it in between.
  d.feed("\x1b", 300);
  // 325 is just the moment the Esc from 300 falls due. So feed has to settle an expired Esc itself
  // before it looks at the new bytes, or this would read as Down.
  d.feed("[B", 325);
  EXPECT_EQ(drain(d), (Keys{27, '[', 'B'}));

  // The default wait.
  KeyDecoder fresh;
  EXPECT_EQ(fresh.escTimeout(), KeyDecoder::DEFAULT_ESC_TIMEOUT_MS);
  fresh.feed("\x1b", 0);
  fresh.tick(KeyDecoder::DEFAULT_ESC_TIMEOUT_MS - 1);
  EXPECT_FALSE(fresh.hasKey());
  fresh.tick(KeyDecoder::DEFAULT_ESC_TIMEOUT_MS);
  EXPECT_EQ(drain(fresh), Keys{27});
}

// The value must consist of digits alone; a sign, a space, a unit or a hex prefix gives the
// default. A proper number outside the range is moved to the nearer limit, and that includes one
// with too many digits for an integer.
TEST(KeyDecoder, EscTimeoutFromEscdelay) {
  const int DEFAULT = KeyDecoder::DEFAULT_ESC_TIMEOUT_MS;
  const int MIN = KeyDecoder::MIN_ESC_TIMEOUT_MS, MAX = KeyDecoder::MAX_ESC_TIMEOUT_MS;
  const struct {
    const char* value;
    int ms;
  } cases[] = {
      {nullptr, DEFAULT}, {"", DEFAULT},      {"100", 100},        {"1000", 1000},
      {"25", 25},         {"0", MIN},         {"3", MIN},          {"999999", MAX},
      {"99999999999999999999999", MAX},       {"-5", DEFAULT},     {"abc", DEFAULT},
      {"100ms", DEFAULT}, {" 100", DEFAULT},  {"0x64", DEFAULT},   {"1e3", DEFAULT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyDecoder::escDelayFromEnv(c.value), c.ms) << (c.value ? c.value : "(absent)");

  KeyDecoder d;
  d.setEscTimeout(0);
  EXPECT_EQ(d.escTimeout(), MIN);
  d.setEscTimeout(1 << 30);
  EXPECT_EQ(d.escTimeout(), MAX);
  // The setter clamps negative numbers to the minimum, unlike the environment text "-5", which
  // counts as malformed and gives the default.
  d.setEscTimeout(-100);
  EXPECT_EQ(d.escTimeout(), MIN);
  d.setEscTimeout(1000000);
  EXPECT_EQ(d.escTimeout(), MAX);
  d.setEscTimeout(500);
  d.feed("\x1b", 0);
  EXPECT_EQ(d.msUntilTimeout(100), 400);
  d.tick(499);
  EXPECT_FALSE(d.hasKey());
  d.tick(500);
  EXPECT_EQ(drain(d), Keys{27});
}

TEST(KeyDecoder, EscEscWaitsLikeALoneEsc) {
  // Two Escs may begin Alt with a sequence: both wait for the Esc timeout.
  KeyDecoder d;
  d.feed("\x1b\x1b", 0);
  EXPECT_FALSE(d.hasKey());
  EXPECT_EQ(d.msUntilTimeout(0), d.escTimeout());
  d.tick(d.escTimeout());
  EXPECT_EQ(drain(d), (Keys{27, 27}));
  // A control byte after Esc settles the matter at once: it cannot continue a sequence and makes
  // no Alt key, so both bytes come out separately.
  EXPECT_EQ(decodeAll("\x1b\x03"), (Keys{27, 3}));
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
  struct Split {
    std::vector<std::pair<std::string, uint64_t>> reads;
    Keys keys;
  };
  // Just within the wait for a lone Esc, the default one.
  constexpr uint64_t W = KeyDecoder::DEFAULT_ESC_TIMEOUT_MS - 1;
  const std::vector<Split> splits = {
      {{{"\x1b", 0}, {"[A", 5}}, ext(72)},
      {{{"\x1b[", 0}, {"1;5", 10}, {"A", 30}}, ext(141)},  // each part within the timeout
      {{{"\x1bO", 0}, {"P", 20}}, ext(59)},
      {{{"x\x1b[1", 0}, {"7;2~y", 3}}, Keys{'x', 0, 89, 'y'}},
      {{{"\x1b[", 0}, {"[", 1}, {"B", 2}}, ext(60)},
      // Once Esc [ or Esc O has come, the rest may come far later than a
      // lone Esc is waited for.
      {{{"\x1b", 0}, {"[", W}, {"A", W + 930}}, ext(72)},
      {{{"\x1b[", 0}, {"1;", 900}, {"5", 1800}, {"A", 2700}}, ext(141)},
      {{{"\x1b", 0}, {"O", W}, {"P", W + 999}}, ext(59)},
      {{{"\x1b[1", 0}, {"7", 600}, {";2", 1200}, {"~", 2000}}, ext(89)},
      {{{"\x1b[", 0}, {"[", 700}, {"C", 1400}}, ext(61)},
      {{{"\x1b[5", 0}, {"^", 999}}, ext(132)},
      {{{"\x1b\x1b", 0}, {"[", W}, {"D", W + 940}}, ext(155)},
      {{{"\x1b", 0}, {"\x1b", W}, {"[", 2 * W}, {"A", 2 * W + 980}}, ext(152)},
      {{{"\xc3", 0}, {"\xa4", 900}}, Keys{0x84}},
      {{{"\x1b[", 0}, {std::string(200, '1'), 500}, {std::string(200, '1'), 1000}, {"~", 1900}},
       ext(OTHER)},
  };
  for (const Split& s : splits) {
    KeyDecoder d;
    d.setUtf8(true);
    for (const auto& [bytes, ms] : s.reads) {
      d.tick(ms);  // as the terminal does before each read
      d.feed(bytes, ms);
    }
    EXPECT_EQ(drain(d), s.keys) << s.reads[0].first;
    EXPECT_EQ(d.msUntilTimeout(LATER), -1);
  }
}

TEST(KeyDecoder, BrokenOffSequencesBecomeOneKeyAtTheTimeout) {
  const std::vector<Case> cases = {
      {"Esc [", "\x1b[", ext(26)},
      {"Esc O", "\x1bO", ext(24)},
      {"Esc [ 1 ;", "\x1b[1;", ext(OTHER)},
      {"text console prefix", "\x1b[[", ext(OTHER)},
      {"rxvt Alt prefix", "\x1b\x1b[", ext(26)},
      {"rxvt Alt-Up cut", "\x1b\x1b[1", ext(OTHER)},
      {"Esc ] alone is Alt-]", "\x1b]", ext(27)},
      {"Esc P alone is Alt-P", "\x1bP", ext(25)},
      {"a reply cut short", "\x1b]11;rgb:00", Keys{}},
      {"a reply cut in its ST", "\x1b_abc\x1b", Keys{}},
      {"a mouse report cut short", "\x1b[M !", Keys{}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    d.feed(c.bytes, 0);
    d.tick(d.escTimeout());  // no lone Esc: the rest may still come
    EXPECT_FALSE(d.hasKey()) << c.name;
    EXPECT_EQ(d.msUntilTimeout(0), KeyDecoder::SEQUENCE_TIMEOUT_MS) << c.name;
    d.tick(KeyDecoder::SEQUENCE_TIMEOUT_MS);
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
      {"\x1bk", M::Complete, 2},     {"\x1b\x1b", M::Partial, 0},
      {"\x1b\x1b[", M::Partial, 0}, {"\x1b\x1b[A", M::Complete, 4},
      {"\x1b\x1bx", M::No, 0},      {"\x1b[5$x", M::Complete, 4},
      {"\x1b[5;2$", M::Partial, 0},  {"\x1b[5;2$x", M::Complete, 7},
      {"\x1b[[Ax", M::Complete, 4},
      {"\x1b\x03", M::No, 0},
      {"\x1b]", M::Partial, 0},      {"\x1b]0;t", M::Partial, 0},
      {"\x1b]0;t\x07x", M::Complete, 6}, {"\x1bPq\x1b", M::Partial, 0},
      {"\x1bPq\x1b\\x", M::Complete, 5}, {"\x1b^a\x1bx", M::Complete, 3},
      {"\x1b[M", M::Partial, 0},     {"\x1b[M a", M::Partial, 0},
      {"\x1b[M abc", M::Complete, 6},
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
  // Some literals are split before an "a" because a hex escape takes in as many hex digits as
  // follow: "\xc3a" would be read as one escape. A broken character costs one OTHER, and the byte
  // that broke it is kept.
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
  // The first byte of a two-byte character is held without giving a key until the second one
  // arrives.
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
  // The fixed seed makes each run repeat the same streams, so the round number in a failure is
  // enough to reproduce it. The standard defines the output of mt19937, and taking remainders
  // keeps the choices the same across libraries.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::string stream;
    int n = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) stream += parts[rng() % parts.size()];
    for (bool utf8 : {false, true}) {
      // The stream decoded in a single read is the reference. The expected keys are not spelt out,
      // so this test shows agreement between the two ways and leaves correctness to the tables.
      Keys whole = decodeAll(stream, 127, utf8);
      KeyDecoder d;
      d.setUtf8(utf8);
      uint64_t ms = 0;
      for (std::size_t pos = 0; pos < stream.size();) {
        // Pieces of 1 to 4 bytes cut through sequences and UTF-8 characters alike. The last piece
        // may reach past the end; substr shortens it, and pos then ends the loop.
        std::size_t len = 1 + rng() % 4;
        d.tick(ms);
        d.feed(std::string_view(stream).substr(pos, len), ms);
        pos += len;
        ms += rng() % d.escTimeout();  // never long enough to time out
      }
      // The stream may end in the middle of a sequence, so it gets the same long wait that
      // decodeAll gives before the two are compared.
      d.tick(ms + LATER);
      Keys split = drain(d);
      EXPECT_EQ(split, whole) << "round " << round;
      EXPECT_EQ(d.msUntilTimeout(ms + LATER), -1);
      // Extended keys always come as a pair.
      for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == 0) {
          ASSERT_LT(i + 1, whole.size());
          // Skips the code, so that the value after a 0 is not itself taken for the start of a
          // pair.
          ++i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qv
