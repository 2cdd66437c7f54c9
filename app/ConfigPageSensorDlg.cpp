/*
 * Lets the user choose five fields of the document's CFG1_L word and moves that word between the
 * document, the EEPROM and register 12. UpdatePage decodes the word into the lists; a selection
 * goes back through OnSelChange. The document is the only store: programming, verifying and
 * writing take the word from there, not from the lists. After ReadWord has put a different word
 * into the document, its caller has to run UpdatePage, or the lists show the old one.
 */
#include "ConfigPageSensorDlg.h"

#include <framework/dlgdata.h>

#include "ConfigPageExpertDlg.h"
#include "EngineApp.h"
#include "TelvDoc.h"
#include "TelvModell.h"

BEGIN_MESSAGE_MAP(CConfigPageSensorDlg, CConfigPage)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_SENSOR_AMPLITUDE, IDC_SENSOR_IRATE, &CConfigPageSensorDlg::OnSelChange)
    ON_BN_CLICKED(IDC_PAGE_PROGRAM, &CConfigPageSensorDlg::OnProgram)
    ON_BN_CLICKED(IDC_PAGE_VERIFY, &CConfigPageSensorDlg::OnVerify)
    ON_BN_CLICKED(IDC_PAGE_READ, &CConfigPageSensorDlg::OnRead)
    ON_BN_CLICKED(IDC_PAGE_WRITE, &CConfigPageSensorDlg::OnWrite)
END_MESSAGE_MAP()

CConfigPageSensorDlg::CConfigPageSensorDlg(CWnd* pOwner) : CConfigPage(IDD_CONFIG_SENSOR, pOwner) {}

CConfigPageSensorDlg::~CConfigPageSensorDlg() {}

void CConfigPageSensorDlg::DoDataExchange(CDataExchange* pDX)
{
    CConfigPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SENSOR_GROUP, m_wndGroup);
    DDX_Control(pDX, IDC_SENSOR_IRATE, m_wndIrate);
    DDX_Control(pDX, IDC_SENSOR_ZSIGNAL, m_wndZsignal);
    DDX_Control(pDX, IDC_SENSOR_OUTPUT, m_wndOutput);
    DDX_Control(pDX, IDC_SENSOR_FILTER, m_wndFilter);
    DDX_Control(pDX, IDC_SENSOR_AMPLITUDE, m_wndAmplitude);
    DDX_Control(pDX, IDC_SENSOR_IRATE_LABEL, m_wndLabel[0]);
    DDX_Control(pDX, IDC_SENSOR_ZSIGNAL_LABEL, m_wndLabel[1]);
    DDX_Control(pDX, IDC_SENSOR_OUTPUT_LABEL, m_wndLabel[2]);
    DDX_Control(pDX, IDC_SENSOR_FILTER_LABEL, m_wndLabel[3]);
    DDX_Control(pDX, IDC_SENSOR_AMPLITUDE_LABEL, m_wndLabel[4]);
    DDX_Control(pDX, IDC_SENSOR_LINE, m_wndLine);
    BindChipButtons(pDX, m_wndButton);
}

void CConfigPageSensorDlg::AddStrings(CExtComboBox& combo, UINT nFirst, int nCount)
{
    for (int i = 0; i < nCount; ++i)
    {
        CString text;
        text.LoadString(nFirst + static_cast<UINT>(i));
        combo.AddString(text);
    }
}

BOOL CConfigPageSensorDlg::OnInitDialog()
{
    CConfigPage::OnInitDialog();
    m_wndGroup.SetStyle(TELV_GROUPBOX_CAPTION_BAR);
    AddStrings(m_wndZsignal, IDS_SENSOR_ZSIGNAL_FIRST, 3);
    AddStrings(m_wndOutput, IDS_SENSOR_MODE_FIRST, 4);
    AddStrings(m_wndFilter, IDS_SENSOR_FILTER_FIRST, 2);
    return TRUE;
}

void CConfigPageSensorDlg::UpdatePage(CTelvDoc* pDoc)
{
    m_pDoc = pDoc;
    if (!m_hWnd)
        return;
    const int chip = theApp.m_nChipType;
    // The filter list has four entries for chip type 2 and two otherwise, so it is rebuilt before
    // the selection is set; index 2 or 3 would find no entry in the short list. Setting a
    // selection from code sends no CBN_SELCHANGE, so nothing is written back to the document.
    m_wndFilter.ResetContent();
    CCfg1Fields f;
    f.Decode(m_pDoc ? m_pDoc->m_wConfig[CFG_WORD_CFG1_L] : 0, chip);
    AddStrings(m_wndFilter, IDS_SENSOR_FILTER_FIRST, chip == 2 ? 4 : 2);
    ShowDlgItem(this, IDC_SENSOR_AMPLITUDE_LABEL, chip != 2);
    ShowDlgItem(this, IDC_SENSOR_AMPLITUDE, chip != 2);
    if (chip != 2)
        m_wndAmplitude.SetCurSel(f.nGain);
    m_wndFilter.SetCurSel(f.nFilter);
    m_wndOutput.SetCurSel(f.nMode);
    m_wndZsignal.SetCurSel(f.nZsignal);
    m_wndIrate.SetCurSel(f.nIrate);
    ShowDlgItem(this, IDC_PAGE_WRITE, theApp.m_bMakerMode != 0);
    UpdateControlStates();
}

// Uses the buttons without testing for a window, so the page must have been created; UpdatePage
// checks that first. The fourth button needs a recognised chip type besides the open adapter.
void CConfigPageSensorDlg::UpdateControlStates()
{
    const bool open = IsAdapterOpen();
    for (int i = 0; i < 3; ++i)
        m_wndButton[i].EnableWindow(open);
    m_wndButton[3].EnableWindow(open && theApp.m_nChipType != 0);
}

void CConfigPageSensorDlg::OnSelChange(UINT nId)
{
    if (!m_pDoc)
        return;
    // The message map's id range, 1930 to 1938, also holds four labels, so an id that belongs to
    // no list gives null and is ignored.
    CExtComboBox* combo = nId == IDC_SENSOR_IRATE     ? &m_wndIrate
                          : nId == IDC_SENSOR_ZSIGNAL ? &m_wndZsignal
                          : nId == IDC_SENSOR_OUTPUT  ? &m_wndOutput
                          : nId == IDC_SENSOR_FILTER  ? &m_wndFilter
                          : nId == IDC_SENSOR_AMPLITUDE ? &m_wndAmplitude
                                                      : nullptr;
    if (!combo || combo->GetCurSel() < 0)
        return;
    const int chip = theApp.m_nChipType;
    const unsigned long word = m_pDoc->m_wConfig[CFG_WORD_CFG1_L];
    CCfg1Fields f;
    // Decoding the current word first preserves the other four fields, and Encode takes the bits
    // that no field owns from the same word.
    f.Decode(word, chip);
    const int sel = combo->GetCurSel();
    switch (nId)
    {
    case IDC_SENSOR_IRATE: f.nIrate = sel; break;
    case IDC_SENSOR_ZSIGNAL: f.nZsignal = sel; break;
    case IDC_SENSOR_OUTPUT: f.nMode = sel; break;
    case IDC_SENSOR_FILTER: f.nFilter = sel; break;
    default: f.nGain = sel; break;
    }
    // Only the low half's fields: the high half's bits stay as they are.
    const unsigned long low = f.Encode(word, chip) & 0xFFFFu;
    m_pDoc->m_wConfig[CFG_WORD_CFG1_L] = static_cast<unsigned short>(low);
    m_pDoc->SetModifiedFlag(TRUE);
}

// Writes the identification byte, then the word with its low byte first: 0x1234 goes out as 0x34,
// 0x12. If the first write fails, the second is not tried. Register 12 is written only after both
// succeeded, so that it follows the EEPROM.
void CConfigPageSensorDlg::OnProgram()
{
    if (!m_pDoc)
        return;
    // The identification byte of a new document, whatever the document holds.
    const unsigned char id = 0x99;
    const unsigned short word = m_pDoc->m_wConfig[CFG_WORD_CFG1_L];
    const unsigned char bytes[2] = {static_cast<unsigned char>(word & 0xFF), static_cast<unsigned char>(word >> 8)};
    if (WriteEeprom(0, 1, &id) != 0 || WriteEeprom(TELV_EEPROM_IMAGE_ADDRESS, 2, bytes) != 0)
    {
        PageMessage(IDS_EEPROM_WRITE_ERROR, MB_OK | MB_ICONERROR);
        return;
    }
    AdapterWriteRegister16(12, word);
    PageMessage(IDS_EEPROM_PROGRAMMED, MB_OK | MB_ICONINFORMATION);
}

void CConfigPageSensorDlg::OnVerify()
{
    if (!m_pDoc)
        return;
    unsigned char bytes[2];
    if (ReadEeprom(2, bytes) != 0)
    {
        PageMessage(IDS_EEPROM_READ_ERROR, MB_OK | MB_ICONERROR);
        return;
    }
    // Low byte first, the order OnProgram writes: the bytes 0x34, 0x12 make 0x1234.
    const unsigned short word = static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
    if (word == m_pDoc->m_wConfig[CFG_WORD_CFG1_L])
        PageMessage(IDS_EEPROM_VERIFIED, MB_OK | MB_ICONINFORMATION);
    else
        PageMessage(IDS_EEPROM_DIFFERENT, MB_OK | MB_ICONEXCLAMATION);
}

// The result is the read status, zero on success; taken tells separately whether the document
// changed. It stays false after a failure, without a document and when the words agree, so an
// equal word does not mark the document as modified.
unsigned long CConfigPageSensorDlg::ReadWord(bool& taken)
{
    taken = false;
    unsigned char bytes[2];
    const unsigned long status = ReadEeprom(2, bytes);
    if (status != 0 || !m_pDoc)
        return status;
    const unsigned short word = static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
    if (word != m_pDoc->m_wConfig[CFG_WORD_CFG1_L])
    {
        m_pDoc->m_wConfig[CFG_WORD_CFG1_L] = word;
        m_pDoc->SetModifiedFlag(TRUE);
        taken = true;
    }
    return 0;
}

void CConfigPageSensorDlg::OnRead()
{
    bool taken = false;
    if (ReadWord(taken) != 0)
    {
        PageMessage(IDS_EEPROM_READ_ERROR, MB_OK | MB_ICONERROR);
        return;
    }
    if (taken)
        UpdatePage(m_pDoc);
    PageMessage(IDS_EEPROM_READ, MB_OK | MB_ICONINFORMATION);
}

// Follows the same path as OnRead. The result is reversed against ReadWord: success is 1 here and
// 0 there.
int CConfigPageSensorDlg::ReadCfg1FromEeprom()
{
    bool taken = false;
    if (ReadWord(taken) != 0)
        return 0;
    if (taken)
        UpdatePage(m_pDoc);
    return 1;
}

// Sends the document's word to the register alone; unlike OnProgram, it does not write the EEPROM.
void CConfigPageSensorDlg::OnWrite()
{
    if (m_pDoc)
        AdapterWriteRegister16(12, m_pDoc->m_wConfig[CFG_WORD_CFG1_L]);
}
