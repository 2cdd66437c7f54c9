// The paint-manager interface: the one object through which every toolkit window draws
// and measures. CExtPaintManager is the classic Windows look and the base of every
// theme; a theme overrides the operations whose look it changes. The operations keep a
// fixed order so that themes built on them line up.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/bars.h>
#include <uxtheme.h>

#include "ExtBitmap.h"
#include "ExtPaintData.h"
#include "ExtAnimationParameters.h"
#include "ExtPaintControlQuery.h"

#include <map>
#include <vector>

class CExtAnimationClient;
class CExtCmdIcon;
class CExtGlyphBitmap;
class CExtPaintManager;

// Objects that answer a paint manager's forwarded request (ForwardToObject).
class CExtPaintManagerClient
{
public:
    virtual ~CExtPaintManagerClient() = default;
    virtual LRESULT OnPaintManagerRequest(LPARAM lValue, CExtPaintManager* pPM) = 0;
};

// One step of a colour-transform chain: a mode of ColorTransformByMode (0 = empty)
// and its eight parameters, each divided by 255 when applied.
struct EXT_COLOR_TRANSFORM_STEP
{
    int    m_nMode;
    int    m_nParam1, m_nParam2, m_nParam3;
    double m_lfParam4, m_lfParam5;
    int    m_nParam6, m_nParam7, m_nParam8;
};

struct EXT_COLOR_TRANSFORM_CHAIN
{
    EXT_COLOR_TRANSFORM_STEP m_arrSteps[3];
};

// What the paint manager asks of a popup menu window. The menu window implements it; an
// object without it counts as a plain left-to-right menu with style word 0.
class CExtPmMenuQuery
{
public:
    virtual ~CExtPmMenuQuery() = default;
    virtual DWORD PmGetMenuStyle() const = 0;
    virtual bool PmIsRibbonStyle() const = 0;
    virtual bool PmIsRightToLeft() const = 0;
    // The gutter width of the menu's last item: 0 for a menu without items or when that
    // item keeps no gutter.
    virtual int PmGetLastItemGutterWidth() const { return 0; }
};

// What the paint manager asks of a button that lives on a bar (it has no window of its
// own): the bar window it sits on, null when there is none.
class CExtPmBarButtonQuery
{
public:
    virtual ~CExtPmBarButtonQuery() = default;
    virtual CWnd* PmGetBar() const = 0;
    // The button this one is a part of (a group or a drop-down's content), null for a
    // button that stands on its own.
    virtual CObject* PmGetParentButton() const { return nullptr; }
    // Whether the button is shown on its bar now.
    virtual bool PmIsVisible() const { return true; }
    // The ribbon-button painter draws the button (the defaults decide by the button's class
    // and its bar, see ExtPaintManager.cpp).
    virtual bool PaintsAsRibbonButton() const;
    // The button keeps its own push-button look on a ribbon page.
    virtual bool KeepsOwnLookOnRibbon() const;
    // On a ribbon: the layout kind (0 small, 1 medium, 2 large), the inner margins around
    // icon and text, and whether the button stands in the ribbon's right-hand or
    // quick-access collection (such buttons draw only a flat frame).
    virtual int PmGetRibbonLayoutKind() const { return 1; }
    virtual RECT PmGetRibbonInnerMargins() const { return RECT{ 0, 0, 0, 0 }; }
    virtual bool PmIsRibbonCollectionButton() const { return false; }
    // Whether the button is its bar's current (hovered) button, and whether it is the one
    // whose drop-down menu the bar tracks now.
    virtual bool PmIsBarCurrentButton() const { return false; }
    virtual bool PmIsBarMenuTrackingButton() const { return false; }
    // Whether the button is a separator.
    virtual bool PmIsSeparator() const { return false; }
};

// What the paint manager asks of a report grid's column: the flag word of the grid it
// belongs to (0 without one).
class CExtPmReportColumnQuery
{
public:
    virtual ~CExtPmReportColumnQuery() = default;
    virtual DWORD PmGetReportGridFlags() const = 0;
};

// What the paint manager asks of a caption button that opens a menu: whether its menu can
// be shown now.
class CExtPmCaptionMenuButtonQuery
{
public:
    virtual ~CExtPmCaptionMenuButtonQuery() = default;
    virtual bool PmIsMenuAvailable() const = 0;
};

// What the paint manager asks of a control bar: whether it stands upright, docked at the
// left or right side of its frame, and its bar flags.
class CExtPmControlBarQuery
{
public:
    virtual ~CExtPmControlBarQuery() = default;
    virtual bool PmIsDockedVertically() const = 0;
    // The bar flags: bit 1 a menu-like bar kept out of gradients, bit 2 gradient
    // background even when floating, bit 3 its client background is inherited.
    virtual DWORD PmGetBarFlags() const { return 0; }
};

// What the paint manager asks of a toolbar: its toolbar flags (bit 2 painted as docked
// outside a dock bar, bit 3 its face comes from the inherited background).
class CExtPmToolBarQuery
{
public:
    virtual ~CExtPmToolBarQuery() = default;
    virtual DWORD PmGetToolBarFlags() const = 0;
    // The toolbar's own option of painting no border while docked.
    virtual bool PmIsNoBorderWhenDocked() const { return false; }
    // The button whose menu is open: none, the chevron (content-expand) button, or a
    // button with or without an icon.
    enum e_tracked_button_t { __PM_TRACKED_NONE, __PM_TRACKED_CHEVRON, __PM_TRACKED_WITH_ICON,
                              __PM_TRACKED_WITHOUT_ICON };
    virtual e_tracked_button_t PmGetTrackedButton() const { return __PM_TRACKED_NONE; }
    // The row bands of the toolbar behind one of its child windows, in that window's client
    // coordinates (window coordinates when bClient is false); false when the window does not
    // sit on a floating toolbar or the look paints no row bands.
    virtual bool PmCalcChildRowBands(HWND hWnd, bool bClient, std::vector<RECT>& arrBands) const
    {
        (void)hWnd;
        (void)bClient;
        arrBands.clear();
        return false;
    }
};

// What the paint manager asks of a popup menu about the bar that opened it.
class CExtPmMenuOwnerQuery
{
public:
    virtual ~CExtPmMenuOwnerQuery() = default;
    virtual CControlBar* PmGetOwnerBar() const = 0;
    // The menu and its owner button look like one piece.
    virtual bool PmIsCombinedWithOwner() const = 0;
};

// What the paint manager asks of a bar button when it paints its background: the
// button's rectangle in the bar's client coordinates and whether it refuses the frame
// that vertical bars draw around their buttons.
class CExtPmBarButtonRectQuery
{
public:
    virtual ~CExtPmBarButtonRectQuery() = default;
    virtual RECT PmGetButtonRect() const = 0;
    virtual bool PmRefusesBackgroundFrame() const { return false; }
};

// What the paint manager asks of a button with a drop-down part of its own (bar buttons,
// push buttons): the width of that part for the orientation.
class CExtPmDropDownQuery
{
public:
    virtual ~CExtPmDropDownQuery() = default;
    virtual int PmGetDropDownWidth(bool bHorizontal) = 0;
};

// What the paint manager asks of a screen tip: its four texts (0 main caption, 1 second
// caption, 2 main text, 3 second text; empty, never null, when unset) and its flags (bit 0
// a separator before the footer).
class CExtPmScreenTipQuery
{
public:
    virtual ~CExtPmScreenTipQuery() = default;
    virtual LPCTSTR PmGetScreenTipText(int nIndex) const = 0;
    virtual DWORD PmGetScreenTipFlags() const = 0;
    // Its two images (0 main, 1 footer); null when it has none.
    virtual const CExtBitmap* PmGetScreenTipImage(int nIndex) const { (void)nIndex; return nullptr; }
};

// What the paint manager asks of the window that shows a screen tip: its tip style (1: the
// window paints the tip's background itself).
class CExtPmTipWndQuery
{
public:
    virtual ~CExtPmTipWndQuery() = default;
    virtual int PmGetTipStyle() const = 0;
};

// What the paint manager asks of and tells a small button it measures and paints for its
// owner (the quick-access expand button): its rectangle and states, and its new size.
class CExtPmButtonQuery
{
public:
    virtual ~CExtPmButtonQuery() = default;
    virtual RECT PmGetRect() const = 0;
    virtual bool PmIsHover() const { return false; }
    virtual bool PmIsPressed() const { return false; }
    virtual bool PmIsEnabled() const { return true; }
    virtual void PmSetSize(const SIZE& size) = 0;
};

// What the paint manager asks a control (or its parent) that may keep its own background
// colour: the colour, or -1 when it has none and the theme's applies.
class CExtPmOwnBackgroundQuery
{
public:
    virtual ~CExtPmOwnBackgroundQuery() = default;
    virtual COLORREF PmGetOwnBackground() const = 0;
};

// What the paint manager asks of a status bar: its panes (count, item rectangle in client
// coordinates, style bits), the look of each pane (1 a plain section, 2 a section of the
// second look) and its option flags (bit 3: a disabled pane shows no text).
class CExtPmStatusBarQuery
{
public:
    virtual ~CExtPmStatusBarQuery() = default;
    virtual int PmGetPaneCount() const = 0;
    virtual RECT PmGetPaneRect(int nIndex) const = 0;
    virtual UINT PmGetPaneStyle(int nIndex) const = 0;
    virtual int PmGetPaneKind(int nIndex) const { return 1; }
    virtual DWORD PmGetStatusOptions() const { return 0; }
};

class CExtTabItemButton;

// What the paint manager asks of a tab window (a tab strip) about itself and its items:
// the item count, the selected, hovered and pushed items (-1 none), its style bits (0x20
// vertical text the other way, 0x80 grouped, 0x1000 centred text, 0x02000000 no icons),
// its secondary style bits (bit 0 repaint on hover, bit 2 no prefix processing), an item's
// enabled state, visibility and close button, the colours of the bar an item stands for,
// whether it forces its own colours, draws the one-note look, is a dynamic tab window or
// auto-hide area, and its internal flag word.
class CExtPmTabWndQuery
{
public:
    virtual ~CExtPmTabWndQuery() = default;
    virtual int PmTabGetItemCount() const = 0;
    virtual int PmTabGetSelectedIndex() const = 0;
    virtual int PmTabGetHoverIndex() const { return -1; }
    virtual int PmTabGetPushedIndex() const { return -1; }
    // Where the strip lies: 0 top, 1 bottom, 2 left, 3 right.
    virtual int PmTabGetOrientation() const { return 0; }
    virtual DWORD PmTabGetStyle() const { return 0; }
    virtual DWORD PmTabGetStyleEx() const { return 0; }
    virtual bool PmTabIsItemEnabled(int nIndex) const { (void)nIndex; return true; }
    virtual bool PmTabIsItemVisible(int nIndex) const { (void)nIndex; return true; }
    virtual CExtTabItemButton* PmTabGetCloseButton(int nIndex) { (void)nIndex; return nullptr; }
    virtual int PmTabGetCloseButtonState(int nIndex) { (void)nIndex; return 4; }
    virtual RECT PmTabGetCloseButtonRect(int nIndex) const { (void)nIndex; return RECT{0, 0, 0, 0}; }
    // The custom tab colours of the bar an item stands for; false when it has none.
    virtual bool PmTabGetItemCustomColors(int nIndex, COLORREF& clrText, COLORREF& clrBack) const
    {
        (void)nIndex; (void)clrText; (void)clrBack;
        return false;
    }
    virtual bool PmTabQueryForcedColors() const { return false; }
    virtual bool PmTabIsOneNoteLook() const { return false; }
    virtual bool PmTabIsDynamic() const { return false; }
    virtual DWORD PmTabGetInternalFlags() const { return 0; }
};

// The states of a tab-strip button (PaintTabButtonFrame).
enum e_tab_button_state_bits_t
{
    __EXT_TAB_BUTTON_HORIZONTAL = 0x01,
    __EXT_TAB_BUTTON_ENABLED = 0x02,
    __EXT_TAB_BUTTON_HOVER = 0x04,
    __EXT_TAB_BUTTON_PUSHED = 0x08,
    __EXT_TAB_BUTTON_NO_FRAME = 0x10,
};

// State bits of a tab item (PaintTabItem): where its strip lies (top-or-left with
// horizontal: top, bottom, left, right), its states, an item drawn inverted (the opposite
// side, never selected), centred text, and the final flag (the strip's own text colours,
// drawn left to right).
enum e_tab_item_state_bits_t
{
    __EXT_TAB_TOP_OR_LEFT = 0x0001,
    __EXT_TAB_HORIZONTAL = 0x0002,
    __EXT_TAB_SELECTED = 0x0004,
    __EXT_TAB_CENTER_TEXT = 0x0008,
    __EXT_TAB_INVERTED = 0x0010,
    __EXT_TAB_HOT = 0x0020,
    __EXT_TAB_PRESSED = 0x0040,
    __EXT_TAB_ENABLED = 0x0080,
    __EXT_TAB_FINAL = 0x0100,
};

// State bits of a spin button half (PaintSpinButton and the spin painters).
enum e_spin_state_bits_t
{
    __EXT_SPIN_HOT = 0x01,
    __EXT_SPIN_PRESSED = 0x02,
    __EXT_SPIN_ENABLED = 0x04,
    __EXT_SPIN_HORIZONTAL = 0x08,
    __EXT_SPIN_FLAT = 0x10,
    __EXT_SPIN_FRAME_WHEN_FLAT = 0x20,
    __EXT_SPIN_HOT_TRACK = 0x40,
};

// Room around a spin button merged into its buddy's frame (left, top, right, bottom): n
// pixels above, below and on the buddy's side; 2 on the other side when the buddy has
// scroll bars.
void ExtSpinBuddyMargins(RECT& rcMargins, bool bBuddyLeft, bool bBuddyRight, bool bScrollBars,
                         int n);

class CExtPaintManager : public CObject
{
    DECLARE_SERIAL(CExtPaintManager)
public:
    // Sent up a window's parent chain with a PAINTINHERITEDBACKGROUNDDATA* as WPARAM.
    static UINT g_nMsgPaintInheritedBackground;

    // State tables of check boxes and radio buttons, by the record's state index 0..11
    // (3 x group + mark; groups normal, pressed, hot, disabled).
    static int CheckBoxThemeState(int nStateIndex);
    static int RadioButtonThemeState(int nStateIndex);
    static UINT CheckBoxFrameState(int nStateIndex, bool bFlat);
    // Entry of the built-in glyph table that PaintStateGlyph shows for its two flags.
    static int StateGlyphIndex(bool bFirst, bool bSecond);
    // Menu-window answers; defaults for objects that are no popup menu.
    static DWORD MenuStyleOf(CObject* pMenu);
    static bool MenuIsRibbonStyle(CObject* pMenu);
    static bool MenuIsRightToLeft(CObject* pMenu);
    static int MenuLastItemGutterWidth(CObject* pMenu);
    // The icon box of a popup-menu item: 16 x 16 without an icon, else the icon's size, a
    // narrow icon lower than wide getting a square box.
    static SIZE MenuItemIconBoxSize(const CExtCmdIcon* pIcon);
    // Entry of the built-in glyph table for a system command; -1 for other ids.
    static int SysCommandGlyphEntry(UINT nCommandId);

    // Named colour ids of the theme's colour table (1000 and above).
    enum e_color_id
    {
        CLR_3DFACE_OUT = 1000, CLR_3DFACE_IN = 1001, CLR_3DFACE_DISABLED = 1002,
        CLR_3DLIGHT_OUT = 1003, CLR_3DLIGHT_IN = 1004, CLR_3DLIGHT_DISABLED = 1005,
        CLR_3DHILIGHT_OUT = 1006, CLR_3DHILIGHT_IN = 1007, CLR_3DHILIGHT_DISABLED = 1008,
        CLR_3DSHADOW_OUT = 1009, CLR_3DSHADOW_IN = 1010, CLR_3DSHADOW_DISABLED = 1011,
        CLR_3DDKSHADOW_OUT = 1012, CLR_3DDKSHADOW_IN = 1013, CLR_3DDKSHADOW_DISABLED = 1014,
        CLR_TEXT_OUT = 1015, CLR_TEXT_IN = 1016, CLR_TEXT_DISABLED = 1017,
        CLR_MENUTEXT_OUT = 1018, CLR_MENUTEXT_IN = 1019, CLR_MENUTEXT_DISABLED = 1020,
        CLR_ID_1021 = 1021, CLR_ID_1022, CLR_ID_1023, CLR_ID_1024, CLR_ID_1025, CLR_ID_1026,
        CLR_ID_1027, CLR_ID_1028, CLR_ID_1029, CLR_ID_1030, CLR_ID_1031, CLR_ID_1032,
        CLR_ID_1033,
    };

    // Settings a ribbon asks of the paint manager.
    class CExtRibbonCustomSettings
    {
    public:
        virtual ~CExtRibbonCustomSettings() = default;
        virtual int GetDropDownButtonWidth(CExtPaintManager* pPM, CObject* pHelperSrc,
                                           LPARAM lParam);
        virtual void GetCustomSize(SIZE& size);
    };

    CExtPaintManager();
    ~CExtPaintManager() override;

    // A new font (owned by the caller) from the system's non-client metrics: the menu font,
    // or the small-caption font; null when the system does not answer. The menu font takes
    // the resource manager's user-interface face when that is installed, else Tahoma when
    // asked and installed.
    static HFONT CreateNonClientFont(bool bPreferTahoma, bool bSmallCaption);
    void Serialize(CArchive& ar) override;

    // ---- operations, in their fixed order ------------------------------------------
    virtual bool IsDpiScalingOn(int nAxis);
    virtual int ScaleForDpi(int nValue, int nAxis = 2);
    virtual void RecreateFonts();
    virtual UINT GetThemeNameResId();
    virtual int GetStyleCode();
    virtual void PaintControlFace(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void GetControlStateColors(bool bA, bool bB, bool bC, COLORREF& clrText, COLORREF& clrBack, COLORREF& clrBorder, COLORREF& clrFace1, COLORREF& clrFace2, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void GetEditFieldColors(bool bA, bool bB, bool bC, COLORREF& clrText, COLORREF& clrBorder, COLORREF& clrBack1, COLORREF& clrBack2, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool IsThemedColorSchemeActive();
    virtual int GetLunaColorScheme();
    virtual bool IsHighContrastMode();
    virtual void ReservedNotifyA(CArchive& ar);
    // The step count and step time of an animated change of look (kind: 0 hover begins,
    // 1 hover ends, 2 press begins, 3 press ends, 4 selected, 5 unselected) for an object
    // and an animation client; null or zero steps mean no animation.
    virtual CExtAnimationParameters* GetAnimationParameters(int nKind, CObject* pObject = nullptr, CExtAnimationClient* pClient = nullptr, LPARAM lParam = 0);
    virtual void PaintSessionHook(CObject* pObject, LPARAM lParam);
    virtual bool NcFrame_IsSupported(const CWnd* pWnd, LPARAM lParam = 0);
    virtual HRGN NcFrame_GetWindowRegion(const RECT& rcWnd, const CWnd* pWnd, LPARAM lParam = 0);
    virtual int NcFrame_GetCaptionHeight(bool bActive, const CWnd* pWnd, LPARAM lParam = 0);
    virtual void NcFrame_GetBorderRects(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd, LPARAM lParam = 0);
    // Paints the whole non-client area into a DC that covers the window; the rectangles are
    // window-relative, the states 0 hidden or disabled, 1 normal, 2 hot, 3 pressed.
    virtual void NcFrame_Paint(CDC& dc, CExtCmdIcon* pIcon, LPCTSTR strCaption, UINT nDrawTextFlags, const RECT& rcWnd, const RECT& rcClient, const RECT& rcIcon, const RECT& rcText, const RECT& rcHelp, const RECT& rcMinimize, const RECT& rcMaximize, const RECT& rcClose, bool bActive, bool bEnabled, bool bRestore, int nStateHelp, int nStateMinimize, int nStateMaximize, int nStateClose, const CWnd* pWnd, LPARAM lParam = 0);
    // The rectangle of one hit-test area (empty for an unknown code); returns rc.
    virtual RECT& NcFrame_CalcButtonRect(RECT& rc, UINT nHitTest, bool bScreen, bool bResizableH, bool bResizableV, CExtCmdIcon* pIcon, const CWnd* pWnd, const MINMAXINFO* pMinMax = nullptr, LPARAM lParam = 0);
    // The window-relative caption layout: icon, title and the four caption buttons.
    virtual void NcFrame_CalcLayout(CExtCmdIcon* pIcon, LPCTSTR strCaption, UINT nDrawTextFlags, RECT& rcIcon, RECT& rcText, RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximize, RECT& rcClose, const CWnd* pWnd, const MINMAXINFO* pMinMax = nullptr, LPARAM lParam = 0);
    virtual void GetMiniFrameMetrics(int& nBorderH, int& nBorderV, int& nCaption, const CWnd* pWnd = nullptr);
    // The theme's say on a mini frame's client area: pCalcData is the frame's
    // NCCALCSIZE_PARAMS (or a size record for the extra non-client width and height); true
    // when the look computed it itself. The base leaves it to the metrics above.
    virtual bool MiniFrameNcCalcSize(LPVOID pCalcData, CWnd* pMiniFrame, CObject* pBar, LPARAM lParam = 0);
    virtual void GetMiniFrameCaptionRect(RECT& rcCaption, const CWnd* pWnd, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    // Asked when the auto-hide tab text mode is "let the look decide": true shows the texts
    // of every item of an auto-hide strip (the base shows only the selected one's).
    virtual bool IsAutoHideTabTextShown(CWnd* pWnd);
    virtual void NcFrame_ReservedB(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5);
    virtual bool GetMiniFrameButtonRect(RECT& rcButton, const RECT& rcCaption, const CWnd* pWnd, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void GetMiniFrameButtonMargins(RECT& rcMargins, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int ReservedMetricA(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int ReservedMetricB(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int ReservedMetricC(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int ReservedMetricD(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int ReservedMetricE(LPARAM lParam1 = 0, LPARAM lParam2 = 0, LPARAM lParam3 = 0);
    virtual void ReservedSizeA(SIZE& size, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void ReservedNotifyB(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int ReservedMetricF(LPARAM lParam1 = 0, LPARAM lParam2 = 0, LPARAM lParam3 = 0);
    virtual bool ReservedPaintA(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5);
    virtual bool GetThemedPartExtent(SIZE& sizeOut, const SIZE& sizeIn, CObject* pHelperSrc, LPARAM lParam, bool bFlag);
    virtual bool IsThemedPartSupported(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool PaintStatusBarFace(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam = 0);
    virtual bool PaintStatusBarPane(CDC& dc, int nPaneIndex, const RECT& rc, CObject* pBar, LPARAM lParam = 0);
    virtual bool PaintCustomPartA(CDC& dc, const RECT& rc, LPARAM lValue1, LPARAM lValue2, DWORD dwFlags, CObject* pHelperSrc);
    virtual bool IsStatusPaneThemed(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5, LPARAM lParam6);
    // The content of one status pane (icon at the left, then the text in the given DrawText
    // format and colour, -1 for the theme's); false when the theme leaves it to the bar.
    virtual bool PaintStatusPaneContent(CDC& dc, const RECT& rcPane, UINT nPaneStyle, HICON hIcon, LPCTSTR strText, UINT nFormat, COLORREF clrText, CObject* pBar, LPARAM lParam = 0);
    // The separator between a pane and the next one (from the pane's right edge to the next
    // pane's left edge); false when the theme draws none.
    virtual bool PaintStatusPaneSeparator(CDC& dc, int nPane, const RECT& rcPane, int nNextPaneLeft, CObject* pBar, LPARAM lParam = 0);
    virtual bool ReservedPaintB(LPARAM lParam1 = 0, LPARAM lParam2 = 0, LPARAM lParam3 = 0);
    virtual LPARAM ReservedPaintC(LPCVOID pTemplate, CObject* pPage, bool bFlag, LPARAM lParam);
    virtual HFONT CreateMenuFont();
    virtual HFONT CreateSmallCaptionFont();
    virtual void RecreateSysFontsAndBrushes();
    virtual HBRUSH GetBrush(int nColorIndex);
    virtual COLORREF LookupColor(int nColorIndex, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual COLORREF GetMenuFaceColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual COLORREF GetIconTintColor();
    virtual void AdjustBarButtonRect(CObject* pBar, RECT& rcButton);
    virtual int GetBarBorderGap(CObject* pBar);
    virtual bool IsBarGradientBackground(CObject* pBar);
    virtual void InitColorTable();
    virtual void RebuildBrushes();
    virtual void GetFocusRectOffset(SIZE& size);
    virtual bool LoadExpandButtonIcon(CExtCmdIcon& icon, bool bExpanded, bool bLarge);
    virtual void PaintGlyphAt(CDC& dc, int x, int y, const CExtGlyphBitmap& glyph, const COLORREF* pColors);
    virtual void PaintGlyph(CDC& dc, const RECT& rc, const CExtGlyphBitmap& glyph, const COLORREF* pColors);
    virtual void PaintToolbarChildBackground(CDC& dc, CObject* pBar, CObject* pItem, const RECT& rc);
    // Tool-bar rows: the gap between the rows of a multi-row bar, whether the look paints
    // every row as a band of its own and the painter of one band, the room the chevron keeps
    // beside the buttons and the offset added to every button once the bar is laid out.
    virtual int GetBarRowDistance(CObject* pBar);
    virtual bool IsToolBarRowBandPainting(CObject* pBar);
    virtual void PaintToolBarRowBand(CDC& dc, CObject* pBar, int nRow, const RECT& rcBand);
    virtual void GetChevronSpacing(SIZE& size, CObject* pBar = nullptr);
    virtual void GetToolBarButtonOffset(SIZE& size, bool bHorizontal, CObject* pBar = nullptr);
    virtual void PaintToolbarExpandButton(CDC& dc, const RECT& rc, bool bHorizontal, bool bNoSecondGlyph, bool bEnabled, bool bPushed, bool bHover, CObject* pHelperSrc, LPARAM lParam = 0, LPARAM lValue = 0);
    // The chevron's size when the look has one of its own (false: the bar's narrow strip),
    // and whether the chevron's menu opens in the look's combined way (flag 0x20).
    virtual bool MeasureToolbarExpandButton(SIZE& size, SIZE sizeDefault, CDC& dc, bool bHorizontal, CObject* pHelperSrc, LPARAM lParam = 0)
    {
        (void)size; (void)sizeDefault; (void)dc; (void)bHorizontal; (void)pHelperSrc; (void)lParam;
        return false;
    }
    virtual bool QueryChevronMenuOption() { return false; }
    // A bar button's measured size: a hook that may change it (none in the base look) and an
    // extra size added to it (none in the base look).
    virtual void AdjustBarButtonSize(CObject* pButton, SIZE& size) { (void)pButton; (void)size; }
    virtual void GetBarButtonExtraSize(SIZE& size, CObject* pButton, LPARAM lParam = 0)
    {
        (void)pButton; (void)lParam;
        size.cx = size.cy = 0;
    }
    // Drawn under a tool-bar button that paints itself into its open menu (the menu's part
    // that joins the button); nothing in the base look.
    virtual void PaintTrackedButtonBackground(CDC& dc, CObject* pButton, LPARAM lParam = 0);
    // A tool bar's borders (left, top, right, bottom) and gripper sizes when the look supplies
    // them; the base look leaves them to the bar.
    virtual bool QueryBarNcMetrics(RECT& rcBorders, int& nGripperWidth, int& nGripperHeight, CObject* pBar, LPARAM lParam = 0)
    {
        (void)rcBorders; (void)nGripperWidth; (void)nGripperHeight; (void)pBar; (void)lParam;
        return false;
    }
    virtual void PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bPushed, bool bHover, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bTop, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintMenuTearOffButton(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual int GetMenuCheckSize();
    virtual void GetTabColors(COLORREF& clrText, COLORREF& clrBack, COLORREF& clrLight, COLORREF& clrDark, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintTabItem(CDC& dc, const RECT& rc, DWORD dwStates, LPCTSTR strText, CExtCmdIcon* pIcon, HFONT hFont, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool IsTabThemed(CObject* pTabWnd, LPARAM lParam = 0);
    virtual void PaintTabClientArea(CDC& dc, const RECT& rcOuter, const RECT& rcInner, LPARAM lValue, int nEdge, bool bOuterOnly, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintTabStripBackground(CDC& dc, const RECT& rcStrip, const RECT& rcItems, LPARAM lValue1, int nEdge, LPARAM lValue2, CObject* pTabWnd, LPARAM lParam = 0);
    virtual void PaintTabButtonFrame(CDC& dc, const RECT& rc, int nGlyphCode, DWORD dwStates, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintTabNcAreaFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The five colours of a one-note tab item in a state: outer and inner outline, light and
    // dark fill, text.
    virtual void GetOneNoteTabColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrOuter, COLORREF& clrInner, COLORREF& clrLight, COLORREF& clrDark, COLORREF& clrText, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The border of an MDI client next to an MDI tab window: rcPaint is the painted part of
    // the client's non-client ring, rcInner the part left inside the extra margins.
    virtual void PaintMdiClientBorder(CDC& dc, const RECT& rcPaint, const RECT& rcClient, const RECT& rcInner, LPARAM lExtra, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool PaintTabBackground(CDC& dc, LPARAM lValue1, LPARAM lValue2, CObject* pWnd, LPARAM lParam = 0);
    virtual void AdjustTabItemSize(CObject* pTabWnd, bool bHorizontal, SIZE& size);
    virtual void GetTabItemMetrics(CObject* pTabWnd, int& nMetric1, int& nMetric2, int& nMetric3);
    virtual void AdjustTabItemExtent(CObject* pTabWnd, LPARAM lValue, SIZE& size);
    virtual bool GetTabTextOffset(int& nOffset, CObject* pObject1, CObject* pObject2);
    virtual void AdjustTabTextRect(RECT& rcText, LPARAM lValue);
    virtual void PaintBarButtonFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // Places an icon in an area by its alignment (bits 0-1 horizontal 0 left, 1 centre,
    // 2 right; bits 2-4 vertical 4 top, 8 centre, 16 bottom) and margins, and draws it in
    // its state; the icon's and the remaining text's rectangles come back when asked.
    virtual void PaintIcon(CDC& dc, bool bHorizontal, CExtCmdIcon* pIcon, const RECT& rcArea, bool bPushed, bool bEnabled, bool bHover = false, UINT nAlignment = 0, bool bRightToLeft = false, RECT* pRcIcon = nullptr, RECT* pRcText = nullptr, const RECT* pRcMargins = nullptr, COLORREF clrSingle = COLORREF(-1));
    virtual void PaintDockingCaptionButton(CDC& dc, PAINTDOCKINGCAPTIONBUTTONDATA& data);
    virtual void PaintSysCommandGlyph(CDC& dc, UINT nCommandId, const RECT& rc, bool bSelected, bool bPushed, bool bEnabled, COLORREF clrForce = COLORREF(-1));
    virtual int GetDropDownArrowExtent(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual int GetDefaultDropDownArrowExtent(CObject* pHelperSrc, bool bHorizontal);
    virtual void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data);
    virtual void PaintPushButtonDropDown(CDC& dc, PAINTPUSHBUTTONDATA& data);
    virtual void PaintPushButtonInner(CDC& dc, const RECT& rc, PAINTPUSHBUTTONDATA& data);
    virtual void PaintPushButtonText(LPARAM lValue, CDC& dc, const RECT& rc, PAINTPUSHBUTTONDATA& data);
    virtual void GetCheckBoxSize(SIZE& size, CDC& dc, PAINTCHECKRADIODATA& data);
    virtual void GetRadioButtonSize(SIZE& size, CDC& dc, PAINTCHECKRADIODATA& data);
    virtual void PaintCheckRadioText(CDC& dc, PAINTCHECKRADIODATA& data, const SIZE& sizeBox, RECT& rcFocus);
    virtual void PaintCheckBoxBox(CDC& dc, PAINTCHECKRADIODATA& data);
    virtual void PaintRadioButtonBox(CDC& dc, PAINTCHECKRADIODATA& data);
    virtual void PaintCheckBox(CDC& dc, PAINTCHECKRADIODATA& data);
    virtual void PaintRadioButton(CDC& dc, PAINTCHECKRADIODATA& data);
    virtual void GetInsertionMarkSize(SIZE& size);
    virtual void PaintInsertionMark(CDC& dc, const RECT& rc, bool bAtStart, bool bVertical);
    virtual void PaintThickFrame(CDC& dc, const RECT& rc);
    virtual int GetDragThreshold();
    virtual void ReservedPaintD(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5, LPARAM lParam6);
    virtual void PaintMenuItem(CDC& dc, PAINTMENUITEMDATA& data);
    virtual void PaintMenuItemIcon(CDC& dc, PAINTMENUITEMDATA& data);
    virtual void PaintMenuItemInPlaceWnd(CDC& dc, PAINTMENUITEMDATA& data);
    // dwFlags: bit 0 rarely used, bit 1 no background.
    virtual void PaintMenuSeparator(CDC& dc, const RECT& rc, int nGutterWidth, DWORD dwFlags, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The customize insertion marker between menu items, drawn in the line rectangle.
    virtual void PaintMenuDropMarker(CDC& dc, const RECT& rcLine, bool bHorizontal = true, LPARAM lParam = 0);
    // The frame around a menu item that is selected or dragged in customize mode.
    virtual void PaintMenuCustomizeFrame(CDC& dc, const RECT& rc);
    // The grip of a resizable item in customize mode (6 x 6); half its width (at least 2)
    // is the edge zone in which the item is resized.
    virtual SIZE GetItemGripMetrics();
    virtual void PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintGripper(CDC& dc, PAINTGRIPPERDATA& data);
    virtual void PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data);
    virtual void PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data);
    virtual void PaintComboFrame(CDC& dc, PAINTCOMBOFRAMEDATA& data);
    virtual int GetDropDownButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual int GetSpinButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void GetMenuItemMargins(RECT& rcMargins, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetMenuItemTextHeight(bool bBold = false);
    virtual int GetMenuIconGap();
    virtual int GetMenuTextGap();
    virtual int GetMenuGutterOffset();
    virtual void GetMenuBorderMetrics(RECT& rcBorders, CObject* pMenu = nullptr, LPARAM lParam = 0);
    virtual DWORD GetMenuSideBarExtent(int& nExtent1, int& nExtent2, CObject* pMenu, LPARAM lParam = 0);
    virtual void PaintMenuSideArea(CDC& dc, const RECT& rc, CObject* pMenu, LPARAM lParam = 0);
    virtual HFONT GetMenuCaptionFont(CObject* pMenu = nullptr, LPARAM lParam = 0);
    virtual void MeasureMenuCaption(SIZE& size, CDC& dc, LPCTSTR strText, CObject* pMenu = nullptr, LPARAM lParam = 0);
    virtual void PaintMenuCaption(CDC& dc, const RECT& rc, LPCTSTR strText, CObject* pMenu = nullptr, LPARAM lParam = 0);
    virtual void PaintMenuBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void ClipMenuCorners(CObject* pMenu, CDC& dc, bool bFlag, LPARAM lValue);
    virtual bool IsObjectThemed(CObject* pObject);
    virtual bool IsFlatLookOption();
    virtual void PaintMenuBorderWithGap(CDC& dc, const RECT& rc, const RECT& rcOwner, int nSide, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintControlBarBorders(CDC& dc, PAINTSTATUSPANEDATA& data);
    virtual int GetDockMarkerStyle();
    virtual int GetDockMarkerStyleAlt();
    virtual bool PaintInheritedBackground(bool bClient, CDC& dc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool IsInheritedBackgroundOn();
    virtual int CanInheritBackground(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool ShouldInheritBackground(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool PaintDockAreaBackground(bool bClient, CDC& dc, const RECT& rc, const RECT& rcEntire, LPARAM lParam = 0);
    virtual bool PaintDockBarBackground(bool bClient, CDC& dc, CWnd* pWnd, LPARAM lParam = 0);
    virtual bool PaintClientBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0);
    virtual void PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam = 0);
    // Docked bars: the dock-area background is the theme's (false when it has none); the
    // margins of caption texts; a caption button the theme places itself (true); one resize
    // strip; the client rectangle of a fixed bar inside its border.
    virtual bool CanPaintDockBarBackground(CWnd* pWnd);
    virtual void GetCaptionTextMargins(RECT* pMargins, CObject* pBar, LPARAM lParam = 0);
    virtual bool LayoutCaptionButton(RECT& rcButton, const RECT& rcCaption, CObject* pButton,
                                     CObject* pPrevButton, LPARAM lParam = 0);
    virtual void PaintResizerStrip(CDC& dc, const RECT& rc, bool bHorz, CObject* pBar, LPARAM lParam = 0);
    virtual void FixedBarNcCalcSize(CObject* pBar, RECT& rcClient, bool bDockedVertically);
    // The background of a tabbed work area (the band a tab window stands on); pWnd may be
    // null. The base look fills it with the button face colour.
    virtual void PaintWorkAreaBackground(CDC& dc, const RECT& rc, CWnd* pWnd, LPARAM lParam = 0);
    // Lets a theme supply a control's caption font (hFont in and out); true when it did.
    virtual bool AdjustControlFont(HFONT& hFont, CWnd* pWnd, LPARAM lParam = 0);
    // Whether a value occurs in a list of values (a linear search over the copy).
    static bool IsPointInSortedRange(std::vector<int> arrValues, int nValue);
    // The skin variants with a dark look, and the second set of variants (0, 4, 6, 26).
    static bool IsDarkSkinVariant(int nVariant);
    static bool IsSkinVariantInSecondSet(int nVariant);
    // The width and height of a bar's resize strips and of its gripper; a negative answer
    // leaves them to the bar (the system's frame widths, capped at 4, and the small caption
    // height + 1).
    virtual int GetBarSeparatorWidth(CObject* pBar, LPARAM lParam = 0);
    virtual int GetBarSeparatorHeight(CObject* pBar, LPARAM lParam = 0);
    virtual int GetBarGripperWidth(CObject* pBar, LPARAM lParam = 0);
    virtual int GetBarGripperHeight(CObject* pBar, LPARAM lParam = 0);
    // The client area of a dock bar: nothing for an empty or hidden rectangle, the inherited
    // background when a parent paints it, else the theme's dock-area look.
    virtual void PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBar, LPARAM lParam = 0);
    // A toolbar that lets its parent paint its face (bar flag bit 3) gets the inherited
    // background; true when that painted the bar.
    bool PaintToolBarInheritedFace(CDC& dc, CObject* pBar, LPARAM lParam);
    virtual void PaintDockSiteBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // An icon-and-caption button: the face around the icon by state, the icon, the caption
    // inside its bounds (or the info box around the caption alone).
    virtual void PaintIconTextButton(CDC& dc, PAINTICONTEXTBUTTONDATA& data);
    virtual void OnSysColorChange();
    virtual void OnSettingChange(UINT nFlags, LPCTSTR strSection, LPARAM lParam = 0);
    virtual void OnDisplayChange(INT nBitsPerPixel, CPoint ptSize, LPARAM lParam = 0);
    virtual void OnThemeChanged(WPARAM wParam, LPARAM lParam, LPARAM lValue = 0);
    virtual bool ReservedBoolA(CArchive& ar, bool bEnableThrowExceptions);
    virtual void GetShadowOffset(SIZE& size, LPARAM lParam = 0);
    virtual void PaintToolbarTextField(CDC& dc, PAINTTOOLBARTEXTFIELDDATA& data);
    virtual COLORREF GetIconDisabledTintColor();
    virtual double GetIconDisabledLightness();
    // Builds the icon's disabled image; false when the icon is empty or keeps its own.
    virtual bool GenerateDisabledIcon(CExtCmdIcon& icon);
    virtual void GetBarCornerRounding(SIZE& size);
    virtual void GetMenuMinIconSize(SIZE& size, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void PaintStatusPane(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual int GetDefaultGapV();
    virtual int GetDefaultRowHeightV();
    virtual int GetDefaultItemHeightV();
    virtual void PaintPopupBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr);
    virtual void PaintThinSunkenBorder(CDC& dc, const RECT& rc);
    virtual void PaintPopupCaptionItem(CDC& dc, const RECT& rc, DWORD dwStates, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintPopupText(CDC& dc, const RECT& rc, LPCTSTR strText, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintPopupCaption(CDC& dc, const RECT& rc, LPCTSTR strText, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintIconWithCaption(CDC& dc, const RECT& rc, LPCTSTR strText, CExtCmdIcon* pIcon, bool bDrawText, bool bSwitchB, bool bPushed, bool bHover, bool bSwitchE, COLORREF clrText = COLORREF(-1));
    virtual void PaintTextInRect(CDC& dc, const RECT& rc, LPCTSTR strText);
    virtual void PaintBoldCaptionText(CDC& dc, const RECT& rc, LPCTSTR strText, bool bSwitchB, bool bSwitchC, bool bSwitchD, bool bSwitchE, COLORREF clrText = COLORREF(-1));
    virtual void PaintTextInRectAlt(CDC& dc, const RECT& rc, LPCTSTR strText);
    virtual void PaintPopupTitle(CDC& dc, const RECT& rc, LPCTSTR strText);
    virtual void PaintPopupSizeGrip(CDC& dc, const RECT& rc, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void PaintResizeGripGlyph(CDC& dc, const RECT& rc);
    virtual void PaintSeparatorLine(CDC& dc, const RECT& rc, bool bWithGrip);
    virtual void PaintDottedGrip(CDC& dc, const RECT& rc, LPARAM lValue = 0);
    // A row of nCount 2 x 2 dots, 4 pixels apart, centred across the rectangle and moved
    // down by the vertical offset, each over its shadow one pixel to the lower right.
    virtual void PaintDotRow(CDC& dc, const RECT& rc, COLORREF clrDot, COLORREF clrShadow, int nVerticalOffset, int nCount);
    virtual void PaintSimplePushButton(CDC& dc, const RECT& rc, LPARAM lUnused, LPCTSTR strText, bool bSwitch1, bool bSwitch7, bool bPushed, bool bHover, HFONT hFont, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintShadowRect(CDC& dc, const RECT& rc, LPARAM lUnused1 = 0, LPARAM lUnused2 = 0);
    virtual void PaintWindowAreaBackground(CDC& dc, const RECT& rcOuter, const RECT& rcInner, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintDeepSunkenFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The classic looks read only the device context, the two rectangles, the requesting
    // object and the caller value; the other values are for themes that draw more.
    virtual void PaintRaisedFrameAndFace(LPARAM lValue1, LPARAM lValue2, CDC& dc, LPARAM lValue3, LPARAM lValue4, const RECT& rcOuter, const RECT& rcInner, LPARAM lValue5, LPARAM lValue6, LPARAM lValue7, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintPopupFrame(CDC& dc, const RECT& rcOuter, const RECT& rcInner, LPARAM lValue = 0);
    virtual void GetSpinButtonMargins(RECT& rcMargins, bool bBuddyLeft, bool bBuddyRight, bool bHorizontal);
    // The trackbar parts; true when painted (false leaves the part to the trackbar).
    virtual bool PaintSliderChannel(CDC& dc, const RECT& rc, bool bHorizontal, bool bEnabled, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorizontal, bool bLeftTop, bool bBoth, bool bRightBottom, bool bEnabled, bool bPushed, bool bFocused, bool bHover, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool PaintSliderTics(CDC& dc, const RECT& rc, bool bHorizontal, bool bEnabled, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintSpinFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintSpinArrowButton(CDC& dc, const RECT& rc, DWORD dwStates, CObject* pHelperSrc = nullptr);
    virtual bool PaintSpinBackground(CDC& dc, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetSpinButtonWidthV(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual int GetSpinButtonHeightV(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void GetSliderThumbMargins(RECT& rcMargins, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void GetSliderChannelMargins(RECT& rcMargins, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void PaintSpinButtonHalf(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates, CObject* pHelperSrc = nullptr);
    virtual void PaintComboSpinButton(CDC& dc, const RECT& rc, DWORD dwStates, CObject* pHelperSrc = nullptr);
    virtual CObject* CreateDockMarker(int nMarkerType);
    virtual bool CreateDockMarkerWindows(CWnd* pParent, int nKind, const RECT& rcArea, CObject* pWindowList, int nStyle, CObject* pBar);
    // One dock marker over its pictures: its client rectangle, its position (0-3 the sides,
    // 4 a compass, 8 the tab marker), hovered or not, and the marker window.
    virtual void PaintDockMarker(CDC& dc, const RECT& rc, int nPosition, bool bHover, CWnd* pMarkerWnd,
                                 LPARAM lParam = 0);
    virtual void GetDockMarkerMargins(RECT& rcMargins);
    virtual BYTE GetDockMarkerAlpha(bool bHover, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual bool IsDockMarkerStyle2008(LPARAM lValue = 0);
    // The theme's colour adjustment of a marker's pictures (normal and hovered, each with its
    // key colour) at the screen's colour depth.
    virtual void AdjustDockMarkerBitmaps(int nKind, CExtBitmap& bmpNormal, COLORREF clrNormalKey,
                                         CExtBitmap& bmpHover, COLORREF clrHoverKey);
    virtual void PaintDockHighlightPixels(COLORREF* pPixels, const SIZE& size, DWORD dwFlags, const RECT* pAreas, const COLORREF* pColors, int nBorderWidth);
    // The translucent drop preview pushed into a layered window (fill and border -1: the
    // theme's colours); false when the window cannot take it.
    virtual bool PaintDockHighlightWindow(HWND hWnd, int nWidth, int nHeight, bool bUseAreas, bool bReverse,
                                          const RECT* pArea1, const RECT* pArea2, COLORREF clrFill,
                                          COLORREF clrBorder, int nBorderWidth);
    virtual void PaintBarButtonBackground(CDC& dc, CObject* pBarButton, LPARAM lParam = 0);
    virtual COLORREF QueryControlTextColor(CDC& dc, bool bEnabled, bool bFocused, bool bHover, bool bPushed, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintGroupBoxFrame(CDC& dc, const RECT& rc, COLORREF clrFrame, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintGroupBoxCaption(CDC& dc, LPCTSTR strText, COLORREF clrText, HFONT hFont, const RECT& rc, DWORD dwFlags, CObject* pHelperSrc = nullptr);
    // The six metrics of a toolkit scroll bar (horizontal bar height, vertical bar width,
    // horizontal and vertical button lengths, minimal horizontal and vertical thumbs);
    // false leaves the bar with the system values.
    virtual bool GetScrollBarMetrics(int& nHorzBarHeight, int& nVertBarWidth, int& nHorzButtonWidth, int& nVertButtonHeight, int& nHorzThumbMin, int& nVertThumbMin, CObject* pScrollBar, LPARAM lParam = 0);
    virtual void PaintScrollBar(CDC& dc, PAINTSCROLLBARDATA& data);
    // Small bar elements: the border of a container's client area, the background of a bar
    // area, a small arrow button (glyph pointing to the start or the end) and the sizing grip
    // of a status bar or resizable popup.
    virtual void PaintContainerBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintAreaBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintArrowButton(CDC& dc, bool bHorizontal, const RECT& rc, bool bToStart, bool bHover, bool bPressed, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual LRESULT ForwardToObject(LPARAM lValue, CExtPaintManagerClient* pObject);
    virtual SCROLLBARSKINDATA* GetScrollBarSkinData(bool bHorizontal, CObject* pBarWnd, LPARAM lParam = 0, bool bAlternateSet = false);
    // nType: 0 push button, 1 drop-down, 2 up, 3 down, 4 filter, 5 clear filter. dwFlags
    // 0x10000 hides the push button's glyph, 0x20000 the drop-down arrow.
    virtual bool PaintInPlaceButton(CDC& dc, const RECT& rc, int nType, bool bPushed, bool bHover, bool bFocused, bool bEnabled, COLORREF clrFace, COLORREF clrLight, COLORREF clrDark, COLORREF clrBackground, COLORREF clrGlyph, DWORD dwFlags, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual bool PaintStateGlyph(CDC& dc, const RECT& rc, bool bFlag1, bool bFlag2, const COLORREF* pColors, LPARAM lValue1 = 0, LPARAM lValue2 = 0);
    virtual bool PaintCustomPartB(CDC& dc, const RECT& rc, LPARAM lValue1, LPARAM lValue2, int nType, DWORD dwFlags, CObject* pHelperSrc);
    virtual int ReservedMetricG(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6, LPARAM l7, LPARAM l8, LPARAM l9, LPARAM l10);
    virtual bool PaintHeaderItemBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0);
    // A grid window's outer area (column and row -1) or one of its outer cells (sides -1, 0,
    // +1 as the grid counts them), offered before the grid paints it itself; true when painted
    // here, and the grid then stops. The base and the classic themes leave it to the grid.
    virtual bool PaintGridArea(CDC& dc, const RECT& rc, LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide,
                               DWORD dwAreaFlags, DWORD dwPaintFlags, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual bool PaintHeaderSortArrow(CDC& dc, const RECT& rc, bool bAscending);
    virtual bool PaintHeaderText(CDC& dc, const RECT& rc, LPCTSTR strText, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual COLORREF GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags);
    virtual int ReservedMetricH(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual bool ReservedPaintE(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4);
    virtual bool ReservedBoolB();
    // A ribbon joined to its frame's caption: the frame's glass record (left, right, top,
    // bottom) grows by the bar's tab row at the top when the look integrates the ribbon
    // with the frame; true when it changed it.
    virtual bool AdjustRibbonFrameMetrics(CObject* pRibbonBar, MARGINS& frame, LPARAM lParam = 0);
    virtual bool IsRibbonFrameIntegrated();
    virtual int GetRibbonPageAltHeight(CObject* pRibbonPage, LPARAM lParam = 0);
    virtual void PaintRibbonBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0);
    // The height of a ribbon group (content and caption line) for a button or page: three
    // lines of the ribbon font and the room around them, less the caption line on a page
    // whose group captions are hidden.
    virtual int GetRibbonGroupCaptionHeight(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // Whether the groups of the button's page (or of the page itself) show no caption: a page
    // inside a ribbon popup that does not keep its captions, in a look that hides them there.
    bool AreRibbonGroupCaptionsHidden(CObject* pButtonOrPage);
    // Where the text of a large ribbon button begins: its rectangle below the icon's room.
    virtual void CalcRibbonLargeTextRect(RECT& rc, CObject* pButton, LPARAM lParam = 0);
    // The margins (left, top, right, bottom) inside a ribbon popup window.
    virtual void GetRibbonPopupMargins(RECT& rcMargins, CObject* pPopup, LPARAM lParam = 0);
    virtual int GetRibbonGroupTextGap(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetRibbonButtonTextLines(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetRibbonCollapsedLevel(LPARAM lParam1 = 0, LPARAM lParam2 = 0, LPARAM lParam3 = 0);
    virtual void GetRibbonNodeLayout(RECT& rcCodes, CObject* pNode, LPARAM lParam = 0);
    virtual void GetRibbonIconSize(SIZE& size, CObject* pNode, int nSizeClass, LPARAM lParam = 0);
    // The size of a ribbon button's drop-down arrow.
    virtual void GetRibbonButtonMargins(SIZE& size, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetRibbonButtonGap(CObject* pNode, int nSizeClass, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    // The space kept around a ribbon button (left, top, right, bottom; unscaled), by its class
    // and the group that holds it.
    virtual void GetRibbonButtonOuterMargins(RECT& rcSpacing, CObject* pButton, LPARAM lParam = 0);
    // Paints a bar button that sits on a ribbon (frame, icon and text) from its push-button record.
    virtual void PaintRibbonButton(CDC& dc, PAINTPUSHBUTTONDATA& data);
    // A ribbon button's text and drop-down arrow in the DC's font and text colour: the text
    // split into lines at line feeds (never wrapped), empty lines dropped; the arrow is the
    // bitmap (may be null; at 96 DPI only) or the stock arrow glyph.
    virtual void PaintRibbonButtonText(CDC& dc, LPCTSTR strText, const RECT& rc, UINT nDtFlags,
                                       bool bDropDown, CExtBitmap* pArrow,
                                       CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // An icon-only ribbon button; false when the caller paints it itself.
    virtual bool PaintRibbonIconButton(CDC& dc, const RECT& rc, CObject* pButton,
                                       LPARAM lParam = 0);
    // The size of a bar button on a ribbon at a layout level (-1: its current level).
    virtual void MeasureRibbonButton(SIZE& size, CDC& dc, int nLevel, CObject* pButton, LPARAM lParam = 0);
    // Lays out the parts of a bar button on a ribbon; returns the argument it passes on.
    virtual LPARAM LayoutRibbonButton(LPARAM lParamArg, CObject* pButton, LPARAM lParam = 0);
    // The height of a group's caption line (0 on a page whose group captions are hidden).
    virtual int GetRibbonTextLineHeight(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool IsRibbonThemed(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    // The icon a collapsed group or an icon-only ribbon button shows, from its command node;
    // null without one.
    virtual CExtCmdIcon* GetRibbonButtonIcon(CObject* pNode, LPARAM lParam = 0);
    virtual void PaintRibbonGroupButton(CObject* pRecord, LPARAM lParam1 = 0, LPARAM lParam2 = 0, HBITMAP hBitmap = nullptr);
    virtual void PaintRibbonGroup(CDC& dc, CObject* pGroup, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool PaintRibbonGroupFrame(CObject* pRecord, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void GetRibbonGroupSpacing(RECT& rcSpacing, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void PaintRibbonGroupBackground(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam = 0);
    virtual void PaintRibbonSeparator(CDC& dc, const RECT& rc, bool bHorizontal, LPARAM lParam = 0);
    virtual bool IsRibbonQuickAccessBelow();
    virtual void GetRibbonPageMargins(RECT& rcMargins, CObject* pPage, LPARAM lParam = 0);
    virtual void PaintRibbonPage(CDC& dc, CObject* pRecord);
    virtual void GetRibbonTabMargins(RECT& rcMargins, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual bool IsRibbonTabThemed(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The quick access buttons: their left edge in the caption, the height of their band
    // below the ribbon (asked through the page), the row layout of that band, its
    // painting, each button's rectangle, the space after the last button and the buttons'
    // offset from the top (the last two for the bar's own caption test as the flag).
    virtual int GetRibbonTabExtraWidth(CObject* pRibbon, LPARAM lParam = 0);
    virtual int GetRibbonTextGap(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    // How a ribbon bar lays out the row of its quick access buttons below the ribbon: 0 from
    // the left edge; any other answer first narrows the row by 2 pixels at each end, and 1
    // then places the buttons from the right edge.
    virtual int GetRibbonPageMetric(CObject* pRibbonPage, LPARAM lParam = 0);
    // The band of the quick access buttons below the ribbon (the base leaves it to the page's
    // background).
    virtual void PaintRibbonQuickAccessBand(CDC& dc, int nLeft, int nTop, int nRight, int nBottom, CObject* pRibbonPage, LPARAM lParam = 0);
    virtual void AdjustRibbonQuickAccessButtonRect(CObject* pButton, RECT& rcButton, LPARAM lParam = 0);
    virtual int GetRibbonContextTabHeight(LPARAM lParam1 = 0, LPARAM lParam2 = 0, LPARAM lParam3 = 0);
    virtual int GetRibbonTabState(bool bFlag, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual HFONT GetRibbonCaptionFont(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintRibbonTabItem(CDC& dc, const RECT& rc, DWORD dwStates, LPCTSTR strText, HFONT hFont, COLORREF clrText, COLORREF clrBack, CObject* pHelperSrc = nullptr);
    virtual void PaintRibbonTabBackground(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6);
    virtual int GetRibbonTabHeight(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual HFONT GetRibbonGroupTextFont(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual HFONT GetRibbonButtonTextFont(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintRibbonQuickAccessBar(CDC& dc, const RECT& rcBar, const RECT& rcButtons, LPARAM lParam1 = 0, LPARAM lParam2 = 0, CObject* pHelperSrc = nullptr);
    // The ribbon's caption title as plain text, from a CExtPmRibbonCaptionTextData record
    // (ExtPaintRibbonCaption.h): document part and application part in two colours.
    virtual void PaintRibbonFileMenu(CObject* pRecord);
    // The DrawText format of the ribbon's caption title (lParam1: the ribbon bar): single
    // line, centred both ways.
    virtual int GetRibbonFileMenuItemHeight(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void PaintRibbonFileMenuBackground(const RECT& rc, CObject* pRecord, LPARAM lParam = 0);
    // A command button at the foot of the file menu from a CExtPmRibbonFileMenuButtonData
    // record: painted, or measured when the record has no DC; returns the width (measuring)
    // or what the push-button painter answers.
    virtual int PaintRibbonFileMenuItem(CObject* pRecord, CExtCmdIcon* pIcon, LPCTSTR strText, LPARAM lParam = 0);
    virtual bool IsRibbonOptionOn();
    virtual bool IsRibbonBackstageSupported();
    // Whether the groups of a page inside a ribbon popup keep their captions although the
    // page does not ask for them (no here; the native and the skinned looks answer yes
    // outside high contrast, and their pages draw flat).
    virtual bool IsRibbonPageFlat(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // Three yes/no questions of the ribbon area that the skinned looks answer: whether the
    // tab strip gets its own background, whether the gap between two neighbouring tool groups
    // of one row gets a separator, and whether a separator follows the quick access bar.
    virtual bool IsRibbonTabStripFilled();
    virtual bool IsRibbonToolGroupGapSeparated();
    virtual bool IsRibbonQuickAccessSeparated();
    virtual int GetRibbonFileButtonHeight();
    // The ribbon's file button (pRecord); false when nothing was drawn (the base look).
    virtual bool PaintRibbonFileButton(CDC& dc, CObject* pRecord, LPARAM lParam = 0);
    // The frame's icon and title drawn by a ribbon bar on its composited frame's caption
    // (lIgnored is not read; nothing happens unless bPaint is set and the text is not empty).
    virtual void PaintRibbonFrameCaption(CDC& dc, bool bActive, LPARAM lIgnored, bool bPaint,
                                         const RECT* pRcCaption, LPCTSTR strCaption,
                                         CObject* pRibbonBar, LPARAM lParam = 0);
    // Gives the ribbon's file button its size and place; false leaves the layout to the bar.
    virtual bool LayoutRibbonFileButton(CDC& dc, LPARAM lParam1, CObject* pFileButton, LPARAM lParam2 = 0);
    virtual bool PaintRibbonGalleryThemed(CDC& dc, CObject* pRecord1, CObject* pRecord2);
    virtual bool MeasureRibbonQuickAccessExpandButton(CObject* pHelperSrc, CObject* pExpandButton, LPARAM lParam = 0);
    virtual bool PaintRibbonQuickAccessExpandButton(CDC& dc, CObject* pExpandButton, LPARAM lParam = 0);
    virtual void GetRibbonQuickAccessExpandButtonPadding(SIZE& size, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual bool IsRibbonDialogLauncherVisible(CObject* pLauncherButton, LPARAM lParam = 0);
    virtual void GetRibbonDialogLauncherSize(SIZE& size, CObject* pLauncherButton, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void PaintRibbonDialogLauncher(CDC& dc, CObject* pLauncherButton, LPARAM lParam = 0);
    // ---- galleries and tool boxes (ExtPaintManagerGallery.cpp) ----
    // A tool box or ribbon gallery (pGalleryWnd) asks these for its items (pItem), its
    // background, its client rectangle and the side buttons of the gallery's in-place scroll
    // bar; the objects answer ExtPaintGalleryQuery.h. The font: null for the tool box's own.
    virtual HFONT GetGalleryItemFont(CObject* pGalleryWnd, CObject* pItem, LPARAM lParam = 0);
    // The size of an item: (-1, -1) for no preference (the tool box measures it itself).
    // Without a DC the screen's is used.
    virtual void GetGalleryItemSize(SIZE& size, CDC* pDC = nullptr, CObject* pGalleryWnd = nullptr, CObject* pItem = nullptr, LPARAM lParam = 0);
    // One item; false: the tool box paints it itself.
    virtual bool PaintGalleryItem(CDC& dc, CObject* pGalleryWnd, const RECT& rc, CObject* pItem, LPARAM lParam = 0);
    // The window's background (the four values are not read); true when painted.
    virtual bool PaintGalleryBackground(CDC& dc, const RECT& rc, LPARAM lParam1 = 0, LPARAM lParam2 = 0, LPARAM lParam3 = 0, LPARAM lParam4 = 0, CObject* pGalleryWnd = nullptr, LPARAM lParam = 0);
    // An in-ribbon gallery with its scroll bar window gives up 1 px at the left, top and
    // bottom of its client rectangle (for its frame).
    virtual void AdjustGalleryRect(RECT& rc, CObject* pGalleryWnd, LPARAM lParam = 0);
    // The three side buttons of a gallery's in-place scroll bar: up, down, open the popup.
    // Returns the bottom of the last button the skins drew (0 when none was).
    virtual int PaintRibbonGalleryScrollBar(CDC& dc, CObject* pScrollBarWnd, LPARAM lParam = 0);
    virtual void PaintRibbonCaptionRegion(HRGN hRgn, const RECT& rc, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual bool PaintRibbonSystemButton(CDC& dc, const RECT& rc, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetRibbonCaptionHeightExtra(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetRibbonCaptionTextAlign(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    // The ribbon's caption, quick access bar and file button beyond the operations above.
    // Whether a contextual tab gets a frame (no here).
    virtual bool IsRibbonContextualTabFramed(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The text colour of a ribbon tab (pTab: its tab button); -1 leaves the tab its own
    // colour (here).
    virtual COLORREF GetRibbonTabTextColor(CObject* pTab = nullptr, LPARAM lParam = 0);
    // The file button's window region and the region its hot state reacts in, for the window
    // that shows it; null when the look has no shaped file button. The caller owns the
    // returned region.
    virtual HRGN GetRibbonFileButtonRegion(CWnd* pWnd, LPARAM lParam = 0);
    virtual HRGN GetRibbonFileButtonHotRegion(CWnd* pWnd, LPARAM lParam = 0);
    // The rectangle of the caption title a ribbon bar draws into its skinned frame, before the
    // title is painted (unchanged here).
    virtual void AdjustRibbonCaptionTextRect(RECT& rc, CObject* pRibbonBar, LPARAM lParam = 0);
    // Whether the look draws the ribbon into its frame's caption (no here).
    virtual bool IsRibbonCaptionIntegrationOn();
    // How far the quick access bar moves down in the caption (0 here).
    virtual int GetRibbonQuickAccessBarOffset(CObject* pRibbonBar, LPARAM lParam = 0);
    // The ellipsis button of bars: its size (17 x 15, scaled, here) and its painting (a push
    // button showing "...", here).
    virtual void GetBarEllipsisButtonSize(SIZE& size, CObject* pButton, LPARAM lParam = 0);
    virtual void PaintBarEllipsisButton(CDC& dc, CObject* pButton, LPARAM lParam = 0);
    // Tip windows (the menu tip, key tips, screen tips): the look may cut the window's
    // region (a rectangle of rcWnd, the shadow nShadowSize wide at the right and bottom;
    // bKeepCorner keeps the bottom-right pixel), paint the background (false: the tip paints
    // its info-colour background itself; bBalloon for balloon tips), give the font (null: the
    // tip's own font or the look's normal font) and the text colour (-1: COLOR_INFOTEXT).
    // The base look changes and paints nothing.
    virtual void AdjustTipWindowRegion(HRGN hRgn, const RECT& rcWnd, bool bKeepCorner, int nShadowSize, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual bool PaintTipWindowBackground(CDC& dc, const RECT& rc, bool bBalloon, CObject* pTipWnd = nullptr, LPARAM lParam = 0);
    virtual HFONT GetTipWindowFont(CObject* pTipWnd = nullptr, LPARAM lParam = 0);
    virtual COLORREF GetTipWindowTextColor(CObject* pTipWnd = nullptr, LPARAM lParam = 0);
    // True when the theme drew the whole progress bar; false leaves it to the control.
    virtual bool PaintProgressBar(CDC& dc, PAINTPROGRESSDATA& data);
    virtual HFONT GetScreenTipFont(bool bBold, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void GetScreenTipMargins(RECT& rcMargins, CObject* pScreenTip, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void GetScreenTipIconMargins(RECT& rcMargins, bool bFlag, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void GetScreenTipTextMargins(RECT& rcMargins, bool bFlag, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetScreenTipSeparatorHeight(CObject* pScreenTip, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual COLORREF GetScreenTipTextColor(LPARAM lParam1 = 0, LPARAM lParam2 = 0, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void MeasureScreenTip(SIZE& size, CDC& dc, CObject* pText1, CObject* pText2, CObject* pText3);
    virtual void PaintScreenTipBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintScreenTip(CDC& dc, const RECT& rc, CObject* pText1, CObject* pText2, CObject* pText3);
    virtual void PaintPageContainerBackground(PAINTPAGECONTAINERDATA data);
    virtual void PaintPageContainerScrollArea(PAINTPAGECONTAINERSCROLLDATA data);
    virtual void PaintPageContainerScrollThumb(PAINTPAGECONTAINERSCROLLDATA data);
    virtual void PaintPageContainerItemFocus(PAINTPAGECONTAINERFOCUSDATA data);
    virtual void PaintPageContainerReserved(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6, LPARAM l7, LPARAM l8, LPARAM l9, LPARAM l10, LPARAM l11, LPARAM l12, LPARAM l13, LPARAM l14, LPARAM l15, LPARAM l16);
    virtual void PaintPageContainerItemButton(PAINTPAGECONTAINERDATA data);
    virtual void PaintPageContainerItem(PAINTPAGECONTAINERDATA data);
    virtual void PaintHeaderBackground(CDC& dc, const RECT& rc, CWnd* pWnd = nullptr, LPARAM lParam = 0);
    virtual void GetHeaderItemMargins(RECT& rcMargins, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual void PaintHeaderItem(CObject* pRecord);
    virtual void GetHeaderGlyphSize(int& nWidth, int& nHeight, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetHeaderIconGap(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetHeaderTextGap(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetHeaderSortGap(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    virtual int GetHeaderSeparatorWidth(LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    // The owner-painted column header of lists: its background, the margins of an item (left,
    // top, right, bottom), one item with all its parts (the rectangles the header laid out,
    // sort state, icons, hot, pressed and whether the item button is the hot or pressed part),
    // the margins inside an item button, the gaps before the sort arrow and after the icon and
    // the width of the sort arrow. Each takes the item, the header's item count and the header,
    // so a look may vary by item.
    virtual void PaintHeaderCtrlBackground(CDC& dc, const RECT& rc, CWnd* pHeader, LPARAM lParam = 0);
    virtual void HeaderCtrlGetItemMargins(RECT& rcMargins, int nItem, int nCount, CWnd* pHeader, LPARAM lParam = 0);
    virtual void PaintHeaderCtrlItem(CDC& dc, const RECT& rcItem, const RECT& rcContent, const RECT& rcIcon,
                                     const RECT& rcText, const RECT& rcSortArrow, const RECT& rcButton,
                                     const RECT& rcButtonIcon, bool bSorted, bool bAscending, int nItem,
                                     int nCount, CExtCmdIcon* pIconItem, CExtCmdIcon* pIconButton, bool bHot,
                                     bool bPressed, bool bButtonHotOrPressed, LPCTSTR strText, CWnd* pHeader,
                                     LPARAM lParam = 0);
    virtual void HeaderCtrlGetButtonMargins(int& nLeft, int& nRight, int nItem, int nCount, CWnd* pHeader, LPARAM lParam = 0);
    virtual int HeaderCtrlGetSortArrowGap(int nItem, int nCount, CWnd* pHeader, LPARAM lParam = 0);
    virtual int HeaderCtrlGetIconGap(int nItem, int nCount, CWnd* pHeader, LPARAM lParam = 0);
    virtual int HeaderCtrlGetSortArrowWidth(int nItem, int nCount, CWnd* pHeader, LPARAM lParam = 0);
    // One tab item of a tab strip: the items area (the span of shared gradients), where the
    // strip lies, the item's states, its rectangle, measured text size, font, text and icon,
    // the tab window (or bar button) and the item index, five forced colours (-1: the
    // theme's: text, background, light border, dark border, separator) and whether the text
    // is drawn on a composited surface.
    virtual void PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft, bool bHorizontal, bool bSelected, bool bCentered, bool bGrouped, bool bInGroupActive, bool bInvertedVerticalText, const RECT& rcItem, int cxText, int cyText, HFONT hFont, LPCTSTR strText, CExtCmdIcon* pIcon, CObject* pHelperSrc, LPARAM lParam, COLORREF clrForceText, COLORREF clrForceBack, COLORREF clrForceBorderLight, COLORREF clrForceBorderDark, COLORREF clrForceSeparator, bool bCompositedText);
    // Whether the tab window repaints when the hovered item changes.
    virtual bool IsTabHoverRepaintNeeded(CObject* pTabWnd, LPARAM lParam = 0);
    // The thickness of a strip's items (orientation 0 top, 1 bottom, 2 left, 3 right).
    virtual void AdjustTabItemThickness(CObject* pTabWnd, int nOrientation, int& nThickness, LPARAM lParam = 0);
    // The size of one item of a tab window.
    virtual void AdjustTabItemSize(CObject* pTabWnd, int nItem, CDC* pDC, SIZE& size);
    // A theme's tab border metric by code; false when the theme does not answer.
    virtual bool QueryTabBorderMetric(int& nValue, int nCode, CObject* pTabWnd);
    // The place of a strip button after the tab window centred it.
    virtual void AdjustTabButtonRect(RECT& rcButton, CObject* pTabWnd);
    // The caption under the list of an undo or redo drop-down.
    virtual void PaintUndoListCaption(CDC& dc, const RECT& rc, LPCTSTR strText, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The elements of a list-like pane (title, caption bars, item buttons, splitter).
    virtual void PaintPaneBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr);
    virtual void PaintPaneFrame(CDC& dc, const RECT& rc);
    virtual void PaintPaneButton(CDC& dc, const RECT& rc, LPCTSTR strCaption, CExtCmdIcon* pIcon, bool bTopLine, bool bSelected, bool bPressed, bool bHot);
    virtual void PaintPaneButtonContent(CDC& dc, const RECT& rc, LPCTSTR strCaption, CExtCmdIcon* pIcon, bool bTopLine, bool bSelected, bool bPressed, bool bHot, bool bHighlightText, COLORREF clrText);
    virtual void DrawPaneButtonText(CDC& dc, const RECT& rc, LPCTSTR strCaption, bool bSelected, bool bPressed, bool bHot, bool bHighlightText, COLORREF clrText);
    virtual void PaintPaneTitleText(CDC& dc, const RECT& rc, LPCTSTR strText);
    virtual void PaintPaneTitle(CDC& dc, const RECT& rc, LPCTSTR strText);
    virtual void PaintCaptionText(CDC& dc, const RECT& rc, LPCTSTR strText);
    virtual void PaintCaptionBar(CDC& dc, const RECT& rc, LPCTSTR strText, bool bHot, bool bFlag1, bool bWithChevron, bool bExpanded, bool bFlag2);
    virtual void PaintCaptionBarGlyph(CDC& dc, const RECT& rc, LPARAM lValue1 = 0, LPARAM lValue2 = 0);
    virtual void PaintSplitterGrip(CDC& dc, const RECT& rc, int nVerticalOffset);
    static void DrawCenteredWrappedText(CDC& dc, const RECT& rc, LPCTSTR strText);
    static void DrawLeftAlignedText(CDC& dc, const RECT& rc, LPCTSTR strText);

    // ---- shared parts of the operations --------------------------------------------------
    // The steps every push-button look shares: the disabled record loses hover, focus and
    // third state; the drop-down part's place; its arrow (glyph 60, or 64 upright).
    static void ClearDisabledPushButtonStates(PAINTPUSHBUTTONDATA& data);
    void LayoutPushButtonDropDown(PAINTPUSHBUTTONDATA& data, bool bRTL, RECT& rcContent,
                                  RECT& rcDropDown);
    void PaintPushButtonArrow(CDC& dc, const PAINTPUSHBUTTONDATA& data, const RECT& rcDropDown,
                              bool bPushedLook, bool bRTL, bool bWidenEven, COLORREF clrArrow);
    // The content of a push button: padding, icon (or window-command glyph), caption and
    // focus rectangle over the content rectangle.
    void PaintPushButtonContent(CDC& dc, const RECT& rcContent, PAINTPUSHBUTTONDATA& data);
    // Places and paints a push button's icon, or the glyph of its window command, in the
    // content rectangle; rcCaption keeps the room left for the caption and rcFocus the
    // focus rectangle.
    void PaintPushButtonIcon(CDC& dc, const RECT& rcContent, RECT& rcCaption, RECT& rcFocus,
                             PAINTPUSHBUTTONDATA& data);
    // The Marlett arrow of a spin half (at least 6 pixels), embossed when disabled.
    void PaintSpinArrow(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates,
                        CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The toolbar chevron's two glyphs: the drop-down arrow near the bar's end and the
    // hidden-buttons glyph at the other side (only when buttons are hidden), in colour 1015;
    // a disabled chevron shows only the arrow, embossed (flat in the flat looks). The flat
    // looks set the hidden-buttons glyph a pixel further and may swap the places on a
    // vertical bar.
    void PaintToolbarExpandGlyphs(CDC& dc, const RECT& rcButton, bool bHorizontal,
                                  bool bNothingHidden, bool bEnabled, bool bPushed,
                                  const CExtGlyphBitmap& glyphArrow,
                                  const CExtGlyphBitmap& glyphMore, bool bFlatLook,
                                  bool bSwapVertical, CObject* pHelperSrc, LPARAM lParam);
    static void NormalizeRect(RECT& rc);
    // The caption of a push button: measured, aligned and drawn in the state's colour; a
    // disabled caption without a forced colour is embossed, or (bFlatDisabled) drawn once
    // in colour 1017.
    void PaintPushButtonCaption(CDC& dc, const RECT& rc, PAINTPUSHBUTTONDATA& data,
                                bool bFlatDisabled);

    // Whether the theme draws a popup menu joined with the tool-bar button that opened it
    // (the opener object, or null); the flat looks do, the classic look does not.
    virtual bool IsMenuCombinedWithOpener(CObject* pOpener);
    // The part of the opener that a joined menu covers (rcOwner), painted as a piece of the
    // menu whose content is rcMenu; nSide is where the menu lies: 1 below the opener,
    // 2 above, 3 left of it, 4 right of it.
    virtual void PaintMenuCombinedArea(CDC& dc, const RECT& rcOwner, const RECT& rcMenu, int nSide,
                                       CObject* pMenu = nullptr, LPARAM lParam = 0);

    // Width of a pop-up window's shadow; also the kind of layered shadow window it gets.
    virtual int GetShadowSize();
    // The colour that tints pop-up shadows; -1: no tint (the base look).
    virtual COLORREF GetShadowColor() { return static_cast<COLORREF>(-1); }
    // Told when a window that paints through the look has finished painting (the size
    // gripper); nothing in the base look.
    virtual void OnPaintSessionComplete(CObject* pHelperSrc) { (void)pHelperSrc; }
    // Shadow width of a tip window that does not set its own.
    virtual int GetTipShadowSize();

    // The month calendar's parts: a push button ("Today", "None"; kind 2 resp. 1), the line
    // between the months and the buttons, the client area (rcClient) with the months area
    // (rcMonths), the frame around the months area and the background of a month's header
    // (rcHeader the whole header, rcInterior the header less its edge). The picker is pObject.
    virtual void PaintDatePickerPushButton(CDC& dc, const RECT& rc, LONG nKind, LPCTSTR strText,
                                           bool bFlat, bool bDrawBorder, bool bPushed, bool bHover,
                                           HFONT hFont, CObject* pObject, LPARAM lParam = 0);
    virtual void PaintDatePickerButtonsSeparator(CDC& dc, const RECT& rc, CObject* pObject = nullptr,
                                                 LPARAM lParam = 0);
    virtual void PaintDatePickerClientArea(CDC& dc, const RECT& rcClient, const RECT& rcMonths,
                                           CObject* pObject = nullptr, LPARAM lParam = 0);
    virtual void PaintDatePickerBorder(CDC& dc, const RECT& rc, CObject* pObject = nullptr,
                                       LPARAM lParam = 0);
    virtual void PaintDatePickerHeaderBackground(int nColumn, int nRow, CDC& dc, int nYear, int nMonth,
                                                 const RECT& rcHeader, const RECT& rcInterior,
                                                 CObject* pObject = nullptr, LPARAM lParam = 0);

    // The buttons of the duration and date-time editors: room around each button, the widths
    // of the spin and drop-down buttons, and their painting (one spin half at a time).
    virtual void GetDurationButtonMargins(RECT& rcMargins, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual int GetDurationSpinButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual int GetDurationDropDownButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintDurationSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bEnabled, bool bPushed,
                                         bool bHover, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintDurationDropDownButton(CDC& dc, const RECT& rc, bool bEnabled, bool bPushed,
                                             bool bHover, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);

    // ---- base state -------------------------------------------------------------------
    // Replaces the colour at nIndex, or appends it (index out of the table) and returns
    // its new index.
    int SetColorAt(COLORREF clr, int nIndex);
    // Maps a colour id (1000 and above) to a table index.
    void MapColorId(int nColorId, int nIndex);
    int GetColorTableSize() const { return static_cast<int>(m_arrColors.size()); }
    int GetBrushTableSize() const { return static_cast<int>(m_arrBrushes.size()); }
    HBRUSH GetMixedBrush(int nIndex) const;  // 0..11
    HFONT GetTextFont(int nIndex) const;     // 0..2
    // Fills the three colour-transform chains for a theme name id; returns the variant code.
    int BuildColorTransformRecords(UINT nThemeNameResId, EXT_COLOR_TRANSFORM_CHAIN& chain3,
                                   EXT_COLOR_TRANSFORM_CHAIN& chain1,
                                   EXT_COLOR_TRANSFORM_CHAIN& chain2);
    // The pickers of the variant looks (variant codes 0 to 32: the white, blue, silver and
    // black designs and the looks recoloured from them).
    // Applies each non-empty step of a chain in turn (parameters divided by 255).
    static COLORREF ApplyColorTransforms(COLORREF clr, const EXT_COLOR_TRANSFORM_CHAIN& chain);
    // The value of the design a variant starts from: value 1 (blue) for 1, 5 to 18, 22 to
    // 25 and 31; value 2 (silver) for 2, 20 and 21; value 3 (black) for 3, 19, 30 and 32;
    // the default (white) for every other code.
    template <class T>
    static T PickVariantValue(int nVariant, T valueDefault, T value1, T value2, T value3)
    {
        if (nVariant == 1 || (nVariant >= 5 && nVariant <= 18) || (nVariant >= 22 && nVariant <= 25)
            || nVariant == 31)
            return value1;
        if (nVariant == 2 || nVariant == 20 || nVariant == 21)
            return value2;
        if (nVariant == 3 || nVariant == 19 || nVariant == 30 || nVariant == 32)
            return value3;
        return valueDefault;
    }
    // Codes 0 to 3 take their own design's colour as it is; later variants recolour the
    // design they start from through the chain.
    static COLORREF PickVariantColor(int nVariant, COLORREF clr0, COLORREF clr1, COLORREF clr2,
                                     COLORREF clr3, const EXT_COLOR_TRANSFORM_CHAIN& chain);
    template <class T>
    static T PickIfVariantOne(int nVariant, T valueA, T valueB)
    {
        return nVariant == 1 ? valueB : valueA;
    }
    // Four caption-button skins (28254, 28288, 28292, 28296) give way to their alternative
    // in the dark variants; every other id stays.
    static UINT PickVariantBitmapId(int nVariant, UINT nBitmapId, UINT nAlternativeId);
    // The older names of two pickers.
    static COLORREF ApplyColorTransformChain(COLORREF clr, const EXT_COLOR_TRANSFORM_CHAIN& chain)
    {
        return ApplyColorTransforms(clr, chain);
    }
    static COLORREF ThemeVariantColor(int nVariant, COLORREF clrWhite, COLORREF clrBlue,
                                      COLORREF clrSilver, COLORREF clrBlack,
                                      const EXT_COLOR_TRANSFORM_CHAIN& chain)
    {
        return PickVariantColor(nVariant, clrWhite, clrBlue, clrSilver, clrBlack, chain);
    }
    // The filter image (true) or the clear-filter image (false) of header filter buttons:
    // loaded on first use, 32 bits per pixel, magenta transparent. Empty when the
    // artwork is not linked into the program.
    const CExtBitmap& GetFilterImage(bool bFilter);

protected:
    // The four system-change reactions share these steps.
    void RefreshSystemState();
    // Painting helpers: a rectangle worth painting, fills and 3-D frames by colour index.
    static bool IsPaintable(CDC& dc, const RECT& rc);
    void FillRectIdx(CDC& dc, const RECT& rc, int nColorIndex, CObject* pHelperSrc,
                     LPARAM lParam);
    static void FillRectColor(CDC& dc, const RECT& rc, COLORREF clr);
    void Frame3DIdx(CDC& dc, const RECT& rc, int nTopLeft, int nBottomRight,
                    CObject* pHelperSrc, LPARAM lParam);
    static void Frame3DColor(CDC& dc, const RECT& rc, COLORREF clrTopLeft,
                             COLORREF clrBottomRight);
    static bool IsObjectOfClassName(const CObject* pObject, LPCSTR strClassName);
    // The area-background switch: true when the dock-bar background was painted for a
    // window source instead of the area.
    bool PaintAreaBackgroundInherited(CDC& dc, CObject* pHelperSrc, LPARAM lParam);
    // The icon-and-caption button of the base look, or of the flat XP family.
    void PaintIconTextButtonParts(CDC& dc, PAINTICONTEXTBUTTONDATA& data, bool bFlatLook);
    // The first steps of every disabled-icon form: false (nothing done) without a normal
    // image or with an image the owner supplied; else the disabled image is a 32-bit
    // copy of the normal one.
    static bool PrepareDisabledBitmap(CExtCmdIcon& icon);
    static int MeasureFontHeight(HFONT hFont, int nFallback);
    void DeleteFonts();
    void DeleteMixedBrushes();
    // The caption text of a gripper record: single line, vertically centred, at 270
    // degrees for a horizontal bar; DC colour, mode and font are put back.
    void PaintGripperText(CDC& dc, PAINTGRIPPERDATA& data, COLORREF clrText, HFONT hFont);
    // A docked toolbar whose own option asks for no border.
    static bool IsDockedToolBarWithoutBorder(CObject* pObject);
    // The toolbar whose face a window on it continues: the walk up from the window to the
    // first toolbar that is docked in a dock bar, or painted as docked outside one (panel
    // and menu bars and borderless docked toolbars are passed over); null at a frame or
    // a top-level window. bFloating tells a toolbar in a floating frame, bHorizontal the
    // direction it lies in.
    static CControlBar* FindToolBarBehind(CWnd* pWnd, bool& bFloating, bool& bHorizontal);
    // A bar's border: the client area excluded, the window area filled with the face and
    // framed nFrames times (3-D frames, pairs of colour ids from the outside in); the
    // clip is then limited to the window area. A docked toolbar without border gets
    // neither fill nor frames.
    void PaintBarFrames(CDC& dc, PAINTDOCKFRAMEDATA& data, int nFrames, const int* pColorIds);
public:
    // An entry of the built-in glyph table centred in rc in one colour (PaintGlyph).
    void PaintGlyphEntry(CDC& dc, const RECT& rc, int nEntry, COLORREF clr);

    std::vector<COLORREF> m_arrColors;     // 0..49 system colours, then the theme's own
    std::vector<HBRUSH>   m_arrBrushes;    // 0..49 system colour brushes
    std::map<int, int>    m_mapColorIds;   // colour id -> colour table index
    HPALETTE m_hPalette;
    COLORREF m_clrOverride;
    HBRUSH   m_arrMixedBrushes[12];        // six pairs: theme table, live system colours
    BYTE     m_nStateFlags;
    HFONT    m_arrTextFonts[3];
    HFONT    m_hFontMenu;
    HFONT    m_hFontMenuBold;
    HFONT    m_hFontCaption;
    HFONT    m_hFontCaptionBold;
    HFONT    m_hFontCaptionCopy;
    HFONT    m_hFontCaptionBoldCopy;
    HFONT    m_hFontGlyphs;                // "Marlett"
    int      m_nDisabledTextEffects;       // 32
    EXT_COLOR_TRANSFORM_CHAIN m_arrChains[3];
    int      m_nThemeVariant;
    int      m_nScaledMetricH;
    int      m_nScaledMetricV;
    BYTE     m_nFontOptions;               // bit 0: prefer Tahoma for the menu font
    CExtBitmap m_bmpFilter;                // filled by GetFilterImage
    CExtBitmap m_bmpFilterClear;
    BYTE     m_nBackgroundSwitches;        // bit 0 inherited background, 1 arrow buttons as
                                           // push buttons, 2 area backgrounds inherit the
                                           // dock-bar background, 3 icon-and-caption
                                           // buttons as push buttons
    COLORREF m_clrIconTextButtonText;      // -1: the look's caption colour
    int      m_nDockingMarkerStyle;        // 3
    BYTE     m_nPageContainerSwitches;
    BYTE     m_nRibbonSwitches;
    int      m_nTabShapeStyle;             // 3; Studio 2005: 1 or 3 rounded, 2 slanted
    bool     m_bScrollBarSkinPremultiplied; // true: the skins' scroll-bar records load
                                           // premultiplied (the first Office 2007 skin clears it)
    COLORREF m_arrBaseColorSettings[2];    // -1: none (the dark Office 2007 skin sets both)

public:
    // The frame around the button selected in customize mode (the base look: a two-pixel
    // frame in the button-text colour).
    virtual void PaintCustomizeSelectionFrame(CDC& dc, const RECT& rc);
};

// Classic themes.

class CExtPaintManagerXP : public CExtPaintManager
{
    DECLARE_SERIAL(CExtPaintManagerXP)
public:
    CExtPaintManagerXP();
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                        CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintContainerBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                              LPARAM lParam = 0) override;
    void PaintAreaBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                             LPARAM lParam = 0) override;
    void PaintIconTextButton(CDC& dc, PAINTICONTEXTBUTTONDATA& data) override;
    void PaintToolbarTextField(CDC& dc, PAINTTOOLBARTEXTFIELDDATA& data) override;
    void PaintUndoListCaption(CDC& dc, const RECT& rc, LPCTSTR strText,
                              CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft, bool bHorizontal,
                      bool bSelected, bool bCentered, bool bGrouped, bool bInGroupActive,
                      bool bInvertedVerticalText, const RECT& rcItem, int cxText, int cyText,
                      HFONT hFont, LPCTSTR strText, CExtCmdIcon* pIcon, CObject* pHelperSrc,
                      LPARAM lParam, COLORREF clrForceText, COLORREF clrForceBack,
                      COLORREF clrForceBorderLight, COLORREF clrForceBorderDark,
                      COLORREF clrForceSeparator, bool bCompositedText) override;
    using CExtPaintManager::PaintTabItem;
    void PaintTabClientArea(CDC& dc, const RECT& rcOuter, const RECT& rcInner, LPARAM lValue,
                            int nEdge, bool bOuterOnly, CObject* pHelperSrc = nullptr,
                            LPARAM lParam = 0) override;
    void PaintTabNcAreaFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                             LPARAM lParam = 0) override;
    bool IsMenuCombinedWithOpener(CObject* pOpener) override;
    UINT GetThemeNameResId() override;
    int GetStyleCode() override;
    bool IsThemedColorSchemeActive() override;
    bool IsObjectThemed(CObject* pObject) override;
    bool IsFlatLookOption() override;
    COLORREF GetMenuFaceColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void AdjustBarButtonRect(CObject* pBar, RECT& rcButton) override;
    bool IsBarGradientBackground(CObject* pBar) override;
    void InitColorTable() override;
    void GetFocusRectOffset(SIZE& size) override;
    void PaintToolbarExpandButton(CDC& dc, const RECT& rc, bool bHorizontal, bool bNothingHidden,
                                  bool bEnabled, bool bPushed, bool bHover, CObject* pHelperSrc,
                                  LPARAM lParam = 0, LPARAM lValue = 0) override;
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override;
    void PaintPushButtonText(LPARAM lValue, CDC& dc, const RECT& rc,
                             PAINTPUSHBUTTONDATA& data) override;
    void PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates,
                         CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void GetBarCornerRounding(SIZE& size) override;
    void GetMenuBorderMetrics(RECT& rcBorders, CObject* pMenu = nullptr,
                              LPARAM lParam = 0) override;
    void PaintControlBarBorders(CDC& dc, PAINTSTATUSPANEDATA& data) override;
    void PaintComboFrame(CDC& dc, PAINTCOMBOFRAMEDATA& data) override;
    void PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data) override;
    bool GenerateDisabledIcon(CExtCmdIcon& icon) override;
    void PaintThinSunkenBorder(CDC& dc, const RECT& rc) override;
    void PaintIcon(CDC& dc, bool bHorizontal, CExtCmdIcon* pIcon, const RECT& rcArea,
                   bool bPushed, bool bEnabled, bool bHover = false, UINT nAlignment = 0,
                   bool bRightToLeft = false, RECT* pRcIcon = nullptr, RECT* pRcText = nullptr,
                   const RECT* pRcMargins = nullptr, COLORREF clrSingle = COLORREF(-1)) override;
    void PaintGripper(CDC& dc, PAINTGRIPPERDATA& data) override;
    void PaintMenuItem(CDC& dc, PAINTMENUITEMDATA& data) override;
    void PaintMenuItemIcon(CDC& dc, PAINTMENUITEMDATA& data) override;
    void PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data) override;
    void PaintDockingCaptionButton(CDC& dc, PAINTDOCKINGCAPTIONBUTTONDATA& data) override;
    void PaintMenuBorderWithGap(CDC& dc, const RECT& rc, const RECT& rcOwner, int nSide,
                                CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintMenuSeparator(CDC& dc, const RECT& rc, int nGutterWidth, DWORD dwFlags,
                            CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintMenuBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                         LPARAM lParam = 0) override;
    void PaintMenuTearOffButton(CDC& dc, const RECT& rc, bool bHover, bool bPushed,
                                CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bTop, const RECT& rc,
                               CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bPushed, bool bHover,
                               CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    virtual void PaintMenuGutterDecoration(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                                           LPARAM lParam = 0);
    virtual bool PaintMenuItemBackground(CDC& dc, PAINTMENUITEMDATA& data, const RECT& rcItem);
    virtual bool PaintMenuItemSelectionSkin(CDC& dc, PAINTMENUITEMDATA& data, const RECT& rcItem);
    virtual bool PaintMenuCheckBackground(CDC& dc, PAINTMENUITEMDATA& data, const RECT& rc,
                                          bool bMark);

    // Fills the gutter of a menu item or separator: plain, or the three-colour gutter
    // gradient when the theme has one and the screen is deep enough.
    void PaintMenuGutter(CDC& dc, const RECT& rcGutter, bool bRarelyUsed,
                         CObject* pHelperSrc, LPARAM lParam);
    // Offers an empty selected item without background to the item-background and
    // selection-skin hooks; true when one of them painted it.
    bool PaintMenuButtonSkin(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam);
    // The face of the menu's expand button: pushed, a push button (or the hooks' skin);
    // otherwise a menu item with the gutter of the menu's last item. Returns where its
    // glyph goes.
    RECT PaintMenuExpandFace(CDC& dc, const RECT& rc, bool bPushed, bool bSelected,
                             CObject* pHelperSrc, LPARAM lParam);

protected:
    // The XP family's push button; bStudio2008 gives the Studio 2008 variant.
    void PaintFlatPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data, bool bStudio2008);
    static bool IsMenuBarButton(const PAINTPUSHBUTTONDATA& data);
    // Points the four expand-button glyphs at entries 60, 66, 62, 68 plus nOffset.
    void SelectExpandGlyphs(int nOffset);
    // The drop-down button of a combo frame inside its frame (at the left for a
    // right-to-left field), framed in clrFrame unless that is -1; returns the rect inset
    // by 1.
    RECT PlaceComboButton(CDC& dc, const PAINTCOMBOFRAMEDATA& data, const RECT& rcInner,
                          COLORREF clrFrame);
    // The face of the drop-down button as a flat push button, and its arrow.
    void PaintComboButtonFace(CDC& dc, const PAINTCOMBOFRAMEDATA& data, const RECT& rcButton,
                              COLORREF clrArrow);

public:
    BYTE m_nXpOptions;                     // bit 0 raised hot icons, bit 1 square outline,
                                           // bit 2 chevron arrow at the far side of
                                           // vertical bars
    int m_arrButtonHighlightIds[6];        // face gradient pairs of push buttons: hot,
                                           // pressed, hot-and-pressed; -1 = none
    COLORREF m_clrDropDownArrow;           // -1: colour 18
    COLORREF m_clrDropDownArrowDisabled;   // -1: colour 16
    // Glyphs of the toolbar expand button: horizontal bar (two), vertical bar (two).
    const CExtGlyphBitmap* m_arrExpandGlyphs[4];
    int  m_arrMenuGutterIds[6];            // normal first, middle, last; rarely used ones
    int  m_arrMenuCheckIds[4];             // normal pair, selected pair

    // Ribbon metrics.
    void GetRibbonPopupMargins(RECT& rcMargins, CObject* pPopup, LPARAM lParam = 0) override;
};

class CExtPaintManagerNativeXP : public CExtPaintManager
{
    DECLARE_SERIAL(CExtPaintManagerNativeXP)
public:
    CExtPaintManagerNativeXP();
    ~CExtPaintManagerNativeXP() override;
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                        CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                              LPARAM lParam = 0) override;
    bool PaintHeaderItemBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                   LPARAM lParam = 0) override;
    bool PaintHeaderSortArrow(CDC& dc, const RECT& rc, bool bAscending) override;
    COLORREF GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags) override;
    void PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft, bool bHorizontal,
                      bool bSelected, bool bCentered, bool bGrouped, bool bInGroupActive,
                      bool bInvertedVerticalText, const RECT& rcItem, int cxText, int cyText,
                      HFONT hFont, LPCTSTR strText, CExtCmdIcon* pIcon, CObject* pHelperSrc,
                      LPARAM lParam, COLORREF clrForceText, COLORREF clrForceBack,
                      COLORREF clrForceBorderLight, COLORREF clrForceBorderDark,
                      COLORREF clrForceSeparator, bool bCompositedText) override;
    using CExtPaintManager::PaintTabItem;
    void PaintTabClientArea(CDC& dc, const RECT& rcOuter, const RECT& rcInner, LPARAM lValue,
                            int nEdge, bool bOuterOnly, CObject* pHelperSrc = nullptr,
                            LPARAM lParam = 0) override;
    using CExtPaintManager::AdjustTabItemSize;
    void AdjustTabItemSize(CObject* pTabWnd, int nItem, CDC* pDC, SIZE& size) override;
    void AdjustTabItemThickness(CObject* pTabWnd, int nOrientation, int& nThickness,
                                LPARAM lParam = 0) override;
    void GetTabItemMetrics(CObject* pTabWnd, int& nLeading, int& nTrailing, int& nOuter) override;
    bool QueryTabBorderMetric(int& nValue, int nCode, CObject* pTabWnd) override;
    bool IsTabHoverRepaintNeeded(CObject* pTabWnd, LPARAM lParam = 0) override;
    void PaintTabNcAreaFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                             LPARAM lParam = 0) override;

    // Control theming of the holder's visual-style binding, common controls 6 included.
    static bool IsNativeThemed();

    UINT GetThemeNameResId() override;
    bool IsThemedColorSchemeActive() override;
    CExtAnimationParameters* GetAnimationParameters(int nKind, CObject* pObject = nullptr,
                                                    CExtAnimationClient* pClient = nullptr,
                                                    LPARAM lParam = 0) override;
    void GetMiniFrameMetrics(int& nBorderH, int& nBorderV, int& nCaption,
                             const CWnd* pWnd = nullptr) override;
    bool GetMiniFrameButtonRect(RECT& rcButton, const RECT& rcCaption, const CWnd* pWnd,
                                LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;
    COLORREF GetMenuFaceColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void InitColorTable() override;
    void GetFocusRectOffset(SIZE& size) override;
    void PaintToolbarExpandButton(CDC& dc, const RECT& rc, bool bHorizontal, bool bNothingHidden,
                                  bool bEnabled, bool bPushed, bool bHover, CObject* pHelperSrc,
                                  LPARAM lParam = 0, LPARAM lValue = 0) override;
    // The chevron size, status-bar background, panes and separators and the spin-buddy
    // margins of the visual styles (the base answers without them).
    bool GetThemedPartExtent(SIZE& sizeOut, const SIZE& sizeIn, CObject* pHelperSrc,
                             LPARAM lParam, bool bHorizontal) override;
    bool PaintStatusBarFace(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam = 0) override;
    bool PaintStatusBarPane(CDC& dc, int nPaneIndex, const RECT& rc, CObject* pBar,
                            LPARAM lParam = 0) override;
    bool IsStatusPaneThemed(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4,
                            LPARAM lParam5, LPARAM lParam6) override;
    void GetSpinButtonMargins(RECT& rcMargins, bool bBuddyLeft, bool bBuddyRight,
                              bool bScrollBars) override;
    void PaintDockingCaptionButton(CDC& dc, PAINTDOCKINGCAPTIONBUTTONDATA& data) override;
    void PaintMenuItem(CDC& dc, PAINTMENUITEMDATA& data) override;
    void PaintMenuItemIcon(CDC& dc, PAINTMENUITEMDATA& data) override;
    void PaintMenuItemInPlaceWnd(CDC& dc, PAINTMENUITEMDATA& data) override;
    void PaintMenuSeparator(CDC& dc, const RECT& rc, int nGutterWidth, DWORD dwFlags,
                            CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintGripper(CDC& dc, PAINTGRIPPERDATA& data) override;
    void PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data) override;
    void PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data) override;
    void PaintComboFrame(CDC& dc, PAINTCOMBOFRAMEDATA& data) override;
    int GetDropDownButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    int GetSpinButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void GetMenuItemMargins(RECT& rcMargins, LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;
    void GetMenuBorderMetrics(RECT& rcBorders, CObject* pMenu = nullptr,
                              LPARAM lParam = 0) override;
    void PaintMenuBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                         LPARAM lParam = 0) override;
    void PaintControlBarBorders(CDC& dc, PAINTSTATUSPANEDATA& data) override;
    bool ShouldInheritBackground(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    bool PaintDockBarBackground(bool bClient, CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
    void PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar,
                                   LPARAM lParam = 0) override;
    void PaintDockSiteBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                                 LPARAM lParam = 0) override;
    void PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bPushed, bool bHover,
                               CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintMenuTearOffButton(CDC& dc, const RECT& rc, bool bHover, bool bPushed,
                                CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    int GetSpinButtonWidthV(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    int GetSpinButtonHeightV(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void GetSliderThumbMargins(RECT& rcMargins, LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;
    void GetSliderChannelMargins(RECT& rcMargins, LPARAM lParam1 = 0,
                                 LPARAM lParam2 = 0) override;
    void PaintSpinButtonHalf(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates,
                             CObject* pHelperSrc = nullptr) override;
    void PaintComboSpinButton(CDC& dc, const RECT& rc, DWORD dwStates,
                              CObject* pHelperSrc = nullptr) override;
    void PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates,
                         CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    bool PaintSliderChannel(CDC& dc, const RECT& rc, bool bHorizontal, bool bEnabled,
                            CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    bool PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorizontal, bool bLeftTop, bool bBoth,
                          bool bRightBottom, bool bEnabled, bool bPushed, bool bFocused,
                          bool bHover, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    bool PaintProgressBar(CDC& dc, PAINTPROGRESSDATA& data) override;
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override;
    void PaintPushButtonText(LPARAM lValue, CDC& dc, const RECT& rc,
                             PAINTPUSHBUTTONDATA& data) override;
    bool PaintStateGlyph(CDC& dc, const RECT& rc, bool bFlag1, bool bFlag2,
                         const COLORREF* pColors, LPARAM lValue1 = 0,
                         LPARAM lValue2 = 0) override;
    void PaintHeaderBackground(CDC& dc, const RECT& rc, CWnd* pWnd = nullptr,
                               LPARAM lParam = 0) override;
    void PaintToolbarTextField(CDC& dc, PAINTTOOLBARTEXTFIELDDATA& data) override;

    // The theme's own operations.
    virtual bool PaintMenuItemThemed(CDC& dc, PAINTMENUITEMDATA& data);
    virtual bool PaintSysCommandGlyphThemed(CWnd* pWnd, CDC& dc, UINT nCommandId, const RECT& rc,
                                            bool bSelected, bool bPushed, bool bEnabled,
                                            COLORREF clrForce = COLORREF(-1));
    virtual bool PaintMenuItemIconThemed(CDC& dc, PAINTMENUITEMDATA& data);
    virtual bool PaintMenuSeparatorThemed(CDC& dc, const RECT& rc, int nGutterWidth,
                                          CObject* pHelperSrc = nullptr, LPARAM lParam = 0);

    // Skins of the elements the visual styles do not draw (ribbon pages, groups, tabs,
    // buttons, fields, galleries and the application menu), loaded at construction.
    COLORREF m_arrGalleryColors[6];
    RECT     m_rcGalleryMargins;
    CExtBitmapCache m_arrBmpGallery[6];             // 29849-29854
    COLORREF m_arrGroupColors[6];
    CExtBitmap m_bmpCollapsedGroup;                 // 29812
    CExtBitmap m_bmpCollapsedArrow;                 // 29813
    CExtBitmap m_bmpCollapsedArrowLight;            // 29813 with a light arrow
    CExtBitmap m_bmpGroupCaption;                   // 29800
    RECT     m_rcGroupCaptionMargins;
    int      m_nGroupCaptionHeight;
    CExtBitmap m_bmpGroup, m_bmpGroupHover;         // 29801, 29802
    RECT     m_rcGroupMargins;
    CExtBitmap m_bmpPage;                           // 29803
    RECT     m_rcPageMargins;
    CExtBitmap m_arrBmpTab[4];                      // 29804-29807
    RECT     m_rcTabMargins;
    CExtBitmap m_arrBmpLargeButton[4];              // 29808-29811
    RECT     m_rcLargeButtonMargins;
    CExtBitmap m_arrBmpQuickAccess[4];              // 29814-29817
    RECT     m_rcQuickAccessMargins;
    COLORREF m_clrFileButtonText;
    CExtBitmap m_arrBmpFileButton[3];               // 29818-29820
    RECT     m_rcFileButtonMargins;
    RECT     m_rcReserved1, m_rcReserved2;
    CExtBitmap m_bmpGlass, m_bmpGlassDim;           // 29821, 29822
    CExtBitmap m_bmpComboField, m_bmpComboFieldHover;        // 29823, 29824
    RECT     m_rcComboFieldMargins;
    CExtBitmap m_bmpComboFieldDisabled, m_bmpComboFieldFocus; // 29825, 29826
    RECT     m_rcComboFieldMargins2;
    CExtBitmap m_bmpComboButtonHover, m_bmpComboButtonHoverMirrored;     // 29827
    CExtBitmap m_bmpComboButtonPressed, m_bmpComboButtonPressedMirrored; // 29828
    RECT     m_rcComboButtonMargins;
    CExtBitmap m_arrBmpButtonGroups[5][4];          // 29829-29848
    RECT     m_arrButtonGroupMargins[5];
    int      m_nGalleryItemHeight;                  // 66
    RECT     m_rcGalleryItemMargins;
    int      m_nGalleryItemIndex;                   // -1
    int      m_arrGalleryItemMap[6];
    CExtBitmap m_bmpGalleryItemStrip;               // 29978
    COLORREF m_arrGalleryItemColors[5];
    RECT     m_rcGalleryStripMargins;
    int      m_nGalleryStripRowHeight;              // 21
    int      m_arrGalleryStripMap[4];
    CExtBitmap m_arrBmpGalleryScroll[9];            // 29857, 29855, 29856, 29858-29863

    // ---- galleries and tool boxes (ExtPaintManagerGallery.cpp) ----
    // Items: a highlight row of m_bmpGalleryItemStrip (rows of m_nGalleryStripRowHeight,
    // stretched with m_rcGalleryStripMargins) picked through m_arrGalleryStripMap by 1 hot,
    // 2 selected or checked, 3 both; captions in the gallery text colour. The in-ribbon
    // gallery's frame and fill, normal and under the mouse, and the scroll bar's background
    // are entries of m_arrGalleryColors. The scroll bar's buttons (0 up, 1 down, 2 popup):
    // the state strips m_arrBmpGalleryScroll[0..2] with the rows of m_arrGalleryButtonRows
    // (by state: disabled, normal, hot, pressed), the glyphs m_arrBmpGalleryScroll[3..5], the
    // paddings m_arrGalleryButtonPadding and the height m_nGalleryButtonSize (negative: 21,
    // 19 and 20).
    enum e_gallery_color_t
    {
        __GALLERY_TEXT = 0,
        __GALLERY_FRAME_HOVER = 1,
        __GALLERY_FRAME = 2,
        __GALLERY_FILL = 3,
        __GALLERY_FILL_HOVER = 4,
        __GALLERY_SCROLL_BACK = 5,
    };
    int      m_arrGalleryButtonRows[4] = { 0, 1, 2, 3 };
    RECT     m_arrGalleryButtonPadding[3] = { { 3, 3, 3, 3 }, { 3, 3, 3, 3 }, { 3, 3, 3, 3 } };
    int      m_nGalleryButtonSize = -1;
    bool PaintGalleryItem(CDC& dc, CObject* pGalleryWnd, const RECT& rc, CObject* pItem,
                          LPARAM lParam = 0) override;
    bool PaintGalleryBackground(CDC& dc, const RECT& rc, LPARAM lParam1 = 0, LPARAM lParam2 = 0,
                                LPARAM lParam3 = 0, LPARAM lParam4 = 0,
                                CObject* pGalleryWnd = nullptr, LPARAM lParam = 0) override;
    int PaintRibbonGalleryScrollBar(CDC& dc, CObject* pScrollBarWnd, LPARAM lParam = 0) override;
    RECT     m_rcMenuBorder;                        // popup menu with a bottom area
    CExtBitmap m_bmpFileMenuFrame;                  // 29864
    RECT     m_rcFileMenuFrameMargins;
    // Text and combo fields on ribbon pages: fill, frame and text colours (enabled,
    // disabled) and the drop-down arrow drawn over the combo skins.
    COLORREF m_clrFieldFill, m_clrFieldFillDisabled;
    COLORREF m_clrFieldFrame, m_clrFieldFrameDisabled;
    COLORREF m_clrFieldText, m_clrFieldTextDisabled;
    CExtBitmap m_bmpFieldArrow;

    // Ribbon caption and file button: the glass overlay over the quick access toolbar in the
    // frame's caption, the skinned file button and its room for the arrow.
    void PaintRibbonFrameCaption(CDC& dc, bool bActive, LPARAM lIgnored, bool bPaint,
                                 const RECT* pRcCaption, LPCTSTR strCaption, CObject* pRibbonBar,
                                 LPARAM lParam = 0) override;
    bool LayoutRibbonFileButton(CDC& dc, LPARAM lParam1, CObject* pFileButton,
                                LPARAM lParam2 = 0) override;
    bool PaintRibbonFileButton(CDC& dc, CObject* pRecord, LPARAM lParam = 0) override;
    // The drop-down arrow on the file button's caption: white on a transparent cell.
    CExtBitmap m_bmpFileButtonArrow;                // 29750

    // Ribbon metrics and the quick access band.
    bool IsRibbonPageFlat(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    int GetRibbonGroupCaptionHeight(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    int GetRibbonTextLineHeight(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    CExtCmdIcon* GetRibbonButtonIcon(CObject* pNode, LPARAM lParam = 0) override;
    void GetRibbonPageMargins(RECT& rcMargins, CObject* pPage, LPARAM lParam = 0) override;
    int GetRibbonPageMetric(CObject* pRibbonPage, LPARAM lParam = 0) override;
    void GetRibbonDialogLauncherSize(SIZE& size, CObject* pLauncherButton, LPARAM lParam1 = 0,
                                     LPARAM lParam2 = 0) override;
    void PaintRibbonQuickAccessBand(CDC& dc, int nLeft, int nTop, int nRight, int nBottom,
                                    CObject* pRibbonPage, LPARAM lParam = 0) override;
    COLORREF m_clrRibbonBand = RGB(213, 228, 242);   // the quick access band below the ribbon

    // Ribbon buttons, groups, separators, tabs, the launcher and the quick access expand
    // button drawn from the skins (the base look without visual styles or in high contrast).
    void PaintRibbonButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override;
    void PaintRibbonGroup(CDC& dc, CObject* pGroup, CObject* pHelperSrc = nullptr,
                          LPARAM lParam = 0) override;
    bool PaintRibbonIconButton(CDC& dc, const RECT& rc, CObject* pButton,
                               LPARAM lParam = 0) override;
    void PaintRibbonGroupBackground(CDC& dc, const RECT& rc, CObject* pGroup,
                                    LPARAM lParam = 0) override;
    void PaintRibbonSeparator(CDC& dc, const RECT& rc, bool bHorizontal,
                              LPARAM lParam = 0) override;
    void PaintRibbonTabItem(CDC& dc, const RECT& rc, DWORD dwStates, LPCTSTR strText,
                            HFONT hFont, COLORREF clrText, COLORREF clrBack,
                            CObject* pHelperSrc = nullptr) override;
    void PaintRibbonBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
    bool PaintRibbonQuickAccessExpandButton(CDC& dc, CObject* pExpandButton,
                                            LPARAM lParam = 0) override;
    void PaintRibbonDialogLauncher(CDC& dc, CObject* pLauncherButton,
                                   LPARAM lParam = 0) override;
    // Whether the skins draw the ribbon now (visual styles usable, not high contrast).
    bool IsRibbonSkinned();
    // Loads the skins and colours below (at construction).
    void LoadRibbonPaintSkins();
    CExtBitmap m_arrBmpToolGroupNormal[4];          // 29700-29703: alone, first, middle, last
    CExtBitmap m_bmpTabMenuOpen;                    // 29704
    CExtBitmap m_arrBmpCollapsedGroupState[3];      // 29705-29707: hot, pressed, menu open
    RECT     m_rcCollapsedGroupMargins;
    CExtBitmap m_bmpGroupIconBack;                  // 29708
    CExtBitmap m_bmpSeparatorH, m_bmpSeparatorV;    // 29709, 29710
    CExtBitmap m_bmpQuickAccessExpandGlyph;         // 29711
    CExtBitmap m_bmpRibbonArrow;                    // 29716: the drop-down arrow of texts
    CExtBitmap m_arrBmpDialogLauncher[4];           // 29712-29715: normal, hover, pressed, disabled
    RECT     m_rcDialogLauncherMargins;
    COLORREF m_clrRibbonGroupText, m_clrRibbonCaptionText, m_clrRibbonTabText;
    COLORREF m_clrRibbonBackground;

protected:
    // The menu item in plain system colours (no visual style).
    void PaintMenuItemPlain(CDC& dc, PAINTMENUITEMDATA& data);
    // Draws one part of a visual-style class for a window; false when the class does not
    // open or the drawing fails. The class is closed again.
    static bool DrawThemedPart(HWND hWnd, const wchar_t* strClass, HDC hDC, int nPart,
                               int nState, const RECT& rc, const RECT* pClip = nullptr);
    static int GetPushButtonOwnerKind(CObject* pSrc, LPARAM lParam);
};

class CExtPaintManagerOffice2003 : public CExtPaintManagerXP
{
    DECLARE_SERIAL(CExtPaintManagerOffice2003)
public:
    CExtPaintManagerOffice2003();
    UINT GetThemeNameResId() override;
    // Report header items from the report grid's header skin (false without it or in high
    // contrast), with the two separators of a column whose grid draws no lines of its own.
    bool PaintHeaderItemBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                   LPARAM lParam = 0) override;
    // The report grid's header skin: loaded and shared by the report grid, drawn here.
    static CExtBitmap g_bmpReportHeaderSkin;
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                        CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                              LPARAM lParam = 0) override;
    void PaintTabClientArea(CDC& dc, const RECT& rcOuter, const RECT& rcInner, LPARAM lValue,
                            int nEdge, bool bOuterOnly, CObject* pHelperSrc = nullptr,
                            LPARAM lParam = 0) override;
    // A gradient from the light colour on the side where a tab window's strip lies to the
    // highlight colour; the base look in high contrast and at 256 colours or fewer.
    void PaintWorkAreaBackground(CDC& dc, const RECT& rc, CWnd* pWnd, LPARAM lParam = 0) override;

    bool IsThemedColorSchemeActive() override;
    bool IsFlatLookOption() override;
    void GetControlStateColors(bool bA, bool bB, bool bC, COLORREF& clrText, COLORREF& clrBack,
                               COLORREF& clrBorder, COLORREF& clrFace1, COLORREF& clrFace2,
                               CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void GetEditFieldColors(bool bA, bool bB, bool bC, COLORREF& clrText, COLORREF& clrBorder,
                            COLORREF& clrBack1, COLORREF& clrBack2,
                            CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    COLORREF GetIconTintColor() override;
    void AdjustBarButtonRect(CObject* pBar, RECT& rcButton) override;
    int GetBarBorderGap(CObject* pBar) override;
    bool IsBarGradientBackground(CObject* pBar) override;
    int GetMenuCheckSize() override;
    void PaintControlBarBorders(CDC& dc, PAINTSTATUSPANEDATA& data) override;
    bool ShouldInheritBackground(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void GetShadowOffset(SIZE& size, LPARAM lParam = 0) override;
    COLORREF GetIconDisabledTintColor() override;
    double GetIconDisabledLightness() override;
    bool GenerateDisabledIcon(CExtCmdIcon& icon) override;
    void GetBarCornerRounding(SIZE& size) override;
    void PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar,
                                   LPARAM lParam = 0) override;
    void PaintBarButtonBackground(CDC& dc, CObject* pBarButton, LPARAM lParam = 0) override;
    void PaintComboFrame(CDC& dc, PAINTCOMBOFRAMEDATA& data) override;
    void PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data) override;
    void PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates,
                         CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // The two colours of the visual-style scheme the gradients follow; false without an
    // active scheme (or without the colours it needs). Either out may be null.
    virtual bool GetThemedGradientColors(COLORREF* pclrFirst, COLORREF* pclrSecond);
    // A gradient across a bar (bHorizontal: a horizontal bar, the colour changing from
    // its bottom to its top; else from its left to its right): colour 1 to colour 2, or
    // the theme's toolbar gradient when either is -1.
    virtual void PaintGradientRect(CDC& dc, const RECT& rc, bool bHorizontal,
                                   CObject* pHelperSrc = nullptr, LPARAM lParam = 0,
                                   COLORREF clr1 = COLORREF(-1), COLORREF clr2 = COLORREF(-1));
    void InitColorTable() override;
    void PaintGripper(CDC& dc, PAINTGRIPPERDATA& data) override;
    void PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data) override;
    // The shades of base colour A that the family's tables share (ids 3027 to 3038, appended
    // in that order) and the button highlight ids 3021 to 3026.
    void InstallOffice2003Shades(COLORREF clrA);
    // The dotted grip: 2 x 2 dots in colour 3003 over lighter copies in 3002 offset by
    // (1, 1), every 4 pixels along the span, the last pitch ending at the span's end.
    void PaintGripDots(CDC& dc, const RECT& rcGripper, int nSpanStart, int nSpanEnd,
                       bool bHorizontalBar, CObject* pHelperSrc, LPARAM lParam);
    // The toolbar gradient behind the grip: the bar's client area (window coordinates)
    // extended to the window's edge on the gripper side, with rounded corners when the
    // theme rounds bars.
    bool HasToolbarFaceBehindGrip(CControlBar* pBar);
    void PaintToolbarFaceBehindGrip(CDC& dc, CControlBar* pBar, const RECT& rcClient,
                                    bool bHorzBar);
    bool PaintDockAreaBackground(bool bClient, CDC& dc, const RECT& rc, const RECT& rcEntire,
                                 LPARAM lParam = 0) override;
    void PaintToolbarChildBackground(CDC& dc, CObject* pBar, CObject* pItem,
                                     const RECT& rc) override;
    void PaintDockSiteBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                                 LPARAM lParam = 0) override;
    // The dock bars of a frame show the dock-area gradient, run on across the whole frame.
    void PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBar, LPARAM lParam = 0) override;
    bool PaintDockBarBackground(bool bClient, CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
    void PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bPushed, bool bHover,
                               CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintMenuTearOffButton(CDC& dc, const RECT& rc, bool bHover, bool bPushed,
                                CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintMenuBorderWithGap(CDC& dc, const RECT& rc, const RECT& rcOwner, int nSide,
                                CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintToolbarExpandButton(CDC& dc, const RECT& rc, bool bHorizontal, bool bNothingHidden,
                                  bool bEnabled, bool bPushed, bool bHover, CObject* pHelperSrc,
                                  LPARAM lParam = 0, LPARAM lValue = 0) override;
    void PaintThinSunkenBorder(CDC& dc, const RECT& rc) override;
    void PaintDeepSunkenFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                              LPARAM lParam = 0) override;
    void PaintRaisedFrameAndFace(LPARAM lValue1, LPARAM lValue2, CDC& dc, LPARAM lValue3,
                                 LPARAM lValue4, const RECT& rcOuter, const RECT& rcInner,
                                 LPARAM lValue5, LPARAM lValue6, LPARAM lValue7,
                                 CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;

    // The calendar: one thin frame and a plain header (the classic look in high contrast).
    void PaintDatePickerBorder(CDC& dc, const RECT& rc, CObject* pObject = nullptr,
                               LPARAM lParam = 0) override;
    void PaintDatePickerHeaderBackground(int nColumn, int nRow, CDC& dc, int nYear, int nMonth,
                                         const RECT& rcHeader, const RECT& rcInterior,
                                         CObject* pObject = nullptr, LPARAM lParam = 0) override;

    // Weights of the expand ball, column by column (index x * 16 + y); 255 = transparent.
    static const BYTE g_arrExpandBallMask[256];

protected:
    // The colour table derived from the scheme's two base colours.
    void InitThemedColorTable(COLORREF A, COLORREF B);

public:
    int m_nOutlineColorId;                 // -1 = none
};

class CExtPaintManagerOffice2003NoThemes : public CExtPaintManagerOffice2003
{
    DECLARE_SERIAL(CExtPaintManagerOffice2003NoThemes)
public:
    CExtPaintManagerOffice2003NoThemes();
    UINT GetThemeNameResId() override;
    bool IsThemedColorSchemeActive() override;
    COLORREF GetIconDisabledTintColor() override;
    double GetIconDisabledLightness() override;
};

class CExtPaintManagerStudio2005 : public CExtPaintManagerOffice2003
{
    DECLARE_SERIAL(CExtPaintManagerStudio2005)
public:
    CExtPaintManagerStudio2005();
    UINT GetThemeNameResId() override;
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                        CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft, bool bHorizontal,
                      bool bSelected, bool bCentered, bool bGrouped, bool bInGroupActive,
                      bool bInvertedVerticalText, const RECT& rcItem, int cxText, int cyText,
                      HFONT hFont, LPCTSTR strText, CExtCmdIcon* pIcon, CObject* pHelperSrc,
                      LPARAM lParam, COLORREF clrForceText, COLORREF clrForceBack,
                      COLORREF clrForceBorderLight, COLORREF clrForceBorderDark,
                      COLORREF clrForceSeparator, bool bCompositedText) override;
    using CExtPaintManager::PaintTabItem;
    void PaintTabClientArea(CDC& dc, const RECT& rcOuter, const RECT& rcInner, LPARAM lValue,
                            int nEdge, bool bOuterOnly, CObject* pHelperSrc = nullptr,
                            LPARAM lParam = 0) override;
    using CExtPaintManager::AdjustTabItemSize;
    void AdjustTabItemSize(CObject* pTabWnd, int nItem, CDC* pDC, SIZE& size) override;
    void GetTabItemMetrics(CObject* pTabWnd, int& nLeading, int& nTrailing, int& nOuter) override;
    void AdjustTabButtonRect(RECT& rcButton, CObject* pTabWnd) override;
    void PaintTabButtonFrame(CDC& dc, const RECT& rc, int nGlyphCode, DWORD dwStates,
                             CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;

    // Layered markers of the later Studio looks: half transparent until hovered, where the
    // screen and the system can show it.
    BYTE GetStudioLayeredMarkerAlpha(bool bHover);
    void GetControlStateColors(bool bA, bool bB, bool bC, COLORREF& clrText, COLORREF& clrBack,
                               COLORREF& clrBorder, COLORREF& clrFace1, COLORREF& clrFace2,
                               CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    COLORREF GetIconTintColor() override;
    void GetTabColors(COLORREF& clrText, COLORREF& clrBack, COLORREF& clrLight,
                      COLORREF& clrDark, CObject* pHelperSrc = nullptr,
                      LPARAM lParam = 0) override;
    COLORREF GetIconDisabledTintColor() override;
    double GetIconDisabledLightness() override;
    bool GetThemedGradientColors(COLORREF* pclrFirst, COLORREF* pclrSecond) override;
    int GetDockMarkerStyle() override;
    int GetDockMarkerStyleAlt() override;
    void PaintGripper(CDC& dc, PAINTGRIPPERDATA& data) override;
    void PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data) override;
    void PaintDockingCaptionButton(CDC& dc, PAINTDOCKINGCAPTIONBUTTONDATA& data) override;

    // The ribbon's group area: the gradient light at the top, a flat shadow frame.
    void PaintRibbonGroupBackground(CDC& dc, const RECT& rc, CObject* pGroup,
                                    LPARAM lParam = 0) override;

    int m_nCaptionStyle = 2;               // 1 classic captions, 2 or 3 the Studio caption

    // The Office 2003 table with the Studio's tool-window colours and the caption colours
    // 4000 to 4002; nothing of its own on screens of 256 colours or fewer.
    void InitColorTable() override;

protected:
    // The part that the visual style's base colours decide.
    void InitStudioThemedColors();
};

class CExtPaintManagerStudio2008 : public CExtPaintManagerStudio2005
{
    DECLARE_SERIAL(CExtPaintManagerStudio2008)
public:
    CExtPaintManagerStudio2008();
    UINT GetThemeNameResId() override;
    void PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft, bool bHorizontal,
                      bool bSelected, bool bCentered, bool bGrouped, bool bInGroupActive,
                      bool bInvertedVerticalText, const RECT& rcItem, int cxText, int cyText,
                      HFONT hFont, LPCTSTR strText, CExtCmdIcon* pIcon, CObject* pHelperSrc,
                      LPARAM lParam, COLORREF clrForceText, COLORREF clrForceBack,
                      COLORREF clrForceBorderLight, COLORREF clrForceBorderDark,
                      COLORREF clrForceSeparator, bool bCompositedText) override;
    using CExtPaintManager::PaintTabItem;
    using CExtPaintManager::AdjustTabItemSize;
    void AdjustTabItemSize(CObject* pTabWnd, int nItem, CDC* pDC, SIZE& size) override;
    void AdjustTabItemThickness(CObject* pTabWnd, int nOrientation, int& nThickness,
                                LPARAM lParam = 0) override;
    void GetTabItemMetrics(CObject* pTabWnd, int& nLeading, int& nTrailing, int& nOuter) override;
    bool QueryTabBorderMetric(int& nValue, int nCode, CObject* pTabWnd) override;
    bool IsTabHoverRepaintNeeded(CObject* pTabWnd, LPARAM lParam = 0) override;

    int GetMenuGutterOffset() override;
    bool IsObjectThemed(CObject* pObject) override;
    int GetDockMarkerStyle() override;
    void PaintMenuGutterDecoration(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                                   LPARAM lParam = 0) override;
    bool PaintMenuItemSelectionSkin(CDC& dc, PAINTMENUITEMDATA& data, const RECT& rcItem) override;
    // Loads the menu selection skins (blue, olive, silver, royale, Vista) as 32-bit images
    // with magenta transparent.
    void LoadMenuSelectionSkins();
    // The selection skin for the system: Vista or later, else by the Luna colour scheme;
    // null when none applies.
    const CExtBitmapCache* GetMenuSelectionSkin();

    // The five selection skins and, last, the menu border image the colour table loads.
    CExtBitmapCache m_arrMenuSelectionSkins[6];
    // The Studio 2005 table with the 2008 menu bands, border (5000) and background (5001).
    void InitColorTable() override;
    bool IsDockMarkerStyle2008(LPARAM lValue = 0) override;
    BYTE GetDockMarkerAlpha(bool bHover, LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override;
};
