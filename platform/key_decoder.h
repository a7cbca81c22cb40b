// Turns the bytes a terminal sends for keys into the key bytes the program
// reads: plain bytes as they are (Backspace and the terminal's erase
// character as 8), escape sequences as two bytes, 0 and the extended code
// of the PC keyboard (72 Up, 59 F1, 141 Ctrl-Up ...). A lone Esc is told
// from the start of a sequence by time: when nothing follows within
// ESC_TIMEOUT_MS it is the key 27.
//
// The decoder does no I/O and reads no clock: it is fed bytes with the
// time they were read and asked to resolve what timed out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace qv {

class KeyDecoder {
 public:
  static constexpr unsigned ESC_TIMEOUT_MS = 25;
  // Extended code of a key that has no code of its own (an unknown escape
  // sequence, a character without a code page 850 form).
  static constexpr int OTHER_KEY = 255;

  enum class Match { Complete, Partial, No };
  struct Result {
    Match match = Match::No;
    std::size_t length = 0;  // bytes of a complete match
    int code = 0;            // extended code, or the plain byte when !extended
    bool extended = true;
  };

  explicit KeyDecoder(unsigned char erase = 127) : erase_(erase) {}
  void setErase(unsigned char erase) { erase_ = erase; }
  // Input is UTF-8: characters are turned into their code page 850 byte.
  void setUtf8(bool on) { utf8_ = on; }

  // Bytes read at time nowMs (milliseconds of any steady clock).
  void feed(std::string_view bytes, uint64_t nowMs);
  // Resolves held input when nothing followed it for ESC_TIMEOUT_MS (a
  // lone Esc becomes 27, a sequence broken off one unknown key).
  void tick(uint64_t nowMs);
  // Milliseconds until tick() has something to resolve; -1 when nothing
  // is held back.
  int msUntilTimeout(uint64_t nowMs) const;

  bool hasKey() const { return !keys_.empty(); }
  // The next key byte 0..255, or -1 when there is none.
  int take();
  // Forgets held input and decoded keys.
  void clear();

  // Matches the escape sequence at the start of bytes (bytes[0] is Esc).
  Result matchEscape(std::string_view bytes) const;

 private:
  std::size_t process(bool timedOut);  // bytes used
  void emitPlain(unsigned char b);
  void emitExt(int code);

  unsigned char erase_;
  bool utf8_ = false;
  std::string held_;        // bytes not yet decoded (the start of a sequence)
  uint64_t heldSince_ = 0;  // when the last held byte was read
  std::deque<unsigned char> keys_;
};

}  // namespace qv
