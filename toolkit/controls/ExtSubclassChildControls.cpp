/*
 * Gives the standard controls directly inside a window their themed look by attaching toolkit
 * objects to the existing windows. The window class, and for buttons the style, selects the
 * object, which is created on the heap and then subclasses the control. From then on the window
 * governs the object's lifetime, and the object deletes itself with it. Controls that already have
 * an object are not subclassed again, so the walk can be repeated. Group boxes are collected on
 * the way and moved to the bottom of the Z order at the end.
 */
#include "ExtSubclassChildControls.h"

#include "CExtButton.h"
#include "CExtCheckBox.h"
#include "CExtComboBox.h"
#include "CExtEdit.h"
#include "CExtGroupBox.h"
#include "CExtLabel.h"
#include "CExtProgressWnd.h"
#include "CExtRadioButton.h"
#include "CExtScrollBar.h"
#include "CExtSpinWnd.h"

#include <framework/framework.h>

#include <vector>

namespace {

// A themed control that belongs to its window: it deletes itself when the window goes.
template <class TBase>
class CSelfDeleting : public TBase
{
protected:
    void PostNcDestroy() override
    {
        TBase::PostNcDestroy();
        // This must stay the last statement, since no member may be touched after it. It also
        // requires the object to come from new.
        delete this;
    }
};

// These types add nothing but the self-deletion, so none of them may be a local variable or a
// member.
class CExtLabelDynamic : public CSelfDeleting<CExtLabel> {};
class CExtEditDynamic : public CSelfDeleting<CExtEdit> {};
class CExtComboBoxDynamic : public CSelfDeleting<CExtComboBox> {};
class CExtButtonDynamic : public CSelfDeleting<CExtButton> {};
class CExtCheckBoxDynamic : public CSelfDeleting<CExtCheckBox> {};
class CExtRadioButtonDynamic : public CSelfDeleting<CExtRadioButton> {};
class CExtGroupBoxDynamic : public CSelfDeleting<CExtGroupBox> {};
class CExtProgressWndDynamic : public CSelfDeleting<CExtProgressWnd> {};
class CExtScrollBarDynamic : public CSelfDeleting<CExtScrollBar> {};
class CExtSpinWndDynamic : public CSelfDeleting<CExtSpinWnd> {};

// The themed object for a control, null for a control that keeps its own behaviour.
CWnd* CreateThemedObject(HWND hWnd, bool& bGroupBox)
{
    bGroupBox = false;
    char szClass[512];
    ::ZeroMemory(szClass, sizeof(szClass));
    ::GetClassNameA(hWnd, szClass, sizeof(szClass) - 1);
    if (::lstrcmpiA(szClass, "STATIC") == 0)
        return new CExtLabelDynamic;
    if (::lstrcmpiA(szClass, "EDIT") == 0)
        return new CExtEditDynamic;
    if (::lstrcmpiA(szClass, "COMBOBOX") == 0)
        return new CExtComboBoxDynamic;
    if (::lstrcmpiA(szClass, "PROGRESS") == 0)
        return new CExtProgressWndDynamic;
    if (::lstrcmpiA(szClass, "SCROLLBAR") == 0)
        return new CExtScrollBarDynamic;
    if (::lstrcmpiA(szClass, "MSCTLS_UPDOWN32") == 0)
        return new CExtSpinWndDynamic;
    if (::lstrcmpiA(szClass, "BUTTON") != 0)
        return nullptr;
    // The low four bits hold the button kind; the flags above them are masked off. A multi-line
    // auto radio button, 0x2009, gives 9 and is still recognised.
    switch (::GetWindowLongA(hWnd, GWL_STYLE) & 0x0F) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        return new CExtButtonDynamic;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return new CExtCheckBoxDynamic;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return new CExtRadioButtonDynamic;
    case BS_GROUPBOX:
        bGroupBox = true;
        return new CExtGroupBoxDynamic;
    default:
        return nullptr;   // user buttons, push boxes, owner-drawn and newer kinds
    }
}

} // namespace

void SubclassChildControls(HWND hWndParent)
{
    if (hWndParent == nullptr || !::IsWindow(hWndParent))
        return;
    std::vector<HWND> arrGroupBoxes;
    for (HWND hWnd = ::GetWindow(hWndParent, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        // A window can have only one permanent object, so an attached control is left as it is.
        const bool bAttached = CWnd::FromHandlePermanent(hWnd) != nullptr;
        bool bGroupBox = false;
        CWnd* pWnd = bAttached ? nullptr : CreateThemedObject(hWnd, bGroupBox);
        if (bAttached) {
            // An attached group box is still sent to the bottom again.
            char szClass[16] = {};
            ::GetClassNameA(hWnd, szClass, sizeof(szClass) - 1);
            bGroupBox = ::lstrcmpiA(szClass, "BUTTON") == 0 && (::GetWindowLongA(hWnd, GWL_STYLE) & 0x0F) == BS_GROUPBOX;
        }
        if (pWnd != nullptr) {
            if (!pWnd->SubclassWindow(hWnd)) {
                // The object was never attached, so PostNcDestroy will not run for it and it has
                // to be deleted here.
                delete pWnd;
                continue;
            }
            if (::IsWindowVisible(hWnd))
                ::RedrawWindow(hWnd, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
        }
        if (bGroupBox) {
            // Moving the box now would change the sibling order that GW_HWNDNEXT is walking.
            arrGroupBoxes.push_back(hWnd);
            ::InvalidateRect(hWnd, nullptr, TRUE);
        }
    }
    HWND hAfter = HWND_BOTTOM;
    for (HWND hBox : arrGroupBoxes) {
        if (!::IsWindow(hBox))
            continue;
        ::SetWindowPos(hBox, hAfter, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        // Each box goes directly below the one before, so boxes A and B end up under the other
        // controls with A still above B.
        hAfter = hBox;
    }
}
