/*
 * Joins a string cell with a masked-input description, so that mask, rules, prompt and options are
 * copied and stored along with the text. Assign and Serialize let the string cell do its part
 * first and then handle the description.
 */
#include "CExtGridCellStringMasked.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellStringMasked, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellStringMasked::CExtGridCellStringMasked(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider), CExtEditWithBehavior::CBehaviorMasked(nullptr, nullptr)
{
}

CExtGridCellStringMasked::~CExtGridCellStringMasked() = default;

CExtGridCell* CExtGridCellStringMasked::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

bool CExtGridCellStringMasked::IsInitialTextValid(CString& strText) const
{
    return !strText.IsEmpty();
}

void CExtGridCellStringMasked::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellString::Assign(other);
    const auto* pOther = dynamic_cast<const CExtGridCellStringMasked*>(&other);
    // A source without a mask gives its text alone; this cell's own mask description stays.
    if (pOther == nullptr)
        return;
    m_arrRules.RemoveAll();
    m_arrRules.SetSize(pOther->m_arrRules.GetSize());
    for (INT_PTR i = 0; i < pOther->m_arrRules.GetSize(); ++i)
        m_arrRules.ElementAt(i) = pOther->m_arrRules.GetAt(i);
    SetFlagBit2(pOther->GetFlagBit2());
    SetFlagBit0(pOther->GetFlagBit0());
    SetFlagBit1(pOther->GetFlagBit1());
    SetPromptChar(pOther->GetPromptChar());
    SetMask(pOther->GetMask());
}

void CExtGridCellStringMasked::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        // Options 2 and 1 set with option 0 clear give 1 + 4 = 5; loading tests the same bits.
        const DWORD dwOptions = (GetFlagBit2() ? 1u : 0u) | (GetFlagBit0() ? 2u : 0u) | (GetFlagBit1() ? 4u : 0u);
        ar << dwOptions;
        // The prompt is widened with its sign, so the character 0xA0 is stored as -96. Loading
        // masks it with 0xFF and gets 0xA0 back.
        ar << (LONG)(signed char)GetPromptChar();
        ar << GetMask();
        m_arrRules.Serialize(ar);
    }
    else
    {
        DWORD dwOptions = 0;
        LONG nPrompt = '_';
        CString strMask;
        ar >> dwOptions >> nPrompt >> strMask;
        SetFlagBit2((dwOptions & 1) != 0);
        SetFlagBit0((dwOptions & 2) != 0);
        SetFlagBit1((dwOptions & 4) != 0);
        SetPromptChar((TCHAR)(nPrompt & 0xFF));
        SetMask(strMask);
        m_arrRules.Serialize(ar);
    }
}
