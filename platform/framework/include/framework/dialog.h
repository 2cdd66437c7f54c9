// Dialogs: modal and modeless, from resource templates or templates in memory, with their
// initialisation data (resource type 240) and data exchange; dialog templates.
#pragma once
#include <framework/wnd.h>
#include <framework/dlgdata.h>

// RunModalLoop flags
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// Resource type of dialog initialisation data.
#define RT_DLGINIT MAKEINTRESOURCEA(240)

// The dialog procedure of every framework dialog and page: OnInitDialog on WM_INITDIALOG.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                                void* lpDialogInit = nullptr);
    virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);
    // Modal
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr, void* lpDialogInit = nullptr);
    BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // Operations
    void MapDialogRect(LPRECT r) const { ::MapDialogRect(m_hWnd, r); }
    void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* pCtl) { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pCtl->GetSafeHwnd(), 1); }
    void SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0); }
    void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

    // Overridables
    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont*) {}
    virtual void OnOK();
    virtual void OnCancel();
    virtual void PreInitDialog() {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Creates the window from a template in memory with AfxDlgProc; TRUE also when the
    // dialog ended itself during initialisation (then there is no window).
    virtual BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    // The owner of a modal run (disabling the top-level window when needed) and its end.
    HWND PreModal();
    void PostModal();

    LPCTSTR m_lpszTemplateName = nullptr;    // resource name or MAKEINTRESOURCE id
    HGLOBAL m_hDialogTemplate = nullptr;     // template in a memory block
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    void* m_lpDialogInit = nullptr;          // initialisation data in memory
    CWnd* m_pParentWnd = nullptr;
    HWND m_hWndTop = nullptr;
    UINT m_nIDHelp = 0;

    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg LRESULT HandleSetFont(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// A dialog template in a memory block: reads and changes the font of classic and extended
// templates. Sizes are in bytes.
class CDialogTemplate {
public:
    explicit CDialogTemplate(const DLGTEMPLATE* pTemplate = nullptr);
    explicit CDialogTemplate(HGLOBAL hTemplate);
    ~CDialogTemplate();

    HGLOBAL m_hTemplate = nullptr;
    DWORD m_dwTemplateSize = 0;
    BOOL m_bSystemFont = FALSE;

    BOOL Load(LPCTSTR lpDialogTemplateID);
    BOOL SetTemplate(const DLGTEMPLATE* pTemplate, UINT cb);
    HGLOBAL Detach();
    BOOL HasFont() const;
    BOOL SetFont(LPCTSTR lpFaceName, WORD nFontSize);
    BOOL GetFont(CString& strFaceName, WORD& nFontSize) const;
    void GetSizeInDialogUnits(SIZE* pSize) const;
    void GetSizeInPixels(SIZE* pSize) const;

    static BOOL AFX_CDECL GetFont(const DLGTEMPLATE* pTemplate, CString& strFaceName, WORD& nFontSize);
    static BOOL AFX_CDECL IsDialogEx(const DLGTEMPLATE* pTemplate)
    { return reinterpret_cast<const WORD*>(pTemplate)[1] == 0xFFFF; }
    static BOOL AFX_CDECL HasFont(const DLGTEMPLATE* pTemplate);
    // Total size of a well-formed template (header and items); 0 when it cannot be read.
    static UINT AFX_CDECL GetTemplateSize(const DLGTEMPLATE* pTemplate, UINT cbMax = 0x10000);
};
