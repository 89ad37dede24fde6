// Heap module QUORHEAP: named heaps with tagged blocks.  Destroying a heap
// frees every block still in it.  Any allocation can be made to fail from the
// testing side.
#pragma once
#include "platform/types.h"

void* QUORHEAP_2(uint16_t size);                          // plain block; null on failure
void QUORHEAP_3(void* block);                             // frees a block from 2
void* QUORHEAP_7(uint16_t size, HEAP heap, const char* tag);  // block in heap; null on failure
void QUORHEAP_8(void* block);                             // frees one block from 7
// Up to count blocks in heap, as count calls of 7 one after another would
// make them (each one counted for a test's failure); how many were made,
// into blocks.  A refused block ends the run.
int32_t QUORHEAP_7_MANY(uint16_t size, HEAP heap, int32_t count, void** blocks);
HEAP QUORHEAP_10(const char* name);                       // creates a named heap; 0 on failure
void QUORHEAP_11(HEAP heap);                              // destroys heap and every block in it
