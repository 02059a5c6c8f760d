// The base library's intrusive lists: links carried by the members themselves,
// circular with a head node as sentinel, so adding and removing never allocates.
#pragma once

#include <cstdint>

#include "core/Korb.hpp"

// Links of one list member. Removing a node joins its neighbours and leaves
// the node's own links as they were.
class bNode {
public:
    bNode* Next;
    bNode* Prev;

    // Links this node in immediately before `next`.
    bNode* AddBefore(bNode* next)
    {
        bNode* prev = next->Prev;
        prev->Next = this;
        next->Prev = this;
        Prev = prev;
        Next = next;
        return this;
    }
    // Links this node in immediately after `prev`.
    bNode* AddAfter(bNode* prev)
    {
        bNode* next = prev->Next;
        prev->Next = this;
        next->Prev = this;
        Prev = prev;
        Next = next;
        return this;
    }
    bNode* Remove()
    {
        Prev->Next = Next;
        Next->Prev = Prev;
        return this;
    }
    bNode* GetNext() const { return Next; }
    bNode* GetPrev() const { return Prev; }
};

// Circular doubly linked list; empty when the head node points at itself.
class bList {
public:
    bNode HeadNode;

    bList() { InitList(); }
    bList(const bList&) = delete;
    bList& operator=(const bList&) = delete;

    // Makes the list empty; members, if any, are not touched.
    void InitList() { HeadNode.Next = HeadNode.Prev = &HeadNode; }

    bool IsEmpty() const { return HeadNode.Next == &HeadNode; }
    bNode* EndOfList() { return &HeadNode; }
    const bNode* EndOfList() const { return &HeadNode; }
    bNode* GetHead() const { return HeadNode.Next; }
    bNode* GetTail() const { return HeadNode.Prev; }
    bNode* AddHead(bNode* node) { return node->AddAfter(&HeadNode); }
    bNode* AddTail(bNode* node) { return node->AddBefore(&HeadNode); }
    // Unlinks and returns the first (last) member; the head when empty.
    bNode* RemoveHead() { return IsEmpty() ? &HeadNode : HeadNode.Next->Remove(); }
    bNode* RemoveTail() { return IsEmpty() ? &HeadNode : HeadNode.Prev->Remove(); }

    // The n-th member counting from 0; the head when there are n or fewer.
    bNode* GetNode(int n);
    // 1-based position of `node`, 0 when it is not a member; with a null
    // node, the number of members.
    int TraversebList(bNode* node);
    // The following (preceding) member, skipping the head.
    bNode* GetNextCircular(bNode* node);
    bNode* GetPrevCircular(bNode* node);

    // Compare functions answer 1 when a may stay in front of b, 0 when b must
    // come first. Both sorts are stable.
    typedef int (*SortFunc)(bNode* a, bNode* b);
    // One pass of neighbour swaps; a full merge sort only when it moved something.
    void Sort(SortFunc compare);
    // Bottom-up merge sort of the ring, without recursion or extra memory.
    void MergeSort(SortFunc compare);
};

template <class T>
class bTList;

// Typed node: an element type T derives from bTNode<T> (at any position
// among its bases).
template <class T>
class bTNode : public bNode {
public:
    T* GetNext() const { return bTList<T>::ToElement(Next); }
    T* GetPrev() const { return bTList<T>::ToElement(Prev); }
    T* Remove() { bNode::Remove(); return static_cast<T*>(this); }
    T* AddBefore(bNode* next) { bNode::AddBefore(next); return static_cast<T*>(this); }
    T* AddAfter(bNode* prev) { bNode::AddAfter(prev); return static_cast<T*>(this); }
};

// Typed list of T. It owns its members: destroying the list or calling
// DeleteAllElements destroys every member still linked.
template <class T>
class bTList : public bList {
public:
    static bNode* ToNode(T* element) { return static_cast<bTNode<T>*>(element); }
    // The element whose node this is. The head node is seen as an element
    // too (the end of a walk), so the base offset is applied by address.
    static T* ToElement(bNode* node)
    {
        return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(node) - NodeOffset());
    }
    static uintptr_t NodeOffset()
    {
        const uintptr_t probe = alignof(T) * 64;
        return reinterpret_cast<uintptr_t>(static_cast<bTNode<T>*>(reinterpret_cast<T*>(probe))) - probe;
    }

    bTList() {}
    ~bTList() { DeleteAllElements(); }

    // Removes every member from the front and destroys it.
    void DeleteAllElements()
    {
        while (!IsEmpty()) delete ToElement(HeadNode.Next->Remove());
    }

    // The head node seen as an element: the end of a walk.
    T* EndOfList() { return ToElement(&HeadNode); }
    T* GetHead() const { return ToElement(HeadNode.Next); }
    T* GetTail() const { return ToElement(HeadNode.Prev); }
    T* GetNext(T* element) const { return ToElement(ToNode(element)->Next); }
    T* GetPrev(T* element) const { return ToElement(ToNode(element)->Prev); }
    T* AddHead(T* element) { ToNode(element)->AddAfter(&HeadNode); return element; }
    T* AddTail(T* element) { ToNode(element)->AddBefore(&HeadNode); return element; }
    T* AddBefore(T* element, T* next) { ToNode(element)->AddBefore(ToNode(next)); return element; }
    T* AddAfter(T* element, T* prev) { ToNode(element)->AddAfter(ToNode(prev)); return element; }
    T* Remove(T* element) { ToNode(element)->Remove(); return element; }
    T* RemoveHead() { return ToElement(bList::RemoveHead()); }
    T* RemoveTail() { return ToElement(bList::RemoveTail()); }
    T* GetNode(int n) { return ToElement(bList::GetNode(n)); }
    int TraversebList(T* element) { return bList::TraversebList(element ? ToNode(element) : nullptr); }

    class iterator {
    public:
        T* _Ptr;
        bList* _Lst;

        iterator() : _Ptr(nullptr), _Lst(nullptr) {}
        iterator(T* ptr, bList* list) : _Ptr(ptr), _Lst(list) {}

        // Asserts that the iterator is set and not at the end of its list.
        void validate() const
        {
            if (!(_Ptr && _Lst && ToNode(_Ptr) != _Lst->EndOfList()))
                bAssertFail("_Ptr && _Lst && _Ptr!=_Lst->EndOfList()", "bList.hpp", __LINE__);
        }
        T& operator*() const { validate(); return *_Ptr; }
        T* operator->() const { validate(); return _Ptr; }
        iterator& operator++() { validate(); _Ptr = ToElement(ToNode(_Ptr)->Next); return *this; }
        iterator& operator--() { _Ptr = ToElement(ToNode(_Ptr)->Prev); return *this; }
        bool operator!=(const iterator& rhs) const
        {
            if (!(_Lst == rhs._Lst)) bAssertFail("_Lst==rhs._Lst", "bList.hpp", __LINE__);
            return _Ptr != rhs._Ptr;
        }
        bool operator==(const iterator& rhs) const { return !(*this != rhs); }
    };

    iterator begin() { return iterator(GetHead(), this); }
    iterator end() { return iterator(EndOfList(), this); }
};

// Typed list whose members live in memory it does not own, such as a loaded
// chunk: destroying the list only forgets its members. A static list of chunk
// records may outlive the heap the chunk came from.
template <class T>
class bTBorrowedList : public bTList<T> {
public:
    ~bTBorrowedList() { this->InitList(); }
};

// A node that carries a pointer to an object that is not itself a node.
class bPNode : public bTNode<bPNode> {
public:
    void* Object;

    explicit bPNode(void* object) : Object(object) {}
    void* GetpObject() const { return Object; }
};

// List of pointer nodes to objects of type T: owns the nodes, not the objects.
template <class T>
class bPList : public bTList<bPNode> {
public:
    static T* GetObject(bPNode* node) { return static_cast<T*>(node->Object); }
};
