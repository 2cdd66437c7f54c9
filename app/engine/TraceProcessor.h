// Value calculation: turns raw records into physical values and into the pixel
// coordinates of the oscilloscope's eight traces, on a worker thread of its own.
#pragma once

#include "EngineTypes.h"
#include "EngineLock.h"

class CTelvDocData;

// Converts one raw record into values; the count difference (element 15) only when
// a previous value record is given.
void ConvertRawRecord(const _STRUCT_FPGAVALUES* raw, _STRUCT_MESSWERTE* out, const _STRUCT_MESSWERTE* previous);

class CTraceProcessor
{
public:
    explicit CTraceProcessor(CTelvDocData* document);
    ~CTraceProcessor();
    CTraceProcessor(const CTraceProcessor&) = delete;
    CTraceProcessor& operator=(const CTraceProcessor&) = delete;

    // Sizes the three buffers for n records (zero-filled); false when out of memory.
    bool ResizeBuffers(int n);

    // GUI thread: copies the newest records of the stream ring file into the raw
    // buffer. Returns the data-valid flag.
    int FetchNewest(int* fetched, int writeIndex, int held, int unused = 0);

    // Wakes the worker for the records of the last fetch.
    void SignalData(int fetched);

    // Reads and converts a range of ring records for scrolling; 1 or 0.
    int FetchRange(int first, int writeIndex, int held);

    // Computes the points of every enabled trace of the current display mode.
    void ComputeTracePoints(const _STRUCT_MESSWERTE* values, int count);

    // Stores the hold flag and the geometry under the lock.
    void SetHoldAndGeometry(int hold, int g1, int g2, float width, float height);

    // Copies of the latest values, taken under the lock.
    void GetLatestValues(_STRUCT_MESSWERTE* values);

    static unsigned __stdcall TraceProcessorThreadProc(void* processor);
    bool IsWorkerRunning() const;
    // Batches the worker has converted (each followed by one posted message).
    LONG GetProcessedCount() const { return m_nProcessed; }

    _STRUCT_FPGAVALUES* m_pRaw;
    _STRUCT_MESSWERTE* m_pLive;
    _STRUCT_MESSWERTE* m_pRange;
    _STRUCT_MESSWERTE m_Latest;
    _STRUCT_MESSWERTE m_Cursor;
    HANDLE m_hThread;
    CEngineLock m_lock;
    HANDLE m_hDataEvent;
    HANDLE m_hStopEvent;
    int m_bDataValid;
    CTelvDocData* m_pDoc;
    int m_nGeometry1;
    int m_nGeometry2;
    float m_fWidth;
    float m_fHeight;
    int m_bHold;
    int m_nCapacity;
    int m_nFetched;
    volatile LONG m_nProcessed;

private:
    void ProcessData();
    void ClearTracePoints();
};
