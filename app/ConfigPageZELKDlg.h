// The maker's register page: any register of the chip's register list (or any address)
// read and written with 8, 16 or 32 bits, the chip's one-byte commands, and three stored
// pairs of configuration words written into the chip.
#pragma once

#include "ConfigPage.h"

#include "CExtButton.h"
#include "EditReplace.h"
#include "SepComboBox.h"

enum
{
    IDD_CONFIG_ZELK = 199,
    IDC_ZELK_GROUP_REGISTER = 1941,
    IDC_ZELK_GROUP_COMMANDS = 1942,
    IDC_ZELK_GROUP_CONFIG = 1943,
    IDC_ZELK_REGISTER = 1023,
    IDC_ZELK_DATA = 1024,
    IDC_ZELK_SET1_CFG1 = 1025,
    IDC_ZELK_SET1_CFG2 = 1026,
    IDC_ZELK_SET2_CFG1 = 1027,
    IDC_ZELK_SET2_CFG2 = 1028,
    IDC_ZELK_SET3_CFG1 = 1029,
    IDC_ZELK_SET3_CFG2 = 1030,
    IDC_ZELK_READ = 1031,
    IDC_ZELK_WRITE = 1032,
    IDC_ZELK_WIDTH = 1033,
    IDC_ZELK_RCFG = 1034,
    IDC_ZELK_ADDRESS = 1035,
    IDC_ZELK_SETHWA = 1038,
    IDC_ZELK_SET1_WRITE = 1039,
    IDC_ZELK_SET2_WRITE = 1040,
    IDC_ZELK_SET3_WRITE = 1041,
    IDC_ZELK_CLRZ = 1789,
    IDC_ZELK_RESCNT = 1790,
    IDC_ZELK_RESCTL = 1791
};

// One entry of the chip's register list.
struct _STRUCT_REGISTER_ENTRY
{
    unsigned char byAddress;    // 0xFF: the free entry
    char szName[10];
    unsigned char byWidth;      // bits
    int bReadable;
    int bWritable;
    unsigned long dwMask;
};
enum { TELV_REGISTER_ENTRIES = 20, TELV_REGISTER_FREE_ENTRY = 19, TELV_REGISTER_RSV_ENTRY = 9 };
extern const _STRUCT_REGISTER_ENTRY g_RegisterList[TELV_REGISTER_ENTRIES];

class CConfigPageZELKDlg : public CConfigPage
{
public:
    explicit CConfigPageZELKDlg(CWnd* pOwner);
    ~CConfigPageZELKDlg() override;

    void UpdatePage(CTelvDoc* pDoc);
    void UpdateControlStates();
    // The table entry of the selected list item, or -1.
    int SelectedEntry();

    CCaptionBarGroupBox m_wndGroup[3];
    CSepComboBox m_wndRegister;
    CComboBox m_wndWidth;
    CEditReplace m_wndAddress;
    CEditReplace m_wndData;
    CEditReplace m_wndSet[6];
    CExtButton m_wndButton[10];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void InsertEntryItem(int position, int entry, LPCSTR name);

    afx_msg void OnRegisterChange();
    afx_msg void OnWidthChange();
    afx_msg void OnReadRegister();
    afx_msg void OnWrite();
    afx_msg void OnCommand(UINT nId);
    afx_msg void OnSetChange(UINT nId);
    afx_msg void OnSetWrite(UINT nId);
    DECLARE_MESSAGE_MAP()
};
