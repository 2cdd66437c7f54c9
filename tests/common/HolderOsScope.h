// The system the paint-manager holder believes it runs on, for one test.
#pragma once

#include "ExtPaintManagerHolder.h"

class HolderOsScope
{
public:
    HolderOsScope(DWORD dwMajor, DWORD dwMinor, DWORD dwPlatform = VER_PLATFORM_WIN32_NT)
        : m_nFlags1(g_PaintManagerHolder.m_nOsFlags1), m_nFlags2(g_PaintManagerHolder.m_nOsFlags2)
    {
        g_PaintManagerHolder.ClassifySystem(dwMajor, dwMinor, dwPlatform);
    }
    ~HolderOsScope()
    {
        g_PaintManagerHolder.m_nOsFlags1 = m_nFlags1;
        g_PaintManagerHolder.m_nOsFlags2 = m_nFlags2;
    }

private:
    BYTE m_nFlags1, m_nFlags2;
};
