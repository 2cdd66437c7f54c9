// CExtEditBase: the toolkit's themed single-line edit, the base of every toolkit edit. It
// adds theme colours for text and background, a cue banner shown while the edit is empty and
// unfocused, a tooltip, the standard edit commands in a toolkit context menu and through
// command routing, the clipboard keys, character entry by Alt plus keypad digits, and the
// reading and writing of a rich edit's text.
//
// CExtEdit is the themed edit of the dialogs: CExtEditBase with hover tracking and the
// themed frame in the non-client area (one frame round the edit and an attached up-down).
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include <richedit.h>
#include <richole.h>

#include "ExtEditHover.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

// The edit whose Alt+keypad entry is in progress (0 when none). Grid cells leave the Alt key
// messages of that window alone.
extern HWND g_hWndAltKeypadEntry;

class CExtEditBase : public CEdit, public CExtPmBridgeImpl, public CExtPmOwnBackgroundQuery
{
    DECLARE_DYNCREATE(CExtEditBase)
public:
    // Edit flags.
    enum e_edit_flags_t
    {
        EDIT_RICH = 0x01,            // the window is a rich edit control
        EDIT_COMMANDS = 0x02,        // context menu and edit commands
        EDIT_ALT_KEYPAD = 0x04,      // Alt+keypad character entry
        EDIT_ALT_ENTERING = 0x08,    // an Alt+keypad entry is in progress
    };

    CExtEditBase();
    ~CExtEditBase() override;

    // ---- own operations ----
    virtual bool IsEnabledLook() const;
    // The shared popup tip window; null while the edit's tooltip control serves.
    virtual CWnd* GetSharedTipWnd();
    virtual void ShowSharedTip(CWnd* pTipWnd, const RECT& rc);
    virtual COLORREF GetBkColor() const;
    virtual COLORREF GetTextColor() const;
    virtual int GetTipMaxWidth(LPCTSTR strText);

    // ---- colours (-1: the theme's) ----
    void SetBkColor(COLORREF clr);
    void SetTextColor(COLORREF clr);

    // ---- cue banner ----
    void SetCueBanner(LPCTSTR strText);
    CString GetCueBanner() const { return m_strCueBanner; }

    // ---- tooltip ----
    void SetTooltipText(LPCTSTR strText, bool bActivate = true);
    void ActivateTooltip(bool bActivate = true);
    CToolTipCtrl& GetToolTipCtrl() { return m_wndToolTip; }
    int GetTipStyle() const { return m_nTipStyle; }
    void SetTipStyle(int nStyle) { m_nTipStyle = nStyle; }

    // ---- options ----
    BYTE GetEditFlags() const { return m_nEditFlags; }
    void SetEditFlags(BYTE nFlags) { m_nEditFlags = nFlags; }
    int GetAltEntryValue() const { return m_nAltEntryValue; }

    // ---- rich edit text ----
    CString GetRichText() const;
    void SetRichText(LPCTSTR strText);

    // ---- MFC operations ----
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    HWND GetBridgeHwnd() override { return m_hWnd; }
    COLORREF PmGetOwnBackground() const override { return GetBkColor(); }

    // An IRichEditOleCallback that keeps OLE objects, drops and the rich edit's own menu out
    // of the edit; one static object serves every edit.
    class CExtNotImplRichEditOleCallBack : public IRichEditOleCallback
    {
    public:
        STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        STDMETHOD(GetNewStorage)(LPSTORAGE* lplpstg) override;
        STDMETHOD(GetInPlaceContext)(LPOLEINPLACEFRAME* lplpFrame, LPOLEINPLACEUIWINDOW* lplpDoc,
                                     LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
        STDMETHOD(ShowContainerUI)(BOOL fShow) override;
        STDMETHOD(QueryInsertObject)(LPCLSID lpclsid, LPSTORAGE lpstg, LONG cp) override;
        STDMETHOD(DeleteObject)(LPOLEOBJECT lpoleobj) override;
        STDMETHOD(QueryAcceptData)(LPDATAOBJECT lpdataobj, CLIPFORMAT* lpcfFormat, DWORD reco,
                                   BOOL fReally, HGLOBAL hMetaPict) override;
        STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) override;
        STDMETHOD(GetClipboardData)(CHARRANGE* lpchrg, DWORD reco, LPDATAOBJECT* lplpdataobj) override;
        STDMETHOD(GetDragDropEffect)(BOOL fDrag, DWORD grfKeyState, LPDWORD pdwEffect) override;
        STDMETHOD(GetContextMenu)(WORD seltype, LPOLEOBJECT lpoleobj, CHARRANGE* lpchrg,
                                  HMENU* lphmenu) override;
    };
    static CExtNotImplRichEditOleCallBack g_NotImplRichEditOleCallBack;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    // Clears the Alt+keypad entry state.
    void ResetAltEntry();
    // The Alt+keypad and clipboard key handling; true when the message is taken (lResult).
    bool HandleKeyMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    // Draws the cue banner into a DC of the client area when the edit shows it.
    void PaintCueBanner(HDC hDC);
    void OnEditContextMenu(CPoint point, LRESULT& lResult, bool& bHandled);

    BYTE m_nEditFlags;
    int m_nAltEntryValue;
    CToolTipCtrl m_wndToolTip;
    COLORREF m_clrBackground;
    COLORREF m_clrBrush;
    CBrush m_brushBackground;
    COLORREF m_clrText;
    CString m_strCueBanner;
    CString m_strToolTipText;
    BYTE m_nToolTipFlags;
    int m_nTipStyle;
};

// The frame painters of themed edits.
// The non-client frame of an edit, including an attached up-down control.
void PaintEditNcFrame(bool bEnabledLook, bool bHover, CEdit* pEdit, CExtPmBridge* pBridge, CDC& dc);
// One call of the paint manager's control-frame operation; with a null DC the window's DC.
void PaintEditFrameRect(bool bEnabledLook, bool bHover, CEdit* pEdit, CExtPmBridge* pBridge,
                        const RECT& rc, CDC* pDC);
// The frame part of WM_PRINT and WM_PRINTCLIENT.
void PrintEditWithFrame(bool bEnabledLook, bool bHover, UINT nMessage, LPARAM lFlags,
                        CEdit* pEdit, CExtPmBridge* pBridge, CDC& dc);

class CExtEdit : public CExtEditHoverT<CExtEditBase>
{
    DECLARE_DYNCREATE(CExtEdit)
public:
    CExtEdit();

    virtual void PaintEditFrame(CDC& dc);
    virtual void RedrawEditFrame();
    virtual void PaintEditFrameRect(const RECT& rc, CDC* pDC);

    void PaintNcFrame(CDC& dc) override { PaintEditFrame(dc); }
    void RedrawNcFrame() override { RedrawEditFrame(); }
    void PaintControlFrameAt(const RECT& rc, HDC hDC) override
    {
        PaintEditFrameRect(rc, hDC != nullptr ? CDC::FromHandle(hDC) : nullptr);
    }
};
