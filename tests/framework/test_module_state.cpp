#include <framework/framework.h>
#include <framework/modulestate.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Puts the resource handle back as the test found it.
struct ResourceHandleKept
{
    HINSTANCE hWas = AfxGetStaticModuleState()->m_hCurrentResourceHandle;
    ~ResourceHandleKept() { AfxSetResourceHandle(hWas); }
};

} // namespace

// The one state of the program: always the same object, holding the program's instance and the
// resource handle the program set.
TEST(ModuleState, TheProgramHasOneStateWithItsHandles)
{
    ResourceHandleKept kept;
    AFX_MODULE_STATE* pState = AfxGetStaticModuleState();
    ASSERT_NE(nullptr, pState);
    EXPECT_EQ(pState, AfxGetStaticModuleState());
    EXPECT_EQ(::GetModuleHandleA(nullptr), pState->m_hCurrentInstanceHandle);
    EXPECT_EQ(::GetModuleHandleA(nullptr), AfxGetInstanceHandle());

    const HINSTANCE hOther = ::GetModuleHandleA("kernel32.dll");
    ASSERT_NE(nullptr, hOther);
    AfxSetResourceHandle(hOther);
    EXPECT_EQ(hOther, pState->m_hCurrentResourceHandle);
    EXPECT_EQ(hOther, AfxGetResourceHandle());
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(::GetModuleHandleA(nullptr), AfxGetResourceHandle());
}

// Entering the state switches nothing, and leaving it (at the end, nested, or by an exception)
// puts nothing back: the handles inside are those outside, and what a call inside sets stays.
TEST(ModuleState, TheScopeSwitchesAndRestoresNothingTable)
{
    const HINSTANCE hApp = ::GetModuleHandleA(nullptr);
    const HINSTANCE hKernel = ::GetModuleHandleA("kernel32.dll");
    const HINSTANCE hUser = ::GetModuleHandleA("user32.dll");
    ASSERT_NE(nullptr, hKernel);
    ASSERT_NE(nullptr, hUser);
    struct Case
    {
        const char* name;
        HINSTANCE hBefore;  // set before the scope
        HINSTANCE hInside;  // set inside (nullptr: nothing set)
        bool bNested;       // set inside a second scope within the first
        bool bThrow;        // the scope is left by an exception
        HINSTANCE hAfter;   // the resource handle after the scope
    };
    const Case cases[] = {
        {"nothing set anywhere", nullptr, nullptr, false, false, hApp},
        {"set before: seen inside, kept after", hKernel, nullptr, false, false, hKernel},
        {"set inside: kept after", nullptr, hUser, false, false, hUser},
        {"set inside over one set before", hKernel, hUser, false, false, hUser},
        {"set in a nested scope", hKernel, hUser, true, false, hUser},
        {"the scope left by an exception", hKernel, hUser, false, true, hUser},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResourceHandleKept kept;
        AfxSetResourceHandle(c.hBefore);
        const HINSTANCE hOutside = AfxGetResourceHandle();
        HINSTANCE hSeen = nullptr;
        AFX_MODULE_STATE* pSeen = nullptr;
        const std::function<void()> call = [&] {
            AFX_MANAGE_STATE(AfxGetStaticModuleState());
            hSeen = AfxGetResourceHandle();
            pSeen = AfxGetStaticModuleState();
            const auto set = [&] {
                if (c.hInside != nullptr)
                    AfxSetResourceHandle(c.hInside);
            };
            if (c.bNested)
            {
                AFX_MANAGE_STATE(AfxGetStaticModuleState());
                set();
            }
            else
                set();
            if (c.bThrow)
                throw std::runtime_error("left");
        };
        bool bThrown = false;
        try
        {
            call();
        }
        catch (const std::runtime_error&)
        {
            bThrown = true;
        }
        EXPECT_EQ(c.bThrow, bThrown);
        EXPECT_EQ(hOutside, hSeen);
        EXPECT_EQ(AfxGetStaticModuleState(), pSeen);
        EXPECT_EQ(c.hAfter, AfxGetResourceHandle());
        EXPECT_EQ(hApp, AfxGetInstanceHandle());
    }
}
