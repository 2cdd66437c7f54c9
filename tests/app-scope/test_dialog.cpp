// The oscilloscope window and its trace settings as real windows: a document registered
// with them, the user's input sent as the messages the controls send, and the document,
// the controls and the graph read back.
#include "ScopeTestSupport.h"

#include "CExtColorButton.h"
#include "CExtPopupColorMenuWnd.h"
#include "CExtScrollBar.h"
#include "ControlsTestSupport.h"
#include "DatenspurDlg.h"
#include "EngineTestUtil.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintManagerOffice.h"
#include "MouseMover.h"
#include "OnlineMessungDlg.h"
#include "PaintManagerScope.h"
#include "TelvDoc.h"

#include <atomic>
#include <functional>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

namespace
{
// Keeps the paint manager's background switches as they were.
class BackgroundSwitchScope
{
public:
    BackgroundSwitchScope()
        : m_pm(g_PaintManagerHolder.GetCurrentPaintManager()), m_n(m_pm ? m_pm->m_nBackgroundSwitches : 0)
    {
    }
    ~BackgroundSwitchScope()
    {
        if (m_pm && m_pm == g_PaintManagerHolder.GetCurrentPaintManager())
            m_pm->m_nBackgroundSwitches = m_n;
    }

private:
    CExtPaintManager* m_pm;
    BYTE m_n;
};

class ScopeDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theApp.BuildTables();
        theApp.m_bMeasuring = 0;
        theApp.m_bPacketsLost = 0;
        doc.reset(new CTelvDoc);
        doc->m_bAutoDelete = FALSE;
        dlg.reset(new COnlineMessungDlg(nullptr));
        ASSERT_NE(nullptr, dlg->m_hWnd);
        doc->AddDialog(dlg.get());
        dlg->InitialUpdate();
        trace = dlg->m_pDatenspurDlg;
        ASSERT_NE(nullptr, trace);
        ASSERT_NE(nullptr, trace->m_hWnd);
    }
    void TearDown() override
    {
        if (dlg && dlg->m_hWnd)
            dlg->DestroyWindow();
        dlg.reset();
        doc.reset();
        theApp.m_StreamFile.Close();
    }
    static CString TextOf(CWnd& w)
    {
        CString s;
        w.GetWindowText(s);
        return s;
    }
    CString TabText()
    {
        char buffer[64] = {0};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = sizeof(buffer);
        dlg->m_wndTab.GetItem(0, &item);
        return buffer;
    }
    static void Click(CWnd& parent, CWnd& control)
    {
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(control.GetDlgCtrlID(), BN_CLICKED),
                           reinterpret_cast<LPARAM>(control.m_hWnd));
    }
    static void Select(CWnd& parent, CComboBox& list, int index)
    {
        list.SetCurSel(index);
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(list.m_hWnd));
    }
    void TraceSelector(UINT code)
    {
        dlg->SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(dlg->m_wndTraceSelect.m_hWnd));
    }
    // Types a text into a range edit: the text arrives and the edit tells the dialog.
    void Type(CEditReplace& edit, const char* text) { edit.SetText(text, true); }
    // What the trace settings answer when the edit asks for its colours.
    bool PaintsWarning(CWnd& control)
    {
        HDC hdc = ::GetDC(control.m_hWnd);
        ::SetBkColor(hdc, RGB(1, 2, 3));
        const HBRUSH brush = reinterpret_cast<HBRUSH>(
            trace->SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control.m_hWnd)));
        const COLORREF bk = ::GetBkColor(hdc);
        ::ReleaseDC(control.m_hWnd, hdc);
        const bool warning = brush == trace->m_brWarning.GetSafeHandle();
        EXPECT_EQ(warning, bk == RGB(255, 150, 150));
        return warning;
    }
    _STRUCT_DATENSPUR_PARAM& Param(int mode, int t) { return doc->m_TraceParam[mode][t]; }
    // Shows the window painted; its graph is black with the white base line. The graph's
    // rectangle.
    CRect ShowPainted()
    {
        dlg->SetWindowPos(nullptr, 0, 0, 900, 560, SWP_NOZORDER | SWP_NOACTIVATE);
        dlg->ShowWindow(SW_SHOWNOACTIVATE);
        PumpPaint(dlg->m_hWnd);
        const CRect rc = dlg->m_rcGraph;
        EXPECT_EQ(RGB(0, 0, 0), ScreenPixel(dlg->m_hWnd, rc.left + 3, rc.top + 3));
        EXPECT_EQ(RGB(255, 255, 255), ScreenPixel(dlg->m_hWnd, rc.left + 10, rc.top + rc.Height() - 20)) << "base line";
        return rc;
    }

    ScopeStateScope state;
    BackgroundSwitchScope switches;
    std::unique_ptr<CTelvDoc> doc;
    std::unique_ptr<COnlineMessungDlg> dlg;
    CDatenspurDlg* trace = nullptr;
};
}

TEST_F(ScopeDialogTest, WindowTimeBasesAndTraceSelector)
{
    EXPECT_EQ(CString("Oszilloskop"), TextOf(*dlg));
    EXPECT_FALSE(dlg->IsWindowVisible()) << "created hidden";
    const LONG style = dlg->GetStyle();
    EXPECT_TRUE((style & WS_THICKFRAME) && (style & WS_MAXIMIZEBOX) && (style & WS_MINIMIZEBOX));
    EXPECT_EQ(CString("Datenspur 1"), TabText());
    EXPECT_EQ(trace->GetParent()->m_hWnd, dlg->m_wndTab.m_hWnd);
    EXPECT_EQ(doc.get(), trace->m_pDocument) << "the trace settings joined the document";

    ASSERT_EQ(6, dlg->m_cboTimeBase.GetCount());
    const int spd[6] = {15, 30, 60, 120, 240, 480};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(spd[i], static_cast<int>(dlg->m_cboTimeBase.GetItemData(i)));
    ASSERT_EQ(2, dlg->m_cboTimeBase.GetCurSel());
    CString label;
    dlg->m_cboTimeBase.GetLBText(2, label);
    EXPECT_EQ(CString("    60 Samples/Div"), label);
    EXPECT_EQ(CString("Zeitbasis:"), TextOf(dlg->m_lblTimeBase));

    // Choosing another time base stores it and marks the document.
    Select(*dlg, dlg->m_cboTimeBase, 4);
    EXPECT_EQ(240, doc->m_nSamplesPerDivTime);
    EXPECT_EQ(2400, dlg->m_Grafik.m_nViewLength);
    EXPECT_TRUE(doc->IsModified());

    // The selector stops at trace 1 and trace 8; the tab always names the trace.
    TraceSelector(SB_LINELEFT);
    EXPECT_EQ(0, dlg->m_nCurrentTrace);
    EXPECT_EQ(CString("Datenspur 1"), TabText());
    for (int i = 0; i < 10; ++i)
        TraceSelector(SB_LINERIGHT);
    EXPECT_EQ(7, dlg->m_nCurrentTrace);
    EXPECT_EQ(CString("Datenspur 8"), TabText());
    EXPECT_EQ(7, dlg->m_wndTraceSelect.GetScrollPos());
    TraceSelector(SB_PAGELEFT);
    EXPECT_EQ(7, dlg->m_nCurrentTrace) << "only line steps change the trace";
    TraceSelector(SB_LINELEFT);
    EXPECT_EQ(CString("Datenspur 7"), TabText());
}

TEST_F(ScopeDialogTest, XYModeShowsMemoryDepthsAndSecondChannel)
{
    dlg->m_radTime.SetCheck(BST_UNCHECKED);
    dlg->m_radXY.SetCheck(BST_CHECKED);
    Click(*dlg, dlg->m_radXY);
    EXPECT_EQ(1, doc->m_nDisplayMode);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(CString("Speichertiefe:"), TextOf(dlg->m_lblTimeBase));
    CString label;
    dlg->m_cboTimeBase.GetLBText(dlg->m_cboTimeBase.GetCurSel(), label);
    EXPECT_EQ(CString("    600 Samples"), label);
    EXPECT_FALSE(dlg->m_wndPosition.IsWindowVisible() || (dlg->m_wndPosition.GetStyle() & WS_VISIBLE));
    EXPECT_EQ(CString("X-Wert:"), TextOf(trace->m_lblA));
    EXPECT_EQ(CString("X-Minimum:"), TextOf(trace->m_lblMinA));
    EXPECT_EQ(CString("X-Maximum:"), TextOf(trace->m_lblMaxA));
    EXPECT_TRUE(trace->m_cboChannelB.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(trace->m_btnResetPos.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(trace->m_chkShow.IsWindowEnabled()) << "no channels chosen yet";

    // A channel with a fixed range as X: its range fills in and is locked.
    Select(*trace, trace->m_cboChannelA, 0);    // "Sinus ADC", -750 .. 750
    EXPECT_EQ(0, Param(1, 0).nChannelA);
    EXPECT_EQ(0, Param(1, 0).nChannelAIndex);
    EXPECT_EQ(CString("-750"), TextOf(trace->m_edtMinA));
    EXPECT_EQ(CString("750"), TextOf(trace->m_edtMaxA));
    EXPECT_EQ(-750.0, Param(1, 0).dMinA);
    EXPECT_EQ(750.0, Param(1, 0).dMaxA);
    EXPECT_FALSE(trace->m_edtMinA.IsWindowEnabled());
    EXPECT_FALSE(trace->m_edtMaxA.IsWindowEnabled());
    EXPECT_FALSE(trace->m_btnAutoA.IsWindowEnabled());
    EXPECT_FALSE(trace->m_chkShow.IsWindowEnabled()) << "Y is still missing";
    // Y with a fixed range as well: the trace may be shown, and then the circles appear.
    Select(*trace, trace->m_cboChannelB, 4);    // "Cosinus ADC"
    EXPECT_EQ(5, Param(1, 0).nChannelB);
    EXPECT_TRUE(trace->m_chkShow.IsWindowEnabled());
    trace->m_chkShow.SetCheck(BST_CHECKED);
    Click(*trace, trace->m_chkShow);
    EXPECT_EQ(1, Param(1, 0).bEnabled);
    EXPECT_EQ(1, doc->m_bCircleScale);
    // Back to time mode: the time bases and the trackbar return, the circle flag goes.
    dlg->m_radXY.SetCheck(BST_UNCHECKED);
    dlg->m_radTime.SetCheck(BST_CHECKED);
    Click(*dlg, dlg->m_radTime);
    EXPECT_EQ(0, doc->m_nDisplayMode);
    EXPECT_EQ(0, doc->m_bCircleScale);
    EXPECT_EQ(CString("Zeitbasis:"), TextOf(dlg->m_lblTimeBase));
    EXPECT_TRUE(dlg->m_wndPosition.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(CString("Wert:"), TextOf(trace->m_lblA));
    EXPECT_FALSE(trace->m_cboChannelB.GetStyle() & WS_VISIBLE);
}

TEST_F(ScopeDialogTest, RangeEditsRepairAndWarn)
{
    Select(*trace, trace->m_cboChannelA, 1);    // "Sinus Offset", no fixed range
    doc->SetModifiedFlag(FALSE);
    EXPECT_FALSE(PaintsWarning(trace->m_edtMinA));
    Type(trace->m_edtMinA, "10");
    EXPECT_EQ(10.0, Param(0, 0).dMinA);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(PaintsWarning(trace->m_edtMinA));
    // A maximum typed below the minimum: the minimum goes one below it, and its edit,
    // which no longer shows the value in force, turns light red.
    doc->SetModifiedFlag(FALSE);
    Type(trace->m_edtMaxA, "5");
    EXPECT_EQ(4.0, Param(0, 0).dMinA);
    EXPECT_EQ(5.0, Param(0, 0).dMaxA);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(PaintsWarning(trace->m_edtMinA));
    EXPECT_TRUE(PaintsWarning(trace->m_edtMaxA)) << "the texts still make an empty range";
    // Decimal commas are read; a text that is no number keeps the stored value.
    Type(trace->m_edtMinA, "2,5");
    EXPECT_EQ(2.5, Param(0, 0).dMinA);
    EXPECT_FALSE(PaintsWarning(trace->m_edtMinA));
    Type(trace->m_edtMaxA, "abc");
    EXPECT_EQ(5.0, Param(0, 0).dMaxA);
    EXPECT_EQ(2.5, Param(0, 0).dMinA);
    EXPECT_TRUE(PaintsWarning(trace->m_edtMaxA));
    Type(trace->m_edtMaxA, "");
    EXPECT_EQ(5.0, Param(0, 0).dMaxA);
    EXPECT_TRUE(PaintsWarning(trace->m_edtMaxA));
    // A span too narrow to divide by is not stored: the document must load again.
    Type(trace->m_edtMinA, "0");
    Type(trace->m_edtMaxA, "1e-310");
    EXPECT_TRUE(IsUsableRange(Param(0, 0).dMinA, Param(0, 0).dMaxA));
    EXPECT_TRUE(PaintsWarning(trace->m_edtMaxA));
    // The spin buttons step the texts, never past the other end.
    Type(trace->m_edtMaxA, "5");
    Type(trace->m_edtMinA, "3");
    NMUPDOWN ud = {};
    ud.hdr.hwndFrom = trace->m_spnMinA.m_hWnd;
    ud.hdr.idFrom = IDC_TRACE_SPIN_MIN_A;
    ud.hdr.code = UDN_DELTAPOS;
    ud.iDelta = 10;
    trace->SendMessage(WM_NOTIFY, IDC_TRACE_SPIN_MIN_A, reinterpret_cast<LPARAM>(&ud));
    EXPECT_EQ(CString("4"), TextOf(trace->m_edtMinA));
    EXPECT_EQ(4.0, Param(0, 0).dMinA);
    ud.hdr.hwndFrom = trace->m_spnMaxA.m_hWnd;
    ud.hdr.idFrom = IDC_TRACE_SPIN_MAX_A;
    ud.iDelta = 100;
    trace->SendMessage(WM_NOTIFY, IDC_TRACE_SPIN_MAX_A, reinterpret_cast<LPARAM>(&ud));
    EXPECT_EQ(105.0, Param(0, 0).dMaxA);
    // The list of an unset channel asks for the warning colour too.
    EXPECT_FALSE(PaintsWarning(trace->m_cboChannelA));
    TraceSelector(SB_LINERIGHT);
    EXPECT_TRUE(PaintsWarning(trace->m_cboChannelA));
}

TEST_F(ScopeDialogTest, AutoRangeOfAConstantSignal)
{
    CTempFolder folder;
    ASSERT_TRUE(theApp.m_StreamFile.Open(folder.File("Telv_stream.dat").c_str(), 1000, nullptr));
    const std::vector<_STRUCT_FPGAVALUES> records = MarkedRecords(0, 50);
    int written = 0;
    theApp.m_StreamFile.Append(records.data(), 50, &written);
    CTraceProcessor* proc = doc->m_pTraceProcessor;
    ASSERT_TRUE(proc->ResizeBuffers(600));
    std::memset(proc->m_pLive, 0, 600 * sizeof(_STRUCT_MESSWERTE));
    Select(*trace, trace->m_cboChannelA, 1);    // sine offset, element 2
    Click(*trace, trace->m_btnAutoA);
    const char sep = DecimalSeparator();
    EXPECT_EQ(CString("-0") + sep + "15", TextOf(trace->m_edtMinA));
    EXPECT_EQ(CString("0") + sep + "15", TextOf(trace->m_edtMaxA));
    EXPECT_DOUBLE_EQ(-0.15, Param(0, 0).dMinA);
    EXPECT_DOUBLE_EQ(0.15, Param(0, 0).dMaxA);

    // Only as many records as the ring holds count (50 here), with three significant digits
    // of the span, rounded inwards. The newest values count while the graph follows...
    for (int i = 0; i < 600; ++i)
    {
        proc->m_pLive[i].dValue[2] = i < 50 ? 10.0 + i : 1e6;
        proc->m_pRange[i].dValue[2] = i < 50 ? 100.0 : -1e6;
    }
    proc->m_bHold = 0;
    Click(*trace, trace->m_btnAutoA);
    EXPECT_DOUBLE_EQ(-2.2, Param(0, 0).dMinA);      // -2.25 .. 71.25 (mid 34.5, span 49 x 1.5)
    EXPECT_DOUBLE_EQ(71.2, Param(0, 0).dMaxA);
    // ... and the fetched range while the graph shows one.
    proc->m_bHold = 1;
    Click(*trace, trace->m_btnAutoA);
    EXPECT_NEAR(99.85, Param(0, 0).dMinA, 1e-9);
    EXPECT_NEAR(100.15, Param(0, 0).dMaxA, 1e-9);

    // The calculation worker refills the buffers under its lock: the automatic range
    // waits for it and reads the new values, never a half-written batch.
    std::atomic<bool> locked(false);
    std::thread worker([&] {
        CEngineLockGuard guard(proc->m_lock);
        locked = true;
        ::Sleep(150);
        proc->m_bHold = 0;
        for (int i = 0; i < 600; ++i)
            proc->m_pLive[i].dValue[2] = 0.0;
    });
    while (!locked)
        ::Sleep(1);
    Click(*trace, trace->m_btnAutoA);
    worker.join();
    EXPECT_DOUBLE_EQ(-0.15, Param(0, 0).dMinA);
    EXPECT_DOUBLE_EQ(0.15, Param(0, 0).dMaxA);
}

TEST_F(ScopeDialogTest, ResizingKeepsTracesAtTheirRelativeHeight)
{
    CRect rc;
    dlg->m_wndGraphArea.GetWindowRect(&rc);
    dlg->ScreenToClient(&rc);
    dlg->m_wndGraphArea.MoveWindow(rc.left, rc.top, rc.Width(), 320);
    EXPECT_EQ(300, dlg->m_nLastPlotHeight);
    EXPECT_EQ(-150, dlg->m_wndPosition.GetRangeMin());
    EXPECT_EQ(150, dlg->m_wndPosition.GetRangeMax());
    Param(0, 0).nOffsetY = 100;
    Param(0, 3).nOffsetY = -50;
    doc->SetModifiedFlag(FALSE);
    dlg->m_wndGraphArea.MoveWindow(rc.left, rc.top, rc.Width(), 420);
    EXPECT_EQ(400, dlg->m_nLastPlotHeight);
    EXPECT_EQ(133, Param(0, 0).nOffsetY);
    EXPECT_EQ(-67, Param(0, 3).nOffsetY);
    EXPECT_EQ(200, dlg->m_wndPosition.GetRangeMax());
    EXPECT_EQ(133, dlg->m_wndPosition.GetPos()) << "the current trace's position";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(420, dlg->m_rcGraph.Height());

    // The trackbar moves the current trace; releasing it marks the document.
    dlg->m_wndPosition.SetPos(-20);
    dlg->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(dlg->m_wndPosition.m_hWnd));
    EXPECT_EQ(-20, Param(0, 0).nOffsetY);
    EXPECT_EQ(1, dlg->m_bTrackbarDragging);
    NMHDR nm = {dlg->m_wndPosition.m_hWnd, IDC_SCOPE_POSITION, static_cast<UINT>(NM_RELEASEDCAPTURE)};
    dlg->SendMessage(WM_NOTIFY, IDC_SCOPE_POSITION, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(0, dlg->m_bTrackbarDragging);
    // "Spur-Position rücksetzen" puts it back to 0.
    Click(*trace, trace->m_btnResetPos);
    EXPECT_EQ(0, Param(0, 0).nOffsetY);
    EXPECT_EQ(0, dlg->m_wndPosition.GetPos());
}

TEST_F(ScopeDialogTest, DisplaySwitchesAreDocumentData)
{
    struct Case { CExtCheckBox* box; int* field; };
    const Case cases[] = {{&dlg->m_chkLegend, &doc->m_bLegend}, {&dlg->m_chkAntialias, &doc->m_bAntialias},
                          {&dlg->m_chkAccu, &doc->m_bAccumulate}};
    for (const Case& c : cases)
    {
        doc->SetModifiedFlag(FALSE);
        const int before = *c.field;
        c.box->SetCheck(before ? BST_UNCHECKED : BST_CHECKED);
        Click(*dlg, *c.box);
        EXPECT_EQ(!before, *c.field);
        EXPECT_TRUE(doc->IsModified());
    }
    EXPECT_NE(nullptr, dlg->m_Grafik.m_pAccumulation) << "switching accumulation on starts a surface";
    EXPECT_EQ(Gdiplus::SmoothingModeAntiAlias, dlg->m_Grafik.m_nSmoothing);
    // "Rücksetzen" asks for a fresh surface without marking the document.
    doc->SetModifiedFlag(FALSE);
    Click(*dlg, dlg->m_btnAccuReset);
    EXPECT_EQ(1, doc->m_bAccumulateRestart);
    EXPECT_FALSE(doc->IsModified());
    // Lines or dots, and the colour chosen.
    Click(*trace, trace->m_radPoints);
    trace->m_radPoints.SetCheck(BST_CHECKED);
    trace->m_radLines.SetCheck(BST_UNCHECKED);
    Click(*trace, trace->m_radPoints);
    EXPECT_EQ(1, Param(0, 0).nMode);
    // The colour popup tells the button of the final choice; the button passes it on.
    trace->m_btnColor.SendMessage(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, RGB(1, 2, 3), 0);
    EXPECT_EQ(RGB(1, 2, 3), trace->m_btnColor.m_clrSelected);
    EXPECT_EQ(RGB(1, 2, 3), Param(0, 0).crColor);
}

// A document that carries a time base outside the table and an empty range, loaded into
// the window: no overrun and no division by zero, and a picture is drawn.
TEST_F(ScopeDialogTest, OddDocumentValuesAreHarmless)
{
    doc->m_nSamplesPerDivTime = 1000;
    Param(0, 0).bEnabled = 1;
    Param(0, 0).nChannelA = 0;
    Param(0, 0).nChannelAIndex = 0;
    Param(0, 0).dMinA = 7.0;
    Param(0, 0).dMaxA = 7.0;
    doc->m_nRecordedCount = 5000;
    dlg->InitialUpdate();
    EXPECT_EQ(60, doc->m_nSamplesPerDivTime);
    EXPECT_EQ(600, dlg->m_Grafik.m_nViewLength);
    EXPECT_TRUE(std::isfinite(doc->m_Traces[0].dScaleY));
    EXPECT_TRUE(std::isfinite(doc->m_Traces[0].dOffsetY));
    EXPECT_EQ(2, dlg->m_cboTimeBase.GetCurSel());
}

TEST_F(ScopeDialogTest, PaintsTheGraphIntoTheWindow)
{
    const CRect rc = ShowPainted();
    SaveWindowShot(dlg->m_hWnd, "scope_window.bmp");
    // A repaint without an update draws the cached picture.
    ASSERT_NE(nullptr, dlg->m_pCachedPicture);
    const CScopePicture* cached = dlg->m_pCachedPicture;
    dlg->InvalidateRect(&rc, FALSE);
    PumpPaint(dlg->m_hWnd);
    EXPECT_EQ(cached, dlg->m_pCachedPicture);
    dlg->ShowWindow(SW_HIDE);
}

// The program's default look (Office 2010 with the skinned frame): the graph's picture is in
// place with its grid, and the controls on the right are drawn.
TEST_F(ScopeDialogTest, PaintsInTheProgramsDefaultLook)
{
    PaintManagerScope look;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManagerOffice2010_R1));
    const CRect rc = ShowPainted();
    int grid = 0;
    for (COLORREF c : ScreenPixels(dlg->m_hWnd, CRect(rc.left, rc.top, rc.left + rc.Width() / 3, rc.top + 60)))
        grid += c == RGB(150, 150, 150);
    EXPECT_GT(grid, 20);
    SaveWindowShot(dlg->m_hWnd, "scope_window_office2010.bmp");
    dlg->ShowWindow(SW_HIDE);
}

namespace
{
// The user's mouse, through the system's input queue.
void MouseAt(POINT ptScreen)
{
    telvtest::SendMouseMove(ptScreen);
}

void LeftClick()
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
}

// A point of a control's client area on the screen.
POINT OnScreen(CWnd& control, int x, int y)
{
    POINT pt = {x, y};
    ::ClientToScreen(control.m_hWnd, &pt);
    return pt;
}

// Counts the scroll notifications a bar sends to its parent.
class ScrollEndCounter
{
public:
    explicit ScrollEndCounter(HWND bar) : m_bar(bar)
    {
        s_self = this;
        m_hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~ScrollEndCounter()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_self = nullptr;
    }
    int m_nEnds = 0;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_self && cwp->message == WM_HSCROLL &&
            reinterpret_cast<HWND>(cwp->lParam) == s_self->m_bar && LOWORD(cwp->wParam) == SB_ENDSCROLL)
            ++s_self->m_nEnds;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static ScrollEndCounter* s_self;
    HWND m_bar;
    HHOOK m_hook;
};
ScrollEndCounter* ScrollEndCounter::s_self = nullptr;
} // namespace

// The time scroll bar and the trace selector are the toolkit's bars: a click on an arrow
// steps the view by a division, a click beside the thumb by a view, and the selector's arrows
// step the trace; the thumb stays where the graph is.
TEST_F(ScopeDialogTest, ClicksOnTheToolkitScrollBarsMoveTheViewAndTheTrace)
{
    EXPECT_NE(nullptr, dynamic_cast<CExtScrollBar*>(CWnd::FromHandlePermanent(dlg->m_wndScroll.m_hWnd)));
    EXPECT_NE(nullptr, dynamic_cast<CExtScrollBar*>(CWnd::FromHandlePermanent(dlg->m_wndTraceSelect.m_hWnd)));
    doc->m_nRecordedCount = 1000;
    doc->m_nRingWritePos = 1000;
    ShowPainted();
    dlg->SetForegroundWindow();
    dlg->UpdateGraph(1);
    ASSERT_EQ(400, dlg->m_Grafik.m_nFirstVisible);
    ASSERT_EQ(400, dlg->m_wndScroll.GetScrollPos());
    ASSERT_FALSE(dlg->m_btnEnd.IsWindowEnabled());
    PumpPaint(dlg->m_hWnd);

    CRect rcBar;
    dlg->m_wndScroll.GetClientRect(&rcBar);
    const int midY = rcBar.Height() / 2;
    struct Click
    {
        int x;               // in the bar's client area; negative: from its right end
        int firstVisible;    // the graph's first sample afterwards
    };
    // The left arrow, the page area left of the thumb (at 340 of 1000 on the bar, the thumb
    // starts a third in), the right arrow.
    const Click clicks[] = {{2, 340}, {rcBar.Width() / 8, 0}, {-3, 60}};
    for (const Click& c : clicks)
    {
        ScrollEndCounter ends(dlg->m_wndScroll.m_hWnd);
        const int x = c.x >= 0 ? c.x : rcBar.Width() + c.x;
        MouseAt(OnScreen(dlg->m_wndScroll, x, midY));
        LeftClick();
        EXPECT_TRUE(PumpUntil([&] { return ends.m_nEnds > 0; })) << x;
        EXPECT_EQ(c.firstVisible, dlg->m_Grafik.m_nFirstVisible) << x;
        EXPECT_EQ(c.firstVisible, dlg->m_wndScroll.GetScrollPos()) << x;
        EXPECT_EQ(0, dlg->m_Grafik.m_bFollowing) << x;
    }
    EXPECT_TRUE(dlg->m_btnEnd.IsWindowEnabled());

    // The trace selector's right and left arrows.
    CRect rcSel;
    dlg->m_wndTraceSelect.GetClientRect(&rcSel);
    struct SelectorClick
    {
        int x;
        int trace;
    };
    const SelectorClick steps[] = {{-2, 1}, {-2, 2}, {1, 1}};
    for (const SelectorClick& s : steps)
    {
        ScrollEndCounter ends(dlg->m_wndTraceSelect.m_hWnd);
        const int x = s.x >= 0 ? s.x : rcSel.Width() + s.x;
        MouseAt(OnScreen(dlg->m_wndTraceSelect, x, rcSel.Height() / 2));
        LeftClick();
        EXPECT_TRUE(PumpUntil([&] { return ends.m_nEnds > 0; })) << x;
        EXPECT_EQ(s.trace, dlg->m_nCurrentTrace);
        EXPECT_EQ(s.trace, dlg->m_wndTraceSelect.GetScrollPos());
    }
    EXPECT_EQ(CString("Datenspur 2"), TabText());
}

// The trace's colour is the toolkit's colour button: it shows the record's colour, offers the
// trace's default colour and no custom colour, and its final choice goes into the record.
TEST_F(ScopeDialogTest, TheColourButtonsFinalChoiceColoursTheTrace)
{
    EXPECT_NE(nullptr, dynamic_cast<CExtColorButton*>(CWnd::FromHandlePermanent(trace->m_btnColor.m_hWnd)));
    TraceSelector(SB_LINERIGHT);
    TraceSelector(SB_LINERIGHT);
    ASSERT_EQ(2, dlg->m_nCurrentTrace);
    Param(0, 2).crColor = RGB(10, 20, 30);
    trace->UpdateControls();
    EXPECT_EQ(RGB(10, 20, 30), trace->m_btnColor.m_clrSelected);
    EXPECT_TRUE(trace->m_btnColor.m_bEnableBtnColorDefault);
    EXPECT_FALSE(trace->m_btnColor.m_bEnableBtnColorCustom);
    const COLORREF defaultOfTrace3 = trace->m_btnColor.m_clrDefault;
    TraceSelector(SB_LINELEFT);
    EXPECT_NE(defaultOfTrace3, trace->m_btnColor.m_clrDefault) << "each trace has its own default";
    TraceSelector(SB_LINERIGHT);

    // A colour under the mouse in the palette is only a preview.
    Param(1, 2).crColor = RGB(1, 1, 1);
    const COLORREF xyColour = Param(1, 2).crColor;
    doc->SetModifiedFlag(FALSE);
    trace->m_btnColor.SendMessage(CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged, RGB(200, 0, 200), 0);
    EXPECT_EQ(RGB(10, 20, 30), Param(0, 2).crColor);
    EXPECT_FALSE(doc->IsModified());
    trace->m_btnColor.m_clrPreview = COLORREF(-1);    // the popup closes
    // The final choice colours the trace and marks the document; the same colour again
    // changes nothing.
    trace->m_btnColor.SendMessage(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, RGB(0, 160, 0), 0);
    EXPECT_EQ(RGB(0, 160, 0), Param(0, 2).crColor);
    EXPECT_EQ(xyColour, Param(1, 2).crColor) << "the X/Y record keeps its colour";
    EXPECT_TRUE(doc->IsModified());
    doc->SetModifiedFlag(FALSE);
    trace->m_btnColor.SendMessage(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, RGB(0, 160, 0), 0);
    EXPECT_FALSE(doc->IsModified());

    // The swatch shows the chosen colour.
    ShowPainted();
    PumpPaint(trace->m_btnColor.m_hWnd);
    CRect rc;
    trace->m_btnColor.GetClientRect(&rc);
    size_t green = 0;
    for (COLORREF c : ScreenPixels(trace->m_btnColor.m_hWnd, rc))
        green += c == RGB(0, 160, 0);
    EXPECT_GT(green, 10u);
    SaveWindowShot(trace->m_hWnd, "scope_trace_colour.bmp");
}
