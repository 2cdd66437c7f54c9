// The toolkit's modal message box: a themed dialog built from a template in memory with the
// Win32 button sets and four of its own, an optional icon, the text as a label or as a
// read-only edit, a Copy button and copy keys, an optional check box "don't show again"
// whose answer is remembered in the application profile, and an optional countdown that
// presses the default button or unlocks the buttons when it runs out. ShowExtMsgBox and
// ShowExtMsgBoxByResourceIds run one like the system's MessageBox.
#pragma once

#include <framework/framework.h>
#include <framework/dialog.h>

#include "CExtEdit.h"
#include "CExtLabel.h"
#include "CExtNCSB.h"
#include "ExtBitmap.h"
#include "ExtNcFrame.h"
#include "ExtResizableDialog.h"

#include <vector>

// The toolkit's own style bits beside the Win32 MB_ ones.
#define EXT_MB_SYSTEMMODAL_TEMPLATE 0x00001000u
#define EXT_MB_DO_NOT_DISPLAY_AGAIN 0x01000000u
#define EXT_MB_DO_NOT_ASK_AGAIN 0x02000000u
#define EXT_MB_YES_TO_ALL 0x04000000u
#define EXT_MB_NO_TO_ALL 0x08000000u
#define EXT_MB_RIGHT_BUTTONS 0x10000000u
#define EXT_MB_NO_SOUND 0x20000000u
// Extended style bits.
#define EXT_MB_EX_NO_AUTO_ICON 0x01u
#define EXT_MB_EX_COPY_BUTTON 0x02u
#define EXT_MB_EX_COPY_BUTTON_FIRST 0x04u
#define EXT_MB_EX_EDIT_TEXT 0x08u
#define EXT_MB_EX_EDIT_SCROLL 0x10u
#define EXT_MB_EX_NO_COPY_KEYS 0x20u
#define EXT_MB_EX_CHECK_UNCHECKED 0x40u
#define EXT_MB_EX_F1_HELP 0x4000u

class CExtMsgBox : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNCREATE(CExtMsgBox)
public:
    // Button ids of the box beside IDOK ... IDCONTINUE.
    enum : UINT { ID_YES_TO_ALL = 14, ID_NO_TO_ALL = 15, ID_SKIP = 16, ID_SKIP_ALL = 17,
                  ID_IGNORE_ALL = 18, ID_CHECK_BOX = 19, ID_COPY = 20, ID_HELP_BUTTON = 9 };
    enum : UINT { ID_TIMER_COUNTDOWN = 678 };

    struct msgbox_button_info_t
    {
        UINT m_nID;
        CString m_strText;
    };

    explicit CExtMsgBox(HWND hWndParent = nullptr, LPCTSTR strUniqueName = nullptr);
    CExtMsgBox(HWND hWndParent, LPCTSTR strText, LPCTSTR strCaption, UINT nStyle, UINT nHelpID = 0,
               LPCTSTR strUniqueName = nullptr, UINT nExtStyle = 0);
    ~CExtMsgBox() override;

    // The profile section of the remembered answers ("ExtMsgBox").
    static CString g_strRegSectionName;

    virtual UINT GetMsgBoxStyle() const { return m_nStyle; }
    virtual void SetMsgBoxStyle(UINT nStyle) { m_nStyle = nStyle; }
    virtual UINT GetMsgBoxExtStyle() const { return m_nExtStyle; }
    virtual void SetMsgBoxExtStyle(UINT nExtStyle) { m_nExtStyle = nExtStyle; }
    virtual int GetMinTextHeight() const { return m_nMinTextHeight; }
    virtual void SetMinTextHeight(int nHeight) { m_nMinTextHeight = nHeight; }
    virtual int GetMaxTextHeight() const { return m_nMaxTextHeight; }
    virtual void SetMaxTextHeight(int nHeight) { m_nMaxTextHeight = nHeight; }
    virtual CString GetText() const { return m_strText; }
    virtual void SetText(LPCTSTR strText) { m_strText = strText != nullptr ? strText : ""; }
    virtual CString GetCaption() const { return m_strCaption; }
    virtual void SetCaption(LPCTSTR strCaption) { m_strCaption = strCaption != nullptr ? strCaption : ""; }
    virtual int GetTimeout(bool* pbKeepDisabled = nullptr) const;
    virtual void SetTimeout(int nSeconds, bool bKeepDisabled);
    virtual void AddButton(UINT nID, LPCTSTR strText, bool bDefault = false, bool bEscape = false);
    virtual void RemoveAllButtons();
    virtual CString GetDoNotShowAgainKey() const;
    virtual bool OnTimeoutTick();
    virtual void InitButtonsAndIcon();
    virtual bool CreateIconControl();
    virtual bool CreateTextControl();
    virtual bool CreateCheckBox();
    virtual bool CreateButtons();
    virtual void RecalcLayout();
    virtual bool CopyTextToClipboard();
    virtual void InvokeHelp();

    void AddButtonByStringId(UINT nID, UINT nStringID, bool bDefault = false, bool bEscape = false);
    void EndDialogWithButton(UINT nID);

    // The checksum of the remembered-answer key: the sum of position times character (as a
    // signed byte) over the text, wrapping.
    static int TextChecksum(LPCTSTR strText);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    int GetDefaultButtonID() const { return m_nDefaultButtonID; }
    int GetEscapeButtonID() const { return m_nEscapeButtonID; }
    const std::vector<msgbox_button_info_t*>& GetButtons() const { return m_arrButtons; }
    CExtBitmap& GetIcon() { return m_bmpIcon; }
    SIZE GetButtonSize() const { return m_sizeButton; }
    SIZE GetTextSize() const { return m_sizeText; }

protected:
    // The dialog template in moveable local memory (the caller frees it); raises the
    // framework's memory exception when the block cannot be had.
    HGLOBAL AllocDialogTemplate() const;
    bool IsCountdownLocking() const;
    // The key handling of the box (Enter, Esc, copy keys, F1) before the dialog's own.
    BOOL PreTranslateBoxMessage(MSG* pMsg);
    void EnableButtonsAndCheck(bool bEnable);
    // Sets the resizable dialog's option that re-themes the child controls after the
    // dialog's initialisation (both constructors).
    void RequestChildReTheming();
    CString ButtonTextOf(UINT nID) const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    CString m_strCaption;
    CString m_strText;
    CString m_strUniqueName;
    UINT m_nStyle = 0;
    UINT m_nExtStyle = 0;
    UINT m_nHelpID = 0;
    int m_nTimeout = 0;
    UINT_PTR m_nTimerID = 0;
    int m_nDefaultButtonID = -1;
    int m_nEscapeButtonID = -1;
    BYTE m_nFlags = 0;
    // An exception ended the modal run: the box answers its escape button.
    bool m_bRunFailed = false;
    std::vector<msgbox_button_info_t*> m_arrButtons;
    CExtLabel m_wndIcon;
    CExtLabel m_wndLabel;
    CExtNCSB<CExtEdit> m_wndEdit;
    SIZE m_sizeButton = {0, 0};
    SIZE m_sizeCheckBox = {0, 0};
    SIZE m_sizeText = {0, 0};
    int m_nMarginX = 8;
    int m_nMarginY = 8;
    int m_nMinButtonWidth = 50;
    int m_nMinButtonHeight = 12;
    int m_nButtonInnerMarginX = 5;
    int m_nButtonInnerMarginY = 1;
    int m_nCheckBoxExtraWidth = 14;
    int m_nButtonGap = 6;
    int m_nMinTextHeight = 32;
    int m_nMaxTextHeight = 80;
    HWND m_hWndParentBox = nullptr;
    COLORREF m_clrEditText = RGB(0, 0, 0);
    COLORREF m_clrEditBk = RGB(255, 255, 255);
    CExtBitmap m_bmpIcon;
};

// Runs the toolkit's message box and answers the id of the button that ended it (a
// remembered answer without showing anything). A null or empty caption is the program's
// name.
int ShowExtMsgBox(HWND hWndParent, LPCTSTR strText, LPCTSTR strCaption = nullptr, UINT nStyle = MB_OK,
                  UINT nHelpID = 0, LPCTSTR strUniqueName = nullptr, UINT nExtStyle = 0,
                  UINT nTimeoutSeconds = 0, bool bKeepButtonsDisabled = false,
                  const CExtBitmap* pBmpIcon = nullptr);
// The same with the text and the caption (0: the program's name) from string resources.
int ShowExtMsgBoxByResourceIds(HWND hWndParent, UINT nTextID, UINT nCaptionID = 0, UINT nStyle = MB_OK,
                               UINT nHelpID = 0, LPCTSTR strUniqueName = nullptr, UINT nExtStyle = 0,
                               UINT nTimeoutSeconds = 0, bool bKeepButtonsDisabled = false,
                               const CExtBitmap* pBmpIcon = nullptr);
