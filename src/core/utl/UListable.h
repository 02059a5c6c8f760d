// Class-wide registries of live objects: listable tables, listable sets of
// lists, the one-instance pointer and the live-object counter.
#pragma once

#include "core/containers/UTLVector.h"

namespace UTL {
namespace Collections {

// The storage of every class-wide registry: room for exactly N values inside
// the object, constant-initialised, never allocating.
template <typename T, unsigned int N>
using _Storage = FixedVector<T, N, 16>;

// Stable compaction: one forward pass moves every value the predicate keeps
// towards the front, then the tail is erased. Returns how many went.
template <typename List, typename Pred>
unsigned int _RemoveIf(List& list, Pred pred)
{
    auto out = list.begin();
    for (auto in = list.begin(); in != list.end(); ++in) {
        if (!pred(*in)) *out++ = *in;
    }
    const unsigned int removed = static_cast<unsigned int>(list.end() - out);
    if (removed) list.erase(out, list.end());
    return removed;
}

// Every entry equal to value leaves the list; the rest keep their order.
template <typename List, typename T>
unsigned int _Remove(List& list, const T& value)
{
    return _RemoveIf(list, [&value](const T& v) { return v == value; });
}

// Every live T is in _mTable, oldest first. T derives from Listable<T, N>.
template <typename T, unsigned int N>
class Listable {
public:
    typedef _Storage<T*, N> List;

    // Constant-initialised: objects built during static initialisation find it ready.
    static constinit inline List _mTable;

    Listable() { _mTable.push_back(static_cast<T*>(this)); }
    ~Listable() { Unlist(); }

    // Takes every entry of this object out of the table; the rest keep their order.
    void Unlist() { _Remove(_mTable, static_cast<T*>(this)); }

protected:
    Listable(const Listable&) : Listable() {}
    Listable& operator=(const Listable&) { return *this; }
};

// ListCount lists, one per value of Enum; an object joins and leaves them explicitly.
template <typename T, unsigned int N, typename Enum, unsigned int ListCount>
class ListableSet {
public:
    typedef _Storage<T*, N> List;

    struct _ListSet {
        List _buckets[ListCount];

        // Every occurrence of the object leaves list `index`.
        void _remove(T* object, unsigned int index) { _Remove(_buckets[index], object); }
    };

    static constinit inline _ListSet _mLists;

    ListableSet() = default;
    ~ListableSet() { UnList(); }

    // Appends this object to the list; adding it twice makes it appear twice.
    void AddToList(Enum list) { _mLists._buckets[static_cast<unsigned int>(list)].push_back(static_cast<T*>(this)); }

    void UnList()
    {
        for (unsigned int i = 0; i < ListCount; ++i) _mLists._remove(static_cast<T*>(this), i);
    }

    static unsigned int Count(Enum list) { return _mLists._buckets[static_cast<unsigned int>(list)].size(); }
    static const List& GetList(Enum list) { return _mLists._buckets[static_cast<unsigned int>(list)]; }

    static T* First(Enum list)
    {
        const List& l = GetList(list);
        return l.empty() ? nullptr : l[0];
    }
    static T* Last(Enum list)
    {
        const List& l = GetList(list);
        return l.empty() ? nullptr : l[l.size() - 1];
    }

    // The entry after this object; null when it is the last or not in the list.
    T* Next(Enum list) const
    {
        const List& l = GetList(list);
        const T* self = static_cast<const T*>(this);
        for (unsigned int i = 0; i < l.size(); ++i) {
            if (l[i] == self) return i + 1 < l.size() ? l[i + 1] : nullptr;
        }
        return nullptr;
    }

    template <typename F>
    static F ForEach(Enum list, F f)
    {
        for (T* entry : GetList(list)) f(entry);
        return f;
    }

    template <typename P>
    static T* FindIf(Enum list, P pred)
    {
        for (T* entry : GetList(list)) {
            if (pred(entry)) return entry;
        }
        return nullptr;
    }

protected:
    ListableSet(const ListableSet&) {}
    ListableSet& operator=(const ListableSet&) { return *this; }
};

// mInstance points at the newest live T; any T's destruction clears it.
template <typename T>
class Singleton {
public:
    static inline T* mInstance = nullptr;

    Singleton() { mInstance = static_cast<T*>(this); }
    Singleton(const Singleton&) { mInstance = static_cast<T*>(this); }
    ~Singleton() { mInstance = nullptr; }
};

// _mCount is the number of live T.
template <typename T>
class Countable {
public:
    static inline int _mCount = 0;

    Countable() { ++_mCount; }
    Countable(const Countable&) { ++_mCount; }
    ~Countable() { --_mCount; }
};

}  // namespace Collections
}  // namespace UTL
