// Instance handles that resolve back to live objects, and class-wide
// collectors that delete released objects at a quiet point.
#pragma once

#include <cstdint>

#include "core/utl/UListable.h"

namespace UTL {
namespace Collections {

// One entry of a handle table: the handle value and the object.
struct _KeyedNode {
    void* Handle;
    void* Ref;

    // The entry in [first, last) whose Handle equals key, or null. The range
    // is sorted by ascending handle, so a bisection finds it.
    static _KeyedNode* Search(_KeyedNode* first, _KeyedNode* last, void* key)
    {
        const uintptr_t k = reinterpret_cast<uintptr_t>(key);
        unsigned int count = static_cast<unsigned int>(last - first);
        while (count > 0) {
            unsigned int half = count / 2;
            _KeyedNode* mid = first + half;
            if (reinterpret_cast<uintptr_t>(mid->Handle) < k) {
                first = mid + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        return (first != last && first->Handle == key) ? first : nullptr;
    }
};

// Gives every live T a unique, never reused handle (1, 2, 3, ...) and
// resolves handles back to objects. T derives from Instanceable<HandleType, T, N>.
template <typename HandleType, typename T, unsigned int N>
class Instanceable {
public:
    typedef _Storage<_KeyedNode, N> _List;

    static inline u32 _mHNext = 0;
    static constinit inline _Lasting<_List> _mListStore;
    static constinit inline _List& _mList = _mListStore.registry;  // ascending handle order, since handles only grow

    Instanceable() : _mHandle(++_mHNext)
    {
        _mList.push_back(_KeyedNode{ToKey(_mHandle), _Outer<T>(this)});
    }
    Instanceable(const Instanceable&) : Instanceable() {}
    Instanceable& operator=(const Instanceable&) { return *this; }

    ~Instanceable()
    {
        _KeyedNode* node = _KeyedNode::Search(_mList.begin(), _mList.end(), ToKey(_mHandle));
        if (node) _mList.erase(node, node + 1);
    }

    HandleType GetInstanceHandle() const { return reinterpret_cast<HandleType>(ToKey(_mHandle)); }

    // The live T with that handle; null for the null handle or a stale one.
    static T* FindInstance(HandleType handle)
    {
        if (!handle) return nullptr;
        _KeyedNode* node = _KeyedNode::Search(_mList.begin(), _mList.end(), reinterpret_cast<void*>(handle));
        return node ? static_cast<T*>(node->Ref) : nullptr;
    }

private:
    static void* ToKey(u32 value) { return reinterpret_cast<void*>(static_cast<uintptr_t>(value)); }

    u32 _mHandle;
};

// Registers every T with the class-wide collector; ReleaseGC marks the object
// and the next Collect deletes it through its virtual destructor.
template <typename T, unsigned int N>
class GarbageNode {
public:
    class Collector {
    public:
        struct _Node {
            T* myptr;
            s32 refcount;  // 1 while live, 0 once released

            bool operator==(const _Node& other) const { return myptr == other.myptr; }
            static bool is_dead(const _Node& node) { return node.refcount == 0; }
        };

        _Storage<_Node, N> _mDirty;  // released, in order of release
        _Storage<_Node, N> _mClean;  // registered, in order of registration
        u32 _mCount = 0;

        constexpr Collector() = default;

        void _Add(T* object)
        {
            _mClean.push_back(_Node{object, 1});
            ++_mCount;
        }

        // True when the object is released now; false when it is unknown or already released.
        bool _Release(T* object)
        {
            for (_Node& node : _mClean) {
                if (node.refcount != 0 && node.myptr == object) {
                    node.refcount = 0;
                    _mDirty.push_back(_Node{object, 1});
                    return true;
                }
            }
            return false;
        }

        void _Remove(T* object)
        {
            Collections::_Remove(_mClean, _Node{object, 0});
            Collections::_Remove(_mDirty, _Node{object, 0});
            --_mCount;
        }

        // Deletes the released objects in order of release, including those
        // released by the destructors it runs.
        void Collect()
        {
            _RemoveIf(_mClean, _Node::is_dead);
            while (!_mDirty.empty()) {
                T* object = _mDirty[0].myptr;
                _mDirty.erase(_mDirty.begin(), _mDirty.begin() + 1);
                if (object) delete object;
            }
            _RemoveIf(_mClean, _Node::is_dead);
        }

        // Deletes every registered object, released ones first, then the rest oldest first.
        void Shutdown()
        {
            Collect();
            for (const _Node& node : _mClean) {
                if (node.refcount != 0) _mDirty.push_back(node);
            }
            _mClean.clear();
            Collect();
        }
    };

    static constinit inline _Lasting<Collector> _mCollectorStore;
    static constinit inline Collector& _mCollector = _mCollectorStore.registry;

    GarbageNode() : _mDirty(false) { _mCollector._Add(_Outer<T>(this)); }
    GarbageNode(const GarbageNode&) : GarbageNode() {}
    GarbageNode& operator=(const GarbageNode&) { return *this; }
    ~GarbageNode() { _mCollector._Remove(_Outer<T>(this)); }

    bool ReleaseGC()
    {
        _mDirty = true;
        return _mCollector._Release(static_cast<T*>(this));
    }

protected:
    bool _mDirty;
};

}  // namespace Collections
}  // namespace UTL
