// The platform package's intrusive singly linked list: head, tail and count over nodes that start with a link.
#pragma once

namespace PlenkStd {

// Link every member of a ListSingle carries.
struct ListNodeS {
    ListNodeS* next = nullptr;
};

// Intrusive singly linked list of T (T derives from ListNodeS). The list
// owns nothing: destroying it only unlinks its members.
template <class T>
class ListSingle {
public:
    T* head = nullptr;
    T* tail = nullptr;
    unsigned nNodes = 0;

    ListSingle() = default;
    ListSingle(const ListSingle&) = delete;
    ListSingle& operator=(const ListSingle&) = delete;
    ~ListSingle() { Clear(); }

    // Unlinks every member and empties the list.
    void Clear()
    {
        ListNodeS* n = head;
        while (n) {
            ListNodeS* next = n->next;
            n->next = nullptr;
            n = next;
        }
        head = tail = nullptr;
        nNodes = 0;
    }

    // Inserts at the head.
    void Push(T* node)
    {
        Link(node)->next = head;
        head = node;
        if (!tail) tail = node;
        ++nNodes;
    }

    // Appends at the tail.
    void PushTail(T* node)
    {
        Link(node)->next = nullptr;
        if (tail) Link(tail)->next = Link(node);
        else head = node;
        tail = node;
        ++nNodes;
    }

    // Takes the head; null when empty.
    T* Pop()
    {
        T* node = head;
        if (!node) return nullptr;
        head = Next(node);
        if (!head) tail = nullptr;
        Link(node)->next = nullptr;
        --nNodes;
        return node;
    }

    // Inserts behind previous, or at the head when previous is null.
    void InsertAfter(T* previous, T* node)
    {
        if (!previous) {
            Push(node);
            return;
        }
        Link(node)->next = Link(previous)->next;
        Link(previous)->next = Link(node);
        if (tail == previous) tail = node;
        ++nNodes;
    }

    // Unlinks node, searching for its predecessor from startHint (or from
    // the head); true when it was found and unlinked.
    bool Remove(T* node, T* startHint = nullptr)
    {
        if (!node) return false;
        if (head == node) {
            Pop();
            return true;
        }
        for (T* p = startHint ? startHint : head; p; p = Next(p)) {
            if (Link(p)->next == Link(node)) {
                Link(p)->next = Link(node)->next;
                if (tail == node) tail = p;
                Link(node)->next = nullptr;
                --nNodes;
                return true;
            }
        }
        return false;
    }

    static T* Next(T* node) { return static_cast<T*>(Link(node)->next); }

private:
    static ListNodeS* Link(T* node) { return static_cast<ListNodeS*>(node); }
};

}  // namespace PlenkStd
