// Registry store of archive images: the key holder, the integrity checksum, the key
// path of a profile section and the library version that every image records.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// Checksum of an archive image: four lanes, byte i of the stream feeding lane i mod 4,
// each lane an ELF (PJW) hash of its own bytes. The state carries over between calls.
class CExtIntegrityCheckSum
{
public:
    CExtIntegrityCheckSum();
    virtual ~CExtIntegrityCheckSum();

    void Update(const BYTE* pBytes, size_t nCount);
    // 16 upper-case hexadecimal pairs separated by single spaces (47 characters).
    std::string ToHexText() const;

    DWORD m_nLane;
    DWORD m_arrLanes[4];
};

// Holds one open registry key and closes it when destroyed.
class CExtRegistry
{
public:
    CExtRegistry();
    virtual ~CExtRegistry();

    bool Open(HKEY hRoot, LPCSTR strPath, REGSAM samDesired);
    bool Create(HKEY hRoot, LPCSTR strPath, REGSAM samDesired);
    void Close();
    HKEY GetKey() const { return m_hKey; }

    // REG_BINARY whose stored size does not exceed nBufferSize; the stored size goes to
    // *pStoredSize when given.
    bool QueryBytes(LPCSTR strName, BYTE* pBuffer, DWORD nBufferSize,
                    DWORD* pStoredSize = nullptr) const;
    bool QueryDword(LPCSTR strName, DWORD& dwValue) const;
    // REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ or REG_LINK whose stored size does not exceed
    // nBufferSize. The buffer is always zero-terminated within nBufferSize + 1 bytes:
    // callers pass a buffer one byte larger than nBufferSize.
    bool QueryString(LPCSTR strName, char* pBuffer, DWORD nBufferSize) const;
    bool SetDword(LPCSTR strName, DWORD dwValue) const;
    bool SetString(LPCSTR strName, LPCSTR strValue) const;
    bool SetBytes(LPCSTR strName, const BYTE* pBytes, DWORD nCount) const;

    HKEY m_hKey;
};

// Deletes every subkey (recursively) of an open key; true when all are gone.
bool DeleteRegistrySubkeysRecursive(HKEY hKey);

// 0x03040000, or 0x304 in the short form.
DWORD GetLibraryVersionDword(bool bShortForm = false);
// "3.4.0.0" with the given separator.
std::string GetLibraryVersionText(char chSeparator = '.');

// Name of the staging key beside a section: a complete new image is written there
// before the section itself is replaced.
std::string RegistryStagingPath(LPCSTR strKeyPath);

// The registry side of the archive store, on plain bytes. Save writes the complete new
// image to the staging key before it replaces the section, so a failure part-way keeps
// either the old image or the complete new one readable. Load reads the section (or,
// when the section is damaged and a complete staged image exists, that image); every
// stored line must have exactly its expected length and the integrity text must match.
// Images above 16 MiB are refused both ways.
bool RegistryImageSave(const BYTE* pBytes, DWORD nCount, LPCSTR strKeyPath, HKEY hRoot);
bool RegistryImageLoad(std::vector<BYTE>& image, LPCSTR strKeyPath, HKEY hRoot);
