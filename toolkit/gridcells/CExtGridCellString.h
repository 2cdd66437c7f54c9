// CExtGridCellString: the cell that owns a plain text (the base of the password, masked, button,
// check-box, radio, hyperlink, file, folder, progress and combo-box cells). The no-value states
// (suppressed, undefined, empty) show the empty text whatever is kept.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellString : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellString)
public:
    explicit CExtGridCellString(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellString() override;

    // The layers of CExtGridCellEx, then the text as the string cell shows it (empty in the
    // no-value states, as a copy would take it).
    void Serialize(CArchive& ar) override;
    void Empty() override;
    // The layers; the text of another string cell as it shows it, an empty text from any other.
    void Assign(const CExtGridCell& other) override;
    // Against another string cell the texts first (-1 / 1), then the layers; when either cell
    // does not compare by its text (a check box showing its state texts), the layers alone, so
    // that a comparison reversed gives the reversed answer.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextGet(CString& strText) const override;
    // A null text is the empty text; the cell is no longer empty.
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    // Always a text, an empty one in the no-value states.
    void VariantGet(VARIANT* pVariant) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

protected:
    virtual bool IsComparedByText() const { return true; }

    CString m_strText;
};
