// Resource dialogs, property pages and sheets: like the framework's, but templates,
// initialisation data and captions come through the resource manager, templates pass the
// adjustment hooks (resource manager, paint manager, property-sheet font) before creation,
// and each object follows changes of the paint manager.
#pragma once

#include <framework/framework.h>
#include <framework/dialog.h>
#include <framework/propsheet.h>

#include <vector>

#include "ExtPaintManagerHolder.h"

class CExtResDlg : public CDialog, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtResDlg)
public:
    CExtResDlg();
    explicit CExtResDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CExtResDlg(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CExtResDlg() override;

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr) override;
    BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr) override;
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                        void* lpDialogInit = nullptr) override;
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd,
                           HINSTANCE hInst) override;

    virtual LPCTSTR GetKindName() const;
    // The template to create from: the first answer of the resource manager, the paint
    // manager and the property-sheet font substitution. The result lives until the next
    // call or the object's end.
    virtual LPCDLGTEMPLATE AdjustTemplate(LPCDLGTEMPLATE lpDialogTemplate);
    virtual INT_PTR DoModalBody();
    virtual bool AllowsRtlLayout() const;

    HWND GetBridgeHwnd() override { return nullptr; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;

    int DialogUnitsToPixelsX(int nValue);
    int DialogUnitsToPixelsY(int nValue);

    // A copy of the template with the property-sheet font when the template uses
    // "MS Sans Serif" or "MS Shell Dlg" of the sheet font's size (a copy in every case;
    // empty for a template that cannot be read).
    static bool SubstituteDialogFont(LPCDLGTEMPLATE lpTemplate, std::vector<BYTE>& copy);

    // Runs dialog initialisation data (type 240) from memory: records of control id,
    // message, length and data until control id 0. cbData bounds the block (0: trust the
    // terminator). Sends WM_INITIALUPDATE to all descendants afterwards.
    static bool ExecuteDlgInitData(HWND hWndDlg, const BYTE* pData, DWORD cbData);
    bool ExecuteDlgInitFromResource();

    LPCTSTR m_lpszTemplateNameRM;

protected:
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    DECLARE_MESSAGE_MAP()

private:
    void MeasureDialogUnits();
    int m_nDlgUnitsX1000;
    int m_nDlgUnitsY1000;
    std::vector<BYTE> m_adjustedTemplate;
};

class CExtResPP : public CPropertyPage, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtResPP)
public:
    CExtResPP();
    explicit CExtResPP(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CExtResPP() override;

    BOOL OnInitDialog() override;
    void PreProcessPageTemplate(PROPSHEETPAGEA& psp, BOOL bWizard) override;
    // The page template to use, or null to keep the given one.
    virtual LPCDLGTEMPLATE AdjustPageTemplate(LPCDLGTEMPLATE lpTemplate, bool bWizard);

    HWND GetBridgeHwnd() override { return nullptr; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;

    // The font of the system's property sheets (or wizards), read once per process from the
    // common controls' own templates.
    static bool stat_GetPropSheetFont(CString& strFace, WORD& nSize, bool bWizard);

    UINT m_nTemplateID;

private:
    std::vector<BYTE> m_adjustedTemplate;
};

class CExtResPS : public CPropertySheet, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtResPS)
public:
    CExtResPS();
    explicit CExtResPS(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CExtResPS() override;

    BOOL OnInitDialog() override;
    virtual void OnSheetCreated();

    HWND GetBridgeHwnd() override { return nullptr; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
};
