// Heap module QUORHEAP and the toolkit's plain memory routines.  Every block
// is tracked, so destroying a heap frees what is left in it, a free of an
// unknown block is caught, and tests can make any allocation fail.
//
// Small blocks come from chunks of one size class each and return to that
// class's free list, so making and freeing the element data of a long list
// costs no trip to the system allocator and no lookup by address.  A block's
// header holds its place in the block table; a free checks that the pointer
// lies in a chunk (or is a large block) before it reads the header, and that
// the table's record at that place names the pointer.  Under AddressSanitizer
// the headers, the unused tail of each block and every free block are
// poisoned, so a write past a block or a use after a free is still reported.
#include "platform/quorheap.h"
#include "platform/quorxvtw.h"
#include "platform/world_state.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define QUORPLAT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORPLAT_ASAN 1
#endif
#endif
#ifdef QUORPLAT_ASAN
#include <sanitizer/asan_interface.h>
#define QUORPLAT_NO_ASAN __attribute__((no_sanitize("address")))
#else
#define QUORPLAT_NO_ASAN
#endif

using namespace plat::detail;

namespace {

void poison(void* p, size_t n) {
#ifdef QUORPLAT_ASAN
  ASAN_POISON_MEMORY_REGION(p, n);
#else
  (void)p;
  (void)n;
#endif
}
void unpoison(void* p, size_t n) {
#ifdef QUORPLAT_ASAN
  ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
  (void)p;
  (void)n;
#endif
}

constexpr size_t kClassStep = 16;
constexpr size_t kClasses = kSmallBlock / kClassStep;   // class c holds blocks of up to c * 16 bytes
constexpr size_t kChunkBytes = 64 * 1024;

struct Header {
  uint32_t record;
  uint32_t mark;
};
constexpr uint32_t kMark = 0x51484250;  // "PBHQ"
static_assert(sizeof(Header) <= kBlockHeader);

QUORPLAT_NO_ASAN Header readHeader(const char* block) {
  Header h;
  std::memcpy(&h, block - kBlockHeader, sizeof h);
  return h;
}
QUORPLAT_NO_ASAN void writeHeader(char* block, Header h) { std::memcpy(block - kBlockHeader, &h, sizeof h); }

bool failNow(int& at, int& count) {
  ++count;
  if (at > 0 && count == at) {
    at = 0;
    return true;
  }
  return false;
}

size_t classOf(size_t size) { return size == 0 ? 1 : (size + kClassStep - 1) / kClassStep; }

// A fresh chunk for size class c, cut into free blocks.
bool growClass(BlockStore& s, size_t c) {
  const size_t stride = kBlockHeader + c * kClassStep;
  char* chunk = static_cast<char*>(std::malloc(kChunkBytes));
  if (!chunk) return false;
  poison(chunk, kChunkBytes);
  const uintptr_t start = reinterpret_cast<uintptr_t>(chunk);
  s.chunks.insert(std::upper_bound(s.chunks.begin(), s.chunks.end(), std::make_pair(start, uintptr_t(0))),
                  {start, start + kChunkBytes});
  auto& list = s.freeBlocks[c];
  // handed out from the chunk's start: the list is taken from its back
  for (size_t n = kChunkBytes / stride; n-- > 0;) list.push_back(chunk + n * stride + kBlockHeader);
  return true;
}

bool inChunk(const BlockStore& s, const char* p) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  auto it = std::upper_bound(s.chunks.begin(), s.chunks.end(), std::make_pair(a, UINTPTR_MAX));
  if (it == s.chunks.begin()) return false;
  --it;
  return a >= it->first + kBlockHeader && a < it->second;
}

void* allocate(size_t size, HEAP heap, int kind) {
  World& world = w();
  BlockStore& s = world.store;
  if (size > UINT32_MAX) return nullptr;
  char* p = nullptr;
  size_t c = 0;
  if (size <= kSmallBlock) {
    c = classOf(size);
    if (s.freeBlocks.empty()) s.freeBlocks.resize(kClasses + 1);
    if (s.freeBlocks[c].empty() && !growClass(s, c)) return nullptr;
    p = s.freeBlocks[c].back();
    s.freeBlocks[c].pop_back();
  } else {
    char* raw = static_cast<char*>(std::malloc(kBlockHeader + size));
    if (!raw) return nullptr;
    s.large.insert(reinterpret_cast<uintptr_t>(raw));
    p = raw + kBlockHeader;
  }
  uint32_t record = 0;
  if (!s.freeRecords.empty()) {
    record = s.freeRecords.back();
    s.freeRecords.pop_back();
  } else {
    record = uint32_t(s.table.size());
    s.table.emplace_back();
  }
  Block& b = s.table[record];
  b.p = p;
  b.heap = heap;
  b.size = uint32_t(size);
  b.kind = uint8_t(kind);
  b.sizeClass = uint8_t(c);
  if (heap) {
    Heap* h = world.heap(heap);
    b.heapPos = uint32_t(h->blocks.size());
    h->blocks.push_back(record);
  } else {
    ++s.plainLive;
  }
  writeHeader(p, Header{record, kMark});
  unpoison(p, size ? size : 1);
  std::memset(p, 0, size ? size : 1);
  return p;
}

// Gives the block's memory back; its record is free after this.
void dispose(BlockStore& s, uint32_t record) {
  Block& b = s.table[record];
  char* p = static_cast<char*>(b.p);
  writeHeader(p, Header{0, 0});
  if (b.sizeClass != 0) {
    poison(p, size_t(b.sizeClass) * kClassStep);
    s.freeBlocks[b.sizeClass].push_back(p);
  } else {
    s.large.erase(reinterpret_cast<uintptr_t>(p - kBlockHeader));
    std::free(p - kBlockHeader);
  }
  if (b.heap == 0) --s.plainLive;
  b = Block{};
  s.freeRecords.push_back(record);
}

// The record of a live block, or -1 when the pointer names none.
int64_t recordOf(const BlockStore& s, const char* p) {
  if (!inChunk(s, p) && !s.large.count(reinterpret_cast<uintptr_t>(p) - kBlockHeader)) return -1;
  const Header h = readHeader(p);
  if (h.mark != kMark || h.record >= s.table.size() || s.table[h.record].p != p) return -1;
  return h.record;
}

void release(void* block, int kind, const char* who) {
  if (!block) return;
  World& world = w();
  BlockStore& s = world.store;
  const int64_t record = recordOf(s, static_cast<char*>(block));
  if (record < 0) {
    world.error(std::string(who) + " of a block that is not allocated");
    return;
  }
  Block& b = s.table[size_t(record)];
  if (b.kind != kind) {
    world.error(std::string(who) + " of a block from another allocator");
    return;
  }
  if (b.heap) {
    if (Heap* h = world.heap(b.heap)) {
      // the heap's last block takes the freed one's place in its list
      const uint32_t last = h->blocks.back();
      h->blocks[b.heapPos] = last;
      s.table[last].heapPos = b.heapPos;
      h->blocks.pop_back();
    }
  }
  dispose(s, uint32_t(record));
}

}  // namespace

namespace plat::detail {

BlockStore::~BlockStore() {
  for (uintptr_t raw : large) std::free(reinterpret_cast<void*>(raw));
  for (const auto& [start, end] : chunks) {
    unpoison(reinterpret_cast<void*>(start), end - start);
    std::free(reinterpret_cast<void*>(start));
  }
}

}  // namespace plat::detail

void* QUORHEAP_2(uint16_t size) {
  World& world = w();
  if (failNow(world.failAllocAt, world.allocCount)) return nullptr;
  return allocate(size, 0, 2);
}

void QUORHEAP_3(void* block) { release(block, 2, "QUORHEAP 3"); }

// The tag names the block for the caller's reader; the stand-in keeps none.
void* QUORHEAP_7(uint16_t size, HEAP heap, const char*) {
  World& world = w();
  if (failNow(world.failAllocAt, world.allocCount)) return nullptr;
  if (!world.heap(heap)) {
    world.error("QUORHEAP 7 in a heap that does not exist");
    return nullptr;
  }
  return allocate(size, heap, 7);
}

void QUORHEAP_8(void* block) { release(block, 7, "QUORHEAP 8"); }

HEAP QUORHEAP_10(const char* name) {
  World& world = w();
  if (failNow(world.failHeapAt, world.heapCount)) return 0;
  if (world.heaps.empty()) world.heaps.emplace_back();  // handle 0 is none
  const HEAP h = HEAP(world.heaps.size());
  world.heaps.push_back(std::make_unique<Heap>());
  world.heaps.back()->name = name ? name : "";
  return h;
}

void QUORHEAP_11(HEAP heap) {
  World& world = w();
  Heap* h = world.heap(heap);
  if (!h) {
    if (heap) world.error("QUORHEAP 11 of a heap that does not exist");
    return;
  }
  for (uint32_t record : h->blocks) dispose(world.store, record);
  world.heaps[size_t(heap)].reset();
}

void* XVT_RMALLOC(size_t size) {
  World& world = w();
  if (failNow(world.failRMallocAt, world.rmallocCount)) return nullptr;
  return allocate(size, 0, 100);
}

void XVT_FREE(void* block) { release(block, 100, "XVT_FREE"); }

bool plat::detail::slistAllocationFails() {
  World& world = w();
  return failNow(world.failSlistAt, world.slistCount);
}
