// Text progress bars, group lines, file-name edits and strings of the program.
#include "ControlsTestSupport.h"

#include "FilenameEdit.h"
#include "GroupLine.h"
#include "StringEx.h"
#include "TextProgressCtrl.h"

#include <commctrl.h>

#include <algorithm>
#include <set>

namespace {

// Restores the marquee direction that every text progress bar shares.
class MarqueeDirectionScope
{
public:
    // The direction is a static member, so a test that leaves it changed would alter the marquee
    // of the next one. Saving it here and restoring it in the destructor also covers a test that
    // an ASSERT ends early.
    MarqueeDirectionScope() : m_nSaved(CTextProgressCtrl::s_nMarqueeDirection) {}
    ~MarqueeDirectionScope() { CTextProgressCtrl::s_nMarqueeDirection = m_nSaved; }

private:
    int m_nSaved;
};

// Fixture with a horizontal bar of 200 x 24 pixels using the font of the host. Tests that measure
// text rely on both having the same font.
class TextProgressTest : public ::testing::Test
{
protected:
    HostWindow host{ 320, 80 };
    CTextProgressCtrl bar;
    MarqueeDirectionScope direction;

    void SetUp() override
    {
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 34), host.Wnd(), 100));
        bar.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(host.Font()), FALSE);
    }
    // Goes through window messages, as any user of a progress control does, so the replies are
    // tested along with the effects.
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return bar.SendMessage(msg, w, l); }
};

} // namespace

TEST_F(TextProgressTest, RangePositionAndStepMessages)
{
    // previous range packed: upper in the high word, lower in the low word
    EXPECT_EQ(MAKELONG(0, 100), Send(PBM_SETRANGE, 0, MAKELPARAM(10, 60)));
    // The reply describes the range being replaced, 10 to 60, not the new one.
    EXPECT_EQ(MAKELONG(10, 60), Send(PBM_SETRANGE32, 0, 100));
    // Filled with -1 so that the 0 expected in iLow must have been written by the control.
    PBRANGE range = { -1, -1 };
    // wParam chooses the bound returned: TRUE gives the lower, FALSE the upper. The pair is filled
    // in addition.
    EXPECT_EQ(0, Send(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)));
    EXPECT_EQ(0, range.iLow);
    EXPECT_EQ(100, range.iHigh);
    EXPECT_EQ(100, Send(PBM_GETRANGE, FALSE, 0));   // no pair asked for: still the bound
    EXPECT_EQ(0, Send(PBM_GETRANGE, TRUE, 0));

    // The rows form a chain: each starts from the position the row before left behind, so they
    // cannot be reordered. SETPOS limits a value to the range, while STEPIT wraps around it. The
    // negative position travels as an unsigned WPARAM and must be read back as signed.
    struct Case { UINT msg; WPARAM w; int previous; int after; } cases[] = {
        { PBM_SETPOS, 45, 0, 45 },
        { PBM_DELTAPOS, 10, 45, 55 },
        { PBM_SETPOS, 130, 55, 100 },   // limited to upper
        { PBM_SETPOS, static_cast<WPARAM>(-5), 100, 0 },   // and to lower
        { PBM_SETPOS, 95, 0, 95 },
        { PBM_STEPIT, 0, 95, 5 },       // 105 wraps to 0 + 5
        { PBM_STEPIT, 0, 5, 15 },
    };
    for (const Case& c : cases) {
        // All three messages answer with the position before the change, so the new one is fetched
        // separately.
        EXPECT_EQ(c.previous, Send(c.msg, c.w)) << c.msg;
        EXPECT_EQ(c.after, Send(PBM_GETPOS)) << c.msg;
    }
    // Returns the old step of 10. The new step is negative: from 15 it leads to 15 - 20 = -5,
    // below the lower bound.
    EXPECT_EQ(10, Send(PBM_SETSTEP, static_cast<WPARAM>(-20)));
    EXPECT_EQ(15, Send(PBM_STEPIT));
    EXPECT_EQ(95, Send(PBM_GETPOS));   // -5 wraps to 100 - 5
}

TEST_F(TextProgressTest, ColoursAnswerTheSystemColoursUntilSet)
{
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), static_cast<COLORREF>(Send(PBM_GETBARCOLOR_TP)));
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), static_cast<COLORREF>(Send(PBM_GETBKCOLOR_TP)));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), static_cast<COLORREF>(Send(PBM_GETTEXTCOLOR_TP)));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), static_cast<COLORREF>(Send(PBM_GETTEXTBKCOLOR_TP)));
    // The setter returns the stored value, which is still the default marker, although the getter
    // above already answered with a system colour. Only the getter translates the marker.
    EXPECT_EQ(TP_DEFAULT_COLOR, static_cast<COLORREF>(Send(PBM_SETBARCOLOR, 0, RGB(1, 2, 3))));
    EXPECT_EQ(RGB(1, 2, 3), static_cast<COLORREF>(Send(PBM_SETBARCOLOR, 0, RGB(4, 5, 6))));
    EXPECT_EQ(RGB(4, 5, 6), static_cast<COLORREF>(Send(PBM_GETBARCOLOR_TP)));
    EXPECT_EQ(TP_DEFAULT_COLOR, static_cast<COLORREF>(Send(PBM_SETTEXTCOLOR_TP, 0, RGB(7, 8, 9))));
    EXPECT_EQ(RGB(7, 8, 9), static_cast<COLORREF>(Send(PBM_GETTEXTCOLOR_TP)));
    // Replies with the old setting: the percentage was on, and the alignment in the next line was
    // 1.
    EXPECT_EQ(1, Send(PBM_SETSHOWPERCENT_TP, 0));
    EXPECT_EQ(1, Send(PBM_SETTEXTALIGN_TP, 2));
}

TEST_F(TextProgressTest, MarqueeOvershootsAndBouncesOnEachTick)
{
    // The interval of 100000 ms keeps the real timer from firing during the test; the ticks are
    // sent by hand below.
    EXPECT_EQ(TRUE, Send(PBM_SETMARQUEE, TRUE, 100000));
    EXPECT_NE(0u, bar.GetStyle() & PBS_MARQUEE);
    // Starting the marquee turns the percentage off.
    EXPECT_FALSE(bar.m_bShowPercent);
    Send(PBM_SETPOS, 150);
    EXPECT_EQ(120, Send(PBM_GETPOS));   // (20 + 100) % of upper
    // The option is the block length in percent and moves the limit with it: 50 allows positions
    // up to 150, while the 20 set again below brings the limit back to 120.
    Send(PBM_SETMARQUEEOPTIONS_TP, 50);
    Send(PBM_SETPOS, 150);
    EXPECT_EQ(150, Send(PBM_GETPOS));
    Send(PBM_SETMARQUEEOPTIONS_TP, 20);
    // One short of the limit of 120, so the first tick reaches it and the following ones show the
    // turn.
    Send(PBM_SETPOS, 119);
    CTextProgressCtrl::s_nMarqueeDirection = 1;
    // Upwards to 120, then the direction flips and the position falls by one per tick.
    const int expected[] = { 120, 119, 118 };
    for (int pos : expected) {
        Send(WM_TIMER, CTextProgressCtrl::MARQUEE_TIMER);
        EXPECT_EQ(pos, Send(PBM_GETPOS));
    }
    Send(WM_TIMER, 7);   // other timers are ignored
    EXPECT_EQ(118, Send(PBM_GETPOS));
    // The direction is still downwards from the turn above, so one tick reaches 0 and the next one
    // comes back up to 1.
    Send(PBM_SETPOS, 1);
    Send(WM_TIMER, CTextProgressCtrl::MARQUEE_TIMER);
    EXPECT_EQ(0, Send(PBM_GETPOS));
    Send(WM_TIMER, CTextProgressCtrl::MARQUEE_TIMER);
    EXPECT_EQ(1, Send(PBM_GETPOS));   // turned at lower
    EXPECT_EQ(FALSE, Send(PBM_SETMARQUEE, FALSE, 0));
    EXPECT_EQ(0u, bar.GetStyle() & PBS_MARQUEE);
    // Without the marquee the normal limit applies again: 150 becomes 100.
    Send(PBM_SETPOS, 150);
    EXPECT_EQ(100, Send(PBM_GETPOS));
}

TEST_F(TextProgressTest, TextChangesColourWhereItCrossesTheBar)
{
    const COLORREF clrBar = RGB(0, 0, 160), clrBk = RGB(230, 230, 230);
    const COLORREF clrText = RGB(0, 0, 0), clrOnBar = RGB(255, 255, 255);
    Send(PBM_SETBARCOLOR, 0, clrBar);
    Send(PBM_SETBKCOLOR, 0, clrBk);
    Send(PBM_SETTEXTCOLOR_TP, 0, clrText);
    Send(PBM_SETTEXTBKCOLOR_TP, 0, clrOnBar);
    // The trailing space separates the caption from the percentage the control appends. The full
    // text has 13 characters: nine letters, the space and "45%". That is the length measured
    // below.
    bar.SetWindowText("F\xFCllstand ");
    Send(PBM_SETPOS, 45);
    PumpPaint(host.Hwnd());
    SaveWindowShot(host.Hwnd(), "app_text_progress.bmp");

    // The text as the control should draw it, measured with the same font.
    HDC hDC = ::GetDC(bar.m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, host.Font());
    SIZE sz = {};
    ::GetTextExtentPoint32A(hDC, "F\xFCllstand 45%", 13, &sz);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(bar.m_hWnd, hDC);

    CRect rcClient;
    bar.GetClientRect(&rcClient);
    // The sunken flat edge is drawn inside the client area; its inner rectangle starts where
    // the colours do.
    CRect r = rcClient;
    // DrawEdge needs a device context, but only the rectangle it shrinks through BF_ADJUST is
    // wanted. A scratch context keeps the edge from being drawn over the control that is about to
    // be read.
    HDC hScratch = ::CreateCompatibleDC(nullptr);
    ::DrawEdge(hScratch, &r, EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_ADJUST);
    ::DeleteDC(hScratch);
    // The fraction is cut off: an inner width of 196 gives 88.2 and thus 88. The bar ends one
    // pixel before the boundary, and the boundary pixel already belongs to the empty part.
    const int nBoundary = r.left + static_cast<int>(r.Width() * 0.45);
    EXPECT_EQ(clrBar, ScreenPixel(bar.m_hWnd, nBoundary - 1, r.top + 1));
    EXPECT_EQ(clrBk, ScreenPixel(bar.m_hWnd, nBoundary, r.top + 1));
    const int x0 = r.left + (r.Width() - sz.cx) / 2;
    const int y0 = r.top + (r.Height() - sz.cy) / 2;
    // The text has to lie across the boundary. If it stood on one side, one of the two colour sets
    // below would stay empty and its checks would say nothing.
    ASSERT_LT(x0, nBoundary);
    ASSERT_GT(x0 + sz.cx, nBoundary);

    std::set<COLORREF> onBar, onEmpty;
    // The pixels come row by row, so (x, y) within the text is found at y * sz.cx + x. Each goes
    // into the set of the side it lies on.
    const std::vector<COLORREF> px = ScreenPixels(bar.m_hWnd, CRect(x0, y0, x0 + sz.cx, y0 + sz.cy));
    for (int y = 0; y < sz.cy; ++y)
        for (int x = 0; x < sz.cx; ++x)
            (x0 + x < nBoundary ? onBar : onEmpty).insert(px[static_cast<size_t>(y * sz.cx + x)]);
    EXPECT_TRUE(onBar.count(clrOnBar)) << "text over the bar in the text-on-bar colour";
    // The other side's text colour must be missing altogether; a single stray pixel would show
    // that the clipping is off.
    EXPECT_FALSE(onBar.count(clrText));
    EXPECT_TRUE(onEmpty.count(clrText)) << "text over the empty part in the text colour";
    EXPECT_FALSE(onEmpty.count(clrOnBar));
    // Nothing of the text outside its extent: the rows above it are plain bar and background.
    if (y0 > r.top) {
        EXPECT_EQ(clrBar, ScreenPixel(bar.m_hWnd, x0 + 1, r.top));
        EXPECT_EQ(clrBk, ScreenPixel(bar.m_hWnd, x0 + sz.cx - 1, r.top));
    }
}

TEST_F(TextProgressTest, EmptyRangePaintsNothingAndNoTextNoPercentWritesNothing)
{
    // Both bounds are equal, so there is no length from which a filled share could be worked out.
    Send(PBM_SETRANGE32, 50, 50);
    HDC hDC = ::GetDC(bar.m_hWnd);
    RECT rc = { 0, 0, 200, 24 };
    // A colour the bar does not use, painted straight into the window behind the control's back.
    HBRUSH hBrush = ::CreateSolidBrush(RGB(255, 0, 255));
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::ReleaseDC(bar.m_hWnd, hDC);
    // Asks for erasing and painting and has both done before the call returns. If the fill
    // survives, neither step has drawn anything.
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(RGB(255, 0, 255), ScreenPixel(bar.m_hWnd, 100, 12));

    // The range comes before the position: within 50 to 50, a later change of range would decide
    // where the bar stands.
    Send(PBM_SETRANGE32, 0, 100);
    Send(PBM_SETBARCOLOR, 0, RGB(0, 0, 160));
    Send(PBM_SETBKCOLOR, 0, RGB(230, 230, 230));
    Send(PBM_SETSHOWPERCENT_TP, 0);
    Send(PBM_SETPOS, 50);
    PumpPaint(host.Hwnd());
    // Leaves out two pixels on each side, where the sunken edge would add colours of its own.
    const std::vector<COLORREF> px = ScreenPixels(bar.m_hWnd, CRect(2, 2, 198, 22));
    const std::set<COLORREF> colours(px.begin(), px.end());
    // The sets must be equal, so a single pixel of text in a third colour would fail the test, and
    // so would a missing bar.
    EXPECT_EQ((std::set<COLORREF>{ RGB(0, 0, 160), RGB(230, 230, 230) }), colours);
}

namespace {
class GroupLineTest : public ::testing::Test
{
protected:
    HostWindow host{ 300, 60 };
    CGroupLine line;

    // Font and mode are set after creation but before PumpPaint, so the picture that is read
    // already reflects both.
    void Make(LPCSTR pszCaption, DWORD dwStyle, int nMode)
    {
        ASSERT_TRUE(line.Create(pszCaption, WS_CHILD | WS_VISIBLE | dwStyle, CRect(10, 10, 210, 30), host.Wnd(), 101));
        line.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(host.Font()), FALSE);
        line.m_nMode = nMode;
        PumpPaint(host.Hwnd());
    }
    // Measures a single blank, because the height of a text extent comes from the font and not
    // from the characters. It therefore also serves a line without a caption.
    int FontHeight()
    {
        HDC hDC = ::GetDC(line.m_hWnd);
        HGDIOBJ hOld = ::SelectObject(hDC, host.Font());
        SIZE sz = {};
        ::GetTextExtentPoint32A(hDC, " ", 1, &sz);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(line.m_hWnd, hDC);
        return sz.cy;
    }
    // Runs of one colour on a row of the line.
    std::vector<std::pair<int, int>> Runs(int y, COLORREF clr)
    {
        // Each pair is half open: first pixel and one past the last. Matching pixels at 3, 4, 5
        // and 9 give {3, 6} and {9, 10}.
        std::vector<std::pair<int, int>> runs;
        const std::vector<COLORREF> px = ScreenPixels(line.m_hWnd, CRect(0, y, 200, y + 1));
        for (int x = 0; x < 200; ++x) {
            if (px[static_cast<size_t>(x)] != clr)
                continue;
            // A pixel that follows directly on the last run extends it; after a gap a new run
            // begins.
            if (!runs.empty() && runs.back().second == x)
                runs.back().second = x + 1;
            else
                runs.push_back({ x, x + 1 });
        }
        return runs;
    }
};
} // namespace

TEST_F(GroupLineTest, ClassicLineWithoutCaptionIsEtchedFromHalfTheFontHeight)
{
    Make("", SS_LEFT, CGroupLine::MODE_CLASSIC);
    // Half the font height sets both the row and the left start of the line. A height of 13 gives
    // h = 6: shadow on row 5 and highlight on row 6, both from x = 6 to the right edge.
    const int h = FontHeight() / 2;
    EXPECT_EQ((std::vector<std::pair<int, int>>{ { h, 200 } }), Runs(h, ::GetSysColor(COLOR_3DHIGHLIGHT)));
    EXPECT_EQ((std::vector<std::pair<int, int>>{ { h, 200 } }), Runs(h - 1, ::GetSysColor(COLOR_3DSHADOW)));
}

TEST_F(GroupLineTest, ThemedCentredCaptionHasTwoLinesOfEqualLength)
{
    Make("Status", SS_CENTER, CGroupLine::MODE_THEMED);
    SaveWindowShot(host.Hwnd(), "app_group_line.bmp");
    const int h = FontHeight() / 2;
    const auto runs = Runs(h, CGroupLine::THEMED_LINE_COLOR);
    // Two runs are required before they are indexed. A line drawn through the caption would give
    // one run, or more than two where the letters cut it.
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(0, runs[0].first);
    EXPECT_EQ(200, runs[1].second);
    // Lengths are compared, not positions: runs of {0, 80} and {120, 200} would both be 80 long,
    // with a gap of 40 for the caption.
    EXPECT_EQ(runs[0].second - runs[0].first, runs[1].second - runs[1].first);
    EXPECT_GT(runs[1].first - runs[0].second, 20);   // the caption stands between them
}

namespace {
class FilenameEditTest : public ::testing::Test
{
protected:
    HostWindow host{ 320, 60 };
    CFilenameEdit edit;

    void SetUp() override
    {
        // As a dialog binds it: a standard edit, subclassed.
        HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                                       160, 22, host.Hwnd(), reinterpret_cast<HMENU>(102), nullptr, nullptr);
        ::SendMessageA(hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(host.Font()), FALSE);
        ASSERT_TRUE(edit.SubclassWindow(hEdit));
    }
    // Asks the tooltip for the text registered for this edit. Without a tooltip control the result
    // is an empty string.
    CString TipText()
    {
        CString str;
        if (edit.m_pToolTip)
            edit.m_pToolTip->GetText(str, &edit);
        return str;
    }
};
} // namespace

TEST_F(FilenameEditTest, LongPathShowsAnEllipsisAndTheFullPathInTheTooltip)
{
    // The window was created without this style, so it comes from binding the edit to the class.
    EXPECT_NE(0u, edit.GetStyle() & ES_READONLY);
    // (the tooltip control hands back at most 79 characters of a tool's text)
    const char* pszLong = "C:\\Dokumente und Einstellungen\\Messtechnik\\Telv-Monitor\\Stream\\stream1.dat";
    // At 74 characters the path stays below that limit, yet it is too long for an edit 160 pixels
    // wide.
    edit.SetPath(pszLong);
    CString strShown;
    edit.GetWindowText(strShown);
    EXPECT_NE(-1, strShown.Find("..."));
    EXPECT_NE(CString(pszLong), strShown);
    // The file name has to survive the shortening; the ellipsis replaces something before it.
    EXPECT_NE(-1, strShown.Find("stream1.dat"));
    EXPECT_EQ(CString(pszLong), TipText());
    ASSERT_NE(nullptr, edit.m_pToolTip);
    EXPECT_EQ(1, edit.m_pToolTip->GetToolCount());

    // A short path stays as it is; the tooltip follows it.
    edit.SetPath("C:\\a.dat");
    edit.GetWindowText(strShown);
    EXPECT_EQ(CString("C:\\a.dat"), strShown);
    EXPECT_EQ(CString("C:\\a.dat"), TipText());
    // Still one tool: the second SetPath changes the text of the existing one. Adding a tool per
    // call would let them pile up over the life of the edit.
    EXPECT_EQ(1, edit.m_pToolTip->GetToolCount());
}

TEST_F(FilenameEditTest, ButtonDownStopsRelayingUntilReleased)
{
    // A path is set first so that the edit has a tooltip while the button messages arrive.
    edit.SetPath("C:\\a.dat");
    edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(edit.m_bMouseDown);
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(edit.m_bMouseDown);
}

TEST(StringEx, ConstructorsAndWideCopy)
{
    // The cast selects the constructor that takes a string resource id; an id without a string
    // gives an empty text.
    EXPECT_EQ(CString(""), CStringEx(static_cast<UINT>(65000)).m_strText);   // no such string
    // With 0 in front the text is taken as written, percent sign included. With 1, as in the next
    // line, it is a format filled from the arguments that follow.
    EXPECT_EQ(CString("%d"), CStringEx(0, "%d").m_strText);
    EXPECT_EQ(CString("7 mV"), CStringEx(1, "%d %s", 7, "mV").m_strText);
    EXPECT_EQ(CString("text"), CStringEx("text").m_strText);

    CStringEx str("F\xFCllstand");
    BSTR first = str.GetWideString();
    ASSERT_NE(nullptr, first);
    // Nine characters, so the umlaut, one byte in the narrow string, is also one character in the
    // wide one.
    EXPECT_EQ(9u, ::SysStringLen(first));
    EXPECT_EQ(std::wstring(L"F\u00FCllstand"), std::wstring(first));
    // Changes the text directly, past any setter. The second call must convert the current text
    // and not hand out the earlier result.
    str.m_strText = "neu";
    BSTR second = str.GetWideString();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(std::wstring(L"neu"), std::wstring(second));
}

TEST(TextProgressVertical, FillsFromTheBottomAndTheMarqueeBlockRuns)
{
    MarqueeDirectionScope direction;
    HostWindow host(120, 140);
    CTextProgressCtrl bar;
    // PBS_VERTICAL on a window of 30 x 104 pixels, so the filled share is measured along the
    // height.
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | PBS_VERTICAL, CRect(10, 10, 40, 114), host.Wnd(), 103));
    bar.SendMessage(PBM_SETBARCOLOR, 0, RGB(0, 0, 160));
    bar.SendMessage(PBM_SETBKCOLOR, 0, RGB(230, 230, 230));
    bar.SendMessage(PBM_SETSHOWPERCENT_TP, 0);
    bar.SendMessage(PBM_SETPOS, 25);
    PumpPaint(host.Hwnd());
    CRect r;
    bar.GetClientRect(&r);
    HDC hScratch = ::CreateCompatibleDC(nullptr);
    ::DrawEdge(hScratch, &r, EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_ADJUST);
    ::DeleteDC(hScratch);
    // The middle column stays clear of the edge on both sides. With an inner height of 100,
    // position 25 puts the top of the fill 25 rows above the bottom.
    const int x = r.left + r.Width() / 2;
    // the lower quarter filled
    const int nTop = r.bottom - r.Height() / 4;
    EXPECT_EQ(RGB(0, 0, 160), ScreenPixel(bar.m_hWnd, x, r.bottom - 1));
    EXPECT_EQ(RGB(0, 0, 160), ScreenPixel(bar.m_hWnd, x, nTop));
    EXPECT_EQ(RGB(230, 230, 230), ScreenPixel(bar.m_hWnd, x, nTop - 1));
    EXPECT_EQ(RGB(230, 230, 230), ScreenPixel(bar.m_hWnd, x, r.top));

    // marquee: a block of 20 % of the length from the middle down, empty parts on both sides
    CTextProgressCtrl::s_nMarqueeDirection = 1;
    bar.SendMessage(PBM_SETMARQUEE, TRUE, 100000);
    bar.SendMessage(PBM_SETPOS, 50);
    PumpPaint(host.Hwnd());
    // In the marquee the position marks the top of the block, counted from the bottom, and the
    // block extends downwards from there.
    const int nBlockTop = r.bottom - r.Height() / 2;
    // Adding 50 before dividing by 100 rounds to the nearest pixel: a height of 103 gives 2110 /
    // 100 = 21, where plain division would give 20. The control must round the same way, since the
    // rows on both sides of each end are checked.
    const int nBlockBottom = nBlockTop + (r.Height() * 20 + 50) / 100;
    EXPECT_EQ(RGB(230, 230, 230), ScreenPixel(bar.m_hWnd, x, nBlockTop - 1));
    EXPECT_EQ(RGB(0, 0, 160), ScreenPixel(bar.m_hWnd, x, nBlockTop));
    EXPECT_EQ(RGB(0, 0, 160), ScreenPixel(bar.m_hWnd, x, nBlockBottom - 1));
    EXPECT_EQ(RGB(230, 230, 230), ScreenPixel(bar.m_hWnd, x, nBlockBottom));
    bar.SendMessage(PBM_SETMARQUEE, FALSE, 0);
}
