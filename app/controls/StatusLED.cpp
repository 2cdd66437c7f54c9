#include "StatusLED.h"

IMPLEMENT_DYNAMIC(CStatusLED, CExtLabel)

BEGIN_MESSAGE_MAP(CStatusLED, CExtLabel)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CStatusLED::CStatusLED() : m_nWidth(0), m_nHeight(0), m_nState(STATE_OFF)
{
    m_PictureGrey.Load(IDR_PNG_LED_GREY, "PNG");
    m_PictureGreen.Load(IDR_PNG_LED_GREEN, "PNG");
    m_PictureYellow.Load(IDR_PNG_LED_YELLOW, "PNG");
    m_PictureRed.Load(IDR_PNG_LED_RED, "PNG");
    if (m_PictureGrey.m_pBitmap) {
        m_nWidth = static_cast<int>(m_PictureGrey.m_pBitmap->GetWidth());
        m_nHeight = static_cast<int>(m_PictureGrey.m_pBitmap->GetHeight());
    }
}

CStatusLED::~CStatusLED() {}

void CStatusLED::PreSubclassWindow()
{
    // Nothing: the LED paints only its picture.
}

CGdiPlusBitmapResource& CStatusLED::PictureOf(int nState)
{
    switch (nState) {
    case STATE_RED: return m_PictureRed;
    case STATE_YELLOW: return m_PictureYellow;
    case STATE_GREEN: return m_PictureGreen;
    default: return m_PictureGrey;
    }
}

void CStatusLED::SetState(int nState)
{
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
    if (pPicture)
        graphics.DrawImage(pPicture, 0, 0, m_nWidth, m_nHeight);
}
