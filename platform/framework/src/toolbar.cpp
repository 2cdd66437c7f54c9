// CToolBar: buttons with images from one bitmap strip, drawn by the bar itself, laid out
// in a row (docked top or bottom, floating) or a column (docked left or right). A click
// sends the button's command to the owner frame; command UI enables and checks buttons.
#include <framework/frame.h>
#include <framework/app.h>
#include <algorithm>

namespace {
const int kSeparator = 8;   // width of a separator along the bar

// The layout of RT_TOOLBAR resources.
#pragma pack(push, 2)
struct ToolBarData {
    // The command ids follow this header directly as wItemCount WORDs; LoadToolBar reads them from
    // pData + 1.
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    WORD wItemCount;
};
#pragma pack(pop)

// Carries the result of a command UI handler into a button's style bits. One object serves a whole
// pass over the bar, with m_nIndex choosing the button and m_pOther the bar.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override;
    void SetCheck(int nCheck) override;
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR) override {}
    // Gathers changes over the whole pass, so that OnUpdateCmdUI can repaint once at the end or
    // not at all.
    BOOL m_bChanged = FALSE;
    UINT* Style() const;
};
}  // namespace

// Friend-free access to the button array for the command UI helper.
struct FwToolBarAccess {
    // The pointer leads into the button array and is invalid once SetCount replaces that array.
    static UINT* StyleOf(CToolBar* p, int i) { return &p->Buttons()[i].nStyle; }
};

namespace {
UINT* CToolCmdUI::Style() const
{
    return FwToolBarAccess::StyleOf(static_cast<CToolBar*>(m_pOther), (int)m_nIndex);
}

void CToolCmdUI::Enable(BOOL bOn)
{
    // Set even if the style stays the same: it records that Enable was called, while m_bChanged
    // records a real difference.
    m_bEnableChanged = TRUE;
    UINT* p = Style();
    UINT old = *p;
    if (bOn)
        *p &= ~TBBS_DISABLED;
    else
        *p |= TBBS_DISABLED;
    m_bChanged |= (old != *p);
}

void CToolCmdUI::SetCheck(int nCheck)
{
    UINT* p = Style();
    UINT old = *p;
    *p &= ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    // 1 means checked and 2 indeterminate; other values leave both bits cleared. The two bits are
    // thus not set together here.
    if (nCheck == 1)
        *p |= TBBS_CHECKED;
    else if (nCheck == 2)
        *p |= TBBS_INDETERMINATE;
    m_bChanged |= (old != *p);
}
}  // namespace

// The button array drives the whole bar. GetItemRect derives positions from it on demand, and
// painting, hit testing and mouse handling share those rectangles, so no stored positions can go
// stale. CalcLayout has to add up lengths by the same rules. A press is held in m_iPressed and
// m_bPressedInside from button down until release or loss of capture.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CToolBar::CToolBar()
{
    m_cxLeftBorder = m_cxRightBorder = 2;
    m_cyTopBorder = m_cyBottomBorder = 2;
}

CToolBar::~CToolBar()
{
    // The bar owns the button array, the image list and the bitmap, and releases them here.
    SetCount(0);
    if (m_hImageList)
        ::ImageList_Destroy(m_hImageList);
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
}

void CToolBar::SetCount(int n)
{
    // Replaces the array without copying: earlier ids, styles and texts are lost, and references
    // to old buttons become invalid. A count of 0 leaves a null array.
    delete[] Buttons();
    m_pData = n > 0 ? new Button[n] : nullptr;
    m_nCount = n;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    // An all-zero rectangle means that the borders from the constructor stay.
    if (!rcBorders.IsRectNull())
        SetBorders(rcBorders);
    // The style is split: the CBRS bits are kept in m_dwStyle, where the layout code reads them,
    // and are masked out of the window style.
    m_dwStyle = dwStyle & CBRS_ALL;
    // An owner set before creation is kept; otherwise the parent receives the commands.
    if (!m_hWndOwner)
        m_hWndOwner = pParentWnd->GetSafeHwnd();
    CRect rect;
    return CWnd::Create(BarClassName(), nullptr, (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS, rect,
                        pParentWnd, nID);
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    // Call this before SetBitmap, which uses m_sizeImage to cut the strip into images. Nothing is
    // repainted here.
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
}

void CToolBar::SetHeight(int cyHeight)
{
    // cyHeight includes the borders. With borders of 2 and 15-pixel images, a height of 30 gives
    // 26-pixel buttons, while a height of 10 is raised to 16, one more than the image.
    m_sizeButton.cy = std::max((LONG)m_sizeImage.cy + 1, (LONG)(cyHeight - m_cyTopBorder - m_cyBottomBorder));
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
    HRSRC hRsrc = ::FindResourceA(hInst, lpszResourceName, RT_TOOLBAR);
    if (!hRsrc)
        return FALSE;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
    const ToolBarData* pData = hGlobal ? static_cast<const ToolBarData*>(::LockResource(hGlobal)) : nullptr;
    // The header takes 8 bytes and an id 2, so a resource with 3 items must have at least 14
    // bytes.
    DWORD cb = ::SizeofResource(hInst, hRsrc);
    // The resource is checked against its own size before the ids are read.
    if (!pData || cb < sizeof(ToolBarData) || pData->wVersion != 1 || pData->wWidth == 0 || pData->wHeight == 0 ||
        cb < sizeof(ToolBarData) + pData->wItemCount * sizeof(WORD))
        return FALSE;
    const WORD* pItems = reinterpret_cast<const WORD*>(pData + 1);
    UINT ids[256];
    // Items beyond the 256th are ignored, which keeps the loop inside ids.
    int n = std::min<int>(pData->wItemCount, 256);
    for (int i = 0; i < n; i++)
        ids[i] = pItems[i];
    if (!SetButtons(ids, n))
        return FALSE;
    // The 7 extra pixels make room for the edge and the pressed offset: a 16 by 15 image gets a 23
    // by 22 button. The sizes must be set before LoadBitmap, which fails while the image size is
    // not positive.
    SetSizes(CSize(pData->wWidth + 7, pData->wHeight + 7), CSize(pData->wWidth, pData->wHeight));
    return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    // As a DIB section the bitmap keeps its own colour format instead of being converted to that
    // of the display.
    HBITMAP hbm = (HBITMAP)::LoadImageA(hInst, lpszResourceName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!hbm)
        return FALSE;
    return SetBitmap(hbm);
}

// On success the bar takes ownership of the bitmap. The new image list is complete before the old
// one is destroyed, so a failure leaves the current images in place.
BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell)
{
    if (!hbmImageWell)
        return FALSE;
    BITMAP bm{};
    if (!::GetObjectA(hbmImageWell, sizeof bm, &bm) || m_sizeImage.cx <= 0 || m_sizeImage.cy <= 0)
        return FALSE;
    // The strip width gives the initial capacity: 160 pixels of 16-pixel images make 10. The
    // minimum of 1 covers a strip narrower than one image.
    HIMAGELIST hList = ::ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK,
                                          std::max(1, (int)(bm.bmWidth / m_sizeImage.cx)), 4);
    if (!hList)
        return FALSE;
    // Light grey is the transparent colour of tool bar images.
    if (::ImageList_AddMasked(hList, hbmImageWell, RGB(192, 192, 192)) < 0) {
        ::ImageList_Destroy(hList);
        return FALSE;
    }
    if (m_hImageList)
        ::ImageList_Destroy(m_hImageList);
    // Passing the current bitmap again must not delete it, because it is stored again below.
    if (m_hbmImageWell && m_hbmImageWell != hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
    m_hImageList = hList;
    m_hbmImageWell = hbmImageWell;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return TRUE;
}

// Rebuilds the bar from a list of ids. A null array gives nIDCount separators as placeholders,
// which SetButtonInfo can then turn into buttons.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0)
        return FALSE;
    SetCount(nIDCount);
    // Counts real buttons only, because the strip has no images for separators. For a button, a
    // separator and a button, iImage becomes 0, 8 and 1, where the 8 is the separator's width.
    int iImage = 0;
    for (int i = 0; i < nIDCount; i++) {
        Button& b = Buttons()[i];
        if (lpIDArray) {
            b.nID = lpIDArray[i];
            if (b.nID == ID_SEPARATOR) {
                b.nStyle = TBBS_SEPARATOR;
                b.iImage = kSeparator;
            } else {
                b.nStyle = TBBS_BUTTON;
                b.iImage = iImage++;
            }
        } else {
            b.nID = ID_SEPARATOR;
            b.nStyle = TBBS_SEPARATOR;
            b.iImage = kSeparator;
        }
    }
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    // The first match wins. Separators share ID_SEPARATOR, so a search for that id finds just the
    // first of them.
    for (int i = 0; i < m_nCount; i++)
        if (Buttons()[i].nID == nIDFind)
            return i;
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    return (nIndex >= 0 && nIndex < m_nCount) ? Buttons()[nIndex].nID : 0;
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return (nIndex >= 0 && nIndex < m_nCount) ? Buttons()[nIndex].nStyle : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    // An unchanged style returns early and saves a repaint.
    if (nIndex < 0 || nIndex >= m_nCount || Buttons()[nIndex].nStyle == nStyle)
        return;
    Buttons()[nIndex].nStyle = nStyle;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    if (nIndex < 0 || nIndex >= m_nCount) {
        nID = 0;
        nStyle = 0;
        iImage = 0;
        return;
    }
    const Button& b = Buttons()[nIndex];
    nID = b.nID;
    nStyle = b.nStyle;
    iImage = b.iImage;
}

// For a separator, iImage is its width along the bar, not an image number. The call repaints but
// does not resize the bar, so a changed width or visibility needs a new layout from the caller.
void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    Button& b = Buttons()[nIndex];
    b.nID = nID;
    b.nStyle = nStyle;
    b.iImage = iImage;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return FALSE;
    // The text is stored but not drawn by DoPaint, so no repaint is needed.
    Buttons()[nIndex].strText = lpszText;
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const
{
    return (nIndex >= 0 && nIndex < m_nCount) ? Buttons()[nIndex].strText : CString();
}

namespace {
BOOL IsHorzLayout(DWORD dwStyle)
{
    // Floating wins over the orientation bits, and a bar with neither orientation counts as
    // horizontal.
    return (dwStyle & CBRS_FLOATING) || (dwStyle & CBRS_ORIENT_HORZ) || !(dwStyle & CBRS_ORIENT_VERT);
}
}  // namespace

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    // The rectangle stays empty for an index out of range and also for a hidden button, which the
    // loop skips before it compares indexes.
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    BOOL bHorz = IsHorzLayout(m_dwStyle);
    CRect rc(0, 0, 0, 0);
    // Insetting an empty rectangle leaves the border and gripper offset in its top left corner,
    // which is where the first item starts.
    CalcInsideRect(rc, bHorz);
    CPoint pt = rc.TopLeft();
    for (int i = 0; i <= nIndex; i++) {
        const Button& b = Buttons()[i];
        if (b.nStyle & TBBS_HIDDEN)
            continue;
        BOOL bSep = (b.nStyle & TBBS_SEPARATOR) != 0;
        // Separators have their own length, buttons the fixed size. Starting at x = 2 with
        // 23-pixel buttons, a button, an 8-pixel separator and a button span 2 to 25, 25 to 33 and
        // 33 to 56.
        int nLen = bSep ? (b.iImage > 0 ? b.iImage : kSeparator) : (bHorz ? m_sizeButton.cx : m_sizeButton.cy);
        CRect r = bHorz ? CRect(pt.x, pt.y, pt.x + nLen, pt.y + m_sizeButton.cy)
                        : CRect(pt.x, pt.y, pt.x + m_sizeButton.cx, pt.y + nLen);
        if (i == nIndex) {
            *lpRect = r;
            return;
        }
        if (bHorz)
            pt.x += nLen;
        else
            pt.y += nLen;
    }
}

// Adds up one row or column; the length argument is unused, so the bar does not wrap. Direction
// comes from dwMode rather than m_dwStyle, so a size can be computed for a docking position the
// bar does not have yet.
CSize CToolBar::CalcLayout(DWORD dwMode, int)
{
    BOOL bHorz = (dwMode & LM_HORZ) != 0;
    int nLength = 0;
    for (int i = 0; i < m_nCount; i++) {
        const Button& b = Buttons()[i];
        if (b.nStyle & TBBS_HIDDEN)
            continue;
        if (b.nStyle & TBBS_SEPARATOR)
            nLength += b.iImage > 0 ? b.iImage : kSeparator;
        else
            nLength += bHorz ? m_sizeButton.cx : m_sizeButton.cy;
    }
    CSize size = bHorz ? CSize(nLength, m_sizeButton.cy) : CSize(m_sizeButton.cx, nLength);
    // Add the borders and gripper the inside rectangle takes away.
    CRect rc(0, 0, 0, 0);
    CalcInsideRect(rc, bHorz);
    // The inset of an empty rectangle has a negative width and height, so subtracting enlarges the
    // size. An inset of 2 on both sides gives a width of -4 and adds 4.
    size.cx -= rc.Width();
    size.cy -= rc.Height();
    // Trial layouts leave m_sizeLast alone; a committed one updates it.
    if (dwMode & LM_COMMIT)
        m_sizeLast = size;
    return size;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CalcLayout(bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    // 32767 stands for as long as possible along the bar; the thickness across it is unchanged.
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    // A plain docking query, with no length, commit or most recently used width, takes the fixed
    // layout and may stretch. Other queries get the natural size.
    if (nLength == -1 && !(dwMode & (LM_MRUWIDTH | LM_COMMIT)) && (dwMode & (LM_HORZDOCK | LM_VERTDOCK)))
        return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZDOCK) != 0);
    return CalcLayout(dwMode, nLength);
}

int CToolBar::HitTest(CPoint pt) const
{
    for (int i = 0; i < m_nCount; i++) {
        const Button& b = Buttons()[i];
        // Disabled buttons still count as hits, so they can show tool tips; OnLButtonDown rejects
        // them itself.
        if (b.nStyle & (TBBS_SEPARATOR | TBBS_HIDDEN))
            continue;
        CRect r;
        GetItemRect(i, &r);
        if (r.PtInRect(pt))
            return i;
    }
    return -1;
}

void CToolBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
    HDC hdc = pDC->GetSafeHdc();
    for (int i = 0; i < m_nCount; i++) {
        const Button& b = Buttons()[i];
        if (b.nStyle & TBBS_HIDDEN)
            continue;
        CRect r;
        GetItemRect(i, &r);
        if (b.nStyle & TBBS_SEPARATOR) {
            BOOL bHorz = IsHorzLayout(m_dwStyle);
            // Centres a 2-pixel line: in a separator from x = 25 to 33 it runs from 28 to 30.
            RECT line = bHorz ? RECT{r.left + r.Width() / 2 - 1, r.top + 2, r.left + r.Width() / 2 + 1, r.bottom - 2}
                              : RECT{r.left + 2, r.top + r.Height() / 2 - 1, r.right - 2, r.top + r.Height() / 2 + 1};
            ::DrawEdge(hdc, &line, EDGE_ETCHED, bHorz ? BF_LEFT : BF_TOP);
            continue;
        }
        // While the mouse is held, the button looks pressed only as long as the pointer is over
        // it, which shows whether a release would send the command.
        BOOL bPressed = (b.nStyle & TBBS_PRESSED) || (i == m_iPressed && m_bPressedInside);
        BOOL bChecked = (b.nStyle & TBBS_CHECKED) != 0;
        if (bPressed || bChecked)
            ::DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT);
        if (!m_hImageList)
            continue;
        // Centres the image and moves it one pixel right and down when pressed. A 16-pixel image
        // in a 23-pixel button starts 3 pixels in, or 4 when pressed.
        int x = r.left + (r.Width() - m_sizeImage.cx) / 2 + (bPressed ? 1 : 0);
        int y = r.top + (r.Height() - m_sizeImage.cy) / 2 + (bPressed ? 1 : 0);
        if (b.nStyle & TBBS_DISABLED) {
            // DrawState greys an icon, not an image list entry. ImageList_GetIcon creates a new
            // icon, which has to be destroyed after drawing.
            HICON hIcon = ::ImageList_GetIcon(m_hImageList, b.iImage, ILD_NORMAL);
            if (hIcon) {
                ::DrawStateA(hdc, nullptr, nullptr, (LPARAM)hIcon, 0, x, y, m_sizeImage.cx, m_sizeImage.cy,
                             DST_ICON | DSS_DISABLED);
                ::DestroyIcon(hIcon);
            }
        } else {
            ::ImageList_Draw(m_hImageList, b.iImage, hdc, x, y, ILD_NORMAL);
        }
    }
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // DoUpdate asks the target about one command at a time, and the answers come back through
    // Enable and SetCheck. Separators have no command and are skipped, but hidden buttons are kept
    // up to date.
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_nCount;
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        const Button& b = Buttons()[state.m_nIndex];
        if (b.nStyle & TBBS_SEPARATOR)
            continue;
        state.m_nID = b.nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    if (state.m_bChanged && m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    int i = HitTest(point);
    if (i < 0)
        return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = Buttons()[i].nID;
        GetItemRect(i, &pTI->rect);
        // The text is not supplied here; the tool tip control asks for it with a notification when
        // it needs it.
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return (INT_PTR)Buttons()[i].nID;
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint pt)
{
    int i = HitTest(pt);
    if (i < 0) {
        CControlBar::OnLButtonDown(nFlags, pt);
        return;
    }
    // A click on a disabled button is swallowed: it neither presses the button nor reaches the
    // base class.
    if (Buttons()[i].nStyle & TBBS_DISABLED)
        return;
    // From here until release the mouse is captured, so moves and the button-up message arrive
    // even when the pointer leaves the bar.
    m_iPressed = i;
    m_bPressedInside = TRUE;
    ::SetCapture(m_hWnd);
    CRect r;
    GetItemRect(i, &r);
    ::InvalidateRect(m_hWnd, &r, TRUE);
    SetStatusText((INT_PTR)Buttons()[i].nID);
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint pt)
{
    if (m_iPressed >= 0) {
        CRect r;
        GetItemRect(m_iPressed, &r);
        BOOL bInside = r.PtInRect(pt);
        // Repaints only when the pointer crosses the button's edge, not on every move.
        if (bInside != m_bPressedInside) {
            m_bPressedInside = bInside;
            ::InvalidateRect(m_hWnd, &r, TRUE);
        }
        return;
    }
    CControlBar::OnMouseMove(nFlags, pt);
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint pt)
{
    if (m_iPressed < 0) {
        CControlBar::OnLButtonUp(nFlags, pt);
        return;
    }
    // The press is copied to locals and cleared before ReleaseCapture, because that call sends
    // WM_CAPTURECHANGED at once and OnCaptureChanged would otherwise take the press as cancelled.
    int i = m_iPressed;
    BOOL bInside = m_bPressedInside;
    m_iPressed = -1;
    m_bPressedInside = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CRect r;
    GetItemRect(i, &r);
    ::InvalidateRect(m_hWnd, &r, TRUE);
    SetStatusText(-1);
    // Releasing outside the button cancels the click.
    if (!bInside)
        return;
    Button& b = Buttons()[i];
    // A group button stays checked when clicked again, while a plain check box toggles. The style
    // changes before the command is sent, so the handler can read the new state.
    if (b.nStyle & TBBS_CHECKBOX) {
        if (b.nStyle & TBBS_GROUP)
            b.nStyle |= TBBS_CHECKED;
        else
            b.nStyle ^= TBBS_CHECKED;
    }
    // The command goes to the owner like a menu command; nothing of this bar is
    // touched afterwards (the handler may destroy it).
    UINT nID = b.nID;
    CWnd* pOwner = GetOwner();
    HWND hOwner = pOwner ? pOwner->m_hWnd : nullptr;
    if (hOwner)
        ::SendMessageA(hOwner, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

void CToolBar::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the capture in the middle of a press, for instance to another window, drops the press
    // without sending a command. After a normal release m_iPressed is already -1 and this does
    // nothing.
    if (m_iPressed >= 0 && (!pWnd || pWnd->m_hWnd != m_hWnd)) {
        CRect r;
        GetItemRect(m_iPressed, &r);
        m_iPressed = -1;
        m_bPressedInside = FALSE;
        ::InvalidateRect(m_hWnd, &r, TRUE);
    }
    CControlBar::OnCaptureChanged(pWnd);
}
