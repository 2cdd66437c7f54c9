/*
 * Paints a text as mask characters and compares and edits it accordingly. PaintText needs just the
 * length of the text: it builds a string of that many mask characters and draws it with the font,
 * colour and flags the cell would use for ordinary text. Comparison looks at lengths before it
 * hands over to the string cell, and the in-place editor is switched to password input.
 */
#include "CExtGridCellPassword.h"

#include "../richcontent/ExtRichDrawText.h"
#include "CExtGridBaseWnd.h"
#include "ExtStartup.h"

#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellPassword, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellPassword::CExtGridCellPassword(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCellPassword::~CExtGridCellPassword() = default;

CExtGridCell* CExtGridCellPassword::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

int CExtGridCellPassword::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (dynamic_cast<const CExtGridCellPassword*>(&other) == nullptr)
        return 0;
    CString strThis, strOther;
    TextGet(strThis);
    other.TextGet(strOther);
    // Length decides before content: "zz" sorts before "abc". Texts of equal length fall through
    // to the string comparison with the caller's style masks.
    if (strThis.GetLength() != strOther.GetLength())
        return strThis.GetLength() < strOther.GetLength() ? -1 : 1;
    return CExtGridCellString::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellPassword::PaintText(const RECT& rcCellText, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                     DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // The early returns stand before any font or colour is selected, so they have nothing to
    // restore.
    if (!dc.RectVisible(&rcCellText) || IsValueSuppressed() || IsUndefined() || IsEmpty())
        return;
    if (rcCellText.left >= rcCellText.right || rcCellText.top >= rcCellText.bottom)
        return;
    const UINT nFlags = QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                           dwAreaFlags, dwHelperPaintFlags, true, true, true);
    if ((dwAreaFlags & 0x100) != 0 && (GetStyle() & 0x80) != 0 && (nColType != 0 || nRowType != 0))
    {
        // An outer cell numbering itself shows its number as the base draws it.
        CExtGridCellString::PaintText(rcCellText, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                      nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                                      dwHelperPaintFlags);
        return;
    }
    // QueryFont sets this when the font was made for this call and has to be deleted here.
    bool bMustDelete = false;
    HFONT hFont = QueryFont(wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                            bMustDelete, dwHelperPaintFlags);
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;
    int nLength = 0;
    // The direct buffer saves a copy of the text; TextGet is the fallback when the buffer is null
    // or empty. Lengths count char units, so a double-byte character yields two mask characters.
    LPCSTR pBuffer = TextBufferGet();
    if (pBuffer != nullptr && *pBuffer != '\0')
        nLength = (int)strlen(pBuffer);
    else
    {
        CString strText;
        TextGet(strText);
        nLength = strText.GetLength();
    }
    if (nLength > 0)
    {
        const COLORREF clr = OnQueryTextColor(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                              nRowType, dwAreaFlags, dwHelperPaintFlags);
        // COLORREF(-1) means no colour of its own: the device context keeps its current one, and
        // the restore below is skipped by the same test.
        const COLORREF clrOld = clr != COLORREF(-1) ? dc.SetTextColor(clr) : 0;
        // A text "abc" with the mask character '*' becomes "***"; the draw call receives this
        // string and not the text.
        const CString strMask(PasswordCharGet(), nLength);
        // A copy, because the drawing call takes a writable rectangle and rcCellText is const.
        RECT rc = rcCellText;
        RichDrawTextAuto(dc.GetSafeHdc(), strMask, strMask.GetLength(), &rc, nFlags);
        if (clr != COLORREF(-1))
            dc.SetTextColor(clrOld);
    }
    // Runs for an empty text too, since the font was selected before the length was known. The old
    // font goes back first, because GDI must not delete a font that is still selected.
    if (hFont != nullptr)
    {
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
        if (bMustDelete)
            ::DeleteObject(hFont);
    }
}

void CExtGridCellPassword::OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                           LONG nRowNo, INT nColType, INT nRowType, bool& bReadOnly,
                                                           bool& bSecond, COLORREF& clrBack, COLORREF& clrText)
{
    CExtGridCellString::OnInplaceControlQueryAppearance(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType,
                                                        bReadOnly, bSecond, clrBack, clrText);
    // Set after the base call so that the base answer cannot override it.
    bSecond = true;
}
