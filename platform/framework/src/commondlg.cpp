// The common dialogs.
#include <framework/commondlg.h>
#include <framework/exceptions.h>
#include <framework/lazylib.h>
#include <cstring>

// Wraps the system's file, colour, font and print dialogs in classes. The constructors fill the
// system's structure, DoModal hands the system call to RunCommon, and the getters read the results
// from the same structure afterwards. RunCommon finds the owner, hooks window creation for the
// object and cleans up after the call. DoModal returns IDOK, IDCANCEL or -1 for a failure. The
// structures point into buffers held by the object, so those buffers must stay in place while the
// structure is in use.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

BEGIN_MESSAGE_MAP(CCommonDialog, CDialog)
    ON_MESSAGE(WM_INITDIALOG, &CCommonDialog::HandleInitDialog)
END_MESSAGE_MAP()

LRESULT CCommonDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // The system's own initialisation first, then the object's.
    LRESULT r = Default();
    OnInitDialog();
    // The system's answer is returned and that of OnInitDialog is dropped, so the system's choice
    // of initial focus stands.
    return r;
}

// OK and Cancel belong to the system's dialog procedure.
void CCommonDialog::OnOK()
{
    Default();
}

void CCommonDialog::OnCancel()
{
    Default();
}

// Runs a system dialog call between the shared setup and cleanup. The callable receives the owner
// window, and its result is passed on unless an exception turns it into -1.
template <class F>
INT_PTR CCommonDialog::RunCommon(F&& run)
{
    HWND hWndTop = nullptr;
    HWND hOwner = CWnd::GetSafeOwner_(m_pParentWnd->GetSafeHwnd(), &hWndTop);
    INT_PTR result = 0;
    AfxHookWindowCreate(this);
    try {
        result = run(hOwner);
    } catch (CException* e) {
        e->Delete();
        result = -1;
    } catch (...) {
        result = -1;
    }
    AfxUnhookWindowCreate();
    // The object may still hold the handle of the dialog that has just closed. Detaching it leaves
    // the object free for another DoModal.
    if (m_hWnd)
        Detach();
    // hWndTop is set only if GetSafeOwner_ reported a window that has to be enabled again.
    if (hWndTop)
        ::EnableWindow(hWndTop, TRUE);
    return result;
}

// ---------------------------------------------------------------------------------------
CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_fileBuffer(64 * 1024, 0)
{
    // A caller may ask for a smaller structure size, but zero or a size beyond the real structure
    // falls back to the full one.
    m_ofn.lStructSize = dwSize && dwSize <= sizeof m_ofn ? dwSize : sizeof m_ofn;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    // The system writes the chosen path straight into this 65536 byte buffer. Resizing the vector
    // would leave lpstrFile dangling. A proposed name that is too long is cut to fit, with its
    // terminating zero.
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = (DWORD)m_fileBuffer.size();
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    if (lpszFileName)
        lstrcpynA(m_fileBuffer.data(), lpszFileName, (int)m_fileBuffer.size());
    if (lpszDefExt) {
        m_strDefExt = lpszDefExt;
        // Points at the member copy, so the caller's string need not outlive the constructor.
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFilter) {
        // "Text (*.txt)|*.txt|All|*.*||": bars become the zero separators.
        m_strFilter = lpszFilter;
        // The two extra characters hold the double zero that ends the list. "A|*.a" has length 5:
        // the bar at index 1 becomes zero, and zeros are put at 5 and 6.
        LPSTR p = m_strFilter.GetBuffer(m_strFilter.GetLength() + 2);
        int n = m_strFilter.GetLength();
        for (int i = 0; i < n; i++)
            if (p[i] == '|')
                p[i] = 0;
        p[n] = 0;
        p[n + 1] = 0;
        m_ofn.lpstrFilter = p;  // the buffer stays as it is: ReleaseBuffer would cut it
    }
}

INT_PTR CFileDialog::DoModal()
{
    return RunCommon([this](HWND hOwner) -> INT_PTR {
        m_ofn.hwndOwner = hOwner;
        m_ofn.hInstance = AfxGetResourceHandle();
        BOOL ok = m_bOpenFileDialog ? FwGetOpenFileNameA(&m_ofn) : FwGetSaveFileNameA(&m_ofn);
        if (ok)
            return IDOK;
        // The system returns FALSE both for Cancel and for an error; only an extended error of
        // zero means that the user cancelled.
        return FwCommDlgExtendedError() == 0 ? IDCANCEL : -1;
    });
}

CString CFileDialog::GetPathName() const
{
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == 0)
        return CString(m_ofn.lpstrFile);  // several files: the folder
    return CString(m_ofn.lpstrFile);
}

// Takes the text after the last backslash, or the whole buffer if there is none. For
// "C:\dir\a.b.txt" this gives "a.b.txt", from which GetFileExt takes "txt" and GetFileTitle "a.b".
CString CFileDialog::GetFileName() const
{
    const char* p = m_ofn.lpstrFile;
    const char* slash = strrchr(p, '\\');
    return CString(slash ? slash + 1 : p);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    const char* dot = strrchr((LPCSTR)name, '.');
    return CString(dot ? dot + 1 : "");
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    const char* dot = strrchr((LPCSTR)name, '.');
    return dot ? CString((LPCSTR)name, (int)(dot - (LPCSTR)name)) : name;
}

// The result has no closing backslash: "C:\a.txt" gives "C:".
CString CFileDialog::GetFolderPath() const
{
    const char* p = m_ofn.lpstrFile;
    const char* slash = strrchr(p, '\\');
    return slash ? CString(p, (int)(slash - p)) : CString("");
}

// pos is a pointer into the file buffer, so it is valid only until the buffer changes. For a
// buffer of "C:\d", "a.txt" and "b.txt", each ended by a zero, the calls return "C:\d\a.txt" and
// "C:\d\b.txt", and then pos is null.
CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    const char* p = reinterpret_cast<const char*>(pos);
    if (!p) {
        return CString("");
    }
    const char* base = m_ofn.lpstrFile;
    // Several files were chosen only if another string follows the first; a single choice is one
    // full path even when multiple selection is allowed.
    const bool multi = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && base[strlen(base) + 1] != 0;
    if (!multi) {
        pos = nullptr;
        return CString(base);
    }
    if (p == base)
        p += strlen(p) + 1;  // the first entry is the folder
    CString path(base);
    // A root folder such as "C:\" already ends in a backslash and must not get a second one.
    if (path.GetLength() && ((LPCSTR)path)[path.GetLength() - 1] != '\\')
        path += "\\";
    path += p;
    const char* next = p + strlen(p) + 1;
    // An empty string marks the end of the list.
    pos = *next ? (POSITION)next : nullptr;
    return path;
}

// ---------------------------------------------------------------------------------------
COLORREF* PASCAL CColorDialog::GetSavedCustomColors()
{
    // One table serves all colour dialogs in the process. The system writes the user's custom
    // colours back into it, so the next dialog shows them again.
    static COLORREF colors[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return colors;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    // Zero is black, which the dialog selects by default, so the flag is needed only for other
    // colours.
    if ((m_cc.rgbResult = clrInit) != 0)
        m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    return RunCommon([this](HWND hOwner) -> INT_PTR {
        m_cc.hwndOwner = hOwner;
        if (FwChooseColorA(&m_cc))
            return IDOK;
        return FwCommDlgExtendedError() == 0 ? IDCANCEL : -1;
    });
}

// Has an effect only while the dialog is open and leaves m_cc alone. RGB(255, 128, 0) puts 255,
// 128 and 0 into fields 706, 707 and 708.
void CColorDialog::SetCurrentColor(COLORREF c)
{
    // The colour edit fields of the full dialog.
    if (!m_hWnd)
        return;
    ::SetDlgItemInt(m_hWnd, 706, GetRValue(c), FALSE);
    ::SetDlgItemInt(m_hWnd, 707, GetGValue(c), FALSE);
    ::SetDlgItemInt(m_hWnd, 708, GetBValue(c), FALSE);
}

// ---------------------------------------------------------------------------------------
CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    m_cf.lStructSize = sizeof m_cf;
    m_cf.lpszStyle = m_szStyleName;
    m_cf.Flags = dwFlags;
    // The system reads and writes m_lf through this pointer. The caller's initial font is copied
    // into it, so that structure is never changed.
    m_cf.lpLogFont = &m_lf;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pdcPrinter) {
        m_cf.hDC = pdcPrinter->GetSafeHdc();
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal()
{
    return RunCommon([this](HWND hOwner) -> INT_PTR {
        m_cf.hwndOwner = hOwner;
        if (FwChooseFontA(&m_cf))
            return IDOK;
        return FwCommDlgExtendedError() == 0 ? IDCANCEL : -1;
    });
}

// An open dialog is asked for its present selection, which m_lf may not hold yet. Otherwise m_lf
// supplies the answer.
void CFontDialog::GetCurrentFont(LPLOGFONTA lplf)
{
    if (m_hWnd)
        ::SendMessageA(m_hWnd, WM_CHOOSEFONT_GETLOGFONT, 0, (LPARAM)lplf);
    else
        *lplf = m_lf;
}

// ---------------------------------------------------------------------------------------
CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_pd.lStructSize = sizeof m_pd;
    // Setup alone needs no device context. In the other case the system creates one in hDC, which
    // this object then owns and the destructor deletes.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    // These numbers allow pages 1 to 65535, with page 1 as the proposed range.
    m_pd.nFromPage = m_pd.nToPage = 1;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDC)
        ::DeleteDC(m_pd.hDC);
}

INT_PTR CPrintDialog::DoModal()
{
    return RunCommon([this](HWND hOwner) -> INT_PTR {
        m_pd.hwndOwner = hOwner;
        if (FwPrintDlgA(&m_pd))
            return IDOK;
        return FwCommDlgExtendedError() == 0 ? IDCANCEL : -1;
    });
}

BOOL CPrintDialog::GetDefaults()
{
    DWORD saved = m_pd.Flags;
    // PD_RETURNDEFAULT makes the system fill in the default printer without showing a dialog. The
    // old flags are put back afterwards, so a later DoModal still opens one.
    m_pd.Flags = (m_pd.Flags | PD_RETURNDEFAULT) & ~PD_RETURNDC;
    if (m_pd.hDC) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    BOOL ok = FwPrintDlgA(&m_pd);
    m_pd.Flags = saved;
    return ok;
}

// The memory comes back locked. A caller who gets a non-null pointer must call GlobalUnlock on
// hDevMode when done, as GetCopies and CreatePrinterDC do.
LPDEVMODEA CPrintDialog::GetDevMode() const
{
    return m_pd.hDevMode ? static_cast<LPDEVMODEA>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

namespace {
CString DevName(HGLOBAL hDevNames, WORD DEVNAMES::*field)
{
    if (!hDevNames)
        return CString("");
    auto* dn = static_cast<LPDEVNAMES>(::GlobalLock(hDevNames));
    // The field holds an offset from the start of the structure, counted in characters, which are
    // single bytes here. The text is copied before the unlock because the pointer is not valid
    // after it.
    CString s(reinterpret_cast<LPCSTR>(dn) + dn->*field);
    ::GlobalUnlock(hDevNames);
    return s;
}
}  // namespace

CString CPrintDialog::GetDriverName() const { return DevName(m_pd.hDevNames, &DEVNAMES::wDriverOffset); }
CString CPrintDialog::GetDeviceName() const { return DevName(m_pd.hDevNames, &DEVNAMES::wDeviceOffset); }
CString CPrintDialog::GetPortName() const { return DevName(m_pd.hDevNames, &DEVNAMES::wOutputOffset); }

int CPrintDialog::GetCopies() const
{
    // With this flag the number of copies is kept in the device mode instead of nCopies. If there
    // is no device mode, one copy is assumed.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODEA dm = GetDevMode();
        int n = dm ? dm->dmCopies : 1;
        if (m_pd.hDevMode)
            ::GlobalUnlock(m_pd.hDevMode);
        return n;
    }
    return m_pd.nCopies;
}

// The object keeps ownership of the new context: the destructor or the next call deletes it, so
// the caller must not. Without printer names the result is null and an existing context is kept.
HDC CPrintDialog::CreatePrinterDC()
{
    if (!m_pd.hDevNames)
        return nullptr;
    if (m_pd.hDC)
        ::DeleteDC(m_pd.hDC);
    CString driver = GetDriverName(), device = GetDeviceName(), port = GetPortName();
    LPDEVMODEA dm = GetDevMode();
    m_pd.hDC = ::CreateDCA(driver, device, port, dm);
    // The unlock has to wait until CreateDCA has read the device mode.
    if (m_pd.hDevMode)
        ::GlobalUnlock(m_pd.hDevMode);
    return m_pd.hDC;
}
