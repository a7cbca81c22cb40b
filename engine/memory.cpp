// The memory the engine takes: each game's account of its blocks, and the
// blocks themselves, large ones from the system in large pages and given
// back on a thread of the process's.
#include "engine/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/threads.h"

namespace qv {

namespace {

// A block of GROSS bytes or more is mapped from the system by itself,
// aligned to a large page and advised to use large pages, so that its
// pages can be made in large steps (prefaultBlock); smaller ones come
// from the heap. A mapped block has one page more behind it than it needs,
// for the margin (mapped memory is zero).
constexpr std::size_t GROSS = std::size_t{16} << 20;
constexpr std::size_t GROSSE_SEITE = std::size_t{2} << 20;

std::size_t seite() {
  static const std::size_t s = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return s;
}

std::size_t abgebildet(std::size_t bytes) { return (bytes + seite() - 1) / seite() * seite() + seite(); }

void* abbilden(std::size_t bytes) {
  const std::size_t laenge = abgebildet(bytes);
  void* roh = mmap(nullptr, laenge + GROSSE_SEITE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (roh == MAP_FAILED) return nullptr;
  // Kept: laenge bytes from the first large-page boundary on.
  const auto anfang = reinterpret_cast<uintptr_t>(roh);
  const uintptr_t block = (anfang + GROSSE_SEITE - 1) & ~uintptr_t{GROSSE_SEITE - 1};
  const uintptr_t ende = anfang + laenge + GROSSE_SEITE;
  if (block > anfang) munmap(roh, block - anfang);
  if (ende > block + laenge) munmap(reinterpret_cast<void*>(block + laenge), ende - block - laenge);
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(block), laenge, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(block);
}

void zurueckgeben(void* block, std::size_t bytes) {
  if (bytes >= GROSS)
    munmap(block, abgebildet(bytes));
  else
    std::free(block);
}

// A large block goes back to the system on a thread of its own, since
// unmapping a gigabyte takes tens of milliseconds (an Esc would wait for
// it); blocks given back meanwhile queue behind it. The next block is
// taken only once they are all back, so that the memory in use never
// holds both.
struct Rueckgabe {
  void* block;
  std::size_t bytes;
};
constexpr int WARTEPLAETZE = 16;
// The process's one queue of large blocks on their way back to the system
// (every game's): it belongs to the process as the system's memory does.
struct Rueckgaben {
  std::mutex sperre;
  Rueckgabe zurueck[WARTEPLAETZE] = {};  // large blocks still to give back
  int zahl = 0;
  bool laeuft = false;
  Nebenfaden* faden = nullptr;  // made for the first large block
} rueckgaben;

void freigeben(void* block, std::size_t bytes) {
  std::unique_lock<std::mutex> lock(rueckgaben.sperre);
  if (bytes < GROSS || rueckgaben.zahl == WARTEPLAETZE) {
    lock.unlock();
    zurueckgeben(block, bytes);
    return;
  }
  rueckgaben.zurueck[rueckgaben.zahl++] = {block, bytes};
  if (rueckgaben.laeuft) return;
  rueckgaben.laeuft = true;
  if (!rueckgaben.faden) rueckgaben.faden = new Nebenfaden;
  rueckgaben.faden->starte([] {
    for (;;) {
      Rueckgabe r;
      {
        std::lock_guard<std::mutex> l(rueckgaben.sperre);
        if (rueckgaben.zahl == 0) {
          rueckgaben.laeuft = false;
          return;
        }
        r = rueckgaben.zurueck[--rueckgaben.zahl];
      }
      zurueckgeben(r.block, r.bytes);
    }
  });
}

void freigabeAbwarten() {
  Nebenfaden* f;
  {
    std::lock_guard<std::mutex> lock(rueckgaben.sperre);
    f = rueckgaben.faden;
  }
  if (f) f->warte();
}

}  // namespace

void* MemoryBudget::take(std::size_t bytes, int64_t budget, bool fromFixed, std::size_t margin) {
  freigabeAbwarten();
  std::lock_guard<std::mutex> lock(lock_);
  ++ZUTEILUNGEN;
  if (VERWEIGERE_BLOCK != 0 && ZUTEILUNGEN == VERWEIGERE_BLOCK) return nullptr;
  const int64_t b = static_cast<int64_t>(bytes);
  if (SYSTEMGRENZE >= 0 && b > SYSTEMGRENZE) return nullptr;
  const bool imBudget = charged_ + b <= budget;
  int platz = 0;
  if (!imBudget) {
    if (!fromFixed || fixedCharged_ + b > static_cast<int64_t>(FESTER_TEIL)) return nullptr;
    while (platz < kFixedPlaces && fixedBlocks_[platz]) ++platz;
    if (platz == kFixedPlaces) return nullptr;
  }
  unsigned char* block;
  if (bytes >= GROSS) {
    block = static_cast<unsigned char*>(abbilden(bytes));
    if (!block) return nullptr;
  } else {
    block = static_cast<unsigned char*>(std::malloc(bytes + margin + 1));
    if (!block) return nullptr;
    std::memset(block + bytes, 0, margin);
  }
  if (imBudget) {
    charged_ += b;
    if (charged_ > peak_) peak_ = charged_;
  } else {
    fixedCharged_ += b;
    fixedBlocks_[platz] = block;
  }
  return block;
}

void MemoryBudget::release(void* block, std::size_t bytes) {
  if (!block) return;
  freigeben(block, bytes);
  std::lock_guard<std::mutex> lock(lock_);
  const int64_t b = static_cast<int64_t>(bytes);
  for (void*& f : fixedBlocks_)
    if (f == block) {
      f = nullptr;
      fixedCharged_ -= b;
      return;
    }
  charged_ -= b;
}

void prefaultBlock(void* block, std::size_t von, std::size_t bis) {
#ifdef MADV_POPULATE_WRITE
  // Whole pages inside [von, bis): the block's own pages only.
  auto* b = static_cast<unsigned char*>(block);
  const auto a = (reinterpret_cast<uintptr_t>(b + von) + seite() - 1) & ~uintptr_t{seite() - 1};
  const auto e = reinterpret_cast<uintptr_t>(b + bis) & ~uintptr_t{seite() - 1};
  if (e > a) madvise(reinterpret_cast<void*>(a), e - a, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)von;
  (void)bis;
#endif
}

int64_t MemoryBudget::charged() const {
  std::lock_guard<std::mutex> lock(lock_);
  return charged_;
}
int64_t MemoryBudget::peak() const {
  std::lock_guard<std::mutex> lock(lock_);
  return peak_;
}
void MemoryBudget::resetPeak() {
  std::lock_guard<std::mutex> lock(lock_);
  peak_ = charged_;
}

}  // namespace qv
