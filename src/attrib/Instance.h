// A counted handle on one attribute collection, able to derive a private
// run-time copy of it (copy-on-write).
#pragma once

#include "attrib/Attribute.h"
#include "attrib/RefSpec.h"

namespace Attrib {

// Declares a 16-byte handle that ties one collection to a layout pointer, a message port and a
// flag word. The inline queries read those fields directly, while the lookups, edits, changes of
// collection and key generation are defined out of line. A handle may hold no collection, which
// IsValid reports, so GetConstCollection can return null.
class AttributeIterator;
class Collection;

class Instance {
public:
    enum : unsigned int { kDynamic = 0x1 };  // the collection is a run-time one this instance may change

    Instance(Collection* collection, unsigned int msgPort);
    Instance(const RefSpec& refSpec, unsigned int msgPort);
    Instance(const Instance& other);
    Instance& operator=(const Instance& other);
    ~Instance();

    bool IsValid() const { return mCollection != nullptr; }
    bool IsDynamic() const { return (mFlags & kDynamic) != 0; }
    unsigned int GetClass() const;
    unsigned int GetCollection() const;
    unsigned int GetParent() const;
    Collection* GetParentCollection() const;
    // Hands out the raw pointer without taking a reference, so the caller may use it only while
    // something else keeps the collection alive.
    Collection* GetConstCollection() const { return mCollection; }
    const void* GetLayoutPointer() const { return mLayoutPtr; }
    unsigned int GetMsgPort() const { return mMsgPort; }

    void* GetAttributePointer(unsigned int key, unsigned int index) const;
    Attribute Get(unsigned int key) const;
    bool Lookup(unsigned int key, Attribute& attribute) const;
    bool Contains(unsigned int key) const;
    // AttributeIterator is only forward declared here, so a caller needs its full definition as
    // well.
    AttributeIterator Iterator() const;

    bool SetParent(unsigned int parentKey);
    bool Add(unsigned int key, unsigned int count);
    // Add, then set each element; instantiated for int and RefSpec.
    template <typename T>
    bool AddAndSet(unsigned int key, const T* values, unsigned int count);

    bool Modify(unsigned int newKey, unsigned int reserve);
    bool ModifyInternal(unsigned int classKey, unsigned int newKey, unsigned int reserve);
    bool DeriveInternal(unsigned int classKey, unsigned int newKey, unsigned int reserve);
    void Unmodify();

    void Change(Collection* collection);
    void Change(const RefSpec& refSpec);
    void ChangeWithDefault(const RefSpec& refSpec);

    unsigned int GenerateUniqueKey(const char* prefix) const;
    static unsigned int GUKeyInternal(unsigned int classKey, const char* prefix);

    void SetDefaultLayout(unsigned int size);

    Collection* mCollection;
    void* mLayoutPtr;
    unsigned int mMsgPort;
    unsigned int mFlags;
};
// Two pointers and two words give 4 * 4 bytes. This holds only with 4-byte pointers and without
// virtual methods.
static_assert(sizeof(Instance) == 16);

extern template bool Instance::AddAndSet<int>(unsigned int, const int*, unsigned int);
extern template bool Instance::AddAndSet<RefSpec>(unsigned int, const RefSpec*, unsigned int);

}  // namespace Attrib
