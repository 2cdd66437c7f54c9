/*
 * Supplies the do-nothing answers of the listener interface and the hub that passes each event on
 * to its registered listeners. A yes/no event enters the hub's override, goes through one shared
 * template and walks the list from its head until a listener returns true; with no taker the
 * caller gets false. The scroll bar query has a loop of its own, since it looks for a number and
 * not for a taker. The list of plain pointers is the hub's only state here, so listeners must be
 * registered before an event to hear it and must stay alive while they are in the list.
 */
#include "ExtRichContentEvents.h"

// ---------------------------------------------------------------------------------------
// Listener interface: nothing handled
// ---------------------------------------------------------------------------------------

CExtRichContentEvents::~CExtRichContentEvents() = default;

// A listener overrides just the events it cares about: false from the others lets the hub go on to
// the next listener, while true here would cut off everyone behind it.
bool CExtRichContentEvents::OnStateChangeRequest(CExtRichContentItem*, LPARAM, DWORD, DWORD, bool)
{
    return false;
}

bool CExtRichContentEvents::OnItemEvent2(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM,
                                         LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnSelectionChanged(CExtRichContentItem*, LPARAM, bool)
{
    return false;
}

bool CExtRichContentEvents::OnDisabledChanged(CExtRichContentItem*, LPARAM, bool)
{
    return false;
}

bool CExtRichContentEvents::OnFocusGained(CExtRichContentItem*, LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnFocusLost(CExtRichContentItem*, LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnMouseWheel(CExtRichContentItem*, LPARAM, short, int, int, LPARAM,
                                         HWND)
{
    return false;
}

bool CExtRichContentEvents::OnItemEvent8(CExtRichContentItem*, LPARAM, LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemEvent9(CExtRichContentItem*, LPARAM, LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemEvent10(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM,
                                          LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemEvent11(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM,
                                          LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemEvent12(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM,
                                          LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemEvent13(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM,
                                          LPARAM)
{
    return false;
}

int CExtRichContentEvents::QueryScrollBarType(CExtRichContentItem*)
{
    // The value is also the hub's fallback. It is neither 0 nor 1, the two answers the hub passes
    // over, so a listener that keeps this default settles the query.
    return 2;
}

// ---------------------------------------------------------------------------------------
// Broadcast
// ---------------------------------------------------------------------------------------

CExtRichContentEventsBroadcast::CExtRichContentEventsBroadcast() : m_listListeners(10)
{
}

CExtRichContentEventsBroadcast::~CExtRichContentEventsBroadcast()
{
    // Inside a destructor the call runs this class's version even if a derived class overrides it.
    // Only the list entries go; the listeners are not deleted.
    RemoveAllListeners();
}

// Offers an event to the listeners in their order; the first that takes it ends the round.
template <class TList, class... TArgs, class... TPass>
static bool RichEventsFirstTaker(TList& list, bool (CExtRichContentEvents::*pfnEvent)(TArgs...), TPass... args)
{
    // GetNext moves pos on before the handler runs, so a handler may remove its own entry. The
    // entry after it must stay in the list until the handler returns, because pos already refers
    // to it.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if ((list.GetNext(pos)->*pfnEvent)(args...))
            return true;
    // Reached when the list is empty or every listener declined.
    return false;
}

// A derived class that overrides an event must call this version as well, or the listeners no
// longer hear of it.
bool CExtRichContentEventsBroadcast::OnStateChangeRequest(CExtRichContentItem*pItem, LPARAM lParam,
                                                          DWORD dwStateMask, DWORD dwStateValue,
                                                          bool bRecursive)
{
    // The pointer names the base class's function, but a call through it is still virtual, so each
    // listener's own override runs.
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnStateChangeRequest,
                                pItem, lParam, dwStateMask, dwStateValue, bRecursive);
}

bool CExtRichContentEventsBroadcast::OnItemEvent2(CExtRichContentItem*pItem, LPARAM l1, LPARAM l2,
                                                  LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6)
{
    // The six values share one type, so a swapped pair would compile unnoticed; keep them in the
    // order of the parameters.
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnItemEvent2,
                                pItem, l1, l2, l3, l4, l5, l6);
}

bool CExtRichContentEventsBroadcast::OnSelectionChanged(CExtRichContentItem*pItem, LPARAM lParam,
                                                        bool bSelected)
{
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnSelectionChanged,
                                pItem, lParam, bSelected);
}

bool CExtRichContentEventsBroadcast::OnDisabledChanged(CExtRichContentItem*pItem, LPARAM lParam,
                                                       bool bDisabled)
{
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnDisabledChanged,
                                pItem, lParam, bDisabled);
}

bool CExtRichContentEventsBroadcast::OnFocusGained(CExtRichContentItem*pItem, LPARAM l1, LPARAM l2)
{
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnFocusGained, pItem, l1, l2);
}

bool CExtRichContentEventsBroadcast::OnFocusLost(CExtRichContentItem*pItem, LPARAM l1, LPARAM l2)
{
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnFocusLost, pItem, l1, l2);
}

bool CExtRichContentEventsBroadcast::OnMouseWheel(CExtRichContentItem*pItem, LPARAM lParam,
                                                  short nWheelDelta, int x, int y, LPARAM lParam2,
                                                  HWND hWndInvalidate)
{
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnMouseWheel,
                                pItem, lParam, nWheelDelta, x, y, lParam2, hWndInvalidate);
}

bool CExtRichContentEventsBroadcast::OnItemEvent8(CExtRichContentItem*pItem, LPARAM l1, LPARAM l2,
                                                  LPARAM l3)
{
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnItemEvent8, pItem, l1, l2, l3);
}

bool CExtRichContentEventsBroadcast::OnItemEvent9(CExtRichContentItem*pItem, LPARAM l1, LPARAM l2,
                                                  LPARAM l3)
{
    // Events 8 and 9 have the same signature, as do 10 and 11, and 12 and 13: naming the wrong one
    // here compiles and calls the wrong handler.
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnItemEvent9, pItem, l1, l2, l3);
}

bool CExtRichContentEventsBroadcast::OnItemEvent10(CExtRichContentItem*pItem, LPARAM l1, LPARAM l2,
                                                   LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6)
{
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnItemEvent10,
                                pItem, l1, l2, l3, l4, l5, l6);
}

bool CExtRichContentEventsBroadcast::OnItemEvent11(CExtRichContentItem*pItem, LPARAM l1, LPARAM l2,
                                                   LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6)
{
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnItemEvent11,
                                pItem, l1, l2, l3, l4, l5, l6);
}

bool CExtRichContentEventsBroadcast::OnItemEvent12(CExtRichContentItem*pItem, LPARAM l1, LPARAM l2,
                                                   LPARAM l3, LPARAM l4, LPARAM l5)
{
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnItemEvent12,
                                pItem, l1, l2, l3, l4, l5);
}

bool CExtRichContentEventsBroadcast::OnItemEvent13(CExtRichContentItem*pItem, LPARAM l1, LPARAM l2,
                                                   LPARAM l3, LPARAM l4, LPARAM l5)
{
    return RichEventsFirstTaker(m_listListeners, &CExtRichContentEvents::OnItemEvent13,
                                pItem, l1, l2, l3, l4, l5);
}

int CExtRichContentEventsBroadcast::QueryScrollBarType(CExtRichContentItem*pItem)
{
    for (POSITION pos = m_listListeners.GetHeadPosition(); pos != nullptr;) {
        const int nType = m_listListeners.GetNext(pos)->QueryScrollBarType(pItem);
        // Answers of 0, 1, 3 give 3, and 1, 0 give the fallback 2. A listener with the inherited 2
        // ends the search, so a 3 behind it is not asked for.
        if (nType != 0 && nType != 1)
            return nType;
    }
    // The qualified name calls the base version directly; an unqualified call would come back to
    // this function without end.
    return CExtRichContentEvents::QueryScrollBarType(pItem);
}

// The pointer is stored unchecked and called on the next event, so it must not be null. A hub is a
// listener too and can be added to another hub, but adding it to itself would make an event
// recurse endlessly.
POSITION CExtRichContentEventsBroadcast::AddListener(CExtRichContentEvents* pListener, bool bAtTail)
{
    // During a round, an entry added at the head misses that event. One added at the tail still
    // gets its turn, unless the last entry is the one being called, as pos is null by then.
    return bAtTail ? m_listListeners.AddTail(pListener) : m_listListeners.AddHead(pListener);
}

bool CExtRichContentEventsBroadcast::HasListener(CExtRichContentEvents* pListener) const
{
    return m_listListeners.Find(pListener) != nullptr;
}

// Removes one entry per call: a listener added twice needs two calls, and HasListener stays true
// after the first.
bool CExtRichContentEventsBroadcast::RemoveListener(CExtRichContentEvents* pListener)
{
    POSITION pos = m_listListeners.Find(pListener);
    if (pos == nullptr)
        return false;
    // Any copy of this position a caller kept from AddListener is invalid from here on.
    m_listListeners.RemoveAt(pos);
    return true;
}

void CExtRichContentEventsBroadcast::RemoveAllListeners()
{
    m_listListeners.RemoveAll();
}

// Null for an empty list, which is how a caller's walk knows not to start.
POSITION CExtRichContentEventsBroadcast::GetListenerHeadPosition() const
{
    return m_listListeners.GetHeadPosition();
}

POSITION CExtRichContentEventsBroadcast::GetListenerTailPosition() const
{
    return m_listListeners.GetTailPosition();
}

// Returns the entry at pos and moves pos to the following one, or to null after the last. Pos must
// not be null on entry, so test it before each call.
CExtRichContentEvents* CExtRichContentEventsBroadcast::GetNextListener(POSITION& pos) const
{
    return m_listListeners.GetNext(pos);
}

// The same walk towards the head, started from GetListenerTailPosition; pos becomes null after the
// first entry.
CExtRichContentEvents* CExtRichContentEventsBroadcast::GetPrevListener(POSITION& pos) const
{
    return m_listListeners.GetPrev(pos);
}
