// Plain records shared by the measurement engine and the user interface: the raw
// measurement record, converted values, trace settings and trace display buffers,
// and the statuses the program adds to those of the adapter libraries.
#pragma once

#include <windows.h>
#include <cstddef>
#include <cstdint>

// Adapter statuses added by the program.
enum : unsigned long
{
    TELV_STATUS_OK = 0,
    TELV_STATUS_NO_LIBRARY = 240,   // adapter library, factory or object missing
    TELV_STATUS_NO_ADAPTER = 241    // no adapter object for the selected interface kind
};

// Interface kinds (persisted as "InterfaceType").
enum : int
{
    TELV_INTERFACE_USB = 0,
    TELV_INTERFACE_COM = 1
};

// One raw measurement record: one list read of the seven measurement registers.
// Its byte layout is stored as is in the stream ring file, so it is a file format.
struct _STRUCT_FPGAVALUES
{
    int16_t  nCosAdc;        // 0: bits 15-0 of register 0x24
    int16_t  nSinAdc;        // 2: bits 31-16 of register 0x24
    int32_t  nReserved4;     // 4: always 0
    int64_t  llCounter;      // 8: register 0x00 >> 2 (signed)
    int64_t  llCounter2;     // 16: register 0x04 >> 2 (signed)
    int32_t  nSinOffset;     // 24: bits 28-16 of register 0x18, signed 13 bits
    int32_t  nSinGain;       // 28: bits 26-16 of register 0x14, unsigned 11 bits
    int32_t  nReserved32;    // 32: always 0
    int32_t  nCosOffset;     // 36: bits 12-0 of register 0x18, signed 13 bits
    int32_t  nCosGain;       // 40: bits 10-0 of register 0x14, unsigned 11 bits
    int32_t  nReserved44;    // 44: always 0
    int32_t  nPhase;         // 48: bits 15-0 of register 0x30, signed 16 bits
    int32_t  nReserved52;    // 52: always 0
    int32_t  nVector;        // 56: bits 31-16 of register 0x30, signed 16 bits
    int32_t  nSinCorr;       // 60: bits 29-16 of register 0x28, sign bit 31
    int32_t  nCosCorr;       // 64: bits 13-0 of register 0x28, sign bit 15
    int32_t  nReserved68;    // 68: always 0
};
static_assert(sizeof(_STRUCT_FPGAVALUES) == 72, "raw record is a file format");
static_assert(offsetof(_STRUCT_FPGAVALUES, llCounter) == 8, "raw record layout");
static_assert(offsetof(_STRUCT_FPGAVALUES, nSinOffset) == 24, "raw record layout");
static_assert(offsetof(_STRUCT_FPGAVALUES, nPhase) == 48, "raw record layout");
static_assert(offsetof(_STRUCT_FPGAVALUES, nCosCorr) == 64, "raw record layout");

// Converted values: element k holds the value of channel id k - 1.
enum { TELV_VALUE_COUNT = 16 };
struct _STRUCT_MESSWERTE
{
    double dValue[TELV_VALUE_COUNT];
};
static_assert(sizeof(_STRUCT_MESSWERTE) == 128, "value record");

// Element indexes of _STRUCT_MESSWERTE.
enum
{
    MW_SIN_ADC = 1,
    MW_SIN_OFFSET = 2,
    MW_SIN_GAIN = 3,
    MW_SIN_CORR = 5,
    MW_COS_ADC = 6,
    MW_COS_OFFSET = 7,
    MW_COS_GAIN = 8,
    MW_COS_CORR = 9,
    MW_MAGNITUDE = 10,
    MW_PHASE = 11,
    MW_VECTOR = 12,
    MW_COUNTER = 13,
    MW_COUNTER2 = 14,
    MW_COUNTER2_DIFF = 15
};

// Highest channel definition id (ids 0 to 14; 3 is not used by any channel).
enum { TELV_MAX_CHANNEL_ID = 14 };

// Trace setting: one per display mode and trace.
struct _STRUCT_DATENSPUR_PARAM
{
    int32_t  bEnabled;        // shown
    int32_t  nMode;           // 0 lines, 1 points
    int32_t  nChannelA;       // channel id of the first axis, -1 none
    int32_t  nChannelAIndex;  // second selection of the first axis, -1 none
    double   dMinA;
    double   dMaxA;
    int32_t  nChannelB;       // channel id of the second axis (X/Y: y), -1 none
    int32_t  nChannelBIndex;
    double   dMinB;
    double   dMaxB;
    int32_t  nOffsetY;        // vertical offset in pixels
    COLORREF crColor;
};

enum
{
    TELV_DISPLAY_TIME = 0,
    TELV_DISPLAY_XY = 1,
    TELV_DISPLAY_MODES = 2,
    TELV_TRACE_COUNT = 8,
    TELV_TRACE_POINTS = 4800,     // 480 samples per division x 10 divisions
    TELV_DIVISIONS = 10
};

struct _STRUCT_TRACE_POINT
{
    float x;
    float y;
};

// Trace display buffer: one per trace, kept in the document.
struct _STRUCT_DATENSPUR
{
    _STRUCT_TRACE_POINT pt[TELV_TRACE_POINTS];
    int32_t  nCount;           // valid points
    double   dScaleX;
    double   dScaleY;
    double   dOffsetX;
    double   dOffsetY;
    double   dValuePerDiv;
};
