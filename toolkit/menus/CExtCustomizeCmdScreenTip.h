// CExtCustomizeCmdScreenTip: the content of a screen tip, the large tip of a command: a main
// part (a bold caption over a picture with the main text beside it) and, below a separator
// line, a secondary part (a picture with a bold caption over the secondary text). The paint
// manager measures and paints it; the tip itself only holds the values, copies, compares and
// stores them.
#pragma once

#include <framework/framework.h>

#include "ExtBitmap.h"
#include "ExtPaintManager.h"

class CExtCustomizeCmdScreenTip : public CObject, public CExtPmScreenTipQuery
{
    DECLARE_SERIAL(CExtCustomizeCmdScreenTip)
public:
    CExtCustomizeCmdScreenTip();
    CExtCustomizeCmdScreenTip(const CExtCustomizeCmdScreenTip& other);
    ~CExtCustomizeCmdScreenTip() override;
    CExtCustomizeCmdScreenTip& operator=(const CExtCustomizeCmdScreenTip& other)
    {
        AssignFromOther(other);
        return *this;
    }

    // Flags 0x1 (the separator line), second word 0, texts and pictures empty.
    virtual void Empty();
    // No text and no picture.
    virtual bool IsEmpty() const;
    // A copy made through the archive form; null when that fails.
    virtual CExtCustomizeCmdScreenTip* CreateCopy() const;
    virtual void AssignFromOther(const CExtCustomizeCmdScreenTip& other);
    // Both words and the four texts (case-sensitive); the pictures are not compared.
    virtual bool IsEqual(const CExtCustomizeCmdScreenTip& other) const;
    void Serialize(CArchive& ar) override;

    DWORD GetFlags() const { return m_dwFlags; }
    DWORD ModifyFlags(DWORD dwAdd, DWORD dwRemove = 0)
    {
        const DWORD dwOld = m_dwFlags;
        m_dwFlags = (m_dwFlags | dwAdd) & ~dwRemove;
        return dwOld;
    }
    DWORD GetFlags2() const { return m_dwFlags2; }
    DWORD ModifyFlags2(DWORD dwAdd, DWORD dwRemove = 0)
    {
        const DWORD dwOld = m_dwFlags2;
        m_dwFlags2 = (m_dwFlags2 | dwAdd) & ~dwRemove;
        return dwOld;
    }

    LPCTSTR CaptionMainGet() const { return m_sCaptionMain; }
    void CaptionMainSet(LPCTSTR strText) { m_sCaptionMain = strText != nullptr ? strText : ""; }
    LPCTSTR CaptionSecondaryGet() const { return m_sCaptionSecondary; }
    void CaptionSecondarySet(LPCTSTR strText) { m_sCaptionSecondary = strText != nullptr ? strText : ""; }
    LPCTSTR TextMainGet() const { return m_sTextMain; }
    void TextMainSet(LPCTSTR strText) { m_sTextMain = strText != nullptr ? strText : ""; }
    LPCTSTR TextSecondaryGet() const { return m_sTextSecondary; }
    void TextSecondarySet(LPCTSTR strText) { m_sTextSecondary = strText != nullptr ? strText : ""; }
    CExtBitmap& BmpMainGet() { return m_bmpMain; }
    const CExtBitmap& BmpMainGet() const { return m_bmpMain; }
    void BmpMainSet(const CExtBitmap& bmp) { m_bmpMain = bmp; }
    CExtBitmap& BmpSecondaryGet() { return m_bmpSecondary; }
    const CExtBitmap& BmpSecondaryGet() const { return m_bmpSecondary; }
    void BmpSecondarySet(const CExtBitmap& bmp) { m_bmpSecondary = bmp; }

    // The size the paint manager (the current one when null) gives the tip; 0 x 0 when empty.
    virtual SIZE Measure(CDC& dc, CExtPaintManager* pPM = nullptr, CObject* pWnd = nullptr);
    virtual void Paint(CDC& dc, const RECT& rc, CExtPaintManager* pPM = nullptr, CObject* pWnd = nullptr);

    // What the paint manager reads: 0 main caption, 1 secondary caption, 2 main text, 3
    // secondary text; pictures 0 main, 1 secondary.
    LPCTSTR PmGetScreenTipText(int nIndex) const override;
    DWORD PmGetScreenTipFlags() const override { return m_dwFlags; }
    const CExtBitmap* PmGetScreenTipImage(int nIndex) const override;

protected:
    DWORD m_dwFlags;
    DWORD m_dwFlags2;
    CString m_sCaptionMain;
    CString m_sCaptionSecondary;
    CString m_sTextMain;
    CString m_sTextSecondary;
    CExtBitmap m_bmpMain;
    CExtBitmap m_bmpSecondary;
};
