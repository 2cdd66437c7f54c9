// A tool bar rebuilt from a node of the command tree: a group start gets a separator before
// it, and a failure of the framework while the site makes a button is caught by the bar,
// reported through the framework, and keeps the buttons made before it.
#include "cmdbars3_util.h"

#include <CExtCustomizeCmdTreeNode.h>

#include <string>
#include <vector>

namespace {

// A site whose button making fails with a framework exception for one command: a reported
// one (not supported) or the framework's silent one.
class CThrowingSite : public cb3test::CRecordingSite
{
public:
    UINT m_nThrowFor = 0;
    bool m_bSilent = false;
    CExtBarButton* OnCreateToolbarButton(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode* pNode) override
    {
        if (pNode != nullptr && pNode->GetCmdID(false) == m_nThrowFor) {
            if (m_bSilent)
                AfxThrowUserException();
            AfxThrowNotSupportedException();
        }
        return cb3test::CRecordingSite::OnCreateToolbarButton(pBar, pNode);
    }
};

using ButtonsFromNode = cb3test::SiteToolBarFixtureOf<CThrowingSite>;

// The texts the framework reported while a test runs.
std::vector<std::string>& ReportedTexts()
{
    static std::vector<std::string> s_arr;
    return s_arr;
}

int RecordReport(LPCSTR strText, UINT, UINT)
{
    ReportedTexts().push_back(strText != nullptr ? strText : "");
    return IDOK;
}

class MessageBoxRecording
{
public:
    MessageBoxRecording()
    {
        ReportedTexts().clear();
        AfxSetMessageBoxHook(&RecordReport);
    }
    ~MessageBoxRecording() { AfxSetMessageBoxHook(nullptr); }
    MessageBoxRecording(const MessageBoxRecording&) = delete;
    MessageBoxRecording& operator=(const MessageBoxRecording&) = delete;
};

} // namespace

// The node's children 0x8101, 0x8102 (beginning a group) and 0x8103 make "1 | 2 3" behind
// which the chevron follows; a child whose button cannot be made ends the rebuild with false
// and leaves the buttons before it, with the failure reported unless it is the silent kind.
TEST_F(ButtonsFromNode, AFailureWhileAButtonIsMadeIsReportedAndKeepsTheButtonsBefore)
{
    RegisterBarWithSite(0x8103);
    CExtCustomizeCmdTreeNode tree;
    tree.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(0x8101, 0x8101));
    tree.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(0x8102, 0x8102, nullptr, 0x10));
    tree.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(0x8103, 0x8103));
    ASSERT_EQ(3, tree.GetNodeCount());
    struct Case
    {
        const char* strName;
        UINT nThrowFor;
        bool bSilent;
        bool bResult;
        const char* strLayout;
        std::vector<std::string> reported;
        bool bChevron;
    };
    const Case cases[] = {
        {"every button made", 0, false, true, "1 | 2 3", {}, true},
        {"the second child fails", 0x8102, false, false, "1 |", {"Nicht unterstützter Vorgang."}, false},
        {"the last child fails", 0x8103, false, false, "1 | 2", {"Nicht unterstützter Vorgang."}, false},
        {"the first child fails silently", 0x8101, true, false, "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        m_site.m_nThrowFor = c.nThrowFor;
        m_site.m_bSilent = c.bSilent;
        MessageBoxRecording reports;
        EXPECT_EQ(c.bResult, m_bar.SetButtonsFromNode(&tree));
        EXPECT_EQ(std::string(c.strLayout), cb3test::ButtonLayout(m_bar));
        EXPECT_EQ(c.reported, ReportedTexts());
        const int nCount = m_bar.GetButtonsCount();
        EXPECT_EQ(c.bChevron, nCount > 0 && m_bar.IsContentExpandButton(nCount - 1));
    }
    m_site.m_nThrowFor = 0;
    m_bar.SetButtonsFromNode(nullptr);
}
