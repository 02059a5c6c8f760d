// The base library's singly linked intrusive list with a tail; the list
// object itself is the sentinel that ends the chain.
#pragma once

#include "core/Korb.hpp"

// Link of a singly linked member of type T (T derives from bSNode<T>).
template <class T>
class bSNode {
public:
    T* Next;
};

template <class T>
class bSList {
public:
    T* Head;
    T* Tail;

    bSList() { Head = Tail = Sentinel(); }
    bSList(const bSList&) = delete;
    bSList& operator=(const bSList&) = delete;
    // Removes and releases every member.
    ~bSList()
    {
        while (!IsEmpty()) delete RemoveHead();
    }

    // The list seen as a member: never dereferenced, only compared.
    T* Sentinel() { return reinterpret_cast<T*>(this); }
    bool IsEmpty() { return Head == Sentinel(); }
    T* GetHead() { return Head; }
    T* EndOfList() { return Sentinel(); }

    T* AddTail(T* e)
    {
        if (IsEmpty()) Head = e;
        else Tail->bSNode<T>::Next = e;
        Tail = e;
        e->bSNode<T>::Next = Sentinel();
        return e;
    }

    // Takes the first member; an empty list is a usage error and halts.
    T* RemoveHead()
    {
        bAssert(!IsEmpty());
        T* e = Head;
        Head = e->bSNode<T>::Next;
        if (Tail == e) Tail = Sentinel();
        return e;
    }
};
