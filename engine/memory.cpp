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

// A block of kLargeBlock bytes or more is mapped from the system by itself,
// aligned to a large page and advised to use large pages, so that its
// pages can be made in large steps (prefaultBlock); smaller ones come
// from the heap. A mapped block has one page more behind it than it needs,
// for the margin (mapped memory is zero).
constexpr std::size_t kLargeBlock = std::size_t{16} << 20;
constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t pageSize() {
  static const std::size_t s = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return s;
}

std::size_t mappedBytes(std::size_t bytes) { return (bytes + pageSize() - 1) / pageSize() * pageSize() + pageSize(); }

void* mapLarge(std::size_t bytes) {
  const std::size_t laenge = mappedBytes(bytes);
  void* raw = mmap(nullptr, laenge + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  // Kept: laenge bytes from the first large-page boundary on.
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t block = (start + kLargePage - 1) & ~uintptr_t{kLargePage - 1};
  const uintptr_t end = start + laenge + kLargePage;
  if (block > start) munmap(raw, block - start);
  if (end > block + laenge) munmap(reinterpret_cast<void*>(block + laenge), end - block - laenge);
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(block), laenge, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(block);
}

void giveBack(void* block, std::size_t bytes) {
  if (bytes >= kLargeBlock)
    munmap(block, mappedBytes(bytes));
  else
    std::free(block);
}

// A large block goes back to the system on a thread of its own, since
// unmapping a gigabyte takes tens of milliseconds (an Esc would wait for
// it); blocks given back meanwhile queue behind it. The next block is
// taken only once they are all back, so that the memory in use never
// holds both.
struct PendingRelease {
  void* block;
  std::size_t bytes;
};
constexpr int kPendingPlaces = 16;
// The process's one queue of large blocks on their way back to the system
// (every game's): it belongs to the process as the system's memory does.
struct PendingReleases {
  std::mutex mutex;
  PendingRelease blocks[kPendingPlaces] = {};  // large blocks still to give back
  int count = 0;
  bool running = false;
  SideThread* worker = nullptr;  // made for the first large block
} pendingReleases;

void releaseLater(void* block, std::size_t bytes) {
  std::unique_lock<std::mutex> lock(pendingReleases.mutex);
  if (bytes < kLargeBlock || pendingReleases.count == kPendingPlaces) {
    lock.unlock();
    giveBack(block, bytes);
    return;
  }
  pendingReleases.blocks[pendingReleases.count++] = {block, bytes};
  if (pendingReleases.running) return;
  pendingReleases.running = true;
  if (!pendingReleases.worker) pendingReleases.worker = new SideThread;
  pendingReleases.worker->start([] {
    for (;;) {
      PendingRelease r;
      {
        std::lock_guard<std::mutex> l(pendingReleases.mutex);
        if (pendingReleases.count == 0) {
          pendingReleases.running = false;
          return;
        }
        r = pendingReleases.blocks[--pendingReleases.count];
      }
      giveBack(r.block, r.bytes);
    }
  });
}

void awaitReleases() {
  SideThread* f;
  {
    std::lock_guard<std::mutex> lock(pendingReleases.mutex);
    f = pendingReleases.worker;
  }
  if (f) f->wait();
}

}  // namespace

void* MemoryBudget::take(std::size_t bytes, int64_t budget, bool fromFixed, std::size_t margin) {
  awaitReleases();
  std::lock_guard<std::mutex> lock(lock_);
  ++ZUTEILUNGEN;
  if (VERWEIGERE_BLOCK != 0 && ZUTEILUNGEN == VERWEIGERE_BLOCK) return nullptr;
  const int64_t b = static_cast<int64_t>(bytes);
  if (SYSTEMGRENZE >= 0 && b > SYSTEMGRENZE) return nullptr;
  const bool inBudget = charged_ + b <= budget;
  int place = 0;
  if (!inBudget) {
    if (!fromFixed || fixedCharged_ + b > static_cast<int64_t>(kFixedPart)) return nullptr;
    while (place < kFixedPlaces && fixedBlocks_[place]) ++place;
    if (place == kFixedPlaces) return nullptr;
  }
  unsigned char* block;
  if (bytes >= kLargeBlock) {
    block = static_cast<unsigned char*>(mapLarge(bytes));
    if (!block) return nullptr;
  } else {
    block = static_cast<unsigned char*>(std::malloc(bytes + margin + 1));
    if (!block) return nullptr;
    std::memset(block + bytes, 0, margin);
  }
  if (inBudget) {
    charged_ += b;
    if (charged_ > peak_) peak_ = charged_;
  } else {
    fixedCharged_ += b;
    fixedBlocks_[place] = block;
  }
  return block;
}

void MemoryBudget::release(void* block, std::size_t bytes) {
  if (!block) return;
  releaseLater(block, bytes);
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

void prefaultBlock(void* block, std::size_t from, std::size_t to) {
#ifdef MADV_POPULATE_WRITE
  // Whole pages inside [from, to): the block's own pages only.
  auto* b = static_cast<unsigned char*>(block);
  const auto a = (reinterpret_cast<uintptr_t>(b + from) + pageSize() - 1) & ~uintptr_t{pageSize() - 1};
  const auto e = reinterpret_cast<uintptr_t>(b + to) & ~uintptr_t{pageSize() - 1};
  if (e > a) madvise(reinterpret_cast<void*>(a), e - a, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)from;
  (void)to;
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
