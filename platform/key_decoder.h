// Turns the bytes a terminal sends for keys into the key bytes the program
// reads: plain bytes as they are (Backspace and the terminal's erase
// character as 8), escape sequences as two bytes, 0 and the extended code
// of the PC keyboard (72 Up, 59 F1, 141 Ctrl-Up ...).
//
// A sequence is recognised by its structure: Esc [ with parameter and
// intermediate bytes up to a final byte, Esc O with one final byte, the
// rxvt forms ending in ^, $ or @, the text console's Esc [ [ letter, and
// Esc Esc before a sequence for Alt with that key. A sequence the table
// does not know is read whole, however long, and becomes one key.
//
// What a terminal sends of its own accord or as a reply is no key and
// gives nothing: the control strings (Esc ], Esc P, Esc _ and Esc ^ up to
// BEL or ST) and X10 mouse reports (Esc [ M and three bytes). An
// introducer alone, with nothing after it, was Alt with that key; a
// string or report broken off gives nothing either.
//
// A lone Esc is told from the start of a sequence by time: when nothing
// follows within the Esc timeout it is the key 27. Once a sequence has
// begun (Esc [, Esc O, a control string) the rest may come later: it is
// waited for up to SEQUENCE_TIMEOUT_MS.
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
  // The wait for a lone Esc, unless ESCDELAY says otherwise. The bytes of
  // one key leave the terminal in one write, and ssh sends them in one
  // packet, so they are read together; only a split right after the Esc
  // depends on this wait, since the rest of a sequence that has begun is
  // waited for much longer. 25 ms is far more than a write's bytes take to
  // follow each other and leaves most of a tenth of a second, Esc's
  // budget for stopping a computation, to the stop itself, also on a
  // machine whose cores are all busy; a slow link can ask for more.
  static constexpr int DEFAULT_ESC_TIMEOUT_MS = 25;
  static constexpr int MIN_ESC_TIMEOUT_MS = 10;
  static constexpr int MAX_ESC_TIMEOUT_MS = 5000;
  // The wait for the rest of a sequence that has begun (at least this,
  // and never less than the Esc timeout).
  static constexpr int SEQUENCE_TIMEOUT_MS = 1000;
  // Bytes of one unfinished sequence held at most; of a longer one only
  // its kind is kept, the rest is dropped up to its final byte.
  static constexpr std::size_t MAX_HELD = 256;
  // Extended code of a key that has no code of its own (an unknown escape
  // sequence, a character without a code page 850 form).
  static constexpr int OTHER_KEY = 255;

  enum class Match { Complete, Partial, No };
  struct Result {
    Match match = Match::No;
    std::size_t length = 0;  // bytes of a complete match
    int code = 0;            // extended code, or the plain byte when !extended
    bool extended = true;
    bool silent = false;     // no key: a terminal's report or control string
  };

  explicit KeyDecoder(unsigned char erase = 127) : erase_(erase) {}
  void setErase(unsigned char erase) { erase_ = erase; }
  // Input is UTF-8: characters are turned into their code page 850 byte.
  void setUtf8(bool on) { utf8_ = on; }
  // The wait for a lone Esc, kept within MIN_ESC_TIMEOUT_MS and
  // MAX_ESC_TIMEOUT_MS.
  void setEscTimeout(int ms);
  int escTimeout() const { return escTimeout_; }
  // The Esc timeout an ESCDELAY value (milliseconds, decimal) asks for:
  // the default when it is absent or not a number, else within the limits.
  static int escDelayFromEnv(const char* value);

  // Bytes read at time nowMs (milliseconds of any steady clock). Held
  // input that timed out before them is resolved first.
  void feed(std::string_view bytes, uint64_t nowMs);
  // Resolves held input when nothing followed it for its timeout (a lone
  // Esc becomes 27, a sequence broken off one unknown key).
  void tick(uint64_t nowMs);
  // Milliseconds until tick() has something to resolve; -1 when nothing
  // is held back.
  int msUntilTimeout(uint64_t nowMs) const;
  // Bytes held back, waiting for the rest of a sequence or character.
  std::size_t held() const { return held_.size(); }

  bool hasKey() const { return !keys_.empty(); }
  // The next key byte 0..255, or -1 when there is none.
  int take();
  // Forgets held input and decoded keys.
  void clear();

  // Matches the escape sequence at the start of bytes (bytes[0] is Esc).
  Result matchEscape(std::string_view bytes) const;

 private:
  void process(bool timedOut);
  int timeout() const;  // the wait for what is held
  int altKey(unsigned char c) const;  // Esc and c: Alt with that key, or -1
  void emitPlain(unsigned char b);
  void emitExt(int code);
  // A sequence (or Esc) that matchEscape settled: its key, none for a
  // silent one, or Esc as a key of its own; returns the bytes it took.
  std::size_t takeEscape(const Result& r);
  // A whole UTF-8 character: its code page 850 key, or an unknown key.
  void emitCharacter(std::string_view bytes);
  // What is held grew past MAX_HELD without an end: cut back to its kind.
  void trimHeld();

  unsigned char erase_;
  bool utf8_ = false;
  int escTimeout_ = DEFAULT_ESC_TIMEOUT_MS;
  std::string held_;        // bytes not yet decoded (the start of a sequence)
  uint64_t heldSince_ = 0;  // when the last held byte was read
  std::deque<unsigned char> keys_;
};

}  // namespace qv
