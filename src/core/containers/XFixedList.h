// Doubly linked list whose N nodes live in a pool inside the object.
#pragma once

#include <new>

#include "core/Korb.hpp"

namespace xcore {

// With overflow off (every use) it never takes heap memory; an insertion
// into a full list stops with an assertion rather than write past the pool.
template <typename T, unsigned int N, bool EnableOverflow, unsigned int Category, unsigned int Flags>
class xfixed_list {
    static_assert(!EnableOverflow, "fixed lists keep to their node pool");

    // The links stand apart from the value so that the list head can be a bare Link, needing no T.
    struct Link {
        Link* mPrev;
        Link* mNext;
    };
    struct Node : Link {
        T mValue;
    };

public:
    class iterator {
    public:
        iterator(Link* link = nullptr) : mLink(link) {}
        T& operator*() const { return static_cast<Node*>(mLink)->mValue; }
        T* operator->() const { return &static_cast<Node*>(mLink)->mValue; }
        iterator& operator++()
        {
            mLink = mLink->mNext;
            return *this;
        }
        iterator& operator--()
        {
            mLink = mLink->mPrev;
            return *this;
        }
        bool operator==(const iterator& o) const { return mLink == o.mLink; }
        bool operator!=(const iterator& o) const { return mLink != o.mLink; }
        Link* mLink;
    };

    xfixed_list() : mSize(0), mFree(nullptr)
    {
        // An empty list is the head linked to itself, which makes begin() equal end().
        mHead.mPrev = mHead.mNext = &mHead;
        Node* const nodes = reinterpret_cast<Node*>(mPool);
        for (unsigned int i = 0; i < N; ++i) {
            // Free nodes are chained through mNext alone. With N = 3 the chain ends up as 2, 1, 0,
            // so node 2 is handed out first.
            nodes[i].mNext = mFree;
            mFree = &nodes[i];
        }
    }
    ~xfixed_list() { clear(); }
    // The links point into this object's own pool and head, so a memberwise copy would lead back
    // into the source.
    xfixed_list(const xfixed_list&) = delete;
    xfixed_list& operator=(const xfixed_list&) = delete;

    iterator begin() { return iterator(mHead.mNext); }
    iterator end() { return iterator(&mHead); }
    unsigned int size() const { return mSize; }
    static constexpr unsigned int max_size() { return N; }
    bool empty() const { return mSize == 0; }
    // Needs a non-empty list: otherwise begin() is the head, which has no value behind it.
    T& front() { return *begin(); }
    T& back() { return *iterator(mHead.mPrev); }

    // Links the new node in front of position. As end() is the head itself, appending and filling
    // an empty list need no special case.
    iterator insert(iterator position, const T& value)
    {
        bAssert(mFree != nullptr);
        Link* const link = mFree;
        mFree = link->mNext;
        Node* const node = static_cast<Node*>(link);
        new (&node->mValue) T(value);
        Link* const next = position.mLink;
        node->mNext = next;
        node->mPrev = next->mPrev;
        next->mPrev->mNext = node;
        next->mPrev = node;
        ++mSize;
        return iterator(node);
    }
    void push_back(const T& value) { insert(end(), value); }
    void push_front(const T& value) { insert(begin(), value); }

    // Position must be a live element, not end(). Other iterators stay valid, since no node moves.
    iterator erase(iterator position)
    {
        Link* const link = position.mLink;
        // Read first, because the node's mNext is about to be reused for the free chain.
        Link* const next = link->mNext;
        link->mPrev->mNext = next;
        next->mPrev = link->mPrev;
        static_cast<Node*>(link)->mValue.~T();
        link->mNext = mFree;
        mFree = link;
        --mSize;
        return iterator(next);
    }
    void pop_front() { erase(begin()); }
    void pop_back() { erase(iterator(mHead.mPrev)); }
    void remove(const T& value)
    {
        for (iterator it = begin(); it != end();) it = *it == value ? erase(it) : ++it;
    }
    void clear()
    {
        while (mSize != 0) pop_front();
    }

private:
    Link mHead;
    unsigned int mSize;
    Link* mFree;
    // Raw bytes, so a T exists only between insert and erase.
    alignas(Node) unsigned char mPool[N * sizeof(Node)];
};

}  // namespace xcore
