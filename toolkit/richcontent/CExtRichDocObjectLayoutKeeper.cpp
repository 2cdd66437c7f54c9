/*
 * Pairs a source text with the layout parsed from it, and keeps the two in step by passing new
 * text, loaded text included, through SetText. Of this pair the archive holds the text and the
 * format number, so loading parses the text again. One layout object serves the keeper for its
 * whole life and is cleared before each new text.
 */
#include "CExtRichDocObjectLayoutKeeper.h"

#include "ExtRichContentLayout.h"
#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRichDocObjectLayoutKeeper, CExtRichDocObjectBase, VERSIONABLE_SCHEMA | 1)

CExtRichDocObjectLayoutKeeper::CExtRichDocObjectLayoutKeeper(LPCSTR strName)
    : CExtRichDocObjectBase(strName), m_pLayout(new CExtRichContentLayout(nullptr, 0, 0))
{
}

CExtRichDocObjectLayoutKeeper::~CExtRichDocObjectLayoutKeeper()
{
    m_pLayout->Clear(true);
    m_strText.Empty();
    delete m_pLayout;
}

void CExtRichDocObjectLayoutKeeper::Serialize(CArchive& ar)
{
    CExtRichDocObjectBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strText;
        ar << static_cast<DWORD>(m_pLayout->GetDocFormat());
        return;
    }
    CString strText;
    DWORD dwFormat = 0;
    ar >> strText;
    ar >> dwFormat;
    // A keeper stores 0 to 3 (none yet, HTML, style sheet, plain text); another format is
    // no archive of ours, and its text could not be stored back as it was read.
    if (dwFormat > 3)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // The draw and rich flags are not archived, so a loaded text is parsed with both at 0.
    SetText(strText, static_cast<int>(dwFormat), 0, 0, true);
}

bool CExtRichDocObjectLayoutKeeper::IsLayoutKeeper() const
{
    return true;
}

CString CExtRichDocObjectLayoutKeeper::GetText() const
{
    return m_strText;
}

bool CExtRichDocObjectLayoutKeeper::SetText(LPCSTR strText, int nFormat, UINT nDrawTextFlags,
                                            UINT nRichFlags, bool bClear)
{
    m_pLayout->Clear(bClear);
    m_strText.Empty();
    if (strText != nullptr && *strText != '\0') {
        // The copy is made before parsing, so GetText returns the new text even when ParseText
        // reports failure.
        m_strText = strText;
        return m_pLayout->ParseText(m_strText, nFormat, nDrawTextFlags, nRichFlags, bClear);
    }
    m_pLayout->SetDocFormat(nFormat);
    return true;
}

CExtRichContentLayout* CExtRichDocObjectLayoutKeeper::GetLayout() const
{
    return m_pLayout;
}
