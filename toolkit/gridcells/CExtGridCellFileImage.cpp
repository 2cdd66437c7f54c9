/*
 * Shows the icon named by the cell's text. PaintIcon reads the text on each paint and asks
 * IconForPath for a handle, which comes from the one-entry cache or, on a new path, from
 * OnIconFileLoad. The cache members are mutable because painting is const. The cell owns the
 * handle, and IconCacheFree destroys it when the path changes and in the destructor.
 */
#include "CExtGridCellFileImage.h"

#include "CExtGridBaseWnd.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFileImage, CExtGridCellFile, VERSIONABLE_SCHEMA | 1)

CExtGridCellFileImage::CExtGridCellFileImage(CExtGridDataProvider* pDataProvider) : CExtGridCellFile(pDataProvider)
{
    // Pairs of description and pattern, separated by bars and closed by a double bar.
    m_strFilter = "Supported Image Files (*.ico)|*.ico|All Files (*.*)|*.*||";
}

CExtGridCellFileImage::~CExtGridCellFileImage() { IconCacheFree(); }

CExtGridCell* CExtGridCellFileImage::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellFileImage::IconCacheFree() const
{
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
    m_bIconTried = false;
    m_strIconPath.Empty();
}

HICON CExtGridCellFileImage::OnIconFileLoad(LPCSTR lpszPath) const
{
    // Without LR_SHARED the handle belongs to the cell, so DestroyIcon is its proper release. Size
    // 0 by 0 without LR_DEFAULTSIZE keeps the file's own icon size.
    return (HICON)::LoadImageA(nullptr, lpszPath, IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
}

HICON CExtGridCellFileImage::IconForPath(const CString& strPath) const
{
    // A failed load counts as tried too, so a bad path costs one disk access and not one per
    // paint. A file replaced under the same path keeps its old icon.
    if (m_bIconTried && strPath == m_strIconPath)
        return m_hIcon;
    // Must run before the two assignments below, since it also clears the path and the tried flag.
    IconCacheFree();
    m_strIconPath = strPath;
    m_bIconTried = true;
    // A network path would let painting wait on the network (and hand out credentials).
    const bool bNetwork = strPath.GetLength() >= 2 && (strPath[0] == '\\' || strPath[0] == '/')
                          && (strPath[1] == '\\' || strPath[1] == '/');
    if (!strPath.IsEmpty() && !bNetwork)
        m_hIcon = OnIconFileLoad(strPath);
    return m_hIcon;
}

void CExtGridCellFileImage::PaintIcon(const CExtCmdIcon*, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc, LONG,
                                      LONG, LONG, LONG, INT, INT, const RECT&, const RECT&, const RECT&, DWORD,
                                      DWORD) const
{
    // Painted first, so it shows through the icon's transparent parts and alone when there is no
    // icon.
    dc.FillSolidRect(&rcIcon, wnd.GetColor(5));
    CString strPath;
    TextGet(strPath);
    if (HICON hIcon = IconForPath(strPath))
        ::DrawIconEx(dc.GetSafeHdc(), rcIcon.left, rcIcon.top, hIcon, rcIcon.right - rcIcon.left,
                     rcIcon.bottom - rcIcon.top, 0, nullptr, DI_NORMAL);
    dc.Draw3dRect(&rcIcon, RGB(0, 0, 0), RGB(0, 0, 0));
}

CRect CExtGridCellFileImage::QueryContentMargins(CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD,
                                                 DWORD) const
{
    // The left margin is 6 beside an icon, otherwise 1.
    return CRect(IconSizeGet().cx > 0 ? 6 : 1, 1, 1, 1);
}

CSize CExtGridCellFileImage::IconSizeGet() const
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr)
        return CSize(20, 13);
    return CSize(pPM->ScaleForDpi(20, 0), pPM->ScaleForDpi(13, 1));
}
