// The platform's OLE drag loop onto a docked tool bar, driven by the mouse as a user does:
// the press starts the drag, the moves reach the drop target registered for the bar, the
// release drops there. This is the loop that a command drag of the customize
// site runs in; the data carries two 32-bit addresses under the command format.
#include "cmdbars3_util.h"

#include <framework/ole.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

using cb3test::ShownToolBarFixture;
using scrolltest::ClientToScreenPt;
using scrolltest::MouseButton;
using scrolltest::MouseTo;

CLIPFORMAT CommandFormat()
{
    static const CLIPFORMAT cf = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA("Zidi-ZAZ-Command-304"));
    return cf;
}

// A drop target that notes what reaches it (each change of call once).
class CNotingTarget : public COleDropTarget
{
public:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::atomic<int> m_nOver{0};
    std::atomic<bool> m_bEntered{false};
    std::string m_received;

    void Note(const char* s)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_events.empty() || m_events.back() != s)
            m_events.push_back(s);
    }
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* p, DWORD, CPoint) override
    {
        Note("enter");
        m_bEntered = true;
        return p->IsDataAvailable(CommandFormat()) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* p, DWORD, CPoint) override
    {
        Note("over");
        ++m_nOver;
        return p->IsDataAvailable(CommandFormat()) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { Note("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* p, DROPEFFECT, CPoint) override
    {
        Note("drop");
        HGLOBAL h = p->GetGlobalData(CommandFormat());
        if (h == nullptr)
            return FALSE;
        m_received.assign(static_cast<const char*>(::GlobalLock(h)), 8);
        ::GlobalUnlock(h);
        ::GlobalFree(h);
        return TRUE;
    }
};

class CustomizeOleDrag : public ShownToolBarFixture
{
protected:
    CNotingTarget m_target;

    void SetUp() override
    {
        ShownToolBarFixture::SetUp();
        ASSERT_TRUE(AfxOleInit());
        const UINT ids[] = {0x8101, 0x8102, 0x8103};
        for (const UINT nID : ids)
            AddCommand(nID, "Knopf");
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 3));
        Relayout();
        ASSERT_TRUE(m_target.Register(&m_bar));
        Activate();
    }
    void TearDown() override
    {
        m_target.Revoke();
        ShownToolBarFixture::TearDown();
    }
};

// The press is made below the bar, in the frame's client area; the mouse then travels onto
// the bar's middle button in steps and is released there once the target has seen it over
// the bar.
TEST_F(CustomizeOleDrag, TheMouseDrivesTheDragLoopOntoTheBarsDropTarget)
{
    CRect rcClient;
    m_frame.GetClientRect(&rcClient);
    const POINT ptStart = ClientToScreenPt(m_frame.GetSafeHwnd(), rcClient.CenterPoint().x, rcClient.bottom - 20);
    const CPoint ptButton = m_bar.GetButtonRect(1).CenterPoint();
    const POINT ptDrop = ClientToScreenPt(m_bar.GetSafeHwnd(), ptButton.x, ptButton.y);
    ASSERT_EQ(m_bar.GetSafeHwnd(), ::WindowFromPoint(ptDrop));

    MouseTo(ptStart);
    tbtest::PumpUntil([&] {
        POINT pt;
        return ::GetCursorPos(&pt) && pt.x == ptStart.x && pt.y == ptStart.y;
    });
    MouseButton(false);
    // The press has reached this thread: the drag starts held by the left button.
    ASSERT_TRUE(tbtest::PumpUntil([] { return ::GetKeyState(VK_LBUTTON) < 0; }));

    const DWORD data[2] = {0x11223344, 0x55667788};
    auto* pSource = new COleDataSource;
    pSource->CacheGlobalData(CommandFormat(), FwGlobalFromBytes(data, sizeof data));
    bool bReachedTarget = false;
    std::thread driver([&] {
        // Out of the start area, then over the bar step by step.
        const int nSteps = 8;
        for (int i = 1; i <= nSteps; ++i) {
            const POINT pt = {ptStart.x + (ptDrop.x - ptStart.x) * i / nSteps,
                              ptStart.y + (ptDrop.y - ptStart.y) * i / nSteps};
            const int nOverBefore = m_target.m_nOver;
            MouseTo(pt);
            if (i == nSteps)
                bReachedTarget = scrolltest::WaitFor([&] { return m_target.m_nOver > nOverBefore; });
            else
                scrolltest::WaitFor([&] {
                    POINT ptNow;
                    return ::GetCursorPos(&ptNow) && ptNow.x == pt.x && ptNow.y == pt.y;
                });
        }
        if (bReachedTarget) {
            const int nOverBefore = m_target.m_nOver;
            MouseTo(ptDrop);
            scrolltest::WaitFor([&] { return m_target.m_nOver > nOverBefore; });
        }
        MouseButton(true);
    });
    const DROPEFFECT effect = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    driver.join();
    delete pSource;
    tbtest::Pump();

    ASSERT_TRUE(bReachedTarget) << "the drag loop never brought the mouse over the bar";
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_MOVE), effect);
    EXPECT_EQ((std::vector<std::string>{"enter", "over", "drop"}), m_target.m_events);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 8), m_target.m_received);
}

} // namespace
