#include <framework/profile.h>

HKEY CProfileStore::GetAppRegistryKey() const
{
    if (!IsUsable())
        return nullptr;
    CString path;
    path.Format("Software\\%s\\%s", (LPCSTR)m_strRegistryKey, (LPCSTR)m_strAppName);
    HKEY hKey = nullptr;
    DWORD disp;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                        &hKey, &disp) != ERROR_SUCCESS)
        return nullptr;
    return hKey;
}

HKEY CProfileStore::GetSectionKey(LPCSTR lpszSection) const
{
    if (lpszSection == nullptr)
        return nullptr;
    HKEY hApp = GetAppRegistryKey();
    if (hApp == nullptr)
        return nullptr;
    HKEY hKey = nullptr;
    DWORD disp;
    LONG r = RegCreateKeyExA(hApp, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                             &hKey, &disp);
    RegCloseKey(hApp);
    return r == ERROR_SUCCESS ? hKey : nullptr;
}

UINT CProfileStore::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) const
{
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return (UINT)nDefault;
    DWORD type = 0, value = 0, size = sizeof value;
    LONG r = RegQueryValueExA(hKey, lpszEntry, nullptr, &type, (LPBYTE)&value, &size);
    RegCloseKey(hKey);
    if (r != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return (UINT)nDefault;
    return value;
}

CString CProfileStore::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) const
{
    CString def(lpszDefault);
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return def;
    DWORD type = 0, size = 0;
    LONG r = RegQueryValueExA(hKey, lpszEntry, nullptr, &type, nullptr, &size);
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size > 16 * 1024 * 1024)
    {
        RegCloseKey(hKey);
        return def;
    }
    CString value;
    // Room for a terminator the stored data may lack.
    LPSTR p = value.GetBuffer((int)size + 1);
    DWORD got = size;
    r = RegQueryValueExA(hKey, lpszEntry, nullptr, &type, (LPBYTE)p, &got);
    RegCloseKey(hKey);
    if (r != ERROR_SUCCESS || got > size)
    {
        value.ReleaseBuffer(0);
        return def;
    }
    p[got] = 0;
    value.ReleaseBuffer();
    return value;
}

BOOL CProfileStore::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) const
{
    if (ppData == nullptr || pBytes == nullptr)
        return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return FALSE;
    DWORD type = 0, size = 0;
    LONG r = RegQueryValueExA(hKey, lpszEntry, nullptr, &type, nullptr, &size);
    if (r != ERROR_SUCCESS || type != REG_BINARY || size == 0 || size > 64 * 1024 * 1024)
    {
        RegCloseKey(hKey);
        return FALSE;
    }
    LPBYTE p = new (std::nothrow) BYTE[size];
    if (p == nullptr)
    {
        RegCloseKey(hKey);
        return FALSE;
    }
    DWORD got = size;
    r = RegQueryValueExA(hKey, lpszEntry, nullptr, &type, p, &got);
    RegCloseKey(hKey);
    if (r != ERROR_SUCCESS || got != size)
    {
        delete[] p;
        return FALSE;
    }
    *ppData = p;
    *pBytes = size;
    return TRUE;
}

BOOL CProfileStore::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) const
{
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return FALSE;
    DWORD v = (DWORD)nValue;
    LONG r = RegSetValueExA(hKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&v, sizeof v);
    RegCloseKey(hKey);
    return r == ERROR_SUCCESS;
}

BOOL CProfileStore::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) const
{
    if (lpszSection == nullptr)
        return FALSE;
    if (lpszEntry == nullptr)
    {
        HKEY hApp = GetAppRegistryKey();
        if (hApp == nullptr)
            return FALSE;
        BOOL ok = DeleteKeyTree(hApp, lpszSection);
        RegCloseKey(hApp);
        return ok;
    }
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return FALSE;
    LONG r;
    if (lpszValue == nullptr)
    {
        r = RegDeleteValueA(hKey, lpszEntry);
        if (r == ERROR_FILE_NOT_FOUND)
            r = ERROR_SUCCESS;
    }
    else
        r = RegSetValueExA(hKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue, (DWORD)strlen(lpszValue) + 1);
    RegCloseKey(hKey);
    return r == ERROR_SUCCESS;
}

BOOL CProfileStore::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes) const
{
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == nullptr)
        return FALSE;
    LONG r = RegSetValueExA(hKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
    RegCloseKey(hKey);
    return r == ERROR_SUCCESS;
}

BOOL AFXAPI CProfileStore::DeleteKeyTree(HKEY hParent, LPCSTR lpszSubKey)
{
    HKEY hKey = nullptr;
    LONG r = RegOpenKeyExA(hParent, lpszSubKey, 0, KEY_READ | KEY_WRITE, &hKey);
    if (r == ERROR_FILE_NOT_FOUND)
        return TRUE;
    if (r != ERROR_SUCCESS)
        return FALSE;
    char name[256];
    for (;;)
    {
        DWORD len = sizeof name;
        if (RegEnumKeyExA(hKey, 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (!DeleteKeyTree(hKey, name))
        {
            RegCloseKey(hKey);
            return FALSE;
        }
    }
    RegCloseKey(hKey);
    return RegDeleteKeyA(hParent, lpszSubKey) == ERROR_SUCCESS;
}
