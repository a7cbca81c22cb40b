// How many threads the engine's computations use, and the threads that
// stay ready for them (made once, so that a short computation costs no
// thread start). A thread that has run a job looks for the next one for
// a moment before it sleeps: the steps of one computation find their
// threads awake, and a program waiting for a key has them all asleep.
#pragma once

#include <functional>

namespace qv {

// The cores the process may run on (all of the machine's unless it is
// confined to some), or fewer when the environment variable
// QUORVANDELMIST_THREADS names a smaller number (at least 1).
int RECHENKERNE();
// Fixes the number for the rest of the run (tests, the benchmark);
// 0 goes back to the machine's choice.
void RECHENKERNE_SETZEN(int threads);

// Runs job(0) .. job(threads - 1) at the same time, job(0) on the calling
// thread, and returns when all are done. Not nested.
void GLEICHZEITIG(int threads, const std::function<void(int)>& job);

// One thread that runs one job at a time beside the caller. It lives
// until the program ends (never destroyed: make it with new).
class Nebenfaden {
 public:
  Nebenfaden();
  Nebenfaden(const Nebenfaden&) = delete;
  Nebenfaden& operator=(const Nebenfaden&) = delete;
  // Starts job on the thread.
  void starte(std::function<void()> job);
  void warte();  // until the job has run

 private:
  struct Zustand;
  Zustand* z_;
};

}  // namespace qv
