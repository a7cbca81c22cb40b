#include "engine/memory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/store.h"
#include "engine/threads.h"

namespace qv {

int64_t SYSTEMGRENZE = -1;
int64_t VERWEIGERE_BLOCK = 0;
int64_t ZUTEILUNGEN = 0;

namespace {

std::mutex sperre;
int64_t belegt = 0, spitze = 0, festBelegt = 0;
// The blocks in the fixed part (there are few at a time).
constexpr int FEST_PLAETZE = 4;
void* festeBloecke[FEST_PLAETZE] = {};

// A large block goes back to the system on a thread of its own, since
// unmapping a gigabyte takes tens of milliseconds (an Esc would wait for
// it); blocks given back meanwhile queue behind it. The next block is
// taken only once they are all back, so that the memory in use never
// holds both.
constexpr std::size_t NEBENHER_FREI = std::size_t{16} << 20;
constexpr int WARTEPLAETZE = 16;
std::mutex freigabeSperre;
void* zurueck[WARTEPLAETZE] = {};  // large blocks still to give back
int zahlZurueck = 0;
bool freigabeLaeuft = false;
Nebenfaden* freigabe = nullptr;  // made for the first large block

void freigeben(void* block, std::size_t bytes) {
  std::unique_lock<std::mutex> lock(freigabeSperre);
  if (bytes < NEBENHER_FREI || zahlZurueck == WARTEPLAETZE) {
    lock.unlock();
    std::free(block);
    return;
  }
  zurueck[zahlZurueck++] = block;
  if (freigabeLaeuft) return;
  freigabeLaeuft = true;
  if (!freigabe) freigabe = new Nebenfaden;
  freigabe->starte([] {
    for (;;) {
      void* b;
      {
        std::lock_guard<std::mutex> l(freigabeSperre);
        if (zahlZurueck == 0) {
          freigabeLaeuft = false;
          return;
        }
        b = zurueck[--zahlZurueck];
      }
      std::free(b);
    }
  });
}

void freigabeAbwarten() {
  Nebenfaden* f;
  {
    std::lock_guard<std::mutex> lock(freigabeSperre);
    f = freigabe;
  }
  if (f) f->warte();
}

}  // namespace

void* BLOCK_HOLEN(std::size_t bytes, bool fromFixed, std::size_t margin) {
  freigabeAbwarten();
  std::lock_guard<std::mutex> lock(sperre);
  ++ZUTEILUNGEN;
  if (VERWEIGERE_BLOCK != 0 && ZUTEILUNGEN == VERWEIGERE_BLOCK) return nullptr;
  const int64_t b = static_cast<int64_t>(bytes);
  if (SYSTEMGRENZE >= 0 && b > SYSTEMGRENZE) return nullptr;
  const bool imBudget = belegt + b <= MEMGES;
  int platz = 0;
  if (!imBudget) {
    if (!fromFixed || festBelegt + b > static_cast<int64_t>(FESTER_TEIL)) return nullptr;
    while (platz < FEST_PLAETZE && festeBloecke[platz]) ++platz;
    if (platz == FEST_PLAETZE) return nullptr;
  }
  auto* block = static_cast<unsigned char*>(std::malloc(bytes + margin + 1));
  if (!block) return nullptr;
  std::memset(block + bytes, 0, margin);
  if (imBudget) {
    belegt += b;
    if (belegt > spitze) spitze = belegt;
  } else {
    festBelegt += b;
    festeBloecke[platz] = block;
  }
  return block;
}

void BLOCK_FREIGEBEN(void* block, std::size_t bytes) {
  if (!block) return;
  freigeben(block, bytes);
  std::lock_guard<std::mutex> lock(sperre);
  const int64_t b = static_cast<int64_t>(bytes);
  for (void*& f : festeBloecke)
    if (f == block) {
      f = nullptr;
      festBelegt -= b;
      return;
    }
  belegt -= b;
}

int64_t BELEGT() {
  std::lock_guard<std::mutex> lock(sperre);
  return belegt;
}
int64_t BELEGT_SPITZE() {
  std::lock_guard<std::mutex> lock(sperre);
  return spitze;
}
void SPITZE_ZURUECKSETZEN() {
  std::lock_guard<std::mutex> lock(sperre);
  spitze = belegt;
}
int64_t BUDGET_FREI() {
  std::lock_guard<std::mutex> lock(sperre);
  return MEMGES - belegt;
}

}  // namespace qv
