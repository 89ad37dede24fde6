// Data-editor module QUORDE: the data editor window, value labels, formatting
// and the date variables.
#pragma once
#include "platform/types.h"

struct ValueLabelEntry { double value = 0; const char* label = nullptr; };
struct ValueLabelBlock { int16_t count = 0; ValueLabelEntry* entries = nullptr; };

void QUORDE_3(int16_t arg);             // brings the data editor forward
int32_t QUORDE_19();                    // opens access; 0 when none
void QUORDE_20(int32_t handle);         // closes access
int16_t QUORDE_21(int32_t* handle, int32_t vlCount, int32_t vlRefMinus1, int16_t* width);  // 0 = success
int16_t QUORDE_24(int32_t varWidth, int32_t fmtType, int32_t fmtWidth, int32_t decimals, int32_t one,
                  const double* value, char* out);  // 0 = success
int16_t QUORDE_25(int32_t* handle, int32_t vlRef, int32_t countMinus1, ValueLabelBlock** result);  // 0 = success
int16_t QUORDE_26(const char* name);    // asks for a date variable; zero -> beep
int16_t QUORDE_27(int32_t caseNo, const char* name, int16_t size, double* value);  // 1 = failure
int16_t QUORDE_28(const char* name);    // zero -> beep
void QUORDE_29(ValueLabelBlock* block); // frees the value labels
