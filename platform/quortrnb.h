// Hook module QUORTRNB: offered every op event and every custom callback
// first, and the special syntax generators 30 to 39.  Claims nothing unless
// the testing side installs a hook.
#pragma once
#include "platform/types.h"
#include <array>

int16_t QUORTRNB_2(const std::array<int16_t, 10>& words, int32_t proc, int32_t currentDialog);
int16_t QUORTRNB_3(int32_t proc, int32_t controlId, int32_t event);
char* QUORTRNB_4(int16_t generatorType);  // text allocated in the syntax heap, or null
