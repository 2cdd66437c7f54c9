// What the ribbon painters ask of the ribbon's groups, buttons and tabs. The ribbon classes
// live in the ribbon library, which the themes do not link: the objects implement these
// interfaces and the themes find them by dynamic_cast. Every question has an answer for an
// object that does not implement it (a plain button in its plain state).
#pragma once

#include <framework/framework.h>

class CExtCmdIcon;

// The state of a ribbon element that the painters draw from an object rather than from a
// paint record (groups, tabs, the dialog launcher, the quick access expand button, icon
// buttons): together with CExtPmButtonQuery (rectangle, hover, pressed or checked,
// enabled), whether its drop-down menu or popup is open now.
class CExtPmRibbonMenuStateQuery
{
public:
    virtual ~CExtPmRibbonMenuStateQuery() = default;
    virtual bool PmIsMenuOpen() const = 0;
};

// A ribbon group button.
class CExtPmRibbonGroupQuery
{
public:
    virtual ~CExtPmRibbonGroupQuery() = default;
    // The group shows as one button (its content is in a popup).
    virtual bool PmIsGroupCollapsed() const = 0;
    // The group's caption text (may hold line breaks and tabs).
    virtual CString PmGetGroupText() const = 0;
    // The part of the group's width that its caption may use (the launcher takes the rest);
    // false when the group reports none and the caption spans the whole group.
    virtual bool PmGetGroupCaptionArea(RECT& rcArea) const
    {
        (void)rcArea;
        return false;
    }
    // The group's bar tracks a menu now (its tracked-button index is 0 or more).
    virtual bool PmIsBarTrackingMenu() const { return false; }
    // The group's page is shown in a ribbon popup whose ribbon hides group captions there
    // (its option bit 1 is clear).
    virtual bool PmIsOnCaptionlessPopupPage() const { return false; }
};

// Where a ribbon button stands in its tool group: the segment skins of the native look
// round only the group's outer ends.
class CExtPmRibbonToolGroupPlaceQuery
{
public:
    enum e_place_t { __PM_PLACE_ALONE = 0, __PM_PLACE_FIRST, __PM_PLACE_MIDDLE, __PM_PLACE_LAST };
    virtual ~CExtPmRibbonToolGroupPlaceQuery() = default;
    virtual e_place_t PmGetToolGroupPlace() const = 0;
};

// An icon-only ribbon button (the buttons of a collapsed page): its small and large icons
// (null when it has none).
class CExtPmRibbonIconButtonQuery
{
public:
    virtual ~CExtPmRibbonIconButtonQuery() = default;
    virtual CExtCmdIcon* PmGetIcon(bool bSmall) = 0;
};

// Where a ribbon button stands beyond its parent button: in the ribbon's right-hand button
// collection, and, for a tool group, among the children of its own parent.
class CExtPmRibbonButtonPlaceQuery
{
public:
    virtual ~CExtPmRibbonButtonPlaceQuery() = default;
    // The button's command node belongs to the ribbon's right-hand buttons.
    virtual bool PmIsInRightButtons() const { return false; }
    // A button that is neither the first nor the last child of its parent: true, and the
    // rectangle of the child after it. False for the first, the last and a lone child.
    virtual bool PmGetNextSiblingRect(RECT& rcNext) const
    {
        (void)rcNext;
        return false;
    }
};

// What the painting of a ribbon page's background reads of the page: the face of the font
// it gives its buttons (empty: none) and the right edge of its last visible top-level button
// (false: the page shows none).
class CExtPmRibbonPagePaintQuery
{
public:
    virtual ~CExtPmRibbonPagePaintQuery() = default;
    virtual CString PmGetPageFontFace() const { return CString(); }
    virtual bool PmGetLastButtonRight(int& nRight) const
    {
        (void)nRight;
        return false;
    }
};
