/*
 * Stores and loads a key tip as two flag words followed by a counted run of 32-bit key codes, and
 * clones a tip by way of that same archive form.
 */
#include "CExtCustomizeCmdKeyTip.h"

#include "ExtArchiveCopy.h"
#include "ExtArchiveOwned.h"
#include "ExtStartup.h"

#include <framework/archive.h>

IMPLEMENT_SERIAL(CExtCustomizeCmdKeyTip, CObject, VERSIONABLE_SCHEMA | 1)

CExtCustomizeCmdKeyTip::CExtCustomizeCmdKeyTip() = default;

CExtCustomizeCmdKeyTip::~CExtCustomizeCmdKeyTip()
{
    m_arrKeyCodes.clear();
}

void CExtCustomizeCmdKeyTip::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_dwFlags << m_dwFlags2;
        ar.WriteCount(m_arrKeyCodes.size());
        for (UINT nKey : m_arrKeyCodes)
            ar << static_cast<DWORD>(nKey);
        return;
    }
    ExtArchiveNoteLoad();
    ar >> m_dwFlags >> m_dwFlags2;
    const DWORD_PTR nCount = ar.ReadCount();
    m_arrKeyCodes.clear();
    // The count comes from the archive, so the room reserved up front stops at 65536 codes; a
    // larger count still loads, with the array growing as the codes arrive.
    m_arrKeyCodes.reserve(nCount < 0x10000 ? nCount : 0x10000);
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        DWORD dw = 0;
        ar >> dw;
        m_arrKeyCodes.push_back(dw);
    }
}

CExtCustomizeCmdKeyTip* CExtCustomizeCmdKeyTip::CreateCopy() const
{
    return ExtArchiveCopy(this);
}
