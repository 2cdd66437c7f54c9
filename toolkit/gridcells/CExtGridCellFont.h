// CExtGridCellFont: a font description and an optional text colour, shown as "<face>; <n> pt";
// its ellipsis button or F4 opens the font dialog (reached through OnFontDialogRun, which tests
// replace); its text cannot be typed. Automation clients get an OLE font object.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellFont : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellFont)
public:
    explicit CExtGridCellFont(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFont() override;

    void LogFontGet(LOGFONTA& lf) const { lf = m_lf; }
    // The previous font; the text colour stays.
    LOGFONTA LogFontSet(const LOGFONTA& lf);
    COLORREF TextColorGet() const { return m_clrText; }
    COLORREF TextColorSet(COLORREF clr);

    virtual void FontTextFormat(CString& strText, const LOGFONTA& lf) const;
    // Runs the font dialog with the flags, started from lf (and clr with CF_EFFECTS); on OK
    // true with the chosen font in lf and the chosen colour in clr.
    virtual bool OnFontDialogRun(CWnd* pWndParent, DWORD dwFlags, LOGFONTA& lf, COLORREF& clr);

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The CExtGridCellEx part, the font's fields (five words, eight bytes, the face name), the
    // text colour. A stored face name that does not fit the font's 31 characters fails the load.
    void Serialize(CArchive& ar) override;
    void Empty() override;
    void Assign(const CExtGridCell& other) override;
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextGet(CString& strText) const override;
    void VariantGet(VARIANT* pVariant) const override;
    void OnButtonClick(CExtGridBaseWnd& wnd, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                       LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                       INT nRowType) override;
    bool OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor) override;
    void OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, bool& bReadOnly, bool& bSecond,
                                         COLORREF& clrBack, COLORREF& clrText) override;

protected:
    LOGFONTA m_lf;
    COLORREF m_clrText = COLORREF(-1);
};
