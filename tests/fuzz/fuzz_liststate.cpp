// Hostile-input runs of the report list's column-state reader (widths with their ranges, the
// column order, the view and the sort order), loaded into a live list of three columns.
//
// Every input meets the same list, first brought back to the arranged state, so one input can
// be replayed alone. A refused state must leave the list exactly as it was (it saves to the
// same bytes and its items stand in the same rows); a loaded one must save to a state that
// loads again and then saves to the very same bytes.
#include <gtest/gtest.h>

#include <CExtListCtrl.h>

#include <framework/app.h>
#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>

#include "FuzzEngine.h"

#include <string>
#include <vector>

using namespace telv_fuzz;

namespace
{
struct ListStateHost
{
    CWnd host;
    CExtListCtrl list;
};

ListStateHost& Host()
{
    // Made once and kept for the whole run.
    static ListStateHost* s_pHost = [] {
        if (AfxGetApp() == nullptr)
            new CWinApp("FuzzListState");
        ListStateHost* p = new ListStateHost;
        p->host.CreateEx(0, AfxRegisterWndClass(0), "Liste", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr, 0);
        p->list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 500, 300), &p->host, 1);
        const char* names[3] = {"Name", "Datum", "Wert"};
        for (int c = 0; c < 3; ++c)
            p->list.InsertColumn(c, names[c], LVCFMT_LEFT, 80 + 20 * c);
        const char* rows[4][3] = {{"b", "3.1.2020", "1"}, {"a", "1.1.2020", "2"}, {"d", "2.1.2020", "2"}, {"c", "4.1.2020", "0"}};
        for (int r = 0; r < 4; ++r) {
            p->list.InsertItem(r, rows[r][0]);
            for (int c = 1; c < 3; ++c)
                p->list.SetItemText(r, c, rows[r][c]);
        }
        if (p->list.GetHeaderCtrl().GetSafeHwnd() == nullptr)
            ADD_FAILURE() << "the list's header could not be attached";
        return p;
    }();
    return *s_pHost;
}

Bytes SaveListState()
{
    CMemFile file;
    try {
        CArchive ar(&file, CArchive::store);
        Host().list.StateSerialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return Bytes();
    }
    const BYTE* p = file.GetBufferData();
    return Bytes(p, p + file.GetLength());
}

// Loads a state into the list; the reader refuses damage with the framework's archive (and
// file) exceptions; anything else leaving it is a fault.
bool LoadListState(const Bytes& bytes, std::string* pFault)
{
    CMemFile file(bytes.empty() ? nullptr : const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        Host().list.StateSerialize(ar);
        ar.Close();
        return true;
    } catch (CArchiveException* e) {
        e->Delete();
    } catch (CFileException* e) {
        e->Delete();
    } catch (CException* e) {
        e->Delete();
        *pFault = "an undocumented framework exception left the reader";
    } catch (...) {
        *pFault = "an exception of no framework class left the reader";
    }
    return false;
}

// The arranged state: widths with ranges, the columns in another order, report view and a
// sort by two keys.
const Bytes& Arranged()
{
    static const Bytes s = [] {
        CExtListCtrl& list = Host().list;
        CExtHeaderCtrl& header = list.GetHeaderCtrl();
        header.ExtendedItemDataGet(0).m_nExtentMin = 20;
        header.ExtendedItemDataGet(0).m_nExtentMax = 200;
        header.ExtendedItemDataGet(2).m_nExtentMin = 50;
        int arrOrder[3] = {2, 0, 1};
        header.SetOrderArray(3, arrOrder);
        CExtListCtrlDataSortOrder order;
        order.m_arrItems.emplace_back(2, false);
        order.m_arrItems.emplace_back(0, true);
        header.SortOrderSet(order);
        list.ApplySortOrder();
        Bytes first = SaveListState();
        std::string fault;
        if (!LoadListState(first, &fault))
            ADD_FAILURE() << "the arranged state does not load " << fault;
        return SaveListState();
    }();
    return s;
}

bool g_bListArranged = false;

// The items as they stand, row by row, every column's text: the state's bytes do not hold
// them, but a sort the state asked for moves them.
std::vector<std::string> ListStateRows()
{
    CExtListCtrl& list = Host().list;
    std::vector<std::string> rows;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::string row;
        for (int c = 0; c < 3; ++c)
            row += std::string(static_cast<LPCSTR>(list.GetItemText(r, c))) + "|";
        rows.push_back(row);
    }
    return rows;
}

// What the list shows must be sound whatever it loaded: the order a permutation, a view of
// 0 to 3, sort columns that are columns.
std::string ListStateUnsound()
{
    CExtListCtrl& list = Host().list;
    CExtHeaderCtrl& header = list.GetHeaderCtrl();
    int arrOrder[3] = {-1, -1, -1};
    if (!header.GetOrderArray(arrOrder, 3))
        return "the order cannot be read";
    bool seen[3] = {false, false, false};
    for (int n : arrOrder) {
        if (n < 0 || n > 2 || seen[n])
            return "the order is no permutation";
        seen[n] = true;
    }
    if ((::GetWindowLongA(list.m_hWnd, GWL_STYLE) & LVS_TYPEMASK) > 3)
        return "the view is out of range";
    CExtListCtrlDataSortOrder order;
    header.SortOrderGet(order);
    if (!list.SortOrderCheck(order))
        return "the sort order names a column the list lacks";
    return std::string();
}

// The little-endian 32-bit value at an offset.
long ListStateLong(const Bytes& bytes, size_t nAt)
{
    unsigned long v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | bytes[nAt + static_cast<size_t>(i)];
    return static_cast<long>(v);
}

Verdict RunListState(const Bytes& input)
{
    std::string fault;
    if (!g_bListArranged && (!LoadListState(Arranged(), &fault) || SaveListState() != Arranged()))
        return Verdict::Fault("the arranged state could not be restored before the input" +
                              (fault.empty() ? std::string() : ": " + fault));
    g_bListArranged = false;
    const std::vector<std::string> rowsBefore = ListStateRows();
    const bool ok = LoadListState(input, &fault);
    if (!fault.empty())
        return Verdict::Fault(fault);
    if (!ok) {
        if (SaveListState() != Arranged())
            return Verdict::Fault("a refused state changed the list");
        if (ListStateRows() != rowsBefore)
            return Verdict::Fault("a refused state moved the items");
        g_bListArranged = true;
        return Verdict::Refused();
    }
    const std::string unsound = ListStateUnsound();
    if (!unsound.empty())
        return Verdict::Fault(unsound);
    const Bytes saved = SaveListState();
    if (saved.empty())
        return Verdict::Fault("the loaded state cannot be saved");
    // Widths the list view takes as they are (0 to 10000) are saved as they were loaded, in
    // every view: the first (reserved, mask, count) and then (width, minimum, maximum) per
    // column, at the same places in both.
    bool bPlainWidths = input.size() >= 12 + 12 * 3 && saved.size() >= 12 + 12 * 3;
    for (size_t c = 0; bPlainWidths && c < 3; ++c) {
        const long nWidth = ListStateLong(input, 12 + 12 * c);
        bPlainWidths = nWidth >= 0 && nWidth <= 10000;
    }
    for (size_t c = 0; bPlainWidths && c < 3; ++c)
        if (ListStateLong(saved, 12 + 12 * c) != ListStateLong(input, 12 + 12 * c))
            return Verdict::Fault("a loaded column width was saved as another one");
    // What the list saves after the input (widths the list view adjusted, such as the content
    // width for a negative one, included) must come back unchanged from its first reload: a
    // state that changes there lost something on the way, in whatever view it was saved.
    if (!LoadListState(saved, &fault))
        return Verdict::Fault("what a loaded state saves does not load again" +
                              (fault.empty() ? std::string() : ": " + fault));
    if (SaveListState() != saved)
        return Verdict::Fault("the reloaded state saves other bytes");
    return Verdict::Loaded(saved);
}

Bytes ListStateBytes(std::initializer_list<long> values, std::initializer_list<unsigned char> tail)
{
    Bytes out;
    for (long v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>((static_cast<unsigned long>(v) >> (8 * i)) & 0xFF));
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// The arranged state and a sound state of other widths, order, view and one sort key.
Target ListStateTarget()
{
    Target t;
    t.name = "liststate";
    t.seeds.push_back(Arranged());
    t.seeds.push_back(ListStateBytes({0, 15, 3, 33, 1, 90, 44, 2, 91, 55, 3, 92, 1, 2, 0, 1, 1, 2}, {0}));
    // The same in the icon and in the list view (which answer no column widths of their own).
    t.seeds.push_back(ListStateBytes({0, 15, 3, 33, 1, 90, 44, 2, 91, 55, 3, 92, 1, 2, 0, 0, 1, 2}, {0}));
    t.seeds.push_back(ListStateBytes({0, 15, 3, 33, 1, 90, 44, 2, 91, 55, 3, 92, 1, 2, 0, 3, 1, 2}, {0}));
    t.run = RunListState;
    return t;
}

// The damaged states besides the arranged one.
Target ListStateHostileTarget()
{
    Target t;
    t.name = "liststate-damaged";
    t.seeds.push_back(Arranged());
    // Damaged states of the kinds a reader that applies as it goes would take in part: an
    // order with a repeated column, a view of 7, a sort count beyond the bytes and a sort
    // column the list lacks (each after sound widths that differ from the arranged ones).
    const std::initializer_list<long> widths = {0, 15, 3, 33, 1, 90, 44, 2, 91, 55, 3, 92};
    auto with = [&](std::initializer_list<long> rest, std::initializer_list<unsigned char> tail) {
        Bytes b = ListStateBytes(widths, {});
        Bytes r = ListStateBytes(rest, tail);
        b.insert(b.end(), r.begin(), r.end());
        return b;
    };
    t.seeds.push_back(with({1, 1, 0, 1, 1, 0}, {1}));
    t.seeds.push_back(with({0, 1, 2, 7, 1, 0}, {1}));
    t.seeds.push_back(with({0, 1, 2, 1, 1000, 0}, {1}));
    t.seeds.push_back(with({0, 1, 2, 1, 1, 5}, {1}));
    t.run = RunListState;
    return t;
}
}  // namespace

TEST(FuzzListState, ArrangedStateLoadsAndDamagedSeedsAreRefused)
{
    const Target t = ListStateHostileTarget();
    ASSERT_EQ(5u, t.seeds.size());
    const Verdict v = CheckOne(t, t.seeds[0]);
    ASSERT_EQ(Outcome::Loaded, v.outcome) << v.detail;
    EXPECT_EQ(t.seeds[0], v.saved);
    for (size_t i = 1; i < t.seeds.size(); ++i) {
        const Verdict r = CheckOne(t, t.seeds[i]);
        EXPECT_EQ(Outcome::Refused, r.outcome) << i << " " << r.detail;
    }
    // Cut short anywhere: refused, the list untouched.
    const Bytes& arranged = t.seeds[0];
    for (size_t n = 0; n < arranged.size(); n += 3)
        EXPECT_EQ(Outcome::Refused, CheckOne(t, Bytes(arranged.begin(), arranged.begin() + n)).outcome) << n;
}

TEST(FuzzListState, MutatedStates)
{
    RunFromEnvironment(ListStateTarget(), 1000);
}

// Mutations of the damaged states: the damaged seeds are refused themselves (above), so the
// run starts from them directly.
TEST(FuzzListState, MutatedDamagedStates)
{
    const Summary s = telv_fuzz::Run(ListStateHostileTarget(), OptionsFromEnvironment(200));
    EXPECT_GT(s.inputs, 0u);
    for (const std::string& f : s.failures)
        ADD_FAILURE() << f;
}
