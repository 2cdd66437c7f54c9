// The Office looks' push buttons, check and radio boxes, edit and combo frames, tool-bar
// text fields, spin buttons and slider thumbs, painted from the skin's state strips.
#include "ExtPaintManagerOffice.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintControlQuery.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintRibbonButton.h"
#include "ExtPaintShared.h"
#include "ExtResourceManager.h"
#include "ExtGlyphPaint.h"
#include "ExtGlyphs.h"

#include <algorithm>

#include <initializer_list>

// Paints the small controls of the Office looks by cutting one state cell out of a vertical bitmap
// strip and blending it into the target rectangle. A painter first checks that the skin can be
// used and otherwise hands over to a base-class painter; then it turns the control's flags into a
// cell number and draws the cell, and most add frames, arrows or text. Nine-part cells go through
// AlphaBlendCellComposed, which keeps finished pictures in m_arrComposedCells, and
// BlendCachedArea, which puts them on the screen through one kept memory DC. The strips and
// colours must be loaded beforehand, the text field and menu ones by LoadOffice2007ElementSkins.
CObject* CExtPaintManagerOffice2007_Impl::g_pOpenTextField = nullptr;
// While this is set, PaintSkinnedPushButton leaves out the bar background under a button, and
// ApplyDarkLookPushButtonText gives the bar button it points to no light text. It is compared by
// address and not used as an owner.
CObject* g_pExtBarPaintingHostedCtrl = nullptr;

namespace {

// Tries the names in order and stops at the first match; an empty list answers false.
bool ElementsIsOfAnyClass(const CObject* pObject, std::initializer_list<LPCSTR> classNames)
{
    for (LPCSTR strName : classNames)
        if (ExtIsKindOfClassName(pObject, strName))
            return true;
    return false;
}

// One cell of a vertical state strip (cells nCellHeight rows high, the strip's full width)
// drawn into rcDst as a nine-part image with the cell's margins, fully opaque.
bool ElementsDrawCell(CExtPaintManagerOffice2007_Impl& pm, CExtBitmap& bmp, HDC hDC,
                      const RECT& rcDst, int nCell, int nCellHeight, const RECT& rcMargins)
{
    // Rejects what cannot be drawn before any arithmetic. An empty target is a normal case: a
    // split button squeezed to the width of its arrow leaves no room for its main part, and the
    // call then simply draws nothing.
    if (bmp.IsEmpty() || nCell < 0 || nCellHeight <= 0 || ::IsRectEmpty(&rcDst))
        return false;
    const SIZE size = bmp.GetSize();
    // The whole cell must lie inside the strip. With cells 22 rows high, cell 5 needs rows 110 to
    // 131, so a strip of 110 rows is turned down instead of being read past its end.
    if ((nCell + 1) * nCellHeight > size.cy)
        return false;
    const RECT rcSrc = { 0, nCell * nCellHeight, size.cx, (nCell + 1) * nCellHeight };
    return pm.AlphaBlendCellComposed(bmp, hDC, rcDst, rcSrc, rcMargins);
}

// The clip region of a DC, kept and put back: painting that narrows the clip for a while
// leaves the caller's region (or no region) as it was.
class ElementsClipKeeper
{
public:
    // GetClipRgn answers 1 only when the DC has a clip region. For no region or an error the
    // handle is dropped, and the null left in m_hRgn later makes Restore remove the clip
    // altogether, which is the state of a DC without one.
    explicit ElementsClipKeeper(HDC hDC) : m_hDC(hDC)
    {
        m_hRgn = ::CreateRectRgn(0, 0, 0, 0);
        if (m_hRgn != nullptr && ::GetClipRgn(hDC, m_hRgn) != 1) {
            ::DeleteObject(m_hRgn);
            m_hRgn = nullptr;
        }
    }
    ~ElementsClipKeeper()
    {
        // The clip goes back before the saved region is deleted. SelectClipRgn works with a copy,
        // so deleting the handle afterwards does not disturb the DC.
        Restore();
        if (m_hRgn != nullptr)
            ::DeleteObject(m_hRgn);
    }
    // Back to the caller's clip.
    void Restore() { ::SelectClipRgn(m_hDC, m_hRgn); }
    // The caller's clip narrowed to a region (taken over).
    void Narrow(HRGN hRgn)
    {
        // Starting again from the caller's clip means that a second call does not add to the
        // first: each region is intersected with the original clip alone. The region handle is
        // deleted here, so the caller must not use or delete it afterwards.
        Restore();
        ::ExtSelectClipRgn(m_hDC, hRgn, RGN_AND);
        ::DeleteObject(hRgn);
    }

private:
    HDC m_hDC;
    HRGN m_hRgn = nullptr;
};

} // namespace

// ---- composed cells --------------------------------------------------------------------------

bool CExtPaintManagerOffice2007_Impl::AlphaBlendCellComposed(CExtBitmap& bmp, HDC hDC,
                                                             const RECT& rcDst, const RECT& rcSrc,
                                                             const RECT& rcMargins)
{
    const SIZE size = { rcDst.right - rcDst.left, rcDst.bottom - rcDst.top };
    // Both sides must be positive, because they become the size of the DIB section and of the
    // composed picture further down.
    if (bmp.IsEmpty() || hDC == nullptr || size.cx <= 0 || size.cy <= 0)
        return false;
    // A cell wholly outside the clip counts as painted. The early return also keeps invisible
    // cells from being composed and taking up room in the cache.
    if (!::RectVisible(hDC, &rcDst))
        return true;
    const CExtBitmapCache* pCache = dynamic_cast<const CExtBitmapCache*>(&bmp);
    // The drawing handle names the picture's present content (a changed picture drops it).
    if (pCache != nullptr && pCache->GetCachedHandle() == nullptr) {
        // The first paint makes the handle: drawn directly, composed from the next paint on.
        return bmp.AlphaBlendSkinned(hDC, rcDst, rcSrc, rcMargins, 2, true, false, 0xFF);
    }
    // Here a cached bitmap is known to have its handle, so null now means that the bitmap is not a
    // CExtBitmapCache at all. Such a picture has no handle to tell its versions apart, so it is
    // drawn directly each time and never composed.
    const HBITMAP hSource = pCache != nullptr ? pCache->GetCachedHandle() : nullptr;
    const SIZE sizeSource = bmp.GetSize();
    if (hSource == nullptr)
        return bmp.AlphaBlendSkinned(hDC, rcDst, rcSrc, rcMargins, 2, true, false, 0xFF);
    COMPOSED_CELL* pCell = nullptr;
    // Everything that shapes the composed result takes part in the match: the source object, its
    // handle and size, the source cell, the margins and the target size. The target position does
    // not, so two buttons of 75 by 23 in the same state share one entry wherever they stand.
    // Leaving the handle out would keep showing the old picture after a skin change.
    for (const std::unique_ptr<COMPOSED_CELL>& p : m_arrComposedCells)
        if (p->m_pSource == &bmp && p->m_hSource == hSource && p->m_sizeSource.cx == sizeSource.cx
            && p->m_sizeSource.cy == sizeSource.cy && ::EqualRect(&p->m_rcSrc, &rcSrc)
            && ::EqualRect(&p->m_rcMargins, &rcMargins) && p->m_size.cx == size.cx
            && p->m_size.cy == size.cy) {
            pCell = p.get();
            break;
        }
    if (pCell == nullptr) {
        // The cell over transparent black: the composed picture keeps the cell's own alpha.
        auto pNew = std::make_unique<COMPOSED_CELL>();
        CExtBitmapCache& composed = pNew->m_bmp;
        // The memory DC and the DIB section live only while one entry is composed. Both are
        // released on success and on failure alike, and any failure ends in a direct draw from the
        // source, so the control still gets its face.
        HDC hMem = ::CreateCompatibleDC(hDC);
        void* pBits = nullptr;
        HBITMAP hDib = hMem != nullptr ? ExtCreateDibSection32(hMem, size.cx, size.cy, &pBits) : nullptr;
        bool bComposed = false;
        // Four bytes for each pixel are cleared, 6900 for a cell of 75 by 23. The cell is blended
        // over these zeros, so whatever was left in them would show through its translucent parts.
        if (hDib != nullptr && pBits != nullptr) {
            ::ZeroMemory(pBits, static_cast<size_t>(size.cx) * size.cy * 4);
            HGDIOBJ hOld = ::SelectObject(hMem, hDib);
            bComposed = bmp.AlphaBlendSkinned(hMem, RECT{ 0, 0, size.cx, size.cy }, rcSrc, rcMargins,
                                              2, true, false, 0xFF);
            ::GdiFlush();
            ::SelectObject(hMem, hOld);
            // The pixels are taken over only after GdiFlush, since GDI may still hold batched
            // drawing for a DIB section, and after the bitmap has been selected out of the DC.
            bComposed = bComposed && composed.AssignFromHBITMAP(hDib, false, true);
            // Blending over transparent black leaves colours already multiplied by their alpha.
            // The flag records this, and BlendCachedArea asks for it before it uses AC_SRC_ALPHA.
            if (bComposed)
                composed.SetPremultipliedFlag(true);
        }
        if (hDib != nullptr)
            ::DeleteObject(hDib);
        if (hMem != nullptr)
            ::DeleteDC(hMem);
        if (!bComposed || composed.IsEmpty())
            return bmp.AlphaBlendSkinned(hDC, rcDst, rcSrc, rcMargins, 2, true, false, 0xFF);
        pNew->m_pSource = &bmp;
        pNew->m_hSource = hSource;
        pNew->m_sizeSource = sizeSource;
        pNew->m_rcSrc = rcSrc;
        pNew->m_rcMargins = rcMargins;
        pNew->m_size = size;
        // A few dozen sizes and states are in use at a time.
        if (m_arrComposedCells.size() >= 64)
            m_arrComposedCells.clear();
        // The plain pointer is taken before the move and stays valid, because moving a unique_ptr
        // does not move the object it owns. The clearing of a full cache must stay ahead of this
        // push, or it would destroy the entry that is about to be drawn.
        pCell = pNew.get();
        m_arrComposedCells.push_back(std::move(pNew));
    }
    // The composed picture already has the target's size, so this blend copies pixel for pixel
    // without stretching, and the nine-part work is spared on later paints.
    return BlendCachedArea(pCell->m_bmp, hDC, rcDst, RECT{ 0, 0, size.cx, size.cy });
}

// Blends a part of a cached picture, stretched where the two rectangles differ in size. The quick
// way needs a drawing handle, the system's alpha blend function and premultiplied pixels; without
// one of them, or when the blend fails, the bitmap class draws the area itself.
bool CExtPaintManagerOffice2007_Impl::BlendCachedArea(CExtBitmapCache& bmp, HDC hDC,
                                                      const RECT& rcDst, const RECT& rcSrc)
{
    const int dw = rcDst.right - rcDst.left, dh = rcDst.bottom - rcDst.top;
    const int sw = rcSrc.right - rcSrc.left, sh = rcSrc.bottom - rcSrc.top;
    // Once the picture has its drawing handle (its first blend makes it), it is blended
    // through the look's own memory DC, kept from paint to paint: a DC made and deleted for
    // each cell cost as much as the blend itself.
    const HBITMAP hCached = bmp.GetCachedHandle();
    const PFN_EXT_ALPHA_BLEND pfnAlphaBlend = ExtBitmapGetAlphaBlend();
    // AC_SRC_ALPHA expects premultiplied colours, so other pictures must not take this way. A DC
    // with right-to-left layout is left to the bitmap's own method as well.
    if (hCached != nullptr && pfnAlphaBlend != nullptr && bmp.IsPremultiplied()
        && (::GetLayout(hDC) & LAYOUT_RTL) == 0) {
        // Made on first use and kept in the member for later blends. If it cannot be made, this
        // paint falls through to the slower call and the next one tries again.
        if (m_hComposedDC == nullptr)
            m_hComposedDC = ::CreateCompatibleDC(nullptr);
        if (m_hComposedDC != nullptr) {
            // The picture is selected only for the length of the blend. A bitmap can be in one DC
            // at a time and cannot be deleted while selected, so leaving it here would get in the
            // way of its owner.
            const HGDIOBJ hOld = ::SelectObject(m_hComposedDC, hCached);
            const BLENDFUNCTION blend = { AC_SRC_OVER, 0, 0xFF, AC_SRC_ALPHA };
            const BOOL bDone = pfnAlphaBlend(hDC, rcDst.left, rcDst.top, dw, dh, m_hComposedDC,
                                             rcSrc.left, rcSrc.top, sw, sh, blend);
            ::SelectObject(m_hComposedDC, hOld);
            if (bDone)
                return true;
        }
    }
    // The stretched blend answers with a number, of which a negative one means failure; the
    // comparison turns it into the bool used by the callers.
    return bmp.AlphaBlendStretched(hDC, rcDst.left, rcDst.top, dw, dh, rcSrc.left, rcSrc.top, sw,
                                   sh, 0xFF) >= 0;
}

// ---- state cells ---------------------------------------------------------------------------

int CExtPaintManagerOffice2007_Impl::CheckBoxCellOfState(int nState)
{
    // States run from 0 to 11: the remainder by 3 is the mark and the quotient the condition.
    // State 4 is mark 1 pressed: 1 * 4 + s_order[1] gives cell 6. State 7 is the same mark hot and
    // gives 4 + 1, cell 5. Anything outside the range gives -1.
    if (nState < 0 || nState > 11)
        return -1;
    // The strips order each mark's cells normal, hot, pressed, disabled; the states order
    // them normal, pressed, hot, disabled.
    static const int s_order[4] = { 0, 2, 1, 3 };
    return (nState % 3) * 4 + s_order[nState / 3];
}

// Uses the check box numbering for marks 0 and 1, which end at cell 7 and so fit the radio strip
// of eight cells. The third mark would lead to cells 8 to 11, which that strip does not have, so
// valid states with it show cell 0.
int CExtPaintManagerOffice2007_Impl::RadioCellOfState(int nState)
{
    if (nState < 0 || nState > 11 || nState % 3 == 2)
        return nState < 0 || nState > 11 ? -1 : 0;
    return CheckBoxCellOfState(nState);
}

// Disabled outranks pressed, pressed outranks hot and hot outranks default, so a default button
// under the mouse shows cell 1 and not 3. Cell 5 never comes from here: the split button code uses
// it for the half that is not the active one.
int CExtPaintManagerOffice2007_Impl::PushButtonCellOfState(bool bEnabled, bool bPressed,
                                                           bool bHot, bool bDefault)
{
    if (!bEnabled)
        return 4;
    if (bPressed)
        return 2;
    if (bHot)
        return 1;
    return bDefault ? 3 : 0;
}

// ---- push buttons --------------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    // Without a DC or an area there is nothing for either painter to do. Otherwise the Office 2003
    // painter takes over whenever the skinned one declines.
    if (::IsRectEmpty(&data.m_rcClient) || dc.GetSafeHdc() == nullptr)
        return;
    if (!PaintSkinnedPushButton(dc, data))
        CExtPaintManagerOffice2003::PaintPushButton(dc, data);
}

// Answers false for a button it does not handle, and every such return comes before the first
// drawing call and before data is changed. The fallback therefore starts from an untouched
// background; a new check that can decline belongs above that point too.
bool CExtPaintManagerOffice2007_Impl::PaintSkinnedPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    CObject* pSrc = data.m_pHelperSrc;
    if (!IsSkinnedNow() || GetScreenColorDepth() <= 8 || pSrc == nullptr)
        return false;
    const bool bMenu = ExtIsKindOfClassName(pSrc, "CExtPopupMenuWnd");
    if (bMenu && (MenuStyleOf(pSrc) & 0x100000) == 0)
        return false;
    // Bar buttons keep the XP button (which hands ribbon buttons to the ribbon painter).
    if (ExtIsKindOfClassName(pSrc, "CExtBarButton"))
        return false;
    // The kind matters twice below: only kind 0 gets the bar background painted under it, and any
    // other kind has its arrow part made 2 pixels narrower.
    const int nKind = bMenu ? 3
                    : ExtIsKindOfClassName(pSrc, "CExtDatePickerWnd") ? 4
                    : ExtIsKindOfClassName(pSrc, "CExtToolBoxWnd") ? 5
                    : 0;
    // Popup menus and buttons with a look of their own (a forced face) keep the XP button.
    if (nKind == 3 || data.GetFaceColor() != COLORREF(-1))
        return false;
    // A split button uses picture 1 for its main part and picture 2 for its arrow part, any other
    // button picture 0 alone. The metrics and margins are indexed in steps of two, so these
    // pictures go with entries 2, 4 and 0.
    const bool bSplit = data.IsSplitDropDown();
    CExtBitmap& bmpMain = m_arrBmpPushButton[bSplit ? 1 : 0];
    CExtBitmap& bmpDrop = m_arrBmpPushButton[2];
    // Each strip holds the six state cells of its cell height.
    auto holdsCells = [](CExtBitmap& bmp, int nCellHeight) {
        // Cells 0 to 5 must all be present: with a cell height of 22 the strip needs at least 132
        // rows. The check on the height also keeps a skin without metrics from passing.
        return !bmp.IsEmpty() && nCellHeight > 0 && bmp.GetSize().cy >= 6 * nCellHeight;
    };
    if (!holdsCells(bmpMain, m_arrPushButtonMetrics[bSplit ? 2 : 0])
        || (bSplit && !holdsCells(bmpDrop, m_arrPushButtonMetrics[4])))
        return false;

    HDC hDC = dc.GetSafeHdc();
    // The cells are blended with their own alpha, so the surface under the button has to be there
    // first. Callers that have already painted it say so through the no-background flag.
    if (nKind == 0 && !data.IsNoBackground() && g_pExtBarPaintingHostedCtrl == nullptr) {
        if (CWnd* pWnd = dynamic_cast<CWnd*>(pSrc))
            PaintDockBarBackground(true, dc, pWnd, data.m_lParam);
    }
    // Must run before the states are read below, since PushButtonCellOfState and the arrow code
    // take them from data.
    ClearDisabledPushButtonStates(data);
    const bool bEnabled = data.IsEnabled();
    const int nState = PushButtonCellOfState(bEnabled, data.IsPushed(), data.IsHover(),
                                             data.IsDefaultButton());
    int nMainCell = nState, nDropCell = nState;
    const bool bDropActive = data.IsDropDownPressed();
    // Only a hot or pressed split button shows its halves differently. When the mouse is over the
    // main part, that part takes cell 1 and the arrow part cell 5; with the arrow pressed and the
    // button in state 2, the main part takes cell 5 and the arrow part cell 2.
    if (bSplit && (nState == 1 || nState == 2)) {
        if (bDropActive)
            nMainCell = 5;
        else
            nDropCell = 5;
    }

    const RECT rcButton = data.m_rcClient;
    RECT rcMain = rcButton, rcDrop = { 0, 0, 0, 0 };
    if (data.HasDropDown()) {
        int w = GetDropDownArrowExtent(pSrc, 1);
        if (nKind != 0)
            w -= 2;
        // Keeps the arrow part within the button: an extent of 14 in a button 10 wide becomes 10,
        // and a negative one becomes 0. Without the limit rcDrop would begin left of the button
        // and the content rectangle would turn inside out.
        w = std::max(0, std::min<int>(w, rcButton.right - rcButton.left));
        rcDrop = { rcButton.right - w, rcButton.top, rcButton.right, rcButton.bottom };
        if (bSplit)
            rcMain.right = rcDrop.left;
    }
    if (bSplit)
        ElementsDrawCell(*this, bmpDrop, hDC, rcDrop, nDropCell, m_arrPushButtonMetrics[4],
                         m_arrPushButtonMargins[4]);
    ElementsDrawCell(*this, bmpMain, hDC, rcMain, nMainCell, m_arrPushButtonMetrics[bSplit ? 2 : 0],
                     m_arrPushButtonMargins[bSplit ? 2 : 0]);

    // The arrow and content painters may change the text colour, background colour and mode, so
    // all three are kept here and put back at the end.
    const COLORREF clrOldText = ::GetTextColor(hDC);
    const COLORREF clrOldBk = ::GetBkColor(hDC);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    if (data.HasDropDown()) {
        COLORREF clrArrow = bEnabled ? m_clrPushButtonArrow : m_clrPushButtonArrowDisabled;
        if (clrArrow == COLORREF(-1))
            clrArrow = LookupColor(bEnabled ? COLOR_BTNTEXT : CLR_TEXT_DISABLED, pSrc,
                                   data.m_lParam);
        const bool bRTL = data.IsPushButtonRightToLeft() || MenuIsRightToLeft(pSrc);
        // On a split button the arrow looks pressed only when its own half is; on an undivided one
        // it follows the whole button.
        PaintPushButtonArrow(dc, data, rcDrop, bSplit ? bDropActive : data.IsPushed(), bRTL,
                             true, clrArrow);
    }
    RECT rcContent = rcButton;
    // Text and icon stop where the arrow part begins, whether or not the button is split.
    if (data.HasDropDown())
        rcContent.right = rcDrop.left;
    PaintPushButtonContent(dc, rcContent, data);
    ::SetBkMode(hDC, nOldMode);
    ::SetBkColor(hDC, clrOldBk);
    ::SetTextColor(hDC, clrOldText);
    return true;
}

// Writes default text colours into the caller's data: entry 1 for the normal state and entry 0 for
// the disabled one. A colour that is already set is kept, and a CButton is left alone altogether.
// It has to run before the button is painted, because the painter reads the colours from data.
void CExtPaintManagerOffice2007_Impl::ApplyDarkLookPushButtonText(
    PAINTPUSHBUTTONDATA& data, COLORREF clrLight, bool (*pfnBarButtonLight)(CObject*),
    bool bMdiButtonsLight)
{
    CObject* pObject = data.m_pHelperSrc;
    if (ExtIsKindOfClassName(pObject, "CButton"))
        return;
    COLORREF& clrNormal = data.m_arrColors[1];
    // Light text is meant for the idle state only. A hot, pressed or dropped button lies on a
    // highlighted cell, so its text colour is left to the painter.
    if (!data.IsHover() && !data.IsPushed() && !data.IsDropDownPressed()
        && clrNormal == COLORREF(-1)) {
        // The order of the tests decides. An MDI button follows its own parameter before the
        // general bar button rule is reached; objects that are no bar buttons take light text
        // except popups, menu bars and date pickers; the remaining bar buttons are judged by the
        // look's callback, and a null callback means no light text.
        bool bLight;
        if (pObject == nullptr)
            bLight = true;
        else if (ExtIsKindOfClassName(pObject, "CExtBarMdiRightButton"))
            bLight = bMdiButtonsLight;
        else if (!ExtIsKindOfClassName(pObject, "CExtBarButton"))
            bLight = !ElementsIsOfAnyClass(pObject, { "CExtPopupBaseWnd", "CExtMenuControlBar",
                                                      "CExtDatePickerWnd" });
        else if (pObject == g_pExtBarPaintingHostedCtrl)
            bLight = false;
        else
            bLight = pfnBarButtonLight != nullptr && pfnBarButtonLight(pObject);
        if (bLight)
            clrNormal = clrLight;
    }
    if (data.m_arrColors[0] == COLORREF(-1))
        data.m_arrColors[0] = RGB(141, 141, 141);
}

COLORREF CExtPaintManagerOffice2007_Impl::DarkLookControlTextColor(bool bEnabled, bool bHover,
                                                                   bool bPushed,
                                                                   CObject* pHelperSrc,
                                                                   COLORREF clrLight,
                                                                   COLORREF clrDisabled,
                                                                   bool& bOther)
{
    // Two answers can carry COLORREF(-1). With bOther false it is a decision to keep the ordinary
    // colour, as for an enabled tab window; with bOther true nothing was decided and the caller
    // must work out the colour. Test bOther before using the result.
    bOther = false;
    const CExtPmControlTextColorQuery* pOwn =
        dynamic_cast<const CExtPmControlTextColorQuery*>(pHelperSrc);
    // Gives the control's own colour for a state, or COLORREF(-1) when the control sets none or
    // does not offer the query at all.
    auto own = [pOwn](int nState) {
        return pOwn != nullptr ? pOwn->PmGetOwnTextColor(nState) : COLORREF(-1);
    };
    if (ExtIsKindOfClassName(pHelperSrc, "CExtButton")) {
        // Check boxes and radio buttons write their caption on the surface under them (a
        // push-like one has a face of its own): without a colour of their own they follow
        // the surface, as labels do.
        const CWnd* pWnd = dynamic_cast<const CWnd*>(pHelperSrc);
        const bool bOnSurface = ExtIsKindOfClassName(pHelperSrc, "CExtCheckBox")
            && !(pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr
                 && (::GetWindowLongA(pWnd->GetSafeHwnd(), GWL_STYLE) & BS_PUSHLIKE) != 0);
        if (!bEnabled) {
            const COLORREF clr = own(CExtPmControlTextColorQuery::TEXT_DISABLED);
            if (clr == COLORREF(-1) && bOnSurface) {
                bOther = true;
                return COLORREF(-1);
            }
            return clr != COLORREF(-1) ? clr : clrDisabled;
        }
        // A pressed button without a pressed colour falls to its normal colour, not to the hot
        // one, even with the mouse over it; the test for hot leaves out pushed buttons for this
        // reason.
        if (bPushed && own(CExtPmControlTextColorQuery::TEXT_PRESSED) != COLORREF(-1))
            return own(CExtPmControlTextColorQuery::TEXT_PRESSED);
        if (bHover && !bPushed && own(CExtPmControlTextColorQuery::TEXT_HOT) != COLORREF(-1))
            return own(CExtPmControlTextColorQuery::TEXT_HOT);
        if (own(CExtPmControlTextColorQuery::TEXT_NORMAL) != COLORREF(-1))
            return own(CExtPmControlTextColorQuery::TEXT_NORMAL);
        if (bOnSurface) {
            bOther = true;
            return COLORREF(-1);
        }
        return clrLight;
    }
    if (ExtIsKindOfClassName(pHelperSrc, "CExtGroupBox")) {
        const COLORREF clr = own(bEnabled ? CExtPmControlTextColorQuery::TEXT_NORMAL
                                          : CExtPmControlTextColorQuery::TEXT_DISABLED);
        if (clr != COLORREF(-1))
            return clr;
        bOther = true;
        return COLORREF(-1);
    }
    if (ExtIsKindOfClassName(pHelperSrc, "CExtTabWnd"))
        return bEnabled ? COLORREF(-1) : clrDisabled;
    bOther = true;
    return COLORREF(-1);
}

namespace {

// The colour a control's background shows: the bars' background painted for the control
// where it inherits it (the mean of nine points over its client area), else the face colour.
COLORREF ElementsSurfaceColorOf(CExtPaintManager& pm, CWnd* pWnd)
{
    // The face colour is the answer whenever the background cannot be sampled: when it is not
    // inherited, the client area is empty, GDI runs out of objects or the background painter
    // declines. The caller must pass a window that exists, since its handle goes straight to
    // GetClientRect.
    const COLORREF clrFace = pm.LookupColor(CExtPaintManager::CLR_3DFACE_OUT, pWnd);
    if (!pm.ShouldInheritBackground(pWnd))
        return clrFace;
    RECT rc;
    ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0)
        return clrFace;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    // The bitmap is made from the screen DC, because a fresh memory DC holds a monochrome bitmap
    // and one compatible with it would lose the colours.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, w, h);
    ::ReleaseDC(nullptr, hScreen);
    if (hMem == nullptr || hBitmap == nullptr) {
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
        if (hMem != nullptr)
            ::DeleteDC(hMem);
        return clrFace;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    COLORREF clr = clrFace;
    bool bPainted = false;
    {
        CDC dc;
        dc.Attach(hMem);
        bPainted = pm.PaintDockBarBackground(true, dc, pWnd);
        // The CDC only borrows the handle. Without Detach its destructor would delete hMem, which
        // is still needed to read the pixels.
        dc.Detach();
    }
    if (bPainted) {
        int r = 0, g = 0, b = 0;
        for (int iy = 1; iy <= 3; ++iy)
            for (int ix = 1; ix <= 3; ++ix) {
                // The points lie at a quarter, half and three quarters of each side: in an area of
                // 100 by 40 at x 25, 50 and 75 and y 10, 20 and 30. This keeps clear of the edges,
                // and several points even out a gradient that a single one would misjudge.
                const COLORREF c = ::GetPixel(hMem, w * ix / 4, h * iy / 4);
                r += GetRValue(c);
                g += GetGValue(c);
                b += GetBValue(c);
            }
        clr = RGB(r / 9, g / 9, b / 9);
    }
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    return clr;
}

} // namespace

// The light text of the dark looks is made for their dark surfaces. The dialogs, dialog bars
// and panels of Office 2010 Black and of Obsidian stand on the light grey of their bars, where
// that text could hardly be read: a control takes the light text only where it stands out
// better from the surface under the control than the theme's ordinary text colour; otherwise
// the answer is none and the control keeps the ordinary colour.
COLORREF CExtPaintManagerOffice2007_Impl::DarkLookTextForSurface(CExtPaintManager& pm,
                                                                 bool bEnabled,
                                                                 CObject* pHelperSrc,
                                                                 COLORREF clrLightText,
                                                                 COLORREF clrDisabledText)
{
    const COLORREF clrLight = bEnabled ? clrLightText : clrDisabledText;
    CWnd* pWnd = dynamic_cast<CWnd*>(pHelperSrc);
    // Without a window there is no surface to sample, so the look's own colour is used as it is.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return clrLight;
    const COLORREF clrSurface = ElementsSurfaceColorOf(pm, pWnd);
    const COLORREF clrOrdinary =
        pm.LookupColor(bEnabled ? COLOR_BTNTEXT : CExtPaintManager::CLR_TEXT_DISABLED, pHelperSrc);
    // Both candidates are measured against the same surface. With a ratio of 3 for the light text
    // and 7 for the ordinary one the answer is none; an equal ratio goes to the light text.
    return ExtContrastRatio(clrLight, clrSurface) >= ExtContrastRatio(clrOrdinary, clrSurface)
        ? clrLight
        : COLORREF(-1);
}

COLORREF CExtPaintManagerOffice2007_R2_Obsidian::QueryControlTextColor(CDC& dc, bool bEnabled,
                                                                       bool bFocused,
                                                                       bool bHover,
                                                                       bool bPushed,
                                                                       CObject* pHelperSrc,
                                                                       LPARAM lParam)
{
    // In high contrast mode the system's colours count, so the look's fixed white and grey are not
    // brought in.
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2007_Impl::QueryControlTextColor(dc, bEnabled, bFocused,
                                                                      bHover, bPushed,
                                                                      pHelperSrc, lParam);
    if (pHelperSrc == nullptr)
        return COLORREF(-1);
    const COLORREF clrLight = RGB(255, 255, 255), clrDisabled = RGB(141, 141, 141);
    bool bOther = false;
    const COLORREF clr = DarkLookControlTextColor(bEnabled, bHover, bPushed, pHelperSrc,
                                                  clrLight, clrDisabled, bOther);
    // Only controls for which DarkLookControlTextColor made no decision go on to the surface test,
    // which paints a background into memory and so costs far more than the checks before it.
    if (!bOther)
        return clr;
    return DarkLookTextForSurface(*this, bEnabled, pHelperSrc, clrLight, clrDisabled);
}

namespace {

// Obsidian: a tool-bar button takes the light text on a menu bar, and on any other bar
// (a ribbon page among them) that is docked and asks for it (bit 3) or floats and does not
// refuse it (bit 2).
bool ObsidianBarButtonTakesLightText(CObject* pButton)
{
    const CExtPmBarButtonQuery* pQuery = dynamic_cast<const CExtPmBarButtonQuery*>(pButton);
    CWnd* pBar = pQuery != nullptr ? pQuery->PmGetBar() : nullptr;
    // A button that cannot name its bar keeps the ordinary text.
    if (pBar == nullptr)
        return false;
    if (ExtIsKindOfClassName(pBar, "CExtMenuControlBar")
        && !ExtIsKindOfClassName(pBar, "CExtRibbonPage"))
        return true;
    const CExtPmToolBarQuery* pToolBar = dynamic_cast<const CExtPmToolBarQuery*>(pBar);
    const DWORD dwFlags = pToolBar != nullptr ? pToolBar->PmGetToolBarFlags() : 0;
    CExtPmRibbonButtonReader* pReader = CExtPmRibbonButtonReader::Get();
    // Without a reader, or for an object the reader does not know, the bar counts as docked and
    // the docked rule applies.
    const bool bFloating = pReader != nullptr && pReader->IsButton(pButton)
                        && pReader->IsBarFloating(pButton);
    // The two bits have opposite senses, so flags of 0 give light text on a floating bar and
    // ordinary text on a docked one.
    return bFloating ? (dwFlags & 0x04) == 0 : (dwFlags & 0x08) != 0;
}

} // namespace

void CExtPaintManagerOffice2007_R1::PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    // Sets just the disabled text colour, and only where the caller gave none. It comes before the
    // base call because the base painter reads the colour from data.
    if (data.m_arrColors[0] == COLORREF(-1))
        data.m_arrColors[0] = RGB(141, 141, 141);
    CExtPaintManagerOffice2007_Impl::PaintPushButton(dc, data);
}

void CExtPaintManagerOffice2007_R2_Obsidian::PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    // High contrast goes straight to the XP painter and leaves the colours in data as they came.
    if (IsHighContrastMode()) {
        CExtPaintManagerXP::PaintPushButton(dc, data);
        return;
    }
    ApplyDarkLookPushButtonText(data, RGB(255, 255, 255), &ObsidianBarButtonTakesLightText,
                                false);
    CExtPaintManagerOffice2007_Impl::PaintPushButton(dc, data);
}

// ---- check and radio boxes -----------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::GetCheckBoxSize(SIZE& size, CDC& dc,
                                                      PAINTCHECKRADIODATA& data)
{
    if (!IsSkinnedNow()) {
        CExtPaintManager::GetCheckBoxSize(size, dc, data);
        return;
    }
    // The box is 13 by 13 at normal resolution, scaled for each axis on its own, so the result
    // need not be square when the two resolutions differ.
    size.cx = ScaleForDpi(13, 0);
    size.cy = ScaleForDpi(13, 1);
}

void CExtPaintManagerOffice2007_Impl::GetRadioButtonSize(SIZE& size, CDC& dc,
                                                         PAINTCHECKRADIODATA& data)
{
    if (!IsSkinnedNow()) {
        CExtPaintManager::GetRadioButtonSize(size, dc, data);
        return;
    }
    // Radio buttons share the check box size, so captions beside either kind line up.
    GetCheckBoxSize(size, dc, data);
}

namespace {

void ElementsPaintBoxCell(CExtPaintManagerOffice2007_Impl& pm, CExtBitmapCache& bmp, HDC hDC,
                          const RECT& rcBox, int nCell, int nCells)
{
    const SIZE size = bmp.GetSize();
    // The cell height follows from the strip's height: 156 rows with 12 cells give 13 each. The
    // count has to match the strip and must not be 0; rows left over by the division stay unused.
    const int cy = size.cy / nCells;
    // Stretched smoothly where the system can (the holder's halftone choice).
    const int nOldMode = ::SetStretchBltMode(hDC, ExtBitmapIsNtFamily() ? HALFTONE : COLORONCOLOR);
    pm.BlendCachedArea(bmp, hDC, rcBox, RECT{ 0, nCell * cy, size.cx, (nCell + 1) * cy });
    ::SetStretchBltMode(hDC, nOldMode);
}

} // namespace

void CExtPaintManagerOffice2007_Impl::PaintCheckBoxBox(CDC& dc, PAINTCHECKRADIODATA& data)
{
    if (::IsRectEmpty(&data.m_rcClient) || ::IsRectEmpty(&data.m_rcBox))
        return;
    if (!IsSkinnedNow() || m_bmpCheckBoxes.IsEmpty()) {
        CExtPaintManager::PaintCheckBoxBox(dc, data);
        return;
    }
    // CheckBoxCellOfState gives -1 for an unknown state, and the lower limit turns that into cell
    // 0, so a box still appears and no row above the strip is addressed.
    ElementsPaintBoxCell(*this, m_bmpCheckBoxes, dc.GetSafeHdc(), data.m_rcBox,
                         std::max(0, CheckBoxCellOfState(data.m_nState)), 12);
}

void CExtPaintManagerOffice2007_Impl::PaintRadioButtonBox(CDC& dc, PAINTCHECKRADIODATA& data)
{
    if (::IsRectEmpty(&data.m_rcClient) || ::IsRectEmpty(&data.m_rcBox))
        return;
    if (!IsSkinnedNow() || m_bmpRadioButtons.IsEmpty()) {
        CExtPaintManager::PaintRadioButtonBox(dc, data);
        return;
    }
    // Eight cells, not twelve: the radio strip holds two marks of four conditions each.
    ElementsPaintBoxCell(*this, m_bmpRadioButtons, dc.GetSafeHdc(), data.m_rcBox,
                         std::max(0, RadioCellOfState(data.m_nState)), 8);
}

// ---- edit and combo frames -----------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data)
{
    if (!IsSkinnedNow()) {
        CExtPaintManagerXP::PaintControlFrame(dc, data);
        return;
    }
    CObject* pSrc = data.m_pHelperSrc;
    if (ExtIsKindOfClassName(pSrc, "CExtPopupMenuWnd") && (MenuStyleOf(pSrc) & 0x100000) == 0) {
        CExtPaintManagerOffice2003::PaintControlFrame(dc, data);
        return;
    }
    if (!IsPaintable(dc, data.m_rcClient))
        return;
    HDC hDC = dc.GetSafeHdc();
    const LPARAM lParam = data.m_lParam;
    const bool bPressed = (data.m_nFlags & 0x02) != 0, bEnabled = (data.m_nFlags & 0x04) != 0;
    const bool bFocused = (data.m_nFlags & 0x08) != 0;
    // Where the skin leaves the hot frame colour out, the enabled field colour of the
    // table stands in.
    const COLORREF clrHot = m_arrFieldFrameColors[1] != COLORREF(-1)
                                ? m_arrFieldFrameColors[1] : LookupColor(2011, pSrc, lParam);
    RECT rc = data.m_rcClient;

    COLORREF clrOuter = COLORREF(-1);
    // The outer ring takes the hot colour only for a field that is enabled, pressed and focused.
    // Otherwise it should vanish into what lies around it: an edit in a dialog gets a plain
    // colour, and a clrOuter still at COLORREF(-1) leads to the inherited background below.
    if (bEnabled && bPressed && bFocused) {
        clrOuter = clrHot;
    } else if (ExtIsKindOfClassName(pSrc, "CExtEdit")) {
        CWnd* pWnd = dynamic_cast<CWnd*>(pSrc);
        CWnd* pParent = pWnd != nullptr ? pWnd->GetParent() : nullptr;
        if (ExtIsKindOfClassName(pParent, "CExtResizableDialog")) {
            // The dialog's own background colour when it keeps one, else the look's.
            const CExtPmOwnBackgroundQuery* pOwn =
                dynamic_cast<const CExtPmOwnBackgroundQuery*>(pParent);
            clrOuter = pOwn != nullptr ? pOwn->PmGetOwnBackground() : COLORREF(-1);
            if (clrOuter == COLORREF(-1))
                clrOuter = LookupColor(CLR_3DFACE_OUT, pParent, 0);
        } else if (ExtIsKindOfClassName(pParent, "CDialog"))
            clrOuter = ::GetSysColor(COLOR_BTNFACE);
    }
    if (clrOuter != COLORREF(-1)) {
        extpaint::FrameSolid(hDC, rc, clrOuter);
    } else if (CWnd* pWnd = dynamic_cast<CWnd*>(pSrc)) {
        // The owner's inherited background in the outer ring only; the caller's clip
        // comes back afterwards.
        ElementsClipKeeper clip(hDC);
        // The ring is the rectangle less its copy shrunk by one pixel. Clipping to it matters
        // because PaintDockBarBackground is called for the whole control and would otherwise paint
        // over its interior.
        HRGN hRing = ::CreateRectRgnIndirect(&rc);
        RECT rcIn = rc;
        ::InflateRect(&rcIn, -1, -1);
        HRGN hInner = ::CreateRectRgnIndirect(&rcIn);
        ::CombineRgn(hRing, hRing, hInner, RGN_DIFF);
        ::DeleteObject(hInner);
        // The ring region now belongs to the keeper and is deleted there, while hInner is released
        // above. The keeper's destructor gives the clip back at the end of this block, before the
        // inner frames are drawn.
        clip.Narrow(hRing);
        PaintDockBarBackground(true, dc, pWnd, lParam);
    }
    ::InflateRect(&rc, -1, -1);
    extpaint::FrameSolid(hDC, rc, bEnabled ? clrHot : LookupColor(COLOR_WINDOW, pSrc, lParam));
    ::InflateRect(&rc, -1, -1);
    COLORREF clrInner = COLORREF(-1);
    // A control with a background colour of its own gets a matching inner ring, so that no edge
    // shows between the ring and its content.
    if (CExtPmOwnBackgroundQuery* pOwn = dynamic_cast<CExtPmOwnBackgroundQuery*>(pSrc))
        clrInner = pOwn->PmGetOwnBackground();
    if (clrInner == COLORREF(-1))
        clrInner = LookupColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE, pSrc, lParam);
    extpaint::FrameSolid(hDC, rc, clrInner);
}

void CExtPaintManagerOffice2007_Impl::PaintComboFrame(CDC& dc, PAINTCOMBOFRAMEDATA& data)
{
    if (!IsSkinnedNow()) {
        CExtPaintManagerXP::PaintComboFrame(dc, data);
        return;
    }
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bMenu = ExtIsKindOfClassName(pSrc, "CExtPopupMenuWnd");
    const bool bNoOwnColours = data.m_clrForceFace == COLORREF(-1)
        && data.m_clrForceLight == COLORREF(-1) && data.m_clrForceDark == COLORREF(-1);
    // Every condition must hold for the skinned drop button. Forced colours rule it out because
    // the skin picture could not follow them, and a look with at most 256 colours could not show
    // its shades.
    const bool bSkinned = !(bMenu && (MenuStyleOf(pSrc) & 0x100000) == 0)
        && !m_bmpComboDropButton.IsEmpty() && pSrc != nullptr && bNoOwnColours
        && ElementsIsOfAnyClass(pSrc, { "CComboBox", "CExtBarButton", "CExtPopupMenuWnd" })
        && ShouldInheritBackground(pSrc, lParam) && GetScreenColorDepth() > 8;
    const bool bEnabled = (data.m_nFlags & 0x04) != 0;
    HDC hDC = dc.GetSafeHdc();
    const RECT rc = data.m_rcClient;
    // Used after the Office 2003 painter: fills the inside of a disabled combo box with the
    // inherited background. The clip is one pixel smaller on each side, so the frame that was just
    // drawn survives.
    auto disabledBackground = [&]() {
        if (bEnabled || !ExtIsKindOfClassName(pSrc, "CExtComboBoxBase"))
            return;
        CWnd* pWnd = dynamic_cast<CWnd*>(pSrc);
        if (pWnd == nullptr)
            return;
        ElementsClipKeeper clip(hDC);
        RECT rcIn = rc;
        ::InflateRect(&rcIn, -1, -1);
        clip.Narrow(::CreateRectRgnIndirect(&rcIn));
        PaintDockBarBackground(true, dc, pWnd, lParam);
    };
    if (!bSkinned) {
        CExtPaintManagerOffice2003::PaintComboFrame(dc, data);
        disabledBackground();
        return;
    }
    if (!IsPaintable(dc, rc))
        return;

    const bool bLeft = (data.m_nFlags2 & 0x02) != 0;
    // For a combo from 0 to 100 with a button 16 wide, the field runs from 1 to 99 and the button
    // from 83 to 99. The text area below then becomes 2 to 80: one pixel off the field's edge and
    // three off the button.
    const int cxButton = GetDropDownButtonWidth(pSrc, lParam);
    RECT rcField = rc;
    if (!bMenu)
        ::InflateRect(&rcField, -1, -1);
    RECT rcButton = rcField;
    if (bLeft)
        rcButton.right = rcButton.left + cxButton;
    else
        rcButton.left = rcButton.right - cxButton;
    if (bMenu) {
        ::InflateRect(&rcButton, -1, -1);
        ::OffsetRect(&rcButton, bLeft ? 2 : -2, 0);
    }
    // Declared ahead of the branches because it covers the rest of the method; its destructor
    // gives the caller's clip back on every way out.
    ElementsClipKeeper clip(hDC);
    // The text area, which the combo's own edit paints.
    RECT rcText = rcField;
    if (bLeft)
        rcText.left = rcButton.right;
    else
        rcText.right = rcButton.left;
    rcText.top += 1;
    rcText.bottom -= 1;
    if (bLeft) {
        rcText.left += 3;
        rcText.right -= 1;
    } else {
        rcText.left += 1;
        rcText.right -= 3;
    }
    if (!bMenu) {
        // Cutting the text area out of the clip keeps the background and the rings below from
        // painting over the edit, which would flicker. In a menu nothing is cut out.
        HRGN hRgn = ::CreateRectRgnIndirect(&rc);
        HRGN hText = ::CreateRectRgnIndirect(&rcText);
        ::CombineRgn(hRgn, hRgn, hText, RGN_DIFF);
        ::DeleteObject(hText);
        clip.Narrow(hRgn);
    }
    COLORREF clrOwn = COLORREF(-1);
    if (ExtIsKindOfClassName(pSrc, "CExtComboBoxBase")) {
        CWnd* pWnd = dynamic_cast<CWnd*>(pSrc);
        if (pWnd == nullptr || !PaintDockBarBackground(true, dc, pWnd, lParam)) {
            // The text area must be open again before the XP painter takes over, as it expects the
            // caller's full clip.
            clip.Restore();
            CExtPaintManagerXP::PaintComboFrame(dc, data);
            return;
        }
        if (CExtPmOwnBackgroundQuery* pOwn = dynamic_cast<CExtPmOwnBackgroundQuery*>(pSrc))
            clrOwn = pOwn->PmGetOwnBackground();
    }
    const COLORREF h = clrOwn != COLORREF(-1) ? clrOwn
                     : LookupColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE, pSrc, lParam);
    if (!bMenu) {
        // Up to four rings, each one pixel wide, fill the space between frame and text in the
        // field colour. The loop stops early when a small field has been used up. The first ring
        // lies where the frame goes, so the frame has to be drawn last.
        RECT r = rcField;
        for (int i = 0; i < 4 && !::IsRectEmpty(&r); ++i) {
            extpaint::FrameSolid(hDC, r, h);
            ::InflateRect(&r, -1, -1);
        }
    }
    // Disabled wins over pressed and pressed over hot. The same number picks the button's cell and
    // the frame colour, so both change together.
    const int nState = !bEnabled ? 3 : (data.m_nFlags & 0x02) != 0 ? 2
                     : (data.m_nFlags & 0x01) != 0 ? 1 : 0;
    ElementsDrawCell(*this, m_bmpComboDropButton, hDC, rcButton, nState, m_nComboDropCellHeight,
                     m_rcComboDropMargins);
    COLORREF clrFrame = m_arrFieldFrameColors[nState];
    if (clrFrame == COLORREF(-1))
        clrFrame = LookupColor(nState == 3 ? 2012 : 2011, pSrc, lParam);
    extpaint::FrameSolid(hDC, rcField, clrFrame);
}

// ---- tool-bar text fields ------------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintToolbarTextField(CDC& dc,
                                                            PAINTTOOLBARTEXTFIELDDATA& data)
{
    if (!IsSkinnedNow()) {
        CExtPaintManagerXP::PaintToolbarTextField(dc, data);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return;
    CObject* pSrc = data.m_pHelperSrc;
    const LPARAM lParam = data.m_lParam;
    const bool bCombo = (data.m_nFlags & 0x01) != 0, bHot = (data.m_nFlags & 0x02) != 0;
    const bool bPressed = (data.m_nFlags & 0x04) != 0, bEnabled = (data.m_nFlags & 0x08) != 0;
    // The field is recognised as open by its address alone, and a null source never counts as
    // open.
    const bool bOpen = pSrc != nullptr && pSrc == g_pOpenTextField;
    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pSrc);
    CWnd* pBar = pButton != nullptr ? pButton->PmGetBar() : nullptr;
    const bool bRibbon = ExtIsKindOfClassName(pBar, "CExtRibbonPage");
    RECT rc = data.m_rcField;
    COLORREF clrBack = COLORREF(-1);
    // On a ribbon page the field grows beyond the given rectangle: from 10, 10, 60, 30 it becomes
    // 7, 8, 62, 33. On other bars it grows by one pixel all round, and only when hot, pressed or
    // disabled.
    if (bRibbon) {
        ::OffsetRect(&rc, 0, -1);
        rc.left -= 3;
        rc.top -= 1;
        rc.right += 2;
        rc.bottom += 4;
        // An open, hot or pressed field that is enabled gets no skin colour here and falls to the
        // system's window colour below. The same happens when the skin leaves its colour at
        // COLORREF(-1).
        if (!bOpen) {
            if (bEnabled && !bHot && !bPressed)
                clrBack = m_clrTextFieldBack;
            else if (!bEnabled)
                clrBack = m_clrTextFieldBackDisabled;
        }
    } else if (bHot || bPressed || !bEnabled) {
        ::InflateRect(&rc, 1, 1);
    }
    if (clrBack == COLORREF(-1))
        clrBack = ::GetSysColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE);
    // Looks up a frame colour by state, 3 being disabled. A missing entry falls back to the colour
    // table, so callers need not test for COLORREF(-1).
    auto frameColour = [&](int nIndex) {
        COLORREF clr = nIndex >= 0 && nIndex < 4 ? m_arrFieldFrameColors[nIndex] : COLORREF(-1);
        if (clr == COLORREF(-1))
            clr = LookupColor(nIndex == 3 ? 2012 : 2011, pSrc, lParam);
        return clr;
    };

    if (!bCombo) {
        extpaint::FillSolid(hDC, rc, clrBack);
        extpaint::FrameSolid(hDC, rc, LookupColor((bHot || bPressed) ? 2004
                                                  : bEnabled ? 2011 : 2012, pSrc, lParam));
    } else if (bRibbon) {
        // The starting values stand for a disabled field: no button cell, and the disabled frame.
        // Each branch below sets both numbers, as cells and frames are ordered differently: an
        // open idle field takes cell 2 with frame 1, a pressed one cell 3 with frame 2.
        int nCell = -1, nFrame = 3;
        if (bPressed) {
            nCell = 3;
            nFrame = 2;
        } else if (bHot) {
            const CExtPmToolBarQuery* pToolBar = dynamic_cast<const CExtPmToolBarQuery*>(pBar);
            const DWORD dwBarFlags = pToolBar != nullptr ? pToolBar->PmGetToolBarFlags() : 0;
            if (!bOpen && (dwBarFlags & 0x01) == 0) {
                nCell = 1;
                nFrame = 2;
            } else {
                nCell = 2;
                nFrame = 1;
            }
        } else if (bEnabled) {
            const bool bTracked = bOpen || (pButton != nullptr && pButton->PmIsBarMenuTrackingButton());
            nCell = bTracked ? 2 : 0;
            nFrame = bTracked ? 1 : 0;
        }
        const int cxDrop = GetDropDownButtonWidth(pSrc, lParam);
        const RECT rcDrop = { rc.right - cxDrop, rc.top, rc.right, rc.bottom };
        extpaint::FillSolid(hDC, rc, clrBack);
        extpaint::FrameSolid(hDC, rc, frameColour(nFrame));
        // The cell goes over the filled background and its frame, and the arrow goes on top of all
        // three. A disabled field has only the arrow, drawn at about half strength.
        if (nCell >= 0)
            ElementsDrawCell(*this, m_bmpTextFieldDropButton, hDC, rcDrop, nCell,
                             m_sizeTextFieldDropCell.cy, m_rcTextFieldDropMargins);
        if (!m_bmpTextFieldDropArrow.IsEmpty()) {
            const SIZE size = m_bmpTextFieldDropArrow.GetSize();
            const int x = rcDrop.left + ((rcDrop.right - rcDrop.left) - size.cx) / 2;
            const int y = rcDrop.top + ((rcDrop.bottom - rcDrop.top) - size.cy) / 2;
            m_bmpTextFieldDropArrow.AlphaBlendAt(hDC, x, y, size.cx, size.cy,
                                                 bEnabled ? 0xFF : 0x80);
        }
    } else {
        const int cxDrop = GetDropDownButtonWidth(pSrc, lParam);
        const RECT rcDrop = { rc.right - cxDrop, rc.top, rc.right, rc.bottom };
        const bool bIdle = bEnabled && !bHot && !bPressed;
        RECT rcFill = rc;
        // An idle field leaves the drop area unfilled, so the bar shows through behind the arrow
        // glyph, and the thin frame encloses the text part alone.
        if (bIdle)
            rcFill.right = rcDrop.left;
        extpaint::FillSolid(hDC, rcFill, ::GetSysColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE));
        // The raised button appears only when the field is both hot and pressed; with one of the
        // two alone the drop area has just its fill and the glyph.
        if (bHot && bPressed) {
            PAINTPUSHBUTTONDATA button(pSrc, rcDrop, "", nullptr, true, true, bHot, bPressed,
                                       false, bEnabled, true);
            CExtPaintManagerXP::PaintPushButton(dc, button);
            extpaint::FrameSolid(hDC, rc, frameColour(1));
        } else if (bIdle) {
            extpaint::FrameSolid(hDC, rcFill, LookupColor(2012, pSrc, lParam));
        }
        const COLORREF arrColors[2] = {
            0, bEnabled ? LookupColor(bPressed ? 21 : 8, pSrc, lParam)
                        : ::GetSysColor(COLOR_GRAYTEXT) };
        PaintGlyph(dc, rcDrop, ExtGlyphTableEntry(60), arrColors);
    }

    if (!data.m_sText.IsEmpty()) {
        const COLORREF clrOld = ::SetTextColor(hDC, ::GetSysColor(bEnabled ? COLOR_WINDOWTEXT
                                                                           : COLOR_GRAYTEXT));
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        HGDIOBJ hOldFont = m_hFontMenu != nullptr ? ::SelectObject(hDC, m_hFontMenu) : nullptr;
        // The text is placed from the original field rectangle and not from the enlarged one, so
        // it does not move when the field turns hot or pressed.
        RECT rcText = data.m_rcField;
        rcText.left += 2;
        rcText.top += 2;
        UINT nFlags = data.m_nDrawTextFlags;
        // Reading order follows the layout direction of the resources at the time of painting; the
        // alignment flags given by the caller stay as they are.
        if (g_ResourceManager->QueryLayoutDirection() != 0)
            nFlags |= DT_RTLREADING;
        ExtRichDrawText(0, 0, hDC, data.m_sText, data.m_sText.GetLength(), &rcText, nFlags);
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOld);
    }
}

// ---- spin buttons and slider thumbs --------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintSpinButton(CDC& dc, const RECT& rc, bool bUp,
                                                      DWORD dwStates, CObject* pHelperSrc,
                                                      LPARAM lParam)
{
    if (!IsSkinnedNow()) {
        CExtPaintManagerXP::PaintSpinButton(dc, rc, bUp, dwStates, pHelperSrc, lParam);
        return;
    }
    if (!IsPaintable(dc, rc))
        return;
    // A spin button is painted as a push button without text or icon, so it goes through the same
    // skin choice and fallbacks. The parameter is set separately afterwards, since the colour
    // lookups take it from data.
    PAINTPUSHBUTTONDATA button(pHelperSrc, rc, "", nullptr, true,
                               (dwStates & __EXT_SPIN_FLAT) != 0,
                               (dwStates & __EXT_SPIN_HOT) != 0,
                               (dwStates & __EXT_SPIN_PRESSED) != 0, false,
                               (dwStates & __EXT_SPIN_ENABLED) != 0, false, false, false, false,
                               true);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
    // The arrow comes after the face, which would otherwise cover it.
    PaintSpinArrow(dc, rc, bUp, dwStates, pHelperSrc, lParam);
}

bool CExtPaintManagerOffice2007_Impl::PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorizontal,
                                                       bool bLeftTop, bool bBoth,
                                                       bool bRightBottom, bool bEnabled,
                                                       bool bPushed, bool bFocused, bool bHover,
                                                       CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsSkinnedNow())
        return CExtPaintManagerXP::PaintSliderThumb(dc, rc, bHorizontal, bLeftTop, bBoth,
                                                    bRightBottom, bEnabled, bPushed, bFocused,
                                                    bHover, pHelperSrc, lParam);
    // False tells the caller that nothing was painted because the area cannot be; once past this
    // test the answer is true.
    if (!IsPaintable(dc, rc))
        return false;
    // The thumb is a plain push button here: the side flags and the focus flag go only to the XP
    // painter and do not change the skinned thumb.
    PAINTPUSHBUTTONDATA button(pHelperSrc, rc, "", nullptr, bHorizontal, false, bHover, bPushed,
                               false, bEnabled, false, false, false, false, true);
    button.m_lParam = lParam;
    PaintPushButton(dc, button);
    return true;
}

// ---- the skins' element members ------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::LoadOffice2007ElementSkins(int nScheme)
{
    // A scheme outside 0 to 3 leaves the members as they were. The test also protects the tables
    // below, which are indexed by the scheme directly.
    if (nScheme < 0 || nScheme > 3)
        return;
    // Text fields: the background, the drop button and its arrow.
    static const COLORREF s_fieldBack[4] = { RGB(231, 234, 241), RGB(234, 242, 251),
                                             RGB(232, 232, 232), RGB(232, 232, 232) };
    m_clrTextFieldBack = s_fieldBack[nScheme];
    // No colour of its own for the disabled field: PaintToolbarTextField then takes the system's
    // button face.
    m_clrTextFieldBackDisabled = COLORREF(-1);
    static const UINT s_fieldDrop[4] = { 29533, 29534, 29535, 29536 };
    static const UINT s_fieldArrow[4] = { 29191, 29192, 29193, 29193 };
    LoadSkinBitmap(m_bmpTextFieldDropButton, s_fieldDrop[nScheme]);
    LoadSkinBitmap(m_bmpTextFieldDropArrow, s_fieldArrow[nScheme]);

    // Popup menus: the border, the caption band, the application menu, the resize bars.
    const bool bR1 = nScheme == 0;
    LoadSkinBitmap(m_bmpMenuBorder, bR1 ? 29200 : 29201);
    m_rcMenuBorderMargins = { 3, 3, 3, 3 };
    m_rcMenuMargins = { 1, 1, 1, 1 };
    static const UINT s_caption[4] = { 29279, 29280, 29281, 29281 };
    LoadSkinBitmap(m_bmpGripperStrip, s_caption[nScheme]);
    m_clrGripperStripText = bR1 ? RGB(0, 0, 128) : RGB(20, 20, 90);
    m_rcGripperStripMargins = { 0, 2, 0, 2 };
    static const UINT s_appMenu[4] = { 29430, 29431, 29432, 29433 };
    LoadSkinBitmap(m_bmpMenuItems, s_appMenu[nScheme]);
    m_rcMenuItemMargins = bR1 ? RECT{ 8, 8, 8, 26 } : RECT{ 6, 12, 6, 29 };
    for (int i = 0; i < 2; ++i) {
        m_arrMenuResizeBarMargins[i] = { 0, 0, 0, 0 };
        // Both pictures are emptied first because scheme 0 loads none. After a change from another
        // scheme the old resize bars would otherwise stay in use.
        m_arrBmpMenuResizeBars[i].Empty();
        m_arrBmpMenuResizeGlyphs[i].Empty();
        if (!bR1) {
            // Four pictures follow one another from the base: two bars, then two glyphs. Scheme 1
            // loads bars 29262 and 29263 and glyphs 29264 and 29265; schemes 2 and 3 share the set
            // that starts at 29266.
            const UINT nBase = nScheme == 1 ? 29262 : 29266;
            LoadSkinBitmap(m_arrBmpMenuResizeBars[i], nBase + i);
            LoadSkinBitmap(m_arrBmpMenuResizeGlyphs[i], nBase + 2 + i);
        }
    }
    // Tool-box elements: the idle gradient, the separator band and the glyph and text
    // colours differ by scheme.
    static const COLORREF s_idle[4][4] = {
        { RGB(248, 248, 249), RGB(223, 226, 229), RGB(199, 203, 209), RGB(220, 223, 226) },
        { RGB(227, 239, 255), RGB(197, 222, 255), RGB(173, 209, 255), RGB(193, 220, 255) },
        { RGB(248, 248, 249), RGB(223, 226, 229), RGB(199, 203, 209), RGB(220, 223, 226) },
        { RGB(235, 238, 250), RGB(215, 219, 229), RGB(197, 199, 209), RGB(212, 216, 226) } };
    for (int i = 0; i < 4; ++i)
        m_arrToolBoxGradients[0][i] = s_idle[nScheme][i];
    static const COLORREF s_separatorBottom[4] = { RGB(196, 200, 206), RGB(182, 214, 255),
                                                   RGB(196, 200, 206), RGB(120, 119, 151) };
    m_arrToolBoxSeparator[0] = RGB(255, 255, 255);
    m_arrToolBoxSeparator[1] = s_separatorBottom[nScheme];
    m_clrToolBoxSeparatorGlyph = nScheme == 1 ? RGB(101, 147, 207) : RGB(124, 124, 124);
    static const COLORREF s_groupText[4] = { RGB(51, 51, 51), RGB(21, 66, 139), RGB(0, 0, 0),
                                             RGB(21, 66, 139) };
    m_clrToolBoxGroupText = s_groupText[nScheme];
    static const COLORREF s_expandIdle[4] = { RGB(55, 60, 67), RGB(32, 77, 137),
                                              RGB(55, 60, 67), RGB(76, 83, 92) };
    m_arrToolBoxExpandText[0] = RGB(0, 0, 0);
    m_arrToolBoxExpandText[1] = s_expandIdle[nScheme];
    static const COLORREF s_embossed[4] = { RGB(49, 52, 49), RGB(67, 113, 176), RGB(49, 52, 49),
                                            RGB(101, 104, 112) };
    m_clrToolBoxEmbossed = s_embossed[nScheme];
    m_strToolBoxFontFace = "Arial";
    m_bToolBoxFontBold = true;

    // Tips and screen tips.
    m_arrTipGradient[0] = RGB(255, 255, 255);
    m_arrTipGradient[1] = bR1 ? RGB(229, 229, 240) : RGB(204, 219, 240);
    m_clrTipText = RGB(64, 64, 64);
    m_bTipCorners = true;

    // Popup-menu extras: gutter lines, the selection skins (tall left and right, normal left
    // and right, the submenu arrow) and the small and large check frames.
    m_arrMenuCheckColors[0] = bR1 ? RGB(225, 225, 225) : RGB(197, 197, 197);
    m_arrMenuCheckColors[1] = bR1 ? RGB(255, 255, 255) : RGB(245, 245, 245);
    static const UINT s_selectionR1[4] = { 29550, 29551, 29552, 29553 };
    static const UINT s_selectionR2[4] = { 29554, 29555, 29556, 29557 };
    for (int i = 0; i < 4; ++i) {
        LoadSkinBitmap(m_arrBmpMenuParts[i], bR1 ? s_selectionR1[i] : s_selectionR2[i]);
        // Left parts have a margin of 3 on their left side and right parts only 1, where they meet
        // the left part; the other margins are the same for both.
        m_arrMenuPartMargins[i] = (i % 2) == 0 ? RECT{ 3, 2, 3, 2 } : RECT{ 1, 2, 3, 2 };
    }
    LoadSkinBitmap(m_arrBmpMenuParts[4], 29558);
    LoadSkinBitmap(m_arrBmpMenuGlyphBack[0], bR1 ? 29045 : 29046);
    LoadSkinBitmap(m_arrBmpMenuGlyphBack[1], bR1 ? 29047 : 29048);
    m_arrMenuPartSizes[0] = m_arrMenuPartSizes[1] = 16;
    m_arrMenuPartSizes[2] = m_arrMenuPartSizes[3] = 20;
    m_arrMenuPartInnerMargins[0] = m_arrMenuPartInnerMargins[1] = { 1, 1, 1, 1 };
    m_arrMenuPartInnerMargins[2] = m_arrMenuPartInnerMargins[3] =
        bR1 ? RECT{ 1, 1, 1, 1 } : RECT{ 2, 2, 2, 2 };
}

// ---- scroll bars ---------------------------------------------------------------------------

bool CExtPaintManagerOffice2007_Impl::GetScrollBarMetrics(int& nHorzBarHeight, int& nVertBarWidth,
                                                          int& nHorzButtonWidth,
                                                          int& nVertButtonHeight,
                                                          int& nHorzThumbMin, int& nVertThumbMin,
                                                          CObject* pScrollBar, LPARAM lParam)
{
    if (!IsSkinnedNow() || !ExtIsKindOfClassName(pScrollBar, "CExtZoomScrollBar"))
        return CExtPaintManagerOffice2003::GetScrollBarMetrics(nHorzBarHeight, nVertBarWidth,
                                                               nHorzButtonWidth, nVertButtonHeight,
                                                               nHorzThumbMin, nVertThumbMin,
                                                               pScrollBar, lParam);
    // One record serves both directions: the sizes are read from the horizontal zoom skin, and the
    // heights and widths of the vertical bar are derived from them.
    SCROLLBARSKINDATA& rec = m_arrScrollZoom[0];
    const SIZE sizeArrow =
        rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_NORMAL, __ESBP_ARROW_FIRST)].GetSize();
    const SIZE sizeThumb =
        rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_NORMAL, __ESBP_THUMB)].GetSize();
    // Written in order; the first value below 1 ends the answer.
    const int arrValues[6] = { sizeArrow.cy + 2, sizeArrow.cx + 2, sizeArrow.cx, sizeArrow.cy,
                               sizeThumb.cx, sizeThumb.cy };
    int* arrOut[6] = { &nHorzBarHeight, &nVertBarWidth, &nHorzButtonWidth, &nVertButtonHeight,
                       &nHorzThumbMin, &nVertThumbMin };
    for (int i = 0; i < 6; ++i) {
        // With no arrow picture the first two values are still 2 and get written, and the third,
        // 0, ends the loop. After false the outputs may therefore be partly changed.
        if (arrValues[i] < 1)
            return false;
        *arrOut[i] = arrValues[i];
    }
    return true;
}

SCROLLBARSKINDATA* CExtPaintManagerOffice2007_Impl::GetScrollBarSkinData(bool bHorizontal,
                                                                         CObject* pBarWnd,
                                                                         LPARAM lParam,
                                                                         bool bAlternateSet)
{
    // The returned record belongs to the paint manager, so the caller must not delete it. Ordinary
    // bars use entries 0 and 1 for the alternate set and 2 and 3 otherwise, the horizontal bar
    // first in each pair; zoom bars use entry 0 or 2 of their own array.
    if (!IsSkinnedNow())
        return CExtPaintManagerOffice2003::GetScrollBarSkinData(bHorizontal, pBarWnd, lParam,
                                                                bAlternateSet);
    // A zoom bar has no style of its own here: its direction picks the record.
    SCROLLBARSKINDATA& rec = ExtIsKindOfClassName(pBarWnd, "CExtZoomScrollBar")
        ? m_arrScrollZoom[bHorizontal ? 0 : 2]
        : m_arrScrollBarSkins[(bAlternateSet ? 0 : 2) + (bHorizontal ? 0 : 1)];
    // A skin that did not load leaves the bar to the look's own drawing.
    if (rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_NORMAL, __ESBP_THUMB)].IsEmpty())
        return CExtPaintManagerOffice2003::GetScrollBarSkinData(bHorizontal, pBarWnd, lParam,
                                                                bAlternateSet);
    // The normal thumb picture stands for the whole record in the test above, so a caller that
    // gets this pointer can count on that picture, but has to check the other parts itself.
    return &rec;
}
