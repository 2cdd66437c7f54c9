// CExtEditHotKeyBase: an edit that captures one keyboard accelerator instead of text. While
// it has the focus every key press with its modifiers becomes the accelerator, and the edit
// shows it with the key names of the current keyboard layout ("Strg+Umschalt+F5" on a German
// layout). Derived classes decide through the hooks whether a new accelerator is accepted.
#pragma once

#include "CExtEdit.h"

class CExtEditHotKeyBase : public CExtEditBase
{
    DECLARE_DYNCREATE(CExtEditHotKeyBase)
public:
    enum e_hot_key_flags_t
    {
        HOT_KEY_CAPTURE_TAB = 0x01, // Tab is captured as a key instead of moving the focus
    };

    CExtEditHotKeyBase();

    // ---- hooks ----
    virtual void GetEmptyAccelText(CString& strText) const;
    virtual void GetAccelText(CString& strText) const;
    virtual bool OnAccelChanging(const ACCEL& accelOld, const ACCEL& accelNew);
    virtual void OnAccelChanged();
    virtual void OnAccelDefined();
    // Backspace, Escape and Delete without modifiers clear the accelerator.
    virtual bool IsClearKey(const ACCEL& accel) const;
    // Keys that take the default modifiers when pressed without any.
    virtual bool TakesDefaultModifiers(WORD nVirtKey) const;
    // Keys whose messages are swallowed without effect.
    virtual bool IsIgnoredKey(WORD nVirtKey) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- the accelerator ----
    ACCEL* GetAccel() { return &m_accel; }
    const ACCEL* GetAccel() const { return &m_accel; }
    void SetAccel(const ACCEL& accel);
    void EmptyAccel();
    bool IsAccelDefined() const { return m_accel.key != 0; }
    bool IsAccelEmpty() const { return m_accel.key == 0 && m_accel.fVirt == 0; }
    WORD GetAccelKey() const { return m_accel.key; }
    BYTE GetAccelVirt() const { return m_accel.fVirt; }
    BYTE GetDefaultModifiers() const { return m_nDefaultModifiers; }
    void SetDefaultModifiers(BYTE nModifiers);
    bool IsTabCaptured() const { return (m_nHotKeyFlags & HOT_KEY_CAPTURE_TAB) != 0; }
    void SetTabCaptured(bool bCapture);
    void UpdateAccelText();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    BYTE m_nHotKeyFlags;
    BYTE m_nDefaultModifiers;
    ACCEL m_accel;
};

// The accelerator as text: the modifier names each followed by "+", then the key name.
CString FormatAccelText(const ACCEL& accel);
// The name of a virtual key in a keyboard layout ("Bild auf" for VK_PRIOR on a German
// layout); with bCapitalise every word starts upper-case and goes on lower-case.
CString GetKeyDisplayName(HKL hKeyboardLayout, UINT nVirtKey, LPCTSTR strSuffix, bool bCapitalise);
