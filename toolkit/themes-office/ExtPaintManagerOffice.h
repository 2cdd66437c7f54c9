// The Office 2007, Office 2010/2013, Visual Studio 2010-2015, Windows 7/8/10, Photoshop
// and Zidi-ZAZ themes, by class. Each is created from its run-time class record and
// reports the string id of its display name.
#pragma once

#include "ExtPaintManager.h"
#include "ExtCmdIcon.h"
#include "ExtScrollBarPaint.h"

#include <memory>
#include <vector>

class CExtPaintManagerStudio2010 : public CExtPaintManagerStudio2005
{
    DECLARE_SERIAL(CExtPaintManagerStudio2010)
public:
    CExtPaintManagerStudio2010();
    ~CExtPaintManagerStudio2010() override;
    UINT GetThemeNameResId() override;
    BYTE GetDockMarkerAlpha(bool bHover, LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;
    // Clears colour-adjustment chains A and B and fills chain A for a kind from 1 to 5 (any
    // other kind leaves it empty); chain C stays. The look itself is built with kind 0.
    virtual void SetColorAdjustmentKind(int nKind);
    // The Studio 2005 table recoloured into the look's palette, and the generated skins.
    virtual void InitThemeColorTable();
    void InitColorTable() override;
    virtual bool IsStudio2010Look();

    // Only floating bars (not kept out of gradients by their flags) have a gradient face,
    // and only on screens of more than 256 colours.
    bool IsBarGradientBackground(CObject* pBar) override;
    // The toolbar gradient behind a tool bar's child windows: light blue-grey at the top.
    void PaintToolbarChildBackground(CDC& dc, CObject* pBar, CObject* pItem,
                                     const RECT& rc) override;
    // The look paints its bar faces itself: the Office 2003 bar gradient draws nothing.
    void PaintGradientRect(CDC& dc, const RECT& rc, bool bHorizontal,
                           CObject* pHelperSrc = nullptr, LPARAM lParam = 0,
                           COLORREF clr1 = COLORREF(-1), COLORREF clr2 = COLORREF(-1)) override;
    // Tool bars, panes and auto-hide sliders: a dotted grip of alternating light and dark
    // dots along the bar's edge (after a caption's text).
    void PaintGripper(CDC& dc, PAINTGRIPPERDATA& data) override;
    // Bars and dock sites show the background of where they sit; a dock site that gets
    // none is flat blue-grey.
    void PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar,
                                   LPARAM lParam = 0) override;
    void PaintDockSiteBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                                 LPARAM lParam = 0) override;
    // A selected menu item on the hot button face; nothing without the face.
    bool PaintMenuItemSelectionSkin(CDC& dc, PAINTMENUITEMDATA& data, const RECT& rcItem) override;
    void GetTabItemMetrics(CObject* pTabWnd, int& nLeading, int& nTrailing, int& nOuter) override;
    // Bar caption buttons: hot and pushed faces in the button colours, the glyph black on
    // them, light grey-blue when idle.
    void PaintDockingCaptionButton(CDC& dc, PAINTDOCKINGCAPTIONBUTTONDATA& data) override;
    // The dark-blue band behind the frame's bars and in the client areas of windows.
    bool PaintClientBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
    bool PaintDockAreaBackground(bool bClient, CDC& dc, const RECT& rc, const RECT& rcEntire,
                                 LPARAM lParam = 0) override;
    // Backgrounds behind windows by where they sit: toolbars, docked panes, dialogs, frames.
    bool PaintDockBarBackground(bool bClient, CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
    // Tab strips show the background of where they sit, framed in the strip colour.
    void PaintTabClientArea(CDC& dc, const RECT& rcOuter, const RECT& rcInner, LPARAM lValue,
                            int nEdge, bool bOuterOnly, CObject* pHelperSrc = nullptr,
                            LPARAM lParam = 0) override;
    void PaintTabNcAreaFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                             LPARAM lParam = 0) override;
    // Bar borders in the face colour; a tool bar that is not docked, or floats, gets none.
    void PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data) override;
    // Tab items: the tab face of the item's state blended over the item as a nine-part skin,
    // turned to the strip's side, then the icon and the text; ribbon tab buttons keep the
    // Studio 2005 look.
    void PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft, bool bHorizontal,
                      bool bSelected, bool bCentered, bool bGrouped, bool bInGroupActive,
                      bool bInvertedVerticalText, const RECT& rcItem, int cxText, int cyText,
                      HFONT hFont, LPCTSTR strText, CExtCmdIcon* pIcon, CObject* pHelperSrc,
                      LPARAM lParam, COLORREF clrForceText, COLORREF clrForceBack,
                      COLORREF clrForceBorderLight, COLORREF clrForceBorderDark,
                      COLORREF clrForceSeparator, bool bCompositedText) override;
    using CExtPaintManagerStudio2005::PaintTabItem;
    // The content-expand button of a docked tool bar (not the menu bar or a panel bar): the
    // face of its state turned to the bar, the expand glyphs over it.
    void PaintToolbarExpandButton(CDC& dc, const RECT& rc, bool bHorizontal, bool bNothingHidden,
                                  bool bEnabled, bool bPushed, bool bHover, CObject* pHelperSrc,
                                  LPARAM lParam = 0, LPARAM lValue = 0) override;
    // Behind a tab-strip button: the background of where its window sits.
    bool PaintTabBackground(CDC& dc, LPARAM lValue1, LPARAM lValue2, CObject* pWnd,
                            LPARAM lParam = 0) override;
    // Tab items are 2 pixels larger both ways, 2 more along a horizontal strip.
    void AdjustTabItemExtent(CObject* pTabWnd, LPARAM lValue, SIZE& size) override;
    // The scroll-bar skin of a bar by its orientation and the alternate set; none in high
    // contrast, for a zoom bar, or while the record holds no pictures.
    SCROLLBARSKINDATA* GetScrollBarSkinData(bool bHorizontal, CObject* pBarWnd, LPARAM lParam = 0,
                                            bool bAlternateSet = false) override;
    // The colour of the tab strips' border (none when white).
    COLORREF m_clrTabStripBorder = RGB(77, 96, 130);

    // One tab face: its six colours, its face and the face turned for the four strip sides
    // (top, bottom, left, right one above the other), and the nine-part margins.
    struct TABFACE
    {
        COLORREF m_arrColors[6] = { RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255) };
        CExtBitmap m_bmpFace;
        CExtBitmap m_bmpTurned;
        RECT m_rcMargins = { 3, 3, 3, 3 };
    };

    // The generated skins: the face over the dark band, the toolbar face, the tab-strip
    // scroll buttons (normal, hot, pressed; each with its turned copy), the hot and the
    // pressed button faces, and the bottom band of window backgrounds.
    CExtBitmap m_bmpDockAreaFace;
    CExtBitmap m_bmpToolbarFace;
    CExtBitmap m_arrBmpTabScrollFaces[6];
    CExtBitmap m_arrBmpTabButtonFaces[2];
    CExtBitmap m_bmpBottomBand;
    std::vector<TABFACE> m_arrTabFaces;
    // The scroll-bar skins, built with the colour table: horizontal and vertical of the set
    // the toolkit's bars ask for (on the light highlight), then of the other set (on the face).
    SCROLLBARSKINDATA m_arrScrollBarSkins[4];
    int m_nStudio2010Reserved = 0;

protected:
    void BuildGeneratedSkins();
    void EmptyGeneratedSkins();
    void PaintBackgroundBand(CDC& dc, const RECT& rc);
};

// The bitmap-skinned Office look: every skin image, metric and colour is a member that
// the skin constructors (and the Office 2010 family's loader) fill; the painting works
// from these members alone. A member left empty or at -1 makes its element fall back to
// the Office 2003 or classic look, and high contrast always shows the classic look.
// The control hosted on a bar whose image that bar is painting (set by the bar around the
// painting, null otherwise): the looks paint no inherited background behind it then.
extern CObject* g_pExtBarPaintingHostedCtrl;

class CExtPaintManagerOffice2007_Impl : public CExtPaintManagerOffice2003
{
    DECLARE_DYNAMIC(CExtPaintManagerOffice2007_Impl)
public:
    CExtPaintManagerOffice2007_Impl();
    ~CExtPaintManagerOffice2007_Impl() override;

    // Outside high contrast the column header gradient; otherwise the Office 2003 rule.
    void PaintHeaderBackground(CDC& dc, const RECT& rc, CWnd* pWnd = nullptr,
                               LPARAM lParam = 0) override;
    bool IsThemedColorSchemeActive() override;
    // The skin's background and accent colours: the Office 2003 table derives the bars'
    // tones from them (not from the system's blue scheme).
    bool GetThemedGradientColors(COLORREF* pclrFirst, COLORREF* pclrSecond) override;
    void InitColorTable() override;

    // Buttons and scroll bars fade in 7 steps, date pickers, duration and spin windows in 6,
    // galleries and most ribbon-page buttons in 5 (40 ms each); nothing else animates, nor
    // anything in high contrast or on systems before Windows 2000.
    CExtAnimationParameters* GetAnimationParameters(int nKind, CObject* pObject = nullptr,
                                                    CExtAnimationClient* pClient = nullptr,
                                                    LPARAM lParam = 0) override;

    // Small answers of the look; in high contrast each gives the base's answer.
    COLORREF GetIconTintColor() override;                 // no tint
    // Drop-down parts: 14 for a bar's text field, 10 (scaled) inside a ribbon tool group,
    // 13 (scaled) for other bar buttons, the drop-button cell width (scaled) elsewhere.
    int GetDropDownButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    int GetSpinButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // Tool bars, bar buttons, caption buttons of bars, floating frames and popup menus.
    bool IsObjectThemed(CObject* pObject) override;
    int GetDockMarkerStyle() override;
    int GetDockMarkerStyleAlt() override;
    // Disabled icons: tinted with the shade colour, faded by the shade factor.
    COLORREF GetIconDisabledTintColor() override;
    double GetIconDisabledLightness() override;
    int GetDefaultGapV() override;                        // 8
    int GetDefaultRowHeightV() override;                  // 27
    int GetDefaultItemHeightV() override;                 // 20
    bool IsThemedPartSupported(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    bool IsTabThemed(CObject* pTabWnd, LPARAM lParam = 0) override;
    bool IsRibbonTabThemed(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    int GetRibbonTabExtraWidth(CObject* pRibbon, LPARAM lParam = 0) override;   // -1

    // The skinned window frame.
    bool NcFrame_IsSupported(const CWnd* pWnd, LPARAM lParam = 0) override;
    HRGN NcFrame_GetWindowRegion(const RECT& rcWnd, const CWnd* pWnd, LPARAM lParam = 0) override;
    int NcFrame_GetCaptionHeight(bool bActive, const CWnd* pWnd, LPARAM lParam = 0) override;
    void NcFrame_GetBorderRects(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd,
                                LPARAM lParam = 0) override;
    void NcFrame_Paint(CDC& dc, CExtCmdIcon* pIcon, LPCTSTR strCaption, UINT nDrawTextFlags,
                       const RECT& rcWnd, const RECT& rcClient, const RECT& rcIcon,
                       const RECT& rcText, const RECT& rcHelp, const RECT& rcMinimize,
                       const RECT& rcMaximize, const RECT& rcClose, bool bActive, bool bEnabled,
                       bool bRestore, int nStateHelp, int nStateMinimize, int nStateMaximize,
                       int nStateClose, const CWnd* pWnd, LPARAM lParam = 0) override;
    RECT& NcFrame_CalcButtonRect(RECT& rc, UINT nHitTest, bool bScreen, bool bResizableH,
                                 bool bResizableV, CExtCmdIcon* pIcon, const CWnd* pWnd,
                                 const MINMAXINFO* pMinMax = nullptr, LPARAM lParam = 0) override;
    void NcFrame_CalcLayout(CExtCmdIcon* pIcon, LPCTSTR strCaption, UINT nDrawTextFlags,
                            RECT& rcIcon, RECT& rcText, RECT& rcHelp, RECT& rcMinimize,
                            RECT& rcMaximize, RECT& rcClose, const CWnd* pWnd,
                            const MINMAXINFO* pMinMax = nullptr, LPARAM lParam = 0) override;

    // Separators of tool bars, bar buttons and status bars: a two-pixel 3-D line.
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                        CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;

    // Borders of docked and floating bars: three one-pixel frames around a floating one.
    void PaintBarBorders(CDC& dc, PAINTDOCKFRAMEDATA& data) override;

    // Workspace background of views and MDI clients.
    bool PaintClientBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
    // Background of bar areas: the client side of the frame image where the skin shows
    // its frame behind the bars, else the Office 2003 dock-area gradient.
    bool PaintDockAreaBackground(bool bClient, CDC& dc, const RECT& rc, const RECT& rcEntire,
                                 LPARAM lParam = 0) override;

    // Status bars: the sections behind the panes (the bar takes the look of its last pane,
    // panes of the other look get theirs), the pane contents and the separators between
    // panes; the size gripper image in the corner of a rectangle.
    bool PaintStatusBarFace(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam = 0) override;
    bool PaintStatusPaneContent(CDC& dc, const RECT& rcPane, UINT nPaneStyle, HICON hIcon,
                                LPCTSTR strText, UINT nFormat, COLORREF clrText, CObject* pBar,
                                LPARAM lParam = 0) override;
    bool PaintStatusPaneSeparator(CDC& dc, int nPane, const RECT& rcPane, int nNextPaneLeft,
                                  CObject* pBar, LPARAM lParam = 0) override;
    void PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                              LPARAM lParam = 0) override;
    // Captions of control bars, auto-hide sliders and floating frames: a solid or gradient
    // band with the skin's caption text colours; popup-menu grippers take the skin's
    // gripper text colour.
    void PaintGripper(CDC& dc, PAINTGRIPPERDATA& data) override;
    // Buttons in a control bar's caption: the skin's glyph colours by state and by the kind
    // of bar, a highlight fill and frame while hot or pressed.
    void PaintDockingCaptionButton(CDC& dc, PAINTDOCKINGCAPTIONBUTTONDATA& data) override;

    // The skinned path of the frame operations (the high-contrast mode uses the base look).
    HRGN SkinFrameRegion(const RECT& rcWnd, const CWnd* pWnd);
    void SkinFrameBorderRects(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd);
    RECT& SkinFrameHitRect(RECT& rc, UINT nHitTest, bool bScreen, bool bResizableH,
                           bool bResizableV, CExtCmdIcon* pIcon, const CWnd* pWnd,
                           const MINMAXINFO* pMinMax);
    void SkinFrameLayout(CExtCmdIcon* pIcon, RECT& rcIcon, RECT& rcText, RECT& rcHelp,
                         RECT& rcMinimize, RECT& rcMaximize, RECT& rcClose, const CWnd* pWnd,
                         const MINMAXINFO* pMinMax);
    void SkinFramePaint(CDC& dc, CExtCmdIcon* pIcon, LPCTSTR strCaption, UINT nDrawTextFlags,
                        const RECT& rcWnd, const RECT& rcIcon, const RECT& rcText,
                        const RECT& rcHelp, const RECT& rcMinimize, const RECT& rcMaximize,
                        const RECT& rcClose, bool bActive, bool bMaximized, int nStateHelp,
                        int nStateMinimize, int nStateMaximize, int nStateClose,
                        const CWnd* pWnd);

    // One tab item from the skin (side 0 top, 1 bottom, 2 left, 3 right; an inverted item
    // takes the opposite side): the state's cell as a nine-part image, then the text.
    // False when the look paints no skinned tabs now (high contrast, no image).
    // bSetB takes the cell from the second image set (the tab of a page open over a
    // minimised ribbon); a tint colour draws a darkened, greyed copy of the cell tinted in it.
    // The icon (when given) leads the text: at the left of a lying item, at the top of an
    // upright one; bNoPrefix keeps '&' as it is.
    bool PaintSkinnedTabItem(CDC& dc, const RECT& rcItem, int nSide, bool bInverted,
                             bool bSelected, bool bHot, bool bPressed, bool bEnabled,
                             LPCTSTR strText, HFONT hFont, COLORREF clrText = COLORREF(-1),
                             bool bSetB = false, COLORREF clrTint = COLORREF(-1),
                             CExtCmdIcon* pIcon = nullptr, bool bNoPrefix = true);
    // The copies of a top-side strip (arr[0]) for the bottom, left and right sides: each of
    // its nCells cells turned by 180, 270 and 90 degrees.
    static void RotateTabSides(CExtBitmapCache* arr, int nCells, SIZE sizeCell);
    // The cell of a tab state, -1 for none.
    int TabStateCell(bool bSelected, bool bHot, bool bPressed) const;
    // The edge image at the trailing end of a tab item (after the item's cell and text).
    bool PaintSkinnedTabEdge(CDC& dc, const RECT& rcItem, int nSide, BYTE nAlpha = 0xFF);
    // A tab item by its state bits (e_tab_item_state_bits_t): the skinned cell, text and
    // edge; the Office 2003 look in high contrast or without the skin.
    void PaintTabItem(CDC& dc, const RECT& rc, DWORD dwStates, LPCTSTR strText,
                      CExtCmdIcon* pIcon, HFONT hFont, CObject* pHelperSrc = nullptr,
                      LPARAM lParam = 0) override;
    // An item of a tab window (lParam its index) or a tab-like bar button: its enabled, hot
    // and pressed states read from the owner, a grouped item painted inverted and the
    // composited-text flag as the final flag; then as by the state bits.
    void PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopOrLeft, bool bHorizontal,
                      bool bSelected, bool bCentered, bool bGrouped, bool bInGroupActive,
                      bool bInvertedVerticalText, const RECT& rcItem, int cxText, int cyText,
                      HFONT hFont, LPCTSTR strText, CExtCmdIcon* pIcon, CObject* pHelperSrc,
                      LPARAM lParam, COLORREF clrForceText, COLORREF clrForceBack,
                      COLORREF clrForceBorderLight, COLORREF clrForceBorderDark,
                      COLORREF clrForceSeparator, bool bCompositedText) override;
    // The band along the strip side of the page (rcOuter the page, rcInner the items,
    // nEdge the strip's side; bOuterOnly: no band).
    void PaintTabClientArea(CDC& dc, const RECT& rcOuter, const RECT& rcInner, LPARAM lValue,
                            int nEdge, bool bOuterOnly, CObject* pHelperSrc = nullptr,
                            LPARAM lParam = 0) override;
    // Behind the strip of a tab window only the inherited background: no border line.
    void PaintTabStripBackground(CDC& dc, const RECT& rcStrip, const RECT& rcItems,
                                 LPARAM lValue1, int nEdge, LPARAM lValue2, CObject* pTabWnd,
                                 LPARAM lParam = 0) override;
    // The non-client ring of a tab window in colour 3001 (a one-note strip keeps the base's).
    void PaintTabNcAreaFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                             LPARAM lParam = 0) override;
    // Items are 6 pixels wider and higher than measured, for the skin's item margins.
    using CExtPaintManager::AdjustTabItemSize;
    void AdjustTabItemSize(CObject* pTabWnd, int nItem, CDC* pDC, SIZE& size) override;

    // Loads a skin image: 24-bit images become 32 bits with the key colour transparent
    // (clrKey -1: no key); bPremultiply multiplies the channels by alpha and marks it. The
    // id is noted in m_arrSkinIds, found or not.
    bool LoadSkinBitmap(CExtBitmap& bmp, UINT nId, COLORREF clrKey = RGB(255, 0, 255),
                        bool bPremultiply = false);
    // The skin ids the constructors and loaders asked for, in order (missing ones included).
    std::vector<UINT> m_arrSkinIds;

    // Column header gradient, top and bottom colour (0 until a skin sets them).
    COLORREF m_clrHeaderGradientTop;
    COLORREF m_clrHeaderGradientBottom;

    // ---- grid and report grid ----------------------------------------------------------
    // Cell buttons of grids: a face from the look's push button (types 0 to 3 always, the
    // bitmap buttons 4 and 5 only while enabled and hot, pressed or focused), then the glyph,
    // embossed while disabled (the first disabled colour one pixel right and down, the second
    // in place), or the button's bitmap centred at its own size.
    bool PaintInPlaceButton(CDC& dc, const RECT& rc, int nType, bool bPushed, bool bHover, bool bFocused,
                            bool bEnabled, COLORREF clrFace, COLORREF clrLight, COLORREF clrDark,
                            COLORREF clrBackground, COLORREF clrGlyph, DWORD dwFlags, CObject* pHelperSrc,
                            LPARAM lParam = 0) override;
    // Expand glyphs of tree cells in the tree glyph colour.
    bool PaintStateGlyph(CDC& dc, const RECT& rc, bool bFlag1, bool bFlag2, const COLORREF* pColors,
                         LPARAM lValue1 = 0, LPARAM lValue2 = 0) override;
    // Outer areas and outer cells of a grid window: the outer-area gradient (a cell's own
    // colour where it has one; the pressed and highlighted headers as the grid marks them) and
    // the grid lines of the area; false for anything but a grid window.
    bool PaintGridArea(CDC& dc, const RECT& rc, LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide,
                       DWORD dwAreaFlags, DWORD dwPaintFlags, CObject* pHelperSrc, LPARAM lParam = 0) override;
    // Report grid column headers: the header gradient inside a one-pixel margin, the separator
    // at the right edge (not for the last column of a grid with style bit 0x1000) and the
    // frame the grid's header flags ask for.
    bool PaintHeaderItemBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0) override;
    bool PaintHeaderSortArrow(CDC& dc, const RECT& rc, bool bAscending) override;
    // The report grid's group-by area and its text.
    bool PaintHeaderText(CDC& dc, const RECT& rc, LPCTSTR strText, LPARAM lParam1 = 0,
                         LPARAM lParam2 = 0) override;
    // Report column captions: the highlight text colour while highlighted (0x80), else the
    // column text colour; -1 for anything else.
    COLORREF GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags) override;
    // The grid colours, kept in m_arrPushButtonColors in this order (the Office 2010 family
    // fills the same thirteen entries).
    enum e_grid_colour_t
    {
        __GRID_OUTER_TOP = 0, __GRID_OUTER_BOTTOM, __GRID_LINE, __GRID_HEADER_SEPARATOR,
        __GRID_TREE_GLYPH, __GRID_COLUMN_TOP, __GRID_COLUMN_BOTTOM, __GRID_COLUMN_SEPARATOR,
        __GRID_SORT_ARROW, __GRID_COLUMN_TEXT, __GRID_COLUMN_FRAME, __GRID_GROUP_BACK,
        __GRID_GROUP_TEXT, __GRID_COLOUR_COUNT
    };
    COLORREF GridColour(int nColour) const { return m_arrPushButtonColors[nColour]; }
    // The grid colours of an Office 2007 scheme (0 R1, 1 Luna Blue, 2 Obsidian, 3 Silver).
    void SetOffice2007GridColours(int nScheme);

    bool     m_bSkinAllMenus;               // no Office 2007 skin sets it
    COLORREF m_clrShade;                    // -1: the base's shade colour
    double   m_lfShadeFactor;

    // Window frame.
    COLORREF m_clrFrameKeyActive, m_clrFrameKeyInactive;
    CExtBitmapCache m_bmpFrameActive, m_bmpFrameInactive, m_bmpFrameThird;
    RECT     m_rcFrameMarginsActive, m_rcFrameMarginsInactive;
    int      m_nCaptionHeightActive, m_nCaptionHeightInactive;
    bool     m_bBarAreaFromFrame;
    COLORREF m_clrCaptionTextActive, m_clrCaptionTextInactive;
    CExtBitmapCache m_bmpCaptionButtonHot, m_bmpCloseButtonHot;
    CExtBitmapCache m_bmpCaptionButtonPressed, m_bmpCloseButtonPressed;
    CExtBitmapCache m_bmpCloseButtonNormal, m_bmpCloseButtonNormalInactive;
    RECT     m_rcCaptionButtonMargins;
    int      m_nGlyphCellWidth, m_nGlyphCellHeight;
    CExtBitmapCache m_bmpGlyphHelp, m_bmpGlyphClose, m_bmpGlyphMaximize, m_bmpGlyphRestore,
                    m_bmpGlyphMinimize;
    int      m_nRowDisabled, m_nRowNormalActive, m_nRowNormalInactive, m_nRowHot, m_nRowPressed;

    // Theme base colours (background and accent).
    COLORREF m_clrThemeBackground, m_clrThemeAccent;
    COLORREF m_clrFloatingFrameBorder;
    COLORREF m_clrBarCaptionBack, m_clrBarCaptionTextActive, m_clrBarCaptionTextInactive,
             m_clrBarCaptionTextNoFocus;

    // Workspace background.
    COLORREF m_arrClientGradient[3];
    CExtBitmapCache m_bmpClientBackground;
    bool     m_bClientImageTopOnly;
    COLORREF m_clrClientFill;

    // Status bar: the section image of panes of the first and of the second look, the
    // separator between panes, the pane text colours (-1: no text).
    RECT     m_rcStatusMargins;
    CExtBitmapCache m_bmpStatusSection, m_bmpStatusSectionLast;
    RECT     m_rcStatusMargins2;              // the second margins, set with the first
    CExtBitmapCache m_bmpStatusSeparator;
    COLORREF m_clrStatusTextDisabled, m_clrStatusTextNormal;
    // Caption text of popup-menu grippers (-1: the base's).
    COLORREF m_clrMenuGripperText;
    CExtBitmapCache m_bmpSizeGripper;

    // Tab strips (top, bottom, left, right): item strips of four state cells.
    CExtBitmapCache m_arrBmpTabItem[4], m_arrBmpTabItem2[4], m_arrBmpTabPage[4],
                    m_arrBmpTabSeparator[4];
    SIZE     m_arrTabCellSize[4];
    RECT     m_arrTabMargins[4];
    int      m_nTabStateNormal;               // -1: an idle tab shows only the strip
    int      m_arrTabStates[4];               // hot, pressed, selected, selected-and-hot cell
    COLORREF m_arrTabTextColors[4];         // normal, selected; with the final flag the same
    SIZE     m_arrTabEdgeCellSize[4];
    RECT     m_arrTabEdgeMargins[4], m_arrTabBandMargins[4];
    int      m_arrTabBandOverlap[4];

    // Width of the combo box's drop-button cell.
    int      m_nComboDropCellWidth;

    // The ribbon's file button: its states stacked from the top, each m_nRibbonFileButtonStateHeight
    // rows high (empty in the Office 2007 skins).
    CExtBitmapCache m_bmpRibbonFileButton;
    int      m_nRibbonFileButtonStateHeight = 0;

    // Field frames of text fields off the ribbon (enabled, hot, focused, disabled); -1
    // falls back to the base colour.
    COLORREF m_arrFieldFrameColors[4];
    // The field-frame colour an Office 2007 scheme (0 R1, 1 Luna Blue, 2 Obsidian, 3 Silver)
    // draws in a state (0 normal, 1 hot, 2 pressed, 3 disabled); -1 outside those.
    static COLORREF Office2007FieldFrameColor(int nScheme, int nState);

    // Screen tips and progress bars: loaded for every skin by the implementation.
    CExtBitmapCache m_bmpScreenTip;
    CExtBitmapCache m_arrBmpProgress[2], m_arrBmpProgressTurned[2];
    // Option bits of the skin: bit 0 of the first lets popup menus draw their expansion
    // parts from the skin; bit 0 of the second is set by every skin.
    BYTE     m_nMenuSkinFlags = 0;
    BYTE     m_nSkinFlags = 0;
    // Non-client buttons of bar captions (slot of the caption buttons): glyph colours by
    // state, each for the two bar states: disabled, pressed, hot, normal.
    COLORREF m_arrNcButtonGlyph[8] = { RGB(160, 160, 160), RGB(160, 160, 160), 0, 0, 0, 0, 0, 0 };
    // Arrow glyph colours of push buttons, enabled and disabled (-1: the base's).
    COLORREF m_clrPushButtonArrow = COLORREF(-1), m_clrPushButtonArrowDisabled = COLORREF(-1);

    // Check boxes (twelve cells) and radio buttons (eight cells), and the two colours
    // behind a popup menu's check marks.
    CExtBitmapCache m_bmpCheckBoxes, m_bmpRadioButtons;
    COLORREF m_arrMenuCheckColors[2] = { RGB(225, 225, 225), RGB(255, 255, 255) };
    // Popup-menu expansion and selection parts: their margins, the four strips and the
    // expansion arrow, their sizes and margins, and the two glyph backgrounds.
    RECT     m_arrMenuPartMargins[4] = {};
    CExtBitmapCache m_arrBmpMenuParts[5];
    int      m_arrMenuPartSizes[4] = { 16, 16, 20, 20 };
    RECT     m_arrMenuPartInnerMargins[4] = { { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 },
                                              { 1, 1, 1, 1 } };
    CExtBitmapCache m_arrBmpMenuGlyphBack[2];
    // Tool-box group text: the face name put into the system's icon-title font (empty: the
    // system's own face) and whether that text is bold.
    CString m_strToolBoxFontFace = "Arial";
    bool m_bToolBoxFontBold = true;
    // Tool-box items by state (idle, checked, pressed, hot, hot and checked): the text
    // colour handed to the content painter when an item image paints the framed item (-1:
    // the painter's own).
    COLORREF m_arrToolBoxItemColors[5] = { COLORREF(-1), COLORREF(-1), COLORREF(-1),
                                           COLORREF(-1), COLORREF(-1) };
    // Tool-box item images, two sets of five (with frame, without frame), each with a
    // margin, a second rectangle and a number; a third set of the same kind and five spare
    // colours (-1), which no skin fills and no painting reads yet.
    struct TOOLBOX_ITEM_IMAGE
    {
        CExtBitmap m_bmp;
        RECT m_rcMargins = {};
        RECT m_rcSecond = {};
        int m_nValue = 0;
    };
    TOOLBOX_ITEM_IMAGE m_arrToolBoxItemsA[5], m_arrToolBoxItemsB[5], m_arrToolBoxItemsC[5];
    COLORREF m_arrToolBoxSpareColors[5] = { COLORREF(-1), COLORREF(-1), COLORREF(-1),
                                            COLORREF(-1), COLORREF(-1) };
    // Combo drop button state strip (96-DPI class only).
    CExtBitmapCache m_bmpComboDropButton;
    // Zoom scroll bars (left, top, right, bottom) and the scroll-bar skins (two pairs of
    // horizontal and vertical).
    SCROLLBARSKINDATA m_arrScrollZoom[4];
    SCROLLBARSKINDATA m_arrScrollBarSkins[4];
    // Push buttons: thirteen colours (faces by state, text, arrow), six cell heights, six
    // margins, the three skins and their copies turned a quarter.
    COLORREF m_arrPushButtonColors[13] = {};
    int      m_arrPushButtonMetrics[6] = { 22, 22, 22, 22, 22, 9 };
    RECT     m_arrPushButtonMargins[6] = { { 3, 3, 3, 3 }, { 3, 3, 3, 3 }, { 3, 3, 3, 3 },
                                           { 3, 3, 3, 3 }, { 3, 3, 3, 3 }, { 3, 3, 3, 3 } };
    CExtBitmapCache m_arrBmpPushButton[3], m_arrBmpPushButtonTurned[3];

    // Ribbon: tab strip skin and margins (Vista and later), colours, flags and metrics.
    CExtBitmapCache m_bmpRibbonTabStrip;
    RECT     m_rcRibbonTabStripMargins = {};
    COLORREF m_arrRibbonBackColors[2] = { COLORREF(-1), COLORREF(-1) };
    COLORREF m_arrRibbonLineColors[2] = { COLORREF(-1), COLORREF(-1) };
    BYTE     m_nRibbonFlags = 0x03;
    int      m_arrRibbonSizes[4] = { 16, 16, 0, 17 };
    RECT     m_rcRibbonMargins = {};
    COLORREF m_arrRibbonFaceColors[2] = { RGB(231, 234, 241), COLORREF(-1) };
    bool     m_bRibbonFlag = false;
    COLORREF m_arrRibbonTextColors[4] = { RGB(32, 0, 112), RGB(32, 0, 112), RGB(128, 128, 128),
                                          RGB(240, 240, 240) };
    // Group captions: the shadow colour (-1: none) and its offset, the DrawText format.
    COLORREF m_clrRibbonGroupCaptionShadow = COLORREF(-1);
    SIZE     m_sizeRibbonGroupCaptionShadowOffset = { 0, 0 };
    UINT     m_nRibbonGroupCaptionFormat = 0x8024;
    // The window title the ribbon draws into the caption, and its highlighted part.
    COLORREF m_arrRibbonTitleColors[2] = { RGB(80, 80, 80), RGB(128, 128, 128) };
    // Bit 0: the ribbon may be drawn into the window's caption (the second-release skins).
    BYTE     m_nRibbonCaptionIntegration = 0;
    RECT     m_rcRibbonButtonMargins = { 5, 19, 5, 10 };
    // Ribbon page and groups: the page panel, the group body (normal, hot), the collapsed
    // group's button by state (0 to 3: normal, hot, pressed, tracked), the group body's and
    // the collapsed group's margins; the quick-access images and the copy of the second;
    // the separators (horizontal, vertical), their drawing modes and margins.
    CExtBitmapCache m_bmpRibbonGroup, m_bmpRibbonGroupCaption, m_bmpRibbonGroupCollapsed,
                    m_bmpRibbonGroupButton, m_bmpRibbonGroupFace, m_bmpRibbonGroupHot,
                    m_bmpRibbonGroupFace2;
    RECT     m_rcRibbonGroupMargins = { 5, 4, 5, 4 }, m_rcRibbonGroupCollapsedMargins = { 6, 18, 6, 4 };
    // The dialog launcher's skins by state (normal, hot, pressed, tracked): empty in the
    // Office 2007 skins, which draw the launcher with the collapsed group's skins.
    CExtBitmapCache m_arrBmpRibbonLauncher[4];
    int      m_arrRibbonSeparatorModes[2] = { 3, 4 };
    RECT     m_rcRibbonSeparatorHMargins = { 8, 0, 8, 0 };
    CExtBitmapCache m_bmpRibbonSeparatorH, m_bmpRibbonSeparatorV;
    RECT     m_rcRibbonSeparatorVMargins = { 0, 9, 0, 9 };
    // Ribbon page, tabs and captions.
    RECT     m_rcRibbonPageButtonMargins = {};
    int      m_arrRibbonPageButtonMetrics[5] = { 18, 0, 0, 0, 0 };
    CExtBitmapCache m_bmpRibbonPageButton;
    int      m_nRibbonPageButtonExtent = 37;
    int      m_nRibbonSlot254Value = 0;
    RECT     m_arrRibbonFileMargins[2] = {};
    RECT     m_rcRibbonTabPageMargins = {};
    CExtBitmapCache m_bmpRibbonTabPage;
    int      m_arrRibbonCaptionMetrics[5] = { 12, 0, 0, 1, 2 };
    RECT     m_rcRibbonCaptionMargins = { 1, 1, 1, 1 };
    CExtBitmapCache m_bmpRibbonCaptionButton;
    COLORREF m_arrRibbonPageColors[5] = { RGB(195, 202, 217), RGB(171, 180, 199), RGB(195, 202, 217),
                                          RGB(192, 202, 222), RGB(198, 204, 218) };
    RECT     m_rcRibbonPageColorMargins = { 3, 3, 3, 3 };
    int      m_arrRibbonPageStates[5] = { -1, 0, 1, 2, 3 };
    // The gallery's side buttons: down, up, more.
    CExtBitmapCache m_bmpRibbonToolFirst, m_bmpRibbonToolMiddle, m_bmpRibbonToolLast;
    int      m_nRibbonSlot280Metric = 66;
    int      m_arrRibbonButtonHeights[2] = {};
    RECT     m_arrRibbonButtonMargins[5] = {};
    int      m_arrRibbonStateTables[6][8] = {};
    CExtBitmapCache m_arrBmpRibbonButtons[4];
    CExtBitmapCache m_bmpRibbonSplitLeft, m_bmpRibbonSplitRight, m_bmpRibbonSplitSmall;
    CExtBitmapCache m_bmpRibbonGallery, m_bmpRibbonLargeUpper, m_bmpRibbonLargeLower;
    CExtBitmapCache m_bmpRibbonSplitSeparator, m_bmpRibbonSplitSeparator2;
    CExtBitmapCache m_bmpRibbonGalleryScrollUp, m_bmpRibbonGalleryScrollDown;
    // The ribbon's collapsed groups: the frame around the icon and its distance from the
    // group's top (the R2 skins); the file button's shape (its regions); the quick access
    // bar's four fallback skins (resized to the caption by the R2 skins), its left and
    // right skins in the caption (R3), its offset in the caption and the offset of its
    // customise button (R3).
    CExtBitmapCache m_bmpRibbonCollapsedIconFrame;
    int      m_nRibbonCollapsedIconFrameTop = 0;
    CExtBitmapCache m_bmpRibbonFileButtonShape;
    CExtBitmapCache m_arrBmpRibbonQuickAccessFallback[4];
    CExtBitmapCache m_arrBmpRibbonQuickAccessSides[2];
    int      m_nRibbonQuickAccessOffset = 0;
    SIZE     m_sizeRibbonCustomizeOffset = { 0, 0 };
    // ---- ribbon page, group and button members ------------------------------------------
    // The skins, margins, colours and row tables these read are the ribbon members above
    // (page panel m_bmpRibbonGroup with m_rcRibbonButtonMargins; group bodies normal and hot
    // m_bmpRibbonGroupCaption and m_bmpRibbonGroupCollapsed with m_rcRibbonGroupMargins and
    // the caption height m_arrRibbonSizes[3]; collapsed groups by state; the separators; the
    // tool-group, split, small and large button skins with m_arrRibbonStateTables). Each
    // answer is the base look's in high contrast.
    // The row tables of m_arrRibbonStateTables, by part.
    enum e_ribbon_row_table_t
    {
        __RRT_TOOL_MAIN = 0, __RRT_TOOL_DROP = 1, __RRT_SMALL_MAIN = 2, __RRT_SMALL_DROP = 3,
        __RRT_LARGE_UPPER = 4, __RRT_LARGE_LOWER = 5
    };
    // How slot 246 paints a bar button: as a tool-group item, a small or a large button.
    enum e_ribbon_button_kind_t { __RBK_TOOL_ITEM = 0, __RBK_SMALL = 1, __RBK_LARGE = 2 };
    static int RibbonButtonKind(CObject* pButton);
    // The state codes of a button's two parts (main and drop-down, or upper and lower) from
    // its record; bTracked: its popup is the one a menu bar tracks.
    static void RibbonButtonStateCodes(const PAINTPUSHBUTTONDATA& data, bool bLarge, bool bTracked,
                                       int& nMain, int& nDrop);
    // The opacity of a button's pieces: 96 for a checked, enabled button that is neither
    // pressed nor hovered (unless its drop-down part is the pressed one), else 255.
    static BYTE RibbonButtonOpacity(const PAINTPUSHBUTTONDATA& data);
    // Whether this look writes light text on dark faces (Obsidian and the family's dark set).
    bool IsRibbonDarkLook();
    // The ribbon font's text height (17 when it cannot be read).
    int RibbonFontHeight();
    // Rows cRows high of a skin strip, from row nRow, blended over rc (stretched by nine
    // parts); nothing for an empty skin, a negative row or an invisible rectangle.
    bool BlendRibbonRow(CDC& dc, CExtBitmap& bmp, const RECT& rc, int nRow, int nCellHeight,
                        const RECT& rcMargins, BYTE nAlpha = 0xFF, bool bHalftone = true);
    // A group body skin over a group rectangle split into caption and body pieces (caption
    // nCaption high at the top or bottom as slot 236 says); returns the caption piece.
    RECT BlendRibbonGroupBody(CDC& dc, CExtBitmap& bmp, const RECT& rc, int nCaption);

    int GetRibbonPageAltHeight(CObject* pRibbonPage, LPARAM lParam = 0) override;          // 224
    void PaintRibbonBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;           // 225
    int GetRibbonGroupCaptionHeight(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    int GetRibbonGroupTextGap(LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;           // 227
    int GetRibbonButtonTextLines(LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;        // 228
    void MeasureRibbonButton(SIZE& size, CDC& dc, int nLevel, CObject* pButton,
                             LPARAM lParam = 0) override;
    bool IsRibbonThemed(LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;                 // 236
    void PaintRibbonButtonText(CDC& dc, LPCTSTR strText, const RECT& rc, UINT nDtFlags,
                               bool bDropDown, CExtBitmap* pArrow, CObject* pHelperSrc = nullptr,
                               LPARAM lParam = 0) override;
    void PaintRibbonGroup(CDC& dc, CObject* pGroup, CObject* pHelperSrc = nullptr,
                          LPARAM lParam = 0) override;
    void GetRibbonGroupSpacing(RECT& rcSpacing, LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;
    void PaintRibbonGroupBackground(CDC& dc, const RECT& rc, CObject* pGroup,
                                    LPARAM lParam = 0) override;
    void PaintRibbonSeparator(CDC& dc, const RECT& rc, bool bHorizontal,
                              LPARAM lParam = 0) override;
    void PaintRibbonButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override;
    void GetRibbonNodeLayout(RECT& rcCodes, CObject* pNode, LPARAM lParam = 0) override;  // 247
    int GetRibbonTextGap(LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;                // 250
    int GetRibbonPageMetric(CObject* pRibbonPage, LPARAM lParam = 0) override;            // 251
    void PaintRibbonDialogLauncher(CDC& dc, CObject* pLauncherButton, LPARAM lParam = 0) override;
    // The quick access row's background (the skin's quick access background over the row).
    void PaintRibbonQuickAccessBand(CDC& dc, int nLeft, int nTop, int nRight, int nBottom,
                                    CObject* pRibbonPage, LPARAM lParam = 0) override;     // 252
    // Whether a ribbon page draws flat (true in this look, false in high contrast and in
    // R1); a page that is not flat loses a caption line while its groups are shown below a
    // quick access bar.
    bool IsRibbonPageFlat(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // Fills the ribbon and gallery members of an Office 2007 skin (0 R1, 1 Luna Blue,
    // 2 Obsidian, 3 Silver); bR3 the third release's replacements.
    void LoadOffice2007RibbonSkins(int nScheme, bool bR3);
    void ResizeQuickAccessFallback();
    // The small split button's skin: the left skin with its left half mirrored into its
    // right half, row by row.
    void BuildRibbonSplitSmall();
    // Popup menus: the caption band with its text colour and margins, the application
    // menu's skin and margins, the resize bar and the four scroll arrows.
    CExtBitmapCache m_bmpGripperStrip;
    COLORREF m_clrGripperStripText = RGB(0, 0, 128);
    RECT     m_rcGripperStripMargins = { 0, 2, 0, 2 };
    RECT     m_rcMenuItemMargins = { 8, 8, 8, 26 };
    CExtBitmapCache m_bmpMenuItems;
    RECT     m_rcMenuResizeMargins = { 2, 2, 2, 2 };
    CExtBitmapCache m_bmpMenuResizeBar;
    CExtBitmapCache m_arrBmpMenuScroll[4];

    // ---- push buttons, check boxes and fields ------------------------------------------
    // Push buttons from the skin's six-state strips (normal, hot, pressed, default,
    // disabled, hot in the other part of a split button); ribbon buttons go to the ribbon
    // painter, tool-bar buttons, popup menus without the skinned style, custom looks, deep
    // screens of 8 bits or less and high contrast keep the XP button.
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override;
    // 13 x 13, scaled for the screen's DPI.
    void GetCheckBoxSize(SIZE& size, CDC& dc, PAINTCHECKRADIODATA& data) override;
    void GetRadioButtonSize(SIZE& size, CDC& dc, PAINTCHECKRADIODATA& data) override;
    // The state's cell of the check-box (twelve) or radio (eight) strip in the box.
    void PaintCheckBoxBox(CDC& dc, PAINTCHECKRADIODATA& data) override;
    void PaintRadioButtonBox(CDC& dc, PAINTCHECKRADIODATA& data) override;
    // Edit fields: three one-pixel rings; combo boxes: the skinned drop button and the
    // field frame of the state. Both leave the caller's clip region as they found it.
    void PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data) override;
    void PaintComboFrame(CDC& dc, PAINTCOMBOFRAMEDATA& data) override;
    // Text fields on tool bars and ribbon pages.
    void PaintToolbarTextField(CDC& dc, PAINTTOOLBARTEXTFIELDDATA& data) override;
    // Spin halves and slider thumbs as skinned push buttons without a background.
    void PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, DWORD dwStates,
                         CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    bool PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorizontal, bool bLeftTop, bool bBoth,
                          bool bRightBottom, bool bEnabled, bool bPushed, bool bFocused,
                          bool bHover, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // Cells of the strips by box state (0 unchecked, 1 checked, 2 indeterminate; +3
    // pressed, +6 hot, +9 disabled); -1 outside 0..11.
    static int CheckBoxCellOfState(int nState);
    static int RadioCellOfState(int nState);
    // The cell of a push button's state: 4 disabled, 2 pressed, 1 hot, 3 default, 0.
    static int PushButtonCellOfState(bool bEnabled, bool bPressed, bool bHot, bool bDefault);
    // The text-field button whose in-place editor is running (null while none is).
    static CObject* g_pOpenTextField;
    // The dark looks' captions of push buttons: an idle button without its own normal colour
    // gets clrLight when it has no owner, when its owner paints on the dark faces (no popup
    // window, menu bar or date picker) or, for a tool-bar button, when pfnBarButtonLight
    // says so (the window-command buttons of MDI children by bMdiButtonsLight); a disabled
    // caption without its own colour is RGB(141,141,141). Standard buttons (CButton) keep
    // theirs.
    static void ApplyDarkLookPushButtonText(PAINTPUSHBUTTONDATA& data, COLORREF clrLight,
                                            bool (*pfnBarButtonLight)(CObject*),
                                            bool bMdiButtonsLight);
    // The dark looks' text colours of controls: a CExtButton's own colour of its state, else
    // clrLight (clrDisabled while disabled); a CExtGroupBox's own colour; a CExtTabWnd's -1
    // while enabled and clrDisabled while disabled. For any other control, and a group box
    // without its own colour, bOther is set and -1 returned: the look's own rule decides.
    static COLORREF DarkLookControlTextColor(bool bEnabled, bool bHover, bool bPushed,
                                             CObject* pHelperSrc, COLORREF clrLight,
                                             COLORREF clrDisabled, bool& bOther);
    // For any other control on a dark look: clrLight (clrDisabled while disabled) where it
    // stands out from the surface under the control at least as well as the look's ordinary
    // text colour, else -1 (the ordinary colour). A control without a window gets the light
    // text.
    // A glyph button of a tab strip in a dark look: the glyph in RGB(141,141,141), in clrLight
    // while hot (and while pushed with bLightWhilePushed), black while hot in a popup menu,
    // framed in the 3-D colours (swapped while pushed).
    void PaintDarkLookTabButton(CDC& dc, const RECT& rc, int nGlyphCode, DWORD dwStates,
                                CObject* pHelperSrc, LPARAM lParam, COLORREF clrLight,
                                bool bLightWhilePushed);
    static COLORREF DarkLookTextForSurface(CExtPaintManager& pm, bool bEnabled,
                                           CObject* pHelperSrc, COLORREF clrLight,
                                           COLORREF clrDisabled);

    // Combo drop button: cell size and margins of its four-state strip.
    int      m_nComboDropCellHeight = 19;
    RECT     m_rcComboDropMargins = { 3, 3, 3, 3 };
    // Text fields on ribbon pages: the background, enabled and disabled (-1: the system's).
    COLORREF m_clrTextFieldBack = COLORREF(-1), m_clrTextFieldBackDisabled = COLORREF(-1);
    // Their drop button: cell size, strip (five cells, four used), margins, arrow glyph.
    SIZE     m_sizeTextFieldDropCell = { 15, 20 };
    CExtBitmapCache m_bmpTextFieldDropButton;
    RECT     m_rcTextFieldDropMargins = { 1, 1, 1, 1 };
    CExtBitmapCache m_bmpTextFieldDropArrow;

    // Fills the element members of an Office 2007 skin (0 R1, 1 Luna Blue, 2 Obsidian,
    // 3 Silver).
    void LoadOffice2007ElementSkins(int nScheme);

    // ---- popup menus and tool-box elements ---------------------------------------------
    // Skinned menus (ribbon-style ones): the application menu's or the menu's margins, the
    // border image (the application-menu image for the ribbon's application menu), the
    // three masked corners (and the three grey bottom-right pixels of a resizable menu),
    // the caption band and the scroll arrows as skinned push buttons.
    void GetMenuBorderMetrics(RECT& rcBorders, CObject* pMenu = nullptr,
                              LPARAM lParam = 0) override;
    void PaintMenuBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                         LPARAM lParam = 0) override;
    void ClipMenuCorners(CObject* pMenu, CDC& dc, bool bFlag, LPARAM lValue) override;
    // The size-grip band of a resizable menu: its height and the grip's width from the
    // resize-bar images (the size gripper's without them); the bar image with its gripper
    // glyph, or the size gripper alone at the band's right end.
    DWORD GetMenuSideBarExtent(int& nHeight, int& nWidth, CObject* pMenu,
                               LPARAM lParam = 0) override;
    void PaintMenuSideArea(CDC& dc, const RECT& rc, CObject* pMenu, LPARAM lParam = 0) override;
    void PaintMenuCaption(CDC& dc, const RECT& rc, LPCTSTR strText, CObject* pMenu = nullptr,
                          LPARAM lParam = 0) override;
    void PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bTop, const RECT& rc,
                               CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // Tool-box items (two-part gradients by state), group bands, group texts, glyphs and
    // separator bands.
    void PaintPaneButton(CDC& dc, const RECT& rc, LPCTSTR strCaption, CExtCmdIcon* pIcon,
                         bool bTopLine, bool bSelected, bool bPressed, bool bHot) override;
    void PaintPaneTitle(CDC& dc, const RECT& rc, LPCTSTR strText) override;
    void DrawPaneButtonText(CDC& dc, const RECT& rc, LPCTSTR strCaption, bool bSelected,
                            bool bPressed, bool bHot, bool bHighlightText,
                            COLORREF clrText) override;
    void PaintCaptionText(CDC& dc, const RECT& rc, LPCTSTR strText) override;
    void PaintCaptionBar(CDC& dc, const RECT& rc, LPCTSTR strText, bool bHot, bool bFlag1,
                         bool bWithChevron, bool bExpanded, bool bTopLine) override;
    void PaintCaptionBarGlyph(CDC& dc, const RECT& rc, LPARAM lValue1 = 0,
                              LPARAM lValue2 = 0) override;
    void PaintSeparatorLine(CDC& dc, const RECT& rc, bool bWithGrip) override;
    void PaintSplitterGrip(CDC& dc, const RECT& rc, int nVerticalOffset) override;
    // The gradient set of a tool-box item: 3 hot or pressed and checked, 1 hot or pressed,
    // 2 checked, 0 idle.
    static int ToolBoxGradientSet(bool bHot, bool bPressed, bool bChecked);

    // Popup menus: the border image (12 x 12) and its margins, the menu margins, the
    // resize bars' margins, images and gripper glyphs (one direction, both directions).
    CExtBitmapCache m_bmpMenuBorder;
    RECT     m_rcMenuBorderMargins = { 3, 3, 3, 3 };
    RECT     m_rcMenuMargins = { 1, 1, 1, 1 };
    RECT     m_arrMenuResizeBarMargins[2] = {};
    CExtBitmapCache m_arrBmpMenuResizeBars[2], m_arrBmpMenuResizeGlyphs[2];
    // Tool-box gradients (normal, hot or pressed, checked, both; each upper top, upper
    // bottom, lower top, lower bottom), separator band top and bottom, separator glyph,
    // group text, expand glyph active and idle, embossed glyph.
    COLORREF m_arrToolBoxGradients[4][4] = {
        { RGB(248, 248, 249), RGB(223, 226, 229), RGB(199, 203, 209), RGB(220, 223, 226) },
        { RGB(255, 217, 170), RGB(255, 188, 111), RGB(255, 171, 63), RGB(254, 225, 123) },
        { RGB(255, 254, 228), RGB(255, 233, 168), RGB(255, 215, 103), RGB(255, 230, 159) },
        { RGB(255, 189, 105), RGB(255, 173, 67), RGB(251, 140, 60), RGB(255, 187, 103) } };
    COLORREF m_arrToolBoxSeparator[2] = { RGB(255, 255, 255), RGB(196, 200, 206) };
    COLORREF m_clrToolBoxSeparatorGlyph = RGB(124, 124, 124);
    COLORREF m_clrToolBoxGroupText = RGB(0, 0, 0);
    COLORREF m_arrToolBoxExpandText[2] = { RGB(0, 0, 0), RGB(55, 60, 67) };
    COLORREF m_clrToolBoxEmbossed = RGB(49, 52, 49);

    // ---- tips, menu extras, progress bars and control colours --------------------------
    // The progress bar from the bar skin (fill and background cells) and the frame skin;
    // false (the control paints) without them.
    bool PaintProgressBar(CDC& dc, PAINTPROGRESSDATA& data) override;
    // A 10 x 10 rounded rectangle in the colour (1032 for -1).
    void PaintGroupBoxFrame(CDC& dc, const RECT& rc, COLORREF clrFrame,
                            CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintScreenTipBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                                  LPARAM lParam = 0) override;
    COLORREF GetScreenTipTextColor(LPARAM lParam1 = 0, LPARAM lParam2 = 0,
                                   CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // Popup-menu extras: the two gutter lines, the selection from the left and right skins
    // and the check frame.
    void PaintMenuGutterDecoration(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr,
                                   LPARAM lParam = 0) override;
    bool PaintMenuItemSelectionSkin(CDC& dc, PAINTMENUITEMDATA& data,
                                    const RECT& rcItem) override;
    bool PaintMenuCheckBackground(CDC& dc, PAINTMENUITEMDATA& data, const RECT& rc,
                                  bool bMark) override;
    // The tip background: the vertical gradient inside the inset, then the tip skin.
    bool PaintTipBackground(CDC& dc, const RECT& rc);
    // Zoom scroll bars measure from the first zoom skin (arrow and thumb pictures); the skin
    // of a scroll bar: a zoom bar's by its direction (style 0 across, 2 along), another
    // window's from the first or second pair by the alternate-set switch.
    bool GetScrollBarMetrics(int& nHorzBarHeight, int& nVertBarWidth, int& nHorzButtonWidth,
                             int& nVertButtonHeight, int& nHorzThumbMin, int& nVertThumbMin,
                             CObject* pScrollBar, LPARAM lParam = 0) override;
    SCROLLBARSKINDATA* GetScrollBarSkinData(bool bHorizontal, CObject* pBarWnd, LPARAM lParam = 0,
                                            bool bAlternateSet = false) override;
    // Tip windows: the corner pixels cut off the region (the bottom-right one kept beside a
    // shadow), the tip background, the look's normal font and the tip text colour.
    void AdjustTipWindowRegion(HRGN hRgn, const RECT& rcWnd, bool bKeepCorner, int nShadowSize,
                               LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;
    bool PaintTipWindowBackground(CDC& dc, const RECT& rc, bool bBalloon,
                                  CObject* pTipWnd = nullptr, LPARAM lParam = 0) override;
    HFONT GetTipWindowFont(CObject* pTipWnd = nullptr, LPARAM lParam = 0) override;
    COLORREF GetTipWindowTextColor(CObject* pTipWnd = nullptr, LPARAM lParam = 0) override;

    // Tips: the skin's margins, the gradient inset and colours, the text colour (screen tips
    // write in the ribbon's text colour).
    RECT     m_rcTipMargins = { 3, 3, 3, 3 };
    RECT     m_rcTipGradientInset = { 1, 1, 1, 1 };
    COLORREF m_arrTipGradient[2] = { RGB(255, 255, 255), RGB(204, 219, 240) };
    COLORREF m_clrTipText = RGB(64, 64, 64);
    bool     m_bTipCorners = true;
    // Progress bars: the cells of the bar skin and its turned copy (fill, background), the
    // fill margins (horizontal, vertical) and the frame margins.
    RECT     m_arrProgressCells[2][2] = { { { 0, 0, 92, 8 }, { 92, 0, 182, 8 } },
                                          { { 0, 92, 8, 182 }, { 0, 0, 8, 92 } } };
    RECT     m_arrProgressFillMargins[2] = { { 1, 1, 10, 1 }, { 1, 10, 1, 1 } };
    RECT     m_rcProgressFrameMargins = { 2, 2, 2, 2 };

    // A cell of a skin strip drawn as a nine-part image (stretched, fully opaque). The look
    // composes each cell once at the size it is drawn and blends that one picture on the next
    // paints: stretching nine parts with alpha again on every paint is slow.
    bool AlphaBlendCellComposed(CExtBitmap& bmp, HDC hDC, const RECT& rcDst, const RECT& rcSrc,
                                const RECT& rcMargins);
    // A part of a picture blended (stretched) into rcDst at full opacity.
    bool BlendCachedArea(CExtBitmapCache& bmp, HDC hDC, const RECT& rcDst, const RECT& rcSrc);

    // ---- galleries and tool boxes (ExtPaintManagerOffice2007Gallery.cpp) ----
    // Tool boxes and ribbon galleries: the bold font for group items, the size of a group
    // item, items on the gallery item skin (m_bmpRibbonGallery, cells of
    // m_nRibbonSlot280Metric), the background (an embedded gallery in the colours of
    // m_arrRibbonPageColors: frame normal and hot, fill normal and hot, side-button column)
    // and the side buttons up, down and more (m_bmpRibbonToolMiddle, m_bmpRibbonToolFirst,
    // m_bmpRibbonToolLast; cell height and rows by state in m_arrRibbonPageStates, margins
    // m_rcRibbonPageColorMargins).
    HFONT GetGalleryItemFont(CObject* pGalleryWnd, CObject* pItem, LPARAM lParam = 0) override;
    void GetGalleryItemSize(SIZE& size, CDC* pDC = nullptr, CObject* pGalleryWnd = nullptr,
                            CObject* pItem = nullptr, LPARAM lParam = 0) override;
    bool PaintGalleryItem(CDC& dc, CObject* pGalleryWnd, const RECT& rc, CObject* pItem,
                          LPARAM lParam = 0) override;
    bool PaintGalleryBackground(CDC& dc, const RECT& rc, LPARAM lParam1 = 0, LPARAM lParam2 = 0,
                                LPARAM lParam3 = 0, LPARAM lParam4 = 0,
                                CObject* pGalleryWnd = nullptr, LPARAM lParam = 0) override;
    int PaintRibbonGalleryScrollBar(CDC& dc, CObject* pScrollBarWnd, LPARAM lParam = 0) override;
    // The caption text colour of the skin (0 R1, 1 Luna Blue, 2 Obsidian, 3 Silver).
    void LoadOffice2007GallerySkins(int nScheme);
    RECT     m_rcGalleryItemSkinMargins = { 3, 3, 3, 3 };
    // Item skin rows: hot; pressed or checked; pressed or checked and hot.
    int      m_arrGalleryItemSkinRows[3] = { 0, 1, 2 };
    COLORREF m_clrGalleryCaptionText = RGB(0, 0, 128);

protected:
    // The high-contrast answer is asked once per slot; each slot keeps its own fallback.
    bool IsSkinnedNow() { return !IsHighContrastMode(); }
    // The composed cells: the source picture (its object and drawing handle), the cell, its
    // margins and the size it was composed for.
    struct COMPOSED_CELL
    {
        const CExtBitmap* m_pSource = nullptr;
        HBITMAP m_hSource = nullptr;
        SIZE m_sizeSource = {};
        RECT m_rcSrc = {}, m_rcMargins = {};
        SIZE m_size = {};
        CExtBitmapCache m_bmp;
    };
    std::vector<std::unique_ptr<COMPOSED_CELL>> m_arrComposedCells;
    // The memory DC the composed cells are blended from (made on first use).
    HDC m_hComposedDC = nullptr;
    // The skinned push button once the variants have set their colours; false when the XP
    // button must paint it.
    bool PaintSkinnedPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data);

public:
    // ---- caption, quick access and file button members ---------------------------------
    // Each answers the base's way in high contrast.
    // A quick access button on a ribbon in a composited caption with the bar above the
    // ribbon moves down 3 pixels (maximised frame) or 2.
    void AdjustRibbonQuickAccessButtonRect(CObject* pButton, RECT& rcButton,
                                           LPARAM lParam = 0) override;
    // The space after the quick access buttons in the caption (lParam1: the in-caption flag):
    // the skin's caption extra height there, else 0.
    int GetRibbonContextTabHeight(LPARAM lParam1 = 0, LPARAM lParam2 = 0,
                                  LPARAM lParam3 = 0) override;
    bool IsRibbonContextualTabFramed(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // The tabs keep their own text colour (-1) in every skin.
    COLORREF GetRibbonTabTextColor(CObject* pTab = nullptr, LPARAM lParam = 0) override;
    // A ribbon tab, drawn into a 32-bit buffer when it lies on the glass of a composited
    // caption.
    void PaintRibbonTabItem(CDC& dc, const RECT& rc, DWORD dwStates, LPCTSTR strText,
                            HFONT hFont, COLORREF clrText, COLORREF clrBack,
                            CObject* pHelperSrc = nullptr) override;
    // The tab strip behind the tabs (l1 CDC*, l2 the page's client rectangle, l3 the strip's
    // rectangle, l4 unused, l5 the page, l6 extra; rectangles as const RECT*).
    void PaintRibbonTabBackground(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5,
                                  LPARAM l6) override;
    // The file button's shape without its magenta pixels (none for a maximised window), and
    // the region without its green pixels, mirrored for a right-to-left window.
    HRGN GetRibbonFileButtonRegion(CWnd* pWnd, LPARAM lParam = 0) override;
    HRGN GetRibbonFileButtonHotRegion(CWnd* pWnd, LPARAM lParam = 0) override;
    // The quick access bar's background pieces and the title in the caption.
    void PaintRibbonFrameCaption(CDC& dc, bool bActive, LPARAM lQuickAccessWidth, bool bInCaption,
                                 const RECT* pRcCaption, LPCTSTR strCaption, CObject* pRibbonBar,
                                 LPARAM lParam = 0) override;
    // The caption title in the title colour, the part after the marker highlighted.
    void PaintRibbonFileMenu(CObject* pRecord) override;
    int GetRibbonFileMenuItemHeight(LPARAM lParam1 = 0, LPARAM lParam2 = 0) override;
    void AdjustRibbonCaptionTextRect(RECT& rc, CObject* pRibbonBar, LPARAM lParam = 0) override;
    // The file menu's footer buttons on the tool-group item skin.
    int PaintRibbonFileMenuItem(CObject* pRecord, CExtCmdIcon* pIcon, LPCTSTR strText,
                                LPARAM lParam = 0) override;
    bool IsRibbonCaptionIntegrationOn() override;
    int GetRibbonQuickAccessBarOffset(CObject* pRibbonBar, LPARAM lParam = 0) override;
    bool LayoutRibbonFileButton(CDC& dc, LPARAM lParam1, CObject* pFileButton,
                                LPARAM lParam2 = 0) override;
    bool PaintRibbonFileButton(CDC& dc, CObject* pRecord, LPARAM lParam = 0) override;
    // The quick access bar's customise button: its size, face and offset (lParam1 of the
    // offset: the button).
    bool MeasureRibbonQuickAccessExpandButton(CObject* pHelperSrc, CObject* pExpandButton,
                                              LPARAM lParam = 0) override;
    bool PaintRibbonQuickAccessExpandButton(CDC& dc, CObject* pExpandButton,
                                            LPARAM lParam = 0) override;
    void GetRibbonQuickAccessExpandButtonPadding(SIZE& size, LPARAM lParam1 = 0,
                                                 LPARAM lParam2 = 0) override;
    bool IsRibbonDialogLauncherVisible(CObject* pLauncherButton, LPARAM lParam = 0) override;
    void GetBarEllipsisButtonSize(SIZE& size, CObject* pButton, LPARAM lParam = 0) override;
    void PaintBarEllipsisButton(CDC& dc, CObject* pButton, LPARAM lParam = 0) override;

    // The file button's regions, each made once from the shape bitmap and kept until the
    // look is made again: the shape, and the hot region of each layout direction (0 left to
    // right, 1 right to left) on its own.
    struct RIBBON_FILE_REGIONS
    {
        HRGN m_hShape = nullptr;
        HRGN m_arrHot[2] = { nullptr, nullptr };
        bool m_bShapeMade = false;
        bool m_arrHotMade[2] = { false, false };
        RIBBON_FILE_REGIONS() = default;
        RIBBON_FILE_REGIONS(const RIBBON_FILE_REGIONS&) = delete;
        RIBBON_FILE_REGIONS& operator=(const RIBBON_FILE_REGIONS&) = delete;
        ~RIBBON_FILE_REGIONS();
    };
    RIBBON_FILE_REGIONS m_ribbonFileRegions;
};

class CExtPaintManagerOffice2007_R1 : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R1)
public:
    CExtPaintManagerOffice2007_R1();
    UINT GetThemeNameResId() override;
    void InitColorTable() override;
    // The third text font is the menu font's face at 13 pixels (outside high contrast).
    void RecreateFonts() override;
    // The outer margins of a ribbon bar button (its groups, tool groups and buttons).
    void GetRibbonButtonOuterMargins(RECT& rcSpacing, CObject* pButton, LPARAM lParam = 0) override;
    bool IsRibbonOptionOn() override;                     // only in high contrast
    bool IsRibbonPageFlat(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // A disabled caption without its own colour in RGB(141,141,141).
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override;
    // No extra space around the tab strip (a one-note strip keeps the base's).
    bool QueryTabBorderMetric(int& nValue, int nCode, CObject* pTabWnd) override;

    // A collapsed group's icon: the base's, brought to 32 x 32 (kept in m_iconRibbonCollapsed).
    CExtCmdIcon* GetRibbonButtonIcon(CObject* pNode, LPARAM lParam = 0) override;         // 237

    // R1's own ribbon skins: the flat file button (two rows of 22) and the file tab.
    CExtBitmapCache m_bmpRibbonFileButtonFlat, m_bmpRibbonFileTab;
    CExtCmdIcon m_iconRibbonCollapsed;
};

class CExtPaintManagerOffice2007_R2_LunaBlue : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_LunaBlue)
public:
    CExtPaintManagerOffice2007_R2_LunaBlue();
    UINT GetThemeNameResId() override;
    void InitColorTable() override;
};

class CExtPaintManagerOffice2007_R2_Obsidian : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_Obsidian)
public:
    CExtPaintManagerOffice2007_R2_Obsidian();
    UINT GetThemeNameResId() override;
    void InitColorTable() override;
    // Light captions on the dark bars, grey disabled captions.
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override;
    // Text of controls on the dark faces: white, RGB(141,141,141) while disabled, a button's
    // and a group box's own colours first; tab windows keep the theme's while enabled; a
    // control on a light surface keeps the ordinary colour where white would read worse.
    COLORREF QueryControlTextColor(CDC& dc, bool bEnabled, bool bFocused, bool bHover,
                                   bool bPushed, CObject* pHelperSrc = nullptr,
                                   LPARAM lParam = 0) override;
    // Glyph buttons of tab strips: a grey glyph, white while hot or pressed (black in a
    // popup menu), in a 3-D frame.
    void PaintTabButtonFrame(CDC& dc, const RECT& rc, int nGlyphCode, DWORD dwStates,
                             CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
};

class CExtPaintManagerOffice2007_R2_Silver : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R2_Silver)
public:
    CExtPaintManagerOffice2007_R2_Silver();
    UINT GetThemeNameResId() override;
    void InitColorTable() override;
};

class CExtPaintManagerOffice2007_R3_LunaBlue : public CExtPaintManagerOffice2007_R2_LunaBlue
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_LunaBlue)
public:
    CExtPaintManagerOffice2007_R3_LunaBlue();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2007_R3_Obsidian : public CExtPaintManagerOffice2007_R2_Obsidian
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_Obsidian)
public:
    CExtPaintManagerOffice2007_R3_Obsidian();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2007_R3_Silver : public CExtPaintManagerOffice2007_R2_Silver
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_R3_Silver)
public:
    CExtPaintManagerOffice2007_R3_Silver();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2007_Blue : public CExtPaintManagerOffice2007_R3_LunaBlue
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Blue)
public:
    CExtPaintManagerOffice2007_Blue();
};

class CExtPaintManagerOffice2007_Black : public CExtPaintManagerOffice2007_R3_Obsidian
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Black)
public:
    CExtPaintManagerOffice2007_Black();
};

class CExtPaintManagerOffice2007_Silver : public CExtPaintManagerOffice2007_R3_Silver
{
    DECLARE_SERIAL(CExtPaintManagerOffice2007_Silver)
public:
    CExtPaintManagerOffice2007_Silver();
};

// The Office 2010 family: the Office 2007 implementation plus a theme kind (0 to 32) that
// picks one of four skin sets (White, Blue, Silver, Black) and three colour-adjustment
// chains that recolour that set's bitmaps and colours into the theme's own.
class CExtPaintManagerOffice2010_Impl : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_DYNAMIC(CExtPaintManagerOffice2010_Impl)
public:
    // Builds the theme of a name id: the kind and chains from the id, then its skins.
    explicit CExtPaintManagerOffice2010_Impl(UINT nThemeNameResId = 29764);
    ~CExtPaintManagerOffice2010_Impl() override;

    // Fills the skin members for a theme kind.
    virtual void LoadSkinForThemeKind(int nThemeKind);
    // The family's colour table: the Office 2007 table, then the family's colours.
    virtual void InitThemeColorTable();

    void InitColorTable() override;
    bool PaintClientBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
    void PaintSeparatorLine(CDC& dc, const RECT& rc, bool bWithGrip) override;
    // Tab-strip buttons of the dark looks: a grey glyph, light while hovered (black in a
    // popup menu).
    void PaintTabButtonFrame(CDC& dc, const RECT& rc, int nGlyphCode, DWORD dwStates,
                             CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // The base paint manager's extra width of ribbon tabs.
    int GetRibbonTabExtraWidth(CObject* pRibbon, LPARAM lParam = 0) override;
    // Three text lines of the first text font and a lower band than the base look's.
    int GetRibbonGroupCaptionHeight(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // The outer margins of a ribbon bar button (its groups, tool groups and buttons).
    void GetRibbonButtonOuterMargins(RECT& rcSpacing, CObject* pButton, LPARAM lParam = 0) override;
    // The minimize, maximize/restore and close buttons of a maximised MDI child on a ribbon
    // that shares its frame's caption: a ribbon-button face with the family's own glyph.
    void PaintPushButtonDropDown(CDC& dc, PAINTPUSHBUTTONDATA& data) override;
    // Sizes and places the ribbon's file button from the file-button skin; false (the bar
    // lays it out) without that skin or off a ribbon bar.
    bool LayoutRibbonFileButton(CDC& dc, LPARAM lParam1, CObject* pFileButton,
                                LPARAM lParam2 = 0) override;
    // Push buttons of the dark looks: light default text, a grey disabled text.
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override;
    // No dotted grips on separators (the classic grip in high contrast).
    void PaintDottedGrip(CDC& dc, const RECT& rc, LPARAM lValue = 0) override;
    // Text colours of controls on the dark looks; -1 (the theme's default) elsewhere.
    COLORREF QueryControlTextColor(CDC& dc, bool bEnabled, bool bFocused, bool bHover,
                                   bool bPushed, CObject* pHelperSrc = nullptr,
                                   LPARAM lParam = 0) override;
    bool IsRibbonOptionOn() override;                     // only in high contrast
    bool IsRibbonTabStripFilled() override;               // yes
    bool IsRibbonToolGroupGapSeparated() override;        // yes
    bool IsRibbonQuickAccessSeparated() override;         // yes
    // The size of a ribbon bar button at a layout level (-1: its current level).
    void MeasureRibbonButton(SIZE& size, CDC& dc, int nLevel, CObject* pButton,
                             LPARAM lParam = 0) override;

    // Theme kind of a name id (any unknown id: 0); fills chains A, B and C and the two
    // frame-border sizes of this object. Nothing else changes, least of all the theme
    // installed in the holder.
    int SetupThemeKind(UINT nThemeNameResId, EXT_COLOR_TRANSFORM_CHAIN& chainA,
                       EXT_COLOR_TRANSFORM_CHAIN& chainB, EXT_COLOR_TRANSFORM_CHAIN& chainC);
    static int ThemeKindOfNameId(UINT nThemeNameResId);
    // Skin set of a kind: 0 White, 1 Blue, 2 Silver, 3 Black.
    static int SkinFamilyOfKind(int nThemeKind);
    static bool IsLightCaptionKind(int nThemeKind);
    static bool IsWhiteSetKind(int nThemeKind);
    // Office 2010 Black, Zidi-ZAZ Shinny Black, Zidi-ZAZ Bright Blue, Studio Dark 2015 and
    // Photoshop: light text on dark faces.
    static bool IsDarkSetKind(int nThemeKind);
    template <class T>
    static T PickFamilyValue(int nThemeKind, T w, T b, T s, T k)
    {
        return PickVariantValue(nThemeKind, w, b, s, k);
    }
    // A colour through a chain; -1 goes in as white and comes out -1 when unchanged.
    static COLORREF ApplyColorChain(COLORREF clr, const EXT_COLOR_TRANSFORM_CHAIN& chain);
    static void ApplyColorChain(CExtBitmap& bmp, const EXT_COLOR_TRANSFORM_CHAIN& chain);
    // The family's colour of this theme: unchanged for kinds 0 to 3, else through chain A.
    COLORREF PickAdjustedColor(COLORREF w, COLORREF b, COLORREF s, COLORREF k) const;
    // A colour through chain A (kinds 0 to 3 have empty chains).
    COLORREF AdjustColor(COLORREF clr) const { return ApplyColorChain(clr, ChainA()); }

    int GetThemeKind() const { return m_nThemeVariant; }
    const EXT_COLOR_TRANSFORM_CHAIN& ChainA() const { return m_arrChains[0]; }
    const EXT_COLOR_TRANSFORM_CHAIN& ChainB() const { return m_arrChains[1]; }
    const EXT_COLOR_TRANSFORM_CHAIN& ChainC() const { return m_arrChains[2]; }

    // Minimize, maximize/restore and close glyphs of a ribbon's MDI child buttons.
    CExtCmdIcon m_iconMdiMinimize, m_iconMdiMaximize, m_iconMdiClose;
    // Separator gradient, light and dark colour.
    COLORREF m_clrSeparatorLight, m_clrSeparatorDark;

protected:
    // The second half of the loader: element skins, then the ribbon's, the grippers' and
    // the menus' skins.
    void LoadElementSkins(int nThemeKind);
    void LoadRibbonSkins(int nThemeKind);
    bool LoadSkinId(CExtBitmap& bmp, UINT nId);
    // Loads a bitmap chosen by the family pick and passes it through a chain.
    bool LoadFamilyBitmap(CExtBitmap& bmp, UINT nW, UINT nB, UINT nS, UINT nK,
                          const EXT_COLOR_TRANSFORM_CHAIN* pChain);
};

class CExtPaintManagerOffice2010_R1 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R1)
public:
    CExtPaintManagerOffice2010_R1();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2010_R2_Blue : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Blue)
public:
    CExtPaintManagerOffice2010_R2_Blue();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2010_R2_Silver : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Silver)
public:
    CExtPaintManagerOffice2010_R2_Silver();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2010_R2_Black : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Black)
public:
    CExtPaintManagerOffice2010_R2_Black();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_AsureDarkGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_AsureDarkGrey)
public:
    CExtPaintManagerOffice2013_AsureDarkGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_AsureLightGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_AsureLightGrey)
public:
    CExtPaintManagerOffice2013_AsureLightGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_AsureWhite : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_AsureWhite)
public:
    CExtPaintManagerOffice2013_AsureWhite();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_GreenDarkGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_GreenDarkGrey)
public:
    CExtPaintManagerOffice2013_GreenDarkGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_GreenLightGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_GreenLightGrey)
public:
    CExtPaintManagerOffice2013_GreenLightGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_GreenWhite : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_GreenWhite)
public:
    CExtPaintManagerOffice2013_GreenWhite();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_OrangeDarkGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_OrangeDarkGrey)
public:
    CExtPaintManagerOffice2013_OrangeDarkGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_OrangeLightGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_OrangeLightGrey)
public:
    CExtPaintManagerOffice2013_OrangeLightGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_OrangeWhite : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_OrangeWhite)
public:
    CExtPaintManagerOffice2013_OrangeWhite();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_RedDarkGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_RedDarkGrey)
public:
    CExtPaintManagerOffice2013_RedDarkGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_RedLightGrey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_RedLightGrey)
public:
    CExtPaintManagerOffice2013_RedLightGrey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerOffice2013_RedWhite : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2013_RedWhite)
public:
    CExtPaintManagerOffice2013_RedWhite();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerStudio2012 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerStudio2012)
public:
    CExtPaintManagerStudio2012();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerStudio2013 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerStudio2013)
public:
    CExtPaintManagerStudio2013();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerStudioBlue2015 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerStudioBlue2015)
public:
    CExtPaintManagerStudioBlue2015();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerStudioDark2015 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerStudioDark2015)
public:
    CExtPaintManagerStudioDark2015();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerStudioLight2015 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerStudioLight2015)
public:
    CExtPaintManagerStudioLight2015();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerWindows10 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerWindows10)
public:
    CExtPaintManagerWindows10();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerWindows7 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerWindows7)
public:
    CExtPaintManagerWindows7();
    UINT GetThemeNameResId() override;
};

class CExtPaintManagerWindows8 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerWindows8)
public:
    CExtPaintManagerWindows8();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_Photoshop : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_Photoshop)
public:
    CExtPaintManager_Photoshop();
    UINT GetThemeNameResId() override;
    void InitColorTable() override;
};

class CExtPaintManager_ZidiZAZ_BBlue : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_BBlue)
public:
    CExtPaintManager_ZidiZAZ_BBlue();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_Black : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_Black)
public:
    CExtPaintManager_ZidiZAZ_Black();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_Gold : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_Gold)
public:
    CExtPaintManager_ZidiZAZ_Gold();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_Grey : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_Grey)
public:
    CExtPaintManager_ZidiZAZ_Grey();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_Silver : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_Silver)
public:
    CExtPaintManager_ZidiZAZ_Silver();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_SkyBlue : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_SkyBlue)
public:
    CExtPaintManager_ZidiZAZ_SkyBlue();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_SteelBlue : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_SteelBlue)
public:
    CExtPaintManager_ZidiZAZ_SteelBlue();
    UINT GetThemeNameResId() override;
};

class CExtPaintManager_ZidiZAZ_White : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManager_ZidiZAZ_White)
public:
    CExtPaintManager_ZidiZAZ_White();
    UINT GetThemeNameResId() override;
};
