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

// What the paint manager asks of a ribbon page: its state byte (bit 0 the groups are shown,
// bit 1 the quick access bar stands above the ribbon).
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
