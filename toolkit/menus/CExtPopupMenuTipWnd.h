// Tip windows: CExtPopupMenuTipWnd shows a short text next to a target rectangle, as a
// rectangle under the cursor or above the target, or as a balloon with a tail pointing at
// it, after a short delay; CExtPopupKeyTipWnd is a small label at a point that shows the keys
// of a command (half transparent while the command is disabled); CExtPopupScreenTipWnd shows
// the large tip of a command (captions, texts and pictures, painted by the look).
#pragma once

#include <framework/framework.h>
#include "CExtCustomizeCmdScreenTip.h"
#include "CExtPopupBaseWnd.h"
#include "ExtCmdIcon.h"

#include <vector>

class CExtPopupMenuTipWnd : public CExtPopupBaseWnd
{
    DECLARE_DYNCREATE(CExtPopupMenuTipWnd)
public:
    CExtPopupMenuTipWnd();
    ~CExtPopupMenuTipWnd() override;

    // Tip kinds: 1..4 balloons (with or without icon, tail right or left), 5/6 a rectangle
    // under the cursor or the target (with or without icon), 7/8 a rectangle above the
    // target; 0 never shows.
    enum { __ETS_NONE = 0, __ETS_BALLOON = 1, __ETS_BALLOON_NO_ICON = 2, __ETS_INV_BALLOON = 3,
           __ETS_INV_BALLOON_NO_ICON = 4, __ETS_RECTANGLE = 5, __ETS_RECTANGLE_NO_ICON = 6,
           __ETS_INV_RECTANGLE = 7, __ETS_INV_RECTANGLE_NO_ICON = 8 };
    enum { ID_TIMER_HOVER_CHECK = 671 };

    // Tips everywhere (menu items, colour names, the tear-off bar) on or off.
    static bool g_bTipsEnabled;
    static bool g_bUseWorkArea;

    virtual CString GetText() const { return m_sText; }
    virtual void SetText(LPCTSTR strText);
    virtual int GetTipKind() const { return m_nTipKind; }
    virtual void SetTipKind(int nKind) { m_nTipKind = nKind; }
    virtual int GetTipShadowSize() const { return m_nShadowSize; }
    virtual void SetTipShadowSize(int nSize);
    // Shows the tip for the target (screen coordinates) after the delay, or at once.
    virtual bool Show(CWnd* pWndOwner, const RECT& rcTarget, bool bShowNow = false, HDWP* pDefer = nullptr);
    virtual void Hide();
    virtual int GetEffectiveShadowSize() const;
    // The window's shape and size for the current text and kind; null for rectangles that
    // need no region.
    virtual HRGN CalcRegion(HDC hDC, SIZE& size);

    int GetShadowSize() const override { return GetEffectiveShadowSize(); }
    void PaintContent(CDC& dc, bool bUseBackBuffer) override;

    const RECT& GetTarget() const { return m_rcTarget; }
    BYTE GetFlipFlags() const { return m_nFlipFlags; }
    // The delay the pending show waits (ms), 0 when shown at once.
    UINT GetPendingShowDelay() const { return m_nPendingDelay; }
    HWND GetOwnerWnd() const { return m_hWndOwner; }

    // Applies the layered alpha again (after a theme change) to one tip or every live tip
    // (of the class, when given).
    void ReapplyTipTransparency();
    static void ReapplyAllTipTransparency(CRuntimeClass* pClass = nullptr);
    static const std::vector<CExtPopupMenuTipWnd*>& AllTips();

    RECT m_rcAlignment;                 // when set, the next show puts the top-left at (left, bottom)
    UINT m_nPeriodDelayShowQuick;       // 20 ms after a visible tip
    UINT m_nPeriodDelayShowNormal;      // 500 ms
    BYTE m_nTipFlags;                   // bit 0: keep the tip when the cursor leaves the target
    HFONT m_hTipFont;                   // own font (not owned); null: the paint manager's
    CExtCmdIcon m_icon;
    SIZE m_sizeIcon;
    SIZE m_sizeTextMargin;
    SIZE m_sizeBalloonCorner;
    SIZE m_sizeTail;
    int m_nIconGap;
    int m_nBalloonInset;
    int m_nDistance;
    BYTE m_nLayeredFlags;               // bit 0 shown by alpha at once, bit 1 alpha kept
    POINT m_ptExplicit;                 // centre of the tip when not (-32767, -32767)
    BYTE m_nAlpha;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDelayedShow();
    RECT ScreenAreaOf(const RECT& rc) const;
    HFONT TipFont() const;
    SIZE MeasureText(HDC hDC) const;
    bool HasIcon() const;
    // The size of what the tip shows inside its margins (the text), and its painting into
    // the rectangle left inside the frame; false leaves the painting to the text tip.
    virtual SIZE MeasureTipBody(HDC hDC) { return MeasureText(hDC); }
    virtual bool PaintTipBody(CDC& dc, const RECT& rc, bool bBalloon)
    {
        (void)dc;
        (void)rc;
        (void)bBalloon;
        return false;
    }

    CString m_sText;
    BYTE m_nFlipFlags;
    int m_nTipKind;
    int m_nShadowSize;
    RECT m_rcTarget;
    HWND m_hWndOwner;
    UINT m_nPendingDelay;
    // When the tip was last on the screen: a tip asked for within a second shows quickly.
    DWORD m_dwLastDisplayTime;
    bool m_bShownOnce;
    CExtWndShadow m_shadowTip;
};

class CExtPopupKeyTipWnd : public CExtPopupMenuTipWnd
{
    DECLARE_DYNCREATE(CExtPopupKeyTipWnd)
public:
    CExtPopupKeyTipWnd();
    // Shows the key tip centred at the point, half transparent when the command is disabled.
    virtual bool ShowAt(CWnd* pWndOwner, int x, int y, LPCTSTR strText, bool bEnabled, HDWP* pDefer = nullptr);
};

class CExtPopupScreenTipWnd : public CExtPopupMenuTipWnd
{
    DECLARE_DYNCREATE(CExtPopupScreenTipWnd)
public:
    CExtPopupScreenTipWnd();
    // What the tip shows; an empty content shows the text as the text tip does.
    CExtCustomizeCmdScreenTip& GetContent() { return m_content; }
    const CExtCustomizeCmdScreenTip& GetContent() const { return m_content; }
    // Takes the command's content; with an accelerator text " (" accelerator ")" follows the
    // main caption, or the secondary text when there is no main caption.
    void SetContent(const CExtCustomizeCmdScreenTip& content, LPCTSTR strAccelText = nullptr);

protected:
    SIZE MeasureTipBody(HDC hDC) override;
    bool PaintTipBody(CDC& dc, const RECT& rc, bool bBalloon) override;
    CExtCustomizeCmdScreenTip m_content;
};
