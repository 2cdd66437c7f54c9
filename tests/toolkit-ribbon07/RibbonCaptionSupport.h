// Helpers of the Office 2007 caption-side ribbon tests: fake ribbon bars and buttons that
// answer the painters' questions as the test sets them, cell-coded skins (each row one flat
// colour), test windows of a chosen layout direction and state, and a font of known face.
#pragma once

#include <gtest/gtest.h>

#include "CExtRibbonBar.h"
#include "ExtCmdIcon.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintManagerOffice.h"
#include "ExtPaintRibbonBarQuery.h"
#include "ExtPaintRibbonCaption.h"
#include "ExtPaintRibbonPaintQuery.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"

#include <memory>
#include <string>

// Row i of a coded skin.
inline COLORREF RcCell(int i)
{
    return RGB(20 + 30 * i, 180 - 25 * i, 40 + 35 * i);
}

// The row a colour names; -1 for none.
inline int RcCellOf(COLORREF clr, int nRows = 8)
{
    for (int i = 0; i < nRows; ++i)
        if (clr == RcCell(i))
            return i;
    return -1;
}

// An opaque, premultiplied strip of nRows rows of cx x cy, row i in RcCell(i).
inline void RcCodedStrip(CExtBitmap& bmp, int nRows, int cx, int cy)
{
    bmp.Empty();
    ASSERT_TRUE(bmp.CreateFilled(RcCell(0), SIZE{ cx, cy * nRows }));
    for (int i = 1; i < nRows; ++i) {
        const COLORREF c = RcCell(i);
        RGBQUAD q = { GetBValue(c), GetGValue(c), GetRValue(c), 255 };
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                bmp.SetPixel(x, i * cy + y, &q);
    }
    bmp.OnContentChanged();
    bmp.SetPremultipliedFlag(true);
}

// A 13 pixels high Tahoma without smoothing: its pixels are the text colour or the
// background.
class RcFont
{
public:
    explicit RcFont(int nHeight = -11)
    {
        LOGFONTA lf = {};
        lf.lfHeight = nHeight;
        lf.lfWeight = FW_NORMAL;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        lstrcpynA(lf.lfFaceName, "Tahoma", LF_FACESIZE);
        m_hFont = ::CreateFontIndirectA(&lf);
    }
    ~RcFont() { ::DeleteObject(m_hFont); }
    HFONT Get() const { return m_hFont; }
    // The width of one line in this font, measured by the system.
    int Width(const char* strText) const
    {
        HDC hDC = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, m_hFont);
        SIZE size = { 0, 0 };
        ::GetTextExtentPoint32A(hDC, strText, lstrlenA(strText), &size);
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        return size.cx;
    }

private:
    HFONT m_hFont;
};

// A skin of the Office 2007 family built as the holder builds it, high contrast off.
template <class T>
std::unique_ptr<CExtPaintManagerOffice2007_Impl> RcSkin()
{
    return std::make_unique<ContrastManager<T>>(false);
}

// A ribbon bar (of the ribbon's class) whose answers the test sets; it has no window unless
// the test gives it one.
class RcRibbonBar : public CExtRibbonBar
{
public:
    bool m_bBridge = false;          // it has a frame bridge
    bool m_bSkinsFrame = false;      // the bridge says the ribbon skins the frame
    bool m_bIntegration = false;     // caption integration in effect
    bool m_bCaptionBar = false;      // the caption bar is shown
    bool m_bFrameActive = true;
    BYTE m_nPageState = 0;           // the page flags (bit 0 in a popup, bit 1 whole page)
    bool m_bQuickAccessAbove = false; // the quick access bar stands above the ribbon
    BYTE m_nOptions = 0;
    int m_nCaptionOffset = 0, m_nCaptionExtra = 0;
    HFONT m_hFont = nullptr;
    RECT m_rcFileButton = { 0, 0, 0, 0 };
    RECT m_rcSystemMenu = { 0, 0, 0, 0 };
    RECT m_rcTabRow = { 0, 0, 0, 0 };
    CExtCmdIcon* m_pFrameIcon = nullptr;

    bool PmHasNcFrameImpl() const override { return m_bBridge; }
    BYTE PmGetRibbonOptions() const override { return m_nOptions; }
    HFONT PmGetButtonFont(CObject*) override { return m_hFont; }
    BYTE PmGetRibbonPageState() const override { return m_nPageState; }
    bool PmIsQuickAccessAbove() override { return m_bQuickAccessAbove; }
    RECT PmGetTabRowRect() override { return m_rcTabRow; }
    int PmGetFirstVisibleButtonHeight() const override { return -1; }
    bool PmIsFrameSkinnedByRibbon() override { return m_bSkinsFrame; }
    bool PmIsCaptionIntegrationOn() override { return m_bIntegration; }
    int PmGetCaptionAreaOffset(int& nExtra) override
    {
        nExtra = m_nCaptionExtra;
        return m_nCaptionOffset;
    }
    bool PmIsFrameActive() override { return m_bFrameActive; }
    bool PmIsCaptionBarShown() override { return m_bCaptionBar; }
    RECT PmGetFileButtonRect() override { return m_rcFileButton; }
    bool PmGetFrameIcon(CExtCmdIcon& icon, RECT& rcIcon) override
    {
        if (m_pFrameIcon == nullptr)
            return false;
        icon = *m_pFrameIcon;
        rcIcon = RECT{ 0, 0, 0, 0 };
        return true;
    }
    bool PmGetFrameHitTestRect(int nHitTest, RECT& rc) override
    {
        rc = m_rcSystemMenu;
        return nHitTest == 3 && m_bBridge;
    }
};

// A button on a bar, drawn from its rectangle and state.
class RcBarButton : public CObject,
                    public CExtPmBarButtonQuery,
                    public CExtPmBarButtonRectQuery,
                    public CExtPmButtonQuery
{
public:
    CWnd* m_pBar = nullptr;
    RECT m_rc = { 0, 0, 0, 0 };
    bool m_bHover = false, m_bPressed = false, m_bEnabled = true, m_bTracked = false;
    SIZE m_sizeSet = { -1, -1 };
    CWnd* PmGetBar() const override { return m_pBar; }
    bool PmIsBarMenuTrackingButton() const override { return m_bTracked; }
    RECT PmGetButtonRect() const override { return m_rc; }
    RECT PmGetRect() const override { return m_rc; }
    bool PmIsHover() const override { return m_bHover; }
    bool PmIsPressed() const override { return m_bPressed; }
    bool PmIsEnabled() const override { return m_bEnabled; }
    void PmSetSize(const SIZE& size) override { m_sizeSet = size; }
};

// The file button: its text, icon and state, and the layout the paint manager gives it.
class RcFileButton : public RcBarButton,
                     public CExtPmRibbonFileButtonQuery,
                     public CExtPmRibbonFileButtonStateQuery
{
public:
    CString m_strText = "Datei";
    CExtCmdIcon* m_pIcon = nullptr;
    RECT m_rcLaidOut = { 0, 0, 0, 0 };
    SIZE m_sizeLaidOut = { 0, 0 };
    CString PmGetFileButtonText() override { return m_strText; }
    void PmSetFileButtonLayout(const SIZE& size, const RECT& rc) override
    {
        m_sizeLaidOut = size;
        m_rcLaidOut = rc;
    }
    bool PmIsFileButtonEnabled() override { return m_bEnabled; }
    bool PmIsFileButtonHover() override { return m_bHover; }
    bool PmIsFileButtonPushed() override { return m_bPressed; }
    CExtCmdIcon* PmGetFileButtonIcon() override { return m_pIcon; }
};

// An icon whose four state pictures are flat colours of their own.
inline COLORREF RcIconState(int nState)
{
    static const COLORREF s_arr[4] = { RGB(250, 10, 10), RGB(10, 250, 10), RGB(10, 10, 250),
                                       RGB(250, 250, 10) };
    return s_arr[nState];
}

inline void RcStateIcon(CExtCmdIcon& icon, int cx, int cy)
{
    icon.m_bmpNormal.CreateFilled(RcIconState(CExtCmdIcon::__PAINT_NORMAL), SIZE{ cx, cy });
    icon.m_bmpDisabled.CreateFilled(RcIconState(CExtCmdIcon::__PAINT_DISABLED), SIZE{ cx, cy });
    icon.m_bmpHover.CreateFilled(RcIconState(CExtCmdIcon::__PAINT_HOVER), SIZE{ cx, cy });
    icon.m_bmpPressed.CreateFilled(RcIconState(CExtCmdIcon::__PAINT_PRESSED), SIZE{ cx, cy });
}

inline int RcIconStateOf(COLORREF clr)
{
    for (int i = 0; i < 4; ++i)
        if (clr == RcIconState(i))
            return i;
    return -1;
}

// A plain top-level window of the given extended style (WS_EX_LAYOUTRTL for a right-to-left
// bar), optionally maximised.
class RcWindow
{
public:
    RcWindow(DWORD dwExStyle, bool bMaximized, int cx = 400, int cy = 60)
    {
        m_hWnd = ::CreateWindowExA(dwExStyle, "STATIC", "", WS_POPUP, 0, 0, cx, cy, nullptr,
                                   nullptr, ::GetModuleHandleA(nullptr), nullptr);
        if (bMaximized && m_hWnd != nullptr)
            ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | WS_MAXIMIZE);
        m_wnd.Attach(m_hWnd);
    }
    ~RcWindow()
    {
        m_wnd.Detach();
        ::DestroyWindow(m_hWnd);
    }
    CWnd* Wnd() { return &m_wnd; }
    HWND m_hWnd = nullptr;

private:
    CWnd m_wnd;
};

// The holder's DPI for the scope's life.
class RcDpiScope
{
public:
    explicit RcDpiScope(int nDpi) : m_x(g_PaintManagerHolder.m_nDpiX), m_y(g_PaintManagerHolder.m_nDpiY)
    {
        g_PaintManagerHolder.SetScreenDpi(nDpi, nDpi);
    }
    ~RcDpiScope() { g_PaintManagerHolder.SetScreenDpi(m_x, m_y); }

private:
    int m_x, m_y;
};

// Composition reported on (or off) for one test.
class RcCompositionScope
{
public:
    explicit RcCompositionScope(bool bOn)
        : m_bOn(g_bDwmCompositionOn), m_bOff(g_bDwmCompositionOff)
    {
        g_bDwmCompositionOn = bOn;
        g_bDwmCompositionOff = !bOn;
    }
    ~RcCompositionScope()
    {
        g_bDwmCompositionOn = m_bOn;
        g_bDwmCompositionOff = m_bOff;
    }

private:
    bool m_bOn, m_bOff;
};

// The caption font of a look replaced by a test font for the scope's life.
class RcCaptionFontScope
{
public:
    RcCaptionFontScope(CExtPaintManager& pm, HFONT hFont) : m_pm(pm), m_hSaved(pm.m_hFontCaption)
    {
        pm.m_hFontCaption = hFont;
    }
    ~RcCaptionFontScope() { m_pm.m_hFontCaption = m_hSaved; }

private:
    CExtPaintManager& m_pm;
    HFONT m_hSaved;
};

// A fake ribbon bar given a real child window under a top-level window (400 pixels wide)
// that is maximised or not: the looks read the maximised state from the bar's parent and its
// frame.
class RcBarInFrame
{
public:
    // dwBarExStyle WS_EX_LAYOUTRTL gives a right-to-left bar.
    explicit RcBarInFrame(bool bMaximized, DWORD dwBarExStyle = 0) : m_frame(0, bMaximized)
    {
        m_hChild = ::CreateWindowExA(dwBarExStyle, "STATIC", "", WS_CHILD, 0, 0, 200, 40,
                                     m_frame.m_hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        m_bar.Attach(m_hChild);
    }
    ~RcBarInFrame()
    {
        m_bar.Detach();
        ::DestroyWindow(m_hChild);
    }
    RcRibbonBar m_bar;
    RcWindow m_frame;
    HWND m_hChild = nullptr;
};
