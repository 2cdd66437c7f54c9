// Repaint benchmark of skinned controls: 40 controls (push buttons, split buttons, check
// boxes, radio buttons, combo frames and edit frames, in their states) painted by the
// program's default look, Office 2010 White, into an off-screen surface, round after round;
// the baseline in the same run paints the same 40 controls with the XP look. Prints the
// mean time per round of both and their ratio (goal: at most 2); the two looks paint round
// for round in turn. Strips the skin lacks are filled with plain generated strips so that
// the skinned path is the one measured.
#include <windows.h>

#include <cstdio>
#include <memory>

#include "ExtPaintManagerOffice.h"
#include "ExtPaintManagerHolder.h"

namespace {
const int kWarmUp = 5;
const int kRounds = 200;

double BenchNow()
{
    static LARGE_INTEGER f = [] { LARGE_INTEGER v; ::QueryPerformanceFrequency(&v); return v; }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

void BenchStrip(CExtBitmap& bmp, int cx, int cy)
{
    if (!bmp.IsEmpty())
        return;
    bmp.CreateFilled(RGB(200, 210, 230), SIZE{ cx, cy });
    bmp.SetPremultipliedFlag(true);
}

class BenchOwner : public CObject
{
};

// The kinds of control, each every fifth control of a round.
const char* const kBenchKinds[5] = { "push buttons", "split buttons", "check boxes",
                                     "radio buttons", "combo and edit frames" };

// One round: 40 controls in a grid of 8 x 5 cells of 100 x 26 (nKind >= 0: only the controls
// of that kind).
void BenchRound(CExtPaintManager& pm, CDC& dc, CObject* pOwner, CObject* pCombo, int nKind = -1)
{
    for (int i = 0; i < 40; ++i) {
        if (nKind >= 0 && i % 5 != nKind)
            continue;
        const RECT rc = { (i % 8) * 100, (i / 8) * 26, (i % 8) * 100 + 96, (i / 8) * 26 + 22 };
        const bool bHot = (i & 1) != 0, bPressed = (i & 2) != 0, bEnabled = (i % 7) != 0;
        switch (i % 5) {
        case 0: {
            PAINTPUSHBUTTONDATA data(pOwner, rc, "Anwenden", nullptr, true, false, bHot,
                                     bPressed, false, bEnabled, false, (i & 4) != 0);
            pm.PaintPushButton(dc, data);
            break;
        }
        case 1: {
            PAINTPUSHBUTTONDATA data(pOwner, rc, "Export", nullptr, true, false, bHot, bPressed,
                                     false, bEnabled, false, false, false, true);
            data.m_nStates2 |= 0x10;
            pm.PaintPushButton(dc, data);
            break;
        }
        case 2:
        case 3: {
            PAINTCHECKRADIODATA data(pOwner, i % 12, rc, "Kanal", nullptr, 8, false, false, bHot,
                                     bPressed, bEnabled, false);
            if (i % 5 == 2)
                pm.PaintCheckBox(dc, data);
            else
                pm.PaintRadioButton(dc, data);
            break;
        }
        default: {
            if ((i & 4) != 0) {
                PAINTCOMBOFRAMEDATA data(pCombo, rc, bHot, bPressed, bEnabled);
                pm.PaintComboFrame(dc, data);
            } else {
                PAINTCONTROLFRAMEDATA data(pOwner, rc, bHot, bPressed, bEnabled, false);
                pm.PaintControlFrame(dc, data);
            }
            break;
        }
        }
    }
}

// Both looks measured round for round in turn, so that a change of the machine's load meets
// both alike: the mean time per round of each, written to tXp and tSkinned.
void BenchMeasurePair(CExtPaintManager& xp, CExtPaintManager& skinned, CDC& dc, CObject* pOwner,
                      CObject* pCombo, int nKind, double& tXp, double& tSkinned)
{
    for (int i = 0; i < kWarmUp; ++i) {
        BenchRound(xp, dc, pOwner, pCombo, nKind);
        BenchRound(skinned, dc, pOwner, pCombo, nKind);
    }
    tXp = tSkinned = 0.0;
    for (int i = 0; i < kRounds; ++i) {
        ::GdiFlush();
        const double t0 = BenchNow();
        BenchRound(xp, dc, pOwner, pCombo, nKind);
        ::GdiFlush();
        const double t1 = BenchNow();
        BenchRound(skinned, dc, pOwner, pCombo, nKind);
        ::GdiFlush();
        tXp += t1 - t0;
        tSkinned += BenchNow() - t1;
    }
    tXp /= kRounds;
    tSkinned /= kRounds;
}
} // namespace

int main()
{
    auto pSkinned = std::make_unique<CExtPaintManagerOffice2010_R1>();
    auto pXp = std::make_unique<CExtPaintManagerXP>();
    for (CExtPaintManager* pm : { static_cast<CExtPaintManager*>(pSkinned.get()),
                                  static_cast<CExtPaintManager*>(pXp.get()) }) {
        pm->RecreateSysFontsAndBrushes();
        pm->InitColorTable();
        pm->RebuildBrushes();
    }
    for (int i = 0; i < 3; ++i)
        BenchStrip(pSkinned->m_arrBmpPushButton[i], 22, 22 * 6);
    for (int i = 0; i < 6; ++i)
        if (pSkinned->m_arrPushButtonMetrics[i] * 6 > pSkinned->m_arrBmpPushButton[0].GetSize().cy)
            pSkinned->m_arrPushButtonMetrics[i] = 22;
    BenchStrip(pSkinned->m_bmpCheckBoxes, 13, 13 * 12);
    BenchStrip(pSkinned->m_bmpRadioButtons, 13, 13 * 8);
    BenchStrip(pSkinned->m_bmpComboDropButton, 15, 19 * 4);

    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 800, 130);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    CDC dc;
    dc.Attach(hMem);
    BenchOwner owner;
    CComboBox combo;
    double tXp = 0.0, tSkinned = 0.0;
    BenchMeasurePair(*pXp, *pSkinned, dc, &owner, &combo, -1, tXp, tSkinned);
    double arrKindXp[5], arrKindSkinned[5];
    for (int k = 0; k < 5; ++k)
        BenchMeasurePair(*pXp, *pSkinned, dc, &owner, &combo, k, arrKindXp[k], arrKindSkinned[k]);
    dc.Detach();
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);

    std::printf("40 controls, %d rounds\n", kRounds);
    std::printf("XP look (baseline):      %8.3f ms per round\n", tXp * 1000.0);
    std::printf("Office 2010 White:       %8.3f ms per round\n", tSkinned * 1000.0);
    std::printf("ratio skinned / XP:      %8.2f (goal: at most 2)\n",
                tXp > 0.0 ? tSkinned / tXp : 0.0);
    std::printf("by kind (8 controls each): XP ms, skinned ms, ratio\n");
    for (int k = 0; k < 5; ++k)
        std::printf("  %-22s %8.3f %8.3f %6.2f\n", kBenchKinds[k], arrKindXp[k] * 1000.0,
                    arrKindSkinned[k] * 1000.0,
                    arrKindXp[k] > 0.0 ? arrKindSkinned[k] / arrKindXp[k] : 0.0);
    return 0;
}
