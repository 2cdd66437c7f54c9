// The sort of the grid's providers: each series' key cells are read once, the series are put in
// order by their keys (equal series keep the order they had before the sort, in every run), and
// then swapped into place one exchange at a time, so that the provider can report each swap.
// Keys in order, reversed or all equal cost no more than any others.
#pragma once

#include <framework/framework.h>

#include "CExtGridDataSortOrder.h"

#include <algorithm>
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
    const size_t nCount = (size_t)(nHigh - nLow) + 1;
    const size_t nRules = (size_t)order.GetCount();
    std::vector<CExtGridCell*> keys;
    std::vector<ULONG> target, position, at;
    try
    {
        keys.resize(nCount * nRules);
        target.resize(nCount);
        position.resize(nCount);
        at.resize(nCount);
    }
    catch (...)
    {
        return false;
    }
    for (size_t i = 0; i < nCount; ++i)
        for (size_t r = 0; r < nRules; ++r)
            keys[i * nRules + r] = fnFetch((ULONG)(nLow + i), order.GetAt((INT)r).m_nRowColNo);
    std::iota(target.begin(), target.end(), 0u);
    std::stable_sort(target.begin(), target.end(), [&](ULONG a, ULONG b) {
        for (size_t r = 0; r < nRules; ++r)
        {
            const CExtGridCell* pA = keys[a * nRules + r];
            const CExtGridCell* pB = keys[b * nRules + r];
            const int n = order.GetAt((INT)r).m_bAscending ? fnCompare(pA, pB) : fnCompare(pB, pA);
            if (n != 0)
                return n < 0;
        }
        return false;
    });
    // target[p]: the series (as it was numbered before the sort) that ends at position p.
    std::iota(position.begin(), position.end(), 0u);
    std::iota(at.begin(), at.end(), 0u);
    for (size_t p = 0; p < nCount; ++p)
    {
        const ULONG nWanted = target[p];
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
