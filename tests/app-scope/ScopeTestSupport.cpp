/*
 * Supports scope tests with restored application state, recorded drawing and bitmap helpers.
 * RecordingGrafik sits between the scope's drawing code and its base class: strings are noted and
 * then drawn as usual, so a test can check both the recorded calls and the pixels.
 */
#include "ScopeTestSupport.h"
#include "TestPaths.h"

#include <cstring>
#include <string>

ScopeStateScope::ScopeStateScope()
    : m_options(theApp.m_Options), m_nChipType(theApp.m_nChipType), m_bMeasuring(theApp.m_bMeasuring),
      m_bMakerMode(theApp.m_bMakerMode), m_bPacketsLost(theApp.m_bPacketsLost)
{
}

ScopeStateScope::~ScopeStateScope()
{
    theApp.m_Options = m_options;
    theApp.m_nChipType = m_nChipType;
    theApp.m_bMeasuring = m_bMeasuring;
    theApp.m_bMakerMode = m_bMakerMode;
    theApp.m_bPacketsLost = m_bPacketsLost;
}

// Returns the first exact match in drawing order, or null. The pointer refers to an element of
// m_texts and depends on its lifetime.
const RecordingGrafik::Text* RecordingGrafik::Find(const char* text) const
{
    for (const Text& t : m_texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

void RecordingGrafik::DrawString(Gdiplus::Graphics& g, const CString& text, const TextStyle& style, float x, float y,
                                 Gdiplus::ARGB color)
{
    m_texts.push_back(Text{text, style, x, y, color});
    COnlineMessungGrafik::DrawString(g, text, style, x, y, color);
}

float RecordingGrafik::MeasureString(Gdiplus::Graphics& g, const CString& text, const TextStyle& style)
{
    // A fixed width makes layouts independent of the installed font: at 7 per character, four
    // characters measure 28.
    if (m_fCharWidth > 0)
        return m_fCharWidth * static_cast<float>(text.GetLength());
    return COnlineMessungGrafik::MeasureString(g, text, style);
}

Gdiplus::ARGB PixelOf(Gdiplus::Bitmap& bmp, int x, int y)
{
    Gdiplus::Color c;
    bmp.GetPixel(x, y, &c);
    return c.GetValue();
}

void SaveBitmap(Gdiplus::Bitmap& bmp, const char* name)
{
    CLSID bmpEncoder;
    // {557CF400-1A04-11D3-9A73-0000F81EF32E}: the BMP encoder.
    const GUID id = {0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    bmpEncoder = id;
    const std::string path = telv_test::BuildPath(std::string(TELV_SCOPE_ARTEFACT_DIR) + "/" + name);
    std::wstring wide(path.begin(), path.end());
    bmp.Save(wide.c_str(), &bmpEncoder, nullptr);
}

char DecimalSeparator()
{
    // There is room for one character and the terminator. A longer separator makes the call fail,
    // and the comma is used.
    char sep[2] = {0, 0};
    if (!::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 2) || !sep[0])
        sep[0] = ',';
    return sep[0];
}
