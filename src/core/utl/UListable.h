// Class-wide registries of live objects: listable tables, listable sets of
// lists, the one-instance pointer and the live-object counter.
#pragma once

#include <cstdint>

#include "core/containers/UTLVector.h"

namespace UTL {
namespace Collections {

// The storage of every class-wide registry: room for exactly N values inside
// the object, constant-initialised, never allocating.
template <typename T, unsigned int N>
using _Storage = FixedVector<T, N, 16>;

// The class-wide registries are built before any initialiser runs and are
// never destroyed, so they outlive every object that can be in them: a
// static object destroyed at program exit still finds its registry there.
template <typename Registry>
union _Lasting {
    Registry registry;

    constexpr _Lasting() : registry() {}
    ~_Lasting() {}
};

// The complete T that `base`, one of T's base subobjects, belongs to. The
// registries list their T from the base's own constructor and destructor,
// while no T lives at that address yet or any more, so a downcast there
// would claim a T that is not there. The address is found from where the
// base sits inside any T instead: a constant the compiler knows, read here
// from a suitably aligned address that is only converted, never used.
template <typename T, typename Base>
T* _Outer(Base* base)
{
    const uintptr_t probe = alignof(T) * 4096;
    const uintptr_t inT = reinterpret_cast<uintptr_t>(static_cast<Base*>(reinterpret_cast<T*>(probe))) - probe;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(base) - inT);
}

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
    static constinit inline _Lasting<List> _mTableStore;
    static constinit inline List& _mTable = _mTableStore.registry;

    Listable() { _mTable.push_back(_Outer<T>(this)); }
    ~Listable() { Unlist(); }

    // Takes every entry of this object out of the table; the rest keep their order.
    void Unlist() { _Remove(_mTable, _Outer<T>(this)); }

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

    static constinit inline _Lasting<_ListSet> _mListsStore;
    static constinit inline _ListSet& _mLists = _mListsStore.registry;

    ListableSet() = default;
    ~ListableSet() { UnList(); }

    // Appends this object to the list; adding it twice makes it appear twice.
    void AddToList(Enum list) { _mLists._buckets[static_cast<unsigned int>(list)].push_back(_Outer<T>(this)); }

    void UnList()
    {
        for (unsigned int i = 0; i < ListCount; ++i) _mLists._remove(_Outer<T>(this), i);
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

    Singleton() { mInstance = _Outer<T>(this); }
    Singleton(const Singleton&) { mInstance = _Outer<T>(this); }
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
