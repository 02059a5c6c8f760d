// A fixed array of list elements holding any number of singly linked lists.
// A list is named by the index of its first element (its head, kept by the
// owner; 65535 when empty). Every walk stops after Capacity steps, so a
// damaged link can never hold the game in a loop.
#pragma once

template <typename Element, int Capacity>
class FELinkedPool {
public:
    static constexpr unsigned short kFree = 32767;
    static constexpr unsigned short kEnd = 65535;
    static constexpr int kCapacity = Capacity;

    Element* GetElementByIndex(unsigned int index)
    {
        return index < static_cast<unsigned int>(Capacity) ? &mPool[index] : nullptr;
    }
    Element* GetNextElement(const Element* element) { return element ? GetElementByIndex(element->mNextElement) : nullptr; }
    int IndexOf(const Element* element) const { return static_cast<int>(element - mPool); }

    // The n-th element of a list, or null.
    Element* GetElement(unsigned short head, int n)
    {
        if (static_cast<unsigned int>(n) >= static_cast<unsigned int>(Capacity)) return nullptr;
        Element* e = GetElementByIndex(head);
        for (int i = 0; e != nullptr && i < n; ++i) e = GetNextElement(e);
        return e;
    }

    int GetSize(unsigned short head) const
    {
        int count = 0;
        for (unsigned int i = head; i < static_cast<unsigned int>(Capacity) && count < Capacity; i = mPool[i].mNextElement)
            ++count;
        return count < Capacity ? count : 0;
    }

    Element* FindElement(unsigned short head, unsigned short value)
    {
        Element* e = GetElementByIndex(head);
        for (int i = 0; e != nullptr && i < Capacity; ++i, e = GetNextElement(e))
            if (e->GetValue() == value) return e;
        return nullptr;
    }

    // Copies the element into the lowest free entry, appended at the end.
    bool InsertElement(unsigned short& head, const Element& element)
    {
        const int slot = FindFree();
        if (slot < 0) return false;
        Element* tail = Tail(head);
        mPool[slot] = element;
        mPool[slot].mNextElement = kEnd;
        if (tail == nullptr) head = static_cast<unsigned short>(slot);
        else tail->mNextElement = static_cast<unsigned short>(slot);
        return true;
    }

    // Copies the element into the lowest free entry, made the new head.
    bool InsertAtFront(unsigned short& head, const Element& element)
    {
        const int slot = FindFree();
        if (slot < 0) return false;
        mPool[slot] = element;
        mPool[slot].mNextElement = head;
        head = static_cast<unsigned short>(slot);
        return true;
    }

    bool DeleteElement(unsigned short& head, int n)
    {
        if (n < 0 || head == kEnd) return false;
        unsigned int previous = kEnd;
        unsigned int index = head;
        for (int i = 0; i < n; ++i) {
            if (index >= static_cast<unsigned int>(Capacity)) return false;
            previous = index;
            index = mPool[index].mNextElement;
        }
        if (index >= static_cast<unsigned int>(Capacity)) return false;
        Element& victim = mPool[index];
        if (index == head) head = victim.mNextElement;
        if (previous != kEnd) mPool[previous].mNextElement = victim.mNextElement;
        victim.Default();
        return true;
    }

    // Frees every element of a list; the caller resets its head.
    void DefaultList(unsigned short head)
    {
        unsigned int index = head;
        for (int i = 0; index < static_cast<unsigned int>(Capacity) && i < Capacity; ++i) {
            const unsigned int next = mPool[index].mNextElement;
            mPool[index].Default();
            index = next;
        }
    }

    void Default()
    {
        for (Element& e : mPool) e.Default();
    }

    // A new list of copies in the same order; elements that find no room are left out.
    unsigned short CopyList(unsigned short head)
    {
        unsigned short copy = kEnd;
        const int size = GetSize(head);
        unsigned int index = head;
        for (int i = 0; i < size; ++i) {
            const Element source = mPool[index];
            const unsigned int next = mPool[index].mNextElement;
            InsertElement(copy, source);
            index = next;
        }
        return copy;
    }

    // Same size and every value of A somewhere in B; fitted flags do not count.
    bool AreListsEqual(unsigned short a, unsigned short b)
    {
        if (a == kEnd || b == kEnd) return a == b;
        if (GetSize(a) != GetSize(b)) return false;
        Element* e = GetElementByIndex(a);
        for (int i = 0; e != nullptr && i < Capacity; ++i, e = GetNextElement(e))
            if (FindElement(b, e->GetValue()) == nullptr) return false;
        return true;
    }

    Element mPool[Capacity];

private:
    int FindFree() const
    {
        for (int i = 0; i < Capacity; ++i)
            if (mPool[i].IsFree()) return i;
        return -1;
    }
    Element* Tail(unsigned short head)
    {
        Element* e = GetElementByIndex(head);
        for (int i = 0; e != nullptr && i < Capacity; ++i) {
            Element* next = GetNextElement(e);
            if (next == nullptr) return e;
            e = next;
        }
        return e;
    }
};
