// Resource dialogs, property pages and sheets.
#include "ExtResDialog.h"

#include <cstring>

#include "ExtPaintManager.h"
#include "ExtResourceManager.h"

#ifndef WM_INITIALUPDATE
#define WM_INITIALUPDATE 0x0364
#endif

namespace {

// Frame refresh of a popup with a parent after a change of the paint manager.
void RefreshPopupFrame(CWnd& wnd)
{
    // For a popup window GetParent answers the owner, so a popup without an owner is left alone,
    // as is an object whose window does not exist yet.
    HWND hWnd = wnd.GetSafeHwnd();
    if (hWnd == nullptr || !::IsWindow(hWnd) || ::GetParent(hWnd) == nullptr
        || (::GetWindowLongA(hWnd, GWL_STYLE) & WS_POPUP) == 0)
        return;
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, 0x0237);
    ::RedrawWindow(hWnd, nullptr, nullptr, 0x0085);
}

// Copies a template into a byte block; false when it cannot be read.
bool CopyTemplate(LPCDLGTEMPLATE lpTemplate, std::vector<BYTE>& copy)
{
    // Clearing first means that a failed copy leaves an empty vector, never the bytes of an
    // earlier template.
    copy.clear();
    if (lpTemplate == nullptr)
        return false;
    const UINT cb = CDialogTemplate::GetTemplateSize(lpTemplate);
    if (cb == 0)
        return false;
    const BYTE* p = reinterpret_cast<const BYTE*>(lpTemplate);
    copy.assign(p, p + cb);
    return true;
}

// Sets the font of a template copy (through the framework's template editor).
bool SetTemplateFont(std::vector<BYTE>& copy, LPCTSTR strFace, WORD nSize)
{
    // The editor works on its own global memory. The vector is replaced only after every step has
    // succeeded, so on failure it still holds the template as it was. The new block can differ in
    // length, because face name and size are stored inside the template.
    CDialogTemplate dt;
    if (!dt.SetTemplate(reinterpret_cast<const DLGTEMPLATE*>(copy.data()),
                        static_cast<UINT>(copy.size())))
        return false;
    if (!dt.SetFont(strFace, nSize))
        return false;
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(dt.m_hTemplate));
    if (p == nullptr)
        return false;
    copy.assign(p, p + dt.m_dwTemplateSize);
    ::GlobalUnlock(dt.m_hTemplate);
    return true;
}

// Answering TRUE keeps the enumeration going through the remaining windows.
BOOL CALLBACK SendInitialUpdate(HWND hWnd, LPARAM)
{
    ::SendMessageA(hWnd, WM_INITIALUPDATE, 0, 0);
    return TRUE;
}

} // namespace

// ---- CExtResDlg ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtResDlg, CDialog)

BEGIN_MESSAGE_MAP(CExtResDlg, CDialog)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CExtResDlg::CExtResDlg() : m_lpszTemplateNameRM(nullptr), m_nDlgUnitsX1000(0), m_nDlgUnitsY1000(0)
{
    // Each constructor registers the object and the destructor takes it off again, so a paint
    // manager change can reach the dialog even while it has no window.
    RegisterWithPaintManager(true);
}

CExtResDlg::CExtResDlg(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd)
    , m_lpszTemplateNameRM(nullptr)
    , m_nDlgUnitsX1000(0)
    , m_nDlgUnitsY1000(0)
{
    RegisterWithPaintManager(true);
}

CExtResDlg::CExtResDlg(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : CDialog(lpszTemplateName, pParentWnd)
    , m_lpszTemplateNameRM(nullptr)
    , m_nDlgUnitsX1000(0)
    , m_nDlgUnitsY1000(0)
{
    RegisterWithPaintManager(true);
}

CExtResDlg::~CExtResDlg()
{
    UninstallFromPaintManager();
}

void CExtResDlg::OnActivate(UINT, CWnd*, BOOL)
{
    // The dialog manager's own activation handling (focus restore) does not run here.
}

BOOL CExtResDlg::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CExtResDlg::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    // The name is kept as a pointer and read again in OnInitDialog, so a string name must stay
    // valid at least until the window is created. A numeric id also becomes the help id, unless
    // one has been set.
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = LOWORD(reinterpret_cast<DWORD_PTR>(lpszTemplateName));
    m_lpszTemplateNameRM = lpszTemplateName;
    HRSRC hRsrc = nullptr;
    // The module that holds the template is passed on as the instance for the new window.
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_DIALOG, lpszTemplateName, nullptr,
                                                            &hRsrc);
    if (hInst == nullptr || hRsrc == nullptr)
        return FALSE;
    HGLOBAL hTemplate = ::LoadResource(hInst, hRsrc);
    if (hTemplate == nullptr)
        return FALSE;
    auto* lpTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate));
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    const BOOL bResult = lpTemplate != nullptr && CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
    ::FreeResource(hTemplate);
    return bResult;
}

BOOL CExtResDlg::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    // The block stays locked only while the window is created; the caller keeps ownership of the
    // handle.
    auto* lpTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hDialogTemplate));
    const BOOL bResult = CreateIndirect(lpTemplate, pParentWnd, nullptr);
    ::GlobalUnlock(hDialogTemplate);
    return bResult;
}

BOOL CExtResDlg::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd,
                                void* lpDialogInit)
{
    m_lpDialogInit = lpDialogInit;
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    // No instance is known for a template in memory, so CreateDlgIndirect falls back to the
    // resource handle and then to the application instance.
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, nullptr);
}

INT_PTR CExtResDlg::DoModal()
{
    // The name is taken over at the time of the call. When it is null, DoModalBody uses the
    // template handle or pointer held by the base class.
    m_lpszTemplateNameRM = m_lpszTemplateName;
    return DoModalBody();
}

LPCTSTR CExtResDlg::GetKindName() const { return nullptr; }
// A derived class must answer true before CreateDlgIndirect considers mirroring the template.
bool CExtResDlg::AllowsRtlLayout() const { return false; }

bool CExtResDlg::SubstituteDialogFont(LPCDLGTEMPLATE lpTemplate, std::vector<BYTE>& copy)
{
    if (!CopyTemplate(lpTemplate, copy))
        return false;
    CString strSheetFace;
    WORD nSheetSize = 0;
    CString strFace;
    WORD nSize = 0;
    // Without a sheet font, or with a template that names no font, the plain copy is the result.
    if (!CExtResPP::stat_GetPropSheetFont(strSheetFace, nSheetSize, false)
        || !CDialogTemplate::GetFont(lpTemplate, strFace, nSize))
        return true;
    if (strFace == strSheetFace && nSize == nSheetSize)
        return true;
    // With a sheet font of Tahoma 8, a template in MS Sans Serif 8 becomes Tahoma 8, while MS Sans
    // Serif 10 or Arial 8 stays as it is. Keeping the size equal limits the change in layout,
    // since dialog units follow the font. If the font cannot be set, the copy keeps its own.
    if ((strFace == "MS Sans Serif" || strFace == "MS Shell Dlg") && nSize == nSheetSize)
        SetTemplateFont(copy, strSheetFace, nSheetSize);
    return true;
}

LPCDLGTEMPLATE CExtResDlg::AdjustTemplate(LPCDLGTEMPLATE lpDialogTemplate)
{
    if (lpDialogTemplate == nullptr)
        return nullptr;
    // The first non-null answer wins, and the later steps are then skipped. This class does not
    // free a template returned by either manager.
    if (LPCVOID p = g_ResourceManager->AdjustDialogTemplate(lpDialogTemplate, this, false, 0))
        return static_cast<LPCDLGTEMPLATE>(p);
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager()) {
        if (LPARAM l = pPM->ReservedPaintC(lpDialogTemplate, this, false, 0))
            return reinterpret_cast<LPCDLGTEMPLATE>(l);
    }
    // The font step always works on a copy held by this object, so the pointer returned below is
    // good only until m_adjustedTemplate changes. CreateDlgIndirect empties it once the window has
    // been created.
    if (!SubstituteDialogFont(lpDialogTemplate, m_adjustedTemplate))
        return nullptr;
    return reinterpret_cast<LPCDLGTEMPLATE>(m_adjustedTemplate.data());
}

BOOL CExtResDlg::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd,
                                   HINSTANCE hInst)
{
    // Every way of creating the dialog in this class comes through here, so the adjustment hooks
    // also see templates passed in from memory.
    LPCDLGTEMPLATE lpTemplate = AdjustTemplate(lpDialogTemplate);
    if (lpTemplate == nullptr)
        return FALSE;
    if (hInst == nullptr)
        hInst = AfxGetResourceHandle();
    if (hInst == nullptr)
        hInst = AfxGetInstanceHandle();
    // The common control classes must be registered before creation, because a template that names
    // an unknown window class makes the whole dialog fail.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES
                                                 | ICC_USEREX_CLASSES | ICC_INTERNET_CLASSES
                                                 | ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&icc);

    // A template without a font, or (with double-byte support) in one of the old dialog
    // faces, gets the system font.
    std::vector<BYTE> sysFontCopy;
    CString strFace;
    WORD nSize = 0;
    const bool bHasFont = CDialogTemplate::GetFont(lpTemplate, strFace, nSize) != FALSE;
    const bool bOldFace = strFace == "MS Shell Dlg" || strFace == "MS Sans Serif" || strFace == "Helv";
    // The copy is declared outside this block because lpTemplate may point into it until the
    // window has been created.
    if ((!bHasFont || (::GetSystemMetrics(SM_DBCSENABLED) && bOldFace))
        && CopyTemplate(lpTemplate, sysFontCopy)) {
        LOGFONTA lf;
        std::memset(&lf, 0, sizeof(lf));
        ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
        WORD nNewSize = bHasFont ? (nSize == 8 ? 0 : nSize) : 0;
        // When the font cannot be set, lpTemplate keeps pointing at the adjusted template.
        if (SetTemplateFont(sysFontCopy, lf.lfFaceName, nNewSize))
            lpTemplate = reinterpret_cast<LPCDLGTEMPLATE>(sysFontCopy.data());
    }

    // Right-to-left layout only for dialogs that allow it.
    std::vector<BYTE> rtlCopy;
    // This copy starts from whatever lpTemplate points to now, so a font set above is carried into
    // the mirrored template. Taking the copies in the other order would lose one of the two
    // changes.
    if (AllowsRtlLayout() && g_ResourceManager->QueryLayoutDirection() == 1
        && CopyTemplate(lpTemplate, rtlCopy)) {
        // The two template formats keep the extended style in different places. In the extended
        // format it follows a 2-byte version, a 2-byte signature and a 4-byte help id, hence
        // offset 8; in the plain one it comes right after the style, at offset 4.
        if (CDialogTemplate::IsDialogEx(reinterpret_cast<const DLGTEMPLATE*>(rtlCopy.data()))) {
            DWORD* pExStyle = reinterpret_cast<DWORD*>(rtlCopy.data() + 8);
            *pExStyle |= 0x400000;
        } else {
            reinterpret_cast<DLGTEMPLATE*>(rtlCopy.data())->dwExtendedStyle |= 0x400000;
        }
        lpTemplate = reinterpret_cast<LPCDLGTEMPLATE>(rtlCopy.data());
    }

    // Both values must be set before creation, since OnInitDialog runs inside the create call and
    // may end the dialog there. EndDialog then stores its own result and clears the flag.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    // The hook attaches this object to the new window before its first messages arrive, so that
    // PreSubclassWindow and OnInitDialog run on it.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpTemplate, pParentWnd->GetSafeHwnd(),
                                             AfxDlgProc, 0);
    // If the hook was never used, no window was attached and no WM_NCDESTROY will come, so the
    // final cleanup is called by hand.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    // A cleared flag means that EndDialog was called during initialisation. The window is then
    // destroyed, but the call still reports success, so that DoModalBody returns the result given
    // to EndDialog and not a creation error. A caller that needs the window must also test m_hWnd.
    const bool bEndedItself = (m_nFlags & WF_CONTINUEMODAL) == 0;
    if (hWnd != nullptr && bEndedItself) {
        ::DestroyWindow(hWnd);
        hWnd = nullptr;
    }
    // The window has been built from the template by now, so the buffer is no longer needed.
    m_adjustedTemplate.clear();
    return hWnd != nullptr || bEndedItself;
}

INT_PTR CExtResDlg::DoModalBody()
{
    // The base class members serve dialogs set up from memory. A template name takes precedence
    // and replaces both the handle and the instance.
    LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
    HGLOBAL hTemplate = m_hDialogTemplate;
    HGLOBAL hLoaded = nullptr;
    HINSTANCE hInst = AfxGetResourceHandle();
    if (m_lpszTemplateNameRM != nullptr) {
        HRSRC hRsrc = nullptr;
        hInst = g_ResourceManager->FindResourceHandle(RT_DIALOG, m_lpszTemplateNameRM, nullptr,
                                                      &hRsrc);
        if (hInst == nullptr || hRsrc == nullptr)
            return -1;
        hTemplate = hLoaded = ::LoadResource(hInst, hRsrc);
    }
    bool bGlobalLocked = false;
    if (hTemplate != nullptr) {
        // A loaded resource needs no unlock, while a global block does, so the flag records which
        // kind was locked for the cleanup at the end.
        if (hLoaded != nullptr) {
            lpTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate));
        } else {
            lpTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hTemplate));
            bGlobalLocked = true;
        }
    }
    if (lpTemplate == nullptr)
        return -1;
    // PreModal and PostModal form a pair: once this call is made, the path below must reach
    // PostModal, which is why exceptions are caught.
    HWND hWndParent = PreModal();
    BOOL bEnableParent = FALSE;
    // The parent is disabled before the dialog exists, and only if it was enabled. A parent that
    // somebody else had already disabled therefore stays disabled afterwards.
    if (hWndParent != nullptr && hWndParent != ::GetDesktopWindow()
        && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    try {
        // Creation can succeed without leaving a window when the dialog ended itself during
        // initialisation; the loop is then skipped and the stored result is returned.
        if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent), hInst) && m_hWnd != nullptr) {
            if (m_nFlags & WF_CONTINUEMODAL) {
                // The loop shows the dialog when the message queue first runs empty. The
                // DS_NOIDLEMSG style keeps the idle messages away from the parent.
                DWORD dwFlags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG)
                    dwFlags |= MLF_NOIDLEMSG;
                RunModalLoop(dwFlags);
            }
            // The window is hidden but not yet destroyed. The parent has to be enabled and
            // activated first, otherwise Windows may hand the activation to a window of another
            // program.
            if (m_hWnd != nullptr)
                ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (CException* pException) {
        // A framework exception ends the dialog with -1, and the steps below still enable the
        // parent and remove the window.
        pException->Delete();
        m_nModalResult = -1;
    }
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    // Activation moves to the parent only if the dialog still has it, so a window that the user
    // has meanwhile switched to is not disturbed.
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    if (m_hWnd != nullptr)
        DestroyWindow();
    PostModal();
    if (bGlobalLocked)
        ::GlobalUnlock(hTemplate);
    if (hLoaded != nullptr)
        ::FreeResource(hLoaded);
    return m_nModalResult;
}

bool CExtResDlg::ExecuteDlgInitData(HWND hWndDlg, const BYTE* pData, DWORD cbData)
{
    if (pData != nullptr) {
        DWORD off = 0;
        for (;;) {
            // At least the control id must fit before it is read; a bounded block that stops
            // without a terminator simply ends the run.
            if (cbData != 0 && off + 2 > cbData)
                break;
            WORD nCtrl = 0;
            // Records follow each other without padding, so an odd data length leaves the next
            // header at an odd address. Copying the fields avoids unaligned reads.
            std::memcpy(&nCtrl, pData + off, 2);
            if (nCtrl == 0)
                break;
            // A header takes 2 bytes for the control id, 2 for the message and 4 for the data
            // length, 8 in all.
            if (cbData != 0 && off + 8 > cbData)
                break;
            WORD nMsg = 0;
            DWORD cbRecord = 0;
            std::memcpy(&nMsg, pData + off + 2, 2);
            std::memcpy(&cbRecord, pData + off + 4, 4);
            const BYTE* pRecord = pData + off + 8;
            // The length is first compared on its own, because the sum could wrap: at offset 0 a
            // length of 0xFFFFFFF8 plus 8 gives 0 and would pass the second test.
            if (cbData != 0 && (cbRecord > cbData || off + 8 + cbRecord > cbData))
                break;
            // The offset moves on before the record is judged, so each "continue" below goes to
            // the next record and cannot loop on the same one. A record at 0 holding "Red" and its
            // terminator has length 4, and the next one starts at 12.
            off += 8 + cbRecord;
            UINT nSend = 0;
            // The stored codes are translated to the message numbers the controls understand. A
            // record with another code is skipped and is not an error.
            switch (nMsg) {
            case 0x1234: nSend = CBEM_INSERTITEMA; break;
            case 0x0401: nSend = LB_ADDSTRING; break;
            case 0x0403: nSend = CB_ADDSTRING; break;
            case LB_ADDSTRING: nSend = LB_ADDSTRING; break;
            case CB_ADDSTRING: nSend = CB_ADDSTRING; break;
            default: continue;
            }
            // The text must end inside its record.
            if (cbRecord == 0 || pRecord[cbRecord - 1] != '\0')
                continue;
            LRESULT r;
            const LPCSTR pszText = reinterpret_cast<LPCSTR>(pRecord);
            if (nSend == CBEM_INSERTITEMA) {
                COMBOBOXEXITEMA item;
                std::memset(&item, 0, sizeof(item));
                item.mask = CBEIF_TEXT;
                // Index -1 appends the item at the end, so the entries keep the order of the
                // records.
                item.iItem = -1;
                item.pszText = const_cast<LPSTR>(pszText);
                r = ::SendDlgItemMessageA(hWndDlg, nCtrl, nSend, 0, reinterpret_cast<LPARAM>(&item));
            } else {
                r = ::SendDlgItemMessageA(hWndDlg, nCtrl, nSend, 0, reinterpret_cast<LPARAM>(pszText));
            }
            // List and combo boxes answer -1 when they cannot take the entry. The run stops there,
            // and the initial updates are not sent.
            if (r == -1)
                return false;
        }
    }
    ::EnumChildWindows(hWndDlg, SendInitialUpdate, 0);
    return true;
}

bool CExtResDlg::ExecuteDlgInitFromResource()
{
    // Having no name or no initialisation resource is normal. The call with null data still sends
    // the initial updates and succeeds.
    if (m_lpszTemplateName == nullptr)
        return ExecuteDlgInitData(m_hWnd, nullptr, 0);
    HRSRC hRsrc = nullptr;
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_DLGINIT, m_lpszTemplateName,
                                                            nullptr, &hRsrc);
    if (hInst == nullptr || hRsrc == nullptr)
        return ExecuteDlgInitData(m_hWnd, nullptr, 0);
    HGLOBAL hData = ::LoadResource(hInst, hRsrc);
    if (hData == nullptr)
        return false;
    const BYTE* pData = static_cast<const BYTE*>(::LockResource(hData));
    // The resource size bounds the walk over the records, so a damaged block cannot lead it past
    // the end.
    const bool bResult = ExecuteDlgInitData(m_hWnd, pData, ::SizeofResource(hInst, hRsrc));
    ::FreeResource(hData);
    return bResult;
}

BOOL CExtResDlg::OnInitDialog()
{
    if (m_lpszTemplateNameRM != nullptr) {
        m_lpDialogInit = nullptr;
        // Ending the dialog here clears the modal flag while CreateDlgIndirect is still waiting
        // for the window, which then destroys it and passes on -1.
        if (!ExecuteDlgInitFromResource()) {
            EndDialog(-1);
            return FALSE;
        }
    }
    void* pSavedInit = m_lpDialogInit;
    LPCTSTR pSavedName = m_lpszTemplateName;
    // The data has already been run above. With both members null the base class finds nothing to
    // run, and list entries are not added twice. They are restored straight after the call because
    // the name is needed again, for example by the next DoModal.
    if (m_lpszTemplateNameRM != nullptr) {
        m_lpDialogInit = nullptr;
        m_lpszTemplateName = nullptr;
    }
    const BOOL bResult = CDialog::OnInitDialog();
    m_lpDialogInit = pSavedInit;
    m_lpszTemplateName = pSavedName;
    return bResult;
}

void CExtResDlg::MeasureDialogUnits()
{
    if (m_nDlgUnitsX1000 != 0 && m_nDlgUnitsY1000 != 0)
        return;
    // Mapping a square of 1000 units keeps the fraction that a single unit would lose. With a base
    // width of 6 pixels per 4 units the result is 1500, that is 1.5 pixels per unit. The values
    // are kept, so later calls do not ask the window again.
    RECT rc = {0, 0, 1000, 1000};
    if (m_hWnd != nullptr)
        ::MapDialogRect(m_hWnd, &rc);
    m_nDlgUnitsX1000 = rc.right;
    m_nDlgUnitsY1000 = rc.bottom;
}

int CExtResDlg::DialogUnitsToPixelsX(int nValue)
{
    MeasureDialogUnits();
    // MulDiv rounds to the nearest pixel: with 1500 per thousand, 7 units give 10.5 and so 11
    // pixels.
    return ::MulDiv(nValue, m_nDlgUnitsX1000, 1000);
}

int CExtResDlg::DialogUnitsToPixelsY(int nValue)
{
    MeasureDialogUnits();
    return ::MulDiv(nValue, m_nDlgUnitsY1000, 1000);
}

void CExtResDlg::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    // The bridge handles the change first, so the frame is redrawn after that has been done.
    CExtPmBridge::OnPaintManagerChanged(pChanged);
    RefreshPopupFrame(*this);
}

// ---- CExtResPP -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtResPP, CPropertyPage)

CExtResPP::CExtResPP() : m_nTemplateID(0)
{
    RegisterWithPaintManager(true);
}

CExtResPP::CExtResPP(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption)
    , m_nTemplateID(nIDTemplate)
{
    HRSRC hRsrc = nullptr;
    // The page is given the module in which the template was found. If it is found nowhere, the
    // instance set by the base class stays.
    if (HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_DIALOG,
                                                                MAKEINTRESOURCEA(nIDTemplate),
                                                                nullptr, &hRsrc))
        m_psp.hInstance = hInst;
    if (nIDCaption != 0) {
        CString s;
        if (g_ResourceManager->LoadStringDefault(s, nIDCaption)) {
            // The title pointer refers to the member string, so the text lives as long as the
            // page. A caption that cannot be loaded leaves the base class settings alone.
            m_strCaption = s;
            m_psp.pszTitle = m_strCaption;
            m_psp.dwFlags |= PSP_USETITLE;
        }
    }
    m_bFirstSetActive = TRUE;
    RegisterWithPaintManager(true);
}

CExtResPP::~CExtResPP()
{
    UninstallFromPaintManager();
}

bool CExtResPP::stat_GetPropSheetFont(CString& strFace, WORD& nSize, bool bWizard)
{
    static bool s_bAsked = false;
    static CString s_strFace;
    // The size 0xFFFF means that no font has been read. The asked flag is set before the lookup,
    // so a failed one is not tried again and later calls answer false too. The outputs are written
    // even then, so callers must test the result.
    static WORD s_nSize = 0xFFFF;
    if (!s_bAsked) {
        s_bAsked = true;
        HMODULE hComCtl = ::GetModuleHandleA("COMCTL32.DLL");
        if (hComCtl != nullptr) {
            HRSRC hRsrc = ::FindResourceExA(hComCtl, RT_DIALOG,
                                            MAKEINTRESOURCEA(bWizard ? 1020 : 1006), 1033);
            HGLOBAL hData = hRsrc != nullptr ? ::LoadResource(hComCtl, hRsrc) : nullptr;
            const DLGTEMPLATE* p = hData != nullptr
                ? static_cast<const DLGTEMPLATE*>(::LockResource(hData)) : nullptr;
            CString face;
            WORD size = 0;
            if (p != nullptr && CDialogTemplate::GetFont(p, face, size)) {
                s_strFace = face;
                s_nSize = size;
            }
        }
    }
    strFace = s_strFace;
    nSize = s_nSize;
    return s_nSize != 0xFFFF;
}

LPCDLGTEMPLATE CExtResPP::AdjustPageTemplate(LPCDLGTEMPLATE lpTemplate, bool bWizard)
{
    if (LPCVOID p = g_ResourceManager->AdjustDialogTemplate(lpTemplate, this, bWizard, 0))
        return static_cast<LPCDLGTEMPLATE>(p);
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager()) {
        if (LPARAM l = pPM->ReservedPaintC(lpTemplate, this, bWizard, 0))
            return reinterpret_cast<LPCDLGTEMPLATE>(l);
    }
    CString strSheetFace;
    WORD nSheetSize = 0;
    if (!stat_GetPropSheetFont(strSheetFace, nSheetSize, bWizard))
        return nullptr;
    CString strFace;
    WORD nSize = 0;
    // A page already in the sheet font needs no copy. Unlike SubstituteDialogFont, the code below
    // replaces any other face or size, so that all pages match the sheet.
    if (CDialogTemplate::GetFont(lpTemplate, strFace, nSize) && strFace == strSheetFace
        && nSize == nSheetSize)
        return nullptr;
    // The new template is built in a local vector because lpTemplate may point into
    // m_adjustedTemplate, if a page prepared earlier comes through again. Copying straight into
    // the member would destroy the source.
    std::vector<BYTE> copy;
    if (!CopyTemplate(lpTemplate, copy) || !SetTemplateFont(copy, strSheetFace, nSheetSize))
        return nullptr;
    m_adjustedTemplate.swap(copy);
    return reinterpret_cast<LPCDLGTEMPLATE>(m_adjustedTemplate.data());
}

void CExtResPP::PreProcessPageTemplate(PROPSHEETPAGEA& psp, BOOL bWizard)
{
    LPCDLGTEMPLATE lpTemplate = nullptr;
    // A page already given as a template in memory has no resource id, so the stored one is reset.
    if (psp.dwFlags & PSP_DLGINDIRECT) {
        lpTemplate = psp.pResource;
        m_nTemplateID = 0;
    } else {
        HRSRC hRsrc = nullptr;
        HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_DIALOG, psp.pszTemplate,
                                                                nullptr, &hRsrc);
        HGLOBAL hData = hInst != nullptr && hRsrc != nullptr ? ::LoadResource(hInst, hRsrc) : nullptr;
        lpTemplate = hData != nullptr ? static_cast<LPCDLGTEMPLATE>(::LockResource(hData)) : nullptr;
    }
    // Leaving the structure unchanged lets the property sheet look for the template in its own
    // way.
    if (lpTemplate == nullptr)
        return;
    LPCDLGTEMPLATE lpAdjusted = AdjustPageTemplate(lpTemplate, bWizard != FALSE);
    // The sheet reads this memory later, when it creates the page. It must outlast this call,
    // which is why the adjusted copy is a member and the loaded resource is not freed.
    psp.pResource = lpAdjusted != nullptr ? lpAdjusted : lpTemplate;
    psp.dwFlags |= PSP_DLGINDIRECT;
}

BOOL CExtResPP::OnInitDialog()
{
    const BOOL bResult = CPropertyPage::OnInitDialog();
    g_ResourceManager->ApplyFontToWindow(m_hWnd, 0x7FFE, true);
    return bResult;
}

void CExtResPP::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    CExtPmBridge::OnPaintManagerChanged(pChanged);
    RefreshPopupFrame(*this);
}

// ---- CExtResPS -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtResPS, CPropertySheet)

CExtResPS::CExtResPS()
{
    RegisterWithPaintManager(true);
}

CExtResPS::CExtResPS(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    CString s;
    if (g_ResourceManager->LoadStringDefault(s, nIDCaption)) {
        // The sheet header only points to the caption, so the text is held in a member.
        m_strCaption = s;
        m_psh.pszCaption = m_strCaption;
    }
    RegisterWithPaintManager(true);
}

CExtResPS::~CExtResPS()
{
    UninstallFromPaintManager();
}

// An empty hook for derived classes, called once the base class has initialised the sheet.
void CExtResPS::OnSheetCreated() {}

BOOL CExtResPS::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    // The hook runs before the font loop, so controls that a derived class adds in it receive the
    // font as well.
    OnSheetCreated();
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        g_ResourceManager->ApplyFontToWindow(h, 0x7FFE, true);
    return bResult;
}

void CExtResPS::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    CExtPmBridge::OnPaintManagerChanged(pChanged);
    RefreshPopupFrame(*this);
}
