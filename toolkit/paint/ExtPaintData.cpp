/*
 * Builds the records that callers fill in and hand to the paint managers. Most constructors pack
 * their switches into flag bytes, turn a null text into an empty one and set unset colours to a
 * marker, so that a painter can tell "not given" from a real value. The few methods answer
 * questions that need more than the stored fields: they find a query interface on the stored
 * object by dynamic_cast, or examine its windows. Inherited backgrounds go the other way: the
 * record itself travels by message from a window up through its parents until one of them paints
 * or stops the request.
 */
#include "ExtPaintData.h"
#include "ExtPaintManager.h"
#include "ExtResourceManager.h"

#include <cstring>

namespace {
// Keeps null out of the text members, so code that reads them can measure or draw without a test.
// The substitute is a literal and lives as long as the program.
LPCTSTR NonNull(LPCTSTR s)
{
    return s != nullptr ? s : "";
}
// Gives the mask of bit n, or 0 when the switch is off: Bit(true, 3) is 0x08. n must stay within 0
// to 7, since the cast to BYTE drops higher bits and Bit(true, 8) would be 0. Records with more
// than eight switches therefore use a second byte.
BYTE Bit(bool b, int n)
{
    return b ? static_cast<BYTE>(1u << n) : 0;
}
} // namespace

// The bit numbers don't follow the argument order throughout: bit 4 of m_nStates is left clear,
// bSwitch4 goes to bit 5, and bSwitch7 starts again at bit 0 of m_nStates2. A hovered, enabled
// button with no other switch gives 0x04 | 0x40 = 0x44. Code that tests these bytes by mask relies
// on this layout.
PAINTPUSHBUTTONDATA::PAINTPUSHBUTTONDATA(CObject* pHelperSrc, const RECT& rcClient, LPCTSTR sText,
                                         CExtCmdIcon* pIcon, bool bSwitch0, bool bSwitch1,
                                         bool bHover, bool bPushed, bool bSwitch4, bool bEnabled,
                                         bool bSwitch6, bool bSwitch7, bool bSwitch8,
                                         bool bSwitch9, bool bSwitch10, UINT nTextAlignment,
                                         HFONT hFont, CObject* pSecondObject)
    : m_pHelperSrc(pHelperSrc)
    , m_lParam(0)
    , m_rcClient(rcClient)
    , m_sText(NonNull(sText))
    , m_pIcon(pIcon)
    , m_pSecondObject(pSecondObject)
    , m_hFont(hFont)
    , m_nTextAlignment(nTextAlignment)
    , m_nFocusInset(8)
    , m_nStates(static_cast<BYTE>(Bit(bSwitch0, 0) | Bit(bSwitch1, 1) | Bit(bHover, 2)
                                  | Bit(bPushed, 3) | Bit(bSwitch4, 5) | Bit(bEnabled, 6)
                                  | Bit(bSwitch6, 7)))
    , m_nStates2(static_cast<BYTE>(Bit(bSwitch7, 0) | Bit(bSwitch8, 1) | Bit(bSwitch9, 2)
                                   | Bit(bSwitch10, 3)))
    , m_nFlags(0)
    , m_nExtra1(-1)
    , m_nExtra2(-1)
    , m_nLastFlags(0)
{
    std::memset(m_arrReserved, 0, sizeof(m_arrReserved));
    // Zero can't stand for "no colour" here, because as a COLORREF it is black; hence the loop
    // instead of a second memset.
    for (COLORREF& clr : m_arrColors)
        clr = __EXT_NO_COLOR;
    // Bit 0 wins over bit 1, so an alignment of 3 gives 1, not 3. Bit 3 then adds 4 on top: 8
    // gives 4, 9 gives 5 and 10 gives 6. Other bits of nTextAlignment have no effect on the
    // derived value but stay in m_nTextAlignment.
    m_nDerivedAlignment = (nTextAlignment & 0x01) != 0 ? 1 : static_cast<int>(nTextAlignment & 0x02);
    if ((nTextAlignment & 0x08) != 0)
        m_nDerivedAlignment += 4;
}

// The sources are asked in a fixed order and the first that applies decides: the record's own
// flag, a menu, then a bar button. dynamic_cast on a null m_pHelperSrc gives null, so a record
// without a source object falls through to left-to-right.
bool PAINTPUSHBUTTONDATA::IsPushButtonRightToLeft() const
{
    // Bit 1 forces right-to-left whatever the source object says. The constructor leaves it clear,
    // so it counts only when set afterwards; a clear bit doesn't force left-to-right.
    if ((m_nLastFlags & 0x02) != 0)
        return true;
    // A popup menu answers for itself.
    if (const CExtPmMenuQuery* pMenu = dynamic_cast<const CExtPmMenuQuery*>(m_pHelperSrc))
        return pMenu->PmIsRightToLeft();
    // A bar button has no window: the resource manager's layout, else the bar's frame or
    // the bar's parent laid out from the right.
    if (const CExtPmBarButtonQuery* pButton =
            dynamic_cast<const CExtPmBarButtonQuery*>(m_pHelperSrc)) {
        // A layout direction of 1 settles the answer before any window is examined, so it also
        // holds for a button whose bar has no window yet.
        if (g_ResourceManager->QueryLayoutDirection() == 1)
            return true;
        CWnd* pBar = pButton->PmGetBar();
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
            return false;
        // Accepts null, since a bar may have no parent frame or no parent. It reads the extended
        // style of the window handed in and doesn't look further up.
        auto isRightToLeft = [](CWnd* pWnd) {
            return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr
                && (::GetWindowLongA(pWnd->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        };
        // Either window is enough. The bar's own extended style isn't consulted, so a bar mirrored
        // by itself under unmirrored parents counts as left-to-right.
        return isRightToLeft(pBar->GetParentFrame()) || isRightToLeft(pBar->GetParent());
    }
    return false;
}

// Hover and pushed have the same bits as in m_nStates of a push button, but enabled is bit 4 here
// and bit 6 there, so enabled masks can't be carried over between the two records. The box
// rectangle starts empty and isn't derived from rcClient.
PAINTCHECKRADIODATA::PAINTCHECKRADIODATA(CObject* pHelperSrc, int nState, const RECT& rcClient,
                                         LPCTSTR sText, HFONT hFont, UINT nAlignment,
                                         bool bBoxAtRight, bool bMultiLine, bool bHover,
                                         bool bPushed, bool bEnabled, bool bFocused,
                                         bool bCallerSwitch)
    : m_nState(nState)
    , m_pHelperSrc(pHelperSrc)
    , m_lParam(0)
    , m_rcClient(rcClient)
    , m_sText(NonNull(sText))
    , m_hFont(hFont)
    , m_nAlignment(nAlignment)
    , m_nMarginLeft(1), m_nMarginTop(1), m_nMarginRight(1), m_nMarginBottom(1)
    , m_nFlags(static_cast<BYTE>(Bit(bBoxAtRight, 0) | Bit(bMultiLine, 1) | Bit(bHover, 2)
                                 | Bit(bPushed, 3) | Bit(bEnabled, 4) | Bit(bFocused, 5)
                                 | Bit(bCallerSwitch, 6)))
    , m_clrTextDisabled(__EXT_NO_COLOR), m_clrTextNormal(__EXT_NO_COLOR)
    , m_clrTextHover(__EXT_NO_COLOR), m_clrTextPressed(__EXT_NO_COLOR)
    , m_clrBackground(__EXT_NO_COLOR)
{
    ::SetRectEmpty(&m_rcBox);
}

// A record made this way has all flags clear, which includes the enabled bit: unless the caller
// sets bit 4, it describes a disabled control. Both rectangles are emptied because a RECT has no
// constructor to do so.
PAINTCHECKRADIODATA::PAINTCHECKRADIODATA()
    : m_nState(0), m_pHelperSrc(nullptr), m_lParam(0), m_sText(""), m_hFont(nullptr)
    , m_nAlignment(8)
    , m_nMarginLeft(1), m_nMarginTop(1), m_nMarginRight(1), m_nMarginBottom(1)
    , m_nFlags(0)
    , m_clrTextDisabled(__EXT_NO_COLOR), m_clrTextNormal(__EXT_NO_COLOR)
    , m_clrTextHover(__EXT_NO_COLOR), m_clrTextPressed(__EXT_NO_COLOR)
    , m_clrBackground(__EXT_NO_COLOR)
{
    ::SetRectEmpty(&m_rcClient);
    ::SetRectEmpty(&m_rcBox);
}

PAINTBARCHECKRADIODATA::PAINTBARCHECKRADIODATA() = default;

// Right-to-left sits in bit 1 of the second byte, so its mask is 0x02 there; bit 0 of that byte
// starts clear. The three forced colours start unset and can be assigned after construction.
PAINTCOMBOFRAMEDATA::PAINTCOMBOFRAMEDATA(CObject* pHelperSrc, const RECT& rcClient, bool bHover,
                                         bool bPushed, bool bEnabled, bool bRightToLeft)
    : m_pHelperSrc(pHelperSrc), m_lParam(0), m_rcClient(rcClient)
    , m_nFlags(static_cast<BYTE>(Bit(bHover, 0) | Bit(bPushed, 1) | Bit(bEnabled, 2)))
    , m_clrForceFace(__EXT_NO_COLOR), m_clrForceLight(__EXT_NO_COLOR)
    , m_clrForceDark(__EXT_NO_COLOR)
    , m_nFlags2(Bit(bRightToLeft, 1))
{
}

// The three lowest bits match those of the combo frame record: hover 0x01, pushed 0x02, enabled
// 0x04. A focused, enabled control that is not hovered gives 0x04 | 0x08 = 0x0C.
PAINTCONTROLFRAMEDATA::PAINTCONTROLFRAMEDATA(CObject* pHelperSrc, const RECT& rcClient,
                                             bool bHover, bool bPushed, bool bEnabled,
                                             bool bFocused, bool bReadOnly)
    : m_pHelperSrc(pHelperSrc), m_lParam(0), m_rcClient(rcClient)
    , m_nFlags(static_cast<BYTE>(Bit(bHover, 0) | Bit(bPushed, 1) | Bit(bEnabled, 2)
                                 | Bit(bFocused, 3) | Bit(bReadOnly, 4)))
{
}

// Position and range are stored as given: nothing here keeps nPos inside nRange or rules out a
// range of zero, so code that divides by the range has to check it first.
PAINTPROGRESSDATA::PAINTPROGRESSDATA(int nPos, int nRange, const RECT& rcProgress,
                                     bool bHorizontal, bool bSmooth, bool bBorder,
                                     CObject* pHelperSrc, LPARAM lParam)
    : m_pHelperSrc(pHelperSrc), m_lParam(lParam), m_nPos(nPos), m_nRange(nRange)
    , m_rcProgress(rcProgress)
    , m_nFlags(static_cast<BYTE>(Bit(bHorizontal, 0) | Bit(bSmooth, 1) | Bit(bBorder, 2)))
    , m_nEndlessNom(1), m_nEndlessDenom(3)
{
}

PAINTDOCKINGCAPTIONBUTTONDATA::PAINTDOCKINGCAPTIONBUTTONDATA(CObject* pHelperSrc,
                                                             const RECT& rcClient, int nGlyph,
                                                             bool bHover, bool bPushed,
                                                             bool bEnabled, bool bBarActive,
                                                             bool bPressedBorder,
                                                             bool bNotOnCaption)
    : m_pHelperSrc(pHelperSrc), m_lParam(0), m_rcClient(rcClient), m_nGlyph(nGlyph)
    , m_nFlags(static_cast<BYTE>(Bit(bHover, 0) | Bit(bPushed, 1) | Bit(bEnabled, 2)
                                 | Bit(bBarActive, 3) | Bit(bPressedBorder, 4)
                                 | Bit(bNotOnCaption, 5)))
{
}

// Active and floating have bits 0 and 1 here and in the gripper record, but bits 2 and 3 mean
// different things in the two.
PAINTDOCKFRAMEDATA::PAINTDOCKFRAMEDATA(CObject* pHelperSrc, const RECT& rcWindow,
                                       const RECT& rcClient, bool bActive, bool bFloating,
                                       bool bNoFrameLine, bool bNoHalftone)
    : m_pHelperSrc(pHelperSrc), m_lParam(0), m_rcWindow(rcWindow), m_rcClient(rcClient)
    , m_nFlags(static_cast<BYTE>(Bit(bActive, 0) | Bit(bFloating, 1) | Bit(bNoFrameLine, 2)
                                 | Bit(bNoHalftone, 3)))
{
}

PAINTGRIPPERDATA::PAINTGRIPPERDATA(CObject* pHelperSrc, const RECT& rcGripper, const RECT& rcText,
                                   bool bActive, bool bFloating, bool bHorizontalBar,
                                   bool bCaptionStyle, LPCTSTR sCaption)
    : m_pHelperSrc(pHelperSrc), m_lParam(0), m_rcGripper(rcGripper), m_rcText(rcText)
    , m_nFlags(static_cast<BYTE>(Bit(bActive, 0) | Bit(bFloating, 1) | Bit(bHorizontalBar, 2)
                                 | Bit(bCaptionStyle, 3)))
    , m_sCaption(NonNull(sCaption)), m_nOptions(0)
    , m_clrText(__EXT_NO_COLOR), m_clrBack(__EXT_NO_COLOR)
{
}

PAINTSTATUSPANEDATA::PAINTSTATUSPANEDATA(CObject* pHelperSrc, int nKind, DWORD dwStyle,
                                         const RECT& rcClient)
    : m_pHelperSrc(pHelperSrc), m_lParam(0), m_nKind(nKind), m_dwStyle(dwStyle)
    , m_rcClient(rcClient)
{
}

// The empty record: texts are "" rather than null, the rectangles are empty, and the enabled bit
// (0x20) is clear until the caller sets it.
PAINTMENUITEMDATA::PAINTMENUITEMDATA()
    : m_pHelperSrc(nullptr), m_lParam(0), m_nGutterWidth(0), m_sText(""), m_sAccelText("")
    , m_sSecondaryText(""), m_pIcon(nullptr), m_nCmdId(0), m_hFont(nullptr), m_nFlags(0)
    , m_nFlags2(0), m_nFlags3(0), m_clrForceIcon(__EXT_NO_COLOR)
    , m_clrForceText(__EXT_NO_COLOR)
{
    ::SetRectEmpty(&m_rcItem);
    ::SetRectEmpty(&m_rcItemWithGutter);
    ::SetRectEmpty(&m_rcInPlaceWnd);
}

// Nine switches don't fit in one byte, so bRarelyUsedNext goes to bit 0 of m_nFlags2, apart from
// its two companions in bits 6 and 7 of m_nFlags. A selected, enabled item gives 0x02 | 0x20 =
// 0x22. The in-place window rectangle and the secondary text have no argument and start empty.
PAINTMENUITEMDATA::PAINTMENUITEMDATA(CObject* pHelperSrc, const RECT& rcItem,
                                     const RECT& rcItemWithGutter, int nGutterWidth,
                                     LPCTSTR sText, LPCTSTR sAccelText, CExtCmdIcon* pIcon,
                                     bool bPopup, bool bSelected, bool bChecked, bool bRadio,
                                     bool bIndeterminate, bool bEnabled, bool bRarelyUsed,
                                     bool bRarelyUsedPrev, bool bRarelyUsedNext, UINT nCmdId,
                                     HFONT hFont)
    : m_pHelperSrc(pHelperSrc), m_lParam(0), m_rcItem(rcItem)
    , m_rcItemWithGutter(rcItemWithGutter), m_nGutterWidth(nGutterWidth)
    , m_sText(NonNull(sText)), m_sAccelText(NonNull(sAccelText)), m_sSecondaryText("")
    , m_pIcon(pIcon), m_nCmdId(nCmdId), m_hFont(hFont)
    , m_nFlags(static_cast<BYTE>(Bit(bPopup, 0) | Bit(bSelected, 1) | Bit(bChecked, 2)
                                 | Bit(bRadio, 3) | Bit(bIndeterminate, 4) | Bit(bEnabled, 5)
                                 | Bit(bRarelyUsed, 6) | Bit(bRarelyUsedPrev, 7)))
    , m_nFlags2(Bit(bRarelyUsedNext, 0)), m_nFlags3(0)
    , m_clrForceIcon(__EXT_NO_COLOR), m_clrForceText(__EXT_NO_COLOR)
{
    ::SetRectEmpty(&m_rcInPlaceWnd);
}

// The values are given by position, so their order has to match the indexes used by readers.
// Several defaults are not zero, so clearing the array is not the same as resetting it.
MENUITEMDRAWOPTIONS::MENUITEMDRAWOPTIONS()
    : m_arrValues{ 0, 0, 1, -1, -1, 0, 0, 1, 1 }
{
}

PAINTINHERITEDBACKGROUNDDATA::PAINTINHERITEDBACKGROUNDDATA(bool bClient, CDC& dc, CWnd* pWnd,
                                                           CObject* pHelperSrc, LPARAM lParam)
    : m_nFlags(Bit(bClient, 0)), m_hWndBackgroundRequestPainter(nullptr), m_dc(dc)
    , m_pWnd(pWnd), m_pHelperSrc(pHelperSrc), m_lParam(lParam)
{
}

// Returns the area to paint with its top left corner at (0, 0), or an empty rectangle when there
// is no window. GetClientRect already starts at the origin; GetWindowRect gives screen coordinates
// and is shifted, so a window at (100, 50) to (400, 250) yields (0, 0, 300, 200).
CRect PAINTINHERITEDBACKGROUNDDATA::GetRenderingRect() const
{
    CRect rc(0, 0, 0, 0);
    HWND hWnd = m_pWnd != nullptr ? m_pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return rc;
    if (IsClientArea()) {
        ::GetClientRect(hWnd, &rc);
    } else {
        ::GetWindowRect(hWnd, &rc);
        ::OffsetRect(&rc, -rc.left, -rc.top);
    }
    return rc;
}

// Returns true once a window reports the request handled, and false when there is no window, a
// handler stopped the walk or nobody answered. The first window asked is m_pWnd itself, then its
// parents.
bool PAINTINHERITEDBACKGROUNDDATA::Notify()
{
    HWND hWnd = m_pWnd != nullptr ? m_pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return false;
    const UINT nMsg = CExtPaintManager::g_nMsgPaintInheritedBackground;
    // The handle is tested again on each round because a handler runs arbitrary code and may
    // destroy windows. SendMessage returns only after the handler is done, so passing the record's
    // address is fine; a handler must not keep it.
    for (HWND hWalk = hWnd; hWalk != nullptr && ::IsWindow(hWalk);) {
        ::SendMessageA(hWalk, nMsg, reinterpret_cast<WPARAM>(this), 0);
        // Stop is tested before handled, so it wins if a handler sets both. Clearing 0x02 and the
        // painter leaves no trace of the stopped request in the record, while bit 0, the client
        // area choice, is kept.
        if (IsStopped()) {
            m_nFlags &= static_cast<BYTE>(~0x02);
            m_hWndBackgroundRequestPainter = nullptr;
            return false;
        }
        if (IsHandled()) {
            // A handler may name another window as the painter; only when it named none does the
            // window that was asked count.
            if (m_hWndBackgroundRequestPainter == nullptr)
                m_hWndBackgroundRequestPainter = hWalk;
            return true;
        }
        // The walk ends after the first window that is not a child. GetParent returns the owner of
        // a pop-up, so going on would ask a window that does not lie behind this one. A window
        // destroyed by its handler reads as style 0 and ends the walk too.
        if ((::GetWindowLongA(hWalk, GWL_STYLE) & WS_CHILD) == 0)
            break;
        hWalk = ::GetParent(hWalk);
    }
    return false;
}

// The base gets false for each switch, so even the enabled bit starts clear, and no source object,
// text or icon.
PAINTCOMBOBUTTONDATA::PAINTCOMBOBUTTONDATA()
    : PAINTPUSHBUTTONDATA(nullptr, CRect(0, 0, 0, 0), "", nullptr, false, false, false, false, false,
                          false, false, false, false, false, false, 8)
{
    // Has to come after the base constructor, which derives 4 from the alignment of 8. The two
    // fields then differ on purpose: m_nTextAlignment stays 8, which alone would not give 5.
    m_nDerivedAlignment = 5;
}

// The combo switch takes bit 0, which moves hover, pushed and enabled up to bits 1, 2 and 3, one
// higher than in the frame records.
PAINTTOOLBARTEXTFIELDDATA::PAINTTOOLBARTEXTFIELDDATA(CObject* pHelperSrc, LPCTSTR sText,
                                                     const RECT& rcField, const RECT& rcText,
                                                     bool bComboField, bool bHover, bool bPushed,
                                                     bool bEnabled)
    : m_pHelperSrc(pHelperSrc), m_lParam(0), m_nDrawTextFlags(0x820), m_sText(NonNull(sText))
    , m_rcField(rcField), m_rcText(rcText)
    , m_nFlags(static_cast<BYTE>(Bit(bComboField, 0) | Bit(bHover, 1) | Bit(bPushed, 2)
                                 | Bit(bEnabled, 3)))
{
}

PAINTPAGECONTAINERDATA::PAINTPAGECONTAINERDATA(CDC& dc, CObject* pItem, const RECT& rc,
                                               CObject* pContainer, LPARAM lParam)
    : m_dc(dc), m_pItem(pItem), m_rc(rc), m_pContainer(pContainer), m_lParam(lParam)
{
}

// Null both when there is no item and when the item lacks the interface; the methods below rely on
// this and treat the two alike.
const CExtPmPageItemQuery* PAINTPAGECONTAINERDATA::Item() const
{
    return dynamic_cast<const CExtPmPageItemQuery*>(m_pItem);
}

const CExtPmPageContainerQuery* PAINTPAGECONTAINERDATA::Container() const
{
    return dynamic_cast<const CExtPmPageContainerQuery*>(m_pContainer);
}

// 0 also stands for "no item", so a caller can't tell that from an item without flags.
DWORD PAINTPAGECONTAINERDATA::ItemFlags() const
{
    const CExtPmPageItemQuery* pItem = Item();
    return pItem != nullptr ? pItem->PmGetItemFlags() : 0;
}

DWORD PAINTPAGECONTAINERDATA::ContainerStyle() const
{
    const CExtPmPageContainerQuery* pContainer = Container();
    return pContainer != nullptr ? pContainer->PmGetPageContainerStyle() : 0;
}

bool PAINTPAGECONTAINERDATA::SideBySide() const
{
    const CExtPmPageContainerQuery* pContainer = Container();
    return pContainer != nullptr && pContainer->PmArePagesSideBySide();
}

// Also false when the item has no window or its handle is no longer valid, so a painter shows such
// an item as disabled if it goes by this answer.
bool PAINTPAGECONTAINERDATA::ItemWindowEnabled() const
{
    const CExtPmPageItemQuery* pItem = Item();
    HWND hWnd = pItem != nullptr ? pItem->PmGetItemWindow() : nullptr;
    return hWnd != nullptr && ::IsWindow(hWnd) && ::IsWindowEnabled(hWnd);
}

// Scrolling concerns the container as a whole, so the item is null: ItemFlags() gives 0 and
// ItemWindowEnabled() gives false for this record, while the container queries work as usual.
PAINTPAGECONTAINERSCROLLDATA::PAINTPAGECONTAINERSCROLLDATA(CDC& dc, const RECT& rc,
                                                           int nPosition, int nTotal,
                                                           CObject* pContainer, LPARAM lParam)
    : PAINTPAGECONTAINERDATA(dc, nullptr, rc, pContainer, lParam)
    , m_nPosition(nPosition), m_nTotal(nTotal)
{
}

PAINTPAGECONTAINERFOCUSDATA::PAINTPAGECONTAINERFOCUSDATA(CDC& dc, CObject* pItem,
                                                         const RECT& rc, const RECT& rc2,
                                                         CObject* pContainer, LPARAM lParam)
    : PAINTPAGECONTAINERDATA(dc, pItem, rc, pContainer, lParam), m_rc2(rc2)
{
}
