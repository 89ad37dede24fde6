// Heap module QUORHEAP and the toolkit's plain memory routines.  Every block
// is tracked, so destroying a heap frees what is left in it, a free of an
// unknown block is caught, and tests can make any allocation fail.
//
// Small blocks come from chunks of one size class each and return to that
// class's free list, so making and freeing the element data of a long list
// costs no trip to the system allocator and no lookup by address.  A block's
// header is its record; a free checks that the pointer is exactly where a
// block of a chunk starts (or is a large block) before it reads the header.  Under AddressSanitizer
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

// A block's record is its header.  A pointer is taken as a block only when
// it is exactly the start of a block of a chunk (or a large block), so the
// header read is the block's own; the header then says whether it is live.
struct Header {
  uint32_t mark;
  HEAP heap;                     // 0: a plain block (QUORHEAP 2 or XVT_RMALLOC)
  uint32_t heapPos;              // place in its heap's block list
  uint8_t kind;                  // 2 QUORHEAP 2, 7 QUORHEAP 7, 100 XVT_RMALLOC
  uint8_t sizeClass;             // 0: a large block
  uint8_t live;
  uint8_t unused;
};
constexpr uint32_t kMark = 0x51484250;  // "PBHQ"
static_assert(sizeof(Header) == kBlockHeader);

QUORPLAT_NO_ASAN Header* headerOf(char* block) { return reinterpret_cast<Header*>(block - kBlockHeader); }
QUORPLAT_NO_ASAN Header readHeader(const char* block) {
  Header h;
  std::memcpy(&h, block - kBlockHeader, sizeof h);
  return h;
}
QUORPLAT_NO_ASAN void writeHeader(char* block, const Header& h) { std::memcpy(block - kBlockHeader, &h, sizeof h); }
QUORPLAT_NO_ASAN void setHeapPos(char* block, uint32_t pos) { headerOf(block)->heapPos = pos; }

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
  const BlockStore::Chunk entry{start, start + kChunkBytes, stride};
  s.chunks.insert(std::upper_bound(s.chunks.begin(), s.chunks.end(), entry,
                                   [](const BlockStore::Chunk& x, const BlockStore::Chunk& y) { return x.start < y.start; }),
                  entry);
  auto& list = s.freeBlocks[c];
  // handed out from the chunk's start: the list is taken from its back
  for (size_t n = kChunkBytes / stride; n-- > 0;) list.push_back(chunk + n * stride + kBlockHeader);
  return true;
}

// Whether p is exactly where a block of a chunk starts.
// The chunk of the last block found is tried first: blocks are mostly freed
// near the ones freed before them.
bool blockStart(BlockStore& s, const char* p) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  const BlockStore::Chunk* it = nullptr;
  if (s.lastChunk < s.chunks.size() && a >= s.chunks[s.lastChunk].start && a < s.chunks[s.lastChunk].end) {
    it = &s.chunks[s.lastChunk];
  } else {
    auto found = std::upper_bound(s.chunks.begin(), s.chunks.end(), a,
                                  [](uintptr_t x, const BlockStore::Chunk& y) { return x < y.start; });
    if (found == s.chunks.begin()) return false;
    --found;
    it = &*found;
    s.lastChunk = size_t(found - s.chunks.begin());
  }
  if (a < it->start + kBlockHeader || a >= it->end) return false;
  const uintptr_t offset = a - it->start - kBlockHeader;
  return offset % it->stride == 0 && offset + it->stride <= it->end - it->start;
}

// A fresh block's room is zeroed; the small classes' whole room in stores of
// a size known here (under AddressSanitizer only what was asked for, the
// rest of the room stays poisoned).
inline void zeroBlock(char* p, size_t size, size_t c) {
#ifndef QUORPLAT_ASAN
  switch (c) {
    case 1: std::memset(p, 0, 16); return;
    case 2: std::memset(p, 0, 32); return;
    case 3: std::memset(p, 0, 48); return;
    case 4: std::memset(p, 0, 64); return;
    default: break;
  }
#else
  (void)c;
#endif
  std::memset(p, 0, size ? size : 1);
}

__attribute__((always_inline)) inline void* allocate(size_t size, HEAP heap, int kind, Heap* hp = nullptr) {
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
  Header h{kMark, heap, 0, uint8_t(kind), uint8_t(c), 1, 0};
  if (heap) {
    if (hp == nullptr) hp = world.heap(heap);
    h.heapPos = uint32_t(hp->blocks.size());
    hp->blocks.push_back(p);
  } else {
    ++s.plainLive;
  }
  writeHeader(p, h);
  unpoison(p, size ? size : 1);
  zeroBlock(p, size, c);
  return p;
}

// Gives the block's memory back.
void dispose(BlockStore& s, char* p) {
  const Header h = readHeader(p);
  writeHeader(p, Header{0, 0, 0, 0, 0, 0, 0});
  if (h.sizeClass != 0) {
    poison(p, size_t(h.sizeClass) * kClassStep);
    s.freeBlocks[h.sizeClass].push_back(p);
  } else {
    s.large.erase(reinterpret_cast<uintptr_t>(p - kBlockHeader));
    std::free(p - kBlockHeader);
  }
  if (h.heap == 0) --s.plainLive;
}

// Whether the pointer names a live block.
bool isBlock(BlockStore& s, const char* p) {
  if (!blockStart(s, p) && !s.large.count(reinterpret_cast<uintptr_t>(p) - kBlockHeader)) return false;
  const Header h = readHeader(p);
  return h.mark == kMark && h.live == 1;
}

void release(void* block, int kind, const char* who) {
  if (!block) return;
  World& world = w();
  BlockStore& s = world.store;
  char* p = static_cast<char*>(block);
  if (!isBlock(s, p)) {
    world.error(std::string(who) + " of a block that is not allocated");
    return;
  }
  const Header h = readHeader(p);
  if (h.kind != kind) {
    world.error(std::string(who) + " of a block from another allocator");
    return;
  }
  if (h.heap) {
    if (Heap* hp = world.heap(h.heap)) {
      // the heap's last block takes the freed one's place in its list
      char* last = hp->blocks.back();
      hp->blocks[h.heapPos] = last;
      setHeapPos(last, h.heapPos);
      hp->blocks.pop_back();
    }
  }
  dispose(s, p);
}

}  // namespace

namespace plat::detail {

BlockStore::~BlockStore() {
  for (uintptr_t raw : large) std::free(reinterpret_cast<void*>(raw));
  for (const Chunk& c : chunks) {
    unpoison(reinterpret_cast<void*>(c.start), c.end - c.start);
    std::free(reinterpret_cast<void*>(c.start));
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
  Heap* hp = world.heap(heap);
  if (!hp) {
    world.error("QUORHEAP 7 in a heap that does not exist");
    return nullptr;
  }
  return allocate(size, heap, 7, hp);
}

int32_t QUORHEAP_7_MANY(uint16_t size, HEAP heap, int32_t count, void** blocks) {
  World& world = w();
  if (count <= 0 || blocks == nullptr) return 0;
  Heap* hp = world.heap(heap);
  if (!hp) {
    if (failNow(world.failAllocAt, world.allocCount)) return 0;
    world.error("QUORHEAP 7 in a heap that does not exist");
    return 0;
  }
  hp->blocks.reserve(hp->blocks.size() + size_t(count));
  int32_t made = 0;
  for (; made < count; ++made) {
    if (failNow(world.failAllocAt, world.allocCount)) break;
    void* p = allocate(size, heap, 7, hp);
    if (p == nullptr) break;
    blocks[made] = p;
  }
  return made;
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
  for (char* p : h->blocks) dispose(world.store, p);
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
