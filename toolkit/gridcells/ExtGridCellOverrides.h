// Groups of cell operations that several cell classes override together, declared once.
#pragma once

// Copying, storing, comparing and the text and VARIANT of a cell with a value of its own.
#define EXT_GRID_CELL_VALUE_OVERRIDES                                                                     \
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;                                      \
    void Serialize(CArchive& ar) override;                                                                \
    void Empty() override;                                                                                \
    void Assign(const CExtGridCell& other) override;                                                      \
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;      \
    void TextGet(CString& strText) const override;                                                        \
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;                  \
    void VariantGet(VARIANT* pVariant) const override;

// The step questions and steps of a cell whose value the spin buttons and the wheel change.
#define EXT_GRID_CELL_STEP_OVERRIDES                                                                      \
    bool OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,            \
                                 INT nRowType) override;                                                  \
    bool OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,            \
                                 INT nRowType) override;                                                  \
    bool OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)      \
        override;                                                                                         \
    bool OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)      \
        override;

// A cell whose own editor is made for it.
#define EXT_GRID_CELL_EDITOR_CREATE_OVERRIDE                                                              \
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,               \
                                LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, \
                                const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor) override;

// The path cells: copying and storing their settings, the ellipsis button's dialog and F4 in
// the editor clicking that button (unless the cell is read-only).
#define EXT_GRID_CELL_PATH_OVERRIDES                                                                      \
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;                                      \
    void Serialize(CArchive& ar) override;                                                                \
    void Assign(const CExtGridCell& other) override;                                                      \
    void OnButtonClick(CExtGridBaseWnd& wnd, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell, \
                       LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,    \
                       INT nRowType) override;                                                            \
    bool OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,            \
                                             LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,         \
                                             LONG nRowNo, INT nColType, INT nRowType,                     \
                                             const RECT& rcCellExtra, const RECT& rcCell,                 \
                                             const RECT& rcEditor) override;
