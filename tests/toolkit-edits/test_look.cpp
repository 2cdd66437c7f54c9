// A picture of the edits dialog with every kind of edit filled, to look at.
#include "EditsTestSupport.h"

#include <CExtEditHotKeyBase.h>
#include <CExtEditSystemNumber.h>
#include <CExtEditWithBehavior.h>

using namespace edittest;

namespace {

class EditsLookTest : public EditsFixture
{
};

TEST_F(EditsLookTest, EditsScreenshot)
{
    // Pinned before the number and currency edits are filled, since their separators come from
    // this language: 0x0407 is German, with "." between groups and "," before the fraction.
    LocaleScope locale(0x0407);
    CExtEditMasked masked;
    CExtEditHotKeyBase hotKey;
    CExtEditSystemNumber number(9, 3);
    CExtEditSystemCurrency currency(9, 2);
    CExtEditMasked rich;
    ASSERT_TRUE(masked.SubclassDlgItem(IDC_ED_FIRST, &dlg));
    ASSERT_TRUE(hotKey.SubclassDlgItem(IDC_ED_SECOND, &dlg));
    ASSERT_TRUE(number.SubclassDlgItem(IDC_ED_THIRD, &dlg));
    ASSERT_TRUE(rich.SubclassDlgItem(IDC_ED_RICH, &dlg));
    ASSERT_TRUE(currency.SubclassDlgItem(IDC_ED_LAST, &dlg));
    // The mask goes in before the text, which is cut at its first character that does not fit;
    // "(089) 12" fits as far as it goes and leaves the field half filled.
    masked.SetMask("(###) ###-####");
    masked.SetWindowText("(089) 12");
    hotKey.SetAccel(ACCEL{FVIRTKEY | FCONTROL | FSHIFT, VK_F5, 0});
    number.SetValue(-1234567.125, false);
    currency.SetValue(1234.5, false);
    // Rule 0 is the default '#' rule, so this colours the digits of the date.
    rich.GetRules()[0].m_clr = RGB(200, 0, 0);
    rich.SetMask("##.##.####");
    rich.SetWindowText("24.12.2026");
    EXPECT_EQ("-1.234.567,12", TextOf(number.GetSafeHwnd())) << "the locale's two fraction digits";
    ::RedrawWindow(dlg.m_hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(dlg.m_hDlg);
    const Picture shot = Picture::FromScreen(dlg.m_hDlg);
    ASSERT_GT(shot.Width(), 0);
    EXPECT_TRUE(shot.Save(ProgramFolder() + "toolkit_edits.bmp"));
    // The edits are locals that die before TearDown destroys the dialog, so their windows are
    // detached first.
    for (CWnd* p : std::initializer_list<CWnd*>{&masked, &hotKey, &number, &rich, &currency})
        p->UnsubclassWindow();
}

} // namespace
