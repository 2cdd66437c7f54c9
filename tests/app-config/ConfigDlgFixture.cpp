/*
 * Creates or reuses the configuration window, attaches it to a test's document and brings it up to
 * date. A Fresh window is destroyed with its ConfigWindow. The Shared one is built on first use,
 * kept in g_shared between tests and destroyed when the test program tears down its environments.
 * The document must still exist when a Shared ConfigWindow is destroyed, because the destructor
 * deregisters the window from it.
 */
#include "ConfigDlgFixture.h"

namespace
{
CConfigDlg* g_shared = nullptr;

class SharedWindowEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (!g_shared)
            return;
        g_shared->DestroyWindow();
        delete g_shared;
        g_shared = nullptr;
        PumpPending();
    }
};
// GoogleTest takes ownership of the environment, so nothing here deletes it. The constant makes
// the registration run during static initialisation.
const ::testing::Environment* const g_envConfigDlgFixture = ::testing::AddGlobalTestEnvironment(new SharedWindowEnvironment);
} // namespace

ConfigWindow::ConfigWindow(CTelvDoc* pDoc, Kind kind) : dlg(nullptr), doc(pDoc), m_kind(kind)
{
    if (kind == Shared)
    {
        if (!g_shared)
            g_shared = new CConfigDlg(nullptr);
        dlg = g_shared;
        // What earlier tests left: the first register, 32 bits, no data; hex input off;
        // the question not asked for this connection.
        dlg->m_pZELKPage->m_wndRegister.SetCurSel(0);
        // A TelvM chip renames the reserved register, and a present item keeps its name.
        CSepComboBox& registers = dlg->m_pZELKPage->m_wndRegister;
        if (registers.GetCount() > TELV_REGISTER_RSV_ENTRY &&
            registers.GetItemColumnText(TELV_REGISTER_RSV_ENTRY) == "PHASE")
            registers.SetItemColumnText(TELV_REGISTER_RSV_ENTRY, "RSV");
        dlg->m_pZELKPage->m_wndData.SetValue(0, false);
        dlg->m_pExpertPage->m_wndHexInput.SetCheck(BST_UNCHECKED);
        ::ReleaseSemaphore(dlg->m_hQuestionLatch, 1, nullptr);
    }
    else
    {
        dlg = new CConfigDlg(nullptr);
    }
    EXPECT_NE(nullptr, dlg->m_hWnd);
    doc->AddDialog(dlg);
    if (kind == Shared)
    {
        // Hint 2 fits the tabs to the current maker mode before the sensor tab is chosen.
        Hint(2);
        ShowTab(CConfigDlg::TAB_SENSOR);
    }
    dlg->InitialUpdate();
    dlg->ShowWindow(SW_SHOW);
    PumpPending();
}

ConfigWindow::~ConfigWindow()
{
    if (m_kind == Fresh)
    {
        if (dlg->m_hWnd)
            dlg->DestroyWindow();
        delete dlg;
        PumpPending();
        return;
    }
    // A read still running is pumped to its end while the document is attached.
    PumpUntil([&] { return !dlg->m_pExpertPage->IsReadRunning(); });
    CConfigPageSWParamDlg* sw = dlg->m_pSWParamPage;
    if (sw->m_nSearchTimer)
        ::KillTimer(sw->m_hWnd, sw->m_nSearchTimer);
    sw->m_nSearchTimer = 0;
    sw->m_bSearchFinished = 0;
    sw->m_nSearchChipType = 0;
    doc->RemoveDialog(dlg);
    // The shared window outlives the document, so neither it nor its pages may keep the pointer.
    dlg->m_pDocument = nullptr;
    for (int i = 0; i < CConfigDlg::PAGES; ++i)
        static_cast<CConfigPage*>(dlg->Page(i))->m_pDoc = nullptr;
    dlg->ShowWindow(SW_HIDE);
    PumpPending();
}

void ConfigWindow::ShowTab(int tab)
{
    dlg->m_wndTab.SetCurSel(tab);
    // Selecting a tab by message sends no TCN_SELCHANGE, so the notification is made by hand.
    NMHDR nm{dlg->m_wndTab.m_hWnd, static_cast<UINT_PTR>(IDC_CONFIG_TAB), static_cast<UINT>(TCN_SELCHANGE)};
    dlg->SendMessage(WM_NOTIFY, IDC_CONFIG_TAB, reinterpret_cast<LPARAM>(&nm));
    PumpPending();
}
