// Per-user settings in the registry: HKEY_CURRENT_USER\Software\<key>\<app>\<section>.
// Without a registry key the values go nowhere and reads give the defaults.
#pragma once
#include <framework/fwstring.h>

class CProfileStore
{
public:
    CProfileStore() = default;
    CProfileStore(LPCSTR lpszRegistryKey, LPCSTR lpszAppName) : m_strRegistryKey(lpszRegistryKey), m_strAppName(lpszAppName) {}

    void SetRegistryKey(LPCSTR lpszRegistryKey) { m_strRegistryKey = lpszRegistryKey; }
    void SetAppName(LPCSTR lpszAppName) { m_strAppName = lpszAppName; }
    const CString& GetRegistryKey() const { return m_strRegistryKey; }
    const CString& GetAppName() const { return m_strAppName; }
    BOOL IsUsable() const { return !m_strRegistryKey.IsEmpty() && !m_strAppName.IsEmpty(); }

    // Opened (created) keys; the caller closes them with RegCloseKey. Null when unusable.
    HKEY GetAppRegistryKey() const;
    HKEY GetSectionKey(LPCSTR lpszSection) const;

    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) const;
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr) const;
    // *ppData is allocated with new[] and owned by the caller.
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) const;

    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) const;
    // A null value deletes the entry; a null entry deletes the whole section.
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) const;
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes) const;

    // Removes a key and everything below it.
    static BOOL AFXAPI DeleteKeyTree(HKEY hParent, LPCSTR lpszSubKey);

private:
    CString m_strRegistryKey;
    CString m_strAppName;
};
