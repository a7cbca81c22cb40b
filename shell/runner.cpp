// An engine computation on a worker thread beside the board's clock,
// stars and keys.
#include "shell/runner.h"

#include <atomic>
#include <string>

#include "shell/clock.h"
#include "shell/current_game.h"
#include "engine/store.h"
#include "engine/threads.h"
#include "platform/console.h"
#include "shell/computer_turn.h"
#include "shell/game_state.h"
#include "shell/typed_answer.h"

namespace qv {

int lookWait(Rechenart art, bool decided) {
  const GameClock& uhr = gameClock();
  if (art != Rechenart::Suche || decided || !uhr.timeLimitOn) return LOOK_MS;
  const int64_t due = (int64_t{ZEITLIMIT} - uhr.thinkingTime) * 10;  // ms; the clock counts hundredths
  // Once it is past, the decision waits for the fewest candidates a
  // search scores; they are looked for at the usual pace.
  return due <= 0 || due >= LOOK_MS ? LOOK_MS : static_cast<int>(due);
}

namespace {

bool f4oderF6(unsigned char sc) {
  switch (sc) {
    case 62: case 87: case 97: case 107:  // F4 with none, Shift, Ctrl, Alt
    case 64: case 89: case 99: case 109:  // F6 likewise
      return true;
    default:
      return false;
  }
}

class Aufsicht {
 public:
  Aufsicht(Fortschritt& f, Rechenart art) : f_(f), art_(art) {}

  // One look: progress, clock, the keys, the decisions of a full search.
  // true: a key asked to stop.
  bool schauen() {
    if (art_ != Rechenart::Rechnung && art_ != Rechenart::Stille) fortschritt();
    SCHREIBE_ZEIT();
    const bool stop = tasten();
    if (art_ == Rechenart::Suche && !entschieden_) entscheiden();
    return stop;
  }

  // The keys typed since the last look (one per look in step with a test
  // clock; a bounded number otherwise). true: Esc or Ctrl-C.
  bool tasten() {
    for (int i = 0; i < (f_.pacer ? 1 : 32) && KEYPRESSED(); ++i) {
      const char k = READKEY();
      if (k == KEY_CTRL_C || k == KEY_ESC) return true;
      if (k == KEY_EXT) {
        const unsigned char sc = static_cast<unsigned char>(READKEY());
        if (art_ == Rechenart::Suche && f4oderF6(sc)) F6_GEDR = true;
      } else {
        // Dropped either way; a value typed as on paper that the program
        // filled in is no longer awaited after it.
        confirms_filled_value(k);
      }
    }
    return false;
  }

  int wait() const { return lookWait(art_, entschieden_); }

 private:
  // The progress record into the clock's counters, the stars, the best
  // guess so far.
  void fortschritt() {
    const int64_t done = f_.done.load(std::memory_order_relaxed);
    const int64_t total = f_.total.load(std::memory_order_relaxed);
    GameClock& uhr = gameClock();
    uhr.candidatesDone = static_cast<int32_t>(done);
    uhr.candidatesToDo = static_cast<int32_t>(total);
    if (done != zuletzt_) {
      uhr.takeCandidateTime = true;
      zuletzt_ = done;
    }
    const uint32_t stand = f_.bestChanges.load(std::memory_order_acquire);
    if (stand != stand_) {
      stand_ = stand;
      AKTUELL = f_.best.load(std::memory_order_relaxed);
      AKTUELL_CODE = guessData(AKTUELL) + 1;
      NEUER_KANDIDAT = true;
    }
    showStars(done, total);
  }

  // The early decision on request and the time limit, after the
  // candidates scored so far.
  void entscheiden() {
    bool ende = false;
    const GameClock& uhr = gameClock();
    if (F6_GEDR && uhr.candidatesDone > uhr.earlyDecisionAfter && uhr.thinkingTime > 500 &&
        (uhr.timeLeft < 0 || (uhr.timeLeft > 500 && int64_t{uhr.thinkingTime} + uhr.timeLeft > 1300))) {
      ende = true;
      if (UNTERBR != 999) {
        ++UNTERBR;
        if (UNTERBR == 1) {
          GOTOXY(3, 15);
          WRITE(SP_D ? "Zahl der Unterbrechungen: 1." : "Number of breaks: 1.");
        } else {
          GOTOXY(SP_D ? 29 : 21, 15);
          WRITE(std::to_string(UNTERBR) + ".");
        }
        GOTOXY(WX, WY);
      }
    }
    if (uhr.timeLimitOn && uhr.thinkingTime >= ZEITLIMIT && uhr.candidatesDone > uhr.earlyDecisionAfter) {
      ende = true;
      if (ALLESTERNEDRUCKEN) {
        ALLESTERNEDRUCKEN = false;
        GOTOXY(1, 11);
        const std::string z = std::to_string(X.zeitlimit);
        if (SP_D)
          WRITE(std::string("║"_cp) + " Zeit begrenzt auf " + z + "0 Sek./Versuch.  " + std::string("║"_cp));
        else
          WRITE(std::string("║"_cp) + " The timelimit is " + z + "0 seconds/trial.  " + std::string("║"_cp));
        GOTOXY(WX, WY);
      }
    }
    if (ende) {
      entschieden_ = true;
      f_.decideNow.store(true, std::memory_order_relaxed);
    }
  }

  Fortschritt& f_;
  Rechenart art_;
  int64_t zuletzt_ = -1;
  uint32_t stand_ = 0;
  bool entschieden_ = false;
};

}  // namespace

void abandonTurn(char& key) {
  key = KEY_ESC;
  LISTEN_FREIGEBEN(true);
  gameClock().running = false;
}

bool runAlongside(Fortschritt& f, Rechenart art, const std::function<void(Fortschritt&)>& arbeit) {
  Aufsicht aufsicht(f, art);
  const bool imTakt = IM_TAKT && art == Rechenart::Suche;
  // A stop already typed ends it before it begins.
  if (!imTakt && art != Rechenart::Stille && aufsicht.tasten()) return false;
  Pacer takt;
  if (imTakt) f.pacer = &takt;
  std::atomic<bool> fertig{false};
  // One thread for every computation of the run.
  static SideThread* const worker = new SideThread;
  worker->start([&] {
    arbeit(f);
    if (f.pacer) f.pacer->finish();
    fertig.store(true);
    con::wakeWaiter();
  });
  bool gestoppt = false;
  if (imTakt) {
    while (takt.awaitStep()) {
      if (aufsicht.schauen()) {
        gestoppt = true;
        f.stop.store(true);
      }
      takt.resume();
    }
  } else {
    // The main thread sleeps until a key comes (or a held Esc counts), the
    // computation is done, or 50 ms have passed for the clock and the stars
    // (less when the time limit falls due sooner).
    while (!fertig.load()) {
      con::waitInput(aufsicht.wait());
      if (fertig.load()) break;
      if (aufsicht.schauen()) {
        gestoppt = true;
        f.stop.store(true);
        break;
      }
    }
  }
  worker->wait();
  f.pacer = nullptr;
  // Keys typed while it ran count too.
  if (!gestoppt && !imTakt && art != Rechenart::Stille && aufsicht.schauen()) gestoppt = true;
  return !gestoppt && !f.halt();
}

}  // namespace qv
