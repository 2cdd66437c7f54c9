// Measuring against the simulated chip: the document's hidden window, ticks of
// the acquisition timer, the acquisition thread filling the stream ring file, the
// value-calculation worker posting one message per batch, stopping, and an
// adapter that fails in the middle of a measurement.
#include <gtest/gtest.h>

#include "EngineSim.h"
#include "EngineTestUtil.h"
#include "EngineApp.h"
#include "EngineMessages.h"
#include "TelvDocEngine.h"

#include <cstring>
#include <functional>
#include <memory>

namespace
{
// Registering a string that is already known returns the same number, so these match the engine's
// messages whichever side registers first.
const UINT kMsgNewValues = ::RegisterWindowMessageA(TELV_MSG_STRING_NEW_FPGA_VALUES_CALC);
const UINT kMsgStatusChanged = ::RegisterWindowMessageA(TELV_MSG_STRING_DEVICE_STATUS_CHANGED);

// A document that counts the updates the engine asks for.
class CountingDoc : public CTelvDocEngine
{
public:
    // One slot per hint, indexed with the hint masked by 3, so the index stays within 0 to 3.
    int viewUpdates[4] = {0, 0, 0, 0};
    int dialogUpdates[4] = {0, 0, 0, 0};
    int visibleOnly[4] = {0, 0, 0, 0};

protected:
    void UpdateViewsFromEngine(int hint) override { ++viewUpdates[hint & 3]; }
    void UpdateDialogsFromEngine(int hint, BOOL visible) override
    {
        ++dialogUpdates[hint & 3];
        // A subset of dialogUpdates: equal counts mean that every update of that hint was for
        // visible dialogs, and zero means that none was.
        if (visible)
            ++visibleOnly[hint & 3];
    }
};

// Empties the queue and returns without waiting. The tests have no message loop of their own, so
// posted messages and timer messages reach the document's window only through here.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Pumps messages until the condition holds. The limit only keeps a broken build
// from hanging the run; no result depends on how long anything took.
bool WaitFor(const std::function<bool()>& done, DWORD failsafeMs = 30000)
{
    // The elapsed time is an unsigned difference and stays right when the tick counter wraps: from
    // 0xFFFFFFF0 to 0x10 it gives 32 ms.
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        // Pumping comes before the check, because most conditions become true only through a
        // message that is still in the queue.
        Pump();
        if (done())
            return true;
        if (::GetTickCount() - start > failsafeMs)
            return false;
        ::Sleep(1);
    }
}

// The parameter reaches the window as its creation parameter, which is how it finds its document.
// The window has no parent and is not visible.
HWND CreateDocWindow(void* creationParameter)
{
    return ::CreateWindowExA(0, TELV_DOC_WINDOW_CLASS, "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                             creationParameter);
}

class MeasuringTest : public ::testing::Test
{
protected:
    CTempFolder folder;
    std::unique_ptr<CountingDoc> doc;

    void SetUp() override
    {
        theApp.BuildTables();
        ResetModelForUsb();
        theApp.m_nChipType = 1;
        theApp.m_bMeasuring = 1;
        theApp.m_bPacketsLost = 0;
        theApp.m_Options.nTimerMeasurement = 40;
        theApp.m_Options.nMaxSampleCount = 1000;
        // Keeps the ring file inside the test's own folder, which is still there when TearDown
        // closes the file.
        theApp.m_Options.strStreamDirectory = folder.Path().c_str();
    }

    void TearDown() override
    {
        // The document goes first because its threads use the stream file and the adapter, which
        // are closed only afterwards.
        doc.reset();
        theApp.m_StreamFile.Close();
        CloseModelAdapter();
        theApp.m_bMeasuring = 0;
        theApp.m_nChipType = 0;
    }

    void MakeDoc()
    {
        // Replaces any document from before, so its counters and pass numbers start at zero again.
        doc.reset(new CountingDoc);
        HWND h = CreateDocWindow(doc.get());
        ASSERT_NE(nullptr, h);
        // Until the handle is stored, the window does not pass its messages to the document.
        doc->m_hDocWnd = h;
    }

    // One tick by hand: what timer 256 does, then the end of the acquisition pass
    // it started and, when the tick fetched data, the worker's message.
    void Tick(int tickNumber)
    {
        // Read before the tick, so the wait below is for exactly one more message than there were.
        const int posts = doc->dialogUpdates[TELV_HINT_NEW_VALUES];
        doc->OnAcquisitionTimer(TELV_TIMER_MEASURE);
        // Taken right after the timer call, which does the fetching itself. The first tick finds
        // an empty ring and gets no data, so no message may be awaited for it.
        const bool fetched = doc->m_pTraceProcessor->m_bDataValid != 0;
        // The number is the total of passes since the document was made, so callers must count
        // their ticks from 1 without gaps. Waiting for the pass guarantees that the next tick sees
        // all of its records.
        ASSERT_TRUE(WaitFor([&] { return doc->m_nAcquisitionPasses >= tickNumber; })) << "tick " << tickNumber;
        if (fetched)
        {
            ASSERT_TRUE(WaitFor([&] { return doc->dialogUpdates[TELV_HINT_NEW_VALUES] == posts + 1; }));
        }
    }
};
}

TEST_F(MeasuringTest, EachTickAppendsABatchAndPostsOneMessage)
{
    struct Case { int capacity; int perTick; };
    // A ring smaller than a batch limits each tick to 3 records, one of 25 overflows during the
    // third tick, and one of 1000 never fills in the 60 records of six ticks.
    const Case cases[] = {{3, 3}, {25, 10}, {1000, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.capacity);
        LoadSimScenario("device type=8 serial=M desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n");
        OpenUsbDevice("M");
        // Must be set before OpenStreamFile, which creates the ring with this capacity.
        theApp.m_Options.nMaxSampleCount = c.capacity;
        MakeDoc();
        doc->m_TraceParam[0][0].bEnabled = 1;
        doc->m_TraceParam[0][0].nChannelA = 12;
        doc->SetTraceScales(0, 0, 0, 600.0f, 220.0f);
        doc->OpenStreamFile();
        ASSERT_EQ(0, theApp.m_StreamFile.GetCount());
        doc->m_nMeasureTimerId = TELV_TIMER_MEASURE;   // ticks are driven by hand

        for (int k = 1; k <= 6; ++k)
        {
            Tick(k);
            // A tick fetches first and only then starts the pass that appends, so tick 1 has
            // nothing to show and every count of messages runs one behind.
            EXPECT_EQ(k == 1 ? 0 : 1, doc->m_pTraceProcessor->m_bDataValid) << "tick " << k;
            const int total = k * c.perTick;
            // With capacity 25 the held counts are 10, 20, 25 and then stay at 25, as new records
            // replace the oldest.
            EXPECT_EQ(std::min(total, c.capacity), theApp.m_StreamFile.GetHeldCount()) << "tick " << k;
            EXPECT_EQ(k - 1, doc->dialogUpdates[TELV_HINT_NEW_VALUES]) << "one message per tick with data";
            EXPECT_EQ(k - 1, doc->visibleOnly[TELV_HINT_NEW_VALUES]);
            EXPECT_EQ(k - 1, doc->m_pTraceProcessor->GetProcessedCount());
            // The tick saw what the ticks before it appended.
            EXPECT_EQ(std::min((k - 1) * c.perTick, c.capacity), doc->m_nRecordedCount);
            // Tick 1 fetched nothing, so the trace has a point count to compare only from the
            // second tick on.
            if (k >= 2)
            {
                // The trace shows what was recorded, but no more than one window of it.
                const int fetched = std::min(doc->m_nRecordedCount, doc->GetWindowSize());
                EXPECT_EQ(fetched, doc->m_Traces[0].nCount) << "tick " << k;
            }
        }
        // The newest raw record is the last one appended.
        _STRUCT_FPGAVALUES latest, newest;
        theApp.GetLatestRawRecord(&latest);
        int read = 0;
        ASSERT_EQ(1, theApp.m_StreamFile.ReadNewest(&newest, 1, &read, theApp.m_StreamFile.GetCount()));
        // The application's copy of the latest record and the end of the ring must be the same 72
        // bytes.
        EXPECT_EQ(0, std::memcmp(&latest, &newest, sizeof(latest)));
        EXPECT_EQ(0, doc->m_dwLastAcquisitionStatus);
        EXPECT_EQ(0, theApp.m_bPacketsLost);
        // Same order as in TearDown, since the next case loads a new scenario and opens the
        // adapter again.
        doc.reset();
        theApp.m_StreamFile.Close();
        CloseModelAdapter();
    }
}

TEST_F(MeasuringTest, LatestValuesFollowTheNewestFetchedRecordAndHoldKeepsThePoints)
{
    LoadSimScenario("device type=8 serial=M desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n");
    OpenUsbDevice("M");
    MakeDoc();
    doc->m_TraceParam[0][1].bEnabled = 1;
    doc->m_TraceParam[0][1].nChannelA = 0;
    doc->SetTraceScales(0, 0, 0, 600.0f, 220.0f);
    doc->OpenStreamFile();
    doc->m_nMeasureTimerId = TELV_TIMER_MEASURE;
    Tick(1);
    Tick(2);
    Tick(3);
    // Tick 3 fetched the 20 records of ticks 1 and 2; the latest values are the
    // conversion of record 19, with the difference to record 18.
    _STRUCT_FPGAVALUES recs[2];
    // Reads records 18 and 19, the last two that tick 3 could see.
    ASSERT_EQ(1, theApp.m_StreamFile.ReadAt(18, recs, 2, 0, 0));
    _STRUCT_MESSWERTE prev, expected, latest;
    // Gives a defined value to anything the conversion does not write; the comparison of whole
    // structures below depends on it.
    std::memset(&prev, 0, sizeof(prev));
    ConvertRawRecord(&recs[0], &prev, nullptr);
    expected = prev;
    // With the preceding record given, the conversion can also fill in the difference that the
    // first call had no basis for.
    ConvertRawRecord(&recs[1], &expected, &prev);
    doc->m_pTraceProcessor->GetLatestValues(&latest);
    EXPECT_EQ(0, std::memcmp(&expected, &latest, sizeof(latest)));
    ASSERT_EQ(20, doc->m_Traces[1].nCount);

    // Hold: the next ticks refresh the latest values, not the points.
    doc->SetTraceScales(1, 0, 0, 600.0f, 220.0f);
    // A copy is needed because the document's own buffer is what a fetch would overwrite.
    std::vector<_STRUCT_TRACE_POINT> before(doc->m_Traces[1].pt, doc->m_Traces[1].pt + 20);
    Tick(4);
    _STRUCT_MESSWERTE after;
    doc->m_pTraceProcessor->GetLatestValues(&after);
    EXPECT_NE(0, std::memcmp(&latest, &after, sizeof(after)));
    // Tick 4 had 30 records to fetch; the count stays at 20 because the points are held.
    EXPECT_EQ(20, doc->m_Traces[1].nCount);
    EXPECT_EQ(0, std::memcmp(before.data(), doc->m_Traces[1].pt, 20 * sizeof(_STRUCT_TRACE_POINT)));
}

TEST_F(MeasuringTest, TickDoesNothingUnlessMeasuringWithAChipOnAnOpenAdapter)
{
    LoadSimScenario("device type=8 serial=M desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n");
    MakeDoc();
    doc->OpenStreamFile();
    doc->StopAcquisitionThread();   // so the event stays as the tick left it
    EXPECT_FALSE(doc->IsAcquisitionThreadRunning());
    doc->m_nMeasureTimerId = TELV_TIMER_MEASURE;

    struct Case { const char* what; bool open; int chip; int measuring; UINT_PTR id; bool ticks; };
    // Each refused row departs from the working setup in one condition, so a tick that wrongly
    // runs points to the check that let it through.
    const Case cases[] = {
        {"all set", true, 1, 1, TELV_TIMER_MEASURE, true},
        {"TelvM", true, 2, 1, TELV_TIMER_MEASURE, true},
        {"not measuring", true, 1, 0, TELV_TIMER_MEASURE, false},
        {"no chip", true, 0, 1, TELV_TIMER_MEASURE, false},
        {"adapter closed", false, 1, 1, TELV_TIMER_MEASURE, false},
        {"other timer", true, 1, 1, 999, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Opens the adapter again after the case that closed it.
        if (c.open && !IsAdapterOpen())
            OpenUsbDevice("M");
        if (!c.open)
            CloseModelAdapter();
        theApp.m_nChipType = c.chip;
        theApp.m_bMeasuring = c.measuring;
        // An impossible count as a marker. A tick that runs overwrites it with the 0 records of
        // the empty ring; one that is turned away leaves it.
        doc->m_nRecordedCount = -5;
        doc->OnAcquisitionTimer(c.id);
        // A timeout of 0 only looks at the event. With the thread stopped nobody else takes the
        // signal, so a satisfied wait has to leave it unset for the next case.
        EXPECT_EQ(c.ticks ? WAIT_OBJECT_0 : WAIT_TIMEOUT, ::WaitForSingleObject(doc->m_hAcquisitionEvent, 0));
        EXPECT_EQ(c.ticks ? 0 : -5, doc->m_nRecordedCount);
    }
}

TEST_F(MeasuringTest, StatusChangeStartsAndStopsTheTimerAndUpdatesEveryone)
{
    LoadSimScenario("device type=8 serial=M desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n");
    OpenUsbDevice("M");
    theApp.m_Options.nTimerMeasurement = 40;
    // Large enough that the ring does not wrap, so that the file can later be checked as passes
    // times ten records in order.
    theApp.m_Options.nMaxSampleCount = 100000;
    MakeDoc();
    char cls[128] = "";
    ::GetClassNameA(doc->m_hDocWnd, cls, sizeof(cls));
    EXPECT_STREQ("CTELVDOC-{22D24953-FCCD-4539-A822-DCD9CEC9FFE6}", cls);
    EXPECT_EQ(static_cast<DWORD>(CS_NOCLOSE | CS_GLOBALCLASS), ::GetClassLongA(doc->m_hDocWnd, GCL_STYLE));
    // Posted, not sent, so the start goes through the message queue and has to be awaited.
    ASSERT_TRUE(::PostMessageA(doc->m_hDocWnd, kMsgStatusChanged, 0, 0));
    ASSERT_TRUE(WaitFor([&] { return doc->viewUpdates[TELV_HINT_DEVICE_STATE] == 1; }));
    EXPECT_EQ(TELV_TIMER_MEASURE, doc->m_nMeasureTimerId);
    EXPECT_EQ(40, doc->m_nMeasurePeriod);
    EXPECT_EQ(1, doc->dialogUpdates[TELV_HINT_DEVICE_STATE]);
    EXPECT_EQ(0, doc->visibleOnly[TELV_HINT_DEVICE_STATE]) << "hint 1 goes to all dialogs";
    EXPECT_EQ(1, ::GetFileAttributesA(folder.File(TELV_STREAM_FILE_NAME).c_str()) != INVALID_FILE_ATTRIBUTES);

    // The real timer drives the measurement. Ticks that come while the acquisition thread
    // is still reading fold into one pass, so passes and messages are awaited each.
    ASSERT_TRUE(WaitFor([&] {
        return doc->dialogUpdates[TELV_HINT_NEW_VALUES] >= 5 && doc->m_nAcquisitionPasses >= 5;
    }));

    // Cleared before the message, since the handler decides from this flag whether to run or stop
    // the timer. The message is sent, so the timer is gone when the call returns.
    theApp.m_bMeasuring = 0;
    ::SendMessageA(doc->m_hDocWnd, kMsgStatusChanged, 0, 0);
    EXPECT_EQ(0u, doc->m_nMeasureTimerId);
    EXPECT_EQ(2, doc->viewUpdates[TELV_HINT_DEVICE_STATE]);

    // Stopping: the acquisition thread finishes its pass and ends; everything it
    // read is in the file.
    doc->StopAcquisitionThread();
    EXPECT_FALSE(doc->IsAcquisitionThreadRunning());
    EXPECT_TRUE(doc->m_pTraceProcessor->IsWorkerRunning());
    // Read only after the thread has ended; before that the number could still grow.
    const int passes = doc->m_nAcquisitionPasses;
    EXPECT_GE(passes, 5);
    EXPECT_EQ(0, doc->m_dwLastAcquisitionStatus);
    EXPECT_EQ(passes * 10, theApp.m_StreamFile.GetHeldCount());
    _STRUCT_FPGAVALUES latest;
    theApp.GetLatestRawRecord(&latest);
    theApp.m_StreamFile.Close();
    const std::vector<unsigned char> bytes = ReadWholeFile(folder.File(TELV_STREAM_FILE_NAME));
    // The file holds nothing but records: 5 passes would give 5 x 10 x 72 = 3600 bytes.
    ASSERT_EQ(static_cast<size_t>(passes) * 10 * 72, bytes.size());
    EXPECT_EQ(0, std::memcmp(&latest, &bytes[bytes.size() - 72], 72));
    doc.reset();   // stops the worker and destroys the window without hanging
}

TEST_F(MeasuringTest, AdapterFailureMidMeasurementKeepsTickingAndTheRingReadable)
{
    const std::string device = "device type=8 serial=M desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n";
    LoadSimScenario(device);
    TelvSim_ClearLog();
    OpenUsbDevice("M");
    // The writes for opening and for one record are counted in a trial run, not assumed. If
    // opening took 8 and a record 3, the failure would start at write 8 + 25 x 3 + 1 = 84, the
    // first write of record 26.
    const unsigned openWrites = DriverWriteCalls();
    _STRUCT_FPGAVALUES one[1];
    int n = 1;
    TelvSim_ClearLog();
    ASSERT_EQ(0u, ReadValueList(one, &n));
    const unsigned perRecord = DriverWriteCalls();
    // The trial adapter must be closed before the scenario with the failure replaces it.
    CloseModelAdapter();
    // The adapter goes away in the middle of the third batch, after 25 records.
    LoadSimScenario(device + "fail FT_Write status=4 from=" + std::to_string(openWrites + 25 * perRecord + 1) + "\n");
    OpenUsbDevice("M");
    MakeDoc();
    doc->OpenStreamFile();
    doc->m_nMeasureTimerId = TELV_TIMER_MEASURE;

    // The third batch delivers 5 of its 10 records before the failure, and later passes add none.
    const int heldAfter[] = {10, 20, 25, 25, 25};
    for (int k = 1; k <= 5; ++k)
    {
        // Failed passes count as well, otherwise this would wait until the limit. Fetching goes on
        // too, because the ring still has data.
        Tick(k);
        EXPECT_EQ(heldAfter[k - 1], theApp.m_StreamFile.GetHeldCount()) << "tick " << k;
        EXPECT_EQ(k < 3 ? 0 : 4, doc->m_dwLastAcquisitionStatus) << "tick " << k;
    }
    EXPECT_EQ(1, theApp.m_bPacketsLost);
    // The records read before the failure are all there.
    _STRUCT_FPGAVALUES recs[25];
    int read = 0;
    ASSERT_EQ(1, theApp.m_StreamFile.ReadNewest(recs, 25, &read, theApp.m_StreamFile.GetCount()));
    EXPECT_EQ(25, read);
    _STRUCT_FPGAVALUES latest;
    theApp.GetLatestRawRecord(&latest);
    // Records come back oldest first, so the last of the 25 is the latest one.
    EXPECT_EQ(0, std::memcmp(&latest, &recs[24], sizeof(latest)));

    // The lost records start the redraw delay once; its end clears the flag.
    ::SendMessageA(doc->m_hDocWnd, kMsgNewValues, 0, 0);
    EXPECT_EQ(TELV_TIMER_REDRAW, doc->m_nRedrawTimerId);
    ::SendMessageA(doc->m_hDocWnd, kMsgNewValues, 0, 0);
    // A second message while the delay is running must not start another one.
    EXPECT_EQ(TELV_TIMER_REDRAW, doc->m_nRedrawTimerId);
    // The wait pumps the queue, which is what lets the redraw timer fire.
    ASSERT_TRUE(WaitFor([&] { return theApp.m_bPacketsLost == 0; }));
    EXPECT_EQ(0u, doc->m_nRedrawTimerId);

    theApp.m_bMeasuring = 0;
    ::SendMessageA(doc->m_hDocWnd, kMsgStatusChanged, 0, 0);
    doc->StopAcquisitionThread();
    EXPECT_FALSE(doc->IsAcquisitionThreadRunning());
}

TEST_F(MeasuringTest, StreamFileGoesToTheTemporaryFolderWhenTheDirectoryIsMissing)
{
    MakeDoc();
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    // The temporary path may come back in its short 8.3 form, so the expected paths use the long
    // form.
    char longTemp[MAX_PATH];
    ::GetLongPathNameA(temp, longTemp, MAX_PATH);

    struct Case { std::string dir; std::string expectedFile; std::string expectedDir; };
    std::string noSlash = folder.Path();
    // The folder's path ends with a backslash; without it, the case checks that the separator is
    // added when the file name is joined.
    noSlash.erase(noSlash.size() - 1);
    const Case cases[] = {
        {folder.Path(), folder.File(TELV_STREAM_FILE_NAME), folder.Path()},
        {noSlash, folder.File(TELV_STREAM_FILE_NAME), noSlash},   // joined as a path
        {folder.File("missing"), std::string(longTemp) + TELV_STREAM_FILE_NAME, longTemp},
        {"", std::string(longTemp) + TELV_STREAM_FILE_NAME, longTemp},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dir);
        theApp.m_Options.strStreamDirectory = c.dir.c_str();
        // A leftover count that opening a new stream file has to reset.
        doc->m_nRecordedCount = 7;
        doc->OpenStreamFile();
        // An existing directory stays in the option exactly as given, while a missing or empty one
        // is replaced by the temporary folder actually used.
        EXPECT_STREQ(c.expectedDir.c_str(), (LPCSTR)theApp.m_Options.strStreamDirectory);
        EXPECT_EQ(0, lstrcmpiA(c.expectedFile.c_str(), theApp.m_StreamFile.GetPath()));
        EXPECT_EQ(0, doc->m_nRecordedCount);
        EXPECT_EQ(0, theApp.m_StreamFile.GetCount());
    }
    // Closed first, since the last two cases leave the file open in the temporary folder, outside
    // the folder of the test.
    theApp.m_StreamFile.Close();
    ::DeleteFileA((std::string(longTemp) + TELV_STREAM_FILE_NAME).c_str());
}

TEST_F(MeasuringTest, WindowMessagesReachOnlyTheirDocument)
{
    // A document reached through the complete object of a class with another base first.
    struct Other { virtual ~Other() = default; int x = 1; };
    // With Other as first base, the document part does not start at the address of the whole
    // object.
    struct Combined : Other, CountingDoc {};
    std::unique_ptr<Combined> combined(new Combined);
    HWND h = CreateDocWindow(static_cast<void*>(combined.get()));
    ASSERT_NE(nullptr, h);
    // Makes sure that the two addresses really differ; if they were equal, the test would pass
    // without proving anything.
    ASSERT_NE(static_cast<void*>(combined.get()), static_cast<void*>(static_cast<CTelvDocEngine*>(combined.get())));
    combined->m_hDocWnd = h;
    // Measuring is off, so the status change only triggers the updates.
    theApp.m_bMeasuring = 0;
    ::SendMessageA(h, kMsgStatusChanged, 0, 0);
    EXPECT_EQ(1, combined->viewUpdates[TELV_HINT_DEVICE_STATE]);

    // A window whose creation parameter names no document gets default answers.
    int notADocument = 0;
    HWND stray = CreateDocWindow(&notADocument);
    ASSERT_NE(nullptr, stray);
    EXPECT_EQ(0, ::SendMessageA(stray, kMsgStatusChanged, 0, 0));
    EXPECT_EQ(0, notADocument);
    ::DestroyWindow(stray);

    // Before the document knows its window, messages are not passed to it.
    MakeDoc();
    // MakeDoc gave the document a window of its own, so this second one knows the document by its
    // creation parameter, but its handle is not the one the document holds.
    HWND early = CreateDocWindow(doc.get());
    ::SendMessageA(early, kMsgStatusChanged, 0, 0);
    EXPECT_EQ(0, doc->viewUpdates[TELV_HINT_DEVICE_STATE]);
    ::DestroyWindow(early);
}

TEST_F(MeasuringTest, RangeAndCursorReads)
{
    MakeDoc();
    theApp.m_Options.nMaxSampleCount = 50;
    doc->OpenStreamFile();
    std::vector<_STRUCT_FPGAVALUES> recs = MarkedRecords(1000, 30);
    int written = 0;
    ASSERT_EQ(1, theApp.m_StreamFile.Append(recs.data(), 30, &written));
    // The window is larger than the 30 records, so the number of records limits the points, not
    // the window.
    doc->m_nSamplesPerDivTime = 15;     // window of 150 records
    doc->m_TraceParam[0][0].bEnabled = 1;
    doc->m_TraceParam[0][0].nChannelA = 12;
    doc->SetTraceScales(1, 0, 0, 300.0f, 220.0f);
    CTraceProcessor* proc = doc->m_pTraceProcessor;

    struct Case { int first; int result; int points; };
    // The points run from first to the last record: 30 - 10 = 20, and one for 29. A start at or
    // past the end fails with no points, while a negative start still yields all 30.
    const Case cases[] = {{0, 1, 30}, {10, 1, 20}, {29, 1, 1}, {30, 0, 0}, {45, 0, 0}, {-4, 1, 30}};
    for (const Case& c : cases)
    {
        // A marker that shows a failed fetch empties the trace instead of leaving the old points.
        doc->m_Traces[0].nCount = 99;
        EXPECT_EQ(c.result, proc->FetchRange(c.first, 30, 30)) << c.first;
        EXPECT_EQ(c.points, doc->m_Traces[0].nCount) << c.first;
        if (c.result && c.first >= 0)
        {
            // The records are marked with counters from 1000 on, so the first fetched value names
            // the record it came from.
            EXPECT_DOUBLE_EQ(1000.0 + c.first, proc->m_pRange[0].dValue[MW_COUNTER]);
        }
    }

    // No tick has run here, so the write position is set by hand to match the 30 appended records.
    doc->m_nRingWritePos = 30;
    ASSERT_EQ(1, doc->LoadCursorValues(7));
    EXPECT_DOUBLE_EQ(1007.0, proc->m_Cursor.dValue[MW_COUNTER]);
    // Valid indexes are 0 to 29; 30 is the first one past the end.
    EXPECT_EQ(0, doc->LoadCursorValues(30));
    EXPECT_EQ(0, doc->LoadCursorValues(-1));
    EXPECT_DOUBLE_EQ(1007.0, proc->m_Cursor.dValue[MW_COUNTER]) << "a failed read leaves the cursor values";
}
