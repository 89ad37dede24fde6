// The library heap's blocks made many at a time.
#pragma once
#include <cstdint>

// Many blocks of one size from the heap "DlgMisc", as that many _DLGMALLOC
// calls one after another would make them: how many were made, into blocks
// (a refused block ends the run).
int32_t dlgMallocMany(uint16_t size, int32_t count, void** blocks);
