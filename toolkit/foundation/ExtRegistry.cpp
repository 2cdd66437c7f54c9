/*
 * Stores a byte image in the registry as many short binary values spread over numbered subkeys,
 * and reads it back only if its sizes and checksum agree. Saving goes through a staging key first
 * and then rewrites the section itself; loading tries the section and falls back to the staged
 * copy. WriteImage and ReadImage do the work for either key, and both run the same checksum over
 * the lines in the same order. Each registry handle lives in a CExtRegistry whose scope closes it,
 * which matters wherever a key is deleted afterwards. The key removal helpers and the version text
 * serve the same save path.
 */
#include "ExtRegistry.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Bytes in one value and values in one subkey, so a full block holds 2048 bytes. The reader cuts
// the image by these constants too, not by the sizes recorded in the section, so changing them can
// make images stored earlier unreadable.
const DWORD kLineSize = 16;
const DWORD kBlockSize = 128;
// User-interface state is small; a stored size beyond this is not an image of ours.
const DWORD kMaxImageSize = 16u * 1024u * 1024u;

std::string BlockPath(LPCSTR strKeyPath, DWORD nLine)
{
    char strBlock[32];
    std::snprintf(strBlock, sizeof(strBlock), "block_0x%08lX",
                  static_cast<unsigned long>(nLine / kBlockSize));
    return std::string(strKeyPath) + "\\" + strBlock;
}

std::string LineName(DWORD nLine)
{
    char strName[32];
    std::snprintf(strName, sizeof(strName), "data_0x%08lX", static_cast<unsigned long>(nLine));
    return strName;
}

// Removes a key with everything below it; true when it is gone (or was never there).
bool DeleteKeyTree(HKEY hRoot, LPCSTR strPath)
{
    {
        // The inner scope closes this handle before the key is deleted below; a key deleted while
        // still open lingers until its last handle closes, and creating it again would fail
        // meanwhile.
        CExtRegistry key;
        if (!key.Open(hRoot, strPath, KEY_READ | KEY_WRITE))
            return true;
        // RegDeleteKeyA refuses a key that still has subkeys, so the tree is emptied first.
        if (!DeleteRegistrySubkeysRecursive(key.m_hKey))
            return false;
    }
    return ::RegDeleteKeyA(hRoot, strPath) == ERROR_SUCCESS;
}

bool KeyExists(HKEY hRoot, LPCSTR strPath)
{
    CExtRegistry key;
    return key.Open(hRoot, strPath, KEY_READ);
}

// Expects the target key to have been cleared by the caller, because lines left over from a longer
// image are not removed here. A false return can leave a partly written section behind.
bool WriteImage(const BYTE* pBytes, DWORD nCount, LPCSTR strKeyPath, HKEY hRoot)
{
    CExtRegistry section;
    if (!section.Create(hRoot, strKeyPath, KEY_ALL_ACCESS))
        return false;
    if (!section.SetDword("data_size", nCount))
        return false;
    CExtIntegrityCheckSum checksum;
    // The last line may be shorter: 40 bytes give lines of 16, 16 and 8. The caller's size limit
    // keeps the offset from wrapping round.
    for (DWORD nOffset = 0, nLine = 0; nOffset < nCount; nOffset += kLineSize, ++nLine) {
        const DWORD nLength = (nCount - nOffset < kLineSize) ? nCount - nOffset : kLineSize;
        CExtRegistry block;
        // Create opens the block if an earlier line has already made it, so asking for it again on
        // every line is harmless.
        if (!block.Create(hRoot, BlockPath(strKeyPath, nLine).c_str(), KEY_ALL_ACCESS))
            return false;
        if (!block.SetBytes(LineName(nLine).c_str(), pBytes + nOffset, nLength))
            return false;
        checksum.Update(pBytes + nOffset, nLength);
    }
    char strGenerator[64];
    std::snprintf(strGenerator, sizeof(strGenerator), "Zidi-ZAZ registry archiver rev. %d", 0);
    const std::string strLibrary = "Zidi-ZAZ v. " + GetLibraryVersionText('.');
    // The integrity text is written after all the lines, so a non-empty image cut off earlier
    // lacks it and ReadImage rejects it.
    return section.SetString("data_integrity", checksum.ToHexText().c_str())
        && section.SetString("data_generator", strGenerator)
        && section.SetString("library_version", strLibrary.c_str())
        && section.SetDword("data_line_size", kLineSize)
        && section.SetDword("data_block_size", kBlockSize)
        && section.SetDword("data_fmt_rev", 0);
}

// Appends to the image as it goes and checks the integrity text last, so after a false return the
// vector may hold unverified bytes; RegistryImageLoad cuts them off again.
bool ReadImage(std::vector<BYTE>& image, LPCSTR strKeyPath, HKEY hRoot)
{
    DWORD nCount = 0;
    {
        CExtRegistry section;
        if (!section.Open(hRoot, strKeyPath, KEY_READ))
            return false;
        if (!section.QueryDword("data_size", nCount))
            return false;
    }
    // An empty image has no lines, and its stored size alone makes it valid.
    if (nCount == 0)
        return true;
    // The size comes from the registry, so it is bounded before it drives the loop and the growth
    // of the vector.
    if (nCount > kMaxImageSize)
        return false;
    CExtIntegrityCheckSum checksum;
    BYTE line[kLineSize];
    for (DWORD nOffset = 0, nLine = 0; nOffset < nCount; nOffset += kLineSize, ++nLine) {
        const DWORD nExpected = (nCount - nOffset < kLineSize) ? nCount - nOffset : kLineSize;
        CExtRegistry block;
        if (!block.Open(hRoot, BlockPath(strKeyPath, nLine).c_str(), KEY_READ))
            return false;
        DWORD nStored = 0;
        if (!block.QueryBytes(LineName(nLine).c_str(), line, nExpected, &nStored))
            return false;
        if (nStored != nExpected)
            return false;
        checksum.Update(line, nExpected);
        image.insert(image.end(), line, line + nExpected);
    }
    const std::string strComputed = checksum.ToHexText();
    // The text has 47 characters. QueryString gets a size of 48, which covers the terminator, and
    // clears one byte more than that, hence 49 bytes here.
    std::vector<char> stored(strComputed.size() + 2, '\0');
    {
        CExtRegistry section;
        if (!section.Open(hRoot, strKeyPath, KEY_READ))
            return false;
        if (!section.QueryString("data_integrity", stored.data(),
                                 static_cast<DWORD>(strComputed.size() + 1)))
            return false;
    }
    return std::strcmp(stored.data(), strComputed.c_str()) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------

CExtIntegrityCheckSum::CExtIntegrityCheckSum()
    : m_nLane(0)
{
    std::memset(m_arrLanes, 0, sizeof(m_arrLanes));
}

CExtIntegrityCheckSum::~CExtIntegrityCheckSum() = default;

// The lane index carries over between calls, so the result depends only on the byte stream and not
// on how it is split. For the bytes 41 42 43 44 45 (hex), lane 0 takes 41 and 45 and ends as
// 0x455.
void CExtIntegrityCheckSum::Update(const BYTE* pBytes, size_t nCount)
{
    if (pBytes == nullptr)
        return;
    for (size_t i = 0; i < nCount; ++i) {
        DWORD lane = m_arrLanes[m_nLane];
        lane = (lane << 4) + pBytes[i];
        // Folds the top four bits back into bits 4 to 7 and then clears them, so a lane stays
        // below 0x10000000 between bytes. For example, 0x01234567 with byte 0x41 becomes
        // 0x123456B1, then 0x123456A1, and ends as 0x023456A1.
        const DWORD g = lane & 0xF0000000u;
        if (g != 0) {
            lane ^= g >> 24;
            lane ^= g;
        }
        m_arrLanes[m_nLane] = lane;
        m_nLane = (m_nLane + 1) & 3;
    }
}

std::string CExtIntegrityCheckSum::ToHexText() const
{
    std::string text;
    char pair[4];
    for (int nLane = 0; nLane < 4; ++nLane) {
        // Takes the most significant byte first, so a lane of 0x455 reads "00 00 04 55" whatever
        // the byte order in memory.
        for (int nShift = 24; nShift >= 0; nShift -= 8) {
            std::snprintf(pair, sizeof(pair), "%02X",
                          static_cast<unsigned>((m_arrLanes[nLane] >> nShift) & 0xFF));
            if (!text.empty())
                text += ' ';
            text += pair;
        }
    }
    return text;
}

// ---------------------------------------------------------------------------------------

CExtRegistry::CExtRegistry()
    : m_hKey(nullptr)
{
}

CExtRegistry::~CExtRegistry()
{
    Close();
}

void CExtRegistry::Close()
{
    if (m_hKey != nullptr)
        ::RegCloseKey(m_hKey);
    // Resetting the handle lets Close run again, as it does from the destructor, without closing
    // the key twice.
    m_hKey = nullptr;
}

bool CExtRegistry::Open(HKEY hRoot, LPCSTR strPath, REGSAM samDesired)
{
    // The held key is released before the new one is tried, so a failed call leaves the object
    // empty. For the same reason hRoot must not be the key this object holds.
    Close();
    if (strPath == nullptr)
        return false;
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(hRoot, strPath, 0, samDesired, &hKey) != ERROR_SUCCESS)
        return false;
    m_hKey = hKey;
    return true;
}

bool CExtRegistry::Create(HKEY hRoot, LPCSTR strPath, REGSAM samDesired)
{
    Close();
    if (strPath == nullptr)
        return false;
    HKEY hKey = nullptr;
    if (::RegCreateKeyExA(hRoot, strPath, 0, nullptr, REG_OPTION_NON_VOLATILE, samDesired,
                          nullptr, &hKey, nullptr)
        != ERROR_SUCCESS)
        return false;
    m_hKey = hKey;
    return true;
}

// Asks for type and size first, then reads. Nothing is put in *pStoredSize unless the whole call
// succeeds.
bool CExtRegistry::QueryBytes(LPCSTR strName, BYTE* pBuffer, DWORD nBufferSize,
                              DWORD* pStoredSize) const
{
    if (m_hKey == nullptr || pBuffer == nullptr)
        return false;
    DWORD dwType = 0, nSize = 0;
    if (::RegQueryValueExA(m_hKey, strName, nullptr, &dwType, nullptr, &nSize) != ERROR_SUCCESS)
        return false;
    if (dwType != REG_BINARY || nSize > nBufferSize)
        return false;
    // Type and size are checked again because another process may change the value between the two
    // calls.
    if (::RegQueryValueExA(m_hKey, strName, nullptr, &dwType, pBuffer, &nSize) != ERROR_SUCCESS
        || dwType != REG_BINARY || nSize > nBufferSize)
        return false;
    if (pStoredSize != nullptr)
        *pStoredSize = nSize;
    return true;
}

bool CExtRegistry::QueryDword(LPCSTR strName, DWORD& dwValue) const
{
    if (m_hKey == nullptr)
        return false;
    // Reads into a local, so dwValue keeps its old content when the value is missing or has
    // another type or size.
    DWORD dwType = 0, dwData = 0, nSize = sizeof(dwData);
    if (::RegQueryValueExA(m_hKey, strName, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwData),
                           &nSize)
            != ERROR_SUCCESS
        || dwType != REG_DWORD || nSize != sizeof(dwData))
        return false;
    dwValue = dwData;
    return true;
}

bool CExtRegistry::QueryString(LPCSTR strName, char* pBuffer, DWORD nBufferSize) const
{
    if (m_hKey == nullptr || pBuffer == nullptr)
        return false;
    DWORD dwType = 0, nSize = 0;
    if (::RegQueryValueExA(m_hKey, strName, nullptr, &dwType, nullptr, &nSize) != ERROR_SUCCESS)
        return false;
    const bool bText = dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ
                       || dwType == REG_LINK;
    if (!bText || nSize > nBufferSize)
        return false;
    // The registry may hold text without a terminator; clearing one byte beyond nBufferSize
    // ensures that there is one even when the data fills the whole size.
    std::memset(pBuffer, 0, nBufferSize + 1);
    if (::RegQueryValueExA(m_hKey, strName, nullptr, &dwType, reinterpret_cast<BYTE*>(pBuffer),
                           &nSize)
            != ERROR_SUCCESS
        || nSize > nBufferSize)
        return false;
    pBuffer[nBufferSize] = '\0';
    return true;
}

bool CExtRegistry::SetDword(LPCSTR strName, DWORD dwValue) const
{
    if (m_hKey == nullptr)
        return false;
    return ::RegSetValueExA(m_hKey, strName, 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue))
        == ERROR_SUCCESS;
}

bool CExtRegistry::SetString(LPCSTR strName, LPCSTR strValue) const
{
    if (m_hKey == nullptr || strValue == nullptr)
        return false;
    // The stored size includes the terminating zero.
    return ::RegSetValueExA(m_hKey, strName, 0, REG_SZ, reinterpret_cast<const BYTE*>(strValue),
                            static_cast<DWORD>(std::strlen(strValue) + 1))
        == ERROR_SUCCESS;
}

bool CExtRegistry::SetBytes(LPCSTR strName, const BYTE* pBytes, DWORD nCount) const
{
    if (m_hKey == nullptr)
        return false;
    return ::RegSetValueExA(m_hKey, strName, 0, REG_BINARY, pBytes, nCount) == ERROR_SUCCESS;
}

// ---------------------------------------------------------------------------------------

bool DeleteRegistrySubkeysRecursive(HKEY hKey)
{
    // Only subkeys are removed; the key itself and its own values stay. A failure stops the walk
    // at once, leaving the subkeys not yet reached.
    DWORD nSubKeys = 0, nMaxNameLength = 0;
    if (::RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &nSubKeys, &nMaxNameLength, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr)
        != ERROR_SUCCESS)
        return false;
    if (nSubKeys == 0)
        return true;
    std::vector<char> name(nMaxNameLength + 1, '\0');
    // Goes from the highest index down, so deleting a subkey does not shift the indexes of those
    // still to come.
    for (DWORD nIndex = nSubKeys; nIndex-- > 0;) {
        // The call overwrites this with the actual name length, so the full capacity, terminator
        // included, must be set again each round.
        DWORD nNameLength = nMaxNameLength + 1;
        if (::RegEnumKeyExA(hKey, nIndex, name.data(), &nNameLength, nullptr, nullptr, nullptr,
                            nullptr)
            != ERROR_SUCCESS)
            return false;
        {
            CExtRegistry sub;
            if (!sub.Open(hKey, name.data(), KEY_READ | KEY_WRITE))
                return false;
            if (!DeleteRegistrySubkeysRecursive(sub.m_hKey))
                return false;
        }
        if (::RegDeleteKeyA(hKey, name.data()) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

DWORD GetLibraryVersionDword(bool bShortForm)
{
    static std::once_flag s_once;
    static DWORD s_dwVersion = 0;
    // The version parts take one byte each, giving 0x03040000; the short form keeps the upper
    // half, 0x304.
    std::call_once(s_once, [] { s_dwVersion = (3u << 24) | (4u << 16) | (0u << 8) | 0u; });
    return bShortForm ? (s_dwVersion >> 16) : s_dwVersion;
}

std::string GetLibraryVersionText(char chSeparator)
{
    const DWORD dw = GetLibraryVersionDword(false);
    char text[64];
    std::snprintf(text, sizeof(text), "%d%c%d%c%d%c%d", static_cast<int>((dw >> 24) & 0xFF),
                  chSeparator, static_cast<int>((dw >> 16) & 0xFF), chSeparator,
                  static_cast<int>((dw >> 8) & 0xFF), chSeparator, static_cast<int>(dw & 0xFF));
    return text;
}

std::string RegistryStagingPath(LPCSTR strKeyPath)
{
    return std::string(strKeyPath != nullptr ? strKeyPath : "") + ".pending";
}

bool RegistryImageSave(const BYTE* pBytes, DWORD nCount, LPCSTR strKeyPath, HKEY hRoot)
{
    // A null pointer is accepted only together with a zero count, which saves an empty image.
    if (strKeyPath == nullptr || *strKeyPath == '\0' || (pBytes == nullptr && nCount != 0)
        || nCount > kMaxImageSize)
        return false;
    const std::string strStaging = RegistryStagingPath(strKeyPath);
    // 1. The complete new image goes to the staging key; the old section is untouched.
    if (!DeleteKeyTree(hRoot, strStaging.c_str()))
        return false;
    if (!WriteImage(pBytes, nCount, strStaging.c_str(), hRoot)) {
        // A half-written staged image is of no use, and the section has not been touched yet, so
        // loading still finds the old image.
        DeleteKeyTree(hRoot, strStaging.c_str());
        return false;
    }
    // 2. Only now the old section is replaced. Should this fail part-way, the staged
    //    image stays and the load takes it.
    if (!DeleteKeyTree(hRoot, strKeyPath))
        return false;
    // After a failure here the staged copy must stay, as it is the only complete image left. A
    // false result therefore does not mean that the old image is still in force: the next load may
    // return the new one.
    if (!WriteImage(pBytes, nCount, strKeyPath, hRoot))
        return false;
    // The result is ignored because the section is already complete. Load prefers the section to a
    // leftover staged copy, and the next save clears that copy first.
    DeleteKeyTree(hRoot, strStaging.c_str());
    return true;
}

bool RegistryImageLoad(std::vector<BYTE>& image, LPCSTR strKeyPath, HKEY hRoot)
{
    if (strKeyPath == nullptr || *strKeyPath == '\0')
        return false;
    // The image is appended to what the caller already has in the vector; each failed attempt is
    // cut back to this length, so a false return leaves the earlier content as it was.
    const size_t nStart = image.size();
    if (ReadImage(image, strKeyPath, hRoot))
        return true;
    image.resize(nStart);
    const std::string strStaging = RegistryStagingPath(strKeyPath);
    if (!KeyExists(hRoot, strStaging.c_str()))
        return false;
    if (ReadImage(image, strStaging.c_str(), hRoot))
        return true;
    image.resize(nStart);
    return false;
}
