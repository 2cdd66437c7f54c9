/*
 * Runs live measuring for a document. A timer tick on the hidden window wakes a worker thread,
 * which reads up to ten records from the chip and appends them to the stream file held by theApp;
 * the same tick takes a snapshot of that file and has the trace processor fetch the newest
 * records. Registered window messages bring new calculated values and device changes, and a device
 * change starts or stops the measuring timer. The acquisition counters are written with
 * interlocked calls, while scales and cursor values are guarded by the trace processor's lock.
 */
#include "TelvDocEngine.h"
#include "EngineApp.h"
#include "EngineMessages.h"
#include "TelvModell.h"

#include <algorithm>
#include <cstring>
#include <process.h>
#include <vector>

// The system assigns these numbers at run time, the same number for the same string, so sender and
// receiver need only share the text. As they are not constants, the handler compares them with if
// instead of switch.
static const UINT g_nMsgDeviceStatusChanged = ::RegisterWindowMessageA(TELV_MSG_STRING_DEVICE_STATUS_CHANGED);
static const UINT s_nMsgDocEngineNewFpgaValuesCalc = ::RegisterWindowMessageA(TELV_MSG_STRING_NEW_FPGA_VALUES_CALC);
static const UINT g_nMsgGrafikUpdateAndInvalidate = ::RegisterWindowMessageA(TELV_MSG_STRING_GRAFIK_UPDATE_AND_INVALIDATE);

namespace
{
// Live documents: the hidden window's user data is only trusted when it names one.
CEngineLock& RegistryLock()
{
    static CEngineLock lock;
    return lock;
}

// Holds plain pointers without ownership: the constructor adds a document and the destructor
// removes it, both under RegistryLock.
std::vector<CTelvDocEngine*>& Registry()
{
    static std::vector<CTelvDocEngine*> docs;
    return docs;
}
}

bool RegisterDocWindowClass()
{
    WNDCLASSA wc;
    if (::GetClassInfoA(nullptr, TELV_DOC_WINDOW_CLASS, &wc))
        return true;
    // Clears whatever the failed query left behind. The fields not set below stay null, including
    // the instance, which matches the null instance given to UnregisterClassA in the destructor.
    std::memset(&wc, 0, sizeof(wc));
    wc.style = CS_NOCLOSE | CS_GLOBALCLASS;
    wc.lpfnWndProc = &CTelvDocEngine::DocWindowProc;
    wc.lpszClassName = TELV_DOC_WINDOW_CLASS;
    return ::RegisterClassA(&wc) != 0;
}

// The thread is started last, when the fields, the registry entry and the trace processor exist.
// Without both events no thread is started, and IsAcquisitionThreadRunning then returns false.
CTelvDocEngine::CTelvDocEngine()
    : m_pTraceProcessor(nullptr), m_hAcquisitionThread(nullptr), m_hAcquisitionEvent(nullptr),
      m_hStopEvent(nullptr), m_nMeasureTimerId(0), m_nRedrawTimerId(0), m_nMeasurePeriod(0),
      m_nAcquisitionPasses(0), m_dwLastAcquisitionStatus(0)
{
    // Both events reset themselves once a wait has taken them. Ticks that come during a running
    // pass merge into one signal: with a 40 ms period and a pass of 100 ms, the ticks at 40 and 80
    // ms lead to one further pass.
    m_hAcquisitionEvent = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hStopEvent = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    RegisterDocWindowClass();
    m_hDocWnd = nullptr;
    {
        CEngineLockGuard guard(RegistryLock());
        Registry().push_back(this);
    }
    m_pTraceProcessor = new CTraceProcessor(this);
    m_nRecordedCount = 0;
    m_nRingWritePos = 0;
    if (m_hAcquisitionEvent && m_hStopEvent)
    {
        // Created suspended so that the low priority applies before the thread runs its first
        // instruction. _beginthreadex reports failure as 0, which the null test catches.
        m_hAcquisitionThread = reinterpret_cast<HANDLE>(
            _beginthreadex(nullptr, 0, &CTelvDocEngine::AcquisitionThreadProc, this, CREATE_SUSPENDED, nullptr));
        if (m_hAcquisitionThread)
        {
            ::SetThreadPriority(m_hAcquisitionThread, THREAD_PRIORITY_LOWEST);
            ::ResumeThread(m_hAcquisitionThread);
        }
    }
}

// The thread goes first because it works on this object; the timers stop before the processor they
// feed is deleted.
CTelvDocEngine::~CTelvDocEngine()
{
    StopAcquisitionThread();
    if (m_hDocWnd)
    {
        if (m_nRedrawTimerId)
            ::KillTimer(m_hDocWnd, m_nRedrawTimerId);
        if (m_nMeasureTimerId)
            ::KillTimer(m_hDocWnd, m_nMeasureTimerId);
    }
    m_nRedrawTimerId = 0;
    m_nMeasureTimerId = 0;
    delete m_pTraceProcessor;
    m_pTraceProcessor = nullptr;
    {
        CEngineLockGuard guard(RegistryLock());
        std::vector<CTelvDocEngine*>& docs = Registry();
        docs.erase(std::remove(docs.begin(), docs.end(), this), docs.end());
    }
    // The document has already left the registry, so the messages sent during destruction find no
    // document and cannot call into this half-destroyed object.
    if (m_hDocWnd && ::IsWindow(m_hDocWnd))
        ::DestroyWindow(m_hDocWnd);
    m_hDocWnd = nullptr;
    // Refused while another document's window still uses the class.
    ::UnregisterClassA(TELV_DOC_WINDOW_CLASS, nullptr);
    if (m_hAcquisitionEvent)
        ::CloseHandle(m_hAcquisitionEvent);
    if (m_hStopEvent)
        ::CloseHandle(m_hStopEvent);
}

// Can be called again: the handle is null after the first stop. The wait may last as long as a
// running batch, since the thread looks at the stop event between passes.
void CTelvDocEngine::StopAcquisitionThread()
{
    if (!m_hAcquisitionThread)
        return;
    DWORD code = 0;
    if (::GetExitCodeThread(m_hAcquisitionThread, &code) && code == STILL_ACTIVE)
    {
        ::SetEvent(m_hStopEvent);
        ::WaitForSingleObject(m_hAcquisitionThread, INFINITE);
    }
    ::CloseHandle(m_hAcquisitionThread);
    m_hAcquisitionThread = nullptr;
}

// A thread that ended by itself after a failed wait still leaves a handle here, so the exit code
// decides. Its own codes, 0 and 1, differ from STILL_ACTIVE (259).
bool CTelvDocEngine::IsAcquisitionThreadRunning() const
{
    DWORD code = 0;
    return m_hAcquisitionThread && ::GetExitCodeThread(m_hAcquisitionThread, &code) && code == STILL_ACTIVE;
}

// The stored pointer is compared, not dereferenced, so a stale one does no harm. Because m_hDocWnd
// must match too, messages that arrive before the handle is stored there find no document.
CTelvDocEngine* CTelvDocEngine::FromWindow(HWND hWnd)
{
    void* p = reinterpret_cast<void*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (!p)
        return nullptr;
    CEngineLockGuard guard(RegistryLock());
    for (CTelvDocEngine* doc : Registry())
    {
        // The creation parameter may be the document's complete object.
        if ((doc == p || dynamic_cast<void*>(doc) == p) && doc->m_hDocWnd == hWnd)
            return doc;
    }
    return nullptr;
}

LRESULT CALLBACK CTelvDocEngine::DocWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
    {
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs ? cs->lpCreateParams : nullptr));
    }
    if (CTelvDocEngine* doc = FromWindow(hWnd))
        return doc->OnAcquisitionWindowMessage(hWnd, msg, wParam, lParam);
    // WM_NCCREATE must be answered with TRUE or the window is not created; 0 lets WM_CREATE
    // continue.
    return msg == WM_NCCREATE ? TRUE : 0;
}

LRESULT CTelvDocEngine::OnAcquisitionWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER)
    {
        OnAcquisitionTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    }
    if (msg == s_nMsgDocEngineNewFpgaValuesCalc)
    {
        UpdateDialogsFromEngine(TELV_HINT_NEW_VALUES, TRUE);
        // A delay already running is not restarted, so steady losses cannot keep pushing back the
        // moment the flag is cleared.
        if (theApp.m_bPacketsLost && !m_nRedrawTimerId)
        {
            if (::SetTimer(m_hDocWnd, TELV_TIMER_REDRAW, TELV_REDRAW_DELAY_MS, nullptr))
                m_nRedrawTimerId = TELV_TIMER_REDRAW;
        }
        return 0;
    }
    if (msg == g_nMsgDeviceStatusChanged)
        return OnDeviceStatusChanged();
    return ::DefWindowProcA(hWnd, msg, wParam, lParam);
}

void CTelvDocEngine::OnAcquisitionTimer(UINT_PTR id)
{
    // Stopped timers have id 0, so a WM_TIMER still queued after KillTimer matches neither branch.
    if (id != 0 && id == m_nMeasureTimerId && IsAdapterOpen() && theApp.m_nChipType != 0 && theApp.m_bMeasuring)
    {
        // The acquisition thread reads the next batch while this tick fetches
        // what the previous ticks appended.
        ::SetEvent(m_hAcquisitionEvent);
        int held = 0;
        int writeIndex = 0;
        // The same pair goes into the fields and into FetchNewest, so a later cursor lookup uses
        // the write position the traces were fetched with.
        theApp.m_StreamFile.GetSnapshot(&held, &writeIndex);
        m_nRecordedCount = held;
        m_nRingWritePos = writeIndex;
        int fetched = 0;
        if (m_pTraceProcessor && m_pTraceProcessor->FetchNewest(&fetched, writeIndex, held))
            m_pTraceProcessor->SignalData(fetched);
    }
    else if (id != 0 && id == m_nRedrawTimerId)
    {
        ::KillTimer(m_hDocWnd, m_nRedrawTimerId);
        m_nRedrawTimerId = 0;
        theApp.m_bPacketsLost = 0;
    }
}

LRESULT CTelvDocEngine::OnDeviceStatusChanged()
{
    if (IsAdapterOpen() && theApp.m_bMeasuring)
    {
        // The old timer is stopped before the stream file is opened again, and its id cleared, so
        // a failing SetTimer below leaves the state as not measuring.
        if (m_nMeasureTimerId)
        {
            ::KillTimer(m_hDocWnd, m_nMeasureTimerId);
            m_nMeasureTimerId = 0;
        }
        OpenStreamFile();
        // Clamps the option: 10 becomes 40 ms, 5000 becomes 1000 ms.
        const int period = std::min<int>(std::max<int>(theApp.m_Options.nTimerMeasurement, TELV_PERIOD_MIN_MS),
                                         TELV_PERIOD_MAX_MS);
        if (m_hDocWnd && ::SetTimer(m_hDocWnd, TELV_TIMER_MEASURE, static_cast<UINT>(period), nullptr))
        {
            m_nMeasureTimerId = TELV_TIMER_MEASURE;
            m_nMeasurePeriod = period;
        }
    }
    else if (m_nMeasureTimerId)
    {
        ::KillTimer(m_hDocWnd, m_nMeasureTimerId);
        m_nMeasureTimerId = 0;
    }
    UpdateViewsFromEngine(TELV_HINT_DEVICE_STATE);
    UpdateDialogsFromEngine(TELV_HINT_DEVICE_STATE, FALSE);
    return 0;
}

void CTelvDocEngine::OpenStreamFile()
{
    // A reference, so the fallback to the temporary directory is written back into the options.
    CString& dir = theApp.m_Options.strStreamDirectory;
    const DWORD attr = dir.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(dir);
    if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY))
    {
        char temp[MAX_PATH] = {0};
        const DWORD n = ::GetTempPathA(MAX_PATH, temp);
        // A result of MAX_PATH or more is the size that would have been needed, not a path length.
        if (n > 0 && n < MAX_PATH)
        {
            char longPath[MAX_PATH] = {0};
            const DWORD m = ::GetLongPathNameA(temp, longPath, MAX_PATH);
            dir = (m > 0 && m < MAX_PATH) ? longPath : temp;
        }
    }
    char path[MAX_PATH];
    if (!BuildStreamFilePath(dir, path, sizeof(path)))
        return;
    if (theApp.m_StreamFile.Open(path, theApp.m_Options.nMaxSampleCount, theApp.GetMainHwnd()))
    {
        m_nRecordedCount = 0;
        m_nRingWritePos = 0;
    }
}

// Runs on the acquisition thread. A failed read can still deliver the records completed before the
// error, and these are stored: with 10 wanted and 4 read, 4 are appended and the loss flag is set.
void CTelvDocEngine::AcquireOnce(_STRUCT_FPGAVALUES* buffer)
{
    const int capacity = theApp.m_Options.nMaxSampleCount;
    int n = std::min<int>(capacity, TELV_MAX_RECORDS_PER_TICK);
    const int wanted = n;
    const unsigned long st = ReadValueList(buffer, &n);
    ::InterlockedExchange(&m_dwLastAcquisitionStatus, static_cast<LONG>(st));
    if (n > 0)
    {
        int written = 0;
        theApp.m_StreamFile.Append(buffer, n, &written);
        theApp.SetLatestRawRecord(buffer[n - 1]);
    }
    // Records that could not be read are lost for the display: tell the graph.
    if (wanted > 0 && n < wanted)
        ::InterlockedExchange(reinterpret_cast<volatile LONG*>(&theApp.m_bPacketsLost), 1);
    ::InterlockedIncrement(&m_nAcquisitionPasses);
}

unsigned __stdcall CTelvDocEngine::AcquisitionThreadProc(void* document)
{
    CTelvDocEngine* doc = static_cast<CTelvDocEngine*>(document);
    _STRUCT_FPGAVALUES buffer[TELV_MAX_RECORDS_PER_TICK];
    std::memset(buffer, 0, sizeof(buffer));
    for (;;)
    {
        const DWORD r = WaitForAnyHandle(INFINITE, 2, doc->m_hStopEvent, doc->m_hAcquisitionEvent);
        if (r == WAIT_OBJECT_0)
            return 1;
        if (r == WAIT_OBJECT_0 + 1)
            doc->AcquireOnce(buffer);
        else if (r == WAIT_FAILED)
            return 0;
    }
}

// Without a processor no worker reads the scales, so they are computed without the lock.
void CTelvDocEngine::SetTraceScales(int hold, int geometry1, int geometry2, float width, float height)
{
    if (!m_pTraceProcessor)
    {
        ComputeTraceScales(width, height);
        return;
    }
    // The calculation worker turns values into points with these scales under the same
    // lock: it never sees half of a new set.
    CEngineLockGuard guard(m_pTraceProcessor->m_lock);
    ComputeTraceScales(width, height);
    m_pTraceProcessor->SetHoldAndGeometry(hold, geometry1, geometry2, width, height);
}

// Returns 0 and leaves the old cursor values when the record cannot be read. Index 0 has no
// predecessor and is converted without one.
int CTelvDocEngine::LoadCursorValues(int index)
{
    // The record under the cursor and, when there is one, the record before it: the count
    // difference is taken against that one, as the trace drew it.
    _STRUCT_FPGAVALUES rec[2];
    std::memset(rec, 0, sizeof(rec));
    if (!m_pTraceProcessor || !theApp.m_StreamFile.ReadAt(index, &rec[1], 1, m_nRingWritePos, 0))
        return 0;
    _STRUCT_MESSWERTE previous;
    std::memset(&previous, 0, sizeof(previous));
    const bool hasPrevious = index > 0 && theApp.m_StreamFile.ReadAt(index - 1, &rec[0], 1, m_nRingWritePos, 0);
    if (hasPrevious)
        ConvertRawRecord(&rec[0], &previous, nullptr);
    _STRUCT_MESSWERTE cursor;
    std::memset(&cursor, 0, sizeof(cursor));
    ConvertRawRecord(&rec[1], &cursor, hasPrevious ? &previous : nullptr);
    // Taken after the file reads and conversions, so the worker is held up just for the copy.
    CEngineLockGuard guard(m_pTraceProcessor->m_lock);
    m_pTraceProcessor->m_Cursor = cursor;
    return 1;
}
