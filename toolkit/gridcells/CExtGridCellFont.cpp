/*
 * Keeps a LOGFONTA and a text colour as the cell's value and shows them as face name and point
 * size. OnButtonClick runs the font dialog on copies and writes them back through LogFontSet and
 * TextColorSet after OK. TextGet and VariantGet derive their results from the stored font at each
 * call, both using the screen's DPI to turn pixel heights into points. A colour of COLORREF(-1)
 * means that none is set, which also decides whether the dialog offers effects.
 */
#include "CExtGridCellFont.h"

#include "ExtGridCellValueEditor.h"
#include "ExtStartup.h"

#include <framework/commondlg.h>

#include <ocidl.h>
#include <olectl.h>

#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellFont, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace
{
// The result is always positive, falling back to 96, because the callers divide by it or scale
// with it.
int FontScreenDpiY()
{
    HDC hdc = ::GetDC(nullptr);
    const int nDpi = hdc != nullptr ? ::GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    if (hdc != nullptr)
        ::ReleaseDC(nullptr, hdc);
    return nDpi > 0 ? nDpi : 96;
}
} // namespace

CExtGridCellFont::CExtGridCellFont(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider)
{
    ::memset(&m_lf, 0, sizeof m_lf);
    ModifyStyle(0x8000000, 0);
    ModifyStyleEx(0x8000, 0);
}

CExtGridCellFont::~CExtGridCellFont() = default;

CExtGridCell* CExtGridCellFont::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

LOGFONTA CExtGridCellFont::LogFontSet(const LOGFONTA& lf)
{
    const LOGFONTA lfOld = m_lf;
    m_lf = lf;
    // A caller may pass a full face array without a terminator; the text functions below read the
    // field as a C string.
    m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    ModifyStyleEx(0, 0x80);
    return lfOld;
}

COLORREF CExtGridCellFont::TextColorSet(COLORREF clr)
{
    const COLORREF clrOld = m_clrText;
    m_clrText = clr;
    return clrOld;
}

void CExtGridCellFont::FontTextFormat(CString& strText, const LOGFONTA& lf) const
{
    // A negative lfHeight is a character height in pixels. At 96 DPI a height of -16 gives 16 * 72
    // / 96 = 12, shown as "Arial; 12 pt" for that face.
    const int nPoints = ::MulDiv(-lf.lfHeight, 72, FontScreenDpiY());
    // Without a face name strText is left untouched, so the caller has to empty it beforehand.
    if (lf.lfFaceName[0] != '\0')
        strText.Format("%s; %i pt", lf.lfFaceName, nPoints);
}

bool CExtGridCellFont::OnFontDialogRun(CWnd* pWndParent, DWORD dwFlags, LOGFONTA& lf, COLORREF& clr)
{
    CFontDialog dlg(&lf, dwFlags, nullptr, pWndParent);
    // The start colour has to be set before DoModal, and matters only when the effects controls
    // are shown.
    if ((dwFlags & CF_EFFECTS) != 0)
        dlg.m_cf.rgbColors = clr;
    if (dlg.DoModal() != IDOK)
        return false;
    // lf and clr are written only after OK, so a cancelled dialog leaves the caller's values
    // alone.
    dlg.GetCurrentFont(&lf);
    clr = dlg.GetColor();
    return true;
}

void CExtGridCellFont::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
    {
        // The stored form is five LONGs, eight single bytes, the face as a string and the colour.
        // The reading half below depends on exactly this order and these widths.
        ar << (LONG)m_lf.lfHeight << (LONG)m_lf.lfWidth << (LONG)m_lf.lfEscapement << (LONG)m_lf.lfOrientation
           << (LONG)m_lf.lfWeight;
        ar << m_lf.lfItalic << m_lf.lfUnderline << m_lf.lfStrikeOut << m_lf.lfCharSet << m_lf.lfOutPrecision
           << m_lf.lfClipPrecision << m_lf.lfQuality << m_lf.lfPitchAndFamily;
        ar << CString(m_lf.lfFaceName) << (DWORD)m_clrText;
        return;
    }
    ::memset(&m_lf, 0, sizeof m_lf);
    LONG arrWords[5] = {};
    for (LONG& n : arrWords)
        ar >> n;
    m_lf.lfHeight = arrWords[0];
    m_lf.lfWidth = arrWords[1];
    m_lf.lfEscapement = arrWords[2];
    m_lf.lfOrientation = arrWords[3];
    m_lf.lfWeight = arrWords[4];
    ar >> m_lf.lfItalic >> m_lf.lfUnderline >> m_lf.lfStrikeOut >> m_lf.lfCharSet >> m_lf.lfOutPrecision
        >> m_lf.lfClipPrecision >> m_lf.lfQuality >> m_lf.lfPitchAndFamily;
    // Read into a string first, so that its length can be checked before the copy. The copy leaves
    // out the terminator and relies on the zeroed structure to supply it.
    CString strFace;
    DWORD dwColor = 0;
    ar >> strFace >> dwColor;
    // The face field holds 31 characters and its terminator; a longer name is a damaged form.
    if (strFace.GetLength() >= LF_FACESIZE)
        AfxThrowArchiveException(CArchiveException::badIndex);
    ::memcpy(m_lf.lfFaceName, (LPCSTR)strFace, (size_t)strFace.GetLength());
    m_clrText = dwColor;
}

void CExtGridCellFont::Empty()
{
    ::memset(&m_lf, 0, sizeof m_lf);
    CExtGridCellEx::Empty();
}

void CExtGridCellFont::Assign(const CExtGridCell& other)
{
    CExtGridCellEx::Assign(other);
    // The macro takes a non-const pointer, hence the cast; the other cell is only read. It gives
    // null for a cell of another class, which leads to the cleared font below.
    if (const CExtGridCellFont* p = DYNAMIC_DOWNCAST(CExtGridCellFont, const_cast<CExtGridCell*>(&other)))
    {
        m_lf = p->m_lf;
        m_clrText = p->m_clrText;
        return;
    }
    ::memset(&m_lf, 0, sizeof m_lf);
    m_clrText = COLORREF(-1);
}

int CExtGridCellFont::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const CExtGridCellFont* p = DYNAMIC_DOWNCAST(CExtGridCellFont, const_cast<CExtGridCell*>(&other)))
    {
        // The order is face name without regard to letter case, then size, then colour. Fonts that
        // differ only in weight, italic or another field are left to the base comparison.
        const int nFace = _mbsicmp((const unsigned char*)m_lf.lfFaceName, (const unsigned char*)p->m_lf.lfFaceName);
        if (nFace != 0)
            return nFace < 0 ? -1 : 1;
        // Negated so that larger character heights sort later: -12 and -16 become 12 and 16.
        const LONG nThis = -m_lf.lfHeight, nOther = -p->m_lf.lfHeight;
        if (nThis != nOther)
            return nThis < nOther ? -1 : 1;
        // COLORREF is unsigned, so a cell without a colour (-1) sorts after those with one.
        if (m_clrText != p->m_clrText)
            return m_clrText < p->m_clrText ? -1 : 1;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellFont::TextGet(CString& strText) const
{
    // Needed because FontTextFormat writes nothing for a font without a face name.
    strText.Empty();
    if (!CExtGridCellValueHooks::ShowsNoValue(*this))
        FontTextFormat(strText, m_lf);
}

void CExtGridCellFont::VariantGet(VARIANT* pVariant) const
{
    // The variant must be initialised by the caller, since its old content is released before the
    // new value is made.
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    // One element longer than the conversion may fill, and zeroed, so the name stays terminated
    // even at full length.
    WCHAR szName[LF_FACESIZE + 1] = {};
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, m_lf.lfFaceName, -1, szName, LF_FACESIZE);
    FONTDESC fd;
    ::memset(&fd, 0, sizeof fd);
    fd.cbSizeofstruct = sizeof(FONTDESC);
    fd.lpstrName = szName;
    // The size is a CY, which counts ten-thousandths, so the factor is 72 * 10000. A height of -16
    // at 96 DPI gives 16 * 720000 / 96 = 120000, or 12 points.
    fd.cySize.Lo = (ULONG)::MulDiv(m_lf.lfHeight < 0 ? -m_lf.lfHeight : m_lf.lfHeight, 720000, FontScreenDpiY());
    fd.cySize.Hi = 0;
    fd.sWeight = (SHORT)m_lf.lfWeight;
    fd.sCharset = (SHORT)m_lf.lfCharSet;
    fd.fItalic = m_lf.lfItalic != 0;
    fd.fUnderline = m_lf.lfUnderline != 0;
    fd.fStrikethrough = m_lf.lfStrikeOut != 0;
    IDispatch* pDisp = nullptr;
    // On failure the variant stays empty. On success the new object's reference passes to the
    // variant, so it is not released here; the caller's VariantClear does that.
    if (SUCCEEDED(::OleCreateFontIndirect(&fd, IID_IFontDisp, (void**)&pDisp)) && pDisp != nullptr)
    {
        pVariant->vt = VT_DISPATCH;
        pVariant->pdispVal = pDisp;
    }
}

void CExtGridCellFont::OnButtonClick(CExtGridBaseWnd& wnd, INT nButtonType, const RECT& rcCellExtra,
                                     const RECT& rcCell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                     LONG nRowNo, INT nColType, INT nRowType)
{
    if (nButtonType != 0)
    {
        CExtGridCellEx::OnButtonClick(wnd, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo,
                                      nRowNo, nColType, nRowType);
        return;
    }
    // When the hook takes the click, neither the focus nor the font changes here.
    if (CExtGridCellValueHooks::ButtonHooked(*this, wnd, nButtonType, rcCellExtra, rcCell, nVisibleColNo,
                                             nVisibleRowNo, nColNo, nRowNo, nColType, nRowType))
        return;
    CellClickFocusAndSelect(wnd, nColNo, nRowNo, nColType, nRowType);
    const COLORREF clrStart = m_clrText;
    COLORREF clr = clrStart;
    LOGFONTA lf = m_lf;
    // Without a stored colour the dialog hides its effects controls, and the colour it returns is
    // dropped below. The cell then stays without a colour.
    const DWORD dwFlags = clrStart == COLORREF(-1) ? CF_SCREENFONTS : (CF_SCREENFONTS | CF_EFFECTS);
    if (!OnFontDialogRun(&wnd, dwFlags, lf, clr))
        return;
    // A result without a face name would show as empty text, so the old font and colour are kept.
    if (lf.lfFaceName[0] != '\0')
    {
        LogFontSet(lf);
        if (clrStart != COLORREF(-1))
            TextColorSet(clr);
    }
    CExtGridCellValueHooks::ChangedByUser(*this, wnd, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellFont::OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                                                           LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                           LONG nRowNo, INT nColType, INT nRowType,
                                                           const RECT& rcCellExtra, const RECT& rcCell,
                                                           const RECT& rcEditor)
{
    return CExtGridCellValueHooks::F4ThenBase<CExtGridCellEx>(*this, false, pMsg, hWndEditor, wnd, nVisibleColNo, nVisibleRowNo,
                                                             nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                             rcEditor);
}

void CExtGridCellFont::OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                       LONG nRowNo, INT nColType, INT nRowType, bool& bReadOnly,
                                                       bool& bSecond, COLORREF& clrBack, COLORREF& clrText)
{
    CExtGridCellEx::OnInplaceControlQueryAppearance(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, bReadOnly,
                                                    bSecond, clrBack, clrText);
    // Set after the base call to override its answer: the shown text is composed from the font, so
    // it is not open to typing.
    bReadOnly = true;
    bSecond = false;
}
