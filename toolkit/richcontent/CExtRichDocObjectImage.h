// A named image of rich documents: an owned bitmap and a byte value the host may use.
#pragma once

#include <framework/framework.h>
#include "CExtRichDocObjectBase.h"

class CExtBitmap;

class CExtRichDocObjectImage : public CExtRichDocObjectBase
{
    DECLARE_SERIAL(CExtRichDocObjectImage)
public:
    explicit CExtRichDocObjectImage(LPCSTR strName = nullptr);
    ~CExtRichDocObjectImage() override;

    // The base data, then the bitmap's (the byte value is not stored).
    void Serialize(CArchive& ar) override;
    bool IsImage() const override;
    virtual CExtBitmap* GetBitmap();
    virtual BYTE GetByteValue() const;
    virtual void SetByteValue(BYTE nValue);

    CExtRichDocObjectImage(const CExtRichDocObjectImage&) = delete;
    CExtRichDocObjectImage& operator=(const CExtRichDocObjectImage&) = delete;

private:
    CExtBitmap* m_pBitmap;
    BYTE m_nByteValue;
};
