// CStatusLED: a round LED picture in one of four colours, with the label's tooltip.
#pragma once

#include <memory>

#include "CExtLabel.h"
#include "GdiPlusBitmap.h"

// The LED pictures of the program (resource type "PNG").
enum
{
    IDR_PNG_LED_GREY = 140,
    IDR_PNG_LED_YELLOW = 141,
    IDR_PNG_LED_GREEN = 142,
    IDR_PNG_LED_RED = 143
};

// The four LED pictures, decoded once and shared by every LED that exists: the first LED
// decodes them, the others take the same bitmaps, and they are released with the last LED.
struct CStatusLEDPictures
{
    CGdiPlusBitmapResource m_PictureGrey;
    CGdiPlusBitmapResource m_PictureGreen;
    CGdiPlusBitmapResource m_PictureYellow;
    CGdiPlusBitmapResource m_PictureRed;
};

class CStatusLED : public CExtLabel
{
    DECLARE_DYNAMIC(CStatusLED)
public:
    enum { STATE_OFF = 0, STATE_RED = 1, STATE_YELLOW = 2, STATE_GREEN = 3, STATE_GREY = 4 };

    CStatusLED();
    ~CStatusLED() override;

    void SetState(int nState);
    int GetState() const { return m_nState; }
    // The picture a state shows (grey for every value other than 1 to 3).
    const CGdiPlusBitmapResource& PictureOf(int nState) const;

    // Decodes one picture (the resource id of type "PNG") into the object given; true when
    // the bitmap exists. The LEDs decode their pictures through this function; another one
    // may be set (it is called on the thread that constructs an LED). Returns the previous.
    typedef bool (*PictureLoader)(CGdiPlusBitmapResource& picture, UINT nID);
    static PictureLoader SetPictureLoader(PictureLoader pfnLoader);

    std::shared_ptr<const CStatusLEDPictures> m_pPictures;
    int m_nWidth;
    int m_nHeight;
    int m_nState;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
