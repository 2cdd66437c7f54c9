// A cell's stored form both ways: the cell writes the expected bytes, the bytes read as an object
// give a cell of the same class that writes them again, and its clone writes them too.
#pragma once

#include "GridCellsTestSupport.h"

#include <CExtGridCell.h>

#include <gtest/gtest.h>

#include <memory>

inline void ExpectStoredFormBothWays(CExtGridCell& cell, const CellBytes& expected, const char* szWhat)
{
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { cell.Serialize(ar); })) << szWhat;
    CObject* pObject = nullptr;
    EXPECT_EQ(-1, CellsLoad(CellsObjectForm(cell.GetRuntimeClass()->m_lpszClassName, expected),
                            [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }))
        << szWhat;
    std::unique_ptr<CExtGridCell> pRead(static_cast<CExtGridCell*>(pObject));
    ASSERT_NE(nullptr, pRead) << szWhat;
    EXPECT_EQ(cell.GetRuntimeClass(), pRead->GetRuntimeClass()) << szWhat;
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { pRead->Serialize(ar); })) << szWhat;
    std::unique_ptr<CExtGridCell> pClone(pRead->Clone());
    ASSERT_NE(nullptr, pClone) << szWhat;
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { pClone->Serialize(ar); })) << szWhat;
}
