// The program's application object: start-up, settings and shut-down, and the state
// that the user interface and the measurement engine share (the measuring switch, the
// chip found, the maker mode, the stream ring file, the newest raw record, the
// channel and time-base tables). The engine reaches it as the global theApp; the
// start-up and shut-down live with the user interface (app/TelvApp.cpp).
#pragma once

#include <framework/framework.h>
#include <framework/app.h>
#include <framework/fwstring.h>

#include "EngineTypes.h"
#include "EngineLock.h"
#include "DynamicArray.h"
#include "StreamRingFile.h"
#include "QUORVEL.h"

class COutputWin;
class CVersionInfo;

// The "Options" settings, one field per value, in the order they are read and written.
struct _STRUCT_OPTIONS
{
    int nInterfaceType;             // "InterfaceType": 0 USB, 1 COM
    unsigned char byComPort;        // "ComPort": 1..255, 255 = none
    int bClockDivisorAuto;          // "SPI_ClockDivisor_Auto"
    unsigned short wClockDivisor;   // "SPI_ClockDivisor"
    unsigned char bySpiHwa;         // "SPI_HWA"
    unsigned char byWaitAfterRd0;   // "SPI_WaitAfterRD0"
    int nSensorReadAuto;            // "SensorReadAuto"
    int nTimerMeasurement;          // "TimerMeasurement", 40 to 1000 ms
    int bShowValueMval;             // "ShowValueMVAL"
    int bShowDebugOut;              // "ShowDebugOut"
    int nOnlineMessungDlgShowCmd;   // "OnlineMessungDlgShowCmd"
    int nConfigDlgShowCmd;          // "ConfigDlgShowCmd"
    CString strDocumentDirectory;   // "DocumentDirectory"
    int nExportType;                // "ExportType"
    CString strExportDirectory;     // "ExportDirectory"
    int nExportFormat;              // "ExportFormat"
    int bExportOverwrite;           // "ExportOverwrite"
    CString strStreamDirectory;     // "StreamDirectory"
    int nMaxSampleCount;            // "MaxSampleCount", capacity of the stream ring file
    CString strDisplayUnit;         // "DisplayUnit"
    int nDisplayResolution;         // "DisplayResolution", decimals 0..8
    double dDisplayScale;           // "DisplayScale", stored as "%lf" text
    int bAdapterV2_5V;              // "VAZ2AVIv2_5V"
    int bAdapterV2_VOut;            // "VAZ2AVIv2_VOut"
};

class CTelvApp : public CWinApp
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
    ~CTelvApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Fills the 14 channel definitions and the 6 time bases (start-up).
    void BuildTables();

    // The newest raw record, shared between the acquisition and the GUI thread.
    void SetLatestRawRecord(const _STRUCT_FPGAVALUES& record);
    void GetLatestRawRecord(_STRUCT_FPGAVALUES* record);

    // Settings of the profile section "Options": read once at start-up, written once at exit.
    void ReadOptions();
    void WriteOptions();

    // Sends a finished text to the debug window's first log (nothing while it has no
    // window). Outside text (serial numbers, device descriptions) is passed as an
    // argument of a fixed format, never as the format itself.
    static void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The main frame's window (null before it exists).
    HWND GetMainHwnd() const;
    // The key of this version's toolkit state and bar layout: profile name, "_v", product version.
    CString GetVersionKey() const;
    // Opens a document; the open one is dropped first, so that its own file is read again.
    void OpenDocumentAgain(const CString& path);

    afx_msg void OnAppFileOpen();
    afx_msg void OnOpenMostRecentFile();

    CDynamicArray<_STRUCT_WERTE_XY> m_ChannelDefs;
    CDynamicArray<_STRUCT_WERTE_OSZI> m_TimeBases;
    int m_nChipType;          // 0 none, 1 Telvan, 2 TelvM
    int m_bMakerMode;         // the hidden maker mode
    CFont m_fontBold;         // bold "Tahoma" 13
    CVersionInfo* m_pVersionInfo;
    CString m_strDocExtension;
    FT_DEVICE_LIST_INFO_NODE m_DeviceInfo;  // the current USB device; SerialNumber = "DeviceSerialNo"
    int m_bMeasuring;         // Start/Stopp
    int m_bPacketsLost;       // overlay flag, cleared by the document's redraw timer
    _STRUCT_OPTIONS m_Options;
    CStreamRingFile m_StreamFile;
    _STRUCT_FPGAVALUES m_LatestRawRecord;
    DWORD m_dwStatusRegister; // last chip register 8 seen by the view's poll
    CEngineLock m_csLatestRawRecord;
    CEngineLock m_csAdapter;  // held by the user interface around adapter open/close/selection
    COutputWin* m_pDebugThread;
    HWND m_hMainWnd;          // set where no framework main window exists (engine tests)
    BOOL m_bOptionsRead;      // the settings were read, so the exit writes them back

    DECLARE_MESSAGE_MAP()
};

extern CTelvApp theApp;

// A copy of the text with the user's decimal separator in place of every ".".
CString LocalizeDecimalPoint(const CString& text);
// A copy without the last character; an empty text stays empty.
CString DropLastCharacter(const CString& text);
// Waits for any of count handles (given after count) and returns the
// WaitForMultipleObjects result.
DWORD WaitForAnyHandle(DWORD timeout, int count, ...);
