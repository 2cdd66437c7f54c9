// The program's own linked-list container: a count and a chain of nodes, each
// holding a copy of its element. Used for the channel definitions, the time bases
// and the USB device list of the device dialog.
#pragma once

#include <new>

template <class T>
class CDynamicArray
{
public:
    struct Node
    {
        Node* pPrev;
        T element;
        Node* pNext;
    };

    CDynamicArray() : m_pHead(nullptr), m_nCount(0) {}
    virtual ~CDynamicArray() { RemoveAll(); }

    CDynamicArray(const CDynamicArray& other) : m_pHead(nullptr), m_nCount(0) { CopyFrom(other); }
    CDynamicArray& operator=(const CDynamicArray& other)
    {
        if (this != &other)
        {
            RemoveAll();
            CopyFrom(other);
        }
        return *this;
    }

    // Appends a copy of element; returns its index, or -1 when the list is full or
    // memory runs out.
    int Add(T element)
    {
        if (m_nCount > 0x7FFFFFFE)
            return -1;
        Node* node = new (std::nothrow) Node{nullptr, element, nullptr};
        if (!node)
            return -1;
        if (!m_pHead)
        {
            m_pHead = node;
        }
        else
        {
            Node* last = m_pHead;
            while (last->pNext)
                last = last->pNext;
            last->pNext = node;
            node->pPrev = last;
        }
        return m_nCount++;
    }

    // A copy of element index; an index outside the list yields the first element
    // (and a default element when the list is empty).
    T GetAt(int index) const
    {
        if (!m_pHead)
            return T();
        if (index < 0 || index >= m_nCount)
            return m_pHead->element;
        const Node* node = m_pHead;
        for (int i = 0; i < index && node->pNext; ++i)
            node = node->pNext;
        return node->element;
    }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }

    void RemoveAll()
    {
        Node* node = m_pHead;
        while (node)
        {
            Node* next = node->pNext;
            delete node;
            node = next;
        }
        m_pHead = nullptr;
        m_nCount = 0;
    }

    Node* m_pHead;
    int m_nCount;

private:
    void CopyFrom(const CDynamicArray& other)
    {
        for (const Node* node = other.m_pHead; node; node = node->pNext)
            Add(node->element);
    }
};
