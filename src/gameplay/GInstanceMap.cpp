// The gameplay manager's instance table: runtime instances by collection key
// in a linear-probe hash table, the 24-bit reduction of connection keys, and
// the connections rebuilt from every instance's attributes.
#include <algorithm>
#include <cstring>

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/Class.h"
#include "attrib/Database.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GInstanceReferences.h"
#include "gameplay/GManager.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GRuntimeInstance.h"

// ---- the hash table -------------------------------------------------------------

void GManagerBase::AllocateInstanceMap()
{
    bAssertMsg(mKeyToInstanceMap == nullptr, "this->mKeyToInstanceMap == NULL");
    // Half as many slots again as objects keeps probes short. The size is then rounded up to a
    // power of two, which the mask needs: 1000 objects want 1500 slots and get 2048, while 100
    // want 150 and get the minimum of 256.
    const unsigned int wanted = mMaxObjects + mMaxObjects / 2;
    unsigned int size = 256;
    while (size < wanted) size <<= 1;
    void* memory =
        operator new[](size * sizeof(InstanceHashEntry), kMemCategory_Gameplay, "Gameplay instance hash table", 0);
    mKeyToInstanceMap = static_cast<InstanceHashEntry*>(memory);
    // A null mInstance marks a free slot, so the zero fill is what makes the table empty.
    std::memset(mKeyToInstanceMap, 0, size * sizeof(InstanceHashEntry));
    mInstanceHashTableSize = size;
    mInstanceHashTableMask = size - 1;
    mWorstHashCollision = 0;
}

void GManagerBase::ReleaseInstanceMap()
{
    // Released as the raw bytes it was allocated as. The instances themselves are not deleted; the
    // table only points to them.
    delete[] reinterpret_cast<unsigned char*>(mKeyToInstanceMap);
    mKeyToInstanceMap = nullptr;
    // With a size of 0 the loop in FindInstance ends before its first probe, so a lookup after
    // release returns null and does not touch the null table.
    mInstanceHashTableSize = 0;
    mInstanceHashTableMask = 0;
    mWorstHashCollision = 0;
}

void GManagerBase::RegisterInstance(GRuntimeInstance* instance)
{
    // Registering, removing and finding must all shift the key alike, so mCollectionKeyShiftTo32
    // may not change while instances are in the table.
    const unsigned int key = instance->GetCollectionKey() >> mCollectionKeyShiftTo32;
    for (unsigned int distance = 0; distance < mInstanceHashTableSize; ++distance) {
        // The mask wraps the probe round the end: with 256 slots, key 0x1FF starts at slot 255 and
        // goes on to slot 0. A key that is already present is not looked for.
        InstanceHashEntry& entry = mKeyToInstanceMap[(key + distance) & mInstanceHashTableMask];
        if (entry.mInstance != nullptr) continue;
        entry.mKey32 = key;
        entry.mInstance = instance;
        // This bounds the later searches. Removing an instance does not lower it; it returns to 0
        // only when the table is allocated or released.
        mWorstHashCollision = std::max(mWorstHashCollision, distance);
        return;
    }
    bAssertMsg(false, "Unable to register instance because the hash table is full");
}

void GManagerBase::UnregisterInstance(GRuntimeInstance* instance)
{
    const unsigned int key = instance->GetCollectionKey() >> mCollectionKeyShiftTo32;
    // Removals leave holes, so every probe covers the worst distance used.
    for (unsigned int distance = 0; distance <= mWorstHashCollision && distance < mInstanceHashTableSize; ++distance) {
        InstanceHashEntry& entry = mKeyToInstanceMap[(key + distance) & mInstanceHashTableMask];
        // An empty slot does not end the search: the instance may have been placed beyond one that
        // was removed since.
        if (entry.mInstance == nullptr || entry.mKey32 != key) continue;
        bAssertMsg(entry.mInstance == instance, "entry->mInstance == instance");
        entry.mKey32 = 0;
        entry.mInstance = nullptr;
        return;
    }
    bAssertMsg(false, "Attempt to unregister instance that was not registered");
}

GRuntimeInstance* GManagerBase::FindInstance(unsigned int collectionKey) const
{
    const unsigned int key = collectionKey >> mCollectionKeyShiftTo32;
    for (unsigned int distance = 0; distance <= mWorstHashCollision && distance < mInstanceHashTableSize; ++distance) {
        const InstanceHashEntry& entry = mKeyToInstanceMap[(key + distance) & mInstanceHashTableMask];
        if (entry.mInstance != nullptr && entry.mKey32 == key) return entry.mInstance;
    }
    return nullptr;
}

// ---- key reduction ------------------------------------------------------------------

unsigned int GManagerBase::GetStrippedNameKey(const char* name)
{
    const char* stripped = name;
    for (const char* c = name; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\') stripped = c + 1;
    return Attrib::StringToKey(stripped);
}

// Finds a shift at which a window of the given width tells all keys apart, starting at the top
// bits and moving down one bit a try. For 24 bits the first window is 0xFFFFFF00 with shift 8, the
// next 0x7FFFFF80 with shift 7, down to shift 0. The caller's array is sorted and its top bits are
// cleared on the way, so its contents are not usable as keys afterwards.
unsigned int GManagerBase::FindUniqueKeyShift(unsigned int* keys, unsigned int count, unsigned int bits)
{
    if (count < 2) return 0;
    int shift = 32 - static_cast<int>(bits);
    for (int tries = 0; shift >= 0; ++tries, --shift) {
        // Each try drops one more top bit of every key.
        if (tries > 0) {
            // Bits above the window must go before the sort. Left in, they would decide the order,
            // and two keys with equal windows could end up apart, where the comparison of
            // neighbours misses them.
            const unsigned int keep = 0xFFFFFFFFu >> tries;
            for (unsigned int i = 0; i < count; ++i) keys[i] &= keep;
        }
        std::sort(keys, keys + count);
        // A shift by 32 is undefined in C++, so the full width is handled apart: 0 - 1 gives all
        // ones.
        const unsigned int window = ((bits >= 32 ? 0u : (1u << bits)) - 1u) << shift;
        bool unique = true;
        for (unsigned int i = 1; i < count && unique; ++i) unique = (keys[i - 1] & window) != (keys[i] & window);
        if (unique) return static_cast<unsigned int>(shift);
    }
    bAssertMsg(false, "Unable to find a shift value that produces unique keys");
    return 0;
}

void GManagerBase::FindKeyReductionShifts()
{
    Attrib::Database* db = Attrib::Database::sThis;
    Attrib::Class* gameplay = db != nullptr ? db->GetClass(Attrib::Gen::gameplay::ClassKey()) : nullptr;
    mCollectionKeyShiftTo32 = 0;
    if (gameplay == nullptr) {
        mAttributeKeyShiftTo24 = 0;
        return;
    }
    // Both walks below stop at this count as well as at key 0, so they cannot write past the
    // array.
    const unsigned int room = gameplay->GetNumCollections() + gameplay->GetNumDefinitions();
    unsigned int* keys = static_cast<unsigned int*>(
        operator new[]((room > 0 ? room : 1) * sizeof(unsigned int), kMemCategory_Attrib, "Attrib::Key", 0));
    unsigned int n = 0;
    for (unsigned int k = gameplay->GetFirstDefinition(); k != 0 && n < room; k = gameplay->GetNextDefinition(k))
        keys[n++] = k;
    // Names are not kept at run time: a collection's key is the hash of its
    // name, and the gameplay data's names carry no folder, so the key stands
    // for the stripped name's key.
    for (unsigned int k = gameplay->GetFirstCollection(); k != 0 && n < room; k = gameplay->GetNextCollection(k)) {
        bAssertMsg(gameplay->GetCollection(k) != nullptr,
                   "Unable to create instance from key, but all collections should be loaded");
        keys[n++] = k;
    }
    // Equal keys must be dropped first: no window could ever tell them apart, and the search for a
    // shift would fail. A definition and a collection may share a key.
    std::sort(keys, keys + n);
    n = static_cast<unsigned int>(std::unique(keys, keys + n) - keys);
    mAttributeKeyShiftTo24 = FindUniqueKeyShift(keys, n, 24);
    delete[] reinterpret_cast<unsigned char*>(keys);
}

// ---- connections ------------------------------------------------------------------

void GManagerBase::ConnectRuntimeInstances()
{
    // Targets are looked up in this same table, so the instances must be registered before this
    // runs; a target that is not found is skipped without a message.
    for (unsigned int slot = 0; slot < mInstanceHashTableSize; ++slot) {
        GRuntimeInstance* instance = mKeyToInstanceMap[slot].mInstance;
        if (instance == nullptr) continue;
        // Instances that no object block gave a table get one of their own.
        if (instance->mConnected == nullptr)
            instance->AllocateConnectionBuffer(
                std::max(1u, GObjectBlock::CalcNumConnections(instance->GetCollectionKey())));
        // Emptied before connecting, so running this again rebuilds the connections and does not
        // add to the old ones. Locking has to wait until both references and children are in.
        instance->ResetConnections();
        GInstanceReferences::ForEach(instance->GetConstCollection(),
                                     [&](unsigned int attributeKey, unsigned int index, unsigned int target) {
                                         if (GRuntimeInstance* found = FindInstance(target))
                                             instance->ConnectToInstance(attributeKey, static_cast<int>(index), found);
                                     });
        // Children are connected under their own collection key with index 0, whereas references
        // use the key and index of the attribute that names them.
        const unsigned int children = instance->Num_Children();
        for (unsigned int i = 0; i < children; ++i) {
            if (GRuntimeInstance* child = FindInstance(instance->Children(i).mCollectionKey))
                instance->ConnectToInstance(child->GetCollectionKey(), 0, child);
        }
        instance->LockConnections();
    }
}

namespace {

// Children deeper than this are data that loops back on itself.
constexpr int kMaxChildDepth = 32;

// Adds a node's key when the template is among its ancestors, then goes on to its children whether
// or not it matched. The ancestor search starts at the parent, so the template's own key is not
// added for being the template. A child reached by two paths is listed twice.
void GatherKeysBelow(const Attrib::Gen::gameplay& node, GManagerBase::AttribKeyList& out, unsigned int templateKey,
                     int depth)
{
    const Attrib::Collection* collection = node.GetConstCollection();
    if (collection == nullptr) return;
    for (const Attrib::Collection* c = collection->GetParent(); c != nullptr; c = c->GetParent()) {
        if (c->GetKey() != templateKey) continue;
        out.push_back(collection->GetKey());
        break;
    }
    // The root has depth 0, so nodes at depth 32 are still tested but their children are not
    // visited.
    if (depth >= kMaxChildDepth) return;
    const unsigned int children = node.Num_Children();
    for (unsigned int i = 0; i < children; ++i)
        GatherKeysBelow(Attrib::Gen::gameplay(node.Children(i).mCollectionKey, 0), out, templateKey, depth + 1);
}

}  // namespace

// Keys are appended in parent-before-child order, the root included if it matches; what the list
// already holds stays.
void GManagerBase::GatherInstanceKeys(Attrib::Gen::gameplay& root, AttribKeyList& out, unsigned int templateKey)
{
    GatherKeysBelow(root, out, templateKey, 0);
}
