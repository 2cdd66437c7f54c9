// Replaces one import of this program's own import table while the patch lives: the code
// linked into the test program then calls the replacement (a recording or refusing stand-in
// for a system function), which can call on the original through Old().
#pragma once

#include <windows.h>

namespace telvtest {

class ImportSlotPatch
{
public:
    ImportSlotPatch(const char* pszModule, const char* pszName, void* pfnNew)
    {
        void* pfnOld = reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA(pszModule), pszName));
        BYTE* pBase = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
        const auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase);
        const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + pDos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& dir = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* pImp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(pBase + dir.VirtualAddress);
             pfnOld != nullptr && pImp->Name != 0; ++pImp) {
            if (::lstrcmpiA(reinterpret_cast<const char*>(pBase + pImp->Name), pszModule) != 0)
                continue;
            for (auto* pThunk = reinterpret_cast<IMAGE_THUNK_DATA*>(pBase + pImp->FirstThunk); pThunk->u1.Function != 0;
                 ++pThunk)
                if (reinterpret_cast<void*>(pThunk->u1.Function) == pfnOld) {
                    m_pSlot = reinterpret_cast<void**>(&pThunk->u1.Function);
                    m_pfnOld = pfnOld;
                    Write(pfnNew);
                    return;
                }
        }
    }
    ~ImportSlotPatch()
    {
        if (m_pSlot != nullptr)
            Write(m_pfnOld);
    }
    ImportSlotPatch(const ImportSlotPatch&) = delete;
    ImportSlotPatch& operator=(const ImportSlotPatch&) = delete;
    bool Patched() const { return m_pSlot != nullptr; }
    // The function the slot held before.
    void* Old() const { return m_pfnOld; }

private:
    void Write(void* pfn)
    {
        DWORD dwOld = 0;
        ::VirtualProtect(m_pSlot, sizeof(void*), PAGE_READWRITE, &dwOld);
        *m_pSlot = pfn;
        ::VirtualProtect(m_pSlot, sizeof(void*), dwOld, &dwOld);
    }
    void** m_pSlot = nullptr;
    void* m_pfnOld = nullptr;
};

} // namespace telvtest
