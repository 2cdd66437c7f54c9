// CExtCustomizeCmdKeyTip: the keys that reach a command from the keyboard while key tips are
// shown ("F", "AB"): an array of virtual-key codes. The same class holds the keys the user
// has typed so far, so "does this tip begin with what was typed" compares two of them.
// The operations are inline: the command bars use them on the tips of nodes they are given.
#pragma once

#include <framework/framework.h>

#include <vector>

class CExtCustomizeCmdKeyTip : public CObject
{
    DECLARE_SERIAL(CExtCustomizeCmdKeyTip)
public:
    CExtCustomizeCmdKeyTip();
    ~CExtCustomizeCmdKeyTip() override;

    int KeyCodeGetCount() const { return static_cast<int>(m_arrKeyCodes.size()); }
    bool IsEmpty() const { return m_arrKeyCodes.empty(); }
    // The key code at a position, 0 outside the tip.
    UINT KeyCodeGetAt(int nPos) const
    {
        return (nPos >= 0 && nPos < KeyCodeGetCount()) ? m_arrKeyCodes[static_cast<size_t>(nPos)] : 0u;
    }
    void KeyCodeAppend(UINT nKey) { m_arrKeyCodes.push_back(nKey); }
    void KeyCodeRemoveAll() { m_arrKeyCodes.clear(); }
    // Sets the tip from a text: every character is one key ("AB" = 'A', 'B').
    void SetFromText(LPCSTR strText)
    {
        m_arrKeyCodes.clear();
        for (LPCSTR p = strText; p != nullptr && *p != '\0'; ++p) {
            char ch = *p;
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
            m_arrKeyCodes.push_back(static_cast<UINT>(static_cast<unsigned char>(ch)));
        }
    }
    // Whether this tip begins with the typed keys (an empty typed sequence always matches).
    bool CompareWidthKeyCodes(const CExtCustomizeCmdKeyTip& typed) const
    {
        const int nTyped = typed.KeyCodeGetCount();
        if (nTyped > KeyCodeGetCount())
            return false;
        for (int i = 0; i < nTyped; ++i)
            if (KeyCodeGetAt(i) != typed.KeyCodeGetAt(i))
                return false;
        return true;
    }
    // The keys from a position on as text (what a key-tip window shows).
    CString GetTipText(int nStartPos = 0) const
    {
        CString s;
        for (int i = nStartPos < 0 ? 0 : nStartPos; i < KeyCodeGetCount(); ++i)
            s += static_cast<char>(KeyCodeGetAt(i));
        return s;
    }

    std::vector<UINT> m_arrKeyCodes;
};
