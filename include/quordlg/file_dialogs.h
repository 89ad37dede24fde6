// Common file dialogs and the procedures whose dialog is one of them
// (88, 167, 168, 175, 176, 180).
#pragma once
#include <cstdint>

extern "C" {

// Runs procedure p's file dialog; 1 when it ended with a file chosen, else 0.
int16_t _RUNFILEDIALOGPROC(int32_t proc);

}  // extern "C"
