// What the paint manager asks of a ribbon bar, of its file button and of the caption buttons
// of a maximised MDI child. These live in the bars and ribbon libraries, which the themes do
// not link: the objects implement these interfaces and the themes find them by dynamic_cast.
#pragma once

#include <framework/framework.h>

class CExtPmRibbonBarQuery
{
public:
    virtual ~CExtPmRibbonBarQuery() = default;
    // Whether the bar holds the frame-integration object of its frame window (it is joined
    // to the frame's non-client area).
    virtual bool PmHasNcFrameImpl() const = 0;
    // The bar's option bits; bit 0: the file button shows its caption.
    virtual BYTE PmGetRibbonOptions() const = 0;
    // The font the bar gives a button (null: none).
    virtual HFONT PmGetButtonFont(CObject* pButton) = 0;
    // The row of tabs in the bar's client area, below the caption band the bar covers in
    // its frame's caption, after the bar's own adjustment.
    virtual RECT PmGetTabRowRect() = 0;
    // The bar draws into its frame's caption.
    virtual bool PmIsCaptionMode() = 0;
    // The height of the bar's first button that is visible and not hidden; -1 for none.
    virtual int PmGetFirstVisibleButtonHeight() const = 0;
};

class CExtPmRibbonFileButtonQuery
{
public:
    virtual ~CExtPmRibbonFileButtonQuery() = default;
    virtual CString PmGetFileButtonText() = 0;
    // The size and rectangle the paint manager gives the button.
    virtual void PmSetFileButtonLayout(const SIZE& size, const RECT& rc) = 0;
};

class CExtPmMdiRightButtonQuery
{
public:
    virtual ~CExtPmMdiRightButtonQuery() = default;
    // The room around each caption button (left, top, right, bottom): its face covers it, its
    // glyph stays inside it.
    virtual RECT PmGetMdiButtonMargins() const = 0;
};

// What the paint manager asks of a ribbon page: its page flags (bit 0 the page is hosted in a
// ribbon popup, bit 1 the hosted page shows a whole tab page and keeps its group captions
// there). A page of the ribbon itself has neither; where the quick access toolbar stands is no
// page flag.
class CExtPmRibbonPageQuery
{
public:
    virtual ~CExtPmRibbonPageQuery() = default;
    virtual BYTE PmGetRibbonPageState() const = 0;
};

// What the paint manager asks of the tab button of a ribbon page.
class CExtPmRibbonTabPageQuery
{
public:
    virtual ~CExtPmRibbonTabPageQuery() = default;
    // The page of this tab is open over a minimised ribbon: its menu-like bar tracks it.
    virtual bool PmIsPageOpenOverMinimizedRibbon() const = 0;
    // How far the tab has faded in (255 fully shown).
    virtual BYTE PmGetTabFadeLevel() const { return 0xFF; }
};

class CExtCmdIcon;

// What the caption painting and the file-button layout ask of a ribbon bar beyond
// CExtPmRibbonBarQuery. Every answer has a default: a bar that gives none lies outside its
// frame's caption and has no icon or quick access toolbar.
class CExtPmRibbonCaptionQuery
{
public:
    virtual ~CExtPmRibbonCaptionQuery() = default;
    // The bar shares its composited frame's glass.
    virtual bool PmIsFrameGlass() { return false; }
    // The height of the bar's row of tabs.
    virtual int PmGetTabRowHeight() { return 0; }
    // The height of the caption band the bar covers in its frame's caption (0 outside the
    // caption), and the frame's top border.
    virtual int PmGetCaptionHeight(int& nBorder)
    {
        nBorder = 0;
        return 0;
    }
    // The frame's caption icon and its rectangle in the frame's caption (frame window
    // coordinates); false when the bar has no skinned frame or the frame shows no icon.
    virtual bool PmGetFrameIcon(CExtCmdIcon& icon, RECT& rcIcon)
    {
        (void)icon;
        (void)rcIcon;
        return false;
    }
    // The quick access toolbar's rectangle in the bar's client coordinates (empty: none).
    virtual RECT PmGetQuickAccessRect() { return RECT{ 0, 0, 0, 0 }; }
    // The bar's frame bridge reports that the ribbon skins the frame (the ribbon is drawn in
    // the caption).
    virtual bool PmIsFrameSkinnedByRibbon() { return false; }
    // The bar's caption integration is in effect (it has a bridge to a frame that allows it,
    // and it is shown).
    virtual bool PmIsCaptionIntegrationOn() { return false; }
    // The height of the frame's caption area the bar covers (0 without integration), with
    // the extra value handed back beside it.
    virtual int PmGetCaptionAreaOffset(int& nExtra)
    {
        nExtra = 0;
        return 0;
    }
    // The bridge's answer whether the frame is active.
    virtual bool PmIsFrameActive() { return true; }
    // The rectangle of a hit-test area of the frame in frame-window coordinates (code 3: the
    // system menu); false when the bar has no bridge.
    virtual bool PmGetFrameHitTestRect(int nHitTest, RECT& rc)
    {
        (void)nHitTest;
        rc = RECT{ 0, 0, 0, 0 };
        return false;
    }
    // The bar shows its caption bar (the quick access bar in the caption).
    virtual bool PmIsCaptionBarShown() { return false; }
    // The rectangle of the bar's file button in the bar's client area (empty: none).
    virtual RECT PmGetFileButtonRect() { return RECT{ 0, 0, 0, 0 }; }
    // The quick access toolbar stands above the ribbon (in the frame's caption while the bar
    // draws there), not in a band below it.
    virtual bool PmIsQuickAccessAbove() { return false; }
};

// The file button's state as its painting reads it.
class CExtPmRibbonFileButtonStateQuery
{
public:
    virtual ~CExtPmRibbonFileButtonStateQuery() = default;
    virtual bool PmIsFileButtonEnabled() { return true; }
    virtual bool PmIsFileButtonHover() { return false; }
    // Pressed (or checked).
    virtual bool PmIsFileButtonPushed() { return false; }
    // The button's icon; null or empty for none.
    virtual CExtCmdIcon* PmGetFileButtonIcon() { return nullptr; }
};
