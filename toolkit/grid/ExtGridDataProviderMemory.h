// The layers of the grid's data providers: images and fonts for cells (CExtGDPI, CExtGDPF),
// default values (CExtGridDataProviderBL), the dense memory store
// (CExtGridDataProviderMemory) and the logical order of columns and rows over it (CExtMDP).
#pragma once

#include <framework/framework.h>

#include "CExtGridDataSortOrder.h"
#include "ExtAlloc.h"
#include "ExtGridDataProvider.h"
#include "ExtGridDataProviderStored.h"

#include <vector>

// Cells, default values, images and fonts sit in a stack of base classes, with the memory store
// near the top and CExtMDP over it as the outermost layer. A request by logical number enters
// CExtMDP, is translated to a data number by the forward map and goes on to the same method of
// TBase; events travel the other way and are translated back by the reverse map. Hiding a series
// changes just the maps and leaves its data stored. Insert, Remove and SeriesMove change the store
// first and adapt the maps after it has succeeded, since later translations rely on both maps
// matching the store.
class CExtCmdIcon;

// The images a provider keeps for its cells, by index.
template <class TBase>
class CExtGDPI : public TBase
{
public:
    // The array holds bare pointers, and its own destructor would free just the pointer storage,
    // so the icons have to go here while the array still exists. A virtual call from a destructor
    // does not reach overrides of derived classes.
    ~CExtGDPI() override { IconRemove(0, -1); }
    INT IconCountGet() const override { return (INT)m_arrIcons.GetSize(); }
    CExtCmdIcon* IconGetAt(INT nIdx) override
    {
        // A negative index or one past the end yields null, so callers may probe without asking
        // for the count first.
        return (nIdx >= 0 && nIdx < m_arrIcons.GetSize()) ? m_arrIcons[nIdx] : nullptr;
    }
    INT IconInsert(CExtCmdIcon* pIcon, INT nIdx = -1, bool bCopyIcon = true) override;
    INT IconRemove(INT nIdx = 0, INT nCountToRemove = -1) override;

protected:
    CArray<CExtCmdIcon*, CExtCmdIcon*> m_arrIcons;
};

// The fonts a provider keeps for its cells, by index; a copied font is owned and deleted.
template <class TBase>
class CExtGDPF : public TBase
{
public:
    // One font slot. The destructor deletes the handle, so a plain copy of an owned record would
    // delete the same font twice; the array therefore stores pointers to records.
    struct CExtGDPFFont
    {
        HFONT m_hFont = nullptr;
        // While this is false, the handle belongs to someone else and outlives the record.
        bool m_bOwned = false;
        ~CExtGDPFFont()
        {
            if (m_bOwned && m_hFont != nullptr)
                ::DeleteObject(m_hFont);
        }
    };
    ~CExtGDPF() override { FontRemove(0, -1); }
    INT FontCountGet() const override { return (INT)m_arrFonts.GetSize(); }
    HFONT FontGetAt(INT nIdx) override
    {
        // Null stands for three cases here: an index out of range, an empty slot and a record
        // without a handle.
        return (nIdx >= 0 && nIdx < m_arrFonts.GetSize() && m_arrFonts[nIdx] != nullptr) ? m_arrFonts[nIdx]->m_hFont
                                                                                        : nullptr;
    }
    INT FontInsert(HFONT hFont, INT nIdx = -1, bool bCopyFont = true) override;
    INT FontRemove(INT nIdx = 0, INT nCountToRemove = -1) override;

protected:
    CArray<CExtGDPFFont*, CExtGDPFFont*> m_arrFonts;
};

// Column and row default values (owned clones on the cell allocator, keyed by data number).
class CExtGridDataProviderBL : public CExtGDPF<CExtGDPI<CExtGridDataProvider>>
{
    DECLARE_DYNAMIC(CExtGridDataProviderBL)
public:
    CExtGridDataProviderBL();
    ~CExtGridDataProviderBL() override;

    bool RowDefaultSet(ULONG nRowNo, CExtGridCell* pCell) override;
    bool ColumnDefaultSet(ULONG nColNo, CExtGridCell* pCell) override;
    void RowDefaultsClear() override;
    void ColumnDefaultsClear() override;
    CExtGridCell* RowDefaultGet(ULONG nRowNo) override;
    CExtGridCell* ColumnDefaultGet(ULONG nColNo) override;
    // The clones of the defaults live on this allocator, which the derived class supplies. Once
    // the derived destructor has finished, this method can no longer be called, so the defaults
    // have to be released before that point.
    virtual IMalloc* CellAllocatorGet() = 0;

protected:
    // The defaults by data number, without any translation.
    bool DefaultSetData(bool bColumn, ULONG nNo, CExtGridCell* pCell);
    // Code that already holds a data number has to use these methods and not the virtual getters,
    // which CExtMDP overrides with a translation. With the forward map {0, 2, 3}, logical 1 is
    // data 2, and a second translation would turn it into 3.
    CExtGridCell* DefaultGetData(bool bColumn, ULONG nNo) const;
    void DefaultsClearData(bool bColumn);

    CMap<ULONG, ULONG, CExtGridCell*, CExtGridCell*> m_mapColumnDefaults;
    CMap<ULONG, ULONG, CExtGridCell*, CExtGridCell*> m_mapRowDefaults;
};

// Keeps the cells column by column: an array of columns, each pointing to a vector of cell
// pointers indexed by row. All numbers here are data numbers; the class knows nothing of hidden
// series.
class CExtGridDataProviderMemory : public CExtGridStoredProviderT<CExtGridDataProviderBL>
{
    DECLARE_DYNAMIC(CExtGridDataProviderMemory)
public:
    // Each allocator may be null: the cell allocator is then a 256-slot block allocator, the
    // data memory allocator shares it when the granularity is above 1 (else a plain one), the
    // vector allocator shares a data memory allocator made here (else a plain one rounding to
    // 1024 bytes). Raises the memory exception when an allocator cannot be made.
    CExtGridDataProviderMemory(IMalloc* pDataAlloc = nullptr, IMalloc* pCellAlloc = nullptr,
                               IMalloc* pVectorAlloc = nullptr, ULONG nGranularity = 1);
    ~CExtGridDataProviderMemory() override;

    // Above 256 bytes, data memory comes from a plain allocator even when the data memory
    // allocator is a block allocator (a block of 256 such texts would be 256 times the text).
    void* DataMemoryAlloc(INT_PTR nByteCount) override;
    // The caller passes no size, although the memory may come from m_pDataAlloc or from
    // m_pLargeDataAlloc, so the right one has to be found without the caller's help.
    void DataMemoryFree(void* pMemory) override;
    bool ColumnInsert(ULONG nColNo, ULONG nInsertCount) override;
    bool RowInsert(ULONG nRowNo, ULONG nInsertCount) override;
    ULONG ColumnCountGet() const override;
    ULONG RowCountGet() const override;
    bool ColumnRemove(ULONG nColNo, ULONG nRemoveCount) override;
    bool RowRemove(ULONG nRowNo, ULONG nRemoveCount) override;
    void MemoryMinimize() override;
    CExtGridCell* CellGet(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC = nullptr, bool bFromDefault = true,
                          bool bColumnDefault = true) override;
    bool CellRangeAssign(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount, const CExtGridCell* pCellValue,
                         bool bReplaceCell = false, CRuntimeClass* pInitRTC = nullptr, bool bFromDefault = true,
                         bool bColumnDefault = true, ULONG* pnUpdatedCount = nullptr) override;
    // nTo is the place in front of which the series goes, counted before the move: from 1 to 4 it
    // ends at 3, and from 1 to 2 nothing changes. CExtMDP::MapFollowMove relies on this meaning.
    bool SeriesMove(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents = nullptr) override;
    bool SeriesSwap(ULONG nFirst, ULONG nSecond, ULONG& nSwapCounter, IDataProviderEvents* pEvents,
                    bool bColumns) override;
    IMalloc* CellAllocatorGet() override;
    IMalloc* DataAllocatorGet() const { return m_pDataAlloc; }
    IMalloc* VectorAllocatorGet() const { return m_pVectorAlloc; }
    // The stored vector of a data column (null when it has none).
    CExtGridCell** ColumnVectorGet(ULONG nColNo) const;

protected:
    // Gives the stored counts and not those of ColumnCountGet and RowCountGet, which CExtMDP
    // overrides with the number of shown series. Sorting therefore covers hidden series too.
    ULONG SortDataCountGet(bool bColumns) const override { return bColumns ? m_nColCount : m_nRowCount; }
    CExtGridCell** RowPtrGet(ULONG nColNo, bool bCreate);
    void CellDestroy(CExtGridCell* pCell);
    void FreeRowBlock(bool bFreeArray);
    // The entry count is 64 bits wide, so a caller can add two ULONG counts without wrapping.
    // SIZE_T is narrower than that on a 32-bit build, hence the separate success result.
    static bool VectorBytes(ULONGLONG nEntries, SIZE_T& nBytes);

    // May be the same allocator as m_pCellAlloc, namely with null arguments and a granularity
    // above 1, which is how CExtMDP constructs the store.
    IMalloc* m_pDataAlloc;
    IMalloc* m_pCellAlloc;
    IMalloc* m_pVectorAlloc;
    IMalloc* m_pLargeDataAlloc; // plain memory for data above 256 bytes, made on first use
    ULONG m_nGranularity;
    ULONG m_nColCount;
    ULONG m_nRowCount;
    // Indexed by data column first, then by data row. A column need not have a vector yet, in
    // which case ColumnVectorGet returns null.
    CExtGridCell*** m_pColumns;
};

// The logical order of columns and rows over the memory store: the grid sees logical numbers,
// the store data numbers. While mapping of a direction is on, its forward map (logical -> data)
// is strictly increasing and the reverse map holds each shown data series' logical number
// (negative for a hidden one). Defaults are kept by data number and translated once with their
// own direction's map.
template <class TBase>
class CExtMDP : public TBase
{
public:
    // Wraps the caller's event sink for one call and turns the data numbers reported by the store
    // into logical ones. The store gets a non-null sink even when the caller passed none, so each
    // callback checks m_pEvents itself.
    class IDataProviderEventsMapped : public CExtGridDataProvider::IDataProviderEvents
    {
    public:
        IDataProviderEventsMapped(const CExtMDP_MappingAPI& mapping, CExtGridDataProvider::IDataProviderEvents* pEvents)
            : m_mapping(mapping), m_pEvents(pEvents)
        {
        }
        void OnSortEnter(bool bColumns) override
        {
            if (m_pEvents)
                m_pEvents->OnSortEnter(bColumns);
        }
        void OnSortLeave(bool bColumns) override
        {
            if (m_pEvents)
                m_pEvents->OnSortLeave(bColumns);
        }
        void OnSeriesSwap(bool bColumns, ULONG nFirst, ULONG nSecond, ULONG nSwapCounter) override
        {
            // The swap counter is no series number and passes through untranslated.
            if (m_pEvents)
                m_pEvents->OnSeriesSwap(bColumns, FromData(bColumns, nFirst), FromData(bColumns, nSecond), nSwapCounter);
        }
        void OnSeriesMove(bool bColumns, ULONG nFrom, ULONG nTo) override
        {
            if (m_pEvents)
                m_pEvents->OnSeriesMove(bColumns, FromData(bColumns, nFrom), FromData(bColumns, nTo));
        }

    private:
        ULONG FromData(bool bColumns, ULONG n) const
        {
            return (ULONG)(bColumns ? m_mapping.ColumnMapFromData(n) : m_mapping.RowMapFromData(n));
        }
        // The maps are read at the moment of each event. An event raised by the store before the
        // maps are adapted thus carries the numbering from before the change.
        const CExtMDP_MappingAPI& m_mapping;
        CExtGridDataProvider::IDataProviderEvents* m_pEvents;
    };

    // Null allocators with a granularity of 32 make data memory share the cell block allocator.
    // Both directions start unmapped, with automatic switching off allowed for both.
    CExtMDP() : TBase(nullptr, nullptr, nullptr, 32), m_nMappingFlags(0x0C) {}

    // Mapping interface
    bool ColumnMappingIsEnabled() const override { return (m_nMappingFlags & 0x01) != 0; }
    bool RowMappingIsEnabled() const override { return (m_nMappingFlags & 0x02) != 0; }
    bool ColumnMappingEnable(bool bEnable) override { return MappingEnable(true, bEnable); }
    bool RowMappingEnable(bool bEnable) override { return MappingEnable(false, bEnable); }
    LONG ColumnMapToData(ULONG nColNo) const override { return MapToData(true, nColNo); }
    LONG RowMapToData(ULONG nRowNo) const override { return MapToData(false, nRowNo); }
    LONG ColumnMapFromData(ULONG nColNo) const override { return MapFromData(true, nColNo); }
    LONG RowMapFromData(ULONG nRowNo) const override { return MapFromData(false, nRowNo); }
    bool ColumnHide(ULONG nColNo, ULONG nCount = 1) override { return Hide(true, nColNo, nCount); }
    bool RowHide(ULONG nRowNo, ULONG nCount = 1) override { return Hide(false, nRowNo, nCount); }
    // Whether mapping of a direction switches itself off once only the reserved series remain.
    void MappingAutoOffSet(bool bColumns, bool bAutoOff)
    {
        // Just the permission changes here. Mapping that is already down to the reserved count
        // stays on until a later Remove checks it.
        const BYTE nBit = bColumns ? 0x04 : 0x08;
        m_nMappingFlags = (BYTE)(bAutoOff ? (m_nMappingFlags | nBit) : (m_nMappingFlags & ~nBit));
    }

    // With mapping on, this is the number of shown series, so a loop up to it passes over the
    // hidden ones. DataCountGet gives the stored number.
    ULONG ColumnCountGet() const override
    {
        return ColumnMappingIsEnabled() ? (ULONG)m_arrFwd[1].size() : TBase::ColumnCountGet();
    }
    ULONG RowCountGet() const override
    {
        return RowMappingIsEnabled() ? (ULONG)m_arrFwd[0].size() : TBase::RowCountGet();
    }

    CExtGridCell* CellGet(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC = nullptr, bool bFromDefault = true,
                          bool bColumnDefault = true) override
    {
        const LONG nCol = ColumnMapToData(nColNo), nRow = RowMapToData(nRowNo);
        if (nCol < 0 || nRow < 0)
            return nullptr;
        return TBase::CellGet((ULONG)nCol, (ULONG)nRow, pInitRTC, bFromDefault, bColumnDefault);
    }
    // Translates one coordinate only: the other one is taken as a data number already and reaches
    // the store unchanged.
    CExtGridCell* CellGetSeriesMapped(ULONG nColNo, ULONG nRowNo, bool bMapColumn) override
    {
        const LONG n = bMapColumn ? ColumnMapToData(nColNo) : RowMapToData(nRowNo);
        if (n < 0)
            return nullptr;
        return bMapColumn ? TBase::CellGet((ULONG)n, nRowNo, nullptr, true, true)
                          : TBase::CellGet(nColNo, (ULONG)n, nullptr, true, true);
    }
    bool CellRangeAssign(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount, const CExtGridCell* pCellValue,
                         bool bReplaceCell = false, CRuntimeClass* pInitRTC = nullptr, bool bFromDefault = true,
                         bool bColumnDefault = true, ULONG* pnUpdatedCount = nullptr) override
    {
        // Without any mapping the block is contiguous in the store and can be passed on whole.
        // Otherwise neighbouring logical cells may lie apart in the data, so they are assigned one
        // at a time below.
        if (!ColumnMappingIsEnabled() && !RowMappingIsEnabled())
            return TBase::CellRangeAssign(nColNo, nRowNo, nColCount, nRowCount, pCellValue, bReplaceCell, pInitRTC,
                                          bFromDefault, bColumnDefault, pnUpdatedCount);
        if (pnUpdatedCount != nullptr)
            *pnUpdatedCount = 0;
        // Zero rows count as success and are tested first, whereas zero columns with at least one
        // row are refused.
        if (nRowCount == 0)
            return true;
        // The sums are formed in 64 bits: in 32 bits, start 0xFFFFFFFF with count 2 would wrap to
        // 1 and pass. The check also keeps the loop bounds below from wrapping.
        if (nColCount == 0 || (ULONGLONG)nColNo + nColCount > ColumnCountGet()
            || (ULONGLONG)nRowNo + nRowCount > RowCountGet())
            return false;
        for (ULONG r = nRowNo; r < nRowNo + nRowCount; ++r)
        {
            const LONG nRow = RowMapToData(r);
            if (nRow < 0)
                continue;
            for (ULONG c = nColNo; c < nColNo + nColCount; ++c)
            {
                const LONG nCol = ColumnMapToData(c);
                if (nCol < 0)
                    continue;
                ULONG nOne = 0;
                // A failure stops the run, but cells assigned before it keep their new value, and
                // *pnUpdatedCount tells how many updates had been counted by then.
                if (!TBase::CellRangeAssign((ULONG)nCol, (ULONG)nRow, 1, 1, pCellValue, bReplaceCell, pInitRTC,
                                            bFromDefault, bColumnDefault, &nOne))
                    return false;
                if (pnUpdatedCount != nullptr)
                    *pnUpdatedCount += nOne;
            }
        }
        return true;
    }

    bool ColumnInsert(ULONG nColNo, ULONG nInsertCount) override { return Insert(true, nColNo, nInsertCount); }
    bool RowInsert(ULONG nRowNo, ULONG nInsertCount) override { return Insert(false, nRowNo, nInsertCount); }
    bool ColumnRemove(ULONG nColNo, ULONG nRemoveCount) override { return Remove(true, nColNo, nRemoveCount); }
    bool RowRemove(ULONG nRowNo, ULONG nRemoveCount) override { return Remove(false, nRowNo, nRemoveCount); }

    // A default belongs to the one series given, by its data number; -1 is no series.
    bool ColumnDefaultSet(ULONG nColNo, CExtGridCell* pCell) override
    {
        // DefaultNumber is used in place of ColumnMapToData because the latter accepts the number
        // one past the end, which is a place to insert at and not a series that could own a
        // default.
        const LONG n = DefaultNumber(true, nColNo);
        return n >= 0 && TBase::ColumnDefaultSet((ULONG)n, pCell);
    }
    bool RowDefaultSet(ULONG nRowNo, CExtGridCell* pCell) override
    {
        const LONG n = DefaultNumber(false, nRowNo);
        return n >= 0 && TBase::RowDefaultSet((ULONG)n, pCell);
    }
    CExtGridCell* ColumnDefaultGet(ULONG nColNo) override
    {
        const LONG n = DefaultNumber(true, nColNo);
        return n >= 0 ? TBase::ColumnDefaultGet((ULONG)n) : nullptr;
    }
    CExtGridCell* RowDefaultGet(ULONG nRowNo) override
    {
        const LONG n = DefaultNumber(false, nRowNo);
        return n >= 0 ? TBase::RowDefaultGet((ULONG)n) : nullptr;
    }

    bool SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                      CExtGridDataProvider::IDataProviderEvents* pEvents = nullptr) override
    {
        // Works on a copy, so the caller's order keeps its logical numbers. The rules go through
        // the map of the other direction: with the row map {0, 2}, a column sort by row 1 is
        // stored as a sort by row 2.
        CExtGridDataSortOrder data(order);
        // Rules of a column sort name rows, of a row sort columns. A number that does not
        // translate stays -1, and the store refuses the order.
        for (INT i = 0; i < data.GetCount(); ++i)
        {
            LONG& n = data.m_arrItems[i].m_nRowColNo;
            const LONG nData = (n < 0) ? -1 : (bColumns ? RowMapToData((ULONG)n) : ColumnMapToData((ULONG)n));
            n = nData;
            if (nData < 0)
                break;
        }
        IDataProviderEventsMapped mapped(*this, pEvents);
        return TBase::SortOrderSet(data, bColumns, &mapped);
    }
    bool SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const override
    {
        // The result is emptied first and filled only after every rule has been translated. A rule
        // that names a hidden series therefore gives false and an empty order, never a partial
        // one.
        order.Empty();
        CExtGridDataSortOrder data;
        if (!TBase::SortOrderGet(data, bColumns))
            return false;
        for (INT i = 0; i < data.GetCount(); ++i)
        {
            LONG& n = data.m_arrItems[i].m_nRowColNo;
            const LONG nLogical = bColumns ? RowMapFromData((ULONG)n) : ColumnMapFromData((ULONG)n);
            if (nLogical < 0)
                return false;
            n = nLogical;
        }
        order.Assign(data);
        return true;
    }
    bool Resort(bool bColumns, CExtGridDataProvider::IDataProviderEvents* pEvents = nullptr) override
    {
        IDataProviderEventsMapped mapped(*this, pEvents);
        return TBase::Resort(bColumns, &mapped);
    }
    bool SeriesMove(bool bColumns, ULONG nFrom, ULONG nTo,
                    CExtGridDataProvider::IDataProviderEvents* pEvents = nullptr) override
    {
        // Both numbers are translated before the store moves anything. nTo may equal the shown
        // count, which MapToData turns into the place right behind the last shown series.
        const LONG nFromData = bColumns ? ColumnMapToData(nFrom) : RowMapToData(nFrom);
        const LONG nToData = bColumns ? ColumnMapToData(nTo) : RowMapToData(nTo);
        if (nFromData < 0 || nToData < 0)
            return false;
        IDataProviderEventsMapped mapped(*this, pEvents);
        if (!TBase::SeriesMove(bColumns, (ULONG)nFromData, (ULONG)nToData, &mapped))
            return false;
        // The maps follow only after the store has moved the data; had it refused, they would
        // still describe the old order correctly.
        if (IsMapped(bColumns))
            MapFollowMove(bColumns, (ULONG)nFromData, (ULONG)nToData);
        return true;
    }
    bool SeriesSwap(ULONG nFirst, ULONG nSecond, ULONG& nSwapCounter,
                    CExtGridDataProvider::IDataProviderEvents* pEvents, bool bColumns) override
    {
        const LONG a = bColumns ? ColumnMapToData(nFirst) : RowMapToData(nFirst);
        const LONG b = bColumns ? ColumnMapToData(nSecond) : RowMapToData(nSecond);
        if (a < 0 || b < 0)
            return false;
        // The maps are left alone: the contents change places, while the same data numbers stay
        // shown.
        return TBase::SeriesSwap((ULONG)a, (ULONG)b, nSwapCounter, pEvents, bColumns);
    }

protected:
    // Index 1 columns, 0 rows.
    std::vector<LONG>& Fwd(bool bColumns) { return m_arrFwd[bColumns ? 1 : 0]; }
    std::vector<LONG>& Rev(bool bColumns) { return m_arrRev[bColumns ? 1 : 0]; }
    const std::vector<LONG>& Fwd(bool bColumns) const { return m_arrFwd[bColumns ? 1 : 0]; }
    const std::vector<LONG>& Rev(bool bColumns) const { return m_arrRev[bColumns ? 1 : 0]; }
    bool IsMapped(bool bColumns) const { return bColumns ? ColumnMappingIsEnabled() : RowMappingIsEnabled(); }
    ULONG DataCountGet(bool bColumns) const { return bColumns ? TBase::ColumnCountGet() : TBase::RowCountGet(); }

    // Unlike MapToData, it refuses the number one past the end. Without mapping, (ULONG)-1 comes
    // out as -1 through the cast, and callers reject it by its sign.
    LONG DefaultNumber(bool bColumns, ULONG nNo) const
    {
        if (!IsMapped(bColumns))
            return (LONG)nNo;
        if (nNo == (ULONG)-1 || nNo >= Fwd(bColumns).size())
            return -1;
        return Fwd(bColumns)[nNo];
    }

    bool MappingEnable(bool bColumns, bool bEnable)
    {
        const BYTE nBit = bColumns ? 0x01 : 0x02;
        if (!bEnable)
        {
            // Switching off forgets which series were hidden: all stored series are visible again,
            // and enabling later starts from a map that shows everything.
            m_nMappingFlags = (BYTE)(m_nMappingFlags & ~nBit);
            Fwd(bColumns).clear();
            Rev(bColumns).clear();
            return true;
        }
        // Returning early keeps the existing maps. Hide calls this method each time and would
        // otherwise bring back series hidden before.
        if (m_nMappingFlags & nBit)
            return true;
        const ULONG n = DataCountGet(bColumns);
        try
        {
            Fwd(bColumns).resize(n);
            Rev(bColumns).resize(n);
        }
        catch (...)
        {
            // If either allocation fails, both maps are emptied and the flag stays unset, so the
            // direction goes on working unmapped.
            Fwd(bColumns).clear();
            Rev(bColumns).clear();
            return false;
        }
        for (ULONG i = 0; i < n; ++i)
            Fwd(bColumns)[i] = Rev(bColumns)[i] = (LONG)i;
        // The flag is set last, when both maps are filled, because IsMapped makes the other
        // methods read them.
        m_nMappingFlags |= nBit;
        return true;
    }
    LONG MapToData(bool bColumns, ULONG n) const
    {
        if (!IsMapped(bColumns))
            return (LONG)n;
        const std::vector<LONG>& fwd = Fwd(bColumns);
        if (n > fwd.size())
            return -1;
        // One past the end is valid as a place to insert at or move to: right behind the last
        // shown series and before any hidden ones that trail it. With the map {0, 2, 3} and six
        // stored series, logical 3 gives data 4.
        if (n == fwd.size())
            return fwd.empty() ? 0 : fwd.back() + 1;
        return fwd[n];
    }
    LONG MapFromData(bool bColumns, ULONG n) const
    {
        if (!IsMapped(bColumns))
            return (LONG)n;
        const std::vector<LONG>& rev = Rev(bColumns);
        if (n > rev.size())
            return -1;
        // The counterpart for the end of the data: one past the last stored series becomes one
        // past the last shown one.
        if (n == rev.size())
            return (LONG)Fwd(bColumns).size();
        // A hidden series gives a negative number, not necessarily -1, so callers test the sign.
        return rev[n];
    }
    // A move reorders the stored series between the two places; whether a series is shown goes
    // with its data, so the moved series lands at its logical place and the hidden ones stay
    // hidden.
    void MapFollowMove(bool bColumns, ULONG nFrom, ULONG nTo)
    {
        std::vector<LONG>& fwd = Fwd(bColumns);
        std::vector<LONG>& rev = Rev(bColumns);
        // Moving a series in front of itself or of its successor changes nothing.
        if (nTo == nFrom || nTo == nFrom + 1 || nFrom >= rev.size())
            return;
        // Taking the series out shifts those behind it down by one, so a move towards the end
        // lands one place before nTo.
        const ULONG nDest = nFrom < nTo ? nTo - 1 : nTo;
        // The flags are moved the same way as the data, then both maps are rebuilt from them. With
        // data 1 of five hidden, moving data 0 to 3 turns the flags 1,0,1,1,1 into 0,1,1,1,1, and
        // the forward map becomes {1, 2, 3, 4}.
        std::vector<bool> shown(rev.size());
        for (size_t d = 0; d < rev.size(); ++d)
            shown[d] = rev[d] >= 0;
        const bool bMoved = shown[nFrom];
        if (nFrom < nDest)
            for (ULONG d = nFrom; d < nDest; ++d)
                shown[d] = shown[d + 1];
        else
            for (ULONG d = nFrom; d > nDest; --d)
                shown[d] = shown[d - 1];
        shown[nDest] = bMoved;
        // Clearing keeps the capacity, and the number of shown series does not change, so the
        // refill needs no new memory.
        fwd.clear();
        for (size_t d = 0; d < shown.size(); ++d)
        {
            rev[d] = shown[d] ? (LONG)fwd.size() : -1;
            if (shown[d])
                fwd.push_back((LONG)d);
        }
    }
    bool Hide(bool bColumns, ULONG nFirst, ULONG nCount)
    {
        const ULONG nCountNow = bColumns ? ColumnCountGet() : RowCountGet();
        if ((ULONGLONG)nFirst + nCount > nCountNow)
            return false;
        // Hiding nothing succeeds without switching mapping on.
        if (nCount == 0)
            return true;
        if (!MappingEnable(bColumns, true))
            return false;
        std::vector<LONG>& fwd = Fwd(bColumns);
        std::vector<LONG>& rev = Rev(bColumns);
        // Runs from the back, because erasing entry i shifts only the entries behind it and leaves
        // the lower indices still to be visited valid.
        for (ULONG i = nFirst + nCount; i-- > nFirst;)
        {
            const LONG d = fwd[i];
            fwd.erase(fwd.begin() + i);
            rev[d] = -1;
            // Shown series behind d move up one logical place. The loop also lowers d itself and
            // hidden ones behind it, which stay negative: hiding logical 1 of four series gives
            // the forward map {0, 2, 3} and the reverse map {0, -2, 1, 2}.
            for (size_t k = (size_t)d; k < rev.size(); ++k)
                --rev[k];
        }
        return true;
    }
    bool Insert(bool bColumns, ULONG nAt, ULONG nCount)
    {
        if (!IsMapped(bColumns))
            return bColumns ? TBase::ColumnInsert(nAt, nCount) : TBase::RowInsert(nAt, nCount);
        // The new run goes directly before the data of the series now at nAt, thus behind any
        // hidden series that precede it.
        const LONG d = MapToData(bColumns, nAt);
        if (d < 0)
            return false;
        if (!(bColumns ? TBase::ColumnInsert((ULONG)d, nCount) : TBase::RowInsert((ULONG)d, nCount)))
            return false;
        if (nCount == 0)
            return true;
        std::vector<LONG>& fwd = Fwd(bColumns);
        std::vector<LONG>& rev = Rev(bColumns);
        // Old entries are shifted before the new ones are put in, so the new ones do not get
        // shifted too. Inserting 2 at logical 1 with forward {0, 2} and reverse {0, -1, 1} ends
        // with {0, 2, 3, 4} and {0, -1, 1, 2, 3}.
        for (size_t i = nAt; i < fwd.size(); ++i)
            fwd[i] += (LONG)nCount;
        // Shown series behind the run move on; a hidden one stays hidden (negative).
        for (size_t i = (size_t)d; i < rev.size(); ++i)
            if (rev[i] >= 0)
                rev[i] += (LONG)nCount;
        std::vector<LONG> fwdNew(nCount), revNew(nCount);
        for (ULONG i = 0; i < nCount; ++i)
        {
            fwdNew[i] = d + (LONG)i;
            revNew[i] = (LONG)(nAt + i);
        }
        fwd.insert(fwd.begin() + nAt, fwdNew.begin(), fwdNew.end());
        rev.insert(rev.begin() + d, revNew.begin(), revNew.end());
        return true;
    }
    bool Remove(bool bColumns, ULONG nAt, ULONG nCount)
    {
        if (!IsMapped(bColumns))
            return bColumns ? TBase::ColumnRemove(nAt, nCount) : TBase::RowRemove(nAt, nCount);
        std::vector<LONG>& fwd = Fwd(bColumns);
        std::vector<LONG>& rev = Rev(bColumns);
        // A start outside the shown series fails even when the count is zero.
        if (nAt >= fwd.size())
            return false;
        if (nCount == 0)
            return true;
        if ((ULONGLONG)nAt + nCount > fwd.size())
            return false;
        bool bResult = true;
        // Series are removed from the store one by one, since hidden ones may lie between them and
        // have to stay. Going backwards keeps the data numbers of those still to be removed
        // unchanged.
        for (ULONG i = nAt + nCount; i-- > nAt;)
        {
            const LONG d = fwd[i];
            if (d < 0)
                continue;
            if (!(bColumns ? TBase::ColumnRemove((ULONG)d, 1) : TBase::RowRemove((ULONG)d, 1)))
            {
                // A series the store refuses to remove keeps its map entries, and the loop goes on
                // with the rest; the call then returns false although others may be gone.
                bResult = false;
                continue;
            }
            // Both maps lose their entry, then what lay behind it moves down by one. Removing
            // logical 1 from forward {0, 2, 3} and reverse {0, -1, 1, 2} leaves {0, 2} and {0, -1,
            // 1}.
            rev.erase(rev.begin() + d);
            fwd.erase(fwd.begin() + i);
            for (size_t k = i; k < fwd.size(); ++k)
                --fwd[k];
            for (size_t k = (size_t)d; k < rev.size(); ++k)
                if (rev[k] >= 0)
                    --rev[k];
        }
        ULONG nReservedCols = 0, nReservedRows = 0;
        // The this-> is needed because the method comes from a base that depends on the template
        // parameter; the bare name would not be looked up there.
        this->OuterCellsReservedGet(&nReservedCols, &nReservedRows);
        const BYTE nAutoOff = bColumns ? 0x04 : 0x08;
        // Switching off here makes series that are still hidden in the store visible again, as
        // logical and data numbers then coincide.
        if ((m_nMappingFlags & nAutoOff) && fwd.size() == (bColumns ? nReservedCols : nReservedRows))
            MappingEnable(bColumns, false);
        return bResult;
    }

    // One entry for each shown series; empty while the direction is unmapped.
    std::vector<LONG> m_arrFwd[2];
    // One entry for each stored series, hidden ones included. Hide may leave -2 or less where
    // MapFollowMove writes -1, so only the sign has a meaning.
    std::vector<LONG> m_arrRev[2];
    BYTE m_nMappingFlags; // 0x01 columns mapped, 0x02 rows, 0x04/0x08 switch off at the reserved count
};

// CExtMDP reaches the store through its TBase calls; another base would need the same constructor
// of three allocators and a granularity.
typedef CExtMDP<CExtGridDataProviderMemory> CExtGridDataProviderMemoryMapped;
