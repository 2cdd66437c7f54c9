/*
 * Adds a text limit and an owned mouse cursor to the layered base cell, and keeps both through
 * assignment and archiving. Each cell has a cursor handle of its own: Assign builds a new cursor
 * from the source's icon information, and SerializeCursor writes that information as bitmaps and
 * builds a cursor from them on loading. CursorSet and the destructor destroy the handle held.
 * OnSetCursor shows the cursor, and OnInplaceControlCreate passes the text limit to the editor
 * window.
 */
#include "CExtGridCellEx.h"

#include "ExtBitmap.h"
#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellEx, CExtGridCell, VERSIONABLE_SCHEMA | 1)

BYTE ExtGridCellReadMarker(CArchive& ar)
{
    BYTE nMarker = 1;
    ar >> nMarker;
    // A marker is 0 or 1; a larger byte cannot come from a well-formed archive and is refused.
    if (nMarker > 1)
        CExtGridCell::ThrowBadIndex(ar);
    return nMarker;
}

CExtGridCellEx::CExtGridCellEx(CExtGridDataProvider* pDataProvider)
    : CExtGridCellExBase(pDataProvider), m_nTextLimit(-1), m_hCursor(nullptr)
{
}

CExtGridCellEx::~CExtGridCellEx()
{
    if (m_hCursor != nullptr)
        ::DestroyCursor(m_hCursor);
}

LONG CExtGridCellEx::TextLimitSet(LONG nTextLimit)
{
    const LONG nOld = m_nTextLimit;
    m_nTextLimit = nTextLimit;
    return nOld;
}

void CExtGridCellEx::CursorSet(HCURSOR hCursor)
{
    // Setting the handle already held must not destroy it, or the cell would keep a dead handle.
    if (m_hCursor != nullptr && m_hCursor != hCursor)
        ::DestroyCursor(m_hCursor);
    m_hCursor = hCursor;
}

bool CExtGridCellEx::CursorSetFromResource(UINT nResourceId)
{
    if (nResourceId == (UINT)-1)
    {
        CursorSet(nullptr);
        return true;
    }
    // The toolkit's resources are the program's own while the cursor is loaded.
    const HINSTANCE hOld = AfxGetResourceHandle();
    AfxSetResourceHandle(AfxGetInstanceHandle());
    HCURSOR hCursor =
        (HCURSOR)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nResourceId), IMAGE_CURSOR, 0, 0, 0);
    // With no module given, the id is looked up among the system's cursors.
    if (hCursor == nullptr)
        hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(nResourceId));
    // Put back before the failure test, so success and failure both leave the resource handle as
    // it was found.
    AfxSetResourceHandle(hOld);
    if (hCursor == nullptr)
        return false;
    CursorSet(hCursor);
    return true;
}

// A monochrome copy of a mask (white pixels set, the rest clear), as icons keep their masks.
static HBITMAP CellExMonochromeMask(HBITMAP hSource)
{
    BITMAP bm;
    ::memset(&bm, 0, sizeof bm);
    if (hSource == nullptr || ::GetObjectA(hSource, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return nullptr;
    HBITMAP hMono = ::CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
    if (hMono == nullptr)
        return nullptr;
    // When a colour bitmap is copied to a monochrome one, pixels equal to the source context's
    // background colour become 1 and the others 0. The background is therefore set to white before
    // the copy; another colour would give a different mask.
    HDC hdcSrc = ::CreateCompatibleDC(nullptr);
    HDC hdcDst = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldSrc = ::SelectObject(hdcSrc, hSource);
    HGDIOBJ hOldDst = ::SelectObject(hdcDst, hMono);
    ::SetBkColor(hdcSrc, RGB(255, 255, 255));
    ::BitBlt(hdcDst, 0, 0, bm.bmWidth, bm.bmHeight, hdcSrc, 0, 0, SRCCOPY);
    ::SelectObject(hdcSrc, hOldSrc);
    ::SelectObject(hdcDst, hOldDst);
    ::DeleteDC(hdcSrc);
    ::DeleteDC(hdcDst);
    // The caller owns the returned bitmap and must delete it.
    return hMono;
}

// A cursor of its own, independent of the source's: made again from the source's icon
// information.
bool CExtGridCellEx::OnSetCursor(CExtGridBaseWnd&, const CExtGridHitTestRecord&)
{
    if (IsValueSuppressed() || m_hCursor == nullptr)
        return false;
    ::SetCursor(m_hCursor);
    return true;
}

static HCURSOR CellExCopyCursor(HCURSOR hSource)
{
    ICONINFO ii;
    ::memset(&ii, 0, sizeof ii);
    if (!::GetIconInfo(hSource, &ii))
        return nullptr;
    // CreateIconIndirect copies the bitmaps, and those GetIconInfo made belong to the caller, so
    // both are deleted whether or not the copy succeeded.
    HCURSOR hCopy = (HCURSOR)::CreateIconIndirect(&ii);
    if (ii.hbmColor != nullptr)
        ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask != nullptr)
        ::DeleteObject(ii.hbmMask);
    return hCopy;
}

void CExtGridCellEx::Assign(const CExtGridCell& other)
{
    CExtGridCellExBase::Assign(other);
    // Without this test, assigning a cell to itself would destroy the cursor below before it could
    // be copied.
    if (&other == this)
        return;
    if (other.IsKindOf(RUNTIME_CLASS(CExtGridCellEx)))
    {
        const CExtGridCellEx& source = static_cast<const CExtGridCellEx&>(other);
        m_nTextLimit = source.m_nTextLimit;
        CursorSet(nullptr);
        // If the copy fails the result is null and the cell simply has no cursor.
        if (source.m_hCursor != nullptr)
            m_hCursor = CellExCopyCursor(source.m_hCursor);
        return;
    }
    // A source of another class has neither setting, so the cell returns to no limit and no
    // cursor.
    m_nTextLimit = -1;
    CursorSet(nullptr);
}

int CExtGridCellEx::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    return CExtGridCellExBase::CompareEx(other, dwStyleMask, dwStyleExMask);
}

CExtGridCell* CExtGridCellEx::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellEx::Serialize(CArchive& ar)
{
    CExtGridCellExBase::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nTextLimit;
    else
        ar >> m_nTextLimit;
    SerializeCursor(ar);
}

// Present byte; then flags (bit 0 the icon flag, bit 1 a colour bitmap follows, bit 2 a mask
// bitmap follows), the hot spot and the bitmaps in the bitmap archive form.
void CExtGridCellEx::SerializeCursor(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << (BYTE)(m_hCursor != nullptr ? 1 : 0);
        if (m_hCursor == nullptr)
            return;
        ICONINFO ii;
        ::memset(&ii, 0, sizeof ii);
        ::GetIconInfo(m_hCursor, &ii);
        // A cursor with colour and mask gives 2 + 4 = 6; a monochrome one, which has a mask alone,
        // gives 4.
        const BYTE nFlags = (BYTE)((ii.fIcon ? 1 : 0) | (ii.hbmColor != nullptr ? 2 : 0) | (ii.hbmMask != nullptr ? 4 : 0));
        // Writing to the archive can throw, so the bitmaps from GetIconInfo are freed on that path
        // too before the exception goes on.
        try
        {
            ar << nFlags << (LONG)ii.xHotspot << (LONG)ii.yHotspot;
            HBITMAP arrBitmaps[2] = {ii.hbmColor, ii.hbmMask};
            for (HBITMAP hBitmap : arrBitmaps)
            {
                if (hBitmap == nullptr)
                    continue;
                CExtBitmap bmp;
                bmp.AssignFromHBITMAP(hBitmap);
                bmp.SerializeBitmap(ar);
            }
        }
        catch (...)
        {
            if (ii.hbmColor != nullptr)
                ::DeleteObject(ii.hbmColor);
            if (ii.hbmMask != nullptr)
                ::DeleteObject(ii.hbmMask);
            throw;
        }
        if (ii.hbmColor != nullptr)
            ::DeleteObject(ii.hbmColor);
        if (ii.hbmMask != nullptr)
            ::DeleteObject(ii.hbmMask);
        return;
    }
    // The old cursor goes before anything is read, so a cell whose archive fails part way has no
    // cursor rather than a stale one.
    CursorSet(nullptr);
    BYTE nPresent = 0;
    ar >> nPresent;
    if (nPresent > 1)
        ThrowBadIndex(ar);
    if (nPresent == 0)
        return;
    BYTE nFlags = 0;
    ar >> nFlags;
    // Bits 0 to 2 are the known flags; a value of 8 or more would announce data this reader cannot
    // place.
    if ((nFlags & ~7) != 0)
        ThrowBadIndex(ar);
    LONG x = 0, y = 0;
    ar >> x;
    ar >> y;
    CExtBitmap bmpColor, bmpMask;
    // The colour bitmap is read before the mask, the order in which the storing branch writes
    // them.
    if ((nFlags & 2) != 0)
        bmpColor.SerializeBitmap(ar);
    if ((nFlags & 4) != 0)
        bmpMask.SerializeBitmap(ar);
    ICONINFO ii;
    ::memset(&ii, 0, sizeof ii);
    ii.fIcon = (nFlags & 1) != 0;
    ii.xHotspot = (DWORD)x;
    ii.yHotspot = (DWORD)y;
    ii.hbmColor = bmpColor.IsEmpty() ? nullptr : bmpColor.CreateBitmapHandle();
    if (!bmpMask.IsEmpty())
    {
        // The bitmap made from the archive serves just as the source of the monochrome mask and is
        // deleted at once; ii then holds the converted copy.
        HBITMAP hMask = bmpMask.CreateBitmapHandle();
        ii.hbmMask = CellExMonochromeMask(hMask);
        if (hMask != nullptr)
            ::DeleteObject(hMask);
    }
    // Without a mask there is no cursor to make: the cell stays without one.
    if (ii.hbmMask != nullptr)
        m_hCursor = (HCURSOR)::CreateIconIndirect(&ii);
    // The new cursor has its own copies of the bitmaps, so these are freed whether or not it was
    // made.
    if (ii.hbmColor != nullptr)
        ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask != nullptr)
        ::DeleteObject(ii.hbmMask);
}

HWND CExtGridCellEx::OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    const HWND hWnd = CExtGridCellExBase::OnInplaceControlCreate(pWndParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo,
                                                                 nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                                 rcEditor);
    // A negative limit sends no message and leaves the editor's own limit. The message restricts
    // what the user types, not text the editor already holds.
    if (hWnd != nullptr && m_nTextLimit >= 0)
        ::SendMessageA(hWnd, EM_LIMITTEXT, (WPARAM)m_nTextLimit, 0);
    return hWnd;
}
