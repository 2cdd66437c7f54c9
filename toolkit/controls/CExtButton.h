// CExtButton: the toolkit's themed push button. Built so far: its mnemonic handling (the
// dialog's mnemonic keys click it) and the effective enabled state; painting, hover,
// animation, icons, tooltips and the drop-down menu come with the basic controls.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CExtButton : public CButton
{
    DECLARE_DYNCREATE(CExtButton)
public:
    CExtButton();
    ~CExtButton() override;

    // The enabled state the button shows: the window's, or enabled inside an OLE control
    // shown in a designer.
    virtual bool IsEnabledLook() const;
    // A click: push types send WM_COMMAND (BN_CLICKED) to the parent.
    virtual void OnClick(bool bKeyboard, bool bDropDownPart);
    // Clicks the button for its mnemonic key; true when handled.
    virtual bool OnMnemonicClick(bool bCheckAncestors);
    // Whether the upper-cased character is the button's mnemonic (its text's character after
    // '&'); with bCheckAncestors the button and its ancestors up to the first non-child
    // window must be visible and enabled.
    virtual bool IsMnemonicKey(UINT nChar, bool bCheckAncestors);
    virtual bool IsPushButtonType() const;

    // Mnemonic flags: bit 0 mnemonic handling on, bit 1 a mnemonic click goes to the drop-down
    // part, bit 2 the mnemonic key was down when the button was subclassed.
    BYTE GetMnemonicFlags() const { return m_nMnemonicFlags; }
    void SetMnemonicFlags(BYTE nFlags) { m_nMnemonicFlags = nFlags; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    // The visibility walk of the mnemonic handling.
    bool AncestorsVisibleAndEnabled() const;

    BYTE m_nMnemonicFlags;
    int m_nButtonType;
};
