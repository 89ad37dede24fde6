// Editor module QUOREDIT: the syntax window and the output window.
#pragma once
#include "platform/types.h"
void QUOREDIT_10(const char* text);     // pastes the text into the syntax window
void QUOREDIT_28(int16_t output);       // 1 output window forward, 0 syntax window forward
HWND QUOREDIT_32();                     // owner window for the file dialogs
