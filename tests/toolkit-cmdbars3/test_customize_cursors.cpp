// The toolkit's drag and resize cursors of command customization, and the drag's feedback
// through them.
#include "cmdbars3_util.h"

#include <CursorPixels.h>
#include <ExtCustomizeSiteDrag.h>
#include <ExtResourceManager.h>

#include <string>
#include <vector>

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
        EXPECT_EQ(telvtest::CursorExpected(c.xHot, c.yHot, c.strPixels),
                  telvtest::CursorPictureLoad(hInst, c.nId, *c.pPoints).Describe())
            << c.strWhat;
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
        EXPECT_EQ(c.strMark, telvtest::CursorPixels(::GetCursor(), mark)) << c.effect;
    }
}
