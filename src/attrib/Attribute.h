// A handle on one attribute value found through an instance, with typed
// reads and writes.
#pragma once

#include "attrib/TypeDesc.h"

namespace Attrib {

class Collection;
class Instance;
class Node;

class Attribute {
public:
    Attribute() : mInstance(nullptr), mCollection(nullptr), mInternal(nullptr), mDataPointer(nullptr) {}
    Attribute(const Instance* instance, const Collection* owner, Node* node);

    bool IsValid() const { return mInternal != nullptr; }
    // A value owned by a run-time collection (one without source vault).
    bool IsMutable() const;
    unsigned int GetKey() const;
    unsigned int GetType() const;
    const TypeDesc& GetTypeDesc() const;
    const Collection* GetCollection() const { return mCollection; }
    unsigned int GetLength() const;

    void* GetInternalPointer(unsigned int index) const;
    void* GetElementPointer(unsigned int index) const;

    // Element index, or the zero default area when there is none.
    template <typename T>
    const T& Get(unsigned int index) const
    {
        const void* p = GetElementPointer(index);
        return *static_cast<const T*>(p != nullptr ? p : DefaultDataArea(sizeof(T)));
    }
    // Copies element index into out through the type; false when absent.
    template <typename T>
    bool Get(unsigned int index, T& out) const
    {
        const void* p = GetElementPointer(index);
        if (p == nullptr) return false;
        GetTypeDesc().Assign(&out, p);
        return true;
    }
    // Assigns element index when it exists and the value is mutable.
    template <typename T>
    bool Set(unsigned int index, const T& value)
    {
        void* p = GetElementPointer(index);
        if (p == nullptr || !IsMutable()) return false;
        GetTypeDesc().Assign(p, &value);
        return true;
    }

    const Instance* mInstance;
    const Collection* mCollection;
    Node* mInternal;
    void* mDataPointer;
};

// An attribute with a typed element read.
template <typename T>
class TAttrib : public Attribute {
public:
    TAttrib() {}
    TAttrib(const Attribute& other) : Attribute(other) {}
    const T& Get(unsigned int index) const { return Attribute::Get<T>(index); }
};

}  // namespace Attrib
