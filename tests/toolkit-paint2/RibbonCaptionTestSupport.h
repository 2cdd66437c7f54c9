// Shared pieces of the ribbon caption and file-button tests: a fixed-pitch font whose
// characters are 8-pixel cells (so that widths can be written out as numbers), fonts put
// into a paint manager for one test, ribbon bars whose caption facts the test sets, frames
// to hold them and a pump of pending messages.
#pragma once

#include "CExtRibbonBar.h"
#include "CExtRibbonButtonFile.h"
#include "CExtToolControlBar.h"
#include "ExtNcFrame.h"
#include "ExtPaintManager.h"

#include <framework/frame.h>
#include <gtest/gtest.h>

#include <memory>

// A fixed-pitch font of 8 x 16 pixel cells.
inline HFONT CreateEightPixelCellFont()
{
    LOGFONTA lf = {};
    lf.lfHeight = 16;
    lf.lfWidth = 8;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    ::lstrcpyA(lf.lfFaceName, "Courier New");
    return ::CreateFontIndirectA(&lf);
}

// Checks that every character of a text is an 8-pixel cell of the font.
inline ::testing::AssertionResult SetsEightPixelCells(HFONT hFont, const char* strText)
{
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (const char* p = strText; *p != '\0' && result; ++p) {
        SIZE size = { 0, 0 };
        ::GetTextExtentPoint32A(hDC, p, 1, &size);
        if (size.cx != 8)
            result = ::testing::AssertionFailure() << "'" << *p << "' is " << size.cx << " wide";
    }
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return result;
}

// Puts a font of the test into one of a paint manager's font members and puts the old one
// back (the test's font is deleted then).
class FontMemberScope
{
public:
    FontMemberScope(HFONT& hMember, HFONT hFont) : m_hMember(hMember), m_hOld(hMember), m_hFont(hFont)
    {
        m_hMember = hFont;
    }
    ~FontMemberScope()
    {
        m_hMember = m_hOld;
        ::DeleteObject(m_hFont);
    }
    FontMemberScope(const FontMemberScope&) = delete;
    FontMemberScope& operator=(const FontMemberScope&) = delete;

private:
    HFONT& m_hMember;
    HFONT m_hOld;
    HFONT m_hFont;
};

// A ribbon bar whose caption facts the test sets: a 25-pixel tab row and, in its frame's
// caption, a 30-pixel caption band over a 4-pixel border; its buttons' font is the test's.
class CCaptionFactsRibbon : public CExtRibbonBar
{
public:
    bool IsCaptionMode() override { return m_bCaptionMode; }
    bool IsFrameGlass() override { return m_bGlass; }
    int GetTabRowHeight() override { return 25; }
    int GetCaptionHeight(int& nBorder) override
    {
        nBorder = m_bCaptionMode ? 4 : 0;
        return m_bCaptionMode ? 30 : 0;
    }
    HFONT PmGetButtonFont(CObject* pButton) override
    {
        return m_hFont != nullptr ? m_hFont : CExtRibbonBar::PmGetButtonFont(pButton);
    }
    bool m_bCaptionMode = false;
    bool m_bGlass = false;
    HFONT m_hFont = nullptr;
};

// A file button with a caption, state and icon of the test's choosing.
class CTestFileButton : public CExtRibbonButtonFile
{
public:
    explicit CTestFileButton(CExtToolControlBar* pBar) : CExtRibbonButtonFile(pBar) {}
    CString GetText() override { return m_strText; }
    bool PmIsFileButtonEnabled() override { return m_bEnabled; }
    bool PmIsFileButtonHover() override { return m_bHover; }
    bool PmIsFileButtonPushed() override { return m_bPushed; }
    bool PmIsBarMenuTrackingButton() const override { return m_bMenuOpen; }
    CExtCmdIcon* PmGetFileButtonIcon() override { return m_pIcon; }
    CString m_strText = "File";
    bool m_bEnabled = true, m_bHover = false, m_bPushed = false, m_bMenuOpen = false;
    CExtCmdIcon* m_pIcon = nullptr;
};

// A frame the test owns (a destroyed window does not delete its object), skinned by the
// toolkit or plain.
class CRibbonCaptionSkinnedFrame : public CExtNCW<CFrameWnd>
{
protected:
    void PostNcDestroy() override {}
};

class CRibbonCaptionPlainFrame : public CFrameWnd
{
protected:
    void PostNcDestroy() override {}
};

inline void PumpRibbonCaptionMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A shown frame with a bar of the given class at its top.
template <class TFrame, class TBar>
bool MakeRibbonCaptionFrame(std::unique_ptr<CFrameWnd>& pFrame, std::unique_ptr<TBar>& pBar)
{
    pFrame = std::make_unique<TFrame>();
    if (!pFrame->Create(nullptr, "Telv", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        CRect(30, 30, 530, 330)))
        return false;
    pBar = std::make_unique<TBar>();
    if (!pBar->Create("Band", pFrame.get(), 0xE800, WS_CHILD | WS_VISIBLE | CBRS_TOP))
        return false;
    pFrame->ShowWindow(SW_SHOWNA);
    pFrame->RecalcLayout();
    PumpRibbonCaptionMessages();
    return true;
}
