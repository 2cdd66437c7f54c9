// Themed group boxes and labels in a real dialog: the frame styles with their caption gap
// and band, the controls in front of a group box, the label's own text copy, its draw flags
// by style and its picture modes.
#include <gtest/gtest.h>

#include <CExtGroupBox.h>
#include <CExtHyperLinkButton.h>
#include <CExtLabel.h>
#include <ExtBitmap.h>
#include <ExtRichDrawText.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"

using namespace ctltest;

namespace {

const COLORREF RED_FIELDS = RGB(255, 0, 0), GREEN = RGB(0, 128, 0), BLUE = RGB(0, 0, 255),
               WHITE = RGB(255, 255, 255), CANVAS = RGB(1, 2, 3);

class FieldsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(IDD_FIELDS));
        ASSERT_TRUE(group.SubclassDlgItem(IDC_GROUP, &dlg));
        // The label in front of the group box shows only where a test asks for it.
        ::ShowWindow(::GetDlgItem(dlg.m_hDlg, IDC_SIBLING), SW_HIDE);
        Pump(dlg.m_hDlg);
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        Pump(nullptr);
    }
    // Width and height of a text in the dialog's font.
    SIZE TextSize(LPCSTR strText, bool bBold = false)
    {
        HDC hDC = ::GetDC(dlg.m_hDlg);
        HFONT hFont = reinterpret_cast<HFONT>(dlg.SendMessage(WM_GETFONT));
        LOGFONTA lf = {};
        ::GetObjectA(hFont, sizeof(lf), &lf);
        if (bBold)
            lf.lfWeight = FW_BOLD;
        HFONT hUse = ::CreateFontIndirectA(&lf);
        HGDIOBJ hOld = ::SelectObject(hDC, hUse);
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, strText, static_cast<int>(std::strlen(strText)), &size);
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hUse);
        ::ReleaseDC(dlg.m_hDlg, hDC);
        return size;
    }

    PaintManagerScope pm{new CExtPaintManager};
    TestDialog dlg;
    CExtGroupBox group;
};

TEST_F(FieldsTest, OneColourFrameLeavesTheCaptionGapOnItsTopRow)
{
    group.SetStyle(CExtGroupBox::STYLE_FLAT);
    group.SetFrameColor(true, RED_FIELDS);
    group.SetBkColor(WHITE);
    const Picture p = Picture::Of(group.GetSafeHwnd());
    const SIZE text = TextSize("Gruppe");
    const int y = text.cy / 2;
    // The frame line runs through the middle of the caption.
    for (int yy = 0; yy < y; ++yy)
        EXPECT_NE(RED_FIELDS, p.At(0, yy)) << yy;
    EXPECT_EQ(RED_FIELDS, p.At(0, y));
    EXPECT_EQ(RED_FIELDS, p.At(0, p.Height() - 1));
    EXPECT_EQ(RED_FIELDS, p.At(p.Width() - 1, y));
    // Left of the gap the line, then 2 pixels of gap before the caption at x = 9, and 2 after.
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(RED_FIELDS, p.At(x, y)) << x;
    const int xGapEnd = 9 + text.cx + 2;
    for (int x = 7; x < xGapEnd; ++x)
        EXPECT_NE(RED_FIELDS, p.At(x, y)) << x;
    for (int x = xGapEnd; x < p.Width(); ++x)
        EXPECT_EQ(RED_FIELDS, p.At(x, y)) << x;
    // The caption itself lies in the gap.
    const RECT rcInk = p.BoundsNot(WHITE, RECT{1, 0, p.Width() - 1, y});
    EXPECT_GE(rcInk.left, 9);
    EXPECT_LE(rcInk.right, xGapEnd - 2);
}

TEST_F(FieldsTest, CaptionBandStyleFillsTheBandAndDrawsTheBoldCaptionAtFive)
{
    group.SetStyle(CExtGroupBox::STYLE_CAPTION);
    group.SetFrameColor(true, RED_FIELDS);
    group.SetBkColor(GREEN);
    EXPECT_EQ(18, group.GetCaptionBandHeight());
    const Picture p = Picture::Of(group.GetSafeHwnd());
    // The band: the frame colour with the caption in colour 5 (the window colour) in it.
    int nBand = 0, nCaption = 0, nOther = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const COLORREF c = p.At(x, y);
            (c == RED_FIELDS ? nBand : c == GREEN ? nOther : nCaption)++;
        }
    EXPECT_EQ(0, nOther);
    EXPECT_GT(nCaption, 0);
    EXPECT_GT(nBand, nCaption);
    // Below the band the background inside a one-colour frame round the whole control, and
    // no second caption.
    EXPECT_EQ(GREEN, p.At(5, 18));
    EXPECT_EQ(RED_FIELDS, p.At(0, 30));
    EXPECT_EQ(RED_FIELDS, p.At(p.Width() - 1, 30));
    EXPECT_EQ(RED_FIELDS, p.At(10, p.Height() - 1));
    EXPECT_EQ(0, p.Count(WHITE, RECT{0, 18, p.Width(), p.Height()}));
    // The caption starts at x = 5 and is as wide as the bold text.
    const RECT rcInk = p.BoundsNot(RED_FIELDS, RECT{1, 1, p.Width() - 1, 18});
    const SIZE bold = TextSize("Gruppe", true), normal = TextSize("Gruppe");
    ASSERT_GT(bold.cx, normal.cx);
    EXPECT_GE(rcInk.left, 5);
    EXPECT_LE(rcInk.left, 6);
    EXPECT_GT(rcInk.right - 5, normal.cx);
    EXPECT_LE(rcInk.right - 5, bold.cx);
    EXPECT_GE(rcInk.top, (18 - bold.cy) / 2);
}

TEST_F(FieldsTest, ControlsInFrontOfTheGroupBoxStayAndTheSizeGripperIsPaintedOver)
{
    group.SetStyle(CExtGroupBox::STYLE_FLAT);
    group.SetBkColor(WHITE);
    // A size gripper in front of the group box too.
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(::GetModuleHandleA(nullptr), "ZidiZAZ-SizeGripper", &wc)
        && !::GetClassInfoA(nullptr, "ZidiZAZ-SizeGripper", &wc)) {
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZidiZAZ-SizeGripper";
        ASSERT_NE(0, ::RegisterClassA(&wc));
    }
    RECT rcGroup;
    group.GetWindowRect(&rcGroup);
    ::MapWindowPoints(nullptr, dlg.m_hDlg, reinterpret_cast<POINT*>(&rcGroup), 2);
    HWND hGrip = ::CreateWindowExA(0, "ZidiZAZ-SizeGripper", "", WS_CHILD | WS_VISIBLE,
                                   rcGroup.right - 16, rcGroup.bottom - 16, 12, 12, dlg.m_hDlg,
                                   nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hGrip);
    ::SetWindowPos(hGrip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::ShowWindow(::GetDlgItem(dlg.m_hDlg, IDC_SIBLING), SW_SHOWNA);
    const Picture p = Picture::Of(group.GetSafeHwnd());
    // The label "Davor" comes first in the dialog: its place in the group box is left alone.
    RECT rcSibling;
    ::GetWindowRect(::GetDlgItem(dlg.m_hDlg, IDC_SIBLING), &rcSibling);
    ::MapWindowPoints(nullptr, group.GetSafeHwnd(), reinterpret_cast<POINT*>(&rcSibling), 2);
    RECT rcIn;
    const RECT rcAll = {0, 0, p.Width(), p.Height()};
    ASSERT_TRUE(::IntersectRect(&rcIn, &rcSibling, &rcAll));
    const int nArea = (rcIn.right - rcIn.left) * (rcIn.bottom - rcIn.top);
    EXPECT_EQ(nArea, p.Count(CANVAS, rcIn));
    EXPECT_EQ(nArea, p.Count(CANVAS, RECT{0, 0, p.Width(), p.Height()}));
    // The gripper's place is painted.
    EXPECT_EQ(WHITE, p.At(p.Width() - 10, p.Height() - 10));
    // Printing leaves the DC's clipping as it was.
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, 200, 200);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    group.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(0, ::GetClipRgn(hDC, hRgn));
    ::DeleteObject(hRgn);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    ::DestroyWindow(hGrip);
}

TEST_F(FieldsTest, GroupBoxScreenshot)
{
    CExtLabel label;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_LABEL, &dlg));
    const Picture shot = Picture::Of(dlg.m_hDlg, WM_PRINTCLIENT, PRF_CLIENT | PRF_ERASEBKGND, true);
    EXPECT_TRUE(shot.Save(ProgramFolder() + "toolkit_controls_fields.bmp"));
}

// A label that records the draw flags of its text.
class FlagProbe : public CExtLabel
{
public:
    std::vector<UINT> m_flags;
    void DrawLabelText(CDC& dc, const RECT& rc, LPCTSTR strText, UINT nDrawFlags, bool bEnabled) override
    {
        m_flags.push_back(nDrawFlags);
        CExtLabel::DrawLabelText(dc, rc, strText, nDrawFlags, bEnabled);
    }
};

TEST_F(FieldsTest, LabelAnswersTextMessagesFromItsOwnCopy)
{
    CExtLabel label;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_LABEL, &dlg));
    HWND h = label.GetSafeHwnd();
    EXPECT_FALSE(label.IsTextCached());
    CString str;
    label.GetWindowText(str);
    EXPECT_STREQ("Beschriftung", str);
    EXPECT_TRUE(label.IsTextCached());

    label.SetWindowText("abcdef");
    label.GetWindowText(str);
    EXPECT_STREQ("abcdef", str);
    // The system control keeps its old text.
    char szSystem[64] = "";
    ::DefWindowProcA(h, WM_GETTEXT, sizeof(szSystem), reinterpret_cast<LPARAM>(szSystem));
    EXPECT_STREQ("Beschriftung", szSystem);

    char sz[8];
    std::memset(sz, 'x', sizeof(sz));
    EXPECT_EQ(6, ::SendMessageA(h, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(sz)));
    EXPECT_STREQ("abc", sz);
    EXPECT_EQ('x', sz[4]);
    EXPECT_EQ(6, ::SendMessageA(h, WM_GETTEXTLENGTH, 0, 0));
    // A buffer of no bytes is left untouched.
    std::memset(sz, 'x', sizeof(sz));
    ::SendMessageA(h, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(sz));
    EXPECT_EQ(std::string(8, 'x'), std::string(sz, 8));
}

TEST_F(FieldsTest, LabelDrawFlagsFollowItsStyle)
{
    struct Row { const char* what; DWORD dwStyle; const char* text; UINT nFlags; };
    const Row rows[] = {
        {"left", SS_LEFT, "Text", DT_LEFT | DT_WORDBREAK},
        {"centre", SS_CENTER, "Text", DT_CENTER | DT_WORDBREAK},
        {"right, no prefix", SS_RIGHT | SS_NOPREFIX, "Text", DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX},
        {"end ellipsis", SS_LEFT | SS_ENDELLIPSIS, "Text", DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS},
        {"path ellipsis", SS_LEFT | SS_PATHELLIPSIS, "Text", DT_LEFT | DT_SINGLELINE | DT_PATH_ELLIPSIS},
        {"word ellipsis", SS_LEFT | SS_WORDELLIPSIS, "Text", DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS},
        {"centred vertically", SS_CENTER | SS_CENTERIMAGE, "Text", DT_CENTER | DT_SINGLELINE | DT_VCENTER},
        {"simple", SS_SIMPLE, "Text", DT_LEFT | DT_SINGLELINE},
        {"no word wrap", SS_LEFTNOWORDWRAP, "Text", DT_LEFT},
        {"tab", SS_LEFT, "A\tB", DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS},
    };
    for (const Row& r : rows) {
        FlagProbe probe;
        ASSERT_TRUE(probe.Create(r.text, WS_CHILD | WS_VISIBLE | r.dwStyle, CRect(10, 100, 110, 130), &dlg, 2000)) << r.what;
        Picture::Of(probe.GetSafeHwnd());
        ASSERT_FALSE(probe.m_flags.empty()) << r.what;
        EXPECT_EQ(r.nFlags, probe.m_flags.back()) << r.what;
        probe.DestroyWindow();
    }
}

TEST_F(FieldsTest, LongLabelTextsWrapOrEndInAnEllipsis)
{
    // The rows the text's ink covers: one line or more.
    auto inkRows = [&](DWORD dwStyle) {
        CExtLabel label;
        label.Create("Ein sehr langer Text, der nicht passt", WS_CHILD | WS_VISIBLE | dwStyle,
                     CRect(10, 100, 90, 160), &dlg, 2001);
        label.SetBkColor(WHITE);
        label.SetTextColor(true, BLUE);
        const Picture p = Picture::Of(label.GetSafeHwnd());
        label.DestroyWindow();
        const RECT rc = p.BoundsNot(WHITE, RECT{0, 0, p.Width(), p.Height()});
        return std::make_pair(rc.bottom - rc.top, rc.right);
    };
    const int nLine = TextSize("Ag").cy;
    const auto ellipsis = inkRows(SS_LEFT | SS_ENDELLIPSIS);
    const auto wrapped = inkRows(SS_LEFT);
    const auto noWrap = inkRows(SS_LEFTNOWORDWRAP);
    EXPECT_LE(ellipsis.first, nLine);
    EXPECT_GT(wrapped.first, nLine);
    EXPECT_LE(noWrap.first, nLine);
    // Without ellipsis the single line runs to the label's edge.
    EXPECT_EQ(80, noWrap.second);
}

TEST_F(FieldsTest, LabelImageModesFitAndFill)
{
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.CreateFilled(RED_FIELDS, SIZE{200, 50}));
    for (int y = 0; y < 50; ++y)
        for (int x = 100; x < 200; ++x)
            bmp.SetPixelColor(x, y, BLUE, 255);
    CExtLabel label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 90, 110, 190), &dlg, 2002));
    label.SetBkColor(GREEN);
    ASSERT_TRUE(label.SetBitmap(&bmp));

    // Fit: 100 x 25, centred vertically (rows 37 to 61).
    label.SetImageMode(CExtLabel::IMAGE_FIT);
    Picture p = Picture::Of(label.GetSafeHwnd());
    for (int y : {0, 30, 66, 99})
        EXPECT_EQ(GREEN, p.At(50, y)) << y;
    for (int y : {40, 49, 58}) {
        EXPECT_EQ(RED_FIELDS, p.At(10, y)) << y;
        EXPECT_EQ(BLUE, p.At(90, y)) << y;
    }
    // Fill: 400 x 100 with 150 pixels cut off on both sides: the middle of the picture.
    EXPECT_EQ(CExtLabel::IMAGE_FIT, label.SetImageMode(CExtLabel::IMAGE_FILL));
    p = Picture::Of(label.GetSafeHwnd());
    for (int y : {0, 50, 99}) {
        EXPECT_EQ(RED_FIELDS, p.At(5, y)) << y;
        EXPECT_EQ(RED_FIELDS, p.At(45, y)) << y;
        EXPECT_EQ(BLUE, p.At(55, y)) << y;
        EXPECT_EQ(BLUE, p.At(95, y)) << y;
    }
    // No picture: the background only.
    label.SetBitmap(nullptr);
    p = Picture::Of(label.GetSafeHwnd());
    EXPECT_EQ(100 * 100, p.Count(GREEN, RECT{0, 0, 100, 100}));
    label.DestroyWindow();
}

} // namespace

namespace {

// A white 32-bit canvas of cx x cy with a font selected, black text on a transparent background.
struct WhiteTextCanvas
{
    HDC hDC = nullptr;
    HBITMAP hBitmap = nullptr;
    DWORD* pBits = nullptr;
    HGDIOBJ hOld = nullptr, hOldFont = nullptr;
    int cx, cy;

    WhiteTextCanvas(HFONT hFont, int cxCanvas, int cyCanvas) : cx(cxCanvas), cy(cyCanvas)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
        hDC = ::CreateCompatibleDC(nullptr);
        hOld = ::SelectObject(hDC, hBitmap);
        for (int i = 0; i < cx * cy; ++i)
            pBits[i] = 0x00FFFFFF;
        hOldFont = ::SelectObject(hDC, hFont);
        ::SetTextColor(hDC, RGB(0, 0, 0));
        ::SetBkMode(hDC, TRANSPARENT);
    }
    ~WhiteTextCanvas()
    {
        ::SelectObject(hDC, hOldFont);
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        ::DeleteObject(hBitmap);
    }
    // The bounds of every pixel that is not white (right and bottom exclusive); left > right when none.
    RECT Ink() const
    {
        RECT r = { cx, cy, -1, -1 };
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                if ((pBits[y * cx + x] & 0x00FFFFFF) != 0x00FFFFFF) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
};

// The caption as the HTML engine (or the system) draws it on its own: a white canvas of the picture's size
// with the control's font, black text, drawn at the top-left corner.
std::vector<std::vector<bool>> HtmlCaptionInk(HFONT hFont, const char* strText, int cx, int cy, bool bSystem = false)
{
    WhiteTextCanvas canvas(hFont, cx, cy);
    RECT rc = { 0, 0, cx, cy };
    if (bSystem)
        ::DrawTextA(canvas.hDC, strText, -1, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    else
        HtmlDrawText(0, canvas.hDC, strText, -1, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX, 0, nullptr, nullptr,
                     0, 0, 0, nullptr, nullptr);
    ::GdiFlush();
    // Cropped to the ink.
    const RECT rcInk = canvas.Ink();
    const int l = rcInk.left, t = rcInk.top, r = rcInk.right - 1, b = rcInk.bottom - 1;
    const DWORD* pBits = canvas.pBits;
    std::vector<std::vector<bool>> ink;
    for (int y = t; y <= b; ++y) {
        ink.emplace_back();
        for (int x = l; x <= r; ++x)
            ink.back().push_back((pBits[y * cx + x] & 0x00FFFFFF) != 0x00FFFFFF);
    }
    return ink;
}

// Whether the picture shows exactly that ink somewhere: every inked pixel differs from the
// background and every other pixel of the ink's box is the background.
bool ShowsInk(const Picture& p, COLORREF clrBack, const std::vector<std::vector<bool>>& ink)
{
    if (ink.empty())
        return false;
    const int h = static_cast<int>(ink.size()), w = static_cast<int>(ink[0].size());
    for (int y0 = 0; y0 + h <= p.Height(); ++y0)
        for (int x0 = 0; x0 + w <= p.Width(); ++x0) {
            bool bSame = true;
            for (int y = 0; y < h && bSame; ++y)
                for (int x = 0; x < w && bSame; ++x)
                    bSame = (p.At(x0 + x, y0 + y) != clrBack) == ink[y][x];
            if (bSame)
                return true;
        }
    return false;
}

const char* const kHtmlCaption = "<html><b>Fett</b> normal</html>";

} // namespace

TEST_F(FieldsTest, HtmlCaptionsDrawAsTheHtmlEngineDrawsThem)
{
    // The label, the group box and the link button draw their captions through the text
    // entry: an HTML caption appears exactly as the HTML engine draws it with the control's
    // font (no tag text), a plain caption as the system draws it (its tags as text).
    // A face the system can draw in bold (the dialog's bitmap face has no bold of its own).
    CFont font;
    ASSERT_TRUE(font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                NONANTIALIASED_QUALITY, 0, "Tahoma"));
    CExtLabel label;
    ASSERT_TRUE(label.Create(kHtmlCaption, WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 100, 210, 130), &dlg, 2003));
    label.SetFont(&font);
    label.SetBkColor(WHITE);
    label.SetTextColor(true, BLUE);
    const Picture shotLabel = Picture::Of(label.GetSafeHwnd());
    EXPECT_TRUE(ShowsInk(shotLabel, WHITE, HtmlCaptionInk(label.GetControlFont(), kHtmlCaption, 200, 30)));
    label.SetWindowText("<b>Fett</b>");
    const Picture shotPlain = Picture::Of(label.GetSafeHwnd());
    EXPECT_TRUE(ShowsInk(shotPlain, WHITE, HtmlCaptionInk(label.GetControlFont(), "<b>Fett</b>", 200, 30, true)));
    label.DestroyWindow();

    group.SetFont(&font);
    group.SetWindowText(kHtmlCaption);
    group.SetBkColor(WHITE);
    const Picture shotGroup = Picture::Of(group.GetSafeHwnd());
    EXPECT_TRUE(ShowsInk(shotGroup, WHITE, HtmlCaptionInk(group.GetControlFont(), kHtmlCaption, 200, 30)));
    EXPECT_TRUE(shotGroup.Save(ProgramFolder() + "toolkit_controls_html_group.bmp"));

    CExtHyperLinkButton link;
    ASSERT_TRUE(link.Create(kHtmlCaption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 140, 210, 165), &dlg, 2004));
    link.SetFont(&font);
    const Picture shotLink = Picture::Of(link.GetSafeHwnd());
    const COLORREF clrLinkBack = shotLink.At(shotLink.Width() - 1, shotLink.Height() - 1);
    EXPECT_TRUE(ShowsInk(shotLink, clrLinkBack, HtmlCaptionInk(link.GetButtonFont(), kHtmlCaption, 200, 25)));
    EXPECT_TRUE(shotLink.Save(ProgramFolder() + "toolkit_controls_html_link.bmp"));
    link.DestroyWindow();
    group.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
}

namespace {

// Where the system puts the ink of a text drawn with TextOutA from (x, y) (top-left reference)
// on a white canvas of cx x cy: the oracle for the HTML captions' measured places.
RECT SystemInk(HFONT hFont, const char* strText, int x, int y, int cx, int cy)
{
    WhiteTextCanvas canvas(hFont, cx, cy);
    ::TextOutA(canvas.hDC, x, y, strText, static_cast<int>(std::strlen(strText)));
    ::GdiFlush();
    return canvas.Ink();
}

SIZE SystemExtent(HFONT hFont, const char* strText)
{
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, strText, static_cast<int>(std::strlen(strText)), &size);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return size;
}

// The caption "<html><b>Fett</b> normal</html>" as the system would set it: "Fett" in the bold
// face, " normal" in the plain one right after it, on one line of the font's height.
struct HtmlCaptionOracle
{
    HFONT hNormal = nullptr, hBold = nullptr;
    int cx = 0, cy = 0;
    explicit HtmlCaptionOracle(HFONT hFont) : hNormal(hFont)
    {
        LOGFONTA lf = {};
        ::GetObjectA(hFont, sizeof(lf), &lf);
        lf.lfWeight = FW_BOLD;
        hBold = ::CreateFontIndirectA(&lf);
        cx = SystemExtent(hBold, "Fett").cx + SystemExtent(hNormal, " normal").cx;
        cy = SystemExtent(hNormal, " normal").cy;
    }
    ~HtmlCaptionOracle() { ::DeleteObject(hBold); }
    // Ascents of the two faces (the words sit on one base line: equal ascents put them at one top).
    bool SameAscent() const
    {
        HDC hDC = ::CreateCompatibleDC(nullptr);
        TEXTMETRICA tmBold = {}, tmNormal = {};
        HGDIOBJ hOld = ::SelectObject(hDC, hBold);
        ::GetTextMetricsA(hDC, &tmBold);
        ::SelectObject(hDC, hNormal);
        ::GetTextMetricsA(hDC, &tmNormal);
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        return tmBold.tmAscent == tmNormal.tmAscent && tmBold.tmHeight == tmNormal.tmHeight;
    }
    // The ink of the caption whose line starts at (x, y), on a canvas of cx x cy.
    RECT Ink(int x, int y, int cxCanvas, int cyCanvas) const
    {
        const RECT a = SystemInk(hBold, "Fett", x, y, cxCanvas, cyCanvas);
        const RECT b = SystemInk(hNormal, " normal", x + SystemExtent(hBold, "Fett").cx, y, cxCanvas, cyCanvas);
        RECT r;
        ::UnionRect(&r, &a, &b);
        return r;
    }
};

std::string CaptionRectText(const RECT& r)
{
    char s[64];
    std::snprintf(s, sizeof(s), "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return s;
}

} // namespace

TEST_F(FieldsTest, HtmlCaptionsAreMeasuredAsTheirBoldAndPlainWords)
{
    // The caption's place follows its measured size: the width of the bold "Fett" and the plain
    // " normal" together, the height of one line of the font, as the system measures the words.
    CFont font;
    ASSERT_TRUE(font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                NONANTIALIASED_QUALITY, 0, "Tahoma"));
    const HtmlCaptionOracle oracle(static_cast<HFONT>(font.GetSafeHandle()));
    ASSERT_TRUE(oracle.SameAscent());
    ASSERT_GT(oracle.cx, SystemExtent(oracle.hNormal, "Fett normal").cx) << "the bold word is wider";
    const int W = oracle.cx, H = oracle.cy;

    // Labels of 200 x 30, single line centred vertically: the line starts at 0, (200 - W) / 2
    // or 200 - W, and (30 - H) / 2 from the top.
    struct LabelRow { DWORD dwType; int x; } const labels[] = {
        { SS_LEFT, 0 }, { SS_CENTER, (200 - W) / 2 }, { SS_RIGHT, 200 - W } };
    for (const LabelRow& row : labels) {
        CExtLabel label;
        ASSERT_TRUE(label.Create(kHtmlCaption, WS_CHILD | WS_VISIBLE | row.dwType | SS_CENTERIMAGE,
                                 CRect(10, 100, 210, 130), &dlg, 2005));
        label.SetFont(&font);
        label.SetBkColor(WHITE);
        const Picture shot = Picture::Of(label.GetSafeHwnd());
        const RECT rcInk = shot.BoundsNot(WHITE, RECT{ 0, 0, 200, 30 });
        const RECT rcWant = oracle.Ink(row.x, (30 - H) / 2, 200, 30);
        EXPECT_EQ(CaptionRectText(rcWant), CaptionRectText(rcInk)) << "label style " << row.dwType;
        label.DestroyWindow();
    }

    // Group box with a one-colour frame: the frame line runs at half the caption's height, and
    // the gap in it reaches 2 pixels beyond the caption's measured width on either side.
    group.SetFont(&font);
    group.SetStyle(CExtGroupBox::STYLE_FLAT);
    group.SetFrameColor(true, RED_FIELDS);
    group.SetBkColor(WHITE);
    struct GroupRow { int nAlign; } const groups[] = { { CExtGroupBox::ALIGN_LEFT }, { CExtGroupBox::ALIGN_RIGHT } };
    for (const GroupRow& row : groups) {
        group.SetCaptionAlignment(row.nAlign);
        group.SetWindowText(kHtmlCaption);
        const Picture shot = Picture::Of(group.GetSafeHwnd());
        const int xText = row.nAlign == CExtGroupBox::ALIGN_RIGHT ? shot.Width() - 9 - W : 9;
        const int y = H / 2;
        EXPECT_EQ(RED_FIELDS, shot.At(0, y)) << row.nAlign;
        EXPECT_NE(RED_FIELDS, shot.At(0, y - 1)) << row.nAlign;
        for (int x = 1; x < shot.Width() - 1; ++x) {
            const bool bGap = x >= xText - 2 && x < xText + W + 2;
            EXPECT_EQ(bGap, shot.At(x, y) != RED_FIELDS) << "align " << row.nAlign << ", x " << x;
        }
        const RECT rcInk = shot.BoundsNot(WHITE, RECT{ 1, 0, shot.Width() - 1, y });
        const RECT rcWant = oracle.Ink(xText, 0, shot.Width(), shot.Height());
        EXPECT_EQ(rcWant.left, rcInk.left) << row.nAlign;
        EXPECT_EQ(rcWant.right, rcInk.right) << row.nAlign;
        EXPECT_EQ(rcWant.top, rcInk.top) << row.nAlign;
    }
    group.SetCaptionAlignment(CExtGroupBox::ALIGN_DEFAULT);
    group.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));

    // Link button: the focus rectangle surrounds the measured caption by 2 pixels at the left,
    // top and right and 1 at the bottom, set in the content box (200 x 25 less the 2-pixel
    // caption margins) by the button's alignment.
    CExtHyperLinkButton link;
    ASSERT_TRUE(link.Create(kHtmlCaption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 140, 210, 165), &dlg, 2006));
    link.SetFont(&font);
    RECT rcPad = {};
    link.GetCaptionPadding(rcPad);
    const RECT rcContent = { rcPad.left, rcPad.top, 200 - rcPad.right, 25 - rcPad.bottom };
    const int cxSpare = rcContent.right - rcContent.left - W, cySpare = rcContent.bottom - rcContent.top - H;
    struct LinkRow { DWORD dwAlign; int x, y; } const links[] = {
        { BS_LEFT | BS_TOP, rcContent.left, rcContent.top },
        { BS_CENTER | BS_VCENTER, rcContent.left + cxSpare / 2, rcContent.top + cySpare / 2 },
        { BS_RIGHT | BS_BOTTOM, rcContent.left + cxSpare, rcContent.top + cySpare },
    };
    for (const LinkRow& row : links) {
        link.ModifyStyle(BS_CENTER | BS_VCENTER, row.dwAlign);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 200;
        bmi.bmiHeader.biHeight = -25;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        DWORD* pBits = nullptr;
        HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
        HDC hDC = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        for (int i = 0; i < 200 * 25; ++i)
            pBits[i] = 0x00FFFFFF;
        link.DrawLinkText(*CDC::FromHandle(hDC), RECT{ 0, 0, 200, 25 }, false, true, true, true, false, false);
        ::GdiFlush();
        RECT rcInk = { 200, 25, -1, -1 };
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 200; ++x)
                if ((pBits[y * 200 + x] & 0x00FFFFFF) != 0x00FFFFFF) {
                    rcInk.left = std::min<LONG>(rcInk.left, x);
                    rcInk.top = std::min<LONG>(rcInk.top, y);
                    rcInk.right = std::max<LONG>(rcInk.right, x + 1);
                    rcInk.bottom = std::max<LONG>(rcInk.bottom, y + 1);
                }
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        ::DeleteObject(hBitmap);
        const RECT rcWant = { row.x - 2, row.y - 2, row.x + W + 2, row.y + H + 1 };
        EXPECT_EQ(CaptionRectText(rcWant), CaptionRectText(rcInk)) << "link alignment " << row.dwAlign;
    }
    link.DestroyWindow();
}
