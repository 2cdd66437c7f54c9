// Hostile-input runs of the archive form of rich document objects: containers of style-sheet
// and HTML keepers, images and containers, as our writer stores them.
//
// The verdict: the archive's error, or the user exception of a class that is no document
// object (or nesting beyond the loader's depth); otherwise what was loaded stores bytes that
// load again and store the same bytes, and the seeds store as their own bytes.
#include <gtest/gtest.h>

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectImage.h"
#include "CExtRichDocObjectLayoutKeeper.h"
#include "ExtBitmap.h"
#include "ExtRichContentLayout.h"
#include "FuzzArchive.h"
#include "FuzzEngine.h"

#include <string>

using namespace telv_fuzz;

namespace
{
// One round: load the bytes into a container, then store it; user exceptions are refusals.
Verdict RichDocObjectsRound(const Bytes& input, Bytes* pOut)
{
    CExtRichDocObjectContainer box;
    CMemFile mf(input.empty() ? nullptr : const_cast<BYTE*>(input.data()), static_cast<UINT>(input.size()));
    try {
        CArchive ar(&mf, CArchive::load);
        box.Serialize(ar);
        ar.Close();
    } catch (CArchiveException* e) {
        const int nCause = e->m_cause;
        e->Delete();
        return Verdict::Refused("archive exception " + std::to_string(nCause));
    } catch (CUserException* e) {
        e->Delete();
        return Verdict::Refused("user exception");
    } catch (CException* e) {
        e->Delete();
        return Verdict::Fault("undocumented framework exception");
    }
    if (pOut != nullptr)
        *pOut = StoreArchive([&](CArchive& ar) { box.Serialize(ar); });
    return Verdict::Loaded();
}

Verdict RunRichDocObjects(const Bytes& input)
{
    Bytes saved, resaved;
    Verdict v = RichDocObjectsRound(input, &saved);
    if (v.outcome != Outcome::Loaded)
        return v;
    const Verdict again = RichDocObjectsRound(saved, &resaved);
    if (again.outcome != Outcome::Loaded)
        return Verdict::Fault("what a loaded container stores does not load again: " + again.detail);
    // Keys of one hash chain store in reverse after a load: one more round comes back.
    Bytes third;
    if (resaved != saved && (RichDocObjectsRound(resaved, &third).outcome != Outcome::Loaded || third != saved))
        return Verdict::Fault("storing the reloaded container gives other bytes");
    return Verdict::Loaded(saved);
}

Bytes RichDocObjectsSeed(CExtRichDocObjectContainer& box)
{
    return StoreArchive([&](CArchive& ar) { box.Serialize(ar); });
}

Target RichDocObjectsTarget()
{
    Target t;
    t.name = "rich-docobjects";
    t.exactSeeds = true;
    {
        CExtRichDocObjectContainer empty("empty");
        t.seeds.push_back(RichDocObjectsSeed(empty));
    }
    {
        CExtRichDocObjectContainer box("Sheets");
        CExtRichDocObjectLayoutKeeper* pCss = new CExtRichDocObjectLayoutKeeper("site.css");
        pCss->SetText("p, td { color: red; margin: 1em 2px } a:hover { text-decoration: underline }",
                      __EXT_RICH_TEXT_CSS, 0, 0, true);
        box.AddObject(pCss, false);
        t.seeds.push_back(RichDocObjectsSeed(box));
    }
    {
        CExtRichDocObjectContainer box("mixed");
        CExtRichDocObjectLayoutKeeper* pHtml = new CExtRichDocObjectLayoutKeeper("page");
        pHtml->SetText("<html><body><p id=\"x\">Hello <b>world</b></p></body></html>", __EXT_RICH_TEXT_HTML,
                       0, 0, true);
        box.AddObject(pHtml, false);
        CExtRichDocObjectLayoutKeeper* pEmptySheet = new CExtRichDocObjectLayoutKeeper("none.css");
        pEmptySheet->SetText("", __EXT_RICH_TEXT_CSS, 0, 0, true);
        box.AddObject(pEmptySheet, false);
        CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage("dot.png");
        pImage->GetBitmap()->CreateFilled(RGB(10, 20, 30), CSize(2, 2));
        box.AddObject(pImage, false);
        t.seeds.push_back(RichDocObjectsSeed(box));
    }
    {
        CExtRichDocObjectContainer box("outer");
        CExtRichDocObjectContainer* pInner = new CExtRichDocObjectContainer("inner");
        CExtRichDocObjectLayoutKeeper* pText = new CExtRichDocObjectLayoutKeeper("plain");
        pText->SetText("plain &text", __EXT_RICH_TEXT_PLAIN, 0, 0, true);
        pInner->AddObject(pText, false);
        pInner->AddObject(new CExtRichDocObjectImage("blank"), false);
        box.AddObject(pInner, false);
        t.seeds.push_back(RichDocObjectsSeed(box));
    }
    t.allocationCap = 16u << 20;
    t.run = RunRichDocObjects;
    return t;
}
}  // namespace

TEST(FuzzRichDocObjects, SeedsPass)
{
    const Target t = RichDocObjectsTarget();
    for (size_t i = 0; i < t.seeds.size(); ++i) {
        const Verdict v = CheckOne(t, t.seeds[i]);
        EXPECT_EQ(Outcome::Loaded, v.outcome) << "seed " << i << ": " << v.detail;
    }
}

TEST(FuzzRichDocObjects, MutatedContainers)
{
    RunFromEnvironment(RichDocObjectsTarget(), 400);
}
