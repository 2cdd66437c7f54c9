// CExtGridCell: value stepping, the cursor, the icon, values coming back from in-place editors,
// the text an editor starts with, and the hooks by which outer (header) cells take over the
// grid's pressing, dragging and sorting.
#include "CExtGridCell.h"

#include "CExtGridBaseWnd.h"
#include "CExtGridWnd.h"
#include "ExtGridDataProvider.h"

#include <CExtEditHotKeyBase.h>
#include <ExtCmdIcon.h>
#include <ExtResourceManager.h>

namespace
{
// The locale the cells write dates in: the resource manager's language when it imposes one,
// else the user's.
LCID CellInputLocale()
{
    // A null manager is treated like one that imposes no language, so either case ends at the
    // user's default locale. OnInplaceControlDateTimeChanged formats its text with the result.
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    if (pManager != nullptr && pManager->IsCustomLangAllowed())
        return MAKELCID(pManager->GetLangIdDesired(), SORT_DEFAULT);
    return LOCALE_USER_DEFAULT;
}
} // namespace

// Value stepping: the grid's counterpart may answer; the base steps nothing.
#define EXT_GRID_CELL_STEP_HOOK(Name)                                                                          \
    bool CExtGridCell::On##Name(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)    \
    {                                                                                                          \
        bool bResult = false;                                                                                  \
        CExtGridWnd* pGrid = GridWndOf(wnd);                                                                   \
        return pGrid != nullptr && pGrid->OnGridCell##Name(*this, nColNo, nRowNo, nColType, nRowType, bResult) \
               && bResult;                                                                                     \
    }
// The name is pasted into both sides, so OnQueryEnabledIncrement forwards to
// OnGridCellQueryEnabledIncrement and a new step needs a grid method of the matching name. True
// needs two things: the grid's method returns true, meaning it answered, and it has set bResult.
// The && runs the call before bResult is read. A window that is not a CExtGridWnd gives false.
EXT_GRID_CELL_STEP_HOOK(QueryEnabledIncrement)
EXT_GRID_CELL_STEP_HOOK(QueryEnabledDecrement)
EXT_GRID_CELL_STEP_HOOK(ValueIncrement)
EXT_GRID_CELL_STEP_HOOK(ValueDecrement)
#undef EXT_GRID_CELL_STEP_HOOK

bool CExtGridCell::OnSetCursor(CExtGridBaseWnd&, const CExtGridHitTestRecord&) { return false; }

// The grid's answer wins over the cell's own text. With the 0x10000 area flag set the string is
// left exactly as the caller passed it, so callers must hand in an empty one, as OnInitTipWnd and
// OnInitToolTip do; they then read an empty result as "no tip".
void CExtGridCell::GetToolTipText(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, CString& strToolTipText) const
{
    if ((htInfo.m_dwAreaFlags & 0x10000) != 0)
        return;
    // The grid's hook takes a non-const cell while this method is const, hence the cast.
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        if (pGrid->OnGridCellGetToolTipText(const_cast<CExtGridCell&>(*this), htInfo, strToolTipText))
            return;
    // A grid that declined may still have written into the string, so it is cleared before the
    // cell's own text is fetched.
    strToolTipText.Empty();
    TextGet(strToolTipText);
}

// The index is checked against the provider's current count on each call, so an index left over
// from a longer icon list gives null instead of reading past the end. A negative index also means
// no icon.
CExtCmdIcon* CExtGridCell::IconGet() const
{
    if (m_pDataProvider == nullptr || m_nIconIndex < 0 || m_nIconIndex >= m_pDataProvider->IconCountGet())
        return nullptr;
    return m_pDataProvider->IconGetAt(m_nIconIndex);
}

// A missing icon and an empty one both measure 0 by 0, so a caller can use the size without
// testing the icon first.
CSize CExtGridCell::IconSizeGet() const
{
    const CExtCmdIcon* pIcon = IconGet();
    if (pIcon == nullptr || pIcon->IsEmpty())
        return CSize(0, 0);
    return CSize(pIcon->GetSize());
}

// OnInplaceControlCreate reads this to decide whether the editor's rectangle may grow to fit the
// text.
bool CExtGridCell::IsInplaceEditAutoSize() const { return (GetStyleEx() & 0x800) != 0; }

// This and the other Changing hooks ask about a pending value and write nothing to the cell;
// storing is left to the Changed hooks below. Without a grid window the answer is true, and the ||
// keeps the null pointer from being used. strTextNew is passed on by non-const reference, so the
// grid can replace the proposed text as well as answer.
bool CExtGridCell::OnInplaceControlTextChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                INT nColType, INT nRowType, LPCSTR, LPCSTR lpszTextOld,
                                                CString& strTextNew, bool)
{
    CExtGridWnd* pGrid = GridWndOf(wnd);
    return pGrid == nullptr
           || pGrid->OnGridCellInplaceControlTextChanging(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType,
                                                          lpszTextOld, strTextNew);
}

// Unlike the text hook, both values are const here, so the grid can answer but cannot substitute
// another date.
bool CExtGridCell::OnInplaceControlDateTimeChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                    LONG nRowNo, INT nColType, INT nRowType,
                                                    const COleDateTime& dtOld, const COleDateTime& dtNew)
{
    CExtGridWnd* pGrid = GridWndOf(wnd);
    return pGrid == nullptr
           || pGrid->OnGridCellInplaceControlDateTimeChanging(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType,
                                                              dtOld, dtNew);
}

bool CExtGridCell::OnInplaceControlDurationChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                    LONG nRowNo, INT nColType, INT nRowType,
                                                    const COleDateTimeSpan& spanOld, const COleDateTimeSpan& spanNew)
{
    CExtGridWnd* pGrid = GridWndOf(wnd);
    return pGrid == nullptr
           || pGrid->OnGridCellInplaceControlDurationChanging(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType,
                                                              spanOld, spanNew);
}

bool CExtGridCell::OnInplaceControlHotKeyChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                  INT nColType, INT nRowType, DWORD dwHotKeyOld, DWORD dwHotKeyNew)
{
    CExtGridWnd* pGrid = GridWndOf(wnd);
    return pGrid == nullptr
           || pGrid->OnGridCellInplaceControlHotKeyChanging(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType,
                                                            dwHotKeyOld, dwHotKeyNew);
}

bool CExtGridCell::OnInplaceControlSliderChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                  INT nColType, INT nRowType, INT nPosOld, INT nPosNew)
{
    CExtGridWnd* pGrid = GridWndOf(wnd);
    return pGrid == nullptr
           || pGrid->OnGridCellInplaceControlSliderChanging(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType,
                                                            nPosOld, nPosNew);
}

bool CExtGridCell::OnInplaceControlIPAddressChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                     LONG nRowNo, INT nColType, INT nRowType, DWORD dwAddressOld,
                                                     DWORD dwAddressNew)
{
    CExtGridWnd* pGrid = GridWndOf(wnd);
    return pGrid == nullptr
           || pGrid->OnGridCellInplaceControlIPAddressChanging(*this, hWndEditor, nColNo, nRowNo, nColType,
                                                               nRowType, dwAddressOld, dwAddressNew);
}

// The cell takes the text before the grid is told, so a grid handler that reads the cell finds the
// new value. With bApply false the cell keeps its old text, yet the grid is still notified and can
// tell the two cases apart by the flag. The other Changed hooks keep the same order.
void CExtGridCell::OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                               INT nColType, INT nRowType, LPCSTR lpszText, bool bApply)
{
    if (bApply)
        TextSet(lpszText, false);
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlTextChanged(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType, lpszText,
                                                   bApply);
}

// The date is stored as text, so its form depends on the locale chosen by CellInputLocale. Format
// flags of 0 ask for both the date and the time part. A date of null status formats to an empty
// string, which then becomes the cell's text.
void CExtGridCell::OnInplaceControlDateTimeChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                   INT nColType, INT nRowType, const COleDateTime& dt, bool bApply)
{
    if (bApply)
        TextSet(dt.Format(0, CellInputLocale()), false);
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlDateTimeChanged(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType, dt,
                                                       bApply);
}

// The cell keeps a duration as a decimal count of whole seconds, while the grid is handed the
// unrounded lfDays.
void CExtGridCell::OnInplaceControlDurationChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                   INT nColType, INT nRowType, double lfDays, bool bApply)
{
    if (bApply)
    {
        // Half a second expressed in days, the unit of lfDays, since a day has 86400 seconds.
        const double lfHalfSecond = 0.5 / 86400.0;
        // The shift follows the sign so that the truncating cast below rounds to the nearest
        // second on both sides of zero. 90.6 seconds become 91.1 and then 91; -90.6 become -91.1
        // and then -91; 90.4 become 90.9 and then 90. Without it, a day fraction stored a hair
        // below a whole second would lose that second.
        const double lfRounded = lfDays >= 0.0 ? lfDays + lfHalfSecond : lfDays - lfHalfSecond;
        // Whole seconds, truncated toward zero after the half-second shift.
        const LONGLONG nSeconds = (LONGLONG)(lfRounded * 86400.0);
        CString strText;
        // %I64d is the Microsoft runtime's form for a 64-bit integer; a plain %d would not match
        // the LONGLONG argument.
        strText.Format("%I64d", nSeconds);
        TextSet(strText, false);
    }
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlDurationChanged(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType, lfDays,
                                                       bApply);
}

void CExtGridCell::OnInplaceControlHotKeyChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                 INT nColType, INT nRowType, DWORD dwHotKey, bool bApply)
{
    if (bApply)
    {
        // The key code in the low word, the accelerator's flag byte (FVIRTKEY, FSHIFT,
        // FCONTROL, FALT) above it: the form the hot-key cells keep and store.
        ACCEL accel = {};
        // For example 0x00090043 splits into flag byte 0x09, which is FVIRTKEY with FCONTROL, and
        // key 0x43, the letter C: Ctrl+C. Bits 24 to 31 are dropped, and the accelerator's command
        // stays zero from the initialisation.
        accel.fVirt = (BYTE)((dwHotKey >> 16) & 0xFF);
        accel.key = (WORD)(dwHotKey & 0xFFFF);
        TextSet(FormatAccelText(accel), false);
    }
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlHotKeyChanged(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType, dwHotKey,
                                                     bApply);
}

// The position is stored as signed decimal text, so a slider range that goes below zero keeps its
// minus sign.
void CExtGridCell::OnInplaceControlSliderChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                 INT nColType, INT nRowType, INT nPos, bool bApply)
{
    if (bApply)
    {
        CString strText;
        strText.Format("%d", nPos);
        TextSet(strText, false);
    }
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlSliderChanged(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType, nPos,
                                                     bApply);
}

void CExtGridCell::OnInplaceControlIPAddressChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                    INT nColType, INT nRowType, DWORD dwAddress, bool bApply)
{
    if (bApply)
    {
        CString strText;
        // The highest byte is written first: bytes 0x0A, 0, 0 and 5 from the top down give 10, 0,
        // 0 and 5 joined by dots. Each mask keeps its part within 0 to 255, and the casts make the
        // DWORD parts match %d.
        strText.Format("%d.%d.%d.%d", (int)((dwAddress >> 24) & 0xFF), (int)((dwAddress >> 16) & 0xFF),
                       (int)((dwAddress >> 8) & 0xFF), (int)(dwAddress & 0xFF));
        TextSet(strText, false);
    }
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlIPAddressChanged(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType,
                                                        dwAddress, bApply);
}

// Any one of the three extended style bits makes the editor start empty instead of with the cell's
// text. OnInplaceControlCreate measures this same text, so a cell that starts empty is not widened
// for content that the editor will not show.
void CExtGridCell::TextGetForEdit(CString& strText) const
{
    if ((GetStyleEx() & (0x8 | 0x100000 | 0x80)) != 0)
        strText.Empty();
    else
        TextGet(strText);
}

CHAR CExtGridCell::PasswordCharGet() const { return '*'; }

// Empty text is refused before the style is looked at. The 0x8000 bit then skips CheckTextInput
// altogether; without it any success code passes, not just S_OK. OnKey asks this of the focused
// cell before typed characters open an editor.
bool CExtGridCell::IsInitialTextValid(CString& strText) const
{
    if (strText.IsEmpty())
        return false;
    return (GetStyleEx() & 0x8000) != 0 || SUCCEEDED(CheckTextInput(strText));
}

// The base refuses nothing but a null pointer. IsInitialTextValid passes the contents of a
// CString, which is not null, so that refusal matters to other callers.
HRESULT CExtGridCell::CheckTextInput(LPCSTR lpszText) const { return lpszText == nullptr ? E_INVALIDARG : S_OK; }

bool CExtGridCell::OnQueryReserved(void*, void*) { return false; }

// From here to OnOuterSortRequest the base declines: each hook returns false or zero, or does
// nothing at all, and touches neither the window nor the hit-test record. A cell type that wants
// one of these actions has to supply its own version.
bool CExtGridCell::OnOuterPressTrackStart(CExtGridBaseWnd&, const CExtGridHitTestRecord&, INT, UINT) { return false; }

void CExtGridCell::OnOuterPressTrackStateChanged(CExtGridBaseWnd&, const CExtGridHitTestRecord&, INT, UINT, bool) {}

bool CExtGridCell::OnOuterPressTrackEnd(CExtGridBaseWnd&, const CExtGridHitTestRecord&, INT, UINT, bool, bool)
{
    return false;
}

bool CExtGridCell::OnOuterDragStart(CExtGridBaseWnd&, const CExtGridHitTestRecord&, INT, UINT) { return false; }

DWORD CExtGridCell::OnOuterSeriesMove(CExtGridBaseWnd&, bool, const CExtGridHitTestRecord&,
                                      const CExtGridHitTestRecord&)
{
    return 0;
}

bool CExtGridCell::OnOutsideDrop(CExtGridBaseWnd&, const CExtGridHitTestRecord&) { return false; }

bool CExtGridCell::OnOuterSortRequest(CExtGridBaseWnd&, const CExtGridHitTestRecord&) { return false; }

bool CExtGridCell::IsPrintExcluded() const { return (GetStyleEx() & 0x1000) != 0; }

// This sets or clears the bit that IsPrintExcluded tests. The bit goes in as the first argument to
// exclude and as the second to include, the reverse of CWnd::ModifyStyleEx, whose first mask is
// the one removed. Swapping the two here would invert the setting.
DWORD CExtGridCell::PrintExcludedSet(bool bExclude)
{
    return bExclude ? ModifyStyleEx(0x1000, 0) : ModifyStyleEx(0, 0x1000);
}
