// OLE drag and drop of text and of a private format between two windows of this process,
// through the registered drop target and through OLE's own drag loop; the clipboard with
// cached global and stream data; exceptions kept inside the COM callbacks.
#include "framestest.h"

namespace {

CLIPFORMAT PrivateFormat()
{
    static CLIPFORMAT cf = (CLIPFORMAT)::RegisterClipboardFormatA("Telv.Messwerte");
    return cf;
}

const std::string kValues("\x01\x02\x00\xFF" "Messwerte", 13);

// A drop target that takes text and the private format and keeps what arrived.
class CRecordingTarget : public COleDropTarget {
public:
    std::vector<std::string> m_events;
    std::string m_received;
    bool m_bThrowOnDrop = false;

    static bool Wanted(COleDataObject* p)
    {
        return p->IsDataAvailable(CF_TEXT) || p->IsDataAvailable(PrivateFormat());
    }
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* p, DWORD, CPoint) override
    {
        m_events.push_back("enter");
        return Wanted(p) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* p, DWORD, CPoint) override
    {
        m_events.push_back("over");
        return Wanted(p) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { m_events.push_back("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* p, DROPEFFECT, CPoint) override
    {
        m_events.push_back("drop");
        if (m_bThrowOnDrop)
            AfxThrowNotSupportedException();
        if (p->IsDataAvailable(CF_TEXT)) {
            HGLOBAL h = p->GetGlobalData(CF_TEXT);
            if (!h)
                return FALSE;
            const char* s = static_cast<const char*>(::GlobalLock(h));
            m_received = std::string(s, strnlen(s, ::GlobalSize(h)));
            ::GlobalUnlock(h);
            ::GlobalFree(h);
            return TRUE;
        }
        CFile* pFile = p->GetFileData(PrivateFormat());
        if (!pFile)
            return FALSE;
        char buf[256];
        UINT n = pFile->Read(buf, sizeof buf);
        m_received.assign(buf, n);
        delete pFile;
        return TRUE;
    }
};

// A data source with either text or the private format (as a stream).
COleDataSource* MakeSource(bool bText)
{
    COleDataSource* p = new COleDataSource;
    if (bText) {
        p->CacheGlobalData(CF_TEXT, FwGlobalFromBytes("Hallo Welt", 11));
    } else {
        COleStreamFile file;
        EXPECT_TRUE(file.CreateMemoryStream());
        file.Write(kValues.data(), (UINT)kValues.size());
        file.Seek(0, CFile::begin);
        STGMEDIUM stg{};
        stg.tymed = TYMED_ISTREAM;
        stg.pstm = file.Detach();
        p->CacheData(PrivateFormat(), &stg);
    }
    return p;
}

class OleDragDropTest : public ::testing::Test {
protected:
    CWnd m_source, m_target;
    CRecordingTarget m_dropTarget;

    void SetUp() override
    {
        PrepareTestApp();
        LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        ASSERT_TRUE(m_source.CreateEx(WS_EX_TOPMOST, cls, "Quelle", WS_POPUP | WS_VISIBLE, 20, 20, 200, 150, nullptr,
                                      nullptr));
        ASSERT_TRUE(m_target.CreateEx(WS_EX_TOPMOST, cls, "Ziel", WS_POPUP | WS_VISIBLE, 300, 20, 200, 150, nullptr,
                                      nullptr));
        ASSERT_TRUE(m_dropTarget.Register(&m_target));
        PumpPending();
    }
    void TearDown() override
    {
        m_dropTarget.Revoke();
        m_source.DestroyWindow();
        m_target.DestroyWindow();
        PumpPending();
    }
};

TEST_F(OleDragDropTest, RegisteredTargetTakesTextAndThePrivateFormat)
{
    struct Case {
        bool text;
        std::string expected;
    } cases[] = {{true, "Hallo Welt"}, {false, kValues}};
    for (const Case& k : cases) {
        COleDataSource* pSource = MakeSource(k.text);
        m_dropTarget.m_events.clear();
        m_dropTarget.m_received.clear();
        IDropTarget* pTarget = m_dropTarget.GetInterface();
        POINTL pt{350, 60};
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(pTarget->DragEnter(pSource->GetInterface(), MK_LBUTTON, pt, &effect), S_OK);
        EXPECT_EQ(effect, (DWORD)DROPEFFECT_COPY);
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(pTarget->DragOver(MK_LBUTTON, pt, &effect), S_OK);
        EXPECT_EQ(effect, (DWORD)DROPEFFECT_COPY);
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(pTarget->Drop(pSource->GetInterface(), 0, pt, &effect), S_OK);
        EXPECT_EQ(effect, (DWORD)DROPEFFECT_COPY);
        EXPECT_EQ(m_dropTarget.m_received, k.expected);
        EXPECT_EQ(m_dropTarget.m_events, (std::vector<std::string>{"enter", "over", "over", "drop"}));
        delete pSource;
    }
}

TEST_F(OleDragDropTest, OleDragLoopDropsOnTheWindowUnderTheMouse)
{
    // Started without a held button the loop drops at once where the mouse is.
    CRect r;
    ::GetWindowRect(m_target.m_hWnd, &r);
    ::SetCursorPos(r.CenterPoint().x, r.CenterPoint().y);
    struct Case {
        bool text;
        std::string expected;
    } cases[] = {{true, "Hallo Welt"}, {false, kValues}};
    for (const Case& k : cases) {
        COleDataSource* pSource = MakeSource(k.text);
        m_dropTarget.m_received.clear();
        m_dropTarget.m_events.clear();
        DROPEFFECT e = pSource->DoDragDrop(DROPEFFECT_COPY);
        EXPECT_EQ(e, (DROPEFFECT)DROPEFFECT_COPY);
        EXPECT_EQ(m_dropTarget.m_received, k.expected);
        ASSERT_FALSE(m_dropTarget.m_events.empty());
        EXPECT_EQ(m_dropTarget.m_events.front(), "enter");
        EXPECT_EQ(m_dropTarget.m_events.back(), "drop");
        delete pSource;
    }
}

TEST_F(OleDragDropTest, RefusedDataLeavesAndExceptionsStayInsideTheCallback)
{
    COleDataSource source;
    const wchar_t wide[] = L"nur Unicode";
    source.CacheGlobalData(CF_UNICODETEXT, FwGlobalFromBytes(wide, sizeof wide));
    IDropTarget* pTarget = m_dropTarget.GetInterface();
    POINTL pt{350, 60};
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(pTarget->DragEnter(source.GetInterface(), MK_LBUTTON, pt, &effect), S_OK);
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_NONE);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(pTarget->Drop(source.GetInterface(), 0, pt, &effect), S_OK);
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_NONE);
    EXPECT_EQ(m_dropTarget.m_events, (std::vector<std::string>{"enter", "over", "leave"}));

    COleDataSource* pText = MakeSource(true);
    m_dropTarget.m_bThrowOnDrop = true;
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(pTarget->DragEnter(pText->GetInterface(), MK_LBUTTON, pt, &effect), S_OK);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(pTarget->Drop(pText->GetInterface(), 0, pt, &effect), E_UNEXPECTED);
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_NONE);
    delete pText;
}

// A data source that notes when it is deleted.
bool g_sourceDeleted = false;
class CNotingSource : public COleDataSource {
public:
    ~CNotingSource() override { g_sourceDeleted = true; }
};

TEST(OleClipboardTest, ClipboardKeepsGlobalAndStreamDataAndDeletesTheSourceWhenDone)
{
    PrepareTestApp();
    g_sourceDeleted = false;
    CNotingSource* pSource = new CNotingSource;
    pSource->CacheGlobalData(CF_TEXT, FwGlobalFromBytes("Zwischenablage", 15));
    COleStreamFile file;
    ASSERT_TRUE(file.CreateMemoryStream());
    file.Write(kValues.data(), (UINT)kValues.size());
    STGMEDIUM stg{};
    stg.tymed = TYMED_ISTREAM;
    stg.pstm = file.Detach();
    pSource->CacheData(PrivateFormat(), &stg);
    pSource->SetClipboard();
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), pSource);

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
    EXPECT_TRUE(data.IsDataAvailable(PrivateFormat()));
    EXPECT_FALSE(data.IsDataAvailable((CLIPFORMAT)::RegisterClipboardFormatA("Telv.Unbekannt")));
    HGLOBAL h = data.GetGlobalData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(static_cast<const char*>(::GlobalLock(h)), "Zwischenablage");
    ::GlobalUnlock(h);
    ::GlobalFree(h);
    // Every reader gets the whole stream.
    for (int i = 0; i < 2; i++) {
        CFile* pFile = data.GetFileData(PrivateFormat());
        ASSERT_NE(pFile, nullptr);
        char buf[64];
        UINT n = pFile->Read(buf, sizeof buf);
        EXPECT_EQ(std::string(buf, n), kValues);
        delete pFile;
    }
    int nFormats = 0;
    FORMATETC fe;
    data.BeginEnumFormats();
    while (data.GetNextFormat(&fe))
        nFormats++;
    EXPECT_GE(nFormats, 2);
    data.Release();

    // Flushing leaves the data on the clipboard and lets the source go.
    COleDataSource::FlushClipboard();
    EXPECT_TRUE(g_sourceDeleted);
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
    ASSERT_TRUE(data.AttachClipboard());
    h = data.GetGlobalData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(static_cast<const char*>(::GlobalLock(h)), "Zwischenablage");
    ::GlobalUnlock(h);
    ::GlobalFree(h);
}

}  // namespace
