// What the measurement engine uses of the application object: the shared
// measurement state, the channel and time-base tables, and a few helpers. This is
// the engine's stand-in for the application class of the user interface, which
// takes its place (with the same names) once the user interface exists.
#pragma once

#include <framework/fwstring.h>

#include "EngineTypes.h"
#include "EngineLock.h"
#include "DynamicArray.h"
#include "StreamRingFile.h"

struct _STRUCT_OPTIONS
{
    int nInterfaceType;
    unsigned char byComPort;
    unsigned short wClockDivisor;
    unsigned char bySpiHwa;
    unsigned char byWaitAfterRd0;
    int nTimerMeasurement;        // "TimerMeasurement", 40 to 1000 ms
    CString strDocumentDirectory; // "DocumentDirectory"
    CString strStreamDirectory;   // "StreamDirectory"
    int nMaxSampleCount;          // "MaxSampleCount", capacity of the stream ring file
    int bShowValueMval;           // "ShowValueMVAL": panel 1 shows the measured (1) or counted (0) value
    CString strDisplayUnit;       // "DisplayUnit", unit text of the measured value
    int nDisplayResolution;       // "DisplayResolution", decimals of the measured value
    double dDisplayScale;         // "DisplayScale", factor of the measured value
};

class CTelvApp
{
public:
    struct _STRUCT_WERTE_XY
    {
        int nId;
        CString strName;
        int bFixedRange;
        int nMin;
        int nMax;
        CString strUnit;
        CString strFormat;
        int nReserved;      // 15 in every entry
    };

    struct _STRUCT_WERTE_OSZI
    {
        int nSamplesPerDiv;
        CString strLabel;
        CString strDepthLabel;
    };

    CTelvApp();
    ~CTelvApp();

    // Fills the 14 channel definitions and the 6 time bases (start-up).
    void BuildTables();

    // The newest raw record, shared between the acquisition and the GUI thread.
    void SetLatestRawRecord(const _STRUCT_FPGAVALUES& record);
    void GetLatestRawRecord(_STRUCT_FPGAVALUES* record);

    CDynamicArray<_STRUCT_WERTE_XY> m_ChannelDefs;
    CDynamicArray<_STRUCT_WERTE_OSZI> m_TimeBases;
    int m_nChipType;          // 0 none, 1 Telvan, 2 TelvM
    int m_bMeasuring;         // Start/Stopp
    int m_bPacketsLost;       // overlay flag, cleared by the document's redraw timer
    CString m_strDocExtension;
    _STRUCT_OPTIONS m_Options;
    CStreamRingFile m_StreamFile;
    _STRUCT_FPGAVALUES m_LatestRawRecord;
    CEngineLock m_csLatestRawRecord;
    CEngineLock m_csAdapter;  // held by the user interface around adapter open/close/selection
    HWND m_hMainWnd;          // the main frame
    DWORD m_dwStatusRegister; // chip register 8 as last polled, 0 while no chip is reachable
};

extern CTelvApp theApp;

// A copy of the text with every "." replaced by the user's decimal separator.
CString LocalizeDecimalPoint(const CString& text);

// Waits for any of count handles (given after count) and returns the
// WaitForMultipleObjects result.
DWORD WaitForAnyHandle(DWORD timeout, int count, ...);
