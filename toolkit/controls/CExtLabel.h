// CExtLabel: the toolkit's themed static control. It paints its text, icon or picture itself
// through an off-screen DC and the current paint manager, with user colours, font style
// flags, text margins, rich-text captions and a tooltip. It keeps its own copy of its text:
// a caption can be longer than the system control stores, and a change repaints without
// flicker.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "ExtBitmap.h"
#include "ExtPaintManagerHolder.h"

class CExtLabel : public CStatic, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtLabel)
public:
    // Image modes.
    enum e_image_mode_t
    {
        IMAGE_NATURAL = 0,
        IMAGE_TILE = 1,
        IMAGE_STRETCH = 2,
        IMAGE_FIT = 3,    // scaled to fit inside, centred
        IMAGE_FILL = 4,   // scaled to fill, the overflow cropped evenly
    };
    // Font flags.
    enum e_font_flags_t
    {
        FONT_BOLD = 0x01,
        FONT_ITALIC = 0x02,
        FONT_UNDERLINE = 0x04,
        FONT_STRIKEOUT = 0x08,
    };

    CExtLabel();
    ~CExtLabel() override;

    // ---- own operations ----
    // The shared popup tip window; null with tip style 0 (no tip).
    virtual CWnd* GetTipWnd();
    virtual void ShowSharedTip(CWnd* pTipWnd, const RECT& rc);
    virtual void PaintBackground(CDC& dc, const RECT& rc);
    virtual void DrawLabelText(CDC& dc, const RECT& rc, LPCTSTR strText, UINT nDrawFlags,
                               bool bEnabled);
    // The colour the text is drawn in: the label's own, the theme's answer for the control,
    // or the theme's text colour of the state.
    virtual COLORREF GetTextColor(bool bEnabled = true);
    virtual HFONT GetControlFont();
    virtual void PaintLabel(CDC& dc, const RECT& rc);

    // ---- colours (-1: the paint manager's) ----
    void SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBackground; }
    // Text colour of the enabled (bEnabled) or the disabled state.
    void SetTextColor(bool bEnabled = true, COLORREF clr = COLORREF(-1));
    COLORREF GetTextColorOf(bool bEnabled = true) const
    {
        return bEnabled ? m_clrTextNormal : m_clrTextDisabled;
    }

    // ---- text ----
    void SetTextMargins(int nLeft, int nTop, int nRight, int nBottom);
    const RECT& GetTextMargins() const { return m_rcTextMargins; }
    // Font flags (FONT_BOLD ...): the label's font with these styles added.
    void SetFontFlags(BYTE nFlags);
    BYTE GetFontFlags() const { return static_cast<BYTE>(m_nFontFlags & 0x0F); }
    // Whether the label answers text messages from its own copy.
    bool IsTextCached() const { return (m_nFontFlags & 0x10) != 0; }

    // ---- picture ----
    // A null or empty bitmap removes the picture.
    bool SetBitmap(const CExtBitmap* pBitmap);
    const CExtBitmap& GetBitmapImage() const { return m_bmp; }
    int SetImageMode(int nMode);
    int GetImageMode() const { return m_nImageMode; }

    // ---- tooltip ----
    // The tooltip text; an empty text removes the tooltip (and, with the notify option on,
    // the notify style with it).
    void SetTooltipText(LPCSTR pszText);
    void SetTooltipTextById(UINT nID);
    const CString& GetTooltipText() const { return m_strToolTipText; }
    int GetTipStyle() const { return m_nTipStyle; }
    void SetTipStyle(int nStyle) { m_nTipStyle = nStyle; }
    // Keep SS_NOTIFY exactly while the tooltip text is not empty (bit 0 of the notify flags).
    void SetNotifyOption(bool bOn);
    // The option new labels start with (on at start).
    static bool g_bDefaultNotifyOption;

    HWND GetBridgeHwnd() override { return m_hWnd; }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Whether the static type draws text (text messages are answered from the copy).
    bool IsTextType() const;
    void ApplyNotifyStyle();
    void PaintImage(CDC& dc, const RECT& rc);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    RECT m_rcTextMargins;
    int m_nTipStyle;
    BYTE m_nNotifyFlags;
    CString m_strToolTipText;
    BYTE m_nFontFlags;
    COLORREF m_clrTextNormal;
    COLORREF m_clrTextDisabled;
    COLORREF m_clrBackground;
    CString m_strText;
    CExtBitmap m_bmp;
    int m_nImageMode;
};
