/*
 * Gives panel tests a running engine whose timing they control. PanelEngine loads a simulated
 * device, opens it by its serial, sets the measuring state and creates the document with its
 * window. Tick then calls the timer handler by hand and lets WaitFor pump messages until the
 * worker's results arrive. The engine changes theApp and does not put it back, so an AppStateScope
 * has to be built before it and outlive it.
 */
#include "PanelTestSupport.h"

#include "EngineMessages.h"
#include "EngineSim.h"
#include "TelvDocEngine.h"

// The queue is emptied before the condition is tested, so the condition sees what the messages
// did. It is tested at least once, even with a limit of 0, and the unsigned difference stays right
// when the tick count wraps.
bool WaitFor(const std::function<bool()>& done, DWORD failsafeMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (done())
            return true;
        if (::GetTickCount() - start > failsafeMs)
            return false;
        ::Sleep(1);
    }
}

AppStateScope::AppStateScope()
    : m_options(theApp.m_Options), m_nChipType(theApp.m_nChipType), m_bMeasuring(theApp.m_bMeasuring),
      m_dwStatus(theApp.m_dwStatusRegister)
{
}

AppStateScope::~AppStateScope()
{
    theApp.m_Options = m_options;
    theApp.m_nChipType = m_nChipType;
    theApp.m_bMeasuring = m_bMeasuring;
    theApp.m_dwStatusRegister = m_dwStatus;
}

PanelEngine::PanelEngine(const std::string& extraScenario)
{
    theApp.BuildTables();
    ResetModelForUsb();
    LoadSimScenario("device type=8 serial=M desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n" + extraScenario);
    OpenUsbDevice("M");
    theApp.m_nChipType = 1;
    theApp.m_bMeasuring = 1;
    theApp.m_Options.nTimerMeasurement = 40;
    theApp.m_Options.nMaxSampleCount = 1000;
    theApp.m_Options.strStreamDirectory = m_folder.Path().c_str();
    m_doc.reset(new CTelvDoc);
    // The unique_ptr owns the document, so the framework must not delete it as well.
    m_doc->m_bAutoDelete = FALSE;
    RegisterDocWindowClass();
    HWND hWnd = ::CreateWindowExA(0, TELV_DOC_WINDOW_CLASS, "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                  static_cast<CTelvDocEngine*>(m_doc.get()));
    EXPECT_NE(nullptr, hWnd);
    m_doc->m_hDocWnd = hWnd;
    m_doc->OpenStreamFile();
    m_doc->m_nMeasureTimerId = TELV_TIMER_MEASURE;
}

PanelEngine::~PanelEngine()
{
    // The handle is read first because the document is gone by the time the window is destroyed.
    HWND hWnd = m_doc->m_hDocWnd;
    m_doc.reset();
    if (hWnd)
        ::DestroyWindow(hWnd);
    theApp.m_StreamFile.Close();
    CloseModelAdapter();
}

void PanelEngine::Tick(const std::function<bool()>& reached)
{
    // A tick fetches what the acquisition pass of the tick before it read; the worker's
    // values reach the dialogs through the message it posts to the document window.
    for (int n = 0; n < 6; ++n) {
        ++m_nTicks;
        // Read before the timer call, so that a later rise proves the worker handled data after
        // this tick.
        const LONG nProcessed = m_doc->m_pTraceProcessor->GetProcessedCount();
        m_doc->OnAcquisitionTimer(TELV_TIMER_MEASURE);
        const bool bFetched = m_doc->m_pTraceProcessor->m_bDataValid != 0;
        ASSERT_TRUE(WaitFor([&] { return m_doc->m_nAcquisitionPasses >= m_nTicks; })) << "tick " << m_nTicks;
        if (bFetched) {
            ASSERT_TRUE(WaitFor([&] { return m_doc->m_pTraceProcessor->GetProcessedCount() > nProcessed; }));
            if (WaitFor(reached, 5000))
                return;
        }
    }
    FAIL() << "the new values did not reach the dialogs";
}
