/*
 * Sets up the application object's default state, fills its channel and time-base tables, and
 * passes the newest raw record between threads. The constructor leaves both tables empty, so
 * BuildTables has to run before anything looks up a channel or time base. The record is copied
 * whole in both directions under one lock, so callers work on their own copy. The free functions
 * adjust number texts and wait on a list of handles.
 */
#include "EngineApp.h"

#include <cstdarg>
#include <cstring>
#include <vector>

CTelvApp::CTelvApp()
    : m_nChipType(0), m_bMakerMode(0), m_pVersionInfo(nullptr), m_strDocExtension(".telv"),
      m_bMeasuring(0), m_bPacketsLost(0), m_dwStatusRegister(0), m_pDebugThread(nullptr),
      m_hMainWnd(nullptr), m_bOptionsRead(FALSE)
{
    std::memset(&m_DeviceInfo, 0, sizeof(m_DeviceInfo));
    // The options contain CString members, which zeroing the memory would corrupt, so they are set
    // field by field. These values hold until ReadOptions runs.
    m_Options.nInterfaceType = 0;
    m_Options.byComPort = 255;
    m_Options.bClockDivisorAuto = 1;
    m_Options.wClockDivisor = 2;
    m_Options.bySpiHwa = 255;
    m_Options.byWaitAfterRd0 = 22;
    m_Options.nSensorReadAuto = 0;
    m_Options.nTimerMeasurement = 40;
    m_Options.bShowValueMval = 0;
    m_Options.bShowDebugOut = 1;
    m_Options.nOnlineMessungDlgShowCmd = 0;
    m_Options.nConfigDlgShowCmd = 0;
    m_Options.nExportType = 0;
    m_Options.nExportFormat = 0;
    m_Options.bExportOverwrite = 0;
    m_Options.nMaxSampleCount = 100000;
    m_Options.bShowValueMval = 0;
    m_Options.strDisplayUnit = "Ink";
    m_Options.nDisplayResolution = 0;
    m_Options.dDisplayScale = 1.0;
    m_Options.bAdapterV2_5V = 0;
    m_Options.bAdapterV2_VOut = 0;
    // A reader that asks before the first record is stored gets all zeros.
    std::memset(&m_LatestRawRecord, 0, sizeof(m_LatestRawRecord));
}

CTelvApp::~CTelvApp() = default;

HWND CTelvApp::GetMainHwnd() const
{
    // A handle set explicitly takes precedence over the framework's main window.
    if (m_hMainWnd)
        return m_hMainWnd;
    return m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
}

CString LocalizeDecimalPoint(const CString& text)
{
    // The buffer holds one character and the terminator. A longer separator makes the call fail,
    // and the comma is used: "1.50" becomes "1,50".
    char sep[2] = {0, 0};
    if (!::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 2) || !sep[0])
        sep[0] = ',';
    CString out(text);
    out.Replace('.', sep[0]);
    return out;
}

CString DropLastCharacter(const CString& text)
{
    if (text.IsEmpty())
        return text;
    return text.Left(text.GetLength() - 1);
}

void CTelvApp::BuildTables()
{
    struct ChannelRow { int id; const char* name; int fixed; int mn; int mx; const char* unit; const char* fmt; };
    // The id is not the position in the table, because id 3 is left out: id 4 stands at index 3
    // and id 14 at index 13. Look entries up by nId, not by index.
    static const ChannelRow kChannels[] = {
        {0, "Sinus ADC", 1, -750, 750, "mV", "%.2lf"},
        {1, "Sinus Offset", 0, 0, 0, "mV", "%.2lf"},
        {2, "Sinus Gain", 0, 0, 0, "fach", "%.3lf"},
        {4, "Sinus korr. ADC", 1, -750, 750, "mV", "%.2lf"},
        {5, "Cosinus ADC", 1, -750, 750, "mV", "%.2lf"},
        {6, "Cosinus Offset", 0, 0, 0, "mV", "%.2lf"},
        {7, "Cosinus Gain", 0, 0, 0, "fach", "%.3lf"},
        {8, "Cosinus korr. ADC", 1, -750, 750, "mV", "%.2lf"},
        {9, "Betrag X/Y", 0, 0, 0, "mV", "%.2lf"},
        {10, "Phase (PHI)", 0, -10, 16393, "Ink", "%.0lf"},
        {11, "Vektor (BQ)", 0, 0, 0, "Ink", "%.0lf"},
        {12, "Messwert", 0, 0, 0, "Ink", "%.0lf"},
        {13, "Z\xE4hlwert", 0, 0, 0, "Ink", "%.0lf"},
        {14, "Differenz Z\xE4hlwerte", 0, 0, 0, "Ink", "%.0lf"},
    };
    // Each depth is ten divisions, for example 15 samples per division and 150 samples in all;
    // keep both texts in step with the number.
    struct TimeBaseRow { int spd; const char* label; const char* depth; };
    static const TimeBaseRow kTimeBases[] = {
        {15, "    15 Samples/Div", "    150 Samples"},
        {30, "    30 Samples/Div", "    300 Samples"},
        {60, "    60 Samples/Div", "    600 Samples"},
        {120, "  120 Samples/Div", "  1200 Samples"},
        {240, "  240 Samples/Div", "  2400 Samples"},
        {480, "  480 Samples/Div", "  4800 Samples"},
    };

    // Emptying the tables first keeps a second call from doubling the entries.
    m_ChannelDefs.RemoveAll();
    for (const ChannelRow& r : kChannels)
    {
        _STRUCT_WERTE_XY def;
        def.nId = r.id;
        def.strName = r.name;
        def.bFixedRange = r.fixed;
        def.nMin = r.mn;
        def.nMax = r.mx;
        def.strUnit = r.unit;
        def.strFormat = r.fmt;
        def.nReserved = 15;
        m_ChannelDefs.Add(def);
    }
    m_TimeBases.RemoveAll();
    for (const TimeBaseRow& r : kTimeBases)
    {
        _STRUCT_WERTE_OSZI tb;
        tb.nSamplesPerDiv = r.spd;
        tb.strLabel = r.label;
        tb.strDepthLabel = r.depth;
        m_TimeBases.Add(tb);
    }
}

void CTelvApp::SetLatestRawRecord(const _STRUCT_FPGAVALUES& record)
{
    // Without the lock a reader could get a record that is half old and half new.
    CEngineLockGuard guard(m_csLatestRawRecord);
    m_LatestRawRecord = record;
}

void CTelvApp::GetLatestRawRecord(_STRUCT_FPGAVALUES* record)
{
    if (!record)
        return;
    CEngineLockGuard guard(m_csLatestRawRecord);
    *record = m_LatestRawRecord;
}

DWORD WaitForAnyHandle(DWORD timeout, int count, ...)
{
    // WaitForMultipleObjects accepts between 1 and MAXIMUM_WAIT_OBJECTS handles; other counts fail
    // here before the arguments are read.
    if (count < 1 || count > MAXIMUM_WAIT_OBJECTS)
        return WAIT_FAILED;
    std::vector<HANDLE> handles(static_cast<size_t>(count));
    va_list args;
    va_start(args, count);
    // Nothing checks the arguments: exactly count values of type HANDLE must follow, or va_arg
    // reads undefined data.
    for (int i = 0; i < count; ++i)
        handles[static_cast<size_t>(i)] = va_arg(args, HANDLE);
    va_end(args);
    // FALSE ends the wait at the first signalled handle. The result gives its place in the
    // argument order: if the second of three is signalled, it is WAIT_OBJECT_0 + 1.
    return ::WaitForMultipleObjects(static_cast<DWORD>(count), handles.data(), FALSE, timeout);
}
