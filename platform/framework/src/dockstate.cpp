// The saved layout of a frame's bars: which bar is in which dock bar and row, which bars
// float where, which are visible; kept in the registry or in an archive.
#include <framework/frame.h>
#include <framework/app.h>
#include <framework/exceptions.h>
#include <algorithm>

namespace {
// Limits of what a saved state may claim; anything beyond is damaged data.
const int kMaxBars = 256;
const int kMaxEntries = 1024;
const DWORD kPlaceHolderFlag = 0x10000;

CWinApp* ProfileApp()
{
    CWinApp* pApp = AfxGetApp();
    return (pApp && pApp->m_pszRegistryKey && *pApp->m_pszRegistryKey) ? pApp : nullptr;
}
}  // namespace

IMPLEMENT_SERIAL(CDockState, CObject, 0)

CControlBarInfo::CControlBarInfo() {}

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

BOOL CControlBarInfo::LoadState(LPCTSTR lpszProfileName, int nIndex, CDockState*)
{
    CWinApp* pApp = ProfileApp();
    if (!pApp)
        return FALSE;
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, nIndex);
    m_nBarID = pApp->GetProfileInt(section, "BarID", 0);
    if (m_nBarID == 0 || m_nBarID > 0xFFFF)
        return FALSE;
    m_bVisible = pApp->GetProfileInt(section, "Visible", 1) != 0;
    m_bFloating = pApp->GetProfileInt(section, "Floating", 0) != 0;
    m_bHorz = pApp->GetProfileInt(section, "Horz", 1) != 0;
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
            if ((id & ~(kPlaceHolderFlag | 0xFFFF)) != 0)
                return FALSE;
            m_arrBarID.Add((void*)(DWORD_PTR)id);
        }
    }
    return TRUE;
}

void CControlBarInfo::Serialize(CArchive& ar, CDockState*)
{
    if (ar.IsStoring()) {
        ar << (DWORD)m_nBarID << (DWORD)m_bVisible << (DWORD)m_bFloating << (DWORD)m_bHorz
           << (LONG)m_pointPos.x << (LONG)m_pointPos.y << (DWORD)m_nMRUWidth << (DWORD)m_bDocking;
        if (m_bDocking) {
            ar << (DWORD)m_uMRUDockID << (LONG)m_rectMRUDockPos.left << (LONG)m_rectMRUDockPos.top
               << (LONG)m_rectMRUDockPos.right << (LONG)m_rectMRUDockPos.bottom << m_dwMRUFloatStyle
               << (LONG)m_ptMRUFloatPos.x << (LONG)m_ptMRUFloatPos.y;
        }
        ar << (DWORD)m_arrBarID.GetSize();
        for (int i = 0; i < m_arrBarID.GetSize(); i++)
            ar << (DWORD)(DWORD_PTR)m_arrBarID[i];
    } else {
        DWORD id, vis, fl, horz, mru, dock;
        LONG x, y;
        ar >> id >> vis >> fl >> horz >> x >> y >> mru >> dock;
        if (id == 0 || id > 0xFFFF)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_nBarID = id;
        m_bVisible = vis != 0;
        m_bFloating = fl != 0;
        m_bHorz = horz != 0;
        m_pointPos = CPoint(x, y);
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
        m_bDockBar = m_nBarID >= AFX_IDW_DOCKBAR_TOP && m_nBarID <= AFX_IDW_DOCKBAR_FLOAT;
        DWORD n;
        ar >> n;
        if (n > (DWORD)kMaxEntries)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_arrBarID.RemoveAll();
        for (DWORD i = 0; i < n; i++) {
            DWORD v;
            ar >> v;
            if ((v & ~(kPlaceHolderFlag | 0xFFFF)) != 0)
                AfxThrowArchiveException(CArchiveException::badIndex);
            m_arrBarID.Add((void*)(DWORD_PTR)v);
        }
    }
}

// ---------------------------------------------------------------------------------------
CDockState::CDockState() {}

CDockState::~CDockState()
{
    Clear();
}

void CDockState::Clear()
{
    for (int i = 0; i < m_arrBarInfo.GetSize(); i++)
        delete static_cast<CControlBarInfo*>(m_arrBarInfo[i]);
    m_arrBarInfo.RemoveAll();
}

void CDockState::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_dwVersion << (DWORD)m_arrBarInfo.GetSize();
        for (int i = 0; i < m_arrBarInfo.GetSize(); i++)
            static_cast<CControlBarInfo*>(m_arrBarInfo[i])->Serialize(ar, this);
    } else {
        Clear();
        DWORD version, n;
        ar >> version >> n;
        if (version == 0 || version > 2)
            AfxThrowArchiveException(CArchiveException::badSchema);
        if (n > (DWORD)kMaxBars)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_dwVersion = version;
        for (DWORD i = 0; i < n; i++) {
            CControlBarInfo* pInfo = new CControlBarInfo;
            m_arrBarInfo.Add(pInfo);
            pInfo->Serialize(ar, this);
        }
    }
}

void CDockState::SaveState(LPCTSTR lpszProfileName)
{
    CWinApp* pApp = ProfileApp();
    if (!pApp)
        return;
    int n = 0;
    for (int i = 0; i < m_arrBarInfo.GetSize(); i++)
        if (static_cast<CControlBarInfo*>(m_arrBarInfo[i])->SaveState(lpszProfileName, n))
            n++;
    // Sections of a longer earlier state go away.
    int nOld = (int)pApp->GetProfileInt(CString(lpszProfileName) + "-Summary", "Bars", 0);
    for (int i = n; i < std::min(nOld, kMaxBars); i++) {
        CString section;
        section.Format("%s-Bar%d", lpszProfileName, i);
        pApp->WriteProfileString(section, nullptr, nullptr);
    }
    CString summary = CString(lpszProfileName) + "-Summary";
    pApp->WriteProfileInt(summary, "Bars", n);
    pApp->WriteProfileInt(summary, "ScreenCX", ::GetSystemMetrics(SM_CXSCREEN));
    pApp->WriteProfileInt(summary, "ScreenCY", ::GetSystemMetrics(SM_CYSCREEN));
}

void CDockState::LoadState(LPCTSTR lpszProfileName)
{
    Clear();
    CWinApp* pApp = ProfileApp();
    if (!pApp)
        return;
    int n = (int)pApp->GetProfileInt(CString(lpszProfileName) + "-Summary", "Bars", 0);
    if (n < 0 || n > kMaxBars)
        return;
    for (int i = 0; i < n; i++) {
        CControlBarInfo* pInfo = new CControlBarInfo;
        if (!pInfo->LoadState(lpszProfileName, i, this)) {
            delete pInfo;
            continue;
        }
        m_arrBarInfo.Add(pInfo);
    }
}

// ---------------------------------------------------------------------------------------
// The frame's side

void CFrameWnd::GetDockState(CDockState& state) const
{
    state.Clear();
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!pBar->m_hWnd)
            continue;
        UINT id = (UINT)::GetDlgCtrlID(pBar->m_hWnd);
        if (id == 0 || id > 0xFFFF)
            continue;
        CControlBarInfo* pInfo = new CControlBarInfo;
        pInfo->m_nBarID = id;
        pInfo->m_pBar = pBar;
        pInfo->m_bDockBar = pBar->IsDockBar();
        pInfo->m_bVisible = pBar->IsVisible();
        pInfo->m_bHorz = (pBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
        pInfo->m_nMRUWidth = pBar->m_nMRUWidth;
        CRect rect;
        ::GetWindowRect(pBar->m_hWnd, &rect);
        if (pInfo->m_bDockBar) {
            CDockBar* pDock = static_cast<CDockBar*>(pBar);
            pInfo->m_bFloating = pDock->m_bFloating;
            if (pDock->m_bFloating) {
                // Where the mini frame stands, and whether it shows.
                HWND hFrame = ::GetParent(pDock->m_hWnd);
                ::GetWindowRect(hFrame, &rect);
                pInfo->m_bVisible = ::IsWindowVisible(hFrame);
                pInfo->m_bHorz = (pDock->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
            }
            pInfo->m_pointPos = rect.TopLeft();
            if (pDock->m_bFloating && pDock->GetDockedCount() == 0) {
                delete pInfo;
                continue;
            }
            for (int i = 1; i < pDock->m_arrBars.GetSize(); i++) {
                void* p = pDock->m_arrBars[i];
                if (p == nullptr)
                    pInfo->m_arrBarID.Add(nullptr);
                else if (FwIsPlaceHolder(p))
                    pInfo->m_arrBarID.Add((void*)((DWORD_PTR)p | kPlaceHolderFlag));
                else
                    pInfo->m_arrBarID.Add((void*)(DWORD_PTR)(UINT)::GetDlgCtrlID(static_cast<CControlBar*>(p)->m_hWnd));
            }
        } else {
            pInfo->m_bFloating = pBar->IsFloating();
            CWnd* pParent = pBar->GetParent();
            if (pParent)
                pParent->ScreenToClient(&rect);
            pInfo->m_pointPos = rect.TopLeft();
            if (pBar->m_pDockContext) {
                CDockContext* pCtx = pBar->m_pDockContext;
                pInfo->m_bDocking = TRUE;
                pInfo->m_uMRUDockID = pCtx->m_uMRUDockID;
                pInfo->m_rectMRUDockPos = pCtx->m_rectMRUDockPos;
                pInfo->m_dwMRUFloatStyle = pCtx->m_dwMRUFloatStyle;
                pInfo->m_ptMRUFloatPos = pCtx->m_ptMRUFloatPos;
            }
        }
        state.m_arrBarInfo.Add(pInfo);
    }
}

namespace {
// Fills one dock bar with the bars the saved entries name, taking them from wherever
// they are now; bars that were there and are not named stay in a last row.
void ApplyDockBarInfo(CFrameWnd* pFrame, CDockBar* pDock, const CControlBarInfo* pInfo)
{
    CPtrArray arrNew;
    arrNew.Add(nullptr);
    for (int i = 0; i < pInfo->m_arrBarID.GetSize(); i++) {
        DWORD id = (DWORD)(DWORD_PTR)pInfo->m_arrBarID[i];
        if (id == 0) {
            if (arrNew[arrNew.GetSize() - 1] != nullptr)
                arrNew.Add(nullptr);
            continue;
        }
        if (id & kPlaceHolderFlag) {
            arrNew.Add((void*)(DWORD_PTR)(id & 0xFFFF));
            continue;
        }
        CControlBar* pBar = pFrame->GetControlBar(id);
        if (!pBar || pBar->IsDockBar() || !pBar->m_hWnd)
            continue;
        CDockBar* pOld = pBar->m_pDockBar;
        if (pOld && pOld != pDock)
            pOld->RemoveControlBar(pBar, -1, -1);
        if (::GetParent(pBar->m_hWnd) != pDock->m_hWnd)
            ::SetParent(pBar->m_hWnd, pDock->m_hWnd);
        pBar->m_pDockBar = pDock;
        DWORD dwStyle = pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING | CBRS_BORDER_ANY);
        dwStyle |= pDock->m_dwStyle & CBRS_ALIGN_ANY;
        dwStyle |= pDock->m_bFloating ? CBRS_FLOATING : CBRS_BORDER_ANY;
        pBar->SetBarStyle(dwStyle);
        arrNew.Add(pBar);
    }
    if (arrNew[arrNew.GetSize() - 1] != nullptr)
        arrNew.Add(nullptr);
    // Bars still here but not named keep a row of their own at the end.
    BOOL bExtra = FALSE;
    for (int i = 1; i < pDock->m_arrBars.GetSize(); i++) {
        CControlBar* p = pDock->GetDockedControlBar(i);
        if (!p)
            continue;
        BOOL bFound = FALSE;
        for (int j = 0; j < arrNew.GetSize(); j++)
            if (arrNew[j] == p)
                bFound = TRUE;
        if (!bFound && p->m_pDockBar == pDock) {
            arrNew.Add(p);
            bExtra = TRUE;
        }
    }
    if (bExtra)
        arrNew.Add(nullptr);
    pDock->m_arrBars.RemoveAll();
    for (int i = 0; i < arrNew.GetSize(); i++)
        pDock->m_arrBars.Add(arrNew[i]);
}
}  // namespace

void CFrameWnd::SetDockState(const CDockState& state)
{
    // Fixed dock bars first, then the floating ones in new mini frames.
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < state.m_arrBarInfo.GetSize(); i++) {
            const CControlBarInfo* pInfo = static_cast<const CControlBarInfo*>(state.m_arrBarInfo[i]);
            if (!pInfo->m_bDockBar || (pInfo->m_bFloating != (pass == 1)))
                continue;
            if (pass == 0) {
                CDockBar* pDock = DYNAMIC_DOWNCAST(CDockBar, GetControlBar(pInfo->m_nBarID));
                if (pDock && !pDock->m_bFloating)
                    ApplyDockBarInfo(this, pDock, pInfo);
            } else {
                CMiniDockFrameWnd* pMini =
                    CreateFloatingFrame(pInfo->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
                if (!pMini)
                    continue;
                ::SetWindowPos(pMini->m_hWnd, nullptr, pInfo->m_pointPos.x, pInfo->m_pointPos.y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                ApplyDockBarInfo(this, &pMini->m_wndDockBar, pInfo);
                pMini->RecalcLayout();
                if (pInfo->m_bVisible && pMini->m_wndDockBar.GetDockedCount() > 0)
                    ::ShowWindow(pMini->m_hWnd, SW_SHOWNA);
            }
        }
    }
    // Visibility and the remembered places of the bars themselves.
    for (int i = 0; i < state.m_arrBarInfo.GetSize(); i++) {
        const CControlBarInfo* pInfo = static_cast<const CControlBarInfo*>(state.m_arrBarInfo[i]);
        if (pInfo->m_bDockBar)
            continue;
        CControlBar* pBar = GetControlBar(pInfo->m_nBarID);
        if (!pBar || !pBar->m_hWnd)
            continue;
        pBar->m_nMRUWidth = pInfo->m_nMRUWidth;
        if (pBar->m_pDockContext && pInfo->m_bDocking) {
            CDockContext* pCtx = pBar->m_pDockContext;
            pCtx->m_uMRUDockID = pInfo->m_uMRUDockID;
            pCtx->m_rectMRUDockPos = pInfo->m_rectMRUDockPos;
            pCtx->m_dwMRUFloatStyle = pInfo->m_dwMRUFloatStyle;
            pCtx->m_ptMRUFloatPos = pInfo->m_ptMRUFloatPos;
        }
        if (!pInfo->m_bFloating && pBar->m_pDockBar && !pBar->m_pDockBar->m_bFloating)
            ::SetWindowPos(pBar->m_hWnd, nullptr, pInfo->m_pointPos.x, pInfo->m_pointPos.y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
        ::ShowWindow(pBar->m_hWnd, pInfo->m_bVisible ? SW_SHOWNA : SW_HIDE);
    }
    // Mini frames left without bars close.
    CPtrList empty;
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
    if (state.m_arrBarInfo.GetSize() > 0)
        SetDockState(state);
}
