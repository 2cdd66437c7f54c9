/*
 * Keeps a default and a selected colour for a bar button, and turns the selected one into the icon
 * of the button's command. Changes to the colour or icon style run through SyncIcon, which has
 * OnGenerateIcon draw the picture and hands it to the command manager. The drop-down and the
 * sub-menu put into another popup are both filled by PrepareColorMenu, while a click goes to
 * OnDeliverCmd. Where a customize site and a command node exist, the getters ask them first and
 * fall back on the members, so code here reads values through the getters.
 */
#include "CExtBarColorButton.h"
#include "CExtToolControlBar.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "CExtCustomizeSite.h"
#include "CExtPopupColorMenuWnd.h"
#include "CExtPopupMenuWnd.h"
#include "ExtPopupMenuCustomize.h"
#include "ExtCmdIcon.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"
#include "ExtResourceManager.h"

#include <framework/frame.h>

IMPLEMENT_DYNCREATE(CExtBarColorButton, CExtBarButton)

namespace {

// A CWnd can outlive its window, so the handle is also checked with IsWindow before messages or
// profile lookups use it.
bool ColorButtonLiveWindow(const CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ::IsWindow(pWnd->GetSafeHwnd());
}

// The toolkit pictures of the two picture styles (a colour bar is painted under them).
constexpr UINT kIdbColorPictureA = 30770;
constexpr UINT kIdbColorPictureB = 30771;

// Takes over hIcon: it is destroyed here after the assignment, and the caller must not use it
// again. A null handle leaves the icon as it was, which is empty when OnGenerateIcon calls this.
void AssignIcon(CExtCmdIcon& icon, HICON hIcon)
{
    if (hIcon == nullptr)
        return;
    icon.AssignFromHICON(hIcon, false);
    ::DestroyIcon(hIcon);
}

} // namespace

CExtBarColorButton::CExtBarColorButton(CExtToolControlBar* pBar, UINT nCmdID, UINT nStyle,
                                       COLORREF clrDefault, COLORREF clrSelected,
                                       LPARAM lParamCookie, bool bDefaultColorBtnVisible,
                                       bool bCustomColorBtnVisible,
                                       LPCTSTR strBtnTextDefaultColor,
                                       LPCTSTR strBtnTextColorDialog, int nIconStyle)
    : CExtBarButton(pBar, nCmdID, nStyle)
    , m_clrDefault(clrDefault)
    , m_clrSelected(clrSelected)
    , m_lParamCookie(lParamCookie)
    , m_nColorFlags(static_cast<BYTE>((bDefaultColorBtnVisible ? 0x01 : 0) | (bCustomColorBtnVisible ? 0x02 : 0)))
    , m_sBtnTextDefaultColor(strBtnTextDefaultColor != nullptr ? strBtnTextDefaultColor : "")
    , m_sBtnTextColorDialog(strBtnTextColorDialog != nullptr ? strBtnTextColorDialog : "")
    , m_nIconStyle(nIconStyle)
{
    // A virtual call in a constructor runs this class's SyncIcon, not an override. It has no
    // effect while the bar has no live window.
    SyncIcon();
}

CExtBarColorButton::~CExtBarColorButton() = default;

// ---- colour and options -------------------------------------------------------------------

COLORREF CExtBarColorButton::GetColor(bool bSelected)
{
    COLORREF clr = bSelected ? m_clrSelected : m_clrDefault;
    CExtCustomizeSite* pSite = GetCustomizeSite();
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    if (pSite != nullptr && pNode != nullptr) {
        // The site works on a copy, so a value it writes while returning false is dropped.
        COLORREF clrSite = clr;
        if (pSite->OnColorItemValueGet(this, pNode, clrSite, bSelected))
            clr = clrSite;
    }
    return clr;
}

void CExtBarColorButton::SetColor(COLORREF clr, bool bSelected)
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    // The site is told even when the member already holds this colour, because its own value may
    // differ. The comparison below only saves drawing the icon again.
    if (pSite != nullptr && pNode != nullptr && ColorButtonLiveWindow(GetBar()))
        pSite->OnColorItemValueSet(this, pNode, clr, bSelected);
    COLORREF& clrMember = bSelected ? m_clrSelected : m_clrDefault;
    if (clrMember == clr)
        return;
    clrMember = clr;
    SyncIcon();
}

LPARAM CExtBarColorButton::GetLParamCookie()
{
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    return pNode != nullptr ? pNode->GetLParam() : m_lParamCookie;
}

void CExtBarColorButton::SetLParamCookie(LPARAM lParamCookie)
{
    // Both places are written because GetLParamCookie reads the node when there is one and the
    // member otherwise.
    m_lParamCookie = lParamCookie;
    if (CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false))
        pNode->SetLParam(lParamCookie);
}

bool CExtBarColorButton::IsDefaultColorBtnVisible()
{
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    return pNode != nullptr ? (pNode->GetFlags() & 0x10000) != 0 : (m_nColorFlags & 0x01) != 0;
}

void CExtBarColorButton::SetDefaultColorBtnVisible(bool bVisible)
{
    // The button's own bit is kept in step with the node's, so the answer stays the same without a
    // node. Hiding this entry turns flags 3 into 3 & ~1 = 2 and leaves the custom-colour bit
    // alone.
    m_nColorFlags = static_cast<BYTE>(bVisible ? m_nColorFlags | 0x01 : m_nColorFlags & ~0x01);
    if (CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false))
        pNode->ModifyFlags(bVisible ? 0x10000 : 0, bVisible ? 0 : 0x10000);
}

bool CExtBarColorButton::IsCustomColorBtnVisible()
{
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    return pNode != nullptr ? (pNode->GetFlags() & 0x20000) != 0 : (m_nColorFlags & 0x02) != 0;
}

void CExtBarColorButton::SetCustomColorBtnVisible(bool bVisible)
{
    m_nColorFlags = static_cast<BYTE>(bVisible ? m_nColorFlags | 0x02 : m_nColorFlags & ~0x02);
    if (CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false))
        pNode->ModifyFlags(bVisible ? 0x20000 : 0, bVisible ? 0 : 0x20000);
}

CString CExtBarColorButton::GetBtnTextDefaultColor()
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    // The site is handed the member itself, not a copy as in GetColor, so any text it writes there
    // stays for later calls.
    if (pSite != nullptr && pNode != nullptr)
        pSite->OnColorItemGetBtnTextDefault(this, pNode, m_sBtnTextDefaultColor);
    return m_sBtnTextDefaultColor;
}

void CExtBarColorButton::SetBtnTextDefaultColor(LPCTSTR strText)
{
    m_sBtnTextDefaultColor = strText != nullptr ? strText : "";
}

CString CExtBarColorButton::GetBtnTextColorDialog()
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    if (pSite != nullptr && pNode != nullptr)
        pSite->OnColorItemGetBtnTextColorDialog(this, pNode, m_sBtnTextColorDialog);
    return m_sBtnTextColorDialog;
}

void CExtBarColorButton::SetBtnTextColorDialog(LPCTSTR strText)
{
    m_sBtnTextColorDialog = strText != nullptr ? strText : "";
}

// ---- icon ---------------------------------------------------------------------------------

void CExtBarColorButton::OnGenerateIcon(CExtCmdIcon& icon)
{
    icon.Empty();
    CExtCustomizeSite* pSite = GetCustomizeSite();
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    // The site may supply the whole icon. If it leaves the icon empty, the button draws its own
    // below.
    if (pSite != nullptr && pNode != nullptr && ColorButtonLiveWindow(GetBar())) {
        pSite->OnColorItemGenerateIcon(this, pNode, GetColor(true), icon);
        if (!icon.IsEmpty())
            return;
    }
    const COLORREF clr = GetColor(true);
    if (clr == COLORREF(-1)) {
        // No colour: a fully transparent icon.
        icon.m_bmpNormal.CreateFilled(RGB(0, 0, 0), SIZE{16, 16}, 0);
        // The bitmap member was filled directly, so the icon has to be told of the change; the
        // picture styles do the same.
        icon.OnChanged();
        return;
    }
    switch (m_nIconStyle) {
    case ICON_FRAMED_SWATCH:
        AssignIcon(icon, CreateFramedColorSwatchIcon(clr));
        break;
    case ICON_LETTER: {
        // The letter A in a heavy serif face half again as tall as the menu font.
        LOGFONTA lf = {};
        // The menu font is only read for its description. If that fails, the stock GUI font
        // supplies the starting height.
        HFONT hBase = g_PaintManagerHolder->GetTextFont(0);
        if (hBase == nullptr || ::GetObjectA(hBase, sizeof(lf), &lf) == 0)
            ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        ::lstrcpynA(lf.lfFaceName, "Times New Roman", LF_FACESIZE);
        // The scaling keeps the sign, so a height of -12 becomes -18 and still means character
        // height.
        lf.lfHeight = lf.lfHeight * 3 / 2;
        lf.lfWeight = 900;
        HFONT hFont = ::CreateFontIndirectA(&lf);
        AssignIcon(icon, CreateCharGlyphIcon(clr, hFont, 'A'));
        if (hFont != nullptr)
            ::DeleteObject(hFont);
        break;
    }
    case ICON_PICTURE_A:
    case ICON_PICTURE_B: {
        const UINT nID = m_nIconStyle == ICON_PICTURE_A ? kIdbColorPictureA : kIdbColorPictureB;
        HRSRC hRsrc = nullptr;
        HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_BITMAP, MAKEINTRESOURCEA(nID),
                                                                nullptr, &hRsrc);
        CExtBitmap bmp;
        // A missing or unreadable picture leaves the icon empty. The conversion to 32 bits comes
        // before the loops because they write alpha values.
        if (hInst == nullptr || hRsrc == nullptr || !bmp.LoadFromResourceHandle(hInst, hRsrc, true)
            || !bmp.ConvertTo32Bpp())
            break;
        const SIZE size = bmp.GetSize();
        // Magenta pixels become transparent before the colour bar is drawn. In the other order, a
        // selected colour of RGB(255, 0, 255) would make the bar itself vanish.
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (bmp.GetPixelColor(x, y) == RGB(255, 0, 255))
                    bmp.SetPixelColor(x, y, RGB(0, 0, 0), 0);
        // The bar fills rows 12 to 15 and columns 1 to 14, that is 14 x 4 pixels in a 16 x 16
        // picture. The size tests cut it short in a smaller one.
        for (int y = 12; y <= 15 && y < size.cy; ++y)
            for (int x = 1; x <= 14 && x < size.cx; ++x)
                bmp.SetPixelColor(x, y, clr, 255);
        icon.m_bmpNormal = bmp;
        icon.OnChanged();
        break;
    }
    // Any style number without a case of its own also ends up as the plain swatch.
    default:
        AssignIcon(icon, CreateColorSwatchIcon(clr));
        break;
    }
}

void CExtBarColorButton::SyncIcon()
{
    CExtToolControlBar* pBar = GetBar();
    if (!ColorButtonLiveWindow(pBar))
        return;
    LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(pBar->GetSafeHwnd());
    if (strProfile == nullptr)
        return;
    CExtCmdIcon icon;
    OnGenerateIcon(icon);
    // The icon is filed under the profile and command ID, not in this button, so it belongs to the
    // command within that profile.
    g_CmdManager->SetCommandIcon(strProfile, GetCmdID(true), icon);
}

// ---- menu and command -----------------------------------------------------------------------

void CExtBarColorButton::PrepareColorMenu(CExtPopupColorMenuWnd* pPopup)
{
    pPopup->m_lParamCookie = GetLParamCookie();
    pPopup->ShowDefaultButton(IsDefaultColorBtnVisible());
    pPopup->ShowCustomButton(IsCustomColorBtnVisible());
    pPopup->m_clrDefault = GetColor(false);
    pPopup->m_clrInitial = GetColor(true);
    const CString sDefault = GetBtnTextDefaultColor();
    // An empty text leaves the menu's own caption in place.
    if (!sDefault.IsEmpty())
        pPopup->m_sBtnTextDefault = sDefault;
    const CString sCustom = GetBtnTextColorDialog();
    if (!sCustom.IsEmpty())
        pPopup->m_sBtnTextCustom = sCustom;
}

UINT CExtBarColorButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation)
{
    bool bSavedTracking = false;
    if (!BeginOwnPopup(bSavedTracking))
        return UINT(-1);
    CWnd* pTarget = GetCmdTargetWnd();
    CExtPopupMenuWnd* pMenu = FindCmdTargetUpChain(GetBar()->GetSafeHwnd(), RUNTIME_CLASS(CExtPopupColorMenuWnd), this);
    auto* pPopup = dynamic_cast<CExtPopupColorMenuWnd*>(pMenu);
    // The cast and the window creation can each fail after a menu object was made. Deleting pMenu
    // rather than pPopup also frees an object of another menu class, for which the cast gives
    // null.
    if (pPopup == nullptr || pTarget == nullptr || !pPopup->CreatePopupMenu(pTarget->GetSafeHwnd())) {
        delete pMenu;
        CExtToolControlBar::g_bMenuTracking = bSavedTracking;
        return UINT(-1);
    }
    PrepareColorMenu(pPopup);
    // The saved tracking flag is put back before the popup is tracked, just as on the failure
    // path.
    CExtToolControlBar::g_bMenuTracking = bSavedTracking;
    TrackOwnPopup(pPopup, point, bSelectAny, bForceNoAnimation);
    return UINT(-1);
}

void CExtBarColorButton::OnDeliverCmd()
{
    CExtToolControlBar* pBar = GetBar();
    // The handlers run in a fixed order, and the first to return true ends the delivery: the bar's
    // two hooks, then the customize site, and last the message to the target window.
    if (pBar == nullptr || pBar->OnBeforeButtonCmd(this) || pBar->OnDeliverButtonCmd(this))
        return;
    const COLORREF clr = GetColor(true);
    const LPARAM lParamCookie = GetLParamCookie();
    CExtCustomizeSite* pSite = GetCustomizeSite();
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    if (pSite != nullptr && pNode != nullptr && pSite->OnColorItemChanged(this, pNode, true, clr, lParamCookie))
        return;
    CWnd* pTarget = GetCmdTargetWnd();
    if (ColorButtonLiveWindow(pTarget))
        pTarget->SendMessage(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally,
                             static_cast<WPARAM>(clr), lParamCookie);
}

CSize CExtBarColorButton::CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz)
{
    if (!IsRibbonPageButton())
        return CExtBarButton::CalculateLayout(dc, sizeDefault, bHorz);
    // The base class is bypassed on a ribbon page, so the layout size has to be stored here.
    m_sizeLayout = RibbonCalcSize(dc, -1);
    return m_sizeLayout;
}

bool CExtBarColorButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr)
        return false;
    CExtToolControlBar* pBar = GetBar();
    CExtCustomizeCmdTreeNode* pNode = GetCmdNode(false);
    // With a customize node behind it the button is a command item set up from the node;
    // without one (a plain tool bar) it becomes a colour sub-menu.
    // In a list of tool-bar items (the chevron's) it is one of them.
    if (pBar != nullptr && pBar->m_pDockSite != nullptr && pNode != nullptr)
        return CExtPopupMenuCustomize::InsertNodeCommandItem(pPopup, GetCmdID(true), pBar->m_pDockSite->GetSafeHwnd(),
                                                             pNode, (pPopup->GetTrackFlags() & 0x10000) != 0);
    CWnd* pTarget = GetCmdTargetWnd();
    if (pTarget == nullptr)
        return false;
    CString sText;
    if (CExtCmdItem* pItem = FindCmdItem(false))
        sText = pItem->m_sMenuText;
    // The new menu belongs to this method until ItemInsertPopup succeeds, so both failure paths
    // delete it. After that it must not be deleted here.
    auto* pChild = new CExtPopupColorMenuWnd;
    if (!pChild->CreatePopupMenu(pTarget->GetSafeHwnd())) {
        delete pChild;
        return false;
    }
    PrepareColorMenu(pChild);
    CExtCmdIcon icon;
    if (CExtCmdIcon* pIcon = GetIconPtr())
        icon = *pIcon;
    // The count before the insertion is the index of the appended item: with 5 items present, the
    // new one is at 5. It is compared with the new count before the item is touched.
    const int nPos = pPopup->ItemGetCount();
    if (!pPopup->ItemInsertPopup(pChild, -1, sText, icon.IsEmpty() ? nullptr : &icon)) {
        delete pChild;
        return false;
    }
    if (nPos < pPopup->ItemGetCount()) {
        CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetInfo(nPos);
        if (IsDisabled())
            item.m_bPopupDisabled = true;
        if ((pPopup->GetTrackFlags() & 0x10000) != 0)
            item.m_bRowCell = true;
    }
    return true;
}
