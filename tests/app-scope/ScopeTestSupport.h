// Shared pieces of the oscilloscope tests: a scope that restores the application state the
// graph reads, a graph that records the texts it draws, and pixel reads of GDI+ bitmaps.
#pragma once

#include <gtest/gtest.h>

#include "EngineApp.h"
#include "OnlineMessungGrafik.h"

#include <string>
#include <vector>

class ScopeStateScope
{
public:
    ScopeStateScope();
    ~ScopeStateScope();
    ScopeStateScope(const ScopeStateScope&) = delete;
    ScopeStateScope& operator=(const ScopeStateScope&) = delete;

private:
    _STRUCT_OPTIONS m_options;
    int m_nChipType, m_bMeasuring, m_bMakerMode, m_bPacketsLost;
};

// The graph with every text it draws recorded (and still drawn).
class RecordingGrafik : public COnlineMessungGrafik
{
public:
    struct Text
    {
        CString text;
        TextStyle style;
        float x, y;
        Gdiplus::ARGB color;
    };
    std::vector<Text> m_texts;
    // When positive, texts measure this many pixels per character.
    float m_fCharWidth = 0.0f;
    const Text* Find(const char* text) const;

protected:
    void DrawString(Gdiplus::Graphics& g, const CString& text, const TextStyle& style, float x, float y,
                    Gdiplus::ARGB color) override;
    float MeasureString(Gdiplus::Graphics& g, const CString& text, const TextStyle& style) override;
};

// ARGB of a pixel of a bitmap.
Gdiplus::ARGB PixelOf(Gdiplus::Bitmap& bmp, int x, int y);
// Writes a bitmap as BMP into the test program's artefact folder.
void SaveBitmap(Gdiplus::Bitmap& bmp, const char* name);
// The user's decimal separator.
char DecimalSeparator();
