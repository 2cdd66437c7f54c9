// CExtGridCellLL: a geographic position. Its second base, the position properties, keeps the
// longitude and latitude (seconds of arc), the coordinate mode, the text form and the parser;
// the cell compares positions by its mode (with angles wrapped, so +90 and -90 degrees of
// latitude are one place) and is edited as text.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

#include <CExtLLBaseControlProperties.h>

class CExtGridCellLL : public CExtGridCellEx, public CExtLLBaseControlProperties
{
    DECLARE_SERIAL(CExtGridCellLL)
public:
    explicit CExtGridCellLL(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellLL() override;

    static double GetMinLatitudeSeconds();
    static double GetMinLongitudeSeconds();
    static int CompareLatitudeSeconds(double a, double b);
    static int CompareLongitudeSeconds(double a, double b);

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The CExtGridCellEx part, then the properties' own form.
    void Serialize(CArchive& ar) override;
    void Empty() override;
    void Assign(const CExtGridCell& other) override;
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextGet(CString& strText) const override;
    // A readable text sets the position; any other empties the cell (the position stays).
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    void VariantGet(VARIANT* pVariant) const override;
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;
    // The editor's text, read back into the position; a text that is still the cell's own
    // leaves the position as it is.
    void OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType, LPCSTR lpszText, bool bApply) override;

    void LongitudeSet(double lfSeconds, bool bNotify) override;
    void LatitudeSet(double lfSeconds, bool bNotify) override;

private:
    // Set while the editor's commit of the cell's own text runs: the text is not read back.
    bool m_bKeepPositionOnText = false;
};
