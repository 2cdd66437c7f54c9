/*
 * Draws one of four pictures according to the state. All living LEDs share one decoded set: the
 * constructor takes it from TakePictures, each LED holds a shared_ptr to it, and the set is freed
 * with the last of them. One lock guards both the shared set and the loader function that fills
 * it.
 */
#include "StatusLED.h"

#include <mutex>

namespace {
bool LoadPng(CGdiPlusBitmapResource& picture, UINT nID)
{
    return picture.Load(nID, "PNG");
}

CStatusLED::PictureLoader& Loader()
{
    static CStatusLED::PictureLoader s_pfn = &LoadPng;
    return s_pfn;
}

std::mutex& PicturesLock()
{
    static std::mutex s_lock;
    return s_lock;
}

// The pictures of the LEDs that exist; empty once the last of them is gone.
std::weak_ptr<const CStatusLEDPictures>& SharedPictures()
{
    static std::weak_ptr<const CStatusLEDPictures> s_pictures;
    return s_pictures;
}

// Returns the living set or decodes a new one. The lock is held while decoding, so LEDs made at
// the same time on other threads wait and share the result. The loader runs under this
// non-recursive lock and must not create an LED or call SetPictureLoader.
std::shared_ptr<const CStatusLEDPictures> TakePictures()
{
    std::lock_guard<std::mutex> guard(PicturesLock());
    std::shared_ptr<const CStatusLEDPictures> pictures = SharedPictures().lock();
    if (pictures)
        return pictures;
    auto decoded = std::make_shared<CStatusLEDPictures>();
    const CStatusLED::PictureLoader pfnLoad = Loader();
    pfnLoad(decoded->m_PictureGrey, IDR_PNG_LED_GREY);
    pfnLoad(decoded->m_PictureGreen, IDR_PNG_LED_GREEN);
    pfnLoad(decoded->m_PictureYellow, IDR_PNG_LED_YELLOW);
    pfnLoad(decoded->m_PictureRed, IDR_PNG_LED_RED);
    // Only a weak reference is kept here; a strong one would hold the pictures after the last LED
    // is gone.
    SharedPictures() = decoded;
    return decoded;
}
} // namespace

IMPLEMENT_DYNAMIC(CStatusLED, CExtLabel)

BEGIN_MESSAGE_MAP(CStatusLED, CExtLabel)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CStatusLED::CStatusLED() : m_pPictures(TakePictures()), m_nWidth(0), m_nHeight(0), m_nState(STATE_OFF)
{
    // The grey picture sets the drawing size for every state; without it the size stays 0 x 0.
    if (Gdiplus::Bitmap* pGrey = m_pPictures->m_PictureGrey.m_pBitmap) {
        m_nWidth = static_cast<int>(pGrey->GetWidth());
        m_nHeight = static_cast<int>(pGrey->GetHeight());
    }
}

CStatusLED::PictureLoader CStatusLED::SetPictureLoader(PictureLoader pfnLoader)
{
    std::lock_guard<std::mutex> guard(PicturesLock());
    const PictureLoader pfnPrevious = Loader();
    // Null brings back the resource loader. A new loader is used at the next decoding, so LEDs
    // that already exist, and new ones that share their set, keep their pictures.
    Loader() = pfnLoader ? pfnLoader : &LoadPng;
    return pfnPrevious;
}

CStatusLED::~CStatusLED() {}

void CStatusLED::PreSubclassWindow()
{
    // Nothing: the LED paints only its picture.
}

const CGdiPlusBitmapResource& CStatusLED::PictureOf(int nState) const
{
    switch (nState) {
    case STATE_RED: return m_pPictures->m_PictureRed;
    case STATE_YELLOW: return m_pPictures->m_PictureYellow;
    case STATE_GREEN: return m_pPictures->m_PictureGreen;
    default: return m_pPictures->m_PictureGrey;
    }
}

void CStatusLED::SetState(int nState)
{
    // Setting the same state again causes no repaint. A state set before the window exists is kept
    // for the first paint.
    if (m_nState == nState)
        return;
    m_nState = nState;
    if (!m_hWnd)
        return;
    CWnd* pParent = GetParent();
    if (pParent) {
        CRect rc, rcParent;
        GetWindowRect(&rc);
        pParent->GetWindowRect(&rcParent);
        rc.OffsetRect(-rcParent.left, -rcParent.top);
        pParent->InvalidateRect(&rc, TRUE);
    }
    Invalidate(TRUE);
}

void CStatusLED::OnPaint()
{
    CPaintDC dc(this);
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    Gdiplus::Bitmap* pPicture = PictureOf(m_nState).m_pBitmap;
    // The explicit size scales a picture of another size to the grey one's and keeps its stored
    // resolution from affecting the result.
    if (pPicture)
        graphics.DrawImage(pPicture, 0, 0, m_nWidth, m_nHeight);
}
