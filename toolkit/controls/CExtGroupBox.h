// CExtGroupBox: the toolkit's themed group box. It paints its frame (one of five styles) and
// its caption itself through the current paint manager and an off-screen DC, and leaves the
// controls placed in front of it untouched.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "ExtPaintManagerHolder.h"
#include "ExtPaintControlQuery.h"

class CExtGroupBox : public CButton, public CExtPmBridgeImpl, public CExtPmControlTextColorQuery
{
    DECLARE_DYNCREATE(CExtGroupBox)
public:
    // Frame styles.
    enum e_style_t
    {
        STYLE_THEME = 0,      // the theme's frame
        STYLE_ETCHED = 1,     // double 3-D rectangle
        STYLE_ROUNDED = 2,
        STYLE_FLAT = 3,       // one-colour rectangle
        STYLE_CAPTION = 4,    // one-colour rectangle with the caption in a filled band
    };
    // Caption alignments (0: from the window style).
    enum e_align_t { ALIGN_DEFAULT = 0, ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTER = 3 };

    CExtGroupBox();
    ~CExtGroupBox() override;

    virtual void PaintGroupBox(CDC& dc, const RECT& rc);
    virtual HFONT GetControlFont();
    virtual void PaintCaption(CDC& dc, const RECT& rc, LPCTSTR strText, UINT nDrawFlags,
                              bool bEnabled);
    virtual void PaintFrame(CDC& dc, const RECT& rc, bool bEnabled);
    virtual COLORREF GetCaptionTextColor(bool bEnabled);
    virtual COLORREF GetFrameColor(bool bEnabled);

    void SetStyle(int nStyle);
    int GetStyle() const { return m_nFrameStyle; }
    using CButton::GetStyle;
    void SetCaptionAlignment(int nAlign);
    int GetCaptionAlignment() const { return m_nCaptionAlign; }
    // Colours; -1 is the paint manager's.
    void SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBackground; }
    void SetCaptionTextColor(bool bEnabled, COLORREF clr);
    void SetFrameColor(bool bEnabled, COLORREF clr);
    int GetCaptionBandHeight() const { return m_nCaptionBandHeight; }

    HWND GetBridgeHwnd() override { return m_hWnd; }
    // The caption colour set for the enabled or the disabled state (-1: none).
    COLORREF PmGetOwnTextColor(int nTextState) const override
    {
        return nTextState == TEXT_DISABLED ? m_clrCaptionDisabled : m_clrCaptionEnabled;
    }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The drawing of PaintGroupBox once the DC's clipping is saved.
    void PaintGroupBoxClipped(CDC& dc, const RECT& rc);

    int m_nCaptionAlign;
    int m_nFrameStyle;
    int m_nCaptionBandHeight;
    COLORREF m_clrBackground;
    COLORREF m_clrCaptionEnabled;
    COLORREF m_clrCaptionDisabled;
    COLORREF m_clrFrameEnabled;
    COLORREF m_clrFrameDisabled;
};
