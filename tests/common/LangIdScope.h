// While it lives, the resource manager's language (custom language on) is the one given: the
// toolkit's editors and the calendar read their locale from it. The old language and setting
// come back when it goes.
#pragma once

#include <ExtResourceManager.h>

namespace telvtest {

class LangIdScope
{
public:
    explicit LangIdScope(WORD nLangId)
        : m_bOldAllowed(g_ResourceManager->IsCustomLangAllowed()), m_nOldLang(g_ResourceManager->GetLangIdDesired())
    {
        g_ResourceManager->AllowCustomLang(true);
        g_ResourceManager->SetLangIdDesired(nLangId);
    }
    ~LangIdScope()
    {
        g_ResourceManager->SetLangIdDesired(m_nOldLang);
        g_ResourceManager->AllowCustomLang(m_bOldAllowed);
    }
    LangIdScope(const LangIdScope&) = delete;
    LangIdScope& operator=(const LangIdScope&) = delete;

private:
    bool m_bOldAllowed;
    WORD m_nOldLang;
};

} // namespace telvtest
