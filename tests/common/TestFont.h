// A 13 pixels high Tahoma, the face every test prefix has, drawn without smoothing: its pixels
// are the text colour or the background.
#pragma once

#include <windows.h>

class TestFont
{
public:
    TestFont()
    {
        LOGFONTA lf = {};
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        lstrcpynA(lf.lfFaceName, "Tahoma", LF_FACESIZE);
        m_hFont = ::CreateFontIndirectA(&lf);
    }
    ~TestFont() { ::DeleteObject(m_hFont); }
    TestFont(const TestFont&) = delete;
    TestFont& operator=(const TestFont&) = delete;
    HFONT Get() const { return m_hFont; }

private:
    HFONT m_hFont;
};
