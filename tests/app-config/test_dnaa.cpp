// The do-not-ask-again box: its check box under the question, the profile value it leaves
// and the remembered answer that later calls return without a box.
#include "ConfigTestSupport.h"

#include "DNAAMessageBox.h"

namespace
{
struct BoxLayout
{
    bool found = false;
    std::string checkText;
    RECT check{}, line{}, client{}, yes{}, no{};
    LONG lineStyle = 0;
    bool checked = false;
};

RECT ChildRect(HWND box, HWND child)
{
    RECT rc;
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Reads the box's layout and ticks the check box as a user's click would.
std::function<void(HWND)> ReadLayoutAndTick(BoxLayout& out, bool tick)
{
    return [&out, tick](HWND box) {
        HWND check = ::GetDlgItem(box, IDC_DNAA_CHECK);
        HWND line = ::GetDlgItem(box, IDC_DNAA_LINE);
        out.found = check && line;
        if (!out.found)
            return;
        out.checkText = WindowText(check);
        out.check = ChildRect(box, check);
        out.line = ChildRect(box, line);
        out.lineStyle = ::GetWindowLongA(line, GWL_STYLE);
        ::GetClientRect(box, &out.client);
        out.yes = ChildRect(box, ::GetDlgItem(box, IDYES));
        out.no = ChildRect(box, ::GetDlgItem(box, IDNO));
        if (tick)
        {
            ::SendMessageA(check, BM_CLICK, 0, 0);
            out.checked = ::SendMessageA(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
    };
}

int StoredFlag()
{
    return static_cast<int>(theApp.GetProfileInt(TELV_DNAA_SECTION, TELV_DNAA_READ_CONFIG_DATA, 0));
}
} // namespace

TEST(DnaaMessageBox, CheckBoxUnderTheQuestionAndTheFlagStoredWhicheverButtonClosed)
{
    DnaaSectionScope section;
    MessageBoxResponder responder;
    BoxLayout layout;
    responder.Queue(IDNO, ReadLayoutAndTick(layout, true));
    EXPECT_EQ(IDNO, DNAAMessageBox(nullptr, "?", "Sensor-Parameter", IDYES));

    ASSERT_EQ(1u, responder.seen.size());
    EXPECT_EQ("Sensor-Parameter", responder.seen[0].caption);
    EXPECT_EQ("?", responder.seen[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONQUESTION), responder.seen[0].icon);
    ASSERT_TRUE(layout.found);
    EXPECT_EQ("Diese Frage nicht wieder stellen.", layout.checkText);
    EXPECT_EQ(SS_ETCHEDHORZ, layout.lineStyle & SS_TYPEMASK);
    // Line at the left margin 7, check box 9 pixels below it, at most 16 pixels high.
    EXPECT_EQ(7, layout.line.left);
    EXPECT_EQ(2, layout.line.bottom - layout.line.top);
    EXPECT_EQ(7, layout.check.left);
    EXPECT_EQ(layout.line.top + 9, layout.check.top);
    EXPECT_LE(layout.check.bottom - layout.check.top, 16);
    EXPECT_GT(layout.check.bottom - layout.check.top, 0);
    // The narrow box ("?") grew to the label's width and its buttons stayed centred.
    const int label = layout.check.right - layout.check.left;
    EXPECT_GE(label, 150);
    const int middle = (layout.yes.left + layout.no.right) / 2;
    EXPECT_NEAR(middle, (layout.client.right - layout.client.left) / 2, 12);

    EXPECT_TRUE(layout.checked);
    EXPECT_EQ(1, StoredFlag());
    EXPECT_EQ(1, CountDoNotAskAgainAnswers());
    // Remembered: the caller's default comes back at once, even IDYES after a No.
    EXPECT_EQ(IDYES, DNAAMessageBox(nullptr, "?", "Sensor-Parameter", IDYES));
    EXPECT_EQ(IDNO, DNAAMessageBox(nullptr, "?", "Sensor-Parameter", IDNO));
    EXPECT_EQ(1u, responder.seen.size());

    // Forgetting all answers brings the question back.
    ClearDoNotAskAgainAnswers();
    EXPECT_EQ(0, CountDoNotAskAgainAnswers());
    responder.Queue(IDYES);
    EXPECT_EQ(IDYES, DNAAMessageBox(nullptr, "?", "Sensor-Parameter", IDNO));
    EXPECT_EQ(2u, responder.seen.size());
}

TEST(DnaaMessageBox, WithoutTheTickNothingIsRememberedAndYesIsTheAnswer)
{
    DnaaSectionScope section;
    MessageBoxResponder responder;
    BoxLayout layout;
    responder.Queue(IDYES, ReadLayoutAndTick(layout, false));
    responder.Queue(IDNO);
    EXPECT_EQ(IDYES, DNAAMessageBox(nullptr, "Möchten Sie die Parameter des angeschlossenen\r\nSensors auslesen?",
                                    "Sensor-Parameter", IDNO));
    EXPECT_TRUE(layout.found);
    EXPECT_EQ(0, StoredFlag());
    EXPECT_EQ(0, CountDoNotAskAgainAnswers());
    EXPECT_EQ(IDNO, DNAAMessageBox(nullptr, "x", "Sensor-Parameter", IDYES));
    EXPECT_EQ(2u, responder.seen.size());
}
