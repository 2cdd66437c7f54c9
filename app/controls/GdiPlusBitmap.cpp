/*
 * Copies a picture resource into movable global memory, opens a stream on it and lets GDI+ decode
 * the bitmap from there. Load first drops the earlier picture and needs GDI+ running; memory,
 * stream and bitmap then stay together until Release, the next Load or the destructor.
 */
#include "GdiPlusBitmap.h"

#include <cstring>
#include <mutex>

bool TelvEnsureGdiplus()
{
    static std::once_flag s_once;
    static bool s_bStarted = false;
    // Startup is tried once, also when threads call together; a failure is kept and returned to
    // later callers.
    std::call_once(s_once, [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        s_bStarted = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
        // GDI+ stays up until the process ends: pictures are drawn until the last window goes.
    });
    return s_bStarted;
}

void CGdiPlusBitmapResource::Release()
{
    // The bitmap goes before the stream it reads from, and the stream before the memory under it.
    Empty();
    if (m_pStream) {
        m_pStream->Release();
        m_pStream = nullptr;
    }
    if (m_hBuffer) {
        ::GlobalUnlock(m_hBuffer);
        ::GlobalFree(m_hBuffer);
        m_hBuffer = nullptr;
    }
}

bool CGdiPlusBitmapResource::Load(LPCSTR pszName, LPCSTR pszType, HINSTANCE)
{
    Release();
    if (!TelvEnsureGdiplus())
        return false;
    HMODULE hModule = ::GetModuleHandleA(nullptr);
    HRSRC hResource = ::FindResourceA(hModule, pszName, pszType);
    if (!hResource)
        return false;
    const DWORD dwSize = ::SizeofResource(hModule, hResource);
    if (dwSize == 0)
        return false;
    HGLOBAL hData = ::LoadResource(hModule, hResource);
    const void* pData = hData ? ::LockResource(hData) : nullptr;
    if (!pData)
        return false;
    m_hBuffer = ::GlobalAlloc(GMEM_MOVEABLE, dwSize);
    if (!m_hBuffer)
        return false;
    void* pBuffer = ::GlobalLock(m_hBuffer);
    if (!pBuffer) {
        ::GlobalFree(m_hBuffer);
        m_hBuffer = nullptr;
        return false;
    }
    std::memcpy(pBuffer, pData, dwSize);
    // FALSE keeps the memory with this object: releasing the stream does not free it, Release
    // does.
    if (::CreateStreamOnHGlobal(m_hBuffer, FALSE, &m_pStream) != S_OK)
        m_pStream = nullptr;
    if (m_pStream) {
        m_pBitmap = Gdiplus::Bitmap::FromStream(m_pStream);
        if (m_pBitmap && m_pBitmap->GetLastStatus() == Gdiplus::Ok)
            return true;
    }
    return false;
}
