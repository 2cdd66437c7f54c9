// Paint-data records: the plain values a window fills in and hands to the paint
// manager's element operations. Each begins with the requesting object and the caller
// value that is passed on unchanged to LookupColor. Texts are never null (a null text
// is stored as ""); colours of -1 mean the theme's default.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

class CExtCmdIcon;
class CExtPaintManager;

#define __EXT_NO_COLOR COLORREF(-1)

struct PAINTPUSHBUTTONDATA
{
    CObject*     m_pHelperSrc;
    LPARAM       m_lParam;
    RECT         m_rcClient;
    LPCTSTR      m_sText;
    CExtCmdIcon* m_pIcon;
    CObject*     m_pSecondObject;
    HFONT        m_hFont;
    UINT         m_nTextAlignment;
    int          m_nFocusInset;          // 8
    int          m_arrReserved[12];
    BYTE         m_nStates;              // bit 2 hover, bit 3 pushed, bit 6 enabled
    BYTE         m_nStates2;
    BYTE         m_nFlags;               // two low bits start cleared
    COLORREF     m_arrColors[4];
    int          m_nExtra1;
    int          m_nExtra2;
    int          m_nDerivedAlignment;
    BYTE         m_nLastFlags;           // bit 1 right-to-left; three low bits start cleared

    // Switches 0..6 in argument order go to state bits 0-3 and 5-7; switches 7..10 to the
    // second state byte's bits 0-3.
    PAINTPUSHBUTTONDATA(CObject* pHelperSrc, const RECT& rcClient, LPCTSTR sText,
                        CExtCmdIcon* pIcon, bool bSwitch0, bool bSwitch1, bool bHover,
                        bool bPushed, bool bSwitch4, bool bEnabled, bool bSwitch6,
                        bool bSwitch7 = false, bool bSwitch8 = false, bool bSwitch9 = false,
                        bool bSwitch10 = false, UINT nTextAlignment = 0,
                        HFONT hFont = nullptr, CObject* pSecondObject = nullptr);

    bool IsHorizontal() const { return (m_nStates & 0x01) != 0; }
    bool IsFlat() const { return (m_nStates & 0x02) != 0; }
    bool IsHover() const { return (m_nStates & 0x04) != 0; }
    bool IsPushed() const { return (m_nStates & 0x08) != 0; }
    bool IsChecked() const { return (m_nStates & 0x10) != 0; }
    bool IsThirdState() const { return (m_nStates & 0x20) != 0; }
    bool IsEnabled() const { return (m_nStates & 0x40) != 0; }
    bool IsFrameWhenFlat() const { return (m_nStates & 0x80) != 0; }
    bool IsShowFocus() const { return (m_nStates2 & 0x01) != 0; }
    bool IsDefaultButton() const { return (m_nStates2 & 0x02) != 0; }
    bool HasDropDown() const { return (m_nStates2 & 0x04) != 0; }
    bool IsNoBackground() const { return (m_nStates2 & 0x08) != 0; }
    bool IsSplitDropDown() const { return (m_nStates2 & 0x10) != 0; }
    bool IsDropDownArrowHidden() const { return (m_nStates2 & 0x20) != 0; }
    bool IsDropDownPressed() const { return (m_nStates2 & 0x40) != 0; }
    // The pointer is over the arrow part of a split button.
    bool IsDropDownHover() const { return (m_nStates2 & 0x80) != 0; }
    // The forced face colour (m_nExtra2), -1 for the theme's.
    COLORREF GetFaceColor() const { return COLORREF(m_nExtra2); }
    bool IsPushButtonRightToLeft() const;

    // The window command whose glyph stands in for a missing icon (0: none).
    UINT m_nSysCommandId = 0;
    // 1: the focus rectangle surrounds the whole content, also without a caption.
    int  m_nFocusWithoutCaption = 0;
};

// An icon-and-caption button as its callers lay it out: the whole button, the icon's place
// (the hot and pressed face lies 2 pixels around it) and the caption's place within its
// bounds.
struct PAINTICONTEXTBUTTONDATA
{
    CObject*     m_pHelperSrc = nullptr;
    LPARAM       m_lParam = 0;
    CExtCmdIcon* m_pIcon1 = nullptr;
    CExtCmdIcon* m_pIcon2 = nullptr;   // shown unless the first is preferred
    LPARAM       m_lReserved1 = 0;
    RECT         m_rcButton = {};
    RECT         m_rcIcon = {};
    RECT         m_rcCaption = {};
    RECT         m_rcCaptionBounds = {};
    LPCTSTR      m_sCaption = "";
    BYTE         m_nFlags = 0;         // see the queries below
    LPARAM       m_lReserved2 = 0;
    HFONT        m_hFont = nullptr;

    bool IsHot() const { return (m_nFlags & 0x01) != 0; }
    bool IsPressed() const { return (m_nFlags & 0x02) != 0; }
    bool IsInfoLook() const { return (m_nFlags & 0x10) != 0; }
    bool IsVerticalCaption() const { return (m_nFlags & 0x20) != 0; }
    bool PrefersFirstIcon() const { return (m_nFlags & 0x40) != 0; }
    bool IsInfoBoxOnly() const { return (m_nFlags & 0x80) != 0; }
    // The icon shown: the preferred one, else whichever of the two has an image (null when
    // neither has).
    CExtCmdIcon* GetShownIcon() const;
};

struct PAINTCHECKRADIODATA
{
    int      m_nState;                   // 0..11
    CObject* m_pHelperSrc;
    LPARAM   m_lParam;
    RECT     m_rcClient;
    LPCTSTR  m_sText;
    HFONT    m_hFont;
    UINT     m_nAlignment;               // bits 0-1 horizontal, bits 2-4 vertical (4, 8, 16)
    int      m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom;
    BYTE     m_nFlags;                   // 0 box right, 1 multi-line, 2 hover, 3 pushed,
                                         // 4 enabled, 5 focused, 6 caller switch
    COLORREF m_clrTextDisabled, m_clrTextNormal, m_clrTextHover, m_clrTextPressed,
             m_clrBackground;
    RECT     m_rcBox;

    PAINTCHECKRADIODATA(CObject* pHelperSrc, int nState, const RECT& rcClient, LPCTSTR sText,
                        HFONT hFont, UINT nAlignment, bool bBoxAtRight, bool bMultiLine,
                        bool bHover, bool bPushed, bool bEnabled, bool bFocused,
                        bool bCallerSwitch = false);
protected:
    PAINTCHECKRADIODATA();
};

struct PAINTBARCHECKRADIODATA : public PAINTCHECKRADIODATA
{
    PAINTBARCHECKRADIODATA();
};

struct PAINTCOMBOFRAMEDATA
{
    CObject* m_pHelperSrc;
    LPARAM   m_lParam;
    RECT     m_rcClient;
    BYTE     m_nFlags;                   // bit 0 hover, bit 1 pushed, bit 2 enabled
    COLORREF m_clrForceFace, m_clrForceLight, m_clrForceDark;
    BYTE     m_nFlags2;                  // bit 1 right-to-left

    PAINTCOMBOFRAMEDATA(CObject* pHelperSrc, const RECT& rcClient, bool bHover, bool bPushed,
                        bool bEnabled, bool bRightToLeft = false);
};

struct PAINTCONTROLFRAMEDATA
{
    CObject* m_pHelperSrc;
    LPARAM   m_lParam;
    RECT     m_rcClient;
    BYTE     m_nFlags;                   // 0 hover, 1 pushed, 2 enabled, 3 focused, 4 read-only

    PAINTCONTROLFRAMEDATA(CObject* pHelperSrc, const RECT& rcClient, bool bHover,
                          bool bPushed, bool bEnabled, bool bFocused, bool bReadOnly = false);
};

// What a paint manager needs to draw a progress bar (position and range relative to the
// lower bound).
struct PAINTPROGRESSDATA
{
    CObject* m_pHelperSrc;
    LPARAM   m_lParam;
    int      m_nPos, m_nRange;
    RECT     m_rcProgress;
    BYTE     m_nFlags;                   // bit 0 horizontal, 1 smooth, 2 bordered, 3 endless
    int      m_nEndlessNom, m_nEndlessDenom;

    PAINTPROGRESSDATA(int nPos, int nRange, const RECT& rcProgress, bool bHorizontal,
                      bool bSmooth, bool bBorder, CObject* pHelperSrc, LPARAM lParam = 0);
};

struct PAINTDOCKINGCAPTIONBUTTONDATA
{
    CObject* m_pHelperSrc;
    LPARAM   m_lParam;
    RECT     m_rcClient;
    int      m_nGlyph;
    BYTE     m_nFlags;                   // 0 hover, 1 pushed, 2 enabled, 3 bar active,
                                         // 4 pressed border, 5 not on a caption

    PAINTDOCKINGCAPTIONBUTTONDATA(CObject* pHelperSrc, const RECT& rcClient, int nGlyph,
                                  bool bHover, bool bPushed, bool bEnabled, bool bBarActive,
                                  bool bPressedBorder = false, bool bNotOnCaption = false);
};

struct PAINTDOCKFRAMEDATA
{
    CObject* m_pHelperSrc;
    LPARAM   m_lParam;
    RECT     m_rcWindow;
    RECT     m_rcClient;
    BYTE     m_nFlags;                   // 0 active, 1 floating, 2 no frame line, 3 no halftone

    PAINTDOCKFRAMEDATA(CObject* pHelperSrc, const RECT& rcWindow, const RECT& rcClient,
                       bool bActive, bool bFloating, bool bNoFrameLine = false,
                       bool bNoHalftone = false);
};

struct PAINTGRIPPERDATA
{
    CObject* m_pHelperSrc;
    LPARAM   m_lParam;
    RECT     m_rcGripper;
    RECT     m_rcText;
    BYTE     m_nFlags;                   // 0 active, 1 floating, 2 horizontal bar, 3 caption style
    LPCTSTR  m_sCaption;
    BYTE     m_nOptions;                 // 1 no background, 2 reversed gradient, 3 own colours
    COLORREF m_clrText;
    COLORREF m_clrBack;

    PAINTGRIPPERDATA(CObject* pHelperSrc, const RECT& rcGripper, const RECT& rcText,
                     bool bActive, bool bFloating, bool bHorizontalBar, bool bCaptionStyle,
                     LPCTSTR sCaption);
};

struct PAINTSTATUSPANEDATA
{
    CObject* m_pHelperSrc;
    LPARAM   m_lParam;
    int      m_nKind;                    // 2: 3D frame, other: border lines
    DWORD    m_dwStyle;                  // 0x100 left, 0x200 top, 0x400 right, 0x800 bottom, 0x80 3D
    RECT     m_rcClient;

    PAINTSTATUSPANEDATA(CObject* pHelperSrc, int nKind, DWORD dwStyle, const RECT& rcClient);
};

struct PAINTMENUITEMDATA
{
    CObject*     m_pHelperSrc;
    LPARAM       m_lParam;
    RECT         m_rcItem;
    RECT         m_rcItemWithGutter;
    int          m_nGutterWidth;
    LPCTSTR      m_sText;
    LPCTSTR      m_sAccelText;
    LPCTSTR      m_sSecondaryText;
    CExtCmdIcon* m_pIcon;
    UINT         m_nCmdId;
    HFONT        m_hFont;
    BYTE         m_nFlags;               // 0 popup, 1 selected, 2 checked, 3 radio,
                                         // 4 indeterminate, 5 enabled, 6 rarely used,
                                         // 7 previous rarely used
    BYTE         m_nFlags2;              // 0 next rarely used, 1 no background, 2 glyph
                                         // arrow, 3 split, 4 own check box, 5 it is checked
    RECT         m_rcInPlaceWnd;
    CString      m_strInPlaceText;
    BYTE         m_nFlags3;              // 0 arrow or drop part active
    COLORREF     m_clrForceIcon;
    COLORREF     m_clrForceText;

    PAINTMENUITEMDATA();
    PAINTMENUITEMDATA(CObject* pHelperSrc, const RECT& rcItem, const RECT& rcItemWithGutter,
                      int nGutterWidth, LPCTSTR sText, LPCTSTR sAccelText, CExtCmdIcon* pIcon,
                      bool bPopup, bool bSelected, bool bChecked, bool bRadio,
                      bool bIndeterminate, bool bEnabled, bool bRarelyUsed,
                      bool bRarelyUsedPrev, bool bRarelyUsedNext, UINT nCmdId,
                      HFONT hFont = nullptr);
};

struct MENUITEMDRAWOPTIONS
{
    int m_arrValues[9];
    MENUITEMDRAWOPTIONS();
};

struct PAINTINHERITEDBACKGROUNDDATA
{
    BYTE     m_nFlags;                   // 0 client area, 1 handled, 2 stop
    HWND     m_hWndBackgroundRequestPainter;
    CDC&     m_dc;
    CWnd*    m_pWnd;
    CObject* m_pHelperSrc;
    LPARAM   m_lParam;

    PAINTINHERITEDBACKGROUNDDATA(bool bClient, CDC& dc, CWnd* pWnd, CObject* pHelperSrc,
                                 LPARAM lParam = 0);

    bool IsClientArea() const { return (m_nFlags & 0x01) != 0; }
    bool IsHandled() const { return (m_nFlags & 0x02) != 0; }
    bool IsStopped() const { return (m_nFlags & 0x04) != 0; }
    // A window that painted the background marks the request handled; one that wants no
    // window above it to paint marks it stopped.
    void SetHandled() { m_nFlags |= 0x02; }
    void SetStopped() { m_nFlags |= 0x04; }
    // The area to paint in the asking window's coordinates: its client rectangle for a
    // client-area request, else its window rectangle moved to the origin.
    CRect GetRenderingRect() const;
    // Sends the request to the asking window, then up its parent chain until a window
    // handles or stops it; true when one painted.
    bool Notify();
};

// Spin and drop-down buttons (the grid's cell buttons among them): a push-button record that
// starts with the combo-button defaults (no text, alignment and focus inset 8, every flag
// cleared, no colours, derived alignment 5); its face is painted as a push button.
struct PAINTCOMBOBUTTONDATA : PAINTPUSHBUTTONDATA
{
    PAINTCOMBOBUTTONDATA();
};

struct PAINTTOOLBARTEXTFIELDDATA
{
    CObject* m_pHelperSrc;
    LPARAM   m_lParam;
    UINT     m_nDrawTextFlags;           // 0x820
    CString  m_sText;
    RECT     m_rcField;
    RECT     m_rcText;
    BYTE     m_nFlags;                   // 0 combo, 1 hover, 2 dropped, 3 enabled

    PAINTTOOLBARTEXTFIELDDATA(CObject* pHelperSrc, LPCTSTR sText, const RECT& rcField,
                              const RECT& rcText, bool bComboField, bool bHover,
                              bool bPushed, bool bEnabled);
};

// Skin data of scroll bars in the bitmap themes; only a pointer is handed around here.
struct SCROLLBARSKINDATA;
struct PAINTSCROLLBARDATA;

// What the paint manager asks of a page container: its style bits (0x20 draw the item's
// focus area, 0x200 flat items, 0x1000 expand glyphs, 0x2000 centred captions), whether its
// items lie side by side (captions vertical, scrolling horizontal), the expand glyph for
// an expanded or collapsed item and the caption font for an orientation. A container
// without this interface counts as style 0, items stacked, no glyphs, the menu font.
class CExtGlyphBitmap;
class CExtPmPageContainerQuery
{
public:
    virtual ~CExtPmPageContainerQuery() = default;
    virtual DWORD PmGetPageContainerStyle() const = 0;
    virtual bool PmArePagesSideBySide() const = 0;
    virtual const CExtGlyphBitmap* PmGetExpandGlyph(bool bExpanded) const = 0;
    virtual HFONT PmGetItemFont(bool bVerticalCaption) const = 0;
};

// What the paint manager asks of a page-container item: its flags (bit 0 expanded, bit 2
// hover, bit 3 pressed), the page window (null when none), caption and icon.
class CExtPmPageItemQuery
{
public:
    virtual ~CExtPmPageItemQuery() = default;
    virtual DWORD PmGetItemFlags() const = 0;
    virtual HWND PmGetItemWindow() const = 0;
    virtual LPCTSTR PmGetItemText() const = 0;
    virtual CExtCmdIcon* PmGetItemIcon() const = 0;
};

// The records of the page-container painters, passed by value: device context, item,
// rectangle, container and caller value.
struct PAINTPAGECONTAINERDATA
{
    CDC&     m_dc;
    CObject* m_pItem;                    // a CExtPmPageItemQuery, or null
    RECT     m_rc;
    CObject* m_pContainer;               // a CExtPmPageContainerQuery and its window
    LPARAM   m_lParam;

    PAINTPAGECONTAINERDATA(CDC& dc, CObject* pItem, const RECT& rc, CObject* pContainer,
                           LPARAM lParam = 0);

    const CExtPmPageItemQuery* Item() const;
    const CExtPmPageContainerQuery* Container() const;
    DWORD ItemFlags() const;             // 0 without an item
    DWORD ContainerStyle() const;        // 0 without a container
    bool SideBySide() const;
    bool ItemWindowEnabled() const;      // the item's window exists and is enabled
};

// The scroll area and scroll thumb records also carry the position and the total.
struct PAINTPAGECONTAINERSCROLLDATA : public PAINTPAGECONTAINERDATA
{
    int m_nPosition;
    int m_nTotal;

    PAINTPAGECONTAINERSCROLLDATA(CDC& dc, const RECT& rc, int nPosition, int nTotal,
                                 CObject* pContainer, LPARAM lParam = 0);
};

// The focus record carries a second rectangle; the focus area lies between the two.
struct PAINTPAGECONTAINERFOCUSDATA : public PAINTPAGECONTAINERDATA
{
    RECT m_rc2;

    PAINTPAGECONTAINERFOCUSDATA(CDC& dc, CObject* pItem, const RECT& rc, const RECT& rc2,
                                CObject* pContainer, LPARAM lParam = 0);
};
