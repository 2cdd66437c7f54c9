// Loads an HTML document and a style sheet of 256 KiB and of 1 MiB into a rich layout and
// prints the times of loading and freeing. The baseline is a naive split of the same text
// into one heap string per tag or text run (the allocations every loader needs at least),
// measured in the same run: the loader's time over it says how much work each piece costs,
// and the 1 MiB time over the 256 KiB time says whether loading grows faster than the text
// (about 4 when it grows with the text). Then the cost of applying declarations: a style text
// of 1 MiB over one element, and a sheet whose block of 1 MiB reaches the elements of a small
// document, in microseconds a declaration. Last, styling a document whose holders have many
// variants, against merging each variant for each element.
#include "ExtRichContentLayout.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Processor time of this thread, user and kernel (first touches of new memory count there):
// on a busy machine it says more than the clock.
double BenchRichDocCpu()
{
    FILETIME ftCreation, ftExit, ftKernel, ftUser;
    if (!::GetThreadTimes(::GetCurrentThread(), &ftCreation, &ftExit, &ftKernel, &ftUser))
        return 0.0;
    const auto seconds = [](const FILETIME& ft) {
        return double((static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 1e7;
    };
    return seconds(ftKernel) + seconds(ftUser);
}

double BenchRichDocNow()
{
    LARGE_INTEGER f, t;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(f.QuadPart);
}

std::string BenchRichDocRepeat(const char* strPiece, size_t nBytes)
{
    std::string s;
    while (s.size() < nBytes)
        s += strPiece;
    s.resize(nBytes);
    return s;
}

// One heap string per piece between '<' / '{' and '>' / '}'.
double BenchRichDocBaseline(const std::string& s, char chOpen, char chClose)
{
    const double t0 = BenchRichDocNow();
    std::vector<std::string*> arr;
    std::string cur;
    for (char ch : s) {
        if (ch == chOpen || ch == chClose) {
            arr.push_back(new std::string(cur));
            cur.clear();
        } else {
            cur += ch;
        }
    }
    for (std::string* p : arr)
        delete p;
    return BenchRichDocNow() - t0;
}

struct BenchRichDocTimes
{
    double load, free;
    double loadCpu, freeCpu;
    int items;
};

BenchRichDocTimes BenchRichDocLoad(const std::string& s, bool bHtml)
{
    BenchRichDocTimes t;
    const double c0 = BenchRichDocCpu();
    const double t0 = BenchRichDocNow();
    CExtRichContentLayout* pLayout = new CExtRichContentLayout(nullptr, 0, 0);
    if (bHtml)
        pLayout->ParseHtml(s.c_str(), true);
    else
        pLayout->ParseStyleSheetText(s.c_str(), true);
    const double t1 = BenchRichDocNow();
    const double c1 = BenchRichDocCpu();
    t.items = pLayout->m_listItems.GetCount() + pLayout->m_mapRules.GetCount();
    delete pLayout;
    t.load = t1 - t0;
    t.free = BenchRichDocNow() - t1;
    t.loadCpu = c1 - c0;
    t.freeCpu = BenchRichDocCpu() - c1;
    return t;
}

void BenchRichDocRun(const char* strName, const char* strPiece, bool bHtml)
{
    const std::string small = BenchRichDocRepeat(strPiece, 256 * 1024);
    const std::string large = BenchRichDocRepeat(strPiece, 1024 * 1024);
    const double tBase = BenchRichDocBaseline(large, bHtml ? '<' : '{', bHtml ? '>' : '}');
    const BenchRichDocTimes a = BenchRichDocLoad(small, bHtml);
    const BenchRichDocTimes b = BenchRichDocLoad(large, bHtml);
    std::printf("%s: 1 MiB loads in %.3f s, frees in %.3f s (%d items and holders); baseline split %.3f s\n",
                strName, b.load, b.free, b.items, tBase);
    std::printf("%s: load / baseline %.1f, free / baseline %.1f, 1 MiB / 256 KiB %.2f\n", strName,
                b.load / tBase, b.free / tBase, (b.load + b.free) / (a.load + a.free));
    std::printf("%s: processor time of the 1 MiB load %.3f s, of the free %.3f s\n", strName, b.loadCpu,
                b.freeCpu);
}

// The declarations of a 1 MiB text applied: as an element's style text, and as the block of
// a sheet's rule that the elements of a small document take.
void BenchRichDocApply(const char* strName, const char* strDeclarations)
{
    const std::string text = BenchRichDocRepeat(strDeclarations, 1024 * 1024);
    size_t nDeclarations = 0;
    for (char ch : text)
        nDeclarations += ch == ';' ? 1 : 0;
    CExtRichContentLayout doc("<html><body><p><span id=\"s\">x</span></p></body></html>", __EXT_RICH_TEXT_HTML, 0);
    doc.ComputeStyles(nullptr, true, true);
    CExtRichContentItem* pSpan = doc.FindId("s");
    const double c0 = BenchRichDocCpu();
    if (pSpan != nullptr)
        pSpan->ApplyStyleText(text.c_str());
    const double tText = BenchRichDocCpu() - c0;

    const std::string strSheet = "p, span, td { " + text + " }";
    CExtRichContentLayout sheet(nullptr, 0, 0);
    sheet.ParseStyleSheetText(strSheet.c_str(), true);
    CExtRichContentLayout styled("<html><body><p><span>x</span></p><table><tr><td>y</td></tr></table></body></html>",
                                 __EXT_RICH_TEXT_HTML, 0);
    styled.m_listLinkedLayouts.AddHead(&sheet);
    const double c1 = BenchRichDocCpu();
    styled.ComputeStyles(nullptr, true, true);
    const double tSheet = BenchRichDocCpu() - c1;
    styled.m_listLinkedLayouts.RemoveAll();
    const double nPerText = double(nDeclarations);
    std::printf("%s: %lu declarations; style text %.3f s (%.2f us each), sheet block over 3 holders %.3f s "
                "(%.2f us a declaration and holder)\n",
                strName, static_cast<unsigned long>(nDeclarations), tText, 1e6 * tText / nPerText, tSheet,
                1e6 * tSheet / (3.0 * nPerText));
}

// A document of one part repeated, each part with a sheet of generated content for its
// images, so that every image matches the variants of all parts: its styles computed with the
// variants merged once per holder and states, against every variant merged for every image
// (the baseline, in the same run).
void BenchRichDocVariants(int nParts)
{
    const std::string strUnit =
        "<style>img:before { content: \"ab\" } img:after { content: \"c\" }</style><div style='width:30px;"
        "text-align:center'>x<nobr>y<img src=x style='padding:2px;height:9px'><img src=x style='width:4px'></nobr>"
        "<div style='float:left;width:5px;height:5px'></div>z <img src=x style='white-space:nowrap'></div>";
    std::string strHtml;
    for (int i = 0; i < nParts; ++i)
        strHtml += strUnit;
    double arrTimes[2] = {};
    for (int nRun = 0; nRun < 2; ++nRun) {
        CExtRichContentLayout doc(strHtml.c_str(), __EXT_RICH_TEXT_HTML, 0);
        doc.m_bReuseVariantMerges = nRun == 1;
        doc.LinkStyleSheets();
        const double c0 = BenchRichDocCpu();
        doc.ComputeStyles(nullptr, true, true);
        arrTimes[nRun] = BenchRichDocCpu() - c0;
    }
    std::printf("styles with variants: %d parts, %d variants a holder; each variant merged %.3f s (baseline), "
                "merges kept %.3f s, ratio %.4f\n",
                nParts, 2 * nParts, arrTimes[0], arrTimes[1], arrTimes[1] / arrTimes[0]);
}

} // namespace

int main(int argc, char** argv)
{
    // "apply": the costs of applying declarations alone.
    const bool bApplyOnly = argc > 1 && std::string(argv[1]) == "apply";
    // "variants": styling a document whose holders have many variants, alone.
    if (argc > 1 && std::string(argv[1]) == "variants") {
        BenchRichDocVariants(800);
        return 0;
    }
    if (!bApplyOnly) {
        std::printf("an item takes %u bytes, a style description %u, a rule %u\n",
                    static_cast<unsigned>(sizeof(CExtRichContentItem)),
                    static_cast<unsigned>(sizeof(CExtRichStyleDescription)),
                    static_cast<unsigned>(sizeof(CExtRichStyleRule)));
        BenchRichDocRun("html lists", "<ul><li>a<li>b</ul><ol><li>c</ol><dl><dt>t<dd>d<dt>u</dl>", true);
        BenchRichDocRun("html text", "<p class=x style=\"color: red\">Daten &amp; Export &#8364; <b>fett</b> und mehr</p>\n", true);
        BenchRichDocRun("css variants",
                        "a:active, a:focus, a:selection, a:selected, a:pressed, a:link, a:disabled "
                        "{ can-be-focused: yes }", false);
        BenchRichDocRun("css tags", "p, h1 { color: red; font-family: 'Courier New', serif } .w { margin: 2px }\n", false);
    }
    if (!bApplyOnly)
        BenchRichDocVariants(800);
    BenchRichDocApply("apply colours and lengths", "color: red; margin: 1px 2px; font-weight: bold; padding-left: 3em; ");
    BenchRichDocApply("apply shorthands", "border: 2px solid red; background: red url(a.png) no-repeat; font: italic bold 12px/30px georgia; ");
    BenchRichDocApply("apply unknown names", "x: y; colour: red; ");
    return 0;
}
