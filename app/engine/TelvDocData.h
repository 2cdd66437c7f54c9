// The document's data: configuration image, display and trace settings, trace
// display buffers and the ring snapshots of the last tick. The document class adds
// the framework part (views, dialogs, file handling) and measuring on top.
#pragma once

#include "EngineTypes.h"

class CArchive;
struct CRuntimeClass;

// Size and header of a document file of the previous program version (schema 1).
enum { TELV_SCHEMA1_FILE_SIZE = 108, TELV_SCHEMA1_HEADER_SIZE = 14, TELV_DOC_SCHEMA = 2 };
extern const unsigned char g_Schema1Header[TELV_SCHEMA1_HEADER_SIZE];

// True when path carries exactly the extension (case-sensitive), is exactly 108
// bytes long and begins with the schema-1 header. A file that cannot be opened or
// read is not one.
bool IsSchema1DocumentFile(const char* path, const char* extension);

enum { TELV_CONFIG_WORDS = 9, TELV_REGISTER_SETS = 3 };

class CTelvDocData
{
public:
    CTelvDocData();
    virtual ~CTelvDocData() = default;

    // Back to the settings of a new document (the trace buffers are kept).
    void ResetToDefaults();

    // True when the settings that the engine uses as indexes and sizes are sound:
    // display mode 0 or 1, samples per division one of the time bases, every
    // channel -1 or a defined channel id, every range finite with a normal positive span.
    bool ValidateSettings() const;

    // The current display mode, always 0 or 1.
    int CurrentMode() const { return m_nDisplayMode == TELV_DISPLAY_XY ? TELV_DISPLAY_XY : TELV_DISPLAY_TIME; }

    // Samples per division of the current mode times 10, clamped to the trace buffer.
    int GetWindowSize() const;

    // Sets the scale data of the eight traces for the given geometry (pure part of
    // the document's SetTraceScales).
    void ComputeTraceScales(float width, float height);

    // The document file's fields after the class record. Storing writes schema 2;
    // loading resets to the defaults first, reads schema 1 (EEPROM image only, marks
    // the document as converted) or schema 2, and then checks what was read: values
    // the engine cannot use raise the archive's bad-format error.
    void StoreBody(CArchive& ar) const;
    void LoadBody(CArchive& ar, UINT nSchema);

    // The whole document file: class record of pClass (schema 2) and the body.
    // Loading refuses another class (bad class) and a schema above 2 (bad schema).
    void SerializeDocument(CArchive& ar, CRuntimeClass* pClass);

private:
    void LoadBodyFields(CArchive& ar, UINT nSchema);

public:
    HWND m_hDocWnd;                     // hidden window, created by the application
    int m_nDisplayMode;                 // 0 time, 1 X/Y
    int m_nSamplesPerDivTime;
    int m_nSamplesPerDivXY;
    int m_bAccumulate;                  // display setting 1
    int m_bAccumulateRestart;           // display setting 2 (not saved)
    int m_bCircleScale;                 // display setting 3
    int m_bLegend;                      // display setting 4
    int m_bAntialias;                   // display setting 5
    _STRUCT_DATENSPUR_PARAM m_TraceParam[TELV_DISPLAY_MODES][TELV_TRACE_COUNT];
    unsigned char m_byEepId;            // EEPROM marker byte (address 0)
    unsigned short m_wConfig[TELV_CONFIG_WORDS];   // EEPROM addresses 12-29
    unsigned long m_dwRegisterSet[TELV_REGISTER_SETS][2];  // images of registers 0x0C and 0x10
    _STRUCT_DATENSPUR m_Traces[TELV_TRACE_COUNT];
    int m_nRecordedCount;               // records held at the last tick
    int m_nRingWritePos;                // ring write index at the last tick
    int m_bSchema1File;                 // the file being opened has the schema-1 header
    int m_bConverted;                   // the document came from a schema-1 file
};

// Default samples per division: time base 2 of the application's list.
int DefaultSamplesPerDiv();
// True when spd is the samples per division of one of the application's time bases.
bool IsTimeBaseValue(int spd);
// True when id is -1 or the id of one of the application's channel definitions.
bool IsChannelIdValid(int id);
// True when both ends are finite and their span is a normal positive number (the plot
// height is divided by it).
bool IsUsableRange(double minimum, double maximum);
// A finite range whose minimum is not below its maximum gets minimum = maximum - 1.
void RepairRange(double& minimum, double& maximum);
