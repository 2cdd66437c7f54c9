// The toolkit's drag and resize cursors of command customization, and the drag's feedback
// through them.
#include "cmdbars3_util.h"

#include <ExtCustomizeSiteDrag.h>
#include <ExtResourceManager.h>

#include <string>
#include <vector>

namespace {

// A cursor drawn at (0, 0) on a grey 32 x 32 square: rows of '#' (dark), '.' (light) and
// ' ' (the grey left, the cursor is transparent there) at the given points.
std::string CursorPixels(HCURSOR hCursor, const std::vector<POINT>& points)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 32, 32);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    const RECT rc = {0, 0, 32, 32};
    HBRUSH hGrey = ::CreateSolidBrush(RGB(128, 128, 128));
    ::FillRect(hDC, &rc, hGrey);
    ::DeleteObject(hGrey);
    ::DrawIconEx(hDC, 0, 0, hCursor, 32, 32, 0, nullptr, DI_NORMAL);
    std::string s;
    for (const POINT& pt : points) {
        const COLORREF clr = ::GetPixel(hDC, pt.x, pt.y);
        const int nSum = GetRValue(clr) + GetGValue(clr) + GetBValue(clr);
        s += nSum < 100 ? '#' : (nSum > 600 ? '.' : ' ');
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return s;
}

} // namespace

// Each drag and resize cursor is a 32 x 32 cursor of the toolkit's resources, found through
// the resource manager, with its click point where its picture points: the pointer's tip for
// the drag cursors, the centre for the resize ones. The marks tell them apart.
TEST(CustomizeCursors, EachIdIsAToolkitCursorWithItsClickPointAndMark)
{
    scrolltest::EnsureApp();
    // Sampled points of the drag cursors: the pointer's tip (0, 0) and inside its head
    // (2, 6); the plus of the copy mark (21, 24); the left of the mark's box frame, where the
    // move mark's dotted frame leaves a gap (16, 21); the top of the no-drop ring (21, 16); a
    // corner left clear (31, 0).
    const std::vector<POINT> drag = {{0, 0}, {2, 6}, {21, 24}, {16, 21}, {21, 16}, {31, 0}};
    // Of the resize cursors: a corner (0, 0), the centre (15, 15), the tips of the right and
    // bottom arrows (30, 16) and (16, 30), the shafts left and above the centre (5, 15) and
    // (15, 5).
    const std::vector<POINT> resize = {{0, 0}, {15, 15}, {30, 16}, {16, 30}, {5, 15}, {15, 5}};
    struct Case
    {
        UINT nId;
        const char* strWhat;
        DWORD xHot;
        DWORD yHot;
        const std::vector<POINT>* pPoints;
        const char* strPixels;
    };
    const Case cases[] = {
        {30209, "copy", 0, 0, &drag, "#.##  "},
        {30211, "move", 0, 0, &drag, "#...  "},
        {30212, "no drop", 0, 0, &drag, "#.### "},
        {30262, "resize, horizontal", 15, 15, &resize, " ## # "},
        {30260, "resize, vertical", 15, 15, &resize, " # # #"},
    };
    for (const Case& c : cases) {
        HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCEA(c.nId));
        ASSERT_NE(nullptr, hInst) << c.strWhat;
        auto hCursor = static_cast<HCURSOR>(
            ::LoadImageA(hInst, MAKEINTRESOURCEA(c.nId), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
        ASSERT_NE(nullptr, hCursor) << c.strWhat;
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(hCursor, &info)) << c.strWhat;
        EXPECT_FALSE(info.fIcon) << c.strWhat;
        EXPECT_EQ(c.xHot, info.xHotspot) << c.strWhat;
        EXPECT_EQ(c.yHot, info.yHotspot) << c.strWhat;
        BITMAP bm = {};
        ::GetObject(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
        EXPECT_EQ(32, bm.bmWidth) << c.strWhat;
        if (info.hbmColor != nullptr)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr)
            ::DeleteObject(info.hbmMask);
        EXPECT_EQ(c.strPixels, CursorPixels(hCursor, *c.pPoints)) << c.strWhat;
        ::DestroyCursor(hCursor);
    }
}

// The drag's source object loads the toolkit's three drag cursors and shows the one of the
// effect the target answers: copy, move, or no drop for anything else.
TEST(CustomizeCursors, TheDragShowsTheCursorOfEachEffect)
{
    scrolltest::EnsureApp();
    cb3test::CRecordingSite site;
    CExtCustomizeSite::ICustomizeDropSource source;
    CExtCustomizeSite::CCmdDropSource dropSource(&source, &site);
    ASSERT_NE(nullptr, dropSource.m_hCursorCopy);
    ASSERT_NE(nullptr, dropSource.m_hCursorMove);
    ASSERT_NE(nullptr, dropSource.m_hCursorNoDrop);
    const std::vector<POINT> mark = {{21, 24}, {16, 21}, {21, 16}};
    struct Case { DROPEFFECT effect; const char* strMark; };
    const Case cases[] = {
        {DROPEFFECT_COPY, "## "},
        {DROPEFFECT_MOVE, ".. "},
        {DROPEFFECT_NONE, "###"},
        {DROPEFFECT_LINK, "###"},
    };
    for (const Case& c : cases) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        EXPECT_EQ(S_OK, dropSource.GiveFeedback(c.effect)) << c.effect;
        EXPECT_EQ(c.effect, dropSource.GetLastEffect());
        EXPECT_EQ(c.strMark, CursorPixels(::GetCursor(), mark)) << c.effect;
    }
}
