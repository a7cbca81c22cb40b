// Random and damaged input through the key decoder, split into reads at
// random points and with random pauses: nothing crashes, every key is one
// the program knows, held input stays bounded, nothing is held at the end,
// and the bytes of a sequence never come out as keys of their own, nor
// those of a terminal's reports as any key.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace qv {
namespace {

using Keys = std::vector<int>;
constexpr int ANY = -1;             // in expected keys: any known extended code
constexpr uint64_t LATER = 60'000;  // longer than any timeout

// The extended codes of the PC keyboard that the program knows.
bool knownExtended(int code) {
  static const std::set<int> codes = [] {
    std::set<int> s = {3,   14,  15,  28,  71,  72,  73,  75,  76,  77,  79,  80,  81,  82,
                       83,  143, 145, 146, 147, 151, 152, 153, 155, 157, 159, 160, 161, 162,
                       163, 165, 176, 184, KeyDecoder::OTHER_KEY};
    auto range = [&s](int first, int last) {
      for (int c = first; c <= last; ++c) s.insert(c);
    };
    range(16, 27);    // Alt-Q .. Alt-]
    range(30, 41);    // Alt-A .. Alt-`
    range(43, 53);    // Alt-\ .. Alt-/
    range(59, 68);    // F1 .. F10
    range(84, 113);   // F1 .. F10 with Shift, Ctrl, Alt
    range(115, 141);  // Ctrl cursor keys, Alt-1 .. Alt-=, F11 and F12
    return s;
  }();
  return codes.count(code) > 0;
}

// Feeds a decoder and checks it after every step.
class Reader {
 public:
  Reader(bool utf8, int escMs) {
    d_.setUtf8(utf8);
    d_.setEscTimeout(escMs);
  }
  int escTimeout() const { return d_.escTimeout(); }
  int sequenceTimeout() const {
    return std::max(d_.escTimeout(), KeyDecoder::SEQUENCE_TIMEOUT_MS);
  }

  void read(std::string_view bytes, uint64_t ms) {
    d_.feed(bytes, ms);
    check(ms);
  }
  void wait(uint64_t ms) {
    d_.tick(ms);
    check(ms);
  }
  // Everything read so far, after every timeout.
  Keys finish(uint64_t ms) {
    wait(ms + LATER);
    EXPECT_EQ(d_.held(), 0u);
    EXPECT_EQ(d_.msUntilTimeout(ms + LATER), -1);
    return keys_;
  }

 private:
  void check(uint64_t ms) {
    EXPECT_LE(d_.held(), KeyDecoder::MAX_HELD);
    int due = d_.msUntilTimeout(ms);
    EXPECT_TRUE(due >= -1 && due <= sequenceTimeout()) << due;
    EXPECT_EQ(due == -1, d_.held() == 0);
    while (d_.hasKey()) {
      int k = d_.take();
      ASSERT_TRUE(k >= 0 && k <= 255);
      if (k == 0) {
        ASSERT_TRUE(d_.hasKey()) << "an extended key comes as a pair";
        k = d_.take();
        EXPECT_TRUE(knownExtended(k)) << k;
        keys_.push_back(0);
      }
      keys_.push_back(k);
    }
  }

  KeyDecoder d_;
  Keys keys_;
};

TEST(KeyDecoderRandom, RandomBytesOfEveryLengthAroundEighty) {
  // Bytes that build sequences, mixed with any byte.
  const std::string rich = "\x1b\x1b\x1b[[[OO;;0123456789~^$@ABCDEHPQRSabcdMw?\x7f\r\x03]]P_\\\x07\x9c\xc2";
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed);
    for (std::size_t length = 60; length <= 100; ++length) {
      for (int n = 0; n < 60; ++n) {
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i)
          bytes += rng() % 5 < 2 ? static_cast<char>(rng() % 256) : rich[rng() % rich.size()];
        const int escMs[] = {KeyDecoder::DEFAULT_ESC_TIMEOUT_MS, 10, 1000};
        Reader r(rng() % 2, escMs[rng() % 3]);
        const int pauses[] = {0, r.escTimeout() / 2, r.escTimeout(), r.sequenceTimeout() - 1,
                              r.sequenceTimeout()};
        uint64_t ms = 0;
        for (std::size_t pos = 0; pos < bytes.size();) {
          std::size_t len = 1 + rng() % 8;
          r.read(std::string_view(bytes).substr(pos, len), ms);
          pos += len;
          uint64_t pause = pauses[rng() % 5];
          if (rng() % 2) r.wait(ms + rng() % (pause + 1));
          ms += pause;
        }
        Keys keys = r.finish(ms);
        EXPECT_LE(keys.size(), 2 * bytes.size()) << "seed " << seed << ", length " << length;
      }
    }
  }
}

// One unit of a test stream: its bytes, the keys they must give, and
// whether the next byte must wait for a timeout (a lone Esc, a sequence
// cut short) and for which.
struct Token {
  std::string bytes;
  Keys keys;
  enum { NONE, ESC, SEQUENCE } pause = NONE;
};

// Known forms with their keys.
const std::vector<Token> KNOWN = {
    {"\x1b[A", {0, 72}},         {"\x1bOB", {0, 80}},         {"\x1b[1;5C", {0, 116}},
    {"\x1b[1;3D", {0, 155}},     {"\x1b[5~", {0, 73}},        {"\x1b[6;5~", {0, 118}},
    {"\x1b[3;3~", {0, 163}},     {"\x1bOP", {0, 59}},         {"\x1b[17;2~", {0, 89}},
    {"\x1b[5^", {0, 132}},       {"\x1b[6$", {0, 184}},       {"\x1bOa", {0, 141}},
    {"\x1b[d", {0, 75}},         {"\x1b[28~", {0, 88}},       {"\x1b[[E", {0, 63}},
    {"\x1b[7~", {0, 71}},        {"\x1b\x1b[A", {0, 152}},    {"\x1b\x1b[5~", {0, 153}},
    {"\x1b\x1bOd", {0, 155}},    {"\x1bO2S", {0, 87}},        {"\x1b[Z", {0, 15}},
    {"\x1bx", {0, 45}},          {"\x1bOw", {'7'}},           {"\x1bOM", {13}},
};

bool isKeypadFinal(char c) { return std::string_view("MjklmnoXpqrstuvwxy").find(c) != std::string_view::npos; }

// A sequence the table most likely does not know, of any length: Esc [
// with parameter and intermediate bytes, or Esc O with digits and ';',
// then a final byte; now and then after a further Esc (Alt).
std::string unknownSequence(std::mt19937& rng) {
  std::string s = rng() % 4 == 0 ? "\x1b\x1b" : "\x1b";
  const bool csi = rng() % 3 != 0;
  s += csi ? '[' : 'O';
  const std::size_t introducer = s.size();
  const std::size_t params = rng() % 3 == 0 ? rng() % 400 : rng() % 6;
  bool digits = true;
  for (std::size_t i = 0; i < params; ++i) {
    char c = csi ? static_cast<char>(0x30 + rng() % 16) : "0123456789;"[rng() % 11];
    digits = digits && c >= '0' && c <= '9';
    s += c;
  }
  if (csi) {
    for (std::size_t i = rng() % 3; i > 0; --i) {
      char c = static_cast<char>(0x20 + rng() % 16);
      if (c == '$' && digits && params > 0) c = ' ';  // rxvt's $ would end it here
      s += c;
    }
  }
  char last;
  do {
    last = static_cast<char>(0x40 + rng() % 63);
  } while (s.size() == introducer && (csi ? last == '[' || last == 'M' : isKeypadFinal(last)));
  return s + last;
}

// What a terminal sends that is no key: a control string (OSC, DCS, APC
// or PM) of any length up to BEL or ST, or an X10 mouse report.
std::string terminalReport(std::mt19937& rng, bool utf8) {
  if (rng() % 5 == 0) {
    std::string s = "\x1b[M";
    for (int i = 0; i < 3; ++i) s += static_cast<char>(0x20 + rng() % 224);
    return s;
  }
  std::string s = {'\x1b', "]P_^"[rng() % 4]};
  const std::size_t length = rng() % 3 == 0 ? rng() % 500 : rng() % 30;
  // In UTF-8 the byte 0x9C ends nothing inside a character (U+201C ends in it).
  const char* wide[] = {"\xc3\xa4", "\xc2\xa0", "\xe2\x80\x9c"};
  for (std::size_t i = 0; i < length; ++i) {
    if (rng() % 8) s += static_cast<char>(0x20 + rng() % 95);
    else if (utf8) s += wide[rng() % 3];
    else s += static_cast<char>(0x80 + rng() % 28);  // below 0x9C
  }
  const char* ends[] = {"\x07", "\x1b\\", utf8 ? "\xc2\x9c" : "\x9c"};
  return s + ends[rng() % 3];
}

Token randomToken(std::mt19937& rng, bool utf8) {
  switch (rng() % 7) {
    case 0: {
      const char controls[] = {'\r', '\t', '\x03'};
      char c = rng() % 4 ? static_cast<char>(0x20 + rng() % 95) : controls[rng() % 3];
      return {std::string(1, c), {static_cast<unsigned char>(c)}};
    }
    case 1:
      return KNOWN[rng() % KNOWN.size()];
    case 2:
      return {unknownSequence(rng), {0, ANY}};
    case 3: {  // a sequence cut short: nothing more comes for a while
      const int kind = static_cast<int>(rng() % 3);
      std::string whole = kind == 0   ? KNOWN[rng() % KNOWN.size()].bytes
                          : kind == 1 ? unknownSequence(rng)
                                      : terminalReport(rng, utf8);
      std::string cut = whole.substr(0, 1 + rng() % (whole.size() - 1));
      if (cut == "\x1b") return {cut, {27}, Token::ESC};
      if (cut == "\x1b\x1b") return {cut, {27, 27}, Token::ESC};
      // Of a report only its introducer alone is a key (Alt with it).
      if (kind == 2 && cut.size() > 2) return {cut, {}, Token::SEQUENCE};
      return {cut, {0, ANY}, Token::SEQUENCE};
    }
    case 4:
      return {"\x1b", {27}, Token::ESC};
    case 5:
      return {terminalReport(rng, utf8), {}};
    default:
      if (utf8) return rng() % 2 ? Token{"\xc3\xa4", {0x84}} : Token{"\xe2\x95\x90", {0xCD}};
      return {"q", {'q'}};
  }
}

TEST(KeyDecoderRandom, EverySequenceGivesItsKeysHoweverItIsSplitAndDelayed) {
  for (unsigned seed : {11u, 12u, 13u}) {
    std::mt19937 rng(seed);
    for (int stream = 0; stream < 400; ++stream) {
      const bool utf8 = rng() % 2;
      const int escMs[] = {KeyDecoder::DEFAULT_ESC_TIMEOUT_MS, 75, 1000};
      Reader r(utf8, escMs[rng() % 3]);

      // Each byte with the time it arrives.
      std::vector<std::pair<char, uint64_t>> bytes;
      Keys expected;
      uint64_t ms = 0;
      int pause = Token::NONE;
      for (int t = 1 + static_cast<int>(rng() % 30); t > 0; --t) {
        Token token = randomToken(rng, utf8);
        if (pause == Token::ESC) ms += r.escTimeout() + rng() % 300;
        else if (pause == Token::SEQUENCE) ms += r.sequenceTimeout() + rng() % 300;
        else if (rng() % 2) ms += rng() % (2 * r.sequenceTimeout());
        for (std::size_t i = 0; i < token.bytes.size(); ++i) {
          if (i > 0 && rng() % 2) {
            // Within a sequence: before its second byte (after Esc Esc too)
            // no longer than a lone Esc is waited for, later up to the
            // wait for the rest of a sequence.
            bool afterEsc = i == 1 || (i == 2 && token.bytes[1] == '\x1b');
            ms += rng() % (afterEsc ? r.escTimeout() : r.sequenceTimeout());
          }
          bytes.emplace_back(token.bytes[i], ms);
        }
        expected.insert(expected.end(), token.keys.begin(), token.keys.end());
        pause = token.pause;
      }

      // Bytes that arrive together may come in one read or in several; at
      // any moment between reads the decoder may be asked what timed out.
      uint64_t last = 0;
      for (std::size_t pos = 0; pos < bytes.size();) {
        const uint64_t at = bytes[pos].second;
        std::string chunk;
        do {
          chunk += bytes[pos++].first;
        } while (pos < bytes.size() && bytes[pos].second == at && rng() % 4);
        if (at > last && rng() % 2) r.wait(last + rng() % (at - last));
        r.read(chunk, at);
        last = at;
      }
      Keys keys = r.finish(last);

      ASSERT_EQ(keys.size(), expected.size()) << "seed " << seed << ", stream " << stream;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        if (expected[i] == ANY) EXPECT_TRUE(keys[i - 1] == 0) << "seed " << seed << ", stream " << stream;
        else EXPECT_EQ(keys[i], expected[i]) << "seed " << seed << ", stream " << stream << ", key " << i;
      }
    }
  }
}

}  // namespace
}  // namespace qv
