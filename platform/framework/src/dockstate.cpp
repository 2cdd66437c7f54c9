// The saved layout of a frame's bars: which bar is in which dock bar and row, which bars
// float where, which are visible; kept in the registry or in an archive.
#include <framework/frame.h>
#include <framework/app.h>
#include <framework/exceptions.h>
#include <framework/file.h>
#include <algorithm>
#include <vector>

namespace {
// Limits of what a saved state may claim; anything beyond is damaged data.
const int kMaxBars = 256;
const int kMaxEntries = 1024;
// Marks a list entry as a place holder while the low 16 bits keep the bar id: id 0x0123 is stored
// as 0x10123. A plain 0 is a row break.
const DWORD kPlaceHolderFlag = 0x10000;

// Whether a dock bar's list of ids is one the frame can have written: a place holder names
// a bar id (0x10000 alone would be a second row break), and no bar is listed twice.
bool IsSoundBarIdList(const CPtrArray& arr)
{
    std::vector<DWORD> seen;
    for (int i = 0; i < arr.GetSize(); i++) {
        const DWORD id = (DWORD)(DWORD_PTR)arr[i];
        if (id == 0)
            continue;
        if ((id & 0xFFFF) == 0)
            return false;
        // Place holders skip the duplicate test, so a list may hold both a bar and a place holder
        // with the same id.
        if (id & kPlaceHolderFlag)
            continue;
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            return false;
        seen.push_back(id);
    }
    return true;
}

// Null means there is no registry key to work with. Saving then writes nothing, and loading leaves
// the state empty.
CWinApp* ProfileApp()
{
    CWinApp* pApp = AfxGetApp();
    return (pApp && pApp->m_pszRegistryKey && *pApp->m_pszRegistryKey) ? pApp : nullptr;
}
}  // namespace

// The schema number here is 0; the version of the layout data is m_dwVersion, which
// CDockState::Serialize writes and checks itself.
IMPLEMENT_SERIAL(CDockState, CObject, 0)

CControlBarInfo::CControlBarInfo() {}

// Each bar gets a section of its own: profile name Main and index 3 give Main-Bar3. Returns FALSE
// if nothing was written, and the caller then uses the same index for the next bar.
BOOL CControlBarInfo::SaveState(LPCTSTR lpszProfileName, int nIndex)
{
    CWinApp* pApp = ProfileApp();
    if (!pApp)
        return FALSE;
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, nIndex);
    pApp->WriteProfileString(section, nullptr, nullptr);   // a clean section
    pApp->WriteProfileInt(section, "BarID", (int)m_nBarID);
    pApp->WriteProfileInt(section, "Visible", m_bVisible ? 1 : 0);
    pApp->WriteProfileInt(section, "Floating", m_bFloating ? 1 : 0);
    pApp->WriteProfileInt(section, "Horz", m_bHorz ? 1 : 0);
    pApp->WriteProfileInt(section, "XPos", m_pointPos.x);
    pApp->WriteProfileInt(section, "YPos", m_pointPos.y);
    pApp->WriteProfileInt(section, "MRUWidth", (int)m_nMRUWidth);
    pApp->WriteProfileInt(section, "Docking", m_bDocking ? 1 : 0);
    if (m_bDocking) {
        pApp->WriteProfileInt(section, "MRUDockID", (int)m_uMRUDockID);
        pApp->WriteProfileInt(section, "MRUDockLeftPos", m_rectMRUDockPos.left);
        pApp->WriteProfileInt(section, "MRUDockTopPos", m_rectMRUDockPos.top);
        pApp->WriteProfileInt(section, "MRUDockRightPos", m_rectMRUDockPos.right);
        pApp->WriteProfileInt(section, "MRUDockBottomPos", m_rectMRUDockPos.bottom);
        pApp->WriteProfileInt(section, "MRUFloatStyle", (int)m_dwMRUFloatStyle);
        pApp->WriteProfileInt(section, "MRUFloatXPos", m_ptMRUFloatPos.x);
        pApp->WriteProfileInt(section, "MRUFloatYPos", m_ptMRUFloatPos.y);
    }
    // The id list belongs to dock bars alone. Its row breaks are written as entries of 0, so the
    // count includes them and the order of entries is the layout.
    if (m_bDockBar) {
        int n = (int)m_arrBarID.GetSize();
        pApp->WriteProfileInt(section, "Bars", n);
        for (int i = 0; i < n; i++) {
            CString entry;
            entry.Format("Bar#%d", i);
            pApp->WriteProfileInt(section, entry, (int)(DWORD_PTR)m_arrBarID[i]);
        }
    }
    return TRUE;
}

// FALSE means this entry is absent or damaged; the object may be half filled by then, and
// CDockState::LoadState deletes it. Positions are scaled to the present screen only if a state is
// passed.
BOOL CControlBarInfo::LoadState(LPCTSTR lpszProfileName, int nIndex, CDockState* pDockState)
{
    CWinApp* pApp = ProfileApp();
    if (!pApp)
        return FALSE;
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, nIndex);
    m_nBarID = pApp->GetProfileInt(section, "BarID", 0);
    // An absent section reads as id 0 and ends here. Larger values are refused because list
    // entries keep just 16 bits for an id.
    if (m_nBarID == 0 || m_nBarID > 0xFFFF)
        return FALSE;
    m_bVisible = pApp->GetProfileInt(section, "Visible", 1) != 0;
    m_bFloating = pApp->GetProfileInt(section, "Floating", 0) != 0;
    m_bHorz = pApp->GetProfileInt(section, "Horz", 1) != 0;
    // GetProfileInt returns an unsigned value; the cast brings negative positions back, so a
    // stored -8 read as 0xFFFFFFF8 is -8 again.
    m_pointPos.x = (int)pApp->GetProfileInt(section, "XPos", -1);
    m_pointPos.y = (int)pApp->GetProfileInt(section, "YPos", -1);
    m_nMRUWidth = pApp->GetProfileInt(section, "MRUWidth", 32767);
    m_bDocking = pApp->GetProfileInt(section, "Docking", 0) != 0;
    if (m_bDocking) {
        m_uMRUDockID = pApp->GetProfileInt(section, "MRUDockID", 0);
        m_rectMRUDockPos.left = (int)pApp->GetProfileInt(section, "MRUDockLeftPos", 0);
        m_rectMRUDockPos.top = (int)pApp->GetProfileInt(section, "MRUDockTopPos", 0);
        m_rectMRUDockPos.right = (int)pApp->GetProfileInt(section, "MRUDockRightPos", 0);
        m_rectMRUDockPos.bottom = (int)pApp->GetProfileInt(section, "MRUDockBottomPos", 0);
        m_dwMRUFloatStyle = pApp->GetProfileInt(section, "MRUFloatStyle", 0);
        m_ptMRUFloatPos.x = (int)pApp->GetProfileInt(section, "MRUFloatXPos", 0);
        m_ptMRUFloatPos.y = (int)pApp->GetProfileInt(section, "MRUFloatYPos", 0);
    }
    if (pDockState) {
        pDockState->ScalePoint(m_pointPos);
        pDockState->ScaleRectPos(m_rectMRUDockPos);
        pDockState->ScalePoint(m_ptMRUFloatPos);
    }
    // Whether this is a dock bar follows from its id and is not stored, so the two cannot
    // disagree. The range includes the dock bar of a mini frame.
    m_bDockBar = m_nBarID >= AFX_IDW_DOCKBAR_TOP && m_nBarID <= AFX_IDW_DOCKBAR_FLOAT;
    m_arrBarID.RemoveAll();
    if (m_bDockBar) {
        int n = (int)pApp->GetProfileInt(section, "Bars", 0);
        if (n < 0 || n > kMaxEntries)
            return FALSE;
        for (int i = 0; i < n; i++) {
            CString entry;
            entry.Format("Bar#%d", i);
            DWORD id = pApp->GetProfileInt(section, entry, 0);
            // Only the low 16 bits and the place holder flag may be set, a mask of 0x1FFFF:
            // 0x10123 passes, 0x20123 is refused. Other high bits would have no meaning in
            // SetBarInfo.
            if ((id & ~(kPlaceHolderFlag | 0xFFFF)) != 0)
                return FALSE;
            m_arrBarID.Add((void*)(DWORD_PTR)id);
        }
        if (!IsSoundBarIdList(m_arrBarID))
            return FALSE;
    }
    return TRUE;
}

// The version in the owning state decides which fields are in the stream; without a state version
// 2 is used. Storing and loading must keep the same order and widths, since the archive holds no
// field names.
void CControlBarInfo::Serialize(CArchive& ar, CDockState* pDockState)
{
    const DWORD dwVersion = pDockState ? pDockState->GetVersion() : 2;
    if (ar.IsStoring()) {
        ar << (DWORD)m_nBarID << (DWORD)m_bVisible << (DWORD)m_bFloating << (DWORD)m_bHorz
           << (LONG)m_pointPos.x << (LONG)m_pointPos.y;
        if (dwVersion > 1) {
            ar << (DWORD)m_nMRUWidth << (DWORD)m_bDocking;
            if (m_bDocking) {
                ar << (DWORD)m_uMRUDockID << (LONG)m_rectMRUDockPos.left << (LONG)m_rectMRUDockPos.top
                   << (LONG)m_rectMRUDockPos.right << (LONG)m_rectMRUDockPos.bottom << m_dwMRUFloatStyle
                   << (LONG)m_ptMRUFloatPos.x << (LONG)m_ptMRUFloatPos.y;
            }
        }
        ar << (WORD)m_arrBarID.GetSize();
        for (int i = 0; i < m_arrBarID.GetSize(); i++)
            ar << (DWORD)(DWORD_PTR)m_arrBarID[i];
    } else {
        DWORD id, vis, fl, horz;
        LONG x, y;
        ar >> id >> vis >> fl >> horz >> x >> y;
        if (id == 0 || id > 0xFFFF)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_nBarID = id;
        m_bVisible = vis != 0;
        m_bFloating = fl != 0;
        m_bHorz = horz != 0;
        m_pointPos = CPoint(x, y);
        // Version 1 data carries no docking fields, so the flag is cleared before the version is
        // looked at.
        m_bDocking = FALSE;
        if (dwVersion > 1) {
            DWORD mru, dock;
            ar >> mru >> dock;
            m_nMRUWidth = mru;
            m_bDocking = dock != 0;
            if (m_bDocking) {
                LONG l, t, r, b, fx, fy;
                DWORD mruId, floatStyle;
                ar >> mruId >> l >> t >> r >> b >> floatStyle >> fx >> fy;
                m_uMRUDockID = mruId;
                m_rectMRUDockPos = CRect(l, t, r, b);
                m_dwMRUFloatStyle = floatStyle;
                m_ptMRUFloatPos = CPoint(fx, fy);
            }
            // Scaling sits inside the version test because only version 2 data records the screen
            // size it was saved on.
            if (pDockState) {
                pDockState->ScalePoint(m_pointPos);
                pDockState->ScaleRectPos(m_rectMRUDockPos);
                pDockState->ScalePoint(m_ptMRUFloatPos);
            }
        }
        m_bDockBar = m_nBarID >= AFX_IDW_DOCKBAR_TOP && m_nBarID <= AFX_IDW_DOCKBAR_FLOAT;
        WORD n;
        ar >> n;
        // Each entry takes 4 bytes, so a count of 1000 needs 4000 bytes still in the archive.
        // Checking first stops a damaged count before anything is added.
        if (n > (WORD)kMaxEntries || (ULONGLONG)n * 4 > ar.GetBytesLeft())
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_arrBarID.RemoveAll();
        for (WORD i = 0; i < n; i++) {
            DWORD v;
            ar >> v;
            if ((v & ~(kPlaceHolderFlag | 0xFFFF)) != 0)
                AfxThrowArchiveException(CArchiveException::badIndex);
            m_arrBarID.Add((void*)(DWORD_PTR)v);
        }
        if (!IsSoundBarIdList(m_arrBarID))
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
}

// ---------------------------------------------------------------------------------------
CDockState::CDockState() {}

CDockState::~CDockState()
{
    Clear();
}

// The state owns the infos in its array. The cast is needed because the array holds void pointers,
// and delete through one would not run the destructor.
void CDockState::Clear()
{
    for (int i = 0; i < m_arrBarInfo.GetSize(); i++)
        delete static_cast<CControlBarInfo*>(m_arrBarInfo[i]);
    m_arrBarInfo.RemoveAll();
}

CSize CDockState::GetScreenSize()
{
    return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

void CDockState::SetScreenSize(const CSize& size)
{
    m_sizeDevice = size;
    CSize sizeNow = GetScreenSize();
    // Scaling needs two usable sizes that differ. A saved size of 0, as read from an absent
    // registry value, turns it off, which also keeps a zero divisor away from ScalePoint.
    m_bScaling = size.cx > 0 && size.cy > 0 && sizeNow.cx > 0 && sizeNow.cy > 0 && size != sizeNow;
}

void CDockState::ScalePoint(CPoint& pt)
{
    if (!m_bScaling)
        return;
    CSize sizeNow = GetScreenSize();
    // Example: x 800 saved on a screen 1600 wide becomes 800 * 1920 / 1600 = 960 on one 1920 wide.
    // MulDiv uses a 64-bit product and rounds the result.
    pt.x = ::MulDiv(pt.x, sizeNow.cx, m_sizeDevice.cx);
    pt.y = ::MulDiv(pt.y, sizeNow.cy, m_sizeDevice.cy);
}

void CDockState::ScaleRectPos(CRect& rect)
{
    if (!m_bScaling)
        return;
    CPoint pt = rect.TopLeft();
    ScalePoint(pt);
    // Only the corner is scaled; the width and height stay. On the same two screens, a rectangle
    // from 800 to 1000 moves to 960 to 1160 and is still 200 wide.
    rect.OffsetRect(pt.x - rect.left, pt.y - rect.top);
}

void CDockState::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_dwVersion;
        if (m_dwVersion > 1) {
            CSize size = GetScreenSize();
            ar << (DWORD)size.cx << (DWORD)size.cy;
        }
        ar << (WORD)m_arrBarInfo.GetSize();
        for (int i = 0; i < m_arrBarInfo.GetSize(); i++)
            static_cast<CControlBarInfo*>(m_arrBarInfo[i])->Serialize(ar, this);
    } else {
        Clear();
        DWORD version;
        ar >> version;
        if (version == 0 || version > 2)
            AfxThrowArchiveException(CArchiveException::badSchema);
        // Set before the infos are read, because each asks GetVersion which fields to expect.
        m_dwVersion = version;
        m_bScaling = FALSE;
        if (version > 1) {
            DWORD cx, cy;
            ar >> cx >> cy;
            SetScreenSize(CSize((int)cx, (int)cy));
        }
        // The smallest record is the version 1 form with an empty list: six 4-byte values and a
        // 2-byte count, 24 + 2 = 26.
        WORD n;
        ar >> n;
        // One bar's information takes 26 bytes at least.
        if (n > (WORD)kMaxBars || (ULONGLONG)n * 26 > ar.GetBytesLeft())
            AfxThrowArchiveException(CArchiveException::badIndex);
        for (WORD i = 0; i < n; i++) {
            CControlBarInfo* pInfo = new CControlBarInfo;
            // The info joins the array before it is read. If Serialize throws on damaged data, the
            // array already owns the object and Clear frees it.
            m_arrBarInfo.Add(pInfo);
            pInfo->Serialize(ar, this);
        }
        // What was read is now in the current form.
        m_dwVersion = 2;
        // The positions now fit the present screen, so a later ScalePoint must not change them
        // again.
        m_bScaling = FALSE;
    }
}

void CDockState::SaveState(LPCTSTR lpszProfileName)
{
    CWinApp* pApp = ProfileApp();
    if (!pApp)
        return;
    // Counts the infos really written, so section numbers have no gaps and LoadState can run from
    // 0 to the count.
    int n = 0;
    for (int i = 0; i < m_arrBarInfo.GetSize(); i++)
        if (static_cast<CControlBarInfo*>(m_arrBarInfo[i])->SaveState(lpszProfileName, n))
            n++;
    // Sections of a longer earlier state go away.
    int nOld = (int)pApp->GetProfileInt(CString(lpszProfileName) + "-Summary", "Bars", 0);
    // With 7 bars saved before and 4 now, sections 4, 5 and 6 are removed. The old count has to be
    // read before the summary is overwritten below; the cap keeps a damaged count from causing a
    // very long loop.
    for (int i = n; i < std::min(nOld, kMaxBars); i++) {
        CString section;
        section.Format("%s-Bar%d", lpszProfileName, i);
        pApp->WriteProfileString(section, nullptr, nullptr);
    }
    CString summary = CString(lpszProfileName) + "-Summary";
    pApp->WriteProfileInt(summary, "Bars", n);
    CSize size = GetScreenSize();
    pApp->WriteProfileInt(summary, "ScreenCX", size.cx);
    pApp->WriteProfileInt(summary, "ScreenCY", size.cy);
}

void CDockState::LoadState(LPCTSTR lpszProfileName)
{
    Clear();
    CWinApp* pApp = ProfileApp();
    if (!pApp)
        return;
    CString summary = CString(lpszProfileName) + "-Summary";
    int n = (int)pApp->GetProfileInt(summary, "Bars", 0);
    if (n < 0 || n > kMaxBars)
        return;
    m_bScaling = FALSE;
    // Must come before the loop: each info scales its own positions while it loads.
    SetScreenSize(CSize((int)pApp->GetProfileInt(summary, "ScreenCX", 0), (int)pApp->GetProfileInt(summary, "ScreenCY", 0)));
    for (int i = 0; i < n; i++) {
        CControlBarInfo* pInfo = new CControlBarInfo;
        // One damaged entry costs only that bar, as registry sections are read independently. In
        // an archive a bad record throws instead and ends the whole load.
        if (!pInfo->LoadState(lpszProfileName, i, this)) {
            delete pInfo;
            continue;
        }
        m_arrBarInfo.Add(pInfo);
    }
    m_bScaling = FALSE;
}

// ---------------------------------------------------------------------------------------
// The frame's side

void CControlBar::GetBarInfo(CControlBarInfo* pInfo)
{
    pInfo->m_nBarID = (UINT)::GetDlgCtrlID(m_hWnd);
    pInfo->m_pBar = this;
    pInfo->m_bDockBar = FALSE;
    pInfo->m_bVisible = IsVisible();
    pInfo->m_bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    pInfo->m_nMRUWidth = m_nMRUWidth;
    pInfo->m_bFloating = IsFloating();
    // The position is stored relative to the parent window's client area, which is what
    // SetWindowPos expects for a child window in SetBarInfo.
    CRect rect;
    ::GetWindowRect(m_hWnd, &rect);
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent)
        ::MapWindowPoints(nullptr, hParent, (LPPOINT)&rect, 2);
    pInfo->m_pointPos = rect.TopLeft();
    // Says that the bar has a dock context whose remembered places are worth saving, not that it
    // is docked now.
    pInfo->m_bDocking = m_pDockContext != nullptr;
    if (m_pDockContext) {
        pInfo->m_uMRUDockID = m_pDockContext->m_uMRUDockID;
        pInfo->m_rectMRUDockPos = m_pDockContext->m_rectMRUDockPos;
        pInfo->m_dwMRUFloatStyle = m_pDockContext->m_dwMRUFloatStyle;
        pInfo->m_ptMRUFloatPos = m_pDockContext->m_ptMRUFloatPos;
    }
}

void CControlBar::SetBarInfo(CControlBarInfo* pInfo, CFrameWnd*)
{
    if (!m_hWnd)
        return;
    m_nMRUWidth = pInfo->m_nMRUWidth;
    if (m_pDockContext && pInfo->m_bDocking) {
        m_pDockContext->m_uMRUDockID = pInfo->m_uMRUDockID;
        m_pDockContext->m_rectMRUDockPos = pInfo->m_rectMRUDockPos;
        m_pDockContext->m_dwMRUFloatStyle = pInfo->m_dwMRUFloatStyle;
        m_pDockContext->m_ptMRUFloatPos = pInfo->m_ptMRUFloatPos;
    }
    // Applies just to a bar that sits in a dock bar of the frame itself. For a floating bar, the
    // dock bar's info places the mini frame instead.
    if (!pInfo->m_bFloating && m_pDockBar && !m_pDockBar->m_bFloating)
        ::SetWindowPos(m_hWnd, nullptr, pInfo->m_pointPos.x, pInfo->m_pointPos.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A show or hide still pending from before would otherwise override the restored visibility.
    m_nStateFlags &= ~(delayHide | delayShow);
    ::ShowWindow(m_hWnd, pInfo->m_bVisible ? SW_SHOWNA : SW_HIDE);
}

void CDockBar::GetBarInfo(CControlBarInfo* pInfo)
{
    pInfo->m_nBarID = (UINT)::GetDlgCtrlID(m_hWnd);
    pInfo->m_pBar = this;
    pInfo->m_bDockBar = TRUE;
    pInfo->m_bFloating = m_bFloating;
    pInfo->m_bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    pInfo->m_nMRUWidth = m_nMRUWidth;
    pInfo->m_bDocking = FALSE;
    CRect rect;
    if (m_bFloating) {
        // Where the mini frame stands, and whether it shows.
        HWND hFrame = ::GetParent(m_hWnd);
        ::GetWindowRect(hFrame, &rect);
        pInfo->m_bVisible = ::IsWindowVisible(hFrame);
    } else {
        ::GetWindowRect(m_hWnd, &rect);
        HWND hParent = ::GetParent(m_hWnd);
        if (hParent)
            ::MapWindowPoints(nullptr, hParent, (LPPOINT)&rect, 2);
        pInfo->m_bVisible = IsVisible();
    }
    pInfo->m_pointPos = rect.TopLeft();
    pInfo->m_arrBarID.RemoveAll();
    // Starts at 1 because entry 0 is the leading row break, which SetBarInfo puts back itself.
    // Bars with ids 5 and 6 in one row are held as null, 5, 6, null and saved as 5, 6, 0.
    for (int i = 1; i < m_arrBars.GetSize(); i++) {
        void* p = m_arrBars[i];
        if (p == nullptr)
            pInfo->m_arrBarID.Add(nullptr);
        else if (FwIsPlaceHolder(p))
            pInfo->m_arrBarID.Add((void*)((DWORD_PTR)p | kPlaceHolderFlag));
        else
            pInfo->m_arrBarID.Add((void*)(DWORD_PTR)(UINT)::GetDlgCtrlID(static_cast<CControlBar*>(p)->m_hWnd));
    }
}

void CDockBar::SetBarInfo(CControlBarInfo* pInfo, CFrameWnd* pFrameWnd)
{
    if (!m_hWnd || !pFrameWnd)
        return;
    // The named bars, from wherever they are now; bars that were here and are not named
    // keep a row of their own at the end.
    CPtrArray arrNew;
    // The leading row break also means the list is not empty, so the looks at its last entry below
    // have a valid index.
    arrNew.Add(nullptr);
    for (int i = 0; i < pInfo->m_arrBarID.GetSize(); i++) {
        DWORD id = (DWORD)(DWORD_PTR)pInfo->m_arrBarID[i];
        // A place holder without an id would be a row break: the list has one row break
        // at most between two entries.
        if (id == 0 || (id & 0xFFFF) == 0) {
            if (arrNew[arrNew.GetSize() - 1] != nullptr)
                arrNew.Add(nullptr);
            continue;
        }
        if (id & kPlaceHolderFlag) {
            void* pHolder = (void*)(DWORD_PTR)(id & 0xFFFF);
            // A place holder is the bare id kept as a pointer value, so comparing pointers is
            // enough to find a repeat.
            BOOL bListed = FALSE;
            for (int j = 0; j < arrNew.GetSize() && !bListed; j++)
                bListed = arrNew[j] == pHolder;
            if (!bListed)
                arrNew.Add(pHolder);
            continue;
        }
        CControlBar* pBar = pFrameWnd->GetControlBar(id);
        // Ids the frame does not know are passed over, and so are dock bars, which must not be put
        // inside one another.
        if (!pBar || pBar->IsDockBar() || !pBar->m_hWnd)
            continue;
        // A bar listed twice stays where it was listed first.
        BOOL bListed = FALSE;
        for (int j = 0; j < arrNew.GetSize() && !bListed; j++)
            bListed = arrNew[j] == pBar;
        if (bListed)
            continue;
        // A bar may be listed in only one dock bar, so the old one lets go of it first. If it is
        // already here nothing is removed, because the whole array is replaced at the end.
        CDockBar* pOld = pBar->m_pDockBar;
        if (pOld && pOld != this)
            pOld->RemoveControlBar(pBar, -1, -1);
        if (::GetParent(pBar->m_hWnd) != m_hWnd)
            ::SetParent(pBar->m_hWnd, m_hWnd);
        pBar->m_pDockBar = this;
        // The alignment comes from the new dock bar, not from where the bar was. In a mini frame
        // it is marked floating and loses its borders; elsewhere it gets them all.
        DWORD dwStyle = pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING | CBRS_BORDER_ANY);
        dwStyle |= m_dwStyle & CBRS_ALIGN_ANY;
        dwStyle |= m_bFloating ? CBRS_FLOATING : CBRS_BORDER_ANY;
        pBar->SetBarStyle(dwStyle);
        arrNew.Add(pBar);
    }
    if (arrNew[arrNew.GetSize() - 1] != nullptr)
        arrNew.Add(nullptr);
    BOOL bExtra = FALSE;
    for (int i = 1; i < m_arrBars.GetSize(); i++) {
        CControlBar* p = GetDockedControlBar(i);
        if (!p)
            continue;
        BOOL bFound = FALSE;
        for (int j = 0; j < arrNew.GetSize() && !bFound; j++)
            bFound = arrNew[j] == p;
        if (!bFound && p->m_pDockBar == this) {
            arrNew.Add(p);
            bExtra = TRUE;
        }
    }
    if (bExtra)
        arrNew.Add(nullptr);
    // The old array is replaced only now, since the search for unnamed bars above still reads it.
    m_arrBars.RemoveAll();
    for (int i = 0; i < arrNew.GetSize(); i++)
        m_arrBars.Add(arrNew[i]);
    if (m_bFloating) {
        // The mini frame goes where it stood and shows while it holds a bar.
        HWND hFrame = ::GetParent(m_hWnd);
        ::SetWindowPos(hFrame, nullptr, pInfo->m_pointPos.x, pInfo->m_pointPos.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CFrameWnd* pMini = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hFrame));
        if (pMini)
            pMini->RecalcLayout();
        if (pInfo->m_bVisible && GetDockedCount() > 0)
            ::ShowWindow(hFrame, SW_SHOWNA);
    }
}

void CFrameWnd::GetDockState(CDockState& state) const
{
    state.Clear();
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!pBar->m_hWnd)
            continue;
        // The loading code refuses ids outside 1 to 0xFFFF, so such bars are not recorded.
        UINT id = (UINT)::GetDlgCtrlID(pBar->m_hWnd);
        if (id == 0 || id > 0xFFFF)
            continue;
        // An empty mini frame is nothing to come back to.
        if (pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating &&
            static_cast<CDockBar*>(pBar)->GetDockedCount() == 0)
            continue;
        CControlBarInfo* pInfo = new CControlBarInfo;
        pBar->GetBarInfo(pInfo);
        state.m_arrBarInfo.Add(pInfo);
    }
}

void CFrameWnd::SetDockState(const CDockState& state)
{
    // Each info finds its bar: floating dock bars get new mini frames.
    for (int i = 0; i < state.m_arrBarInfo.GetSize(); i++) {
        CControlBarInfo* pInfo = static_cast<CControlBarInfo*>(state.m_arrBarInfo[i]);
        // A state from GetDockState still holds pointers to the bars of that time, so each is
        // looked up afresh.
        pInfo->m_pBar = nullptr;
        if (pInfo->m_bDockBar && pInfo->m_bFloating) {
            try {
                CMiniDockFrameWnd* pMini = CreateFloatingFrame(pInfo->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
                pInfo->m_pBar = &pMini->m_wndDockBar;
            } catch (CException* e) {
                e->Delete();   // that mini frame stays away; its bars keep their places
            }
        } else {
            pInfo->m_pBar = GetControlBar(pInfo->m_nBarID);
        }
    }
    // Dock bars first (they gather their bars), then the bars themselves.
    for (int pass = 0; pass < 2; pass++) {
        // The order matters: in the first pass SetBarInfo gives bars their parent and m_pDockBar.
        // In the second, each bar tests m_pDockBar and uses parent-relative coordinates, which
        // would be wrong under the former parent.
        for (int i = 0; i < state.m_arrBarInfo.GetSize(); i++) {
            CControlBarInfo* pInfo = static_cast<CControlBarInfo*>(state.m_arrBarInfo[i]);
            if (!pInfo->m_pBar || pInfo->m_bDockBar != (pass == 0))
                continue;
            if (pInfo->m_bDockBar && !pInfo->m_pBar->IsDockBar())
                continue;
            pInfo->m_pBar->SetBarInfo(pInfo, this);
        }
    }
    // Mini frames left without bars close.
    CPtrList empty;
    // Covers both mini frames whose bars were moved away and new ones that received none. Handles
    // are collected first because destroying a window during the walk could change the list being
    // walked.
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating &&
            static_cast<CDockBar*>(pBar)->GetDockedCount() == 0)
            empty.AddTail((void*)::GetParent(pBar->m_hWnd));
    }
    for (POSITION pos = empty.GetHeadPosition(); pos;) {
        HWND h = (HWND)empty.GetNext(pos);
        if (::IsWindow(h))
            ::DestroyWindow(h);
    }
    RecalcLayout();
}

void CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const
{
    CDockState state;
    GetDockState(state);
    state.SaveState(lpszProfileName);
}

void CFrameWnd::LoadBarState(LPCTSTR lpszProfileName)
{
    CDockState state;
    state.LoadState(lpszProfileName);
    // With nothing saved or nothing readable, the present layout is left as it is.
    if (state.m_arrBarInfo.GetSize() > 0)
        SetDockState(state);
}
