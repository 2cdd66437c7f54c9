// The sort of the grid's providers: each series' key cells are read once, the series are put in
// order by their keys (equal series keep the order they had before the sort, in every run), and
// then swapped into place one exchange at a time, so that the provider can report each swap.
// Keys already in order, strictly reversed or all equal take one pass of comparisons.
#pragma once

#include <framework/framework.h>

#include "CExtGridDataSortOrder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

class CExtGridCell;

// fnFetch(series, rule series) -> the key cell (or null); fnCompare(a, b) -> <0, 0, >0 for an
// ascending rule; fnSwap(first, second) -> false stops the sort.
template <class FnFetch, class FnCompare, class FnSwap>
bool GridSortSeriesRange(ULONG nLow, ULONG nHigh, const CExtGridDataSortOrder& order, FnFetch&& fnFetch,
                         FnCompare&& fnCompare, FnSwap&& fnSwap)
{
    if (nLow >= nHigh || order.IsEmpty())
        return true;
    // Each series with its first rule's key beside it, so that most comparisons read the key
    // without a further look-up; the keys of later rules lie in a table by series.
    struct CItem
    {
        CExtGridCell* pKey;
        ULONG nSeries; // counted from nLow, as before the sort
    };
    const size_t nCount = (size_t)(nHigh - nLow) + 1;
    const size_t nMore = (size_t)order.GetCount() - 1;
    std::vector<CItem> items;
    std::vector<CExtGridCell*> moreKeys;
    std::vector<ULONG> position, at;
    std::vector<bool> ascending;
    if (nMore != 0 && nCount > SIZE_MAX / sizeof(CExtGridCell*) / nMore)
        return false; // the key table would not fit in the address space
    try
    {
        items.resize(nCount);
        moreKeys.resize(nCount * nMore);
        ascending.resize(nMore + 1);
    }
    catch (...)
    {
        return false;
    }
    for (size_t r = 0; r <= nMore; ++r)
        ascending[r] = order.GetAt((INT)r).m_bAscending;
    for (size_t i = 0; i < nCount; ++i)
    {
        items[i].pKey = fnFetch((ULONG)(nLow + i), order.GetAt(0).m_nRowColNo);
        items[i].nSeries = (ULONG)i;
        for (size_t r = 0; r < nMore; ++r)
            moreKeys[i * nMore + r] = fnFetch((ULONG)(nLow + i), order.GetAt((INT)(r + 1)).m_nRowColNo);
    }
    const bool bFirstAscending = ascending[0];
    auto fnOrder = [&](const CItem& a, const CItem& b) -> int {
        int n = bFirstAscending ? fnCompare(a.pKey, b.pKey) : fnCompare(b.pKey, a.pKey);
        for (size_t r = 0; n == 0 && r < nMore; ++r)
        {
            const CExtGridCell* pA = moreKeys[a.nSeries * nMore + r];
            const CExtGridCell* pB = moreKeys[b.nSeries * nMore + r];
            n = ascending[r + 1] ? fnCompare(pA, pB) : fnCompare(pB, pA);
        }
        return n;
    };
    // One pass finds series already in order (nothing to do) or strictly against it (turned
    // round: no two are equal, so no tie changes places); anything else is sorted.
    bool bInOrder = true, bReversed = true;
    for (size_t i = 1; i < nCount && (bInOrder || bReversed); ++i)
    {
        const int n = fnOrder(items[i - 1], items[i]);
        bInOrder = bInOrder && n <= 0;
        bReversed = bReversed && n > 0;
    }
    if (bInOrder)
        return true;
    if (bReversed)
        std::reverse(items.begin(), items.end());
    else
    {
        // Runs small enough for their key cells to stay in the cache are sorted first, then
        // merged pairwise (a merge takes the earlier run's series first on a tie). One rule, the
        // usual case, compares without the loop over further rules.
        auto fnSort = [&](auto&& fnLess) -> bool {
            const size_t nRun = 2048;
            std::vector<CItem> merged;
            try
            {
                merged.resize(nCount);
                for (size_t i = 0; i < nCount; i += nRun)
                    std::stable_sort(items.begin() + i, items.begin() + std::min(nCount, i + nRun), fnLess);
            }
            catch (...)
            {
                return false;
            }
            for (size_t nWidth = nRun; nWidth < nCount; nWidth *= 2)
            {
                for (size_t i = 0; i < nCount; i += 2 * nWidth)
                {
                    const size_t nMid = std::min(nCount, i + nWidth), nEnd = std::min(nCount, i + 2 * nWidth);
                    std::merge(items.begin() + i, items.begin() + nMid, items.begin() + nMid, items.begin() + nEnd,
                               merged.begin() + i, fnLess);
                }
                items.swap(merged);
            }
            return true;
        };
        bool bSorted;
        if (nMore == 0 && bFirstAscending)
            bSorted = fnSort([&](const CItem& a, const CItem& b) { return fnCompare(a.pKey, b.pKey) < 0; });
        else if (nMore == 0)
            bSorted = fnSort([&](const CItem& a, const CItem& b) { return fnCompare(b.pKey, a.pKey) < 0; });
        else
            bSorted = fnSort([&](const CItem& a, const CItem& b) { return fnOrder(a, b) < 0; });
        if (!bSorted)
            return false;
    }
    try
    {
        position.resize(nCount);
        at.resize(nCount);
    }
    catch (...)
    {
        return false;
    }
    // items[p].nSeries: the series (as numbered before the sort) that ends at position p;
    // position[s]: where series s is now; at[p]: the series now at p.
    std::iota(position.begin(), position.end(), 0u);
    std::iota(at.begin(), at.end(), 0u);
    for (size_t p = 0; p < nCount; ++p)
    {
        const ULONG nWanted = items[p].nSeries;
        const ULONG nNow = position[nWanted];
        if (nNow == p)
            continue;
        if (!fnSwap((ULONG)(nLow + p), (ULONG)(nLow + nNow)))
            return false;
        const ULONG nDisplaced = at[p];
        at[p] = nWanted;
        at[nNow] = nDisplaced;
        position[nWanted] = (ULONG)p;
        position[nDisplaced] = nNow;
    }
    return true;
}
