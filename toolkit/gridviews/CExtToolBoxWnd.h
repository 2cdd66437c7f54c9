// CExtToolBoxWnd: the tool box: groups of items in an item-scrolling window. So far the class
// record by which painting and layout recognise it, its style word and what it tells the
// paint manager; the item tree and the rest come with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtScrollItemWnd.h"
#include "ExtPaintGalleryQuery.h"

class CExtToolBoxWnd : public CExtScrollItemWnd, public CExtPmToolBoxQuery
{
    DECLARE_DYNCREATE(CExtToolBoxWnd)
public:
    CExtToolBoxWnd();
    ~CExtToolBoxWnd() override;

    // The tool box style word (check squares, narrow captions, unsized group items, ...).
    DWORD GetToolBoxWndStyle() const { return m_dwToolBoxWndStyle; }
    // Adds and removes style bits; returns the previous style word.
    DWORD ModifyToolBoxWndStyle(DWORD dwAdd, DWORD dwRemove = 0);

    // What the paint manager asks: the style word; the root of the item tree (none while
    // the tool box holds no items); the popup menu the tool box lives in (its parent window
    // when that is a popup menu).
    DWORD PmGetToolBoxStyle() const override;
    CObject* PmGetToolBoxRootItem() const override;
    CObject* PmGetToolBoxHostMenu() const override;

protected:
    DWORD m_dwToolBoxWndStyle = 0;
};
