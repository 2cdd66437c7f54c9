// Measuring for the document: the hidden window that carries the timers and the
// engine's notifications, the acquisition thread that reads raw records from the
// chip into the stream ring file, and the value-calculation worker. The document
// class derives from this and passes the view and dialog updates on.
#pragma once

#include "TelvDocData.h"
#include "TraceProcessor.h"

#define TELV_DOC_WINDOW_CLASS "CTELVDOC-{22D24953-FCCD-4539-A822-DCD9CEC9FFE6}"

enum
{
    TELV_TIMER_MEASURE = 256,
    TELV_TIMER_REDRAW = 512,
    TELV_REDRAW_DELAY_MS = 100,
    TELV_MAX_RECORDS_PER_TICK = 10,
    TELV_PERIOD_MIN_MS = 40,
    TELV_PERIOD_MAX_MS = 1000
};

// Update hints of the engine.
enum
{
    TELV_HINT_DEVICE_STATE = 1,
    TELV_HINT_NEW_VALUES = 3
};

class CTelvDocEngine : public CTelvDocData
{
public:
    CTelvDocEngine();
    ~CTelvDocEngine() override;
    CTelvDocEngine(const CTelvDocEngine&) = delete;
    CTelvDocEngine& operator=(const CTelvDocEngine&) = delete;

    static LRESULT CALLBACK DocWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnAcquisitionWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnAcquisitionTimer(UINT_PTR id);
    LRESULT OnDeviceStatusChanged();
    void OpenStreamFile();
    static unsigned __stdcall AcquisitionThreadProc(void* document);

    void SetTraceScales(int hold, int geometry1, int geometry2, float width, float height);
    int LoadCursorValues(int index);

    // Stops the acquisition thread (stop event, then an unbounded wait).
    void StopAcquisitionThread();
    bool IsAcquisitionThreadRunning() const;

    CTraceProcessor* m_pTraceProcessor;
    HANDLE m_hAcquisitionThread;
    HANDLE m_hAcquisitionEvent;
    HANDLE m_hStopEvent;
    UINT_PTR m_nMeasureTimerId;     // 256 while measuring, else 0
    UINT_PTR m_nRedrawTimerId;      // 512 while the redraw delay runs, else 0
    int m_nMeasurePeriod;           // period the measurement timer was started with

    // Acquisition results, written by the acquisition thread.
    volatile LONG m_nAcquisitionPasses;      // batches read so far
    volatile LONG m_dwLastAcquisitionStatus; // status of the last list read (0 = fine)

protected:
    // The document passes these on to its views and registered dialogs.
    virtual void UpdateViewsFromEngine(int hint) {}
    virtual void UpdateDialogsFromEngine(int hint, BOOL visibleOnly) {}

private:
    void AcquireOnce(_STRUCT_FPGAVALUES* buffer);
    static CTelvDocEngine* FromWindow(HWND hWnd);
};

// Registers the hidden window's class unless it exists; false when that fails.
bool RegisterDocWindowClass();
