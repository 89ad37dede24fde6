// Heap module QUORHEAP and the toolkit's plain memory routines.  Every block
// is tracked, so destroying a heap frees what is left in it, a free of an
// unknown block is caught, and tests can make any allocation fail.
#include "platform/quorheap.h"
#include "platform/quorxvtw.h"
#include "platform/world_state.h"

#include <cstdlib>

using namespace plat::detail;

namespace {

bool failNow(int& at, int& count) {
  ++count;
  if (at > 0 && count == at) {
    at = 0;
    return true;
  }
  return false;
}

void* allocate(size_t size, HEAP heap, const char* tag, int kind) {
  World& world = w();
  void* p = std::calloc(1, size ? size : 1);
  if (!p) return nullptr;
  world.blocks[p] = Block{heap, size, tag ? tag : "", kind};
  if (heap) world.heaps[heap].blocks.insert(p);
  return p;
}

void release(void* block, int kind, const char* who) {
  if (!block) return;
  World& world = w();
  auto it = world.blocks.find(block);
  if (it == world.blocks.end()) {
    world.error(std::string(who) + " of a block that is not allocated");
    return;
  }
  if (it->second.kind != kind) {
    world.error(std::string(who) + " of a block from another allocator");
    return;
  }
  if (HEAP h = it->second.heap) {
    auto hi = world.heaps.find(h);
    if (hi != world.heaps.end()) hi->second.blocks.erase(block);
  }
  world.blocks.erase(it);
  std::free(block);
}

}  // namespace

void* QUORHEAP_2(uint16_t size) {
  World& world = w();
  if (failNow(world.failAllocAt, world.allocCount)) return nullptr;
  return allocate(size, 0, "", 2);
}

void QUORHEAP_3(void* block) { release(block, 2, "QUORHEAP 3"); }

void* QUORHEAP_7(uint16_t size, HEAP heap, const char* tag) {
  World& world = w();
  if (failNow(world.failAllocAt, world.allocCount)) return nullptr;
  if (!world.heaps.count(heap)) {
    world.error("QUORHEAP 7 in a heap that does not exist");
    return nullptr;
  }
  return allocate(size, heap, tag, 7);
}

void QUORHEAP_8(void* block) { release(block, 7, "QUORHEAP 8"); }

HEAP QUORHEAP_10(const char* name) {
  World& world = w();
  if (failNow(world.failHeapAt, world.heapCount)) return 0;
  HEAP h = world.nextHeap++;
  world.heaps[h].name = name ? name : "";
  return h;
}

void QUORHEAP_11(HEAP heap) {
  World& world = w();
  auto it = world.heaps.find(heap);
  if (it == world.heaps.end()) {
    if (heap) world.error("QUORHEAP 11 of a heap that does not exist");
    return;
  }
  for (void* p : it->second.blocks) {
    world.blocks.erase(p);
    std::free(p);
  }
  world.heaps.erase(it);
}

void* XVT_RMALLOC(size_t size) {
  World& world = w();
  if (failNow(world.failRMallocAt, world.rmallocCount)) return nullptr;
  return allocate(size, 0, "", 100);
}

void XVT_FREE(void* block) { release(block, 100, "XVT_FREE"); }

bool plat::detail::slistAllocationFails() {
  World& world = w();
  return failNow(world.failSlistAt, world.slistCount);
}
