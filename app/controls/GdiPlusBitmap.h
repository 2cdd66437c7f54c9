// GDI+ bitmaps of the program: CGdiPlusBitmap owns a GDI+ bitmap; CGdiPlusBitmapResource
// loads one from a resource of the program (the "PNG" pictures), keeping the copy of the
// resource and the stream on it alive as long as the bitmap, since GDI+ reads from them.
#pragma once

#include <framework/framework.h>

#include <objidl.h>
#include <gdiplus.h>

// Starts GDI+ once for the process (the program's pictures, panels and graphs draw with it).
bool TelvEnsureGdiplus();

class CGdiPlusBitmap
{
public:
    CGdiPlusBitmap() : m_pBitmap(nullptr) {}
    virtual ~CGdiPlusBitmap() { Empty(); }
    CGdiPlusBitmap(const CGdiPlusBitmap&) = delete;
    CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = delete;

    void Empty()
    {
        delete m_pBitmap;
        m_pBitmap = nullptr;
    }
    operator Gdiplus::Bitmap*() const { return m_pBitmap; }
    bool IsEmpty() const { return m_pBitmap == nullptr; }

    Gdiplus::Bitmap* m_pBitmap;
};

class CGdiPlusBitmapResource : public CGdiPlusBitmap
{
public:
    CGdiPlusBitmapResource() : m_hBuffer(nullptr), m_pStream(nullptr) {}
    ~CGdiPlusBitmapResource() override { Release(); }

    // Loads the resource (id or name, type) of the program; true when the bitmap exists.
    // The instance argument is not used: the pictures live in the program's own module.
    bool Load(LPCSTR pszName, LPCSTR pszType, HINSTANCE hInst = nullptr);
    bool Load(UINT nID, LPCSTR pszType, HINSTANCE hInst = nullptr)
    {
        return Load(MAKEINTRESOURCEA(nID), pszType, hInst);
    }
    // Releases bitmap, stream and memory.
    void Release();

    HGLOBAL m_hBuffer;
    IStream* m_pStream;
};
