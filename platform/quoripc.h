// Engine link QUORIPC: command submission, readiness, settings, directories,
// the active file's variables and their descriptors.  Routines by ordinal.
#pragma once
#include "platform/types.h"

// Variable descriptor of the engine link, with named fields.
struct VarDescriptor {
  char name[65] = {};         // name text
  uint8_t type = 1;           // 1 numeric, 2 short string, 3 long string
  uint8_t width = 8;          // width byte
  int32_t identifier = 0;     // stable identifier (weight and filter re-finding)
  uint8_t fmtType = 5, fmtWidth = 8, fmtDecimals = 2;  // print format
  int8_t missingCount = 0;    // n > 0 values; -2 range; -3 range and value
  double missing[3] = {0, 0, 0};
  const char* label = nullptr;   // null: none
  int32_t valueLabelRef = 0;     // value-label reference
  int32_t valueLabelCount = 0;   // value-label number (count)
};

int16_t QUORIPC_6(int16_t a, int16_t b, const char* text, int32_t* requestNumber);  // nonzero = not submitted
// Number of variables of the active file.  Counted in 32 bits: an active
// file may hold far more than 32,767 variables.
int32_t QUORIPC_16(int16_t one, int16_t zero);
VarDescriptor* QUORIPC_17(int16_t one, int32_t index);  // private copy (release with 18); null when none
void QUORIPC_18(VarDescriptor* copy);
int32_t QUORIPC_19(int16_t one, const char* name);      // 1-based index; 0 = none
int16_t QUORIPC_25();                                   // nonzero when the engine can take a request
int32_t QUORIPC_26(void* stateBuffer8);                 // nonzero: entered the state for 273/274
void QUORIPC_27(int32_t value);                         // leaves that state
void QUORIPC_33(char* buffer, int16_t size);            // module directory, ends with a separator
int16_t QUORIPC_36(int16_t section, const char* name, int16_t dflt);  // integer setting by name
char* QUORIPC_38(int16_t section, int16_t item, char* buffer, int16_t size, const char* dflt, int16_t flag);
int16_t QUORIPC_39(int16_t section, int16_t item, int16_t word, int16_t one);  // number setting
void QUORIPC_40(int16_t section, int16_t item, const char* text);   // writes a text setting
void QUORIPC_41(int16_t section, int16_t item, int16_t value);      // writes a number setting
int16_t QUORIPC_42(int16_t number, char* buffer, int16_t size);     // built-in text; nonzero when it exists
void QUORIPC_43(char* buffer, int16_t size);            // temporary directory, ends with a separator
void QUORIPC_48(int16_t a, int16_t b, int16_t item, int16_t four, const int32_t* one);  // sets changed
int16_t QUORIPC_49();                                   // nonzero while the engine is busy
const VarDescriptor* QUORIPC_53(int16_t one, int32_t index);  // owned by the link; null when none
void QUORIPC_65();                                      // an op list or piece of list work begins
void QUORIPC_66();                                      // ... ends
void QUORIPC_69(char* buffer, int16_t size);            // definition-file directory, ends with a separator
