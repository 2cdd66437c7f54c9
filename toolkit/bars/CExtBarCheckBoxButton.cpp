/*
 * Measures and paints bar buttons that carry a state glyph before their text, and gives a text
 * label its passive behaviour. CalculateLayout and Paint reach the glyph through the virtual
 * CalcBoxSize and PaintBox, so the radio box swaps the glyph and inherits the rest. The glyph's
 * state number comes from GetBoxState, which combines a kind read from the button with the look
 * from GetBoxLook. Layout and painting must use the same box size and 4-pixel gap, or the text
 * gets a different space from the one measured.
 */
#include "CExtBarCheckBoxButton.h"
#include "CExtMenuControlBar.h"
#include "CExtToolControlBar.h"

#include "CExtPopupMenuWnd.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>

// The radio box names the check box as its runtime base, so an IsKindOf test for the check box
// accepts a radio box too.
IMPLEMENT_DYNCREATE(CExtBarCheckBoxButton, CExtBarButton)
IMPLEMENT_DYNCREATE(CExtBarRadioBoxButton, CExtBarCheckBoxButton)
IMPLEMENT_DYNCREATE(CExtBarLabelButton, CExtBarButton)

// ---- check box ---------------------------------------------------------------------------

CExtBarCheckBoxButton::CExtBarCheckBoxButton(CExtToolControlBar* pBar, UINT nCmdID, UINT nStyle)
    : CExtBarButton(pBar, nCmdID, nStyle)
{
}

// The menu bar's keyboard selection is on this button.
bool CExtBarCheckBoxButton::IsKeyboardSelected()
{
    CExtMenuControlBar* pMenuBar = DYNAMIC_DOWNCAST(CExtMenuControlBar, GetBar());
    if (pMenuBar == nullptr)
        return false;
    const int nTracking = pMenuBar->GetTrackingIndex();
    // The sign test comes first so that a negative tracking index, meaning no selection, cannot
    // equal a negative result of the lookup.
    return nTracking >= 0 && nTracking == pMenuBar->FindButtonIndex(this);
}

int CExtBarCheckBoxButton::GetBoxLook()
{
    CExtToolControlBar* pBar = GetBar();
    const bool bCustomize = pBar != nullptr && pBar->IsCustomizeMode();
    const bool bMark = IsPressedTracking();
    const bool bEnabled = !IsDisabled() || bCustomize;
    // Customize mode ignores the hover and shows a disabled button as enabled. Outside it, unless
    // the bar keeps hover during menu tracking, an open menu clears the hot look, even one from
    // the keyboard. With no menu open, a pressed mark counts as hot by itself, so a pressed button
    // that the mouse has left still gets look 1.
    bool bHot = (IsHover() && !bCustomize) || IsKeyboardSelected();
    if (!bCustomize && (pBar == nullptr || !pBar->IsHoverKeptDuringMenuTracking())) {
        if (CExtToolControlBar::g_bMenuTracking || IsPopupMenuActive())
            bHot = false;
        else if (!bHot)
            bHot = bMark;
    }
    if (!bEnabled)
        return 3;
    if (bHot && bMark)
        return 1;
    return bHot ? 2 : 0;
}

int CExtBarCheckBoxButton::GetBoxState()
{
    CExtToolControlBar* pBar = GetBar();
    const bool bCustomize = pBar != nullptr && pBar->IsCustomizeMode();
    int nKind = 0;
    if (IsIndeterminate() && !bCustomize)
        nKind = 2;
    else if ((m_nStyle & TBBS_CHECKED) != 0)
        nKind = 1;
    // A checked button under the mouse gives 1 + 3 * 2 = 7; a disabled mixed one gives 2 + 3 * 3 =
    // 11.
    return nKind + 3 * GetBoxLook();
}

CSize CExtBarCheckBoxButton::CalcBoxSize(CDC& dc)
{
    PAINTCHECKRADIODATA data(GetBar(), GetBoxState(), RECT{0, 0, 0, 0}, "", nullptr,
                             static_cast<UINT>(GetIconAlignment(IsHorizontalBarLayout())), false,
                             false, false, false, true, false);
    SIZE size = {0, 0};
    g_PaintManagerHolder->GetCheckBoxSize(size, dc, data);
    return size;
}

void CExtBarCheckBoxButton::PaintBox(CDC& dc, const RECT& rc)
{
    PAINTCHECKRADIODATA data(GetBar(), GetBoxState(), rc, "", nullptr,
                             static_cast<UINT>(GetIconAlignment(IsHorizontalBarLayout())), false,
                             false, false, false, true, false);
    data.m_rcBox = rc;
    g_PaintManagerHolder->PaintCheckBoxBox(dc, data);
}

CSize CExtBarCheckBoxButton::CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz)
{
    CSize size = CExtBarButton::CalculateLayout(dc, sizeDefault, bHorz);
    const CSize sizeBox = CalcBoxSize(dc);
    // The box extends the button along the bar and only sets a minimum across it. A 50 x 22 base
    // size with a 13 x 13 box becomes 67 x 22 on a horizontal bar, and 50 x 39 on a vertical one.
    if (bHorz) {
        size.cx += sizeBox.cx + 4;
        size.cy = std::max(size.cy, sizeBox.cy);
    } else {
        size.cy += sizeBox.cy + 4;
        size.cx = std::max(size.cx, sizeBox.cx);
    }
    // The stored layout size has to include the box, like the returned one.
    m_sizeLayout = size;
    return size;
}

void CExtBarCheckBoxButton::Paint(CDC& dc, bool bPaintParents, bool bPaintChildren,
                                  bool bChildArg)
{
    if (!IsPaintRequired(dc))
        return;
    if (PaintAnimationFrame(dc))
        return;
    if (bPaintParents)
        PaintParentChain(dc);
    // A button that hosts a control draws no box or text of its own, except in a vertical layout
    // where the control is not shown.
    if (GetCtrl() != nullptr && !(IsVertLayout() && !IsCtrlVisibleVertically()))
        return;
    CExtToolControlBar* pBar = GetBar();
    const bool bCustomize = pBar != nullptr && pBar->IsCustomizeMode();
    const bool bHorz = IsHorizontalBarLayout();
    const CSize sizeBox = CalcBoxSize(dc);
    CRect rcBox(m_rcButton.TopLeft(), sizeBox);
    CRect rcText = m_rcButton;
    // The box sits at the leading edge and is centred across the bar: in a button 22 high, a
    // 13-pixel box moves down (22 - 13) / 2 = 4. The text starts 17 pixels in, after the box and
    // the gap.
    if (bHorz) {
        rcBox.OffsetRect(0, (m_rcButton.Height() - sizeBox.cy) / 2);
        rcText.left += sizeBox.cx + 4;
    } else {
        rcBox.OffsetRect((m_rcButton.Width() - sizeBox.cx) / 2, 0);
        rcText.top += sizeBox.cy + 4;
    }
    PaintBox(dc, rcBox);
    const bool bEnabled = !IsDisabled() || bCustomize;
    const bool bIndeterminate = IsIndeterminate() && !bCustomize;
    const CString sText = GetText();
    const bool bArrow = IsAbleToTrackMenu(false) && (pBar == nullptr || !pBar->IsMenuTitleBar());
    // The push button is painted into the text rectangle, not the whole button, so it stays off
    // the box drawn before it.
    PAINTPUSHBUTTONDATA data(this, rcText, sText, nullptr, bHorz, true, false, false,
                             bIndeterminate, bEnabled, false, IsKeyboardSelected(), false, bArrow, true,
                             static_cast<UINT>(GetTextAlignment(bHorz)),
                             pBar != nullptr ? pBar->GetBarFont(!bHorz, false, this) : nullptr,
                             nullptr);
    if (IsSeparatedDropDown()) {
        data.m_nStates2 |= 0x10;
        if (IsArrowPart() && IsPressedOrChecked() && !bCustomize)
            data.m_nStates2 |= 0x40;
    }
    g_PaintManagerHolder->PaintPushButton(dc, data);
    PaintCustomizeHighlight(dc);
    if (bPaintChildren)
        PaintChildren(dc, bChildArg);
}

// ---- radio box ---------------------------------------------------------------------------

CExtBarRadioBoxButton::CExtBarRadioBoxButton(CExtToolControlBar* pBar, UINT nCmdID, UINT nStyle)
    : CExtBarCheckBoxButton(pBar, nCmdID, nStyle)
{
}

int CExtBarRadioBoxButton::GetBoxState()
{
    CExtToolControlBar* pBar = GetBar();
    const bool bCustomize = pBar != nullptr && pBar->IsCustomizeMode();
    // A radio box has no mixed glyph, so an indeterminate one is shown as selected: when hot it
    // gives 1 + 3 * 2 = 7, where the check box gives 8. Customize mode leaves only the checked
    // style to decide.
    const bool bSelected = (m_nStyle & TBBS_CHECKED) != 0 || (IsIndeterminate() && !bCustomize);
    return (bSelected ? 1 : 0) + 3 * GetBoxLook();
}

CSize CExtBarRadioBoxButton::CalcBoxSize(CDC& dc)
{
    PAINTCHECKRADIODATA data(GetBar(), GetBoxState(), RECT{0, 0, 0, 0}, "", nullptr,
                             static_cast<UINT>(GetIconAlignment(IsHorizontalBarLayout())), false,
                             false, false, false, true, false);
    SIZE size = {0, 0};
    g_PaintManagerHolder->GetRadioButtonSize(size, dc, data);
    return size;
}

void CExtBarRadioBoxButton::PaintBox(CDC& dc, const RECT& rc)
{
    PAINTCHECKRADIODATA data(GetBar(), GetBoxState(), rc, "", nullptr,
                             static_cast<UINT>(GetIconAlignment(IsHorizontalBarLayout())), false,
                             false, false, false, true, false);
    data.m_rcBox = rc;
    g_PaintManagerHolder->PaintRadioButtonBox(dc, data);
}

// ---- label -------------------------------------------------------------------------------

CExtBarLabelButton::CExtBarLabelButton(CExtToolControlBar* pBar, UINT nCmdID, UINT nStyle)
    : CExtBarButton(pBar, nCmdID, nStyle)
{
    EnableAnimation(false);
}

void CExtBarLabelButton::OnClick(CPoint point, bool bDown)
{
    if (CExtToolControlBar* pBar = GetBar())
        pBar->OnButtonClick(this, point, bDown);
}

void CExtBarLabelButton::OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex)
{
    (void)pTarget;
    (void)bDisableIfNoHandler;
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr)
        return;
    // The target is not asked, so a label whose command has no handler does not turn grey. The
    // disabled bit is cleared if something else set it, and the other style bits are kept.
    const UINT nStyle = pBar->GetButtonStyle(nIndex);
    if ((nStyle & TBBS_DISABLED) != 0)
        pBar->SetButtonStyle(nIndex, nStyle & ~UINT(TBBS_DISABLED));
}
