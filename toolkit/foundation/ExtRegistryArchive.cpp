/*
 * Keeps the bytes of a file in the registry and brings them back. Saving reads the whole file into
 * a byte vector and hands it to RegistryImageSave; loading lets RegistryImageLoad fill such a
 * vector and writes it to the file. BuildProfileRegistryPath makes a key path that suits both.
 * Nothing is kept between calls, and a null or empty path is refused before the registry is
 * touched.
 */
#include "ExtRegistryArchive.h"

#include <vector>

CString BuildProfileRegistryPath(LPCTSTR strSectionName, LPCTSTR strProfileName,
                                 LPCTSTR strCompanyKey, LPCTSTR strProductKey)
{
    CString strPath;
    strPath.Format("Software\\%s\\%s\\%s\\%s\\%s\\%s", strCompanyKey != nullptr ? strCompanyKey : "",
                   strProductKey != nullptr ? strProductKey : "", "ZidiZAZ", "Profiles",
                   strProfileName != nullptr ? strProfileName : "",
                   strSectionName != nullptr ? strSectionName : "");
    // A backslash inside a part stays, so the section "Bars\Main" adds two key levels.
    for (int i = 0; i < strPath.GetLength(); ++i) {
        const char ch = strPath[i];
        if (ch == '\r' || ch == '\t' || ch == '\n' || ch == '?' || ch == '*')
            strPath.SetAt(i, '_');
    }
    return strPath;
}

bool RegistryArchiveSave(CFile& file, LPCTSTR strKeyPath, HKEY hKeyRoot,
                         bool bEnableThrowExceptions)
{
    if (strKeyPath == nullptr || *strKeyPath == '\0') {
        if (bEnableThrowExceptions)
            AfxThrowUserException();
        return false;
    }
    file.SeekToBegin();
    const ULONGLONG nLength = file.GetLength();
    // The size is cast to UINT and DWORD below, so 2 GB or more is refused before memory is taken.
    if (nLength > 0x7FFFFFFFull) {
        if (bEnableThrowExceptions)
            AfxThrowUserException();
        return false;
    }
    std::vector<BYTE> image(static_cast<size_t>(nLength));
    UINT nRead = 0;
    while (nRead < image.size()) {
        const UINT n = file.Read(image.data() + nRead, static_cast<UINT>(image.size()) - nRead);
        // A file that ends early stops the loop, and the image shrinks to what was read.
        if (n == 0)
            break;
        nRead += n;
    }
    image.resize(nRead);
    // Saving never throws for a key that cannot be written: it answers false.
    return RegistryImageSave(image.data(), static_cast<DWORD>(image.size()), strKeyPath,
                             hKeyRoot);
}

bool RegistryArchiveLoad(CFile& file, LPCTSTR strKeyPath, HKEY hKeyRoot,
                         bool bEnableThrowExceptions)
{
    std::vector<BYTE> image;
    if (strKeyPath == nullptr || *strKeyPath == '\0'
        || !RegistryImageLoad(image, strKeyPath, hKeyRoot)) {
        if (bEnableThrowExceptions)
            AfxThrowUserException();
        return false;
    }
    // An empty image counts as success and leaves the file untouched.
    if (!image.empty()) {
        file.Write(image.data(), static_cast<UINT>(image.size()));
        file.SeekToBegin();
    }
    return true;
}
