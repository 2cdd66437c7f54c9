// Unpacking of one list read of the measurement registers into a raw record.
#pragma once

#include "EngineTypes.h"

// The seven measurement registers, in the order of one list read.
enum { TELV_VALUE_REGISTER_COUNT = 7 };
extern const unsigned char g_ValueRegisterList[TELV_VALUE_REGISTER_COUNT];

// Unpacks the values of registers 0x00, 0x04, 0x14, 0x18, 0x24, 0x28, 0x30 (in that
// order) into rec. The always-zero fields of the record are left untouched.
void UnpackFpgaValues(const unsigned long regs[TELV_VALUE_REGISTER_COUNT], _STRUCT_FPGAVALUES* rec);
