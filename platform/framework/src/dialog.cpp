// Dialogs, dialog data exchange and dialog templates.
#include <framework/dialog.h>
#include <framework/thread.h>
#include <framework/app.h>
#include <framework/exceptions.h>
#include "uistate.h"
#include <cerrno>
#include <cfloat>
#include <cstdlib>
#include <vector>

// Runs framework dialogs from template to result and moves values between their controls and
// member variables. A dialog is created modeless through Create or CreateIndirect, or modally
// through DoModal, and both paths meet in CreateDlgIndirect. WM_INITDIALOG then leads to
// OnInitDialog, which fills the controls with UpdateData(FALSE), while OnOK reads them back with
// UpdateData(TRUE) before ending. UpdateData passes one CDataExchange through DoDataExchange,
// where DDX_ functions transfer values and DDV_ functions check them. The exchange object
// remembers the last prepared control, so a DDV_ call belongs directly after the DDX_ call for the
// same control. A failed check shows a message and throws, and UpdateData turns that into FALSE.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, &CDialog::HandleSetFont)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    // FALSE leaves the message to the dialog manager's default handling; the class's own handlers
    // are reached through the message map instead.
    if (message != WM_INITDIALOG)
        return FALSE;
    try {
        CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
        // The result of OnInitDialog goes back to the system: TRUE lets it set the default focus,
        // FALSE keeps the focus as it is. A window that is not a CDialog gets the default focus.
        if (pDlg)
            return pDlg->OnInitDialog();
        return TRUE;
    } catch (CException* e) {
        // Exceptions must not travel through the system's window code that called this procedure,
        // so they end here and count as FALSE.
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

CDialog::CDialog() {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
    // Only a numeric id can double as the help id. For a string name the value is a real pointer,
    // whose low word would mean nothing.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD((DWORD_PTR)lpszTemplateName);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_pParentWnd(pParentWnd), m_nIDHelp(nIDTemplate)
{
}

CDialog::~CDialog()
{
    // The window is destroyed only while the permanent map still ties the handle to this object,
    // so a handle owned by another object is left alone.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // PreInitDialog has to run before Default, because Default is what triggers OnInitDialog and
    // the first data exchange.
    PreInitDialog();
    return Default();  // reaches OnInitDialog through AfxDlgProc
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    OnSetFont(CFont::FromHandle((HFONT)wParam));
    return Default();
}

// Runs the template's init data first and the exchange second, so that list entries supplied by
// the init data exist before DDX functions try to select them. If either step fails, the dialog
// ends with -1 while still being created, which CreateDlgIndirect detects afterwards.
BOOL CDialog::OnInitDialog()
{
    BOOL ok;
    // Init data handed over in memory takes precedence; otherwise it is looked up under the
    // template name.
    if (m_lpDialogInit)
        ok = ExecuteDlgInit(m_lpDialogInit);
    else
        ok = ExecuteDlgInit(m_lpszTemplateName);
    if (!ok) {
        EndDialog(-1);
        return FALSE;
    }
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed exchange or validation keeps the dialog open so the user can correct the input.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    // A dialog run by RunModalLoop needs that loop stopped too, since the system's EndDialog knows
    // nothing of it. CreateDlgIndirect sets WF_CONTINUEMODAL before the window exists, so this
    // branch also works when EndDialog is called from OnInitDialog.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

// Gives the base class the first chance, then lets IsDialogMessage handle dialog keys such as Tab,
// Enter and Escape. That call also dispatches what it processes, so a TRUE result means the caller
// must not dispatch the message again.
BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    const UINT m = pMsg->message;
    const bool keyOrMouse = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    if (!keyOrMouse || !m_hWnd)
        return FALSE;
    // Input for windows outside this dialog must not be interpreted as dialog navigation.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands (not notifications) go on to the owner and then to the thread.
    if ((nCode != CN_COMMAND && (UINT)nCode != CN_UPDATE_COMMAND_UI) || nID < 0x8000 || nID >= 0xF000)
        return FALSE;
    CWnd* pOwner = GetParent();
    if (pOwner && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinThread* pThread = AfxGetThread();
    if (pThread && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FALSE;
}

// Creates the window for both modal and modeless use. Returns TRUE if the window exists, and also
// if the dialog ended itself during initialisation; in that second case no window is left, so
// callers that need one must check m_hWnd as DoModal does.
BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (!lpDialogTemplate)
        return FALSE;
    if (!hInst)
        hInst = AfxGetResourceHandle();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES |
                                             ICC_INTERNET_CLASSES | ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&icc);
    // Result and flag are set before creation because OnInitDialog runs inside the create call and
    // may already call EndDialog. Setting them later would overwrite its outcome.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    // The hook connects the new window to this object during creation, so that the early messages,
    // WM_INITDIALOG among them, reach its handlers.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
    // A FALSE result is treated as creation having failed before the object was attached. The
    // normal destruction sequence will then not run, so the final cleanup is called by hand.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    // A flag that is no longer set means EndDialog ran during creation. The finished window is
    // then destroyed here instead of being shown or entering a modal loop.
    const bool endedItself = !(m_nFlags & WF_CONTINUEMODAL);
    if (hWnd && endedItself) {
        ::DestroyWindow(hWnd);
        hWnd = nullptr;
    }
    return hWnd != nullptr || endedItself;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A help id that was set earlier is kept; only 0 is replaced by the template id.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = LOWORD((DWORD_PTR)lpszTemplateName);
    if (!pParentWnd)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    // The module that holds the template is also passed on as the instance for creating the
    // dialog.
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC hRes = ::FindResourceA(hInst, lpszTemplateName, RT_DIALOG);
    if (!hRes)
        return FALSE;
    HGLOBAL hTemplate = ::LoadResource(hInst, hRes);
    if (!hTemplate)
        return FALSE;
    auto* tmpl = static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate));
    BOOL ok = CreateDlgIndirect(tmpl, pParentWnd, hInst);
    ::FreeResource(hTemplate);
    return ok;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogInit = lpDialogInit;
    if (!pParentWnd)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, nullptr);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    // The memory stays locked for the whole creation, because the template is read through this
    // pointer.
    auto* tmpl = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hDialogTemplate));
    BOOL ok = CreateIndirect(tmpl, pParentWnd, nullptr);
    ::GlobalUnlock(hDialogTemplate);
    return ok;
}

// Stores the template for a later DoModal and creates nothing yet. Only the pointer is kept, so
// the caller's memory must stay valid until DoModal has returned. Name and handle are cleared
// because DoModal would prefer them to the pointer.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = nullptr;
    m_hDialogTemplate = nullptr;
    m_lpDialogInit = lpDialogInit;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    m_hDialogTemplate = hDialogTemplate;
    m_lpDialogTemplate = nullptr;
    m_lpszTemplateName = nullptr;
    m_pParentWnd = pParentWnd;
    return hDialogTemplate != nullptr;
}

// Removes a leftover creation hook, then determines the owner for the modal dialog. The top-level
// window stored in m_hWndTop is enabled again by PostModal, so the two calls belong together.
HWND CDialog::PreModal()
{
    AfxUnhookWindowCreate();
    return CWnd::GetSafeOwner_(m_pParentWnd->GetSafeHwnd(), &m_hWndTop);
}

void CDialog::PostModal()
{
    AfxUnhookWindowCreate();
    // A handle still present at this point is separated from the object before the dialog object
    // is reused or released.
    if (m_hWnd)
        Detach();
    if (m_hWndTop && ::IsWindow(m_hWndTop))
        ::EnableWindow(m_hWndTop, TRUE);
    m_hWndTop = nullptr;
}

// Finds the template, disables the parent, creates the dialog and runs its loop, then undoes these
// steps in a fixed order. Returns the value given to EndDialog, or -1 if the template or the
// window cannot be obtained or an exception arrives here. A template name wins over a memory
// handle, and a handle wins over a plain pointer.
INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
    HGLOBAL hTemplate = m_hDialogTemplate;
    HGLOBAL hLoaded = nullptr;
    HINSTANCE hInst = AfxGetResourceHandle();
    if (m_lpszTemplateName) {
        hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
        HRSRC hRes = ::FindResourceA(hInst, m_lpszTemplateName, RT_DIALOG);
        if (!hRes)
            return -1;
        hTemplate = hLoaded = ::LoadResource(hInst, hRes);
    }
    bool globalLocked = false;
    if (hTemplate) {
        // Resource handles and global memory handles need different lock calls. Only GlobalLock
        // needs a matching unlock, which globalLocked records for the end.
        if (hLoaded) {
            lpTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate));
        } else {
            lpTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hTemplate));
            globalLocked = true;
        }
    }
    if (!lpTemplate)
        return -1;

    HWND hWndParent = PreModal();
    BOOL bEnableParent = FALSE;
    // The parent is disabled only if it was enabled, and bEnableParent remembers that. A parent
    // already disabled by someone else, for example by another modal dialog, stays disabled
    // afterwards.
    if (hWndParent && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    try {
        // m_hWnd is tested as well because creation also reports success when OnInitDialog ended
        // the dialog and its window is already gone. The result set by EndDialog is then returned
        // without running a loop.
        if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent), hInst) && m_hWnd) {
            if (m_nFlags & WF_CONTINUEMODAL) {
                DWORD dwFlags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG)
                    dwFlags |= MLF_NOIDLEMSG;
                RunModalLoop(dwFlags);
            }
            // The dialog is hidden but not yet destroyed, so it disappears at once while the
            // parent is still being enabled.
            if (m_hWnd)
                ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (CException* e) {
        e->Delete();
        m_nModalResult = -1;
    } catch (...) {
        m_nModalResult = -1;
    }
    // The parent must be enabled before the dialog is destroyed. Otherwise the system finds no
    // enabled owner to activate and may bring another application's window to the front.
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    if (m_hWnd)
        DestroyWindow();
    PostModal();
    if (globalLocked)
        ::GlobalUnlock(hTemplate);
    if (hLoaded)
        ::FreeResource(hLoaded);
    return m_nModalResult;
}

// ---------------------------------------------------------------------------------------
// UpdateData and the exchange helpers
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    FwThreadState* st = FwGetThreadState();
    // The previous window is saved and restored, so an exchange started within another one leaves
    // the outer marking intact.
    HWND hOldLockout = st->hLockoutNotifyWindow;
    st->hLockoutNotifyWindow = m_hWnd;
    BOOL bOK = FALSE;
    try {
        DoDataExchange(&dx);
        bOK = TRUE;
    } catch (CUserException* e) {
        e->Delete();  // the user was told already
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
    st->hLockoutNotifyWindow = hOldLockout;
    return bOK;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

// Looks up the control and makes it the current one for later validation and for Fail. A missing
// id throws, which ends the whole exchange.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    if (!h)
        AfxThrowNotSupportedException();
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which resets this flag.
    m_bEditLastControl = TRUE;
    return h;
}

// Aborts the exchange by throwing, so it does not return. When saving, the focus first moves to
// the offending control, and edit text is selected so that typing replaces it.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {
CString WindowText(HWND h)
{
    CString s;
    // The reported length may exceed the real one, so ReleaseBuffer afterwards cuts the string at
    // the terminator. The extra 1 in the next call makes room for that terminator.
    int n = ::GetWindowTextLengthA(h);
    ::GetWindowTextA(h, s.GetBufferSetLength(n), n + 1);
    s.ReleaseBuffer();
    return s;
}

// Messages of failed exchanges and validations (the string table may override them).
enum : UINT {
    kIdpParseInt = 0xF110,
    kIdpParseReal = 0xF111,
    kIdpParseIntRange = 0xF112,
    kIdpParseRealRange = 0xF113,
    kIdpParseStringSize = 0xF114,
    kIdpParseUInt = 0xF116,
};

// Shows the message and aborts through Fail. A string table entry replaces the fallback text but
// receives the same arguments, so its format specifiers must match in type and order.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT nID, const char* fallback, ...)
{
    CString fmt;
    if (!fmt.LoadString(nID))
        fmt = fallback;
    va_list args;
    va_start(args, fallback);
    CString text;
    text.FormatV(fmt, args);
    va_end(args);
    AfxMessageBox(text, MB_ICONEXCLAMATION, nID);
    pDX->Fail();
}

// Accepts one decimal number with optional blanks around it: "12 " gives 12, while "", "12x" and,
// for unsigned targets, "-5" are rejected. The caller checks the range of the target type.
bool ParseLong(const CString& s, bool isSigned, long long& out)
{
    const char* p = s;
    while (*p == ' ' || *p == '\t')
        p++;
    if (!*p)
        return false;
    if (!isSigned && *p == '-')
        return false;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject
    // valid input.
    errno = 0;
    char* end = nullptr;
    out = strtoll(p, &end, 10);
    if (errno != 0 || end == p)
        return false;
    while (*end == ' ' || *end == '\t')
        end++;
    return *end == 0;
}

// Follows the same rules as ParseLong for real numbers; "1e999" is rejected because strtod reports
// overflow through errno.
bool ParseDouble(const CString& s, double& out)
{
    const char* p = s;
    while (*p == ' ' || *p == '\t')
        p++;
    if (!*p)
        return false;
    errno = 0;
    char* end = nullptr;
    out = strtod(p, &end);
    if (errno != 0 || end == p)
        return false;
    while (*end == ' ' || *end == '\t')
        end++;
    return *end == 0;
}

// Serves all integer types through long long, which is wide enough for the signed and unsigned
// 32-bit limits. The range is tested before the cast: "300" for a BYTE parses to 300, exceeds 255
// and fails instead of becoming 44. On failure the variable keeps its old value.
template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, bool isSigned)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseLong(WindowText(h), isSigned, v) || v < lo || v > hi) {
            if (isSigned)
                FailWith(pDX, kIdpParseInt, "Bitte geben Sie eine ganze Zahl ein.");
            FailWith(pDX, kIdpParseUInt, "Bitte geben Sie eine positive ganze Zahl ein.");
        }
        value = (T)v;
    } else {
        char buf[32];
        if (isSigned)
            wsprintfA(buf, "%ld", (long)value);
        else
            wsprintfA(buf, "%lu", (unsigned long)value);
        ::SetWindowTextA(h, buf);
    }
}

template <class T>
void TextReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDouble(WindowText(h), v))
            FailWith(pDX, kIdpParseReal, "Bitte geben Sie eine Zahl ein.");
        value = (T)v;
    } else {
        char buf[64];
        // The digit count hides conversion noise: 0.1f is about 0.100000001 as a double, but with
        // six digits it appears as 0.1.
        snprintf(buf, sizeof buf, "%.*g", digits, (double)value);
        ::SetWindowTextA(h, buf);
    }
}

template <class T>
void MinMaxInteger(CDataExchange* pDX, T value, T lo, T hi, bool isSigned)
{
    // Limits are inclusive and checked only when saving, so an out-of-range initial value can
    // still be displayed.
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi))
        return;
    if (isSigned)
        FailWith(pDX, kIdpParseIntRange, "Bitte geben Sie eine ganze Zahl zwischen %ld und %ld ein.", (long)lo, (long)hi);
    FailWith(pDX, kIdpParseIntRange, "Bitte geben Sie eine ganze Zahl zwischen %lu und %lu ein.", (unsigned long)lo,
             (unsigned long)hi);
}

void MinMaxReal(CDataExchange* pDX, double value, double lo, double hi, int digits)
{
    // Written as a test for being inside the range, so NaN, for which every comparison is false,
    // is reported as out of range.
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi))
        return;
    char a[64], b[64];
    snprintf(a, sizeof a, "%.*g", digits, lo);
    snprintf(b, sizeof b, "%.*g", digits, hi);
    FailWith(pDX, kIdpParseRealRange, "Bitte geben Sie eine Zahl zwischen %s und %s ein.", a, b);
}
}  // namespace

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // UpdateData runs repeatedly, but a control can be attached only once. Later passes return
    // here and leave the current control of the exchange unchanged.
    if (rControl.m_hWnd)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h))
        AfxThrowNotSupportedException();
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& v) { TextInteger(pDX, nIDC, v, 0, 255, false); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& v) { TextInteger(pDX, nIDC, v, SHRT_MIN, SHRT_MAX, true); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& v) { TextInteger(pDX, nIDC, v, INT_MIN, INT_MAX, true); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& v) { TextInteger(pDX, nIDC, v, 0, UINT_MAX, false); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& v) { TextInteger(pDX, nIDC, v, LONG_MIN, LONG_MAX, true); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& v) { TextInteger(pDX, nIDC, v, 0, ULONG_MAX, false); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& v) { TextReal(pDX, nIDC, v, FLT_DIG); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& v) { TextReal(pDX, nIDC, v, DBL_DIG); }

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(h);
    else
        ::SetWindowTextA(h, value);
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageA(h, BM_GETCHECK, 0, 0);
    else
        ::SendMessageA(h, BM_SETCHECK, (WPARAM)(value < 0 || value > 2 ? 0 : value), 0);
}

// Maps a radio group to a zero-based index; nIDC must name its first button. If the third button
// is checked the value becomes 2, and with none checked it is -1. Loading -1 clears the whole
// group.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    // The group runs from the first button to the next control with WS_GROUP.
    do {
        // Other controls inside the group, such as a label, are passed over without advancing the
        // index.
        if (::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    value = index;
            } else {
                ::SendMessageA(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            index++;
        }
        h = ::GetWindow(h, GW_HWNDNEXT);
    } while (h && !(::GetWindowLongA(h, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(h, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(h, CB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // The low two bits of the style hold the combo box type. A drop-down list has no edit
        // field, so its text is taken from the selected entry, and without a selection the value
        // is empty.
        if ((::GetWindowLongA(h, GWL_STYLE) & 3) == CBS_DROPDOWNLIST) {
            int n = (int)::SendMessageA(h, CB_GETCURSEL, 0, 0);
            value.Empty();
            if (n >= 0) {
                int len = (int)::SendMessageA(h, CB_GETLBTEXTLEN, (WPARAM)n, 0);
                ::SendMessageA(h, CB_GETLBTEXT, (WPARAM)n, (LPARAM)value.GetBufferSetLength(len));
                value.ReleaseBuffer();
            }
        } else {
            value = WindowText(h);
        }
    } else if (::SendMessageA(h, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)value) == CB_ERR) {
        ::SetWindowTextA(h, value);
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
    } else {
        int n = (int)::SendMessageA(h, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCSTR)value);
        if (n == CB_ERR)
            ::SetWindowTextA(h, value);
        else
            ::SendMessageA(h, CB_SETCURSEL, (WPARAM)n, 0);
    }
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(h, LB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(h, LB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int n = (int)::SendMessageA(h, LB_GETCURSEL, 0, 0);
        value.Empty();
        // LB_GETCURSEL gives a negative value when nothing is selected; the string then stays
        // empty.
        if (n >= 0) {
            int len = (int)::SendMessageA(h, LB_GETTEXTLEN, (WPARAM)n, 0);
            ::SendMessageA(h, LB_GETTEXT, (WPARAM)n, (LPARAM)value.GetBufferSetLength(len));
            value.ReleaseBuffer();
        }
    } else if (::SendMessageA(h, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)value) == LB_ERR) {
        ::SendMessageA(h, LB_SETCURSEL, (WPARAM)-1, 0);
    }
}

void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
    } else {
        int n = (int)::SendMessageA(h, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCSTR)value);
        ::SendMessageA(h, LB_SETCURSEL, (WPARAM)(n == LB_ERR ? -1 : n), 0);
    }
}

void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ::GetScrollPos(h, SB_CTL);
    else
        ::SetScrollPos(h, SB_CTL, value, TRUE);
}

void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageA(h, TBM_GETPOS, 0, 0);
    else
        ::SendMessageA(h, TBM_SETPOS, TRUE, value);
}

// When loading, limits how much can be typed; when saving, checks the length again. The limit is
// sent only if the last control was prepared as an edit control, so it does not apply after
// DDX_CBString.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars)
            FailWith(pDX, kIdpParseStringSize, "Bitte geben Sie nicht mehr als %d Zeichen ein.", nChars);
    } else if (pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}

void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE v, BYTE lo, BYTE hi) { MinMaxInteger<long>(pDX, v, lo, hi, true); }
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short v, short lo, short hi) { MinMaxInteger<long>(pDX, v, lo, hi, true); }
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int v, int lo, int hi) { MinMaxInteger<long>(pDX, v, lo, hi, true); }
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long v, long lo, long hi) { MinMaxInteger<long>(pDX, v, lo, hi, true); }
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT v, UINT lo, UINT hi) { MinMaxInteger<unsigned long>(pDX, v, lo, hi, false); }
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD v, DWORD lo, DWORD hi) { MinMaxInteger<unsigned long>(pDX, v, lo, hi, false); }
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float v, float lo, float hi) { MinMaxReal(pDX, v, lo, hi, FLT_DIG); }
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double v, double lo, double hi) { MinMaxReal(pDX, v, lo, hi, DBL_DIG); }

void AFXAPI DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    if (!pDX->m_bSaveAndValidate) {
        // When loading, the limits become the range of the slider prepared last. Only the second
        // message asks for a redraw, so the control is painted once.
        if (pDX->m_hWndLastControl) {
            ::SendMessageA(pDX->m_hWndLastControl, TBM_SETRANGEMIN, FALSE, (LPARAM)minVal);
            ::SendMessageA(pDX->m_hWndLastControl, TBM_SETRANGEMAX, TRUE, (LPARAM)maxVal);
        }
        return;
    }
    MinMaxInteger<unsigned long>(pDX, value, minVal, maxVal, false);
}
