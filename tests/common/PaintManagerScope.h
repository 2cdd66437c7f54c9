// Puts back the kind of paint manager a test found installed, so a test that installs another
// theme (directly, by class, from the registry or through a synchronised holder) leaves the
// next test the look it started with.
#pragma once

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

class PaintManagerScope
{
public:
    PaintManagerScope()
        : m_pClass(g_PaintManagerHolder.GetCurrentPaintManager()->GetRuntimeClass())
    {
    }
    ~PaintManagerScope()
    {
        CExtPaintManager* pNow = g_PaintManagerHolder.m_pPaintManager;
        if (pNow != nullptr && pNow->GetRuntimeClass() == m_pClass)
            return;
        if (!g_PaintManagerHolder.InstallPaintManagerClass(m_pClass))
            g_PaintManagerHolder.InstallPaintManager(nullptr);
    }
    PaintManagerScope(const PaintManagerScope&) = delete;
    PaintManagerScope& operator=(const PaintManagerScope&) = delete;

private:
    CRuntimeClass* m_pClass;
};
