// CExtButton: the toolkit's themed push button. It keeps the system button underneath
// (switched to owner-draw when subclassed) and paints every state through the current paint
// manager: hot and pressed looks with a cross-fade, clicks by mouse, Space, Enter and
// mnemonic key, user colours, a four-image icon, a tooltip, an own cursor and a drop-down
// menu. It also keeps the check state of check-box and radio styles itself, so the same class
// paints push-like check boxes and radio buttons.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>
#include <framework/menu.h>

#include "ExtAnimation.h"
#include "ExtCmdIcon.h"
#include "ExtMouseCaptureSink.h"
#include "ExtPaintControlQuery.h"

struct PAINTPUSHBUTTONDATA;

class CExtButton : public CButton, public CExtMouseCaptureSink, public CExtAnimationSingleton,
                   public CExtPmControlTextColorQuery
{
    DECLARE_DYNCREATE(CExtButton)
public:
    // State flags (GetStateFlags).
    enum e_state_flags
    {
        STATE_SHOW_FOCUS = 0x01,
        STATE_FRAME_WHEN_FLAT = 0x02,
        STATE_HOT = 0x04,
        STATE_PRESSED = 0x08,
        STATE_TRACKING = 0x10,       // the press is held (mouse capture or Space)
        STATE_KEYBOARD_PRESS = 0x20, // Space is held: the mouse is ignored
        STATE_SPLIT = 0x40,          // the menu opens from a drop-down part at the right
        STATE_MENU_SELECTS = 0x80,
    };

    CExtButton();
    ~CExtButton() override;

    // ---- own operations ----
    // The enabled state the button shows: the window's, or enabled inside an OLE control
    // shown in a designer.
    virtual bool IsEnabledLook() const;
    // A click: checkable types change their state, push types send BN_CLICKED (or open the
    // menu); both notify the parent once.
    virtual void OnClick(bool bKeyboard, bool bDropDownPart);
    // Shows the drop-down menu below the button; false without a menu.
    virtual bool TrackButtonMenu(bool bKeyboard);
    virtual bool HasMenu() const;
    virtual int GetDropDownPartWidth();
    virtual bool OnPutToPopupMenu(CObject* pParentMenu);
    // Clicks the button for its mnemonic key; true when handled.
    virtual bool OnMnemonicClick(bool bCheckAncestors);
    // Whether the upper-cased character is the button's mnemonic (its text's character after
    // '&'); with bCheckAncestors the button and its ancestors up to the first non-child
    // window must be visible and enabled.
    virtual bool IsMnemonicKey(UINT nChar, bool bCheckAncestors);
    // With bStored the default flag taken at subclassing, else whether the kept type is
    // BS_DEFPUSHBUTTON.
    virtual bool GetDefault(bool bStored = true) const;
    virtual bool IsPushButtonType() const;
    virtual bool IsCheckableType() const;
    virtual bool IsAutomaticType() const;
    virtual int GetButtonType() const;
    virtual bool IsTriStateType() const;
    virtual bool GetMenuSelectsCommand() const;
    virtual void SetMenuSelectsCommand(bool bOn);
    virtual bool GetAdoptSelectedCommand() const;
    virtual void SetAdoptSelectedCommand(bool bOn);
    virtual void SetFlat(bool bOn);
    virtual bool GetFlat() const;
    virtual bool GetFrameWhenFlat() const;
    virtual void SetFrameWhenFlat(bool bOn);
    virtual bool GetShowFocusRect() const;
    virtual void SetShowFocusRect(bool bOn);
    // The mouse went down on the button (WM_LBUTTONDOWN, WM_LBUTTONDBLCLK).
    virtual void OnButtonPressed();
    // The picture of the button into a DC: a running cross-fade step, or PaintButton through
    // an off-screen DC.
    virtual void PaintToDC(CDC& dc, bool bNoBackground, bool bMenuArea);
    virtual void PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea);
    // The last word on the paint record before the paint manager draws it (nothing here).
    virtual void AdjustPaintRecord(PAINTPUSHBUTTONDATA& data, bool bMenuArea);
    // Whether a check-box or radio type paints its check state as a mark image or a pressed
    // flat face with no focus (true here); false keeps the push-button face and only reports
    // the check state in the record.
    virtual bool PaintsCheckStateFace() const { return true; }
    // Maximum width of a tooltip whose text has several lines.
    virtual int GetTipMaxWidth(LPCTSTR strText);
    virtual void GetButtonText(CString& strText);
    virtual HFONT GetButtonFont();
    virtual void GetContentPadding(RECT& rc);
    // Caption alignment: horizontal 0 left, 1 centre, 2 right; vertical 4 top, 8 centre,
    // 0x10 bottom.
    virtual int GetCaptionAlign();
    virtual int GetIconAlign();
    virtual void GetCaptionPadding(RECT& rc);
    virtual void GetIconPadding(RECT& rc);
    // The shared popup tip window; null while the standard tooltip control is used.
    virtual CWnd* GetTipWnd();
    virtual void ShowSharedTip(CWnd* pTipWnd, const RECT& rc);

    // ---- colours (-1: the paint manager's) ----
    void SetBkColor(COLORREF clr);
    void SetTextColorDisabled(COLORREF clr);
    void SetTextColorNormal(COLORREF clr);
    void SetTextColorHover(COLORREF clr);
    void SetTextColorPressed(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBackground; }
    COLORREF GetTextColorDisabled() const { return m_clrTextDisabled; }
    COLORREF GetTextColorNormal() const { return m_clrTextNormal; }
    COLORREF GetTextColorHover() const { return m_clrTextHover; }
    COLORREF GetTextColorPressed() const { return m_clrTextPressed; }
    // The text colour set for a state (-1: none).
    COLORREF PmGetOwnTextColor(int nTextState) const override;

    // ---- cursor, icons, tooltip ----
    bool SetCursorById(UINT nID);
    HCURSOR GetButtonCursor() const { return m_hCursor; }
    // Hot (with image2), main, disabled and pressed images; each handle given is destroyed.
    void SetIcons(HICON hIcon1, HICON hIcon2 = nullptr, HICON hIcon3 = nullptr,
                  HICON hIcon4 = nullptr);
    void LoadIconsByIds(UINT nID1, UINT nID2 = 0, UINT nID3 = 0, UINT nID4 = 0, int cx = 0,
                        int cy = 0);
    void LoadIconsByNames(LPCTSTR strName1, LPCTSTR strName2 = nullptr,
                          LPCTSTR strName3 = nullptr, LPCTSTR strName4 = nullptr, int cx = 0,
                          int cy = 0);
    CExtCmdIcon& GetIcon() { return m_icon; }
    void SetTooltipText(LPCTSTR strText, bool bActivate = true);
    void SetTooltipText(const CString& strText, bool bActivate = true);
    void SetTooltipTextById(UINT nID, bool bActivate = true);
    const CString& GetTooltipText() const { return m_strToolTipText; }
    void ActivateTooltip(bool bActivate = true);
    void EnsureTooltipCtrl();
    CToolTipCtrl& GetToolTipCtrl() { return m_wndToolTip; }

    // ---- the drop-down menu ----
    CMenu& GetMenu() { return m_menu; }

    // ---- parts ----
    void GetPartRects(RECT& rcMain, RECT& rcDropDown);
    int HitTestPart(POINT pt);
    int GetPartUnderCursor();
    int GetPressedPart() const { return m_nPressedPart; }

    // ---- plain option values ----
    BYTE GetStateFlags() const { return m_nStateFlags; }
    void SetSplitDropDown(bool bOn);
    // Mnemonic flags: bit 0 mnemonic handling on, bit 1 a mnemonic click goes to the drop-down
    // part, bit 2 the mnemonic key was down when the button was subclassed.
    BYTE GetMnemonicFlags() const { return m_nMnemonicFlags; }
    void SetMnemonicFlags(BYTE nFlags) { m_nMnemonicFlags = nFlags; }
    int GetTipStyle() const { return m_nTipStyle; }
    void SetTipStyle(int nStyle) { m_nTipStyle = nStyle; }
    int GetMenuAlignment() const { return m_nMenuAlignment; }
    void SetMenuAlignment(int nAlign) { m_nMenuAlignment = nAlign; }
    int GetMenuLeftOffset() const { return m_nMenuLeftOffset; }
    void SetMenuLeftOffset(int nOffset) { m_nMenuLeftOffset = nOffset; }
    void SetIconAlignment(int nAlign) { m_nIconAlign = nAlign; }
    void SetIconMargins(int l, int t, int r, int b) { ::SetRect(&m_rcIconMargins, l, t, r, b); }
    void SetCaptionMargins(int l, int t, int r, int b) { ::SetRect(&m_rcCaptionMargins, l, t, r, b); }

    // ---- MFC operations ----
    BOOL PreTranslateMessage(MSG* pMsg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // ---- animation site and client ----
    HWND GetSiteWindow() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
    void OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind) override;
    CExtAnimationParameters* QueryAnimationParameters(int nKind) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The vertical part of the caption alignment from the window style: BS_BOTTOM 0x10,
    // BS_TOP 4, otherwise 8.
    static int VerticalCaptionAlign(DWORD dwStyle);
    // Tells the parent of a click (BN_CLICKED) and invalidates the button when it still exists
    // (the parent may destroy it in its handler).
    void NotifyClicked();
    // Whether the button sits on a control bar (it then shows no focus).
    bool IsOnControlBar() const;
    // The window that receives the commands of the button's popup, walking up through the
    // control bars that hold the button (a floating bar's mini frame gives its parent
    // frame); the low four bits of nFlags become the popup's alignment by the side the
    // first docked bar lies at (left 1, right 3, bottom 6, top or floating 4). pbInBar
    // tells that the button sits in a control bar.
    HWND FindMenuReceiver(UINT& nFlags, bool* pbInBar);
    // The menu whose items the drop-down shows: the first sub-menu of the button's menu.
    HMENU FirstSubMenu() const;
    // Draws the button as part of its open menu (the menu's combined-area painter).
    static void PaintMenuArea(LPVOID pCookie, CDC& dc, HWND hWndMenu, const RECT& rcArea);

    // The look change bracket: captures the look before (nKindFrom) and after (nKindTo) the
    // change so the difference cross-fades.
    template <class TChange>
    void AnimateChange(int nKindFrom, int nKindTo, TChange change)
    {
        const bool bAnimate = !IsAnimationSuspended();
        if (bAnimate) {
            SuspendAnimation();
            CaptureStateFrame(false, nKindFrom);
        }
        change();
        if (bAnimate) {
            CaptureStateFrame(true, nKindTo);
            ResumeAnimation();
        }
    }
    // The visibility walk of the mnemonic handling.
    bool AncestorsVisibleAndEnabled() const;
    // The caption font for painting (owned by the caller, deleted after painting).
    HFONT CreatePaintFont();
    // Fills the background of the check box and radio button (and of an idle push button).
    void PaintControlBackground(CDC& dc, const RECT& rc);
    bool HasCaptureNow() const;

    void OnMouseMoveImpl(UINT nFlags, CPoint point);
    void OnLButtonUpImpl();
    void OnCancelModeImpl();

    CMenu m_menu;
    BYTE m_nMenuImportFlags;
    int m_nMenuAlignment;
    int m_nMenuLeftOffset;
    int m_nTipStyle;
    BYTE m_nMnemonicFlags;
    int m_nIconAlign;
    RECT m_rcIconMargins;
    RECT m_rcCaptionMargins;
    int m_nFocusWithoutCaption;
    BYTE m_nDefaultFlags;
    int m_nButtonType;
    int m_nCheck;
    BYTE m_nStateFlags;
    BYTE m_nCommandFlags;
    int m_nPressedPart;
    BYTE m_nIconStyleFlags;
    HCURSOR m_hCursor;
    CToolTipCtrl m_wndToolTip;
    CExtCmdIcon m_icon;
    COLORREF m_clrBackground;
    COLORREF m_clrTextDisabled;
    COLORREF m_clrTextNormal;
    COLORREF m_clrTextHover;
    COLORREF m_clrTextPressed;
    CString m_strToolTipText;
    BYTE m_nToolTipFlags;
};
