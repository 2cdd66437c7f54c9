// Plain captions of the group box and the link button in a real dialog: a caption that is not
// HTML shows exactly as the system's DrawTextA draws it with the control's font, tags and all.
// The oracle is DrawTextA's ink on a white canvas of the control's font; the control's picture
// must show that ink, pixel for pixel, somewhere on its own background.
#include <gtest/gtest.h>

#include <CExtGroupBox.h>
#include <CExtHyperLinkButton.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "controls_res.h"

using namespace ctltest;

namespace {

const COLORREF kCaptionWhite = RGB(255, 255, 255);

// The ink DrawTextA leaves of a single-line text at a canvas's top-left corner, cropped to it.
std::vector<std::vector<bool>> CaptionSystemInk(HFONT hFont, const char* strText)
{
    const int cx = 400, cy = 60;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    DWORD* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    for (int i = 0; i < cx * cy; ++i)
        pBits[i] = 0x00FFFFFF;
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    ::SetTextColor(hDC, RGB(0, 0, 0));
    ::SetBkMode(hDC, TRANSPARENT);
    RECT rc = { 0, 0, cx, cy };
    ::DrawTextA(hDC, strText, -1, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    ::GdiFlush();
    int l = cx, t = cy, r = -1, b = -1;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if ((pBits[y * cx + x] & 0x00FFFFFF) != 0x00FFFFFF) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    std::vector<std::vector<bool>> ink;
    for (int y = t; y <= b; ++y) {
        ink.emplace_back();
        for (int x = l; x <= r; ++x)
            ink.back().push_back((pBits[y * cx + x] & 0x00FFFFFF) != 0x00FFFFFF);
    }
    ::SelectObject(hDC, hOldFont);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(hBitmap);
    return ink;
}

// Whether the picture shows exactly that ink somewhere: every inked pixel differs from the
// background, every other pixel of the ink's box is the background.
bool CaptionShowsInk(const Picture& p, COLORREF clrBack, const std::vector<std::vector<bool>>& ink)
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

class CaptionTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(IDD_FIELDS));
        ASSERT_TRUE(group.SubclassDlgItem(IDC_GROUP, &dlg));
        ::ShowWindow(::GetDlgItem(dlg.m_hDlg, IDC_SIBLING), SW_HIDE);
        Pump(dlg.m_hDlg);
        ASSERT_TRUE(font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                    NONANTIALIASED_QUALITY, 0, "Tahoma"));
    }
    void TearDown() override
    {
        group.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        dlg.DestroyWindow();
        Pump(nullptr);
    }
    TestDialog dlg;
    CExtGroupBox group;
    CFont font;
};

// Plain captions: tags that do not open an HTML text are characters; words, blanks and signs.
const char* const kPlainCaptions[] = { "<b>Fett</b> normal", "Gruppe 1 (Werte)", "x < y, a > b" };

} // namespace

TEST_F(CaptionTextTest, GroupBoxPlainCaptionAsDrawTextDrawsIt)
{
    group.SetFont(&font);
    group.SetBkColor(kCaptionWhite);
    for (const char* strCaption : kPlainCaptions) {
        SCOPED_TRACE(strCaption);
        group.SetWindowText(strCaption);
        const Picture shot = Picture::Of(group.GetSafeHwnd());
        EXPECT_TRUE(CaptionShowsInk(shot, kCaptionWhite, CaptionSystemInk(group.GetControlFont(), strCaption)));
    }
}

TEST_F(CaptionTextTest, LinkButtonPlainCaptionAsDrawTextDrawsIt)
{
    for (const char* strCaption : kPlainCaptions) {
        SCOPED_TRACE(strCaption);
        CExtHyperLinkButton link;
        ASSERT_TRUE(link.Create(strCaption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 140, 260, 165), &dlg, 2104));
        link.SetFont(&font);
        const Picture shot = Picture::Of(link.GetSafeHwnd());
        const COLORREF clrBack = shot.At(shot.Width() - 1, shot.Height() - 1);
        EXPECT_TRUE(CaptionShowsInk(shot, clrBack, CaptionSystemInk(link.GetButtonFont(), strCaption)));
        link.DestroyWindow();
    }
}
