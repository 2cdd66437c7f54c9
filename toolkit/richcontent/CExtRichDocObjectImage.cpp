/*
 * Wraps one heap bitmap that is created with the object, lent out by GetBitmap and deleted in the
 * destructor.
 */
#include "CExtRichDocObjectImage.h"

#include "ExtBitmap.h"
#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRichDocObjectImage, CExtRichDocObjectBase, VERSIONABLE_SCHEMA | 1)

CExtRichDocObjectImage::CExtRichDocObjectImage(LPCSTR strName)
    : CExtRichDocObjectBase(strName), m_pBitmap(new CExtBitmap), m_nByteValue(255)
{
}

CExtRichDocObjectImage::~CExtRichDocObjectImage()
{
    delete m_pBitmap;
}

void CExtRichDocObjectImage::Serialize(CArchive& ar)
{
    // The same two calls serve storing and loading, so their order is part of the archive layout.
    CExtRichDocObjectBase::Serialize(ar);
    m_pBitmap->SerializeBitmap(ar);
}

bool CExtRichDocObjectImage::IsImage() const
{
    return true;
}

CExtBitmap* CExtRichDocObjectImage::GetBitmap()
{
    return m_pBitmap;
}

BYTE CExtRichDocObjectImage::GetByteValue() const
{
    return m_nByteValue;
}

void CExtRichDocObjectImage::SetByteValue(BYTE nValue)
{
    m_nByteValue = nValue;
}
