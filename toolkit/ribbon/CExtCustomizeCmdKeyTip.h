// CExtCustomizeCmdKeyTip: the keys that reach a command from the keyboard while key tips are
// shown ("F", "AB"): an array of virtual-key codes. The same class holds the keys the user
// has typed so far, so "does this tip begin with what was typed" compares two of them.
// The operations are inline: the command bars use them on the tips of nodes they are given.
// Two further words (flags) are kept, copied and stored with the codes.
#pragma once

#include <framework/framework.h>

#include <vector>

class CExtCustomizeCmdKeyTip : public CObject
{
    DECLARE_SERIAL(CExtCustomizeCmdKeyTip)
public:
    CExtCustomizeCmdKeyTip();
    ~CExtCustomizeCmdKeyTip() override;
    // Copies the words and the codes of the other tip.
    CExtCustomizeCmdKeyTip& operator=(const CExtCustomizeCmdKeyTip& other)
    {
        AssignFromOther(other);
        return *this;
    }

    // The archive form: flags, second word (32 bits each), then the codes as the framework
    // stores an array (its count, then 32 bits per code).
    void Serialize(CArchive& ar) override;
    // A copy made through the archive form; null when that failed.
    virtual CExtCustomizeCmdKeyTip* CreateCopy() const;
    // Removes the codes (the words stay).
    virtual void Empty() { m_arrKeyCodes.clear(); }
    virtual bool IsEmpty() const { return m_arrKeyCodes.empty(); }
    // One code per character of the text (the character as a signed byte, widened).
    virtual void KeyCodeSetFromText(LPCSTR strText)
    {
        m_arrKeyCodes.clear();
        for (LPCSTR p = strText; p != nullptr && *p != '\0'; ++p)
            m_arrKeyCodes.push_back(static_cast<UINT>(static_cast<int>(static_cast<signed char>(*p))));
    }
    virtual void AssignFromOther(const CExtCustomizeCmdKeyTip& other)
    {
        if (&other == this)
            return;
        m_dwFlags = other.m_dwFlags;
        m_dwFlags2 = other.m_dwFlags2;
        m_arrKeyCodes = other.m_arrKeyCodes;
    }
    // The same codes in the same order (the words are not compared).
    virtual bool IsEqual(const CExtCustomizeCmdKeyTip& other) const { return m_arrKeyCodes == other.m_arrKeyCodes; }
    // The low bytes of the codes from the start index on, as characters.
    virtual CString& GetTextString(CString& sText, int nStartPos = 0) const
    {
        sText.Empty();
        for (int i = nStartPos < 0 ? 0 : nStartPos; i < KeyCodeGetCount(); ++i)
            sText += static_cast<char>(KeyCodeGetAt(i) & 0xFF);
        return sText;
    }
    virtual DWORD GetFlags() const { return m_dwFlags; }
    virtual DWORD ModifyFlags(DWORD dwAdd, DWORD dwRemove = 0)
    {
        const DWORD dwOld = m_dwFlags;
        m_dwFlags = (m_dwFlags | dwAdd) & ~dwRemove;
        return dwOld;
    }
    virtual DWORD GetFlags2() const { return m_dwFlags2; }
    virtual DWORD ModifyFlags2(DWORD dwAdd, DWORD dwRemove = 0)
    {
        const DWORD dwOld = m_dwFlags2;
        m_dwFlags2 = (m_dwFlags2 | dwAdd) & ~dwRemove;
        return dwOld;
    }

    virtual int KeyCodeGetCount() const { return static_cast<int>(m_arrKeyCodes.size()); }
    // The key code at a position, 0 outside the tip.
    virtual UINT KeyCodeGetAt(int nPos) const
    {
        return (nPos >= 0 && nPos < KeyCodeGetCount()) ? m_arrKeyCodes[static_cast<size_t>(nPos)] : 0u;
    }
    // Ignored outside the tip.
    virtual void KeyCodeSetAt(int nPos, UINT nKey)
    {
        if (nPos >= 0 && nPos < KeyCodeGetCount())
            m_arrKeyCodes[static_cast<size_t>(nPos)] = nKey;
    }
    // A position outside 0 ... count appends.
    virtual void KeyCodeInsertAt(int nPos, UINT nKey)
    {
        if (nPos < 0 || nPos > KeyCodeGetCount())
            nPos = KeyCodeGetCount();
        m_arrKeyCodes.insert(m_arrKeyCodes.begin() + nPos, nKey);
    }
    // Removes up to nCount codes from nStart on (clipped at the end); the number removed.
    virtual int KeyCodeRemoveAt(int nStart, int nCount = 1)
    {
        if (nStart < 0 || nStart >= KeyCodeGetCount() || nCount < 1)
            return 0;
        nCount = nCount < KeyCodeGetCount() - nStart ? nCount : KeyCodeGetCount() - nStart;
        m_arrKeyCodes.erase(m_arrKeyCodes.begin() + nStart, m_arrKeyCodes.begin() + nStart + nCount);
        return nCount;
    }
    virtual int KeyCodeRemoveAll()
    {
        const int n = KeyCodeGetCount();
        m_arrKeyCodes.clear();
        return n;
    }
    // Whether the first nLength codes of the other tip (all of them for -1) begin this one.
    virtual bool KeyCodeStartsWith(const CExtCustomizeCmdKeyTip& other, int nLength = -1) const
    {
        int n = other.KeyCodeGetCount();
        if (nLength >= 0) {
            if (n < nLength)
                return false;
            n = nLength;
        }
        if (KeyCodeGetCount() < n)
            return false;
        for (int i = 0; i < n; ++i)
            if (KeyCodeGetAt(i) != other.KeyCodeGetAt(i))
                return false;
        return true;
    }
    void KeyCodeAppend(UINT nKey) { KeyCodeInsertAt(-1, nKey); }

    // Sets the tip from a text the way the bars name their tips: every character is one
    // key, letters upper-cased ("ab" = 'A', 'B').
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
    bool CompareWidthKeyCodes(const CExtCustomizeCmdKeyTip& typed) const { return KeyCodeStartsWith(typed, -1); }
    // The keys from a position on as text (what a key-tip window shows).
    CString GetTipText(int nStartPos = 0) const
    {
        CString s;
        return GetTextString(s, nStartPos);
    }

    DWORD m_dwFlags = 0;
    DWORD m_dwFlags2 = 0;
    std::vector<UINT> m_arrKeyCodes;
};
