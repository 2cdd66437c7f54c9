// Filling command profiles from menus and toolbars, and the saved usage state.
#include "ExtCmdProfile.h"

#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>

#include <commctrl.h>

#include <cstring>

#include "ExtBitmap.h"
#include "ExtCmdIcon.h"
#include "ExtRegistryArchive.h"
#include "ExtResourceManager.h"

#ifndef RT_TOOLBAR
// Turns menu items and toolbar buttons into command items and moves usage counts to and from
// storage. Each importer builds a CExtCmdItem per usable entry and passes it to CmdSetup with the
// caller's bReplaceOld; the toolbar importers then attach an icon. A menu resource is loaded and
// goes through the live menu path, while a toolbar resource has a parser of its own. Usage counts
// travel as one stream of DWORDs, which SerializeStateInRegistry carries through a memory file to
// or from the registry.
#define RT_TOOLBAR MAKEINTRESOURCEA(241)
#endif

// The menu exists only during this call: it is loaded, imported with its submenus and destroyed
// again.
bool CExtCmdProfile::UpdateFromMenuResource(UINT nMenuResourceID, bool bReplaceOld,
                                            bool bLoadTips)
{
    CMenu menu;
    if (!g_ResourceManager->LoadMenuById(menu, nMenuResourceID))
        return false;
    const bool bResult = UpdateFromMenu(menu.GetSafeHmenu(), bReplaceOld, true, bLoadTips);
    menu.DestroyMenu();
    return bResult;
}

// Walks the items by position. Separators, invalid IDs and items that cannot be read are skipped
// without failing the call, so true means only that hMenu was a menu.
bool CExtCmdProfile::UpdateFromMenu(HMENU hMenu, bool bReplaceOld, bool bRecursive,
                                    bool bLoadTips)
{
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return false;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        char szText[1024];
        szText[0] = '\0';
        MENUITEMINFOA mii;
        std::memset(&mii, 0, sizeof(mii));
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
        mii.dwTypeData = szText;
        // Offers one byte less than the buffer holds; the last byte is zeroed below, so the text
        // is terminated in any case. Windows writes to this structure, which is why it is set up
        // anew for each item.
        mii.cch = sizeof(szText) - 1;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii))
            continue;
        szText[sizeof(szText) - 1] = '\0';
        if (mii.fType & MFT_SEPARATOR)
            continue;
        // An item that opens a submenu is no command itself; it is either walked or passed over.
        if (mii.hSubMenu != nullptr) {
            if (bRecursive)
                UpdateFromMenu(mii.hSubMenu, bReplaceOld, true, true);
            continue;
        }
        if (!ExtCmdIsValidID(mii.wID))
            continue;
        CExtCmdItem cmd(mii.wID);
        // For bitmap and owner-drawn items the type data is not a string, so they give the command
        // no menu text.
        CString sText = (mii.fType & (MFT_BITMAP | MFT_OWNERDRAW)) ? CString() : CString(szText);
        sText.Remove('\n');
        sText.Remove('\r');
        sText.Trim();
        if (!sText.IsEmpty()) {
            // The last tab separates the text from the shortcut: "Save\tCtrl+S" gives the menu
            // text "Save" and the accelerator text "Ctrl+S".
            const int nTab = sText.ReverseFind('\t');
            if (nTab >= 0) {
                cmd.m_sAccelText = sText.Mid(nTab + 1);
                cmd.m_sAccelText.Trim();
                cmd.m_sMenuText = sText.Left(nTab);
                cmd.m_sMenuText.Trim();
            } else {
                cmd.m_sMenuText = sText;
            }
        }
        if (bLoadTips)
            cmd.TipsLoad();
        CmdSetup(cmd, bReplaceOld);
    }
    return true;
}

// Joins a toolbar resource with the bitmap resource of the same ID, whose pictures stand side by
// side in button order. Both must be found, or nothing is imported.
bool CExtCmdProfile::UpdateFromToolBarResource(UINT nResourceID, UINT** ppAllIDs,
                                               int* pnAllIDsCount, bool bReplaceOld,
                                               bool bLoadTips, COLORREF clrBmpTransparent)
{
    // The outputs are cleared first, so an early false leaves null and 0 in them.
    if (ppAllIDs != nullptr)
        *ppAllIDs = nullptr;
    if (pnAllIDsCount != nullptr)
        *pnAllIDsCount = 0;
    if (nResourceID == 0)
        return false;
    CExtResourceManager* pRM = g_ResourceManager.GetResourceManager();
    HRSRC hRsrcTb = nullptr;
    HINSTANCE hInstTb = pRM->FindResourceHandle(RT_TOOLBAR, MAKEINTRESOURCEA(nResourceID),
                                                nullptr, &hRsrcTb);
    HRSRC hRsrcBmp = nullptr;
    HINSTANCE hInstBmp = pRM->FindResourceHandle(RT_BITMAP, MAKEINTRESOURCEA(nResourceID),
                                                 nullptr, &hRsrcBmp);
    if (hInstTb == nullptr || hRsrcTb == nullptr || hInstBmp == nullptr || hRsrcBmp == nullptr)
        return false;

    // version, width, height, count, ids: all 16-bit; a short or inconsistent block is refused
    CExtResourceManager::CExtResourceMemoryBuffer buffer;
    if (!buffer.LoadFromResource(hInstTb, hRsrcTb) || buffer.GetSize() < 8)
        return false;
    const BYTE* p = buffer.GetBuffer();
    // Reads a 16-bit value with the low byte first: bytes 0x10, 0x00 give 16.
    auto word = [p](DWORD i) { return static_cast<WORD>(p[2 * i] | (p[2 * i + 1] << 8)); };
    const int nWidth = word(1);
    const int nHeight = word(2);
    const int nCount = word(3);
    // Three buttons need 8 + 2 * 3 = 14 bytes. After this check word(4 + i) stays inside the
    // buffer for every i below nCount.
    if (nWidth == 0 || nHeight == 0 || buffer.GetSize() < 8u + 2u * static_cast<DWORD>(nCount))
        return false;

    CExtBitmap bmp;
    if (!bmp.LoadFromResourceHandle(hInstBmp, hRsrcBmp) || bmp.IsEmpty())
        return false;
    bmp.ConvertTo32Bpp();
    const SIZE szBmp = bmp.GetSize();

    int nImage = 0;
    for (int i = 0; i < nCount; ++i) {
        const UINT nID = word(4 + static_cast<DWORD>(i));
        // A zero ID is a separator without a picture, so nImage does not move. With IDs 100, 0,
        // 101 and a width of 16, command 101 gets image 1, which is columns 16 to 31.
        if (nID == 0)
            continue;
        CExtCmdIcon* pIcon = new CExtCmdIcon;
        // The image must lie inside the bitmap (computed wide: a resource may claim
        // thousands of buttons of any width).
        const long long llRight = static_cast<long long>(nImage + 1) * nWidth;
        const bool bInside = llRight <= szBmp.cx && nHeight <= szBmp.cy;
        // The int products are evaluated only for an image inside the bitmap, where they cannot
        // exceed its width and so cannot overflow.
        const RECT rc = {bInside ? nImage * nWidth : 0, 0, bInside ? (nImage + 1) * nWidth : 0,
                         nHeight};
        // Moves on even if this button is dropped below, or the later buttons would get the wrong
        // pictures.
        ++nImage;
        if (bInside && pIcon->m_bmpNormal.AssignArea(bmp, &rc)) {
            if (clrBmpTransparent != COLORREF(-1) && pIcon->m_bmpNormal.ConvertTo32Bpp())
                pIcon->m_bmpNormal.ReplaceColorRange(clrBmpTransparent, 0, 0);
        } else {
            pIcon->Empty();
        }
        // A button without a usable image adds no command, though its ID still appears in the
        // returned array.
        if (pIcon->IsEmpty()) {
            delete pIcon;
            continue;
        }
        CExtCmdItem cmd(nID);
        if (bLoadTips)
            cmd.TipsLoad();
        // If CmdSetup refuses the command, nothing else holds the icon and it is deleted here.
        if (CmdSetup(cmd, bReplaceOld))
            CmdSetIcon(nID, pIcon, true);
        else
            delete pIcon;
    }
    // The array keeps the zero IDs of separators, so positions match the resource. It comes from
    // new[] and the caller must release it with delete[]; with no buttons the pointer stays null.
    if (ppAllIDs != nullptr && nCount > 0) {
        UINT* pIDs = new UINT[nCount];
        for (int i = 0; i < nCount; ++i)
            pIDs[i] = word(4 + static_cast<DWORD>(i));
        *ppAllIDs = pIDs;
    }
    if (pnAllIDsCount != nullptr)
        *pnAllIDsCount = nCount;
    return true;
}

// Imports from a live toolbar by window messages. The toolbar must have an image list; without one
// the call returns false before any button is read.
bool CExtCmdProfile::UpdateFromToolBar(CWnd* pToolBar, bool bReplaceOld, bool bLoadTips)
{
    HWND hWnd = pToolBar != nullptr ? pToolBar->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return false;
    HIMAGELIST hImageList = reinterpret_cast<HIMAGELIST>(::SendMessageA(hWnd, TB_GETIMAGELIST, 0, 0));
    if (hImageList == nullptr)
        return false;
    const int nCount = static_cast<int>(::SendMessageA(hWnd, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        TBBUTTON tbb;
        std::memset(&tbb, 0, sizeof(tbb));
        if (!::SendMessageA(hWnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tbb)))
            continue;
        const UINT nID = static_cast<UINT>(tbb.idCommand);
        if (nID == 0 || (tbb.fsStyle & BTNS_SEP))
            continue;
        char szText[1024];
        szText[0] = '\0';
        TBBUTTONINFOA tbi;
        std::memset(&tbi, 0, sizeof(tbi));
        tbi.cbSize = sizeof(tbi);
        // TBIF_BYINDEX makes the message take a position instead of a command ID.
        tbi.dwMask = TBIF_IMAGE | TBIF_TEXT | TBIF_BYINDEX;
        tbi.pszText = szText;
        tbi.cchText = sizeof(szText) - 1;
        int nImage = tbb.iBitmap;
        // A negative reply means failure; the image number from TB_GETBUTTON is then kept and the
        // text is emptied.
        if (::SendMessageA(hWnd, TB_GETBUTTONINFOA, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(&tbi)) >= 0) {
            nImage = tbi.iImage;
            szText[sizeof(szText) - 1] = '\0';
        } else {
            szText[0] = '\0';
        }
        CExtCmdItem cmd(nID);
        cmd.m_sToolbarText = szText;
        if (bLoadTips)
            cmd.TipsLoad();
        if (!CmdSetup(cmd, bReplaceOld))
            continue;
        CExtCmdItem* pItem = CmdGetPtr(nID);
        // A command that already has an icon keeps it, and a negative image number means there is
        // no picture to fetch from the list.
        if (pItem == nullptr || nImage < 0 || pItem->m_nIconIdx >= 0)
            continue;
        HICON hIcon = ::ImageList_GetIcon(hImageList, nImage, ILD_NORMAL);
        if (hIcon == nullptr)
            continue;
        CExtCmdIcon* pIcon = new CExtCmdIcon;
        // ImageList_GetIcon creates a new icon that its caller must destroy; passing false lets
        // AssignFromHICON do that.
        pIcon->AssignFromHICON(hIcon, false);
        m_icons.push_back(pIcon);
        // The item refers to its icon by position, so the index is taken after the icon has been
        // appended to m_icons.
        pItem->m_nIconIdx = GetIconCount() - 1;
    }
    return true;
}

// ---- usage state ---------------------------------------------------------------------------

bool CExtCmdProfile::SerializeState(CArchive& ar, bool bEnableThrowExceptions)
{
    try {
        // The stream holds five DWORDs that loading skips, the total count, pairs of ID and usage
        // count, and a zero ID as the end mark. Two saved commands make 5 + 1 + 4 + 1 = 11 DWORDs,
        // or 44 bytes. Both branches must keep this layout.
        if (ar.IsStoring()) {
            for (int i = 0; i < 5; ++i)
                ar << DWORD(0);
            ar << DWORD(m_nTotalTickCount);
            for (auto& e : m_cmds) {
                if (!e.second->IsUsageRecordSaved())
                    continue;
                ar << DWORD(e.first);
                ar << DWORD(e.second->m_nUsageTickCount);
            }
            ar << DWORD(0);
        } else {
            DWORD dw = 0;
            for (int i = 0; i < 5; ++i)
                ar >> dw;
            DWORD dwTotal = 0;
            ar >> dwTotal;
            m_nTotalTickCount = dwTotal;
            for (;;) {
                DWORD dwID = 0;
                ar >> dwID;
                if (dwID == 0)
                    break;
                DWORD dwCount = 0;
                ar >> dwCount;
                // The count has been read before this test, so passing over an unknown or excluded
                // command leaves the archive at the next ID.
                CExtCmdItem* pItem = CmdGetPtr(dwID);
                if (pItem == nullptr || pItem->StateIsBasic() || pItem->StateIsForceRarely()
                    || ExtCmdIsSysCommand(dwID))
                    continue;
                pItem->m_nUsageTickCount = dwCount;
            }
        }
        return true;
    } catch (CException* pException) {
        // The caller chooses how to learn of a failure: by the exception itself, or by false after
        // the exception object has been deleted.
        if (bEnableThrowExceptions)
            throw;
        pException->Delete();
        return false;
    } catch (...) {
        if (bEnableThrowExceptions)
            throw;
        return false;
    }
}

bool CExtCmdProfile::SerializeStateInRegistry(LPCTSTR strSectionNameCompany,
                                              LPCTSTR strSectionNameProduct, bool bSave,
                                              HKEY hKeyRoot, bool)
{
    const CString sPath = BuildProfileRegistryPath("CommandManager", m_sName,
                                                   strSectionNameCompany, strSectionNameProduct);
    // SerializeState is told to throw, so archive errors end in the handlers below and come out as
    // false.
    try {
        CMemFile file(1024);
        if (bSave) {
            CArchive ar(&file, CArchive::store, 4096);
            if (!SerializeState(ar, true))
                return false;
            ar.Flush();
            ar.Close();
            // Writing leaves the position at the end of the file. The archive is flushed and
            // closed first so that its buffered bytes are in the file before the rewind.
            file.Seek(0, CFile::begin);
            return RegistryArchiveSave(file, sPath, hKeyRoot, false);
        }
        if (!RegistryArchiveLoad(file, sPath, hKeyRoot, false))
            return false;
        // Rewound so that the archive reads the loaded data from its first byte.
        file.Seek(0, CFile::begin);
        CArchive ar(&file, CArchive::load, 4096);
        const bool bResult = SerializeState(ar, true);
        ar.Close();
        return bResult;
    } catch (CException* pException) {
        pException->Delete();
        return false;
    } catch (...) {
        return false;
    }
}
