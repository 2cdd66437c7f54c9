// The oscilloscope's data path in the engine: the trace scales change only under the lock the
// calculation worker holds while it turns values into points, and the cursor's readout of the
// count difference is taken against the record before the cursor.
#include "PanelTestSupport.h"

#include "TelvDocEngine.h"
#include "TraceProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// A raw record whose second counter holds k * k: the differences between neighbours differ.
_STRUCT_FPGAVALUES SquareCounterRecord(int k)
{
    _STRUCT_FPGAVALUES r;
    std::memset(&r, 0, sizeof(r));
    r.llCounter = k;
    r.llCounter2 = static_cast<long long>(k) * k;
    return r;
}
} // namespace

// While the worker holds its lock (it is computing points from the scales), a new set of
// scales waits; it is written once the worker lets go.
TEST(TraceData, TraceScalesWaitForTheCalculationWorker)
{
    AppStateScope state;
    PanelEngine engine("");
    CTelvDoc* doc = engine.Doc();
    CTraceProcessor* proc = doc->m_pTraceProcessor;
    ASSERT_NE(nullptr, proc);
    doc->m_nDisplayMode = TELV_DISPLAY_TIME;
    doc->m_nSamplesPerDivTime = 15;
    _STRUCT_DATENSPUR_PARAM& p = doc->m_TraceParam[TELV_DISPLAY_TIME][0];
    p.dMinA = -100.0;
    p.dMaxA = 300.0;
    p.nOffsetY = 7;
    doc->SetTraceScales(0, 0, 0, 300.0f, 220.0f);
    // Written out: 300 / (15 * 10) and -(220 - 20) / 400.
    ASSERT_DOUBLE_EQ(2.0, doc->m_Traces[0].dScaleX);
    ASSERT_DOUBLE_EQ(-0.5, doc->m_Traces[0].dScaleY);

    std::atomic<bool> done(false);
    std::thread gui;
    {
        CEngineLockGuard worker(proc->m_lock);
        gui = std::thread([&] {
            doc->SetTraceScales(0, 0, 0, 600.0f, 420.0f);
            done = true;
        });
        // The call has arrived when it waits for the lock.
        ASSERT_TRUE(WaitFor([&] { return proc->m_lock.HasWaiter() || done; }, 30000));
        EXPECT_FALSE(done);
        EXPECT_DOUBLE_EQ(2.0, doc->m_Traces[0].dScaleX);
        EXPECT_DOUBLE_EQ(-0.5, doc->m_Traces[0].dScaleY);
        EXPECT_DOUBLE_EQ(7.0 + 200.0 * 300.0 / 400.0, doc->m_Traces[0].dOffsetY);
        EXPECT_EQ(300.0f, proc->m_fWidth);
    }
    gui.join();
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(4.0, doc->m_Traces[0].dScaleX);
    EXPECT_DOUBLE_EQ(-1.0, doc->m_Traces[0].dScaleY);
    EXPECT_DOUBLE_EQ(7.0 + 400.0 * 300.0 / 400.0, doc->m_Traces[0].dOffsetY);
    EXPECT_EQ(600.0f, proc->m_fWidth);
    EXPECT_EQ(420.0f, proc->m_fHeight);
}

// "Differenz Zählwerte" under the cursor is the record's second counter minus the one of the
// record before it in the ring; the oldest record has none before it and reads 0, whatever
// the cursor showed before. A wrapped ring counts from its oldest record.
TEST(TraceData, CursorCountDifferenceIsTakenAgainstThePreviousRecord)
{
    AppStateScope state;
    PanelEngine engine("");
    CTelvDoc* doc = engine.Doc();
    CTraceProcessor* proc = doc->m_pTraceProcessor;
    ASSERT_NE(nullptr, proc);

    struct Case { int cursor; double counter; double difference; };
    struct Ring { int capacity; int written; std::vector<Case> cases; };
    // Record k holds k and k * k: the difference to record k - 1 is 2k - 1.
    const Ring rings[] = {
        {50, 30, {{7, 7, 13}, {3, 3, 5}, {0, 0, 0}, {29, 29, 57}, {1, 1, 1}}},
        // 70 records into 50 places: the oldest held is record 20.
        {50, 70, {{10, 30, 59}, {0, 20, 0}, {49, 69, 137}, {0, 20, 0}}},
    };
    for (const Ring& ring : rings)
    {
        theApp.m_Options.nMaxSampleCount = ring.capacity;
        doc->OpenStreamFile();
        std::vector<_STRUCT_FPGAVALUES> records;
        for (int k = 0; k < ring.written; ++k)
            records.push_back(SquareCounterRecord(k));
        int written = 0;
        ASSERT_EQ(1, theApp.m_StreamFile.Append(records.data(), ring.written, &written));
        doc->m_nRingWritePos = theApp.m_StreamFile.GetCount();
        for (const Case& c : ring.cases)
        {
            SCOPED_TRACE(testing::Message() << ring.written << " records, cursor " << c.cursor);
            // What an earlier cursor left behind must not show through.
            proc->m_Cursor.dValue[MW_COUNTER2_DIFF] = -4711.0;
            ASSERT_EQ(1, doc->LoadCursorValues(c.cursor));
            EXPECT_DOUBLE_EQ(c.counter, proc->m_Cursor.dValue[MW_COUNTER]);
            EXPECT_DOUBLE_EQ(c.counter * c.counter, proc->m_Cursor.dValue[MW_COUNTER2]);
            EXPECT_DOUBLE_EQ(c.difference, proc->m_Cursor.dValue[MW_COUNTER2_DIFF]);
        }
    }
}
