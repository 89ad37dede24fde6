// Heap module QUORHEAP: named heaps with tagged blocks.  Destroying a heap
// frees every block still in it.  Any allocation can be made to fail from the
// testing side.
#pragma once
#include "platform/types.h"

void* QUORHEAP_2(uint16_t size);                          // plain block; null on failure
void QUORHEAP_3(void* block);                             // frees a block from 2
void* QUORHEAP_7(uint16_t size, HEAP heap, const char* tag);  // block in heap; null on failure
void QUORHEAP_8(void* block);                             // frees one block from 7
HEAP QUORHEAP_10(const char* name);                       // creates a named heap; 0 on failure
void QUORHEAP_11(HEAP heap);                              // destroys heap and every block in it
