// Chart module QUORGRAF: the chart window and the list of fonts.
#pragma once
#include "platform/types.h"

struct FontListNode { char name[32] = {}; uint16_t number = 0; FontListNode* next = nullptr; };

void QUORGRAF_8(int16_t arg);                 // brings the chart window forward
FontListNode* QUORGRAF_15(int16_t fontKind);  // owned by the chart module; null when none
void QUORGRAF_16(FontListNode* list);         // releases the font list
