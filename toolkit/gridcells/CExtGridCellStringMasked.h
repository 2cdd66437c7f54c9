// CExtGridCellStringMasked: a string cell that carries a masked-input description (mask, the
// rules of the mask characters, prompt character and the three option bits of the masked
// behaviour), copies it to other masked cells and stores it after its text.
#pragma once

#include <framework/framework.h>
#include "CExtEditWithBehavior.h"
#include "CExtGridCellString.h"

class CExtGridCellStringMasked : public CExtGridCellString, public CExtEditWithBehavior::CBehaviorMasked
{
    DECLARE_SERIAL(CExtGridCellStringMasked)
public:
    explicit CExtGridCellStringMasked(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellStringMasked() override;

    // The string cell's data, the option word (bit 0 option bit 2, bit 1 option bit 0, bit 2
    // option bit 1), the prompt character, the mask and the rules.
    void Serialize(CArchive& ar) override;
    // The text as a string cell takes it; from another masked cell also its rules, options,
    // prompt and mask.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Any non-empty text starts the editing.
    bool IsInitialTextValid(CString& strText) const override;
    // The masked editor with the cell's mask, rules, prompt and options.
    HWND CreateInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                           const RECT& rcCell, const RECT& rcEditor) override;
};
