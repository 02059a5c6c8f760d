// Registry of run-time collections and the layout fields code tried to add.
#include "attrib/AttribLiveLink.h"

#include "core/memory/MemoryOperators.h"

namespace Attrib {

// Records run-time collections in a nested map: class key, then collection key, then the list of
// added attribute keys. Additions go through ClassMap, which creates the global map while it is
// null; removal leaves a null map alone.
LiveLinkClassMap* gLiveLinkClassMap = nullptr;

namespace {
LiveLinkClassMap& ClassMap()
{
    if (gLiveLinkClassMap == nullptr)
        gLiveLinkClassMap = new (kMemCategory_Attrib, "Attrib::gLiveLinkClassMap", 0) LiveLinkClassMap();
    return *gLiveLinkClassMap;
}
}  // namespace

void AddDynamicCollection(unsigned int classKey, unsigned int collectionKey)
{
    // Overwrites an existing entry, so adding the same collection again empties its attribute
    // list.
    ClassMap()[classKey][collectionKey] = AttributeList();
}

void RemoveDynamicCollection(unsigned int classKey, unsigned int collectionKey)
{
    if (gLiveLinkClassMap == nullptr) return;
    auto cls = gLiveLinkClassMap->find(classKey);
    if (cls == gLiveLinkClassMap->end()) return;
    // The attribute list goes with the entry; the class entry stays, even when empty.
    cls->second.erase(collectionKey);
}

void AddDynamicAttribute(unsigned int classKey, unsigned int collectionKey, unsigned int attributeKey)
{
    AttributeList& list = ClassMap()[classKey][collectionKey];
    const unsigned int* end = list.data() + list.size();
    // A result of end means not found, so a key is stored once: adding 7 to {5, 7} changes
    // nothing.
    if (FindInAttribList(list.data(), end, attributeKey) == end) list.push_back(attributeKey);
}

const unsigned int* FindInAttribList(const unsigned int* begin, const unsigned int* end, unsigned int key)
{
    for (; begin != end; ++begin)
        if (*begin == key) return begin;
    return end;
}

}  // namespace Attrib
