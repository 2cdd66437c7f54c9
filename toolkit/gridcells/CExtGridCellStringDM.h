// CExtGridCellStringDM: the string cell whose text lives in its data provider's text memory (the
// header cells stand on it). The cell holds only a zero-terminated buffer; a cell without a
// provider (made by the class factory, read as an object, cloned onto the heap) keeps the buffer
// on the heap itself, and a change of provider moves the text into the new home, so a buffer is
// always given back where it was taken.
#pragma once

#include <framework/framework.h>
#include "CExtGridCell.h"

class CExtGridCellStringDM : public CExtGridCell
{
    DECLARE_SERIAL(CExtGridCellStringDM)
public:
    explicit CExtGridCellStringDM(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellStringDM() override;

    // The cell record, then the text (storing writes TextGet; loading applies it with TextSet,
    // so a loaded cell is never empty).
    void Serialize(CArchive& ar) override;
    CExtGridDataProvider* DataProviderSet(CExtGridDataProvider* pDataProvider) override;
    void Empty() override;
    void Assign(const CExtGridCell& other) override;
    void TextGet(CString& strText) const override;
    // A null text frees the buffer; either way the cell is no longer empty.
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    // Always a text, an empty one for no buffer, whatever the no-value bits say.
    void VariantGet(VARIANT* pVariant) const override;
    // Null in the no-value states.
    LPCSTR TextBufferGet() const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    void FreeTextBuffer();
    // Replaces the buffer with a copy of the text (null: no text); a home without memory leaves
    // the cell without text.
    void TextBufferAssign(LPCSTR lpszText);

protected:
    bool IsNoValue() const;
    LPSTR TextMemoryAlloc(CExtGridDataProvider* pHome, size_t nBytes) const;
    void TextMemoryFree(CExtGridDataProvider* pHome, LPSTR pMemory) const;

    LPSTR m_pTextBuffer;
};
