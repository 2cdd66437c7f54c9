/*
 * Holds a screen tip's flags, captions, texts and pictures, and clears, copies, compares and
 * stores them. Measure and Paint hand the tip to a paint manager, which can read the content back
 * by index through the PmGet methods. CreateCopy depends on the archive form, so a new field
 * belongs in Serialize as well as in Empty and AssignFromOther.
 */
#include "CExtCustomizeCmdScreenTip.h"
#include "ExtArchiveCopy.h"
#include "ExtArchiveOwned.h"

#include "ExtPaintManagerHolder.h"
#include "ExtStartup.h"

#include <framework/archive.h>

IMPLEMENT_SERIAL(CExtCustomizeCmdScreenTip, CObject, VERSIONABLE_SCHEMA | 1)

CExtCustomizeCmdScreenTip::CExtCustomizeCmdScreenTip()
    : m_dwFlags(0x1)
    , m_dwFlags2(0)
{
}

CExtCustomizeCmdScreenTip::CExtCustomizeCmdScreenTip(const CExtCustomizeCmdScreenTip& other)
    : CObject()
    , CExtPmScreenTipQuery()
    , m_dwFlags(0x1)
    , m_dwFlags2(0)
{
    // The bases are default-built, so all content comes from this call; inside a constructor it
    // runs this class's version.
    AssignFromOther(other);
}

CExtCustomizeCmdScreenTip::~CExtCustomizeCmdScreenTip()
{
    Empty();
}

void CExtCustomizeCmdScreenTip::Empty()
{
    // The same starting values as in the default constructor; the two places must agree.
    m_dwFlags = 0x1;
    m_dwFlags2 = 0;
    m_sCaptionMain.Empty();
    m_sCaptionSecondary.Empty();
    m_sTextMain.Empty();
    m_sTextSecondary.Empty();
    m_bmpMain.Empty();
    m_bmpSecondary.Empty();
}

bool CExtCustomizeCmdScreenTip::IsEmpty() const
{
    // The flag words do not count: a tip with changed flags but no text or picture is still empty.
    return m_sCaptionMain.IsEmpty() && m_sCaptionSecondary.IsEmpty() && m_sTextMain.IsEmpty()
        && m_sTextSecondary.IsEmpty() && m_bmpMain.IsEmpty() && m_bmpSecondary.IsEmpty();
}

void CExtCustomizeCmdScreenTip::AssignFromOther(const CExtCustomizeCmdScreenTip& other)
{
    if (&other == this)
        return;
    m_dwFlags = other.m_dwFlags;
    m_dwFlags2 = other.m_dwFlags2;
    m_sCaptionMain = other.m_sCaptionMain;
    m_sCaptionSecondary = other.m_sCaptionSecondary;
    m_sTextMain = other.m_sTextMain;
    m_sTextSecondary = other.m_sTextSecondary;
    m_bmpMain = other.m_bmpMain;
    m_bmpSecondary = other.m_bmpSecondary;
}

bool CExtCustomizeCmdScreenTip::IsEqual(const CExtCustomizeCmdScreenTip& other) const
{
    return m_dwFlags == other.m_dwFlags && m_dwFlags2 == other.m_dwFlags2
        && m_sCaptionMain == other.m_sCaptionMain && m_sCaptionSecondary == other.m_sCaptionSecondary
        && m_sTextMain == other.m_sTextMain && m_sTextSecondary == other.m_sTextSecondary;
}

void CExtCustomizeCmdScreenTip::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The loading branch must read in exactly this order, as the values carry no names in the
        // archive.
        ar << m_dwFlags << m_dwFlags2;
        ar << m_sCaptionMain << m_sCaptionSecondary << m_sTextMain << m_sTextSecondary;
    } else {
        ExtArchiveNoteLoad();
        ar >> m_dwFlags >> m_dwFlags2;
        ar >> m_sCaptionMain >> m_sCaptionSecondary >> m_sTextMain >> m_sTextSecondary;
    }
    // The pictures stand outside the branches because SerializeBitmap is given the archive for
    // both directions; they follow the texts either way.
    m_bmpMain.SerializeBitmap(ar);
    m_bmpSecondary.SerializeBitmap(ar);
}

CExtCustomizeCmdScreenTip* CExtCustomizeCmdScreenTip::CreateCopy() const
{
    return ExtArchiveCopy(this);
}

SIZE CExtCustomizeCmdScreenTip::Measure(CDC& dc, CExtPaintManager* pPM, CObject* pWnd)
{
    if (pPM == nullptr)
        pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    // Stays 0 x 0 when neither the caller nor the holder supplies a paint manager.
    SIZE size = {0, 0};
    if (pPM != nullptr)
        pPM->MeasureScreenTip(size, dc, this, pWnd, nullptr);
    return size;
}

void CExtCustomizeCmdScreenTip::Paint(CDC& dc, const RECT& rc, CExtPaintManager* pPM, CObject* pWnd)
{
    if (pPM == nullptr)
        pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    // Without a paint manager nothing is drawn.
    if (pPM != nullptr)
        pPM->PaintScreenTip(dc, rc, this, pWnd, nullptr);
}

LPCTSTR CExtCustomizeCmdScreenTip::PmGetScreenTipText(int nIndex) const
{
    switch (nIndex) {
    // The pointer refers to the member's own buffer, so it is good only until that text changes or
    // the tip is destroyed.
    case 0: return m_sCaptionMain;
    case 1: return m_sCaptionSecondary;
    case 2: return m_sTextMain;
    case 3: return m_sTextSecondary;
    default: return "";
    }
}

const CExtBitmap* CExtCustomizeCmdScreenTip::PmGetScreenTipImage(int nIndex) const
{
    // Indexes 0 and 1 give a non-null pointer even when the picture is empty, so a caller has to
    // test the bitmap itself.
    if (nIndex == 0)
        return &m_bmpMain;
    if (nIndex == 1)
        return &m_bmpSecondary;
    return nullptr;
}
