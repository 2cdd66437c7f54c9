/*
 * Builds the container shared by the process and, when asked, seeds it with one style sheet: the
 * resource bytes are copied into a string, which a newly added keeper then parses as CSS.
 * GetInstance asks for that sheet, while the constructor's default argument skips it.
 */
#include "CExtRichDocObjectContainerGlobal.h"

#include "CExtRichDocObjectLayoutKeeper.h"
#include "ExtRichContentLayout.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <string>

IMPLEMENT_SERIAL(CExtRichDocObjectContainerGlobal, CExtRichDocObjectContainer, VERSIONABLE_SCHEMA | 1)

CExtRichDocObjectContainerGlobal::CExtRichDocObjectContainerGlobal(bool bLoadDefaultSheet)
    : CExtRichDocObjectContainer("$-object-container-global-$")
{
    if (!bLoadDefaultSheet)
        return;
    CExtResourceManager::CExtResourceMemoryBuffer buffer;
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    if (pManager != nullptr)
        pManager->LoadResourceBuffer(buffer, "CSS", 30810);
    // The resource holds no terminator.
    std::string strSheet;
    // Without a buffer the string stays empty, and the keeper is still added, with just its format
    // set.
    if (buffer.GetBuffer() != nullptr)
        strSheet.assign(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetSize());
    CExtRichDocObjectLayoutKeeper* pKeeper = new CExtRichDocObjectLayoutKeeper("$-default-css-$");
    // A refused keeper still belongs to this constructor, which must delete it.
    if (!AddObject(pKeeper, false)) {
        delete pKeeper;
        return;
    }
    pKeeper->SetText(strSheet.c_str(), __EXT_RICH_TEXT_CSS, 0, 0, true);
}

CExtRichDocObjectContainerGlobal::~CExtRichDocObjectContainerGlobal() = default;

CExtRichDocObjectContainerGlobal& CExtRichDocObjectContainerGlobal::GetInstance()
{
    static CExtRichDocObjectContainerGlobal s_containerRichGlobal(true);
    return s_containerRichGlobal;
}
