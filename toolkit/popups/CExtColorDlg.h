// CExtColorDlg: the toolkit's modal colour chooser on dialog template 30001. A colour picker
// control whose mode the user picks from a list, red/green/blue, cyan/magenta/yellow and
// hue/saturation/luminance fields with spin buttons, and a swatch of the new over the
// current colour. The mode and the window placement are remembered in the profile when the
// caller names the section and entries. After IDOK the chosen colour is m_clrNew.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

#include "CExtButton.h"
#include "CExtColorCtrl.h"
#include "CExtComboBox.h"
#include "CExtEdit.h"
#include "CExtLabel.h"
#include "CExtSpinWnd.h"
#include "ExtNcFrame.h"
#include "ExtResizableDialog.h"

class CExtColorDlg : public CExtNCW<CExtResizableDialog>
{
public:
    typedef CExtNCW<CExtResizableDialog> CColorDlgBase;

    enum e_ids_t
    {
        IDD_EXT_COLOR_DLG = 30001,
        IDS_EXT_COLOR_RANGE = 30002,
        IDC_EXT_COLOR_PICKER = 30013,
        IDC_EXT_COLOR_MODES = 30014,
        IDC_EXT_COLOR_DIFF = 30027,
        IDC_EXT_COLOR_LABEL_COLORS = 30291,
    };
    // The nine fields in the order red, green, blue, cyan, magenta, yellow, hue,
    // saturation, luminance.
    static const UINT g_arrEditIds[9];
    static const UINT g_arrSpinIds[9];
    static const UINT g_arrLabelIds[12];

    CExtColorDlg(COLORREF clrInit, COLORREF clrNew, CWnd* pParentWnd = nullptr);
    ~CExtColorDlg() override;

    INT_PTR DoModal() override;
    virtual bool LoadColorModel();
    virtual bool SaveColorModel();

    // The colour being replaced, and the chosen colour.
    COLORREF m_clrInit;
    COLORREF m_clrNew;
    CString m_strCaption;
    CString m_strSection;
    CString m_strEntryDialogPosition;
    CString m_strEntryColorModelSelection;

    CExtSpinWnd m_arrSpins[9];
    CExtEdit m_arrEdits[9];
    CExtComboBox m_wndComboModes;
    CExtButton m_wndBtnCancel;
    CExtButton m_wndBtnOK;
    CExtLabel m_arrLabels[12];
    bool m_bDialogInitComplete;
    bool m_bUpdating;
    HICON m_hIcon;
    CExtColorCtrl m_wndPicker;
    CExtColorCtrl m_wndDiff;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    enum e_group_t
    {
        GROUP_RGB = 0,
        GROUP_CMY = 1,
        GROUP_HSL = 2,
    };
    // Writes the fields of the flagged groups from the colour and hands the colour to both
    // picker controls.
    void UpdateFields(COLORREF clr, bool bRGB, bool bCMY, bool bHSL);
    // A field of the group changed: all three read back, range-checked, and the colour and
    // the other groups updated; an out-of-range value is reported and changes nothing.
    void OnFieldChanged(int nGroup);
    // The field's value: false when the text is out of 0..255 (a text without digits is 0).
    static bool ReadFieldValue(const CString& strText, int& nValue);
};
