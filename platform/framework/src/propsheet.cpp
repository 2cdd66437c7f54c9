// Property sheets and pages.
#include <framework/propsheet.h>
#include <framework/controls.h>
#include <framework/thread.h>
#include <framework/exceptions.h>
#include <cstring>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {
const DWORD kPageMagic = 0x50474650;  // "PFGP"
}

// ---------------------------------------------------------------------------------------
// CPropertyPage
CPropertyPage::CPropertyPage() : m_dwPageMagic(kPageMagic)
{
    CommonConstruct(nullptr, 0);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD dwSize) : m_dwPageMagic(kPageMagic)
{
    CommonConstruct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption);
    if (dwSize && dwSize <= sizeof m_psp)
        m_psp.dwSize = dwSize;
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption, DWORD dwSize) : m_dwPageMagic(kPageMagic)
{
    CommonConstruct(lpszTemplateName, nIDCaption);
    if (dwSize && dwSize <= sizeof m_psp)
        m_psp.dwSize = dwSize;
}

CPropertyPage::~CPropertyPage()
{
    m_dwPageMagic = 0;
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    CommonConstruct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption);
}

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    CommonConstruct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    memset(&m_psp, 0, sizeof m_psp);
    m_psp.dwSize = sizeof m_psp;
    m_psp.dwFlags = PSP_USECALLBACK;
    m_psp.hInstance = lpszTemplateName ? AfxFindResourceHandle(lpszTemplateName, RT_DIALOG) : AfxGetResourceHandle();
    m_psp.pszTemplate = lpszTemplateName;
    m_psp.pfnDlgProc = AfxDlgProc;
    m_psp.lParam = (LPARAM)this;
    m_psp.pfnCallback = PropPageCallback;
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD((DWORD_PTR)lpszTemplateName);
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
    m_bFirstSetActive = TRUE;
}

UINT CALLBACK CPropertyPage::PropPageCallback(HWND, UINT message, LPPROPSHEETPAGEA ppsp)
{
    try {
        auto* pPage = reinterpret_cast<CPropertyPage*>(ppsp->lParam);
        if (message == PSPCB_CREATE) {
            if (pPage && pPage->m_dwPageMagic == kPageMagic)
                AfxHookWindowCreate(pPage);
            return TRUE;
        }
        if (message == PSPCB_RELEASE)
            AfxUnhookWindowCreate();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    } catch (...) {
        return FALSE;
    }
    return 0;
}

void CPropertyPage::PreProcessPageTemplate(PROPSHEETPAGEA&, BOOL) {}

CPropertySheet* CPropertyPage::GetSheet() const
{
    return static_cast<CPropertySheet*>(FromHandlePermanent(::GetParent(m_hWnd)));
}

void CPropertyPage::CancelToClose()
{
    ::SendMessageA(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0);
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    ::SendMessageA(::GetParent(m_hWnd), bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageA(::GetParent(m_hWnd), PSM_QUERYSIBLINGS, wParam, lParam);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, pResult);
    // Notifications of the sheet; the answer goes back through DWLP_MSGRESULT.
    LRESULT r = 0;
    switch (pNMHDR->code) {
    case PSN_SETACTIVE: r = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: r = !OnKillActive(); break;
    case PSN_APPLY: r = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: r = !OnQueryCancel(); break;
    case PSN_WIZNEXT: r = OnWizardNext(); break;
    case PSN_WIZBACK: r = OnWizardBack(); break;
    case PSN_WIZFINISH: r = !OnWizardFinish(); break;
    case PSN_HELP: ::SendMessageA(m_hWnd, WM_COMMAND, ID_HELP, 0); break;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
    }
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, r);
    if (pResult)
        *pResult = r;
    return TRUE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    // The sheet does the dialog keyboard handling for all its pages.
    return CWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------------------
// CPropertySheet
BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet()
{
    CommonConstruct(nullptr, 0);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption.LoadString(nIDCaption);
    CommonConstruct(pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption;
    CommonConstruct(pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption.LoadString(nIDCaption);
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption;
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage)
{
    memset(&m_psh, 0, sizeof m_psh);
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    m_psh.nStartPage = iSelectPage;
    m_psh.pfnCallback = PropSheetCallback;
    m_pParentWnd = pParentWnd;
}

int CALLBACK CPropertySheet::PropSheetCallback(HWND, UINT message, LPARAM lParam)
{
    if (message == PSCB_PRECREATE && lParam) {
        // The sheet's template: no context help button, as the framework does not use it.
        auto* tmpl = reinterpret_cast<LPDLGTEMPLATE>(lParam);
        if (reinterpret_cast<WORD*>(tmpl)[1] == 0xFFFF)
            reinterpret_cast<DWORD*>(tmpl)[3] &= ~DS_CONTEXTHELP;
        else
            tmpl->style &= ~DS_CONTEXTHELP;
    }
    return 0;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage)
        return;
    m_pages.push_back(pPage);
    if (m_hWnd) {
        PROPSHEETPAGEA psp = pPage->m_psp;
        pPage->PreProcessPageTemplate(psp, IsWizard());
        HPROPSHEETPAGE h = ::CreatePropertySheetPageA(&psp);
        if (!h || !::SendMessageA(m_hWnd, PSM_ADDPAGE, 0, (LPARAM)h)) {
            if (h)
                ::DestroyPropertySheetPage(h);
            m_pages.pop_back();
            AfxThrowResourceException();
        }
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    int n = GetPageIndex(pPage);
    if (n >= 0)
        RemovePage(n);
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    if (m_hWnd)
        ::SendMessageA(m_hWnd, PSM_REMOVEPAGE, (WPARAM)nPage, 0);
    m_pages.erase(m_pages.begin() + nPage);
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (size_t i = 0; i < m_pages.size(); i++)
        if (m_pages[i] == pPage)
            return (int)i;
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return (int)m_psh.nStartPage;
    CTabCtrl* tab = GetTabControl();
    return tab ? tab->GetCurSel() : -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    if (m_hWnd) {
        HWND h = (HWND)::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
        if (CWnd* p = FromHandlePermanent(h))
            return static_cast<CPropertyPage*>(p);
    }
    int n = GetActiveIndex();
    return n >= 0 && n < GetPageCount() ? m_pages[(size_t)n] : nullptr;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = (UINT)nPage;
        return TRUE;
    }
    return (BOOL)::SendMessageA(m_hWnd, PSM_SETCURSEL, (WPARAM)nPage, 0);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText;
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd)
        ::SendMessageA(m_hWnd, PSM_SETTITLEA, nStyle, (LPARAM)lpszText);
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return reinterpret_cast<CTabCtrl*>(FromHandle((HWND)::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0)));
}

void CPropertySheet::BuildPropPageArray()
{
    const BOOL bWizard = IsWizard();
    size_t total = 0;
    for (CPropertyPage* p : m_pages)
        total += p->m_psp.dwSize;
    m_pageArray.assign(total, 0);
    BYTE* out = m_pageArray.data();
    for (CPropertyPage* p : m_pages) {
        PROPSHEETPAGEA psp = p->m_psp;
        if (!p->m_strHeaderTitle.IsEmpty()) {
            psp.pszHeaderTitle = p->m_strHeaderTitle;
            psp.dwFlags |= PSP_USEHEADERTITLE;
        }
        if (!p->m_strHeaderSubTitle.IsEmpty()) {
            psp.pszHeaderSubTitle = p->m_strHeaderSubTitle;
            psp.dwFlags |= PSP_USEHEADERSUBTITLE;
        }
        p->PreProcessPageTemplate(psp, bWizard);
        memcpy(out, &psp, p->m_psp.dwSize);
        out += p->m_psp.dwSize;
    }
    m_psh.ppsp = reinterpret_cast<LPCPROPSHEETPAGEA>(m_pageArray.data());
    m_psh.nPages = (UINT)m_pages.size();
    m_psh.pszCaption = m_strCaption;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog()
{
    BOOL r = (BOOL)Default();
    if (!m_bStacked) {
        if (CTabCtrl* tab = GetTabControl())
            tab->ModifyStyle(TCS_MULTILINE, TCS_SINGLELINE);
    }
    return r;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDOK || id == IDCANCEL))
        m_nEndButton = (int)id;
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if ((nCode != CN_COMMAND && (UINT)nCode != CN_UPDATE_COMMAND_UI) || nID < 0x8000 || nID >= 0xF000)
        return FALSE;
    CWinThread* pThread = AfxGetThread();
    return pThread && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (!m_hWnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    return (BOOL)::SendMessageA(m_hWnd, PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg);
}

BOOL CPropertySheet::ContinueModal()
{
    if (!CWnd::ContinueModal())
        return FALSE;
    // The sheet has ended once it has no current page any more.
    if (m_hWnd && ::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) == 0) {
        // The sheet's own answer: positive after OK or Apply-and-close, 0 after Cancel.
        LRESULT r = ::SendMessageA(m_hWnd, PSM_GETRESULT, 0, 0);
        m_nModalResult = r > 0 ? IDOK : (r == 0 ? IDCANCEL : m_nEndButton);
        return FALSE;
    }
    return TRUE;
}

void CPropertySheet::EndDialog(int nEndID)
{
    m_nEndButton = nEndID;
    m_nModalResult = nEndID;
    if (m_bModeless)
        DestroyWindow();
    else
        EndModalLoop(nEndID);
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (dwStyle == (DWORD)-1)
        dwStyle = DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION;
    (void)dwExStyle;
    m_bModeless = TRUE;
    m_psh.dwFlags |= PSH_MODELESS;
    if (!pParentWnd)
        pParentWnd = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_psh.hwndParent = pParentWnd->GetSafeHwnd();
    BuildPropPageArray();
    AfxHookWindowCreate(this);
    HWND hWnd = (HWND)::PropertySheetA(&m_psh);
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    if (!hWnd || hWnd == (HWND)-1)
        return FALSE;
    return TRUE;
}

INT_PTR CPropertySheet::DoModal()
{
    m_bModeless = FALSE;
    m_psh.dwFlags |= PSH_MODELESS;  // our own loop runs the sheet
    HWND hWndTop = nullptr;
    HWND hWndParent = CWnd::GetSafeOwner_(m_pParentWnd->GetSafeHwnd(), &hWndTop);
    m_psh.hwndParent = hWndParent;
    BOOL bEnableParent = FALSE;
    if (hWndParent && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    BuildPropPageArray();
    m_nEndButton = IDCANCEL;
    m_nModalResult = -1;
    AfxHookWindowCreate(this);
    HWND hWnd = (HWND)::PropertySheetA(&m_psh);
    AfxUnhookWindowCreate();
    if (hWnd && hWnd != (HWND)-1 && m_hWnd == hWnd) {
        try {
            m_nFlags |= WF_CONTINUEMODAL;
            RunModalLoop(MLF_SHOWONIDLE);
        } catch (CException* e) {
            e->Delete();
            m_nModalResult = -1;
        }
    }
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent && m_hWnd && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    if (m_hWnd)
        DestroyWindow();
    if (hWndTop)
        ::EnableWindow(hWndTop, TRUE);
    return m_nModalResult;
}
