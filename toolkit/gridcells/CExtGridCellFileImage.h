// CExtGridCellFileImage: a file cell for icon files that shows the icon its text names in the
// icon position. The icon is loaded once per path (through OnIconFileLoad) and kept until the
// text names another file; paths on a network share (UNC) are never opened for painting.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellFile.h"

class CExtGridCellFileImage : public CExtGridCellFile
{
    DECLARE_SERIAL(CExtGridCellFileImage)
public:
    explicit CExtGridCellFileImage(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFileImage() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The window background, the icon stretched over the rectangle when the text names a
    // loadable icon file, a black one-pixel frame.
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    CRect QueryContentMargins(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                              DWORD dwHelperPaintFlags) const override;
    // 20 by 13, scaled for the screen's DPI.
    CSize IconSizeGet() const override;

protected:
    // Loads an icon file (null when it cannot be loaded); the caller destroys the icon.
    virtual HICON OnIconFileLoad(LPCSTR lpszPath) const;

private:
    // The icon of the path, loaded when the path changed since the last paint.
    HICON IconForPath(const CString& strPath) const;
    void IconCacheFree() const;

    mutable CString m_strIconPath;
    mutable HICON m_hIcon = nullptr;
    mutable bool m_bIconTried = false;
};
