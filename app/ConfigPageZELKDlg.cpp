/*
 * Gives access to single chip registers through the adapter and edits three pairs of configuration
 * words kept in the document. The selected list item leads through SelectedEntry to a row of
 * g_RegisterList; UpdateControlStates turns that row into the address, width, digit limit and
 * enabled buttons from which OnReadRegister and OnWrite then work. UpdatePage has to supply a
 * document before the pair edits and their write buttons have an effect. Edits of a pair go
 * straight into the document, and OnSetWrite sends the document's words rather than the texts.
 */
#include "ConfigPageZELKDlg.h"

#include <framework/dlgdata.h>

#include "EngineApp.h"
#include "TelvDoc.h"
#include "TelvModell.h"

#include <cstring>

// Rows are found by index: TELV_REGISTER_RSV_ENTRY (9) and TELV_REGISTER_FREE_ENTRY (19) must keep
// pointing at RSV and Custom, so a row inserted before them shifts both constants. Rows may share
// an address and differ in width or direction, as EEPROM and EEPDAT do at 0x20, so an address does
// not identify a row.
const _STRUCT_REGISTER_ENTRY g_RegisterList[TELV_REGISTER_ENTRIES] = {
    {0x00, "MVAL", 32, 1, 0, 0xFFFFFFFFu},   {0x04, "CNT", 32, 1, 0, 0xFFFFFFFFu},
    {0x08, "STAT", 16, 1, 0, 0xFFFFu},       {0x0A, "ID/REV", 8, 1, 0, 0xFFu},
    {0x0B, "CMD", 8, 0, 1, 0xFFu},           {0x0C, "CFG1", 32, 1, 1, 0xFFFFFFFFu},
    {0x10, "CFG2", 32, 1, 1, 0xFFFFFFFFu},   {0x14, "CNTRLG", 32, 1, 1, 0xFFFFFFFFu},
    {0x18, "CNTRLO", 32, 1, 1, 0xFFFFFFFFu}, {0x1C, "RSV", 16, 1, 1, 0xFFFFu},
    {0x20, "EEPROM", 32, 1, 1, 0xFFFFFFFFu}, {0x20, "EEPDAT", 8, 1, 1, 0xFFu},
    {0x21, "EEPSTAT", 8, 1, 0, 0xFFu},       {0x21, "EEPADR", 8, 0, 1, 0xFFu},
    {0x22, "EEPOPC", 8, 0, 1, 0xFFu},        {0x24, "ADC", 32, 1, 0, 0xFFFFFFFFu},
    {0x28, "CADC", 32, 1, 0, 0xFFFFFFFFu},   {0x2C, "IP1", 32, 1, 0, 0xFFFFFFFFu},
    {0x30, "IP2", 32, 1, 0, 0xFFFFFFFFu},    {0xFF, "Custom", 32, 1, 1, 0xFFFFFFFFu},
};

namespace
{
// The order is a contract with UpdateControlStates, which enables by index: 0 reads, 1 writes, 2
// to 6 are the one-byte commands and 7 to 9 write the stored pairs.
const int kButtonIds[10] = {IDC_ZELK_READ,   IDC_ZELK_WRITE,  IDC_ZELK_SETHWA,     IDC_ZELK_RCFG,
                            IDC_ZELK_CLRZ,   IDC_ZELK_RESCTL, IDC_ZELK_RESCNT,     IDC_ZELK_SET1_WRITE,
                            IDC_ZELK_SET2_WRITE, IDC_ZELK_SET3_WRITE};

// Each command is a single bit; IDC_ZELK_RESCNT has no case of its own and gets 0x01 from the
// default.
unsigned char CommandOf(UINT id)
{
    switch (id)
    {
    case IDC_ZELK_SETHWA: return 0x20;
    case IDC_ZELK_RCFG: return 0x08;
    case IDC_ZELK_CLRZ: return 0x04;
    case IDC_ZELK_RESCTL: return 0x02;
    default: return 0x01;
    }
}
} // namespace

// The ranges rely on consecutive IDs: 1789 to 1791 brings CLRZ, RESCNT and RESCTL to OnCommand,
// while SETHWA and RCFG lie outside it and need entries of their own.
BEGIN_MESSAGE_MAP(CConfigPageZELKDlg, CConfigPage)
    ON_CBN_SELCHANGE(IDC_ZELK_REGISTER, &CConfigPageZELKDlg::OnRegisterChange)
    ON_CBN_SELCHANGE(IDC_ZELK_WIDTH, &CConfigPageZELKDlg::OnWidthChange)
    ON_BN_CLICKED(IDC_ZELK_READ, &CConfigPageZELKDlg::OnReadRegister)
    ON_BN_CLICKED(IDC_ZELK_WRITE, &CConfigPageZELKDlg::OnWrite)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ZELK_CLRZ, IDC_ZELK_RESCTL, &CConfigPageZELKDlg::OnCommand)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ZELK_SETHWA, IDC_ZELK_SETHWA, &CConfigPageZELKDlg::OnCommand)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ZELK_RCFG, IDC_ZELK_RCFG, &CConfigPageZELKDlg::OnCommand)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_ZELK_SET1_CFG1, IDC_ZELK_SET3_CFG2, &CConfigPageZELKDlg::OnSetChange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ZELK_SET1_WRITE, IDC_ZELK_SET3_WRITE, &CConfigPageZELKDlg::OnSetWrite)
END_MESSAGE_MAP()

CConfigPageZELKDlg::CConfigPageZELKDlg(CWnd* pOwner) : CConfigPage(IDD_CONFIG_ZELK, pOwner) {}

CConfigPageZELKDlg::~CConfigPageZELKDlg() {}

void CConfigPageZELKDlg::DoDataExchange(CDataExchange* pDX)
{
    CConfigPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ZELK_GROUP_REGISTER, m_wndGroup[0]);
    DDX_Control(pDX, IDC_ZELK_GROUP_COMMANDS, m_wndGroup[1]);
    DDX_Control(pDX, IDC_ZELK_GROUP_CONFIG, m_wndGroup[2]);
    DDX_Control(pDX, IDC_ZELK_REGISTER, m_wndRegister);
    DDX_Control(pDX, IDC_ZELK_WIDTH, m_wndWidth);
    DDX_Control(pDX, IDC_ZELK_ADDRESS, m_wndAddress);
    DDX_Control(pDX, IDC_ZELK_DATA, m_wndData);
    // Needs the IDs 1025 to 1030 in a row, so that index i stands for pair i / 2 and word i % 2,
    // as UpdatePage and OnSetChange compute it.
    for (int i = 0; i < 6; ++i)
        DDX_Control(pDX, IDC_ZELK_SET1_CFG1 + i, m_wndSet[i]);
    for (int i = 0; i < 10; ++i)
        DDX_Control(pDX, kButtonIds[i], m_wndButton[i]);
}

// Stores the table index as the item's user value, because list position and table index part once
// the RSV item is gone: position 9 then shows row 10, EEPROM.
void CConfigPageZELKDlg::InsertEntryItem(int position, int entry, LPCSTR name)
{
    CString address;
    if (g_RegisterList[entry].byAddress == 0xFF)
        address = "  ---";
    else
        address.Format("0x%02X", g_RegisterList[entry].byAddress);
    const int item = m_wndRegister.InsertString(position, address);
    if (item < 0)
        return;
    m_wndRegister.SetItemColumnText(item, name);
    if (CSepComboBox::ItemInfo* info = m_wndRegister.GetItemInfo(item))
        info->nUserValue = entry;
}

BOOL CConfigPageZELKDlg::OnInitDialog()
{
    CConfigPage::OnInitDialog();
    for (CExtGroupBox& group : m_wndGroup)
        group.SetStyle(TELV_GROUPBOX_CAPTION_BAR);

    m_wndRegister.SetItemHeight(-1, 15);
    m_wndRegister.SetColumnCount(2);
    m_wndRegister.m_ColumnWidths[0] = 35;
    m_wndRegister.m_ColumnWidths[1] = 50;
    // The whole table goes in at first, RSV included; UpdatePage later removes or renames that
    // item to suit the chip and the mode.
    for (int i = 0; i < TELV_REGISTER_ENTRIES; ++i)
        InsertEntryItem(i, i, g_RegisterList[i].szName);
    m_wndRegister.SetCurSel(0);

    m_wndAddress.SetMode(CEditReplace::kHex, false);
    m_wndAddress.m_nMax = 0xFF;
    m_wndAddress.SetLimitText(2);
    m_wndAddress.SetValue(0, false);
    m_wndData.SetMode(CEditReplace::kHex, false);
    m_wndData.m_nMax = 0xFFFFFFFFll;
    m_wndData.SetLimitText(8);
    m_wndData.SetValue(0, false);

    m_wndWidth.SetItemHeight(-1, 15);
    const int widths[3] = {8, 16, 32};
    const char* texts[3] = {" 8", "16", "32"};
    for (int i = 0; i < 3; ++i)
    {
        const int item = m_wndWidth.AddString(texts[i]);
        m_wndWidth.SetItemData(item, static_cast<DWORD_PTR>(widths[i]));
    }
    m_wndWidth.SetCurSel(2);

    for (CEditReplace& edit : m_wndSet)
    {
        edit.SetMode(CEditReplace::kHex, false);
        edit.m_nMax = 0xFFFFFFFFll;
        edit.SetLimitText(8);
        edit.SetValue(0, false);
    }
    UpdateControlStates();
    return TRUE;
}

// Goes through the user value, not the list position. No selection or an index outside the table
// gives -1, which callers must test before they index g_RegisterList.
int CConfigPageZELKDlg::SelectedEntry()
{
    const int sel = m_wndRegister.GetCurSel();
    if (sel < 0)
        return -1;
    CSepComboBox::ItemInfo* info = m_wndRegister.GetItemInfo(sel);
    return info && info->nUserValue >= 0 && info->nUserValue < TELV_REGISTER_ENTRIES ? info->nUserValue : -1;
}

void CConfigPageZELKDlg::UpdatePage(CTelvDoc* pDoc)
{
    m_pDoc = pDoc;
    if (!m_hWnd)
        return;
    const int chip = theApp.m_nChipType;
    const bool maker = theApp.m_bMakerMode != 0;
    const int pos = TELV_REGISTER_RSV_ENTRY;
    const CString name = m_wndRegister.GetCount() > pos ? m_wndRegister.GetItemColumnText(pos) : CString();
    // Position 9 is recognised by its name, since EEPROM moves up to it when the RSV item has been
    // removed.
    const bool present = name == "RSV" || name == "PHASE";
    if (chip == 2)
    {
        if (!present)
            InsertEntryItem(pos, TELV_REGISTER_RSV_ENTRY, "PHASE");
        m_wndRegister.SetItemColumnText(pos, "PHASE");
    }
    else if (!present && maker)
    {
        InsertEntryItem(pos, TELV_REGISTER_RSV_ENTRY, "RSV");
    }
    else if (present && !maker)
    {
        m_wndRegister.DeleteString(pos);
    }
    if (m_pDoc)
        for (int i = 0; i < 6; ++i)
            m_wndSet[i].SetValue(m_pDoc->m_dwRegisterSet[i / 2][i % 2], true);
    UpdateControlStates();
}

void CConfigPageZELKDlg::UpdateControlStates()
{
    if (!m_hWnd)
        return;
    const bool open = IsAdapterOpen();
    for (int i = 2; i < 7; ++i)
        m_wndButton[i].EnableWindow(open);
    const int entry = SelectedEntry();
    const bool free = entry == TELV_REGISTER_FREE_ENTRY;
    m_wndAddress.EnableWindow(free);
    m_wndWidth.EnableWindow(free);
    m_wndButton[0].EnableWindow(open && entry >= 0 && g_RegisterList[entry].bReadable);
    m_wndButton[1].EnableWindow(open && entry >= 0 && g_RegisterList[entry].bWritable);
    if (entry >= 0)
    {
        int width = g_RegisterList[entry].byWidth;
        unsigned long mask = g_RegisterList[entry].dwMask;
        // The free entry keeps the address and width last shown as a starting point and takes its
        // mask from the chosen width. A fixed row forces its own address and width into the
        // fields.
        if (free)
        {
            const int sel = m_wndWidth.GetCurSel();
            if (sel >= 0)
            {
                width = static_cast<int>(m_wndWidth.GetItemData(sel));
                mask = width == 8 ? 0xFFu : (width == 16 ? 0xFFFFu : 0xFFFFFFFFu);
            }
        }
        else
        {
            m_wndAddress.SetValue(g_RegisterList[entry].byAddress, true);
            for (int i = 0; i < m_wndWidth.GetCount(); ++i)
                if (static_cast<int>(m_wndWidth.GetItemData(i)) == width)
                    m_wndWidth.SetCurSel(i);
        }
        // The value is fetched before the new limits are set and then cut to the mask. When the
        // width goes from 16 to 8 bits, 0x1FF becomes 0xFF and 8 / 4 = 2 hex digits are allowed.
        const unsigned long value = m_wndData.GetValue();
        m_wndData.m_nMax = mask;
        m_wndData.SetLimitText(static_cast<UINT>(width / 4));
        m_wndData.SetValue(value > mask ? mask : value, true);
    }
    m_wndButton[7].EnableWindow(open);
    m_wndButton[8].EnableWindow(open);
    m_wndButton[9].EnableWindow(open && theApp.m_nChipType != 0);
}

void CConfigPageZELKDlg::OnRegisterChange()
{
    // Cleared before the limits change; otherwise the old register's value would be clamped into
    // the new one and stand ready for writing: 0x12345678 would turn into 0xFF for CMD.
    m_wndData.SetValue(0, true);
    UpdateControlStates();
}

void CConfigPageZELKDlg::OnWidthChange()
{
    UpdateControlStates();
}

void CConfigPageZELKDlg::OnReadRegister()
{
    if (m_wndRegister.GetCurSel() < 0)
        return;
    const unsigned char address = static_cast<unsigned char>(m_wndAddress.GetValue());
    // Reads start at a multiple of 4. ID/REV at 0x0A is read from 0x08: a word of 0xAABBCCDD
    // shifted right by 16 gives 0xAABB, and the 8-bit mask leaves 0xBB.
    const unsigned char readAddress = static_cast<unsigned char>(address & ~3u);
    unsigned long word = 0;
    if (AdapterReadRegister32(readAddress, &word) != 0)
        return;
    // The register's own bytes: what lies above them in the word belongs to the next register.
    const unsigned long value = word >> (8 * (address - readAddress));
    m_wndData.SetValue(value & static_cast<unsigned long>(m_wndData.m_nMax), true);
}

// Address and access size come from the fields, not from the table; for a fixed row
// UpdateControlStates has already put the row's own values there.
void CConfigPageZELKDlg::OnWrite()
{
    const int sel = m_wndWidth.GetCurSel();
    if (m_wndRegister.GetCurSel() < 0 || sel < 0)
        return;
    const unsigned char address = static_cast<unsigned char>(m_wndAddress.GetValue());
    const unsigned long value = m_wndData.GetValue();
    switch (static_cast<int>(m_wndWidth.GetItemData(sel)))
    {
    case 8: AdapterWriteRegister8(address, static_cast<unsigned char>(value)); break;
    case 16: AdapterWriteRegister16(address, static_cast<unsigned short>(value)); break;
    default: AdapterWriteRegister32(address, value); break;
    }
}

void CConfigPageZELKDlg::OnCommand(UINT nId)
{
    // Register 11 is 0x0B, the CMD row of the table, which is one byte wide and can only be
    // written.
    AdapterWriteRegister8(11, CommandOf(nId));
}

void CConfigPageZELKDlg::OnSetChange(UINT nId)
{
    if (!m_pDoc)
        return;
    // IDC_ZELK_SET2_CFG2 (1028) gives i = 3, which is pair 1, word 1.
    const int i = static_cast<int>(nId) - IDC_ZELK_SET1_CFG1;
    const unsigned long value = m_wndSet[i].GetValue();
    unsigned long& word = m_pDoc->m_dwRegisterSet[i / 2][i % 2];
    // UpdatePage fills the edits from these same words, so a notification it causes ends here and
    // does not mark the document as modified.
    if (value == word)
        return;
    word = value;
    m_pDoc->SetModifiedFlag(TRUE);
}

void CConfigPageZELKDlg::OnSetWrite(UINT nId)
{
    if (!m_pDoc)
        return;
    const int set = static_cast<int>(nId) - IDC_ZELK_SET1_WRITE;
    // 12 and 16 are CFG1 (0x0C) and CFG2 (0x10). The second word is sent only if the first write
    // returned 0.
    if (AdapterWriteRegister32(12, m_pDoc->m_dwRegisterSet[set][0]) == 0)
        AdapterWriteRegister32(16, m_pDoc->m_dwRegisterSet[set][1]);
}
