// Resource property pages and sheets: page templates with the property-sheet font and
// captions through the resource manager.
#include <gtest/gtest.h>

#include <ExtResDialog.h>

#include "cmdtest_res.h"

namespace {

// Returns the face of the font the window itself reports through WM_GETFONT, so the tests see what
// the dialog really uses and not what a template asked for.
CString FontFace(HWND hWnd)
{
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hWnd, WM_GETFONT, 0, 0));
    // A window without a font of its own answers 0; GetObject then fails and the zeroed LOGFONT
    // yields an empty name.
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof(lf), &lf);
    return lf.lfFaceName;
}

TEST(ResPages, PageTemplatesGetThePropertySheetFont)
{
    CString sheetFace;
    WORD sheetSize = 0;
    ASSERT_TRUE(CExtResPP::stat_GetPropSheetFont(sheetFace, sheetSize, false));
    // AdjustPageTemplate returns null when the template can stay as it is, and replaced says which
    // outcome a row expects. The face pointers refer to the buffer of sheetFace, so that string
    // must stay unchanged while the rows are used.
    struct Row { UINT id; bool replaced; const char* face; };
    const Row rows[] = {
        {IDD_FONT_SHELL, sheetFace != "MS Shell Dlg", sheetFace},
        {IDD_FONT_SANS, true, sheetFace},
        {IDD_FONT_ARIAL, true, sheetFace},   // pages take the sheet font whatever their face
    };
    for (const Row& r : rows) {
        CExtResPP page(r.id);
        HRSRC h = ::FindResourceA(nullptr, MAKEINTRESOURCEA(r.id), RT_DIALOG);
        auto* tmpl = static_cast<LPCDLGTEMPLATE>(::LockResource(::LoadResource(nullptr, h)));
        LPCDLGTEMPLATE adjusted = page.AdjustPageTemplate(tmpl, false);
        EXPECT_EQ(r.replaced, adjusted != nullptr) << r.id;
        if (adjusted != nullptr) {
            CString face;
            WORD size = 0;
            ASSERT_TRUE(CDialogTemplate::GetFont(adjusted, face, size));
            EXPECT_STREQ(r.face, face) << r.id;
            EXPECT_EQ(sheetSize, size) << r.id;
        }
        EXPECT_EQ(r.id, page.m_nTemplateID);
    }
}

TEST(ResPages, SheetShowsPagesInTheSheetFontWithCaptionsFromTheResources)
{
    CString sheetFace;
    WORD sheetSize = 0;
    ASSERT_TRUE(CExtResPP::stat_GetPropSheetFont(sheetFace, sheetSize, false));
    CExtResPP page(IDD_FONT_ARIAL, ID_CMD_SAVE);
    EXPECT_STREQ("  Saves the active document  ", page.m_strCaption);
    // Windows takes the page's title from the PROPSHEETPAGE only when this flag is set.
    EXPECT_TRUE(page.m_psp.dwFlags & PSP_USETITLE);
    CExtResPS sheet(ID_CMD_SAVE);
    EXPECT_STREQ("  Saves the active document  ", sheet.m_strCaption);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
    ASSERT_NE(nullptr, page.GetSafeHwnd());
    EXPECT_STREQ(sheetFace, FontFace(page.GetSafeHwnd()));
    // The controls are checked as well, because each one holds its own font handle.
    EXPECT_STREQ(sheetFace, FontFace(::GetDlgItem(page.GetSafeHwnd(), IDC_EDIT_A)));
    sheet.DestroyWindow();
}

} // namespace
