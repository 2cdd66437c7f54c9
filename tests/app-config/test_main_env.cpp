// The tests' profile: the application's registry key of a test run (the sandbox's prefix is
// thrown away afterwards).
#include <gtest/gtest.h>

#include "EngineApp.h"

#include <cstdlib>
#include <cstring>

namespace
{
class ProfileEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!theApp.m_pszRegistryKey)
            theApp.SetRegistryKey("Telv-Monitor-Tests");
        if (!theApp.m_pszProfileName || !*theApp.m_pszProfileName)
        {
            std::free(const_cast<char*>(theApp.m_pszProfileName));
            theApp.m_pszProfileName = _strdup("Telv");
        }
    }
};
const ::testing::Environment* const g_envMainEnv = ::testing::AddGlobalTestEnvironment(new ProfileEnvironment);
} // namespace
