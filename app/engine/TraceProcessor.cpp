/*
 * Turns raw records from the stream ring file into physical values and then into the pixel points
 * of the document's traces. For live data, FetchNewest fills the raw buffer, SignalData stores the
 * count and wakes the worker, and ProcessData converts the batch, computes points and posts a
 * message to the document window. FetchRange does the same conversion for scrolling, entirely on
 * the calling thread. Both paths share the raw buffer and the traces, so each holds m_lock while
 * it works. SignalData has to follow the fetch whose count it passes on.
 */
#include "TraceProcessor.h"
#include "TelvDocData.h"
#include "EngineApp.h"
#include "EngineMessages.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <process.h>

static const UINT s_nMsgTraceNewFpgaValuesCalc = ::RegisterWindowMessageA(TELV_MSG_STRING_NEW_FPGA_VALUES_CALC);

namespace
{
const double kTwoPow13 = 0.0001220703125;   // 2^-13
const double kTwoPow14 = 0.00006103515625;  // 2^-14
const double kTwoPow11 = 0.00048828125;     // 2^-11
const double kTwoPow31 = 2147483648.0;
const double kTwoPow32 = 4294967296.0;

// A raw 8192 gives 8192 / 8192 * 1.5 * 1000 = 1500 mV here; Millivolts14 reaches the same 1500 mV
// at raw 16384.
double Millivolts13(double raw) { return raw * kTwoPow13 * 1.5 * 1000.0; }
double Millivolts14(double raw) { return raw * kTwoPow14 * 1.5 * 1000.0; }
// Raw 0 gives a gain of 0.5, and raw 1024 gives 0.5 + 0.5 = 1.0.
double Gain(double raw) { return raw * kTwoPow11 + 0.5; }
}

// Without a previous record the count difference is left as it was in out, so a caller that passes
// null must set that element itself.
void ConvertRawRecord(const _STRUCT_FPGAVALUES* raw, _STRUCT_MESSWERTE* out, const _STRUCT_MESSWERTE* previous)
{
    if (!raw || !out)
        return;
    double* v = out->dValue;
    v[MW_SIN_ADC] = Millivolts13(raw->nSinAdc);
    v[MW_SIN_OFFSET] = Millivolts14(raw->nSinOffset);
    v[MW_SIN_GAIN] = Gain(raw->nSinGain);
    v[MW_SIN_CORR] = Millivolts14(raw->nSinCorr);
    v[MW_COS_ADC] = Millivolts13(raw->nCosAdc);
    v[MW_COS_OFFSET] = Millivolts14(raw->nCosOffset);
    v[MW_COS_GAIN] = Gain(raw->nCosGain);
    v[MW_COS_CORR] = Millivolts14(raw->nCosCorr);
    // Uses the corrected values already scaled above, so the result is in millivolts too: 300 and
    // 400 give 500.
    v[MW_MAGNITUDE] = std::sqrt(v[MW_SIN_CORR] * v[MW_SIN_CORR] + v[MW_COS_CORR] * v[MW_COS_CORR]);
    // The step through uint32_t keeps the value non-negative: a pattern of 32 one bits becomes
    // 4294967295, not -1.
    v[MW_PHASE] = static_cast<double>(static_cast<uint32_t>(raw->nPhase));
    v[MW_VECTOR] = static_cast<double>(static_cast<uint32_t>(raw->nVector));
    v[MW_COUNTER] = static_cast<double>(raw->llCounter % 2147483648LL);
    v[MW_COUNTER2] = static_cast<double>(raw->llCounter2 % 2147483648LL);
    if (previous)
    {
        double d = v[MW_COUNTER2] - previous->dValue[MW_COUNTER2];
        if (d < -kTwoPow31)
            d += kTwoPow32;
        if (d >= kTwoPow31)
            d -= kTwoPow32;
        v[MW_COUNTER2_DIFF] = d;
    }
}

CTraceProcessor::CTraceProcessor(CTelvDocData* document)
    : m_pRaw(nullptr), m_pLive(nullptr), m_pRange(nullptr), m_hThread(nullptr),
      m_hDataEvent(nullptr), m_hStopEvent(nullptr), m_bDataValid(0), m_pDoc(document),
      m_nGeometry1(0), m_nGeometry2(0), m_fWidth(0.0f), m_fHeight(0.0f), m_bHold(0),
      m_nCapacity(0), m_nFetched(0), m_nProcessed(0)
{
    std::memset(&m_Latest, 0, sizeof(m_Latest));
    std::memset(&m_Cursor, 0, sizeof(m_Cursor));
    // Both events reset themselves when a wait succeeds. Several data signals arriving before the
    // worker wakes therefore merge into one pass, which uses the latest stored count.
    m_hDataEvent = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hStopEvent = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (m_hDataEvent && m_hStopEvent)
    {
        // Created suspended so that the lowest priority applies before the thread runs its first
        // instruction. The events must exist by then, because the thread waits on them at once.
        m_hThread = reinterpret_cast<HANDLE>(
            _beginthreadex(nullptr, 0, &CTraceProcessor::TraceProcessorThreadProc, this, CREATE_SUSPENDED, nullptr));
        if (m_hThread)
        {
            ::SetThreadPriority(m_hThread, THREAD_PRIORITY_LOWEST);
            ::ResumeThread(m_hThread);
        }
    }
}

// The worker has to end before the buffers and events go, since it uses both. A pass in progress
// is finished first, so the destroying thread must not hold m_lock or the wait would never return.
CTraceProcessor::~CTraceProcessor()
{
    if (m_hThread)
    {
        DWORD code = 0;
        if (::GetExitCodeThread(m_hThread, &code) && code == STILL_ACTIVE)
        {
            ::SetEvent(m_hStopEvent);
            ::WaitForSingleObject(m_hThread, INFINITE);
        }
        ::CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    std::free(m_pRaw);
    std::free(m_pLive);
    std::free(m_pRange);
    if (m_hDataEvent)
        ::CloseHandle(m_hDataEvent);
    if (m_hStopEvent)
        ::CloseHandle(m_hStopEvent);
}

// Takes no lock itself; the fetch methods call it with m_lock held. A change of size discards the
// old contents, while an unchanged size keeps them.
bool CTraceProcessor::ResizeBuffers(int n)
{
    if (n < 0)
        n = 0;
    if (n == m_nCapacity && (n == 0 || (m_pRaw && m_pLive && m_pRange)))
        return true;
    std::free(m_pRaw);
    std::free(m_pLive);
    std::free(m_pRange);
    m_pRaw = nullptr;
    m_pLive = nullptr;
    m_pRange = nullptr;
    // Stays 0 until all three allocations succeed, so a failed attempt is tried again on the next
    // call with the same size.
    m_nCapacity = 0;
    if (n == 0)
        return true;
    m_pRaw = static_cast<_STRUCT_FPGAVALUES*>(std::calloc(static_cast<size_t>(n), sizeof(_STRUCT_FPGAVALUES)));
    m_pLive = static_cast<_STRUCT_MESSWERTE*>(std::calloc(static_cast<size_t>(n), sizeof(_STRUCT_MESSWERTE)));
    m_pRange = static_cast<_STRUCT_MESSWERTE*>(std::calloc(static_cast<size_t>(n), sizeof(_STRUCT_MESSWERTE)));
    if (!m_pRaw || !m_pLive || !m_pRange)
    {
        std::free(m_pRaw);
        std::free(m_pLive);
        std::free(m_pRange);
        m_pRaw = nullptr;
        m_pLive = nullptr;
        m_pRange = nullptr;
        return false;
    }
    m_nCapacity = n;
    return true;
}

int CTraceProcessor::FetchNewest(int* fetched, int writeIndex, int held, int)
{
    CEngineLockGuard guard(m_lock);
    if (fetched)
        *fetched = 0;
    if (!m_pDoc || !ResizeBuffers(m_pDoc->GetWindowSize()))
    {
        m_bDataValid = 0;
        return m_bDataValid;
    }
    const int ringCapacity = theApp.m_StreamFile.GetCapacity();
    // Until the ring has filled, the write index is the number of records present; after that it
    // wraps and the held count applies. With a capacity of 1000, held 300 and index 300 give 300,
    // while held 1000 and index 250 give 1000.
    const int available = (held < ringCapacity) ? writeIndex : held;
    const int n = (available < m_nCapacity) ? available : m_nCapacity;
    int read = 0;
    if (n > 0 && theApp.m_StreamFile.ReadNewest(m_pRaw, n, &read, writeIndex))
    {
        if (fetched)
            *fetched = read;
        m_bDataValid = 1;
    }
    else
    {
        // An empty ring or a failed read ends here, and the next worker pass then zeroes the
        // latest values and empties the traces.
        m_bDataValid = 0;
    }
    return m_bDataValid;
}

void CTraceProcessor::SignalData(int fetched)
{
    {
        // The count is stored before the event is set, and the lock is released first so that the
        // woken worker need not wait for it.
        CEngineLockGuard guard(m_lock);
        m_nFetched = fetched;
    }
    if (m_hDataEvent)
        ::SetEvent(m_hDataEvent);
}

void CTraceProcessor::ClearTracePoints()
{
    if (!m_pDoc)
        return;
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        m_pDoc->m_Traces[t].nCount = 0;
}

void CTraceProcessor::ComputeTracePoints(const _STRUCT_MESSWERTE* values, int count)
{
    if (!m_pDoc || !values)
        return;
    const int mode = m_pDoc->CurrentMode();
    // Never more points than the display window, and never more than the buffer.
    const int window = m_pDoc->GetWindowSize();
    if (count > window)
        count = window;
    if (count < 0)
        count = 0;
    for (int t = 0; t < TELV_TRACE_COUNT; ++t)
    {
        const _STRUCT_DATENSPUR_PARAM& p = m_pDoc->m_TraceParam[mode][t];
        // A disabled trace is skipped before its count is reset, so its earlier points stay in
        // place.
        if (!p.bEnabled)
            continue;
        _STRUCT_DATENSPUR& tr = m_pDoc->m_Traces[t];
        tr.nCount = 0;
        // Channel numbers start at 0 and value elements at 1: channel 0 reads element 1, and
        // channel -1 lands on element 0.
        const int a = p.nChannelA + 1;
        const int b = p.nChannelB + 1;
        // Element 0 is no channel's value: a trace without its channel has no points.
        if (a < 1 || a >= TELV_VALUE_COUNT || (mode == TELV_DISPLAY_XY && (b < 1 || b >= TELV_VALUE_COUNT)))
            continue;
        for (int k = 0; k < count; ++k)
        {
            _STRUCT_TRACE_POINT& pt = tr.pt[k];
            if (mode == TELV_DISPLAY_TIME)
            {
                // The record's index is the time axis: with scale 2 and offset 5, record 10 lies
                // at x = 25.
                pt.x = static_cast<float>(k * tr.dScaleX + tr.dOffsetX);
                pt.y = static_cast<float>(tr.dScaleY * values[k].dValue[a] + tr.dOffsetY);
            }
            else
            {
                // Both coordinates come from the same record, channel A across and channel B down
                // the other axis.
                pt.x = static_cast<float>(tr.dScaleX * values[k].dValue[a] + tr.dOffsetX);
                pt.y = static_cast<float>(tr.dScaleY * values[k].dValue[b] + tr.dOffsetY);
            }
            tr.nCount++;
        }
    }
}

void CTraceProcessor::ProcessData()
{
    CEngineLockGuard guard(m_lock);
    // The buffers may have been resized since the count was stored, so it is limited to the
    // present capacity.
    int n = m_nFetched;
    if (n > m_nCapacity)
        n = m_nCapacity;
    if (m_bDataValid && n > 0 && m_pRaw && m_pLive)
    {
        for (int i = 0; i < n; ++i)
            ConvertRawRecord(&m_pRaw[i], &m_pLive[i], i == 0 ? &m_Latest : &m_pLive[i - 1]);
        // Replaced only after the loop, because the batch's first record is converted against the
        // old value.
        m_Latest = m_pLive[n - 1];
        // Hold freezes the traces only; the latest values keep updating.
        if (!m_bHold)
            ComputeTracePoints(m_pLive, n);
    }
    else if (!m_bDataValid)
    {
        std::memset(&m_Latest, 0, sizeof(m_Latest));
        ClearTracePoints();
    }
    ::InterlockedIncrement(&m_nProcessed);
    // Posted after every pass, even one that converted nothing, and without waiting for the
    // window, so the lock held here cannot stall on it.
    if (m_pDoc && m_pDoc->m_hDocWnd)
        ::PostMessageA(m_pDoc->m_hDocWnd, s_nMsgTraceNewFpgaValuesCalc, 0, 0);
}

bool CTraceProcessor::IsWorkerRunning() const
{
    DWORD code = 0;
    // The thread procedure returns only 0 or 1, so its exit code cannot be mistaken for
    // STILL_ACTIVE.
    return m_hThread && ::GetExitCodeThread(m_hThread, &code) && code == STILL_ACTIVE;
}

unsigned __stdcall CTraceProcessor::TraceProcessorThreadProc(void* processor)
{
    CTraceProcessor* self = static_cast<CTraceProcessor*>(processor);
    for (;;)
    {
        // The order of the handles fixes the meaning of the result: index 0 is stop, index 1 is
        // data.
        const DWORD r = WaitForAnyHandle(INFINITE, 2, self->m_hStopEvent, self->m_hDataEvent);
        if (r == WAIT_OBJECT_0)
            return 1;
        if (r == WAIT_OBJECT_0 + 1)
            self->ProcessData();
        else if (r == WAIT_FAILED)
            return 0;
    }
}

int CTraceProcessor::FetchRange(int first, int writeIndex, int held)
{
    CEngineLockGuard guard(m_lock);
    if (!m_pDoc || !ResizeBuffers(m_pDoc->GetWindowSize()))
    {
        ClearTracePoints();
        return 0;
    }
    if (first < 0)
        first = 0;
    const int ringCapacity = theApp.m_StreamFile.GetCapacity();
    const int available = (held < ringCapacity) ? writeIndex : held;
    // With 1000 records available, a start at 900 and a window of 500, only 100 are read.
    int n = available - first;
    if (n > m_nCapacity)
        n = m_nCapacity;
    // A start at or past the end gives an empty range, not a negative read.
    if (n <= 0 || !theApp.m_StreamFile.ReadAt(first, m_pRaw, n, writeIndex, 1))
    {
        ClearTracePoints();
        return 0;
    }
    // The first record of a range has no predecessor here: no count difference, rather than
    // the one an earlier range left in the buffer.
    m_pRange[0].dValue[MW_COUNTER2_DIFF] = 0.0;
    for (int i = 0; i < n; ++i)
        ConvertRawRecord(&m_pRaw[i], &m_pRange[i], i == 0 ? nullptr : &m_pRange[i - 1]);
    // Computed whatever the hold flag says, so scrolling still works on a held display; the latest
    // values are not touched.
    ComputeTracePoints(m_pRange, n);
    return 1;
}

void CTraceProcessor::SetHoldAndGeometry(int hold, int g1, int g2, float width, float height)
{
    CEngineLockGuard guard(m_lock);
    m_bHold = hold;
    m_nGeometry1 = g1;
    m_nGeometry2 = g2;
    m_fWidth = width;
    m_fHeight = height;
}

void CTraceProcessor::GetLatestValues(_STRUCT_MESSWERTE* values)
{
    if (!values)
        return;
    // The lock keeps the worker from replacing the record halfway through the copy.
    CEngineLockGuard guard(m_lock);
    *values = m_Latest;
}
