/*
 * Lays out HTML with scroll boxes repeated to growing depth and records what the layout made of
 * them. The first part writes each document's layout run count and item boxes to a text file; the
 * second prints item count, run count and elapsed time for much deeper chains. Only opening the
 * file and loading the documents are asserted, so the figures themselves are there to be read or
 * compared.
 */
#include "richdoc_layout_util.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// One line per item in list order: kind, left, top, right, bottom, then the scroll range after
// "sr". GetNext returns the current item and moves pos on, so the loop has no step of its own.
std::string ScrDump(RichLayoutDoc& doc)
{
    std::string s;
    char buf[160];
    for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = doc.layout.m_listItems.GetNext(pos);
        std::snprintf(buf, sizeof buf, "%d %ld,%ld,%ld,%ld sr %ld,%ld\n", p->m_nKind, p->m_rcItem.left, p->m_rcItem.top,
                      p->m_rcItem.right, p->m_rcItem.bottom, p->m_sizeScrollRange.cx, p->m_sizeScrollRange.cy);
        s += buf;
    }
    return s;
}
// A count of 0 gives an empty string, which the chains without trailing blocks use.
std::string Rep(const char* s, int n) { std::string r; for (int i = 0; i < n; ++i) r += s; return r; }
}

TEST(ZzScratch, Chain)
{
    const char* env = std::getenv("RD_OUT");
    const std::string strOut = env ? env : "Z:\\tmp\\rd\\out.txt";
    FILE* f = std::fopen(strOut.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::vector<std::string> docs;
    // Each depth adds nine documents, so a number in the output splits into depth and shape: doc
    // 20 is 20 / 9 = 2, depth 3, and 20 % 9 = 2, the third shape. Adding a shape renumbers the
    // later documents.
    for (int n : { 1, 2, 3, 5, 10, 30, 40 }) {
        docs.push_back(Rep("<div style='height:150px;overflow:scroll;padding:1px'>", n) + "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz" + Rep("</div>", n));
        docs.push_back(Rep("<div style='width:90%;height:20px;overflow:scroll'>", n) + "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz" + Rep("</div>", n));
        // The repeated div stays open, so each repeat starts inside the one before.
        docs.push_back("<html>" + Rep("<div style='overflow:scroll;height:100px'>x", n) + Rep("<div>x</div>", 30));
        docs.push_back("<html>" + Rep("<div style='overflow:auto;height:60px'>x<p>aa bb cc dd ee ff gg hh ii jj kk ll mm</p>", n));
        docs.push_back("<html>" + Rep("<div style='overflow:scroll;width:200px;height:60px'>xx<span style='display:inline-block;width:150px'>y y y y y y y y y y</span><table><tr><td>aa bb cc<td>dd</table>", n));
        docs.push_back("<html>" + Rep("<div style='overflow:scroll;height:80px'><div style='float:left;width:40px;height:30px'></div>aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp", n));
        docs.push_back("<html>" + Rep("<div style='overflow:scroll;height:50px;width:90%'>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bb", n));
        // The div is closed here; the next repeat follows the second td, so the tables nest rather
        // than the scroll boxes.
        docs.push_back("<html>" + Rep("<table><tr><td><div style='overflow:scroll;height:40px'>aa bb cc dd ee ff gg hh ii jj kk</div><td>zz", n) );
        docs.push_back("<html>" + Rep("<div style='overflow:scroll;height:40px'><div style='position:absolute;left:5px;top:5px;width:30px;height:90px'>q</div>aa bb cc", n));
    }
    for (size_t i = 0; i < docs.size(); ++i) {
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(docs[i].c_str()));
        // Cleared after Load, so the count covers the LayoutPass below alone.
        doc.layout.m_nLayoutRuns = 0;
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        std::fprintf(f, "doc %u runs %u\n%s", (unsigned)i, (unsigned)doc.layout.m_nLayoutRuns, ScrDump(doc).c_str());
    }
    std::fclose(f);
    for (int n : { 250, 256 }) {
        for (int m : { 0, 300 }) {
            const std::string s = "<html>" + Rep("<div style='overflow:scroll;height:100px'>x", n) + Rep("<div>x</div>", m);
            RichLayoutDoc doc;
            ASSERT_TRUE(doc.Load(s.c_str()));
            doc.layout.m_nLayoutRuns = 0;
            // Taken after Load, so parsing is not timed. The tick count advances in steps of
            // several milliseconds, so a quick pass may show 0.
            const DWORD t0 = ::GetTickCount();
            doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
            std::printf("chain %d + %d: items %u runs %u  %lu ms\n", n, m, (unsigned)doc.layout.m_listItems.GetCount(),
                        (unsigned)doc.layout.m_nLayoutRuns, (unsigned long)(::GetTickCount() - t0));
        }
    }
}
