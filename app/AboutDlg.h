// The About box: program, maker and connected device; the device lines follow the
// adapter once a second while the box is open.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "CExtButton.h"
#include "CExtEdit.h"
#include "CExtGroupBox.h"
#include "CExtHyperLinkButton.h"
#include "ExtNcFrame.h"
#include "ExtResizableDialog.h"
#include "GdiPlusBitmap.h"
#include "StaticPlus.h"

enum
{
    IDD_ABOUTBOX = 100,
    IDC_ABOUT_GROUP_PROGRAM = 1373,
    IDC_ABOUT_GROUP_MAKER = 1374,
    IDC_ABOUT_GROUP_DEVICE = 1375,
    IDC_ABOUT_PRODUCT = 1143,
    IDC_ABOUT_LEGAL = 1144,
    IDC_ABOUT_COMPANY = 1145,
    IDC_ABOUT_VERSION = 1146,
    IDC_ABOUT_ADDRESS = 1148,
    IDC_ABOUT_WEB = 1965,
    IDC_ABOUT_MAIL = 1966,
    IDC_ABOUT_LOGO = 1151,
    IDC_ABOUT_DEVICE = 1130,
    IDS_ABOUT_WEB = 213,
    IDS_ABOUT_MAIL = 214,
    IDS_ABOUT_ADDRESS = 215,
    IDS_ABOUT_USB_ADAPTER = 247,
    IDS_ABOUT_CHIP = 248,
    IDS_ABOUT_SERIAL = 249,
    IDR_ABOUT_LOGO = 180
};

class CAboutDlg : public CExtNCW<CExtResizableDialog>
{
public:
    explicit CAboutDlg(CWnd* pParent = nullptr);
    ~CAboutDlg() override;

    enum { TIMER_REFRESH = 256, REFRESH_MS = 1000 };

    // The device group's text for the present adapter and chip.
    static CString DeviceText();
    // "Version: ...\r\nDLL-Version Telvan:  ..." from the program's and the USB library's versions.
    static CString VersionText();
    // Kills the refresh timer and ends the box like OK.
    void CloseBox();

    UINT_PTR m_nTimerId;
    CGdiPlusBitmapResource m_Logo;
    CExtGroupBox m_wndGroupProgram;
    CExtGroupBox m_wndGroupMaker;
    CExtGroupBox m_wndGroupDevice;
    CStaticPlus m_wndProduct;
    CStaticPlus m_wndLegal;
    CStaticPlus m_wndCompany;
    CStaticPlus m_wndVersion;
    CStaticPlus m_wndAddress;
    CExtHyperLinkButton m_wndWeb;
    CExtHyperLinkButton m_wndMail;
    CStaticPlus m_wndLogo;
    CExtEdit m_wndDevice;
    CExtButton m_wndOK;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    static void SetStaticText(CStaticPlus& wnd, const CString& text);
    // Caption and target of a link; highlighted by underlining, not by another colour.
    static void SetUpLink(CExtHyperLinkButton& wnd, const CString& text, LPCSTR scheme);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
