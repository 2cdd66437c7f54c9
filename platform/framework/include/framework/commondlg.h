// The common dialogs (file, colour, font, print). The dialog window is attached to the
// object through the creation hook, so a derived class's message map and OnInitDialog run
// for it like for any dialog.
#pragma once
#include <framework/dialog.h>
#include <commdlg.h>
#include <vector>

// Wraps the Windows file, colour, font and print dialogs so that each can be set up, run and
// queried like a dialog object. A derived object owns the Win32 parameter structure as a public
// member that starts zeroed. The constructor takes the initial options, a caller may adjust the
// structure further, and DoModal then runs the dialog. The inline getters afterwards read the
// choices straight from that structure, so their answers mean something after a successful run.
// The base class keeps the parent window and supplies the shared initialisation and OK/Cancel
// handlers.
class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }
    BOOL OnInitDialog() override { return TRUE; }
    void OnOK() override;
    void OnCancel() override;
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

protected:
    // Runs the dialog function with the creation hook and the owner handling of a modal run.
    template <class F>
    INT_PTR RunCommon(F&& run);
};

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0);
    // Public so that callers can set members the constructor has no parameter for, such as the
    // title, before DoModal. Its lpstrFile is also what GetStartPosition walks, so it must stay
    // valid while positions are in use.
    OPENFILENAMEA m_ofn{};
    BOOL m_bOpenFileDialog;
    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // Multiple selection (OFN_ALLOWMULTISELECT): positions over the chosen files.
    POSITION GetStartPosition() const { return m_ofn.lpstrFile && *m_ofn.lpstrFile ? (POSITION)m_ofn.lpstrFile : nullptr; }
    // A position is a pointer into the text behind m_ofn.lpstrFile, as GetStartPosition shows. It
    // goes stale when that buffer is moved or refilled, so finish the loop before running the
    // dialog again.
    CString GetNextPathName(POSITION& pos) const;
    // Buffer of the chosen file name(s); large enough for multiple selections.
    std::vector<char> m_fileBuffer;

protected:
    CString m_strFilter;
    CString m_strDefExt;
    char m_szFileTitle[MAX_PATH] = "";
};

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    CHOOSECOLORA m_cc{};
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF c);
    static COLORREF* PASCAL GetSavedCustomColors();
};

class CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LPLOGFONTA lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
    CHOOSEFONTA m_cf{};
    LOGFONTA m_lf{};
    INT_PTR DoModal() override;
    void GetCurrentFont(LPLOGFONTA lplf);
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    CString GetStyleName() const { return CString(m_szStyleName); }
    // The structure counts in tenths of a point, so a 12 point choice comes back as 120.
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut; }
    BOOL IsUnderline() const { return m_lf.lfUnderline; }
    // Tests for exactly FW_BOLD (700). A heavier face of weight 800 gives FALSE here, so use
    // GetWeight for a threshold test.
    BOOL IsBold() const { return m_lf.lfWeight == FW_BOLD; }
    BOOL IsItalic() const { return m_lf.lfItalic; }

protected:
    char m_szStyleName[64] = "";
};

class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;
    PRINTDLGA m_pd{};
    INT_PTR DoModal() override;
    // The default printer without showing anything.
    BOOL GetDefaults();
    HDC CreatePrinterDC();
    // Reads the field as it stands and creates nothing, so the result is null until m_pd.hDC has
    // been filled.
    HDC GetPrinterDC() const { return m_pd.hDC; }
    LPDEVMODEA GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    int GetCopies() const;
    // There is no flag to test for this choice, because PD_ALLPAGES is zero. It is deduced from
    // the absence of both the page range and the selection flags.
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    // The page fields may hold values even when the user did not choose a range, so -1 marks that
    // case. Test PrintRange first or treat -1 as no limit.
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
};
