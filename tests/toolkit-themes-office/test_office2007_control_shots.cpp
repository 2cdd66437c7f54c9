// A window with every kind of control the program's dialogs use (push and default buttons,
// check boxes and radio buttons, an edit and a combo box, a group box, a spin button, a
// slider and a progress bar) in the default look Office 2010 White and in Office 2007 R2
// Luna Blue, Obsidian and Silver. Each look leaves a screenshot
// (office_controls_<class>.bmp, with "_<dpi>" at another resolution); ctest runs them again
// at 120 DPI.
#include <gtest/gtest.h>

#include "CExtButton.h"
#include "CExtCheckBox.h"
#include "CExtComboBox.h"
#include "CExtEdit.h"
#include "CExtGroupBox.h"
#include "CExtProgressWnd.h"
#include "CExtRadioButton.h"
#include "CExtSliderWnd.h"
#include "CExtSpinWnd.h"
#include "ExtPaintManagerOffice.h"
#include "OfficeRealFrameTest.h"

#include <string>

namespace {

class OfficeControlShots : public OfficeRealFrameTest
{
protected:
    ScreenDepthScope m_depth{ 32 };
};

void ShowControlsInLook(const char* strClass)
{
    SCOPED_TRACE(strClass);
    CRuntimeClass* pClass = CRuntimeClass::FromName(strClass);
    ASSERT_NE(pClass, nullptr);
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(pClass));

    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)),
                              "Steuerelemente", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                              420, 230, nullptr, nullptr));
    const DWORD dwChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    CExtButton ok, cancel, disabled;
    ASSERT_TRUE(ok.Create("OK", dwChild | BS_DEFPUSHBUTTON, RECT{ 220, 10, 310, 34 }, &host, IDOK));
    ASSERT_TRUE(cancel.Create("Abbrechen", dwChild | BS_PUSHBUTTON, RECT{ 220, 42, 310, 66 }, &host, IDCANCEL));
    ASSERT_TRUE(disabled.Create("Gesperrt", dwChild | BS_PUSHBUTTON | WS_DISABLED,
                                RECT{ 220, 74, 310, 98 }, &host, 101));
    CExtCheckBox check, checkOff;
    ASSERT_TRUE(check.Create("Messen", dwChild | BS_AUTOCHECKBOX, RECT{ 20, 24, 190, 44 }, &host, 102));
    ASSERT_TRUE(checkOff.Create("Protokoll", dwChild | BS_AUTOCHECKBOX, RECT{ 20, 46, 190, 66 }, &host, 103));
    check.SetCheck(BST_CHECKED);
    CExtRadioButton radioA, radioB;
    ASSERT_TRUE(radioA.Create("USB", dwChild | BS_AUTORADIOBUTTON | WS_GROUP, RECT{ 20, 70, 100, 90 }, &host, 104));
    ASSERT_TRUE(radioB.Create("COM", dwChild | BS_AUTORADIOBUTTON, RECT{ 100, 70, 190, 90 }, &host, 105));
    radioA.SetCheck(BST_CHECKED);
    // The group box last: the boxes inside it lie above it.
    CExtGroupBox group;
    ASSERT_TRUE(group.Create("Schnittstelle", dwChild | BS_GROUPBOX, RECT{ 8, 4, 200, 120 }, &host, 100));
    CExtEdit edit;
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "1000", dwChild | ES_AUTOHSCROLL,
                              RECT{ 8, 130, 140, 152 }, &host, 106));
    CExtSpinWnd spin;
    ASSERT_TRUE(spin.Create(dwChild | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, RECT{ 0, 0, 0, 0 }, &host, 107));
    spin.SetBuddy(&edit);
    CExtComboBox combo;
    ASSERT_TRUE(combo.Create(dwChild | CBS_DROPDOWNLIST | WS_VSCROLL, RECT{ 150, 130, 310, 260 }, &host, 108));
    combo.AddString("COM7");
    combo.SetCurSel(0);
    CExtSliderWnd slider;
    ASSERT_TRUE(slider.Create(dwChild | TBS_HORZ, RECT{ 8, 162, 200, 190 }, &host, 109));
    CExtProgressWnd progress;
    ASSERT_TRUE(progress.Create(dwChild, RECT{ 210, 166, 410, 182 }, &host, 110));
    progress.SetRange(0, 100);
    progress.SetPos(50);
    // The program's dialogs give their controls the look's normal font (without it the
    // edit and the combo box would show the system's bitmap font).
    const WPARAM wFont = reinterpret_cast<WPARAM>(g_PaintManagerHolder.GetCurrentPaintManager()->m_hFontMenu);
    for (CWnd* pChild = host.GetWindow(GW_CHILD); pChild != nullptr;
         pChild = pChild->GetWindow(GW_HWNDNEXT))
        pChild->SendMessage(WM_SETFONT, wFont, FALSE);
    ::RedrawWindow(host.m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    std::string strShot = std::string("office_controls_") + strClass;
    if (g_PaintManagerHolder.m_nDpiX != 96)
        strShot += "_" + std::to_string(g_PaintManagerHolder.m_nDpiX);
    EXPECT_FALSE(SaveWindowShot(host.m_hWnd, strShot.c_str()).empty());
    host.DestroyWindow();
    PumpPending();
}

} // namespace

TEST_F(OfficeControlShots, Office2010White) { ShowControlsInLook("CExtPaintManagerOffice2010_R1"); }
TEST_F(OfficeControlShots, Office2007LunaBlue) { ShowControlsInLook("CExtPaintManagerOffice2007_R2_LunaBlue"); }
TEST_F(OfficeControlShots, Office2007Obsidian) { ShowControlsInLook("CExtPaintManagerOffice2007_R2_Obsidian"); }
TEST_F(OfficeControlShots, Office2007Silver) { ShowControlsInLook("CExtPaintManagerOffice2007_R2_Silver"); }
