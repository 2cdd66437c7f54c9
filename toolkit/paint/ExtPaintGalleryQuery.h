// Galleries and tool boxes: what the paint manager asks of a tool box, of its items, of a
// ribbon gallery and of the gallery's in-place scroll bar. These classes live in the grid
// views and ribbon libraries, which the themes do not link: the objects implement these
// interfaces and the painters find them by dynamic_cast.
#pragma once

#include <framework/framework.h>

class CExtCmdIcon;

// A tool box (the ribbon gallery is one).
class CExtPmToolBoxQuery
{
public:
    // Style bits the painters read.
    enum : DWORD
    {
        __PM_TBS_CHECK_BY_EXPANDED = 0x00000080, // the check square shows bit 14 of the item
        __PM_TBS_CHECK_SQUARES = 0x00000100,     // group items get a check square (expander)
        __PM_TBS_NARROW_CAPTIONS = 0x00005000,   // caption rows lose 2 px at both sides
        __PM_TBS_NO_GROUP_SIZE = 0x00010000,     // group items measure 0 x 0
    };
    virtual ~CExtPmToolBoxQuery() = default;
    virtual DWORD PmGetToolBoxStyle() const = 0;
    // The root of the item tree; its children are the group items.
    virtual CObject* PmGetToolBoxRootItem() const = 0;
    // The popup menu window the tool box lives in (its parent window), null for none.
    virtual CObject* PmGetToolBoxHostMenu() const { return nullptr; }
    // The tool box paints the check square (expander) of an item itself; nCheck 1 checked
    // (expanded), 0 not.
    virtual void PmPaintItemCheckSquare(CDC& dc, CObject* pItem, const RECT& rcItem,
                                        const RECT& rcSquare, int nCheck)
    {
        (void)dc;
        (void)pItem;
        (void)rcItem;
        (void)rcSquare;
        (void)nCheck;
    }
};

// One item of a tool box.
class CExtPmToolBoxItemQuery
{
public:
    // State bits.
    enum : DWORD
    {
        __PM_TBI_VISIBLE = 0x0001,
        __PM_TBI_ENABLED = 0x0002,
        __PM_TBI_HOT = 0x0004,
        __PM_TBI_PRESSED = 0x0008,
        __PM_TBI_EXPANDED = 0x0010,
        __PM_TBI_CHECKED = 0x0040,
        __PM_TBI_CAPTION = 0x0200,
        __PM_TBI_EXPANDED_ALT = 0x4000,
    };
    virtual ~CExtPmToolBoxItemQuery() = default;
    virtual DWORD PmGetItemState() const = 0;
    virtual CString PmGetItemText() const = 0;
    // The item's icon; null or empty for none.
    virtual CExtCmdIcon* PmGetItemIcon() const { return nullptr; }
    // The item's parent in the tree (the root for a group item).
    virtual CObject* PmGetItemGroup() const = 0;
    // The font the tool box gives the item; null: the paint manager's.
    virtual HFONT PmGetItemFont() const { return nullptr; }
};

// A ribbon gallery window.
class CExtPmRibbonGalleryQuery
{
public:
    virtual ~CExtPmRibbonGalleryQuery() = default;
    // Bit 0: the gallery lies in a ribbon group (an in-ribbon, embedded gallery).
    virtual DWORD PmGetGalleryFlags() const = 0;
    // The gallery's popup list is open now (its ribbon button is the one its bar tracks).
    virtual bool PmQueryPopupOpen() const = 0;
    // The in-place scroll bar window (the side buttons), null for none.
    virtual CWnd* PmGetGalleryScrollBar() const = 0;
    bool PmIsInRibbon() const { return (PmGetGalleryFlags() & 0x1) != 0; }
};

// The in-place scroll bar of a ribbon gallery: three buttons, 0 scroll up, 1 scroll down,
// 2 open the popup, each with a rectangle and a state (0 disabled, 1 normal, 2 hot,
// 3 pressed).
class CExtPmGalleryScrollBarQuery
{
public:
    virtual ~CExtPmGalleryScrollBarQuery() = default;
    virtual RECT PmGetButtonRect(int nButton) const = 0;
    virtual int PmGetButtonState(int nButton) const = 0;
    // The gallery the bar belongs to (its parent window).
    virtual CObject* PmGetScrollBarGallery() const = 0;
    // The bar's client rectangle.
    virtual RECT PmGetScrollBarClientRect() const = 0;
};

// Shared steps of the gallery painters of every look.
namespace extgallery {

CExtPmRibbonGalleryQuery* GalleryOf(CObject* pGalleryWnd);
// The gallery lies in a ribbon group (an in-ribbon, embedded gallery).
bool IsInRibbonGallery(CObject* pGalleryWnd);
// A rectangle without area.
bool IsEmptyGalleryRect(const RECT& rc);
// The one-pixel frame around a rectangle.
void FrameGalleryRect(CDC& dc, const RECT& rc, COLORREF clr);
// The window's client rectangle, or the fallback for an object without a window.
RECT ClientRectOf(CObject* pWnd, const RECT& rcFallback);
// The mouse cursor is over the gallery window or over its scroll bar window.
bool IsCursorOverGallery(CObject* pGalleryWnd);
// The popup menu a tool box lives in, null for none.
CObject* HostMenuOf(CObject* pToolBox);
// A gallery popup shown as a menu-like list (its style has bit 0x200000).
bool IsMenuLikeGalleryPopup(CObject* pMenu);
// The two one-pixel lines of a menu-like list, RGB(197,197,197) at x and RGB(245,245,245)
// one pixel further right.
void PaintMenuLikeLines(CDC& dc, int x, int nTop, int nBottom);

} // namespace extgallery
