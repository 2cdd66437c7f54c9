// A named rich document kept for other documents: a style sheet that "link" elements and the
// default style sheet name, or any other text with its parsed layout.
#pragma once

#include <framework/framework.h>
#include "CExtRichDocObjectBase.h"

class CExtRichContentLayout;

class CExtRichDocObjectLayoutKeeper : public CExtRichDocObjectBase
{
    DECLARE_SERIAL(CExtRichDocObjectLayoutKeeper)
public:
    explicit CExtRichDocObjectLayoutKeeper(LPCSTR strName = nullptr);
    ~CExtRichDocObjectLayoutKeeper() override;

    // The base data, the source text and the layout's document format.
    void Serialize(CArchive& ar) override;
    bool IsLayoutKeeper() const override;
    virtual CString GetText() const;
    // The text parsed into the layout in the format; an empty text only sets the format.
    virtual bool SetText(LPCSTR strText, int nFormat, UINT nDrawTextFlags, UINT nRichFlags,
                         bool bClear);
    virtual CExtRichContentLayout* GetLayout() const;

    CExtRichDocObjectLayoutKeeper(const CExtRichDocObjectLayoutKeeper&) = delete;
    CExtRichDocObjectLayoutKeeper& operator=(const CExtRichDocObjectLayoutKeeper&) = delete;

private:
    CString m_strText;
    CExtRichContentLayout* m_pLayout;
};
