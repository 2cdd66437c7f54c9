// What the ribbon measurement and layout of the paint manager read of a bar button. Bar
// buttons live in the bars library, which the paint manager does not link: the bars
// install one reader at start-up, and without it every button measures 0 x 0 and lays out
// nothing.
#pragma once

#include <framework/framework.h>

class CExtCmdIcon;

class CExtPmRibbonButtonReader
{
public:
    virtual ~CExtPmRibbonButtonReader() = default;
    // Whether the object is a button this reader knows; the other questions are asked
    // only of such objects.
    virtual bool IsButton(CObject* pButton) = 0;
    virtual bool IsSeparator(CObject* pButton) = 0;
    // Whether the button stands for a command node (a button without one has no size).
    virtual bool HasCmdNode(CObject* pButton) = 0;
    // The layout kind the button stands at now: 0 small, 1 medium, 2 large.
    virtual int GetLayoutKind(CObject* pButton) = 0;
    virtual CExtCmdIcon* GetIcon(CObject* pButton) = 0;
    virtual CString GetText(CObject* pButton) = 0;
    virtual bool HasDropDownMenu(CObject* pButton) = 0;
    // The font the button's bar gives its buttons; null when it has none.
    virtual HFONT GetFont(CObject* pButton) = 0;
    // Lays out the button's visible, not hidden child buttons with the argument.
    virtual void LayoutChildren(CObject* pButton, LPARAM lParamArg) = 0;
    // The ribbon node the button stands for; null when its command node is none.
    virtual CObject* GetRibbonNode(CObject* pButton)
    {
        (void)pButton;
        return nullptr;
    }
    // Whether the button is the one whose drop-down list the tool bars track now.
    virtual bool IsTrackedMenuButton(CObject* pButton)
    {
        (void)pButton;
        return false;
    }
    // Whether the button's bar floats.
    virtual bool IsBarFloating(CObject* pButton)
    {
        (void)pButton;
        return false;
    }

    static CExtPmRibbonButtonReader* Get() { return Slot(); }
    static void Install(CExtPmRibbonButtonReader* pReader) { Slot() = pReader; }

private:
    // Kept in the header so that the bars install their reader without linking the paint
    // library.
    static CExtPmRibbonButtonReader*& Slot()
    {
        static CExtPmRibbonButtonReader* s_pReader = nullptr;
        return s_pReader;
    }
};
