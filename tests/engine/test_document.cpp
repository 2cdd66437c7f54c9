// The document: dialog fan-out next to the views, loading and saving ".telv"
// files through the framework (exact bytes, schema-1 files, refused files that
// leave a default document), and Save As.
#include <gtest/gtest.h>

#include <framework/frame.h>

#include "TelvDoc.h"
#include "EngineApp.h"
#include "EngineMessages.h"
#include "DocTestSupport.h"
#include "EngineTestUtil.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

// The application object of the tests: records message boxes and recent files.
class CDocTestApp : public CWinApp
{
public:
    CDocTestApp() : CWinApp("EngineDocumentTests") {}
    std::vector<CString> boxes;
    std::vector<CString> recent;
    // Every prompt is answered with IDOK at once, so a failing load or save cannot stop the run at
    // a modal box. The texts are kept in order for the tests to count and search.
    int DoMessageBox(LPCTSTR prompt, UINT, UINT) override
    {
        boxes.push_back(prompt);
        return IDOK;
    }
    // The base class is not called, so the tests see how often and with which path the document
    // reports a file, and no real recent list changes.
    void AddToRecentFileList(LPCTSTR path) override { recent.push_back(path); }
};

// Records the hints in the order of arrival without passing them to the base class, so a test can
// compare the whole history as one vector.
class CCountingDialog : public CDialogEx
{
public:
    std::vector<LPARAM> hints;
    // Counts updates that arrive with neither sender nor hint object. A test that passes both in
    // and still sees the count rise knows that the document dropped them.
    int nullSenders = 0;
    void OnUpdate(CObject* pSender, LPARAM lHint, CObject* pHint) override
    {
        hints.push_back(lHint);
        if (!pSender && !pHint)
            ++nullSenders;
    }
};

class CCountingView : public CView
{
public:
    std::vector<LPARAM> hints;
    int initialUpdates = 0;
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject*) override { hints.push_back(lHint); }
    // Not chained to the base class, so an initial update is counted here and leaves hints alone.
    void OnInitialUpdate() override { ++initialUpdates; }
};

// A frame owned by the test (on the stack): its destroyed window must not delete it.
class CTestOwnedFrame : public CFrameWnd
{
protected:
    void PostNcDestroy() override {}
};

// A window that counts the framework's idle command-state refresh.
class CIdleCountingWnd : public CWnd
{
public:
    int idleUpdates = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_IDLEUPDATECMDUI)
            ++idleUpdates;
        // The message is only counted, then handled as usual, so the window still creates and
        // destroys itself normally.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A document whose question about converted files answers as told.
class CAnsweringDoc : public CTelvDoc
{
public:
    // Yes by default, so a test that does not care about converted files can save without touching
    // this.
    int answer = IDYES;
    int asked = 0;

protected:
    int AskSaveConverted() override
    {
        // Counted for either answer, which lets a test tell a declined save from one where the
        // question did not come up.
        ++asked;
        return answer;
    }
};

// Memory template of an empty modeless dialog.
struct EmptyDialogTemplate
{
    DLGTEMPLATE dlg;
    // The three words a dialog template needs after its header. Zero in each means no menu, the
    // standard dialog class and an empty title.
    WORD menu, windowClass, title;
};

// Builds the window from the template in memory, which has no controls and no WS_VISIBLE. The
// dialog therefore starts hidden and ShowWindow alone decides its state; SW_SHOWNA shows it
// without taking the activation. A failed creation returns false, which the callers assert on.
bool CreateModeless(CDialogEx& dlg, bool visible)
{
    static EmptyDialogTemplate t;
    std::memset(&t, 0, sizeof(t));
    t.dlg.style = WS_POPUP | WS_CAPTION;
    t.dlg.cx = 50;
    t.dlg.cy = 20;
    if (!dlg.CreateIndirect(&t.dlg, nullptr))
        return false;
    dlg.ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    return true;
}

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theApp.BuildTables();
        // The option lives in the global application object and would carry over from an earlier
        // test; the Save As test needs to see it filled by the save itself.
        theApp.m_Options.strDocumentDirectory = "";
        doc.reset(new CAnsweringDoc);
        // The unique_ptr owns the document. With the flag set, the framework would close and
        // delete it as soon as its last view is removed, and the pointer would delete it a second
        // time.
        doc->m_bAutoDelete = FALSE;
    }
    void TearDown() override { doc.reset(); }

    CDocTestApp app;
    CTempFolder folder;
    std::unique_ptr<CAnsweringDoc> doc;
};
}

TEST_F(DocumentTest, DialogsRegisterAndAreUpdatedWithTheHint)
{
    CCountingDialog visible, hidden;
    ASSERT_TRUE(CreateModeless(visible, true));
    ASSERT_TRUE(CreateModeless(hidden, false));
    doc->AddDialog(&visible);
    doc->AddDialog(&hidden);
    doc->AddDialog(&visible);    // once only
    EXPECT_EQ(doc.get(), visible.m_pDocument);

    std::vector<CDialogEx*> walked;
    POSITION pos = doc->GetFirstDialogPosition();
    // GetNextDialog returns the current dialog and moves pos on; pos becomes null after the last
    // one, which ends the loop and is the input for the null check below.
    while (pos)
        walked.push_back(doc->GetNextDialog(pos));
    EXPECT_EQ((std::vector<CDialogEx*>{&visible, &hidden}), walked);
    EXPECT_EQ(nullptr, doc->GetNextDialog(pos));

    CCountingView sender;
    // The view goes in both as sender and as hint object, so the null count of 1 can only come
    // from the document replacing both. The last argument limits the call to visible dialogs.
    doc->UpdateAllDialogs(&sender, TELV_HINT_NEW_VALUES, &sender, TRUE);
    EXPECT_EQ((std::vector<LPARAM>{TELV_HINT_NEW_VALUES}), visible.hints);
    EXPECT_TRUE(hidden.hints.empty());
    EXPECT_EQ(1, visible.nullSenders) << "sender and hint object are not passed on";

    doc->UpdateAllDialogs(nullptr, TELV_HINT_DEVICE_STATE, nullptr, FALSE);
    EXPECT_EQ((std::vector<LPARAM>{TELV_HINT_NEW_VALUES, TELV_HINT_DEVICE_STATE}), visible.hints);
    EXPECT_EQ((std::vector<LPARAM>{TELV_HINT_DEVICE_STATE}), hidden.hints);

    // The engine's notifications reach the dialogs: new values only the visible ones.
    doc->OnDeviceStatusChanged();
    EXPECT_EQ(TELV_HINT_DEVICE_STATE, hidden.hints.back());
    // The size is taken after the device-state update, so an equal size later means that the
    // new-values message added nothing to the hidden dialog.
    const size_t before = hidden.hints.size();
    // Registering the same string again yields the same number, so this is the message the
    // document's window listens for.
    const UINT newValues = ::RegisterWindowMessageA(TELV_MSG_STRING_NEW_FPGA_VALUES_CALC);
    HWND h = ::CreateWindowExA(0, TELV_DOC_WINDOW_CLASS, "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               static_cast<CTelvDoc*>(doc.get()));
    ASSERT_NE(nullptr, h);
    // The window passes messages on only once the document holds its handle, so this must come
    // before the send.
    doc->m_hDocWnd = h;
    ::SendMessageA(h, newValues, 0, 0);
    EXPECT_EQ(TELV_HINT_NEW_VALUES, visible.hints.back());
    EXPECT_EQ(before, hidden.hints.size());

    // A destroyed dialog leaves the list.
    {
        CCountingDialog temporary;
        doc->AddDialog(&temporary);
    }
    int count = 0;
    // The returned dialog is ignored; the call serves to advance the position. The two left are
    // visible and hidden, since temporary went out of scope.
    for (POSITION p = doc->GetFirstDialogPosition(); p; doc->GetNextDialog(p))
        ++count;
    EXPECT_EQ(2, count);
    // Explicit removal also clears the dialog's back pointer, which AddDialog had set.
    doc->RemoveDialog(&hidden);
    EXPECT_EQ(nullptr, hidden.m_pDocument);
    visible.DestroyWindow();
    hidden.DestroyWindow();
}

TEST_F(DocumentTest, ViewsAreUpdatedWithTheHint)
{
    CCountingView a, b;
    doc->AddView(&a);
    doc->AddView(&b);
    doc->UpdateViews(nullptr, 5, nullptr, FALSE);
    EXPECT_EQ((std::vector<LPARAM>{5}), a.hints);
    EXPECT_EQ((std::vector<LPARAM>{5}), b.hints);
    // Views without a visible window are skipped when only visible ones are asked for.
    doc->UpdateViews(nullptr, 6, nullptr, TRUE);
    // Neither view ever got a window, so the visible-only call with hint 6 leaves the single entry
    // from hint 5.
    EXPECT_EQ(1u, a.hints.size());
    doc->OnDeviceStatusChanged();
    EXPECT_EQ(TELV_HINT_DEVICE_STATE, a.hints.back());
    EXPECT_EQ(TELV_HINT_DEVICE_STATE, b.hints.back());
    // Both views are locals and end before the document does, so they are detached while
    // everything still exists.
    doc->RemoveView(&a);
    doc->RemoveView(&b);
}

TEST_F(DocumentTest, SavesExactBytesAndReopens)
{
    const std::string path = folder.File("default.telv");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const Bytes bytes = ReadWholeFile(path);
    // The format has a fixed size. A field added, dropped or widened changes this number and with
    // it the ability to read existing files.
    ASSERT_EQ(1109u, bytes.size());
    const unsigned char head[19] = {0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00, 'C', 'T', 'e', 'l', 'v', 'D', 'o', 'c',
                                    0x99, 0x48, 0x10, 0x77, 0x3F};
    // The class name ends at offset 14, where the stored fields begin. The refused-file test
    // builds its offsets on that 14.
    EXPECT_EQ(0, std::memcmp(head, bytes.data(), sizeof(head)));

    // Every stored field comes back.
    doc->m_nDisplayMode = 1;
    doc->m_nSamplesPerDivXY = 240;
    doc->m_TraceParam[1][6].bEnabled = 1;
    doc->m_TraceParam[1][6].nChannelB = 9;
    doc->m_TraceParam[1][6].dMaxB = 12.5;
    doc->m_byEepId = 0x42;
    doc->m_dwRegisterSet[2][1] = 0xDEADBEEF;
    const std::string changed = folder.File("changed.telv");
    ASSERT_TRUE(doc->OnSaveDocument(changed.c_str()));
    // A second document starts from its own defaults, so the changed values can only reach it
    // through the file.
    CAnsweringDoc other;
    other.m_bAutoDelete = FALSE;
    ASSERT_TRUE(other.OnOpenDocument(changed.c_str()));
    EXPECT_EQ(1, other.m_nDisplayMode);
    EXPECT_EQ(240, other.m_nSamplesPerDivXY);
    EXPECT_EQ(1, other.m_TraceParam[1][6].bEnabled);
    EXPECT_EQ(9, other.m_TraceParam[1][6].nChannelB);
    EXPECT_EQ(12.5, other.m_TraceParam[1][6].dMaxB);
    EXPECT_EQ(0x42, other.m_byEepId);
    EXPECT_EQ(0xDEADBEEFu, other.m_dwRegisterSet[2][1]);
    EXPECT_EQ(0, other.m_bConverted);
    const std::string again = folder.File("again.telv");
    ASSERT_TRUE(other.OnSaveDocument(again.c_str()));
    // Comparing whole files also catches a field that has no check of its own above but does not
    // come back the way it was saved.
    EXPECT_EQ(ReadWholeFile(changed), ReadWholeFile(again));
    EXPECT_TRUE(app.boxes.empty());
}

TEST_F(DocumentTest, SchemaOneFileAsksBeforeSaving)
{
    const Bytes old = Schema1File();
    const std::string path = folder.File("old.telv");
    ASSERT_TRUE(WriteWholeFile(path, old));
    // Set away from 0 first, so the 0 expected after loading shows that the load replaced it.
    doc->m_nDisplayMode = 1;
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    EXPECT_EQ(1, doc->m_bConverted);
    EXPECT_EQ(0, doc->m_bSchema1File) << "the mark only lasts while the file is read";
    // This value and the configuration word below differ from the defaults 0x99 and 0x1048, so
    // they prove that the old file's content was taken over.
    EXPECT_EQ(0x77, doc->m_byEepId);
    EXPECT_EQ(0xA010, doc->m_wConfig[0]);
    EXPECT_EQ(0, doc->m_nDisplayMode);

    doc->answer = IDNO;
    // The question comes before the file is touched. A refusal returns FALSE and keeps the
    // converted mark, so the next save asks again.
    EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(1, doc->asked);
    EXPECT_EQ(old, ReadWholeFile(path)) << "declined: the file is untouched";
    EXPECT_EQ(1, doc->m_bConverted);

    doc->answer = IDYES;
    EXPECT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(2, doc->asked);
    EXPECT_EQ(0, doc->m_bConverted);
    EXPECT_EQ(1109u, ReadWholeFile(path).size());
    // The accepted save cleared the mark, so this third save goes through without a question and
    // the count stays at 2.
    EXPECT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(2, doc->asked) << "asked only for the converted document";
}

TEST_F(DocumentTest, RefusedFilesReportAndLeaveDefaults)
{
    CCountingView view;
    doc->AddView(&view);
    CCountingDialog dlg;
    doc->AddDialog(&dlg);
    // The main window's descendants are told to refresh their command state.
    CTestOwnedFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "engine test frame"));
    CIdleCountingWnd child, grandChild;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD, CRect(0, 0, 10, 10), &frame, 1));
    // Nested below child, so it is reached only if the refresh goes deeper than the frame's direct
    // children.
    ASSERT_TRUE(grandChild.Create(nullptr, "grandchild", WS_CHILD, CRect(0, 0, 5, 5), &child, 2));
    theApp.m_hMainWnd = frame.m_hWnd;

    CTelvDoc good;
    good.m_bAutoDelete = FALSE;
    const std::string goodPath = folder.File("good.telv");
    ASSERT_TRUE(good.OnSaveDocument(goodPath.c_str()));
    Bytes schema3 = ReadWholeFile(goodPath);
    // Byte 2 carries the schema, which is 2 in the file just written; 3 is a schema the document
    // refuses.
    schema3[2] = 3;
    Bytes badMode = ReadWholeFile(goodPath);
    // The display mode is 43 bytes into the fields, at file offset 57. The value 2 must be
    // refused.
    badMode[14 + 43] = 2;
    // A range of trace 1 too narrow to divide by (minimum 0, maximum 1e-310); a time base
    // outside the table is no reason to refuse a file (it loads as the default one).
    Bytes badSpan = ReadWholeFile(goodPath);
    const double tiny = 1e-310, zero = 0.0;
    // The maximum is at offset 105 and the minimum at 113, neither aligned for a double, hence
    // memcpy. The span of 1e-310 is greater than zero, so a plain maximum-above-minimum check
    // would accept it, yet 1 / 1e-310 overflows a double.
    std::memcpy(&badSpan[14 + 71 + 20], &tiny, sizeof(tiny));
    std::memcpy(&badSpan[14 + 71 + 28], &zero, sizeof(zero));
    Bytes truncated = ReadWholeFile(goodPath);
    // Cuts the 1109 bytes to 600, so the header is whole and the data runs out among the fields.
    truncated.resize(600);

    struct Case { const char* name; Bytes content; };
    const Case cases[] = {
        {"schema3.telv", schema3},
        {"mode.telv", badMode},
        {"span.telv", badSpan},
        {"truncated.telv", truncated},
        {"OLD.TELV", Schema1File()},    // capital extension: read as schema 2, truncated
    };
    int round = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One document, view and dialog serve all cases, so their counters add up. Comparing them
        // with round proves exactly one update for each refused file.
        ++round;
        const std::string path = folder.File(c.name);
        ASSERT_TRUE(WriteWholeFile(path, c.content));
        // Both values are moved off their defaults before each load; finding 0 and 0x99 afterwards
        // shows a reset, not a document left as it was.
        doc->m_nDisplayMode = 1;
        doc->m_byEepId = 0x01;
        app.boxes.clear();
        EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
        ASSERT_EQ(1u, app.boxes.size());
        // The literal is split because a hex escape takes every hex digit that follows: unsplit,
        // the two letters f would become part of the character code.
        EXPECT_NE(-1, app.boxes[0].Find("kann nicht ge\xF6" "ffnet werden")) << (LPCSTR)app.boxes[0];
        EXPECT_EQ(0, doc->m_nDisplayMode);
        EXPECT_EQ(0x99, doc->m_byEepId);
        EXPECT_EQ(0, doc->m_bConverted);
        EXPECT_TRUE(doc->ValidateSettings());
        EXPECT_EQ(round, view.initialUpdates);
        // The dialog has no window at all, so this initial update is not limited to visible
        // dialogs.
        EXPECT_EQ(static_cast<size_t>(round), dlg.hints.size());
        EXPECT_EQ(0, dlg.hints.back()) << "the dialogs' initial update";
        EXPECT_EQ(round, child.idleUpdates);
        EXPECT_EQ(round, grandChild.idleUpdates) << "all descendants";
    }
    // A file that cannot be opened at all is reported too.
    app.boxes.clear();
    EXPECT_FALSE(doc->OnOpenDocument(folder.File("missing.telv").c_str()));
    EXPECT_EQ(1u, app.boxes.size());
    // The global handle must not outlive the frame, or later tests would work with a destroyed
    // window.
    theApp.m_hMainWnd = nullptr;
    doc->RemoveView(&view);
    // Destroyed while the derived object is still whole. From a base class destructor the
    // PostNcDestroy override would no longer be called.
    frame.DestroyWindow();
}

TEST_F(DocumentTest, SaveAsTakesThePathOnlyAfterASuccessfulSave)
{
    const std::string firstPath = folder.File("first.telv");
    ASSERT_TRUE(doc->SaveDocumentAs(firstPath.c_str()));
    EXPECT_EQ(0, lstrcmpiA(firstPath.c_str(), doc->GetPathName()));
    ASSERT_EQ(1u, app.recent.size());
    EXPECT_EQ(0, lstrcmpiA(firstPath.c_str(), app.recent[0]));
    EXPECT_EQ(0, lstrcmpiA(folder.Path().c_str(), theApp.m_Options.strDocumentDirectory));
    EXPECT_EQ(1109u, ReadWholeFile(firstPath).size());

    // A path that cannot be written changes nothing.
    theApp.m_Options.strDocumentDirectory = "C:\\kept\\";
    const std::string badPath = folder.File("no\\such\\folder\\x.telv");
    app.boxes.clear();
    EXPECT_FALSE(doc->SaveDocumentAs(badPath.c_str()));
    EXPECT_EQ(1u, app.boxes.size());
    EXPECT_EQ(0, lstrcmpiA(firstPath.c_str(), doc->GetPathName()));
    EXPECT_EQ(1u, app.recent.size());
    EXPECT_STREQ("C:\\kept\\", (LPCSTR)theApp.m_Options.strDocumentDirectory);

    // Declining to save a converted document changes nothing either.
    doc->m_bConverted = 1;
    doc->answer = IDNO;
    EXPECT_FALSE(doc->SaveDocumentAs(folder.File("second.telv").c_str()));
    // No file may appear, not even an empty one: the answer has to be known before the target is
    // created.
    EXPECT_FALSE(FileExists(folder.File("second.telv")));
    EXPECT_EQ(0, lstrcmpiA(firstPath.c_str(), doc->GetPathName()));
    EXPECT_EQ(1u, app.recent.size());
}

TEST_F(DocumentTest, NewDocumentHasTheDefaults)
{
    doc->m_nDisplayMode = 1;
    doc->m_wConfig[0] = 0;
    doc->m_bLegend = 0;
    // Called on a used document with changed fields, so the defaults must be set again here and
    // not just at construction.
    EXPECT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(0, doc->m_nDisplayMode);
    EXPECT_EQ(0x1048, doc->m_wConfig[0]);
    EXPECT_EQ(1, doc->m_bLegend);
    EXPECT_EQ(60, doc->m_nSamplesPerDivTime);
    EXPECT_FALSE(doc->IsModified());
    // Shows that the flag can be set, so the FALSE above is a real result of the new document.
    doc->SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc->IsModified());
}
