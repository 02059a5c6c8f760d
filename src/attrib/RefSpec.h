// Typed references to collections, resolved lazily and counted once resolved.
#pragma once

#include "core/CoreTypes.h"

namespace Attrib {

// Holds references to collections as keys and turns them into pointers on first use. RefSpec
// carries its class key as data, while TemplateClassRefSpec has it as a template argument and
// stores only the collection key. In both, resolving fills a mutable pointer and takes one
// reference for it, and Clean, which the destructors run too, gives that reference back.
class Class;
class Collection;

class RefSpec {
public:
    RefSpec() : mClassKey(0), mCollectionKey(0), mCollectionPtr(nullptr) {}
    RefSpec(unsigned int classKey, unsigned int collectionKey)
        : mClassKey(classKey), mCollectionKey(collectionKey), mCollectionPtr(nullptr)
    {
    }
    RefSpec(const RefSpec& other);
    RefSpec& operator=(const RefSpec& other);
    ~RefSpec() { Clean(); }

    // Null sets the collection key to zero but keeps the class key.
    void SetCollection(Collection* collection);
    Class* GetClass() const;
    Collection* GetCollection() const;
    // Looks up a zero key too, where GetCollection returns null at once. Both share
    // mCollectionPtr, so a default found here is what a later GetCollection returns for a non-zero
    // key.
    Collection* GetCollectionWithDefault() const;
    // Releases and forgets the resolved collection.
    void Clean() const;

    unsigned int GetClassKey() const { return mClassKey; }
    unsigned int GetCollectionKey() const { return mCollectionKey; }
    bool operator==(const RefSpec& other) const
    {
        // The resolved pointer is left out, so a resolved and an unresolved reference with the
        // same keys are equal.
        return mClassKey == other.mClassKey && mCollectionKey == other.mCollectionKey;
    }
    bool operator!=(const RefSpec& other) const { return !(*this == other); }

    unsigned int mClassKey;
    unsigned int mCollectionKey;
    mutable Collection* mCollectionPtr;
};
static_assert(sizeof(RefSpec) == 12, "references are 12 bytes");

// From AttribSupport.h, for the template reference below.
Collection* FindCollection(unsigned int classKey, unsigned int collectionKey);
void ReferenceCollection(Collection* collection, unsigned int key);
void ReleaseCollection(Collection* collection, unsigned int key);

// A reference to a collection of one fixed class.
template <unsigned int ClassKey>
class TemplateClassRefSpec {
public:
    TemplateClassRefSpec() : mCollectionKey(0), mCollectionPtr(nullptr) {}
    explicit TemplateClassRefSpec(unsigned int collectionKey) : mCollectionKey(collectionKey), mCollectionPtr(nullptr)
    {
    }
    // Copies take the key only; the copy resolves anew.
    TemplateClassRefSpec(const TemplateClassRefSpec& other) : mCollectionKey(other.mCollectionKey), mCollectionPtr(nullptr)
    {
    }
    TemplateClassRefSpec& operator=(const TemplateClassRefSpec& other)
    {
        // Assigning a reference to itself only loses the resolved pointer; the key survives.
        Clean();
        mCollectionKey = other.mCollectionKey;
        return *this;
    }
    ~TemplateClassRefSpec() { Clean(); }

    static constexpr unsigned int GetClassKey() { return ClassKey; }
    unsigned int GetCollectionKey() const { return mCollectionKey; }
    Collection* GetCollection() const
    {
        if (mCollectionPtr == nullptr && mCollectionKey != 0) {
            // A lookup that finds nothing leaves the pointer null, so the next call tries again.
            mCollectionPtr = FindCollection(ClassKey, mCollectionKey);
            ReferenceCollection(mCollectionPtr, 0);
        }
        return mCollectionPtr;
    }
    void Clean() const
    {
        ReleaseCollection(mCollectionPtr, 0);
        mCollectionPtr = nullptr;
    }

    unsigned int mCollectionKey;
    mutable Collection* mCollectionPtr;
};

}  // namespace Attrib
