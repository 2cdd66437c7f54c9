// What happens to the items of a rich document (state-change requests, selection, enabling,
// focus, the mouse wheel and further notifications of a hosting window) goes to the
// document's listeners; any of them may take a report over. A document is its own hub: the
// layout object is a broadcast.
#pragma once

#include <framework/framework.h>

class CExtRichContentItem;

// The listener interface: each event answers whether it was handled (false here).
class CExtRichContentEvents
{
public:
    virtual ~CExtRichContentEvents();

    virtual bool OnStateChangeRequest(CExtRichContentItem* pItem, LPARAM lParam, DWORD dwStateMask,
                                      DWORD dwStateValue, bool bRecursive);
    virtual bool OnItemEvent2(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4,
                              LPARAM l5, LPARAM l6);
    virtual bool OnSelectionChanged(CExtRichContentItem* pItem, LPARAM lParam, bool bSelected);
    virtual bool OnDisabledChanged(CExtRichContentItem* pItem, LPARAM lParam, bool bDisabled);
    virtual bool OnFocusGained(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2);
    virtual bool OnFocusLost(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2);
    virtual bool OnMouseWheel(CExtRichContentItem* pItem, LPARAM lParam, short nWheelDelta, int x,
                              int y, LPARAM lParam2, HWND hWndInvalidate);
    virtual bool OnItemEvent8(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3);
    virtual bool OnItemEvent9(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3);
    virtual bool OnItemEvent10(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4,
                               LPARAM l5, LPARAM l6);
    virtual bool OnItemEvent11(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4,
                               LPARAM l5, LPARAM l6);
    virtual bool OnItemEvent12(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4,
                               LPARAM l5);
    virtual bool OnItemEvent13(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4,
                               LPARAM l5);
    // The kind of scroll bars for an item that asks for the default: 2, classic.
    virtual int QueryScrollBarType(CExtRichContentItem* pItem);
};

// Keeps a list of listeners (not owned) and hands every event to them in list order until
// one handles it.
class CExtRichContentEventsBroadcast : public CExtRichContentEvents
{
public:
    CExtRichContentEventsBroadcast();
    ~CExtRichContentEventsBroadcast() override;

    bool OnStateChangeRequest(CExtRichContentItem* pItem, LPARAM lParam, DWORD dwStateMask,
                              DWORD dwStateValue, bool bRecursive) override;
    bool OnItemEvent2(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5,
                      LPARAM l6) override;
    bool OnSelectionChanged(CExtRichContentItem* pItem, LPARAM lParam, bool bSelected) override;
    bool OnDisabledChanged(CExtRichContentItem* pItem, LPARAM lParam, bool bDisabled) override;
    bool OnFocusGained(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2) override;
    bool OnFocusLost(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2) override;
    bool OnMouseWheel(CExtRichContentItem* pItem, LPARAM lParam, short nWheelDelta, int x, int y,
                      LPARAM lParam2, HWND hWndInvalidate) override;
    bool OnItemEvent8(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3) override;
    bool OnItemEvent9(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3) override;
    bool OnItemEvent10(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5,
                       LPARAM l6) override;
    bool OnItemEvent11(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5,
                       LPARAM l6) override;
    bool OnItemEvent12(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4,
                       LPARAM l5) override;
    bool OnItemEvent13(CExtRichContentItem* pItem, LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4,
                       LPARAM l5) override;
    // The first listener answer other than 0 and 1; else 2.
    int QueryScrollBarType(CExtRichContentItem* pItem) override;

    // At the tail, or before every earlier listener; the same listener may be added twice.
    virtual POSITION AddListener(CExtRichContentEvents* pListener, bool bAtTail = true);
    virtual bool HasListener(CExtRichContentEvents* pListener) const;
    // Its first occurrence; false when it is not there.
    virtual bool RemoveListener(CExtRichContentEvents* pListener);
    virtual void RemoveAllListeners();
    virtual POSITION GetListenerHeadPosition() const;
    virtual POSITION GetListenerTailPosition() const;
    virtual CExtRichContentEvents* GetNextListener(POSITION& pos) const;
    virtual CExtRichContentEvents* GetPrevListener(POSITION& pos) const;

    CExtRichContentEventsBroadcast(const CExtRichContentEventsBroadcast&) = delete;
    CExtRichContentEventsBroadcast& operator=(const CExtRichContentEventsBroadcast&) = delete;

private:
    CTypedPtrList<CPtrList, CExtRichContentEvents*> m_listListeners;
};
