// The effective enabled state of themed edits and buttons: a control inside an ActiveX
// control that a designer shows (ambient user mode off) paints as enabled.
#include <gtest/gtest.h>

#include <CExtButton.h>
#include <ExtEditHover.h>

#include <framework/controls.h>
#include <framework/olecontrol.h>

#include <vector>

#include "PaintTestSupport.h"

namespace {

// The container side: a client site whose dispatch interface answers the ambient user mode.
class ContainerSite : public IOleClientSite, public IDispatch
{
public:
    // The three answers to DISPID_AMBIENT_USERMODE: Designer gives VARIANT_FALSE, UserMode gives
    // VARIANT_TRUE, and Silent refuses with DISP_E_MEMBERNOTFOUND, as a container does that does
    // not offer the property.
    enum Mode { Designer, UserMode, Silent };
    explicit ContainerSite(Mode mode) : m_mode(mode) {}
    // Starts at 1 for the test's own hold on the object. A control that pairs its AddRef and
    // Release calls brings it back to 1, which the end of the test checks.
    LONG m_nRefs = 1;
    Mode m_mode;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        // IUnknown is a base of both interfaces, so it is answered through one fixed branch: a
        // direct cast would be ambiguous, and COM requires the same IUnknown pointer on each
        // query.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite)
            *ppv = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IDispatch)
            *ppv = static_cast<IDispatch*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_nRefs); }
    // Nothing is deleted at zero, because the sites live on the test's stack. The count is only a
    // record of the balance.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_nRefs); }
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* p) override { *p = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* pResult,
                                     EXCEPINFO*, UINT*) override
    {
        // Other ambient properties, plain method calls and a null result pointer get the same
        // refusal as the silent mode.
        if (m_mode == Silent || id != DISPID_AMBIENT_USERMODE || (flags & DISPATCH_PROPERTYGET) == 0
            || pResult == nullptr)
            return DISP_E_MEMBERNOTFOUND;
        pResult->vt = VT_BOOL;
        pResult->boolVal = m_mode == UserMode ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
};

class ThemedEdit : public CExtEditHoverT<CEdit>
{
};

// The frame the edit paints at its rectangle, as pixels of a memory bitmap.
std::vector<COLORREF> PaintedFrame(ThemedEdit& edit)
{
    const int w = 60, h = 24;
    PixelCanvas canvas(w, h);
    edit.PaintControlFrameAt(RECT{0, 0, w, h}, canvas.dc().GetSafeHdc());
    std::vector<COLORREF> px;
    // Every third row is sampled: y = 0, 3, ... 21 gives 8 rows of 60 pixels, 480 values. Equal
    // vectors mean equal sampled rows, not an equal whole picture.
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; ++x)
            px.push_back(canvas.At(x, y));
    return px;
}

TEST(OleDesigner, ControlsInADesignerPaintAsEnabled)
{
    HWND hTop = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
    COleControl control;
    ASSERT_TRUE(control.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 180),
                                 CWnd::FromHandle(hTop), 10));
    // The edit and the button are child windows of the control, so the ambient user mode can reach
    // them through their parent's client site.
    ThemedEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 34), &control, 100));
    CExtButton button;
    ASSERT_TRUE(button.Create("&Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 50, 80, 74),
                              &control, 101));
    const std::vector<COLORREF> enabledLook = PaintedFrame(edit);

    // The sites are declared after the control and so are destroyed before it. The control must
    // let go of its last site before the test returns.
    ContainerSite designer(ContainerSite::Designer), user(ContainerSite::UserMode),
        silent(ContainerSite::Silent);
    struct Row { const char* what; ContainerSite* site; bool enabled; bool expected; };
    const Row rows[] = {
        {"no container, enabled", nullptr, true, true},
        {"no container, disabled", nullptr, false, false},
        {"designer, disabled", &designer, false, true},
        {"designer, enabled", &designer, true, true},
        {"run mode, disabled", &user, false, false},
        {"container without the property, disabled", &silent, false, false},
    };
    for (const Row& r : rows) {
        control.SetClientSite(r.site);
        ::EnableWindow(edit.GetSafeHwnd(), r.enabled);
        ::EnableWindow(button.GetSafeHwnd(), r.enabled);
        // In the row "designer, disabled" the window itself is disabled and both controls still
        // have to report enabled. With the user or silent site the same window state counts as
        // disabled.
        EXPECT_EQ(r.expected, edit.OnQueryWindowEnabledState()) << r.what;
        EXPECT_EQ(r.expected, button.IsEnabledLook()) << r.what;
        // The frame is painted in the effective state.
        const std::vector<COLORREF> px = PaintedFrame(edit);
        if (r.expected) {
            EXPECT_EQ(enabledLook, px) << r.what;
        } else {
            EXPECT_NE(enabledLook, px) << r.what;
        }
    }
    // The control gives the site back.
    control.SetClientSite(nullptr);
    EXPECT_EQ(1, designer.m_nRefs);
    EXPECT_EQ(1, user.m_nRefs);
    button.DestroyWindow();
    edit.DestroyWindow();
    control.DestroyWindow();
    ::DestroyWindow(hTop);
}

} // namespace
