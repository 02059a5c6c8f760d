// The attribute database: class table, compiled type table and the
// garbage collection of released classes and collections.
#include "attrib/Database.h"

#include "attrib/AttribAlloc.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"

#include <algorithm>
#include <cstring>

namespace Attrib {

// Keeps the current database, resolves type keys to descriptors and destroys released objects at a
// moment the caller picks. Types sit in a compiled table in load order, and a second table of
// pointers into it, sorted by key, serves the binary search that turns a key into an index.
// Classes and collections whose count reaches zero are put in two queues, and CollectGarbage
// empties them until deletions stop adding entries. The same call destroys the database itself
// once gDatabaseSelfDestruct is set.
Database* Database::sThis = nullptr;
bool gDatabaseSelfDestruct = false;
unsigned int gByValueBytes = 0;
unsigned int gSearchCacheLines = 0;
unsigned int gTotalAttribNodes = 0;

namespace {
const char kDatabaseTag[] = "Attrib::DatabasePrivate";
}

const TypeDesc& TypeOf(unsigned int typeIndex)
{
    static const TypeDesc sUntyped;
    return Database::sThis != nullptr ? Database::sThis->GetIndexedTypeDesc(typeIndex) : sUntyped;
}

const TypeDesc& TypeByKey(unsigned int typeKey) { return TypeOf(TypeIndexOf(typeKey)); }

unsigned int TypeIndexOf(unsigned int typeKey)
{
    return Database::sThis != nullptr ? Database::sThis->GetTypeIndex(typeKey) : 0;
}

void* Database::operator new(size_t bytes) { return Alloc(static_cast<unsigned int>(bytes), kDatabaseTag); }
void Database::operator delete(void* block, size_t bytes) { Free(block, static_cast<unsigned int>(bytes), kDatabaseTag); }

Database::~Database() {}

Class* Database::GetClass(unsigned int classKey) const { return mPrivates.mClasses.Find(classKey); }

unsigned int Database::GetFirstClass() const { return ScanForValidKey(mPrivates.mClasses, -1); }

unsigned int Database::GetNextClass(unsigned int classKey) const { return ScanForNextKey(mPrivates.mClasses, classKey); }

unsigned int Database::GetNumClasses() const { return mPrivates.mClasses.Size(); }

unsigned int Database::GetNumIndexedTypes() const { return mPrivates.mNumCompiledTypes; }

const TypeDesc& Database::GetIndexedTypeDesc(unsigned int index) const
{
    // Index 0 is the untyped entry that BuildTypeTables puts first, so an index out of range gives
    // that descriptor.
    if (index >= mPrivates.mCompiledTypes.size()) index = 0;
    return mPrivates.mCompiledTypes[index];
}

const TypeDesc& Database::GetTypeDesc(unsigned int typeKey) const { return GetIndexedTypeDesc(GetTypeIndex(typeKey)); }

unsigned int Database::GetTypeIndex(unsigned int typeKey) const
{
    return FindTypeIndex(mPrivates.mCompiledTypes, mPrivates.mTypes, typeKey);
}

unsigned int FindTypeIndex(const CompiledTypeTable& compiled, const TypeDescPtrTable& sorted, unsigned int typeKey)
{
    TypeDesc probe(typeKey);
    auto it = std::lower_bound(sorted.begin(), sorted.end(), &probe, TypeDescPtrLess());
    if (it == sorted.end() || (*it)->mType != typeKey) return 0;
    // The sorted table holds pointers into the compiled one, so the difference is the compiled
    // index: a match on compiled entry 3 returns 3 wherever its pointer was sorted.
    return static_cast<unsigned int>(*it - compiled.data());
}

void BuildTypeTables(const DatabaseLoadData& loadData, CompiledTypeTable& compiled, TypeDescPtrTable& sorted)
{
    // The full size is reserved first, the extra slot being for the untyped entry. Once sorted
    // holds pointers into compiled, that table must not grow, or the pointers would dangle.
    compiled.reserve(loadData.mNumTypes + 1);
    compiled.push_back(TypeDesc("", 0));
    const char* name = loadData.mTypenames;
    const unsigned int* sizes = loadData.GetSizes();
    for (unsigned int i = 0; i < loadData.mNumTypes; ++i) {
        compiled.push_back(TypeDesc(name, sizes[i]));
        // The names lie end to end, so the next one starts after the terminator: a two-letter name
        // moves the pointer by 3.
        name += std::strlen(name) + 1;
    }
    sorted.reserve(compiled.size());
    for (TypeDesc& type : compiled) sorted.push_back(&type);
    // Types with equal keys keep their compiled order, so the search finds the earliest of them.
    std::stable_sort(sorted.begin(), sorted.end(), TypeDescPtrLess());
}

bool Database::AddClass(Class* attribClass) { return mPrivates.mClasses.Add(attribClass->mKey, attribClass); }

bool Database::RemoveClass(Class* attribClass) { return mPrivates.mClasses.Remove(attribClass->mKey) != nullptr; }

void Database::Delete(Collection* collection)
{
    auto& list = mPrivates.mGarbageCollections;
    // An object may be queued only once, since a second entry would still point to it after the
    // first had deleted it.
    if (std::find(list.begin(), list.end(), collection) == list.end()) list.push_back(collection);
}

void Database::Delete(Class* attribClass)
{
    auto& list = mPrivates.mGarbageClasses;
    if (std::find(list.begin(), list.end(), attribClass) == list.end()) list.push_back(attribClass);
}

void Database::CollectGarbage()
{
    auto& collections = mPrivates.mGarbageCollections;
    auto& classes = mPrivates.mGarbageClasses;
    while (!collections.empty() || !classes.empty()) {
        // Each entry leaves the list before it is deleted: deleting it may
        // queue others (its parent, its class) at the back.
        while (!collections.empty()) {
            Collection* collection = collections.front();
            collections.pop_front();
            // The count is checked again because the collection may have gained a reference after
            // it was queued, in which case it only leaves the list.
            if (collection->GetRefCount() == 0) collection->Delete();
        }
        while (!classes.empty()) {
            Class* attribClass = classes.front();
            classes.pop_front();
            if (!attribClass->IsReferenced()) attribClass->Delete();
        }
    }
    // This comes last because the database deletes itself: after this call neither the caller nor
    // this function may touch it.
    if (gDatabaseSelfDestruct) {
        DumpContents(0);
        gDatabaseSelfDestruct = false;
        if (sThis == this) sThis = nullptr;
        delete this;
    }
}

void Database::DumpContents(unsigned int flags) { (void)flags; }

// The base only binds its reference to this object, whose members are not yet constructed at that
// point. The type count includes the untyped entry, so 10 loaded types give 11.
DatabasePrivate::DatabasePrivate(const DatabaseLoadData& loadData)
    : Database(*this), mClasses(loadData.mNumClasses), mNumCompiledTypes(loadData.mNumTypes + 1)
{
    DefaultDataArea(loadData.mDefaultDataSize);
    BuildTypeTables(loadData, mCompiledTypes, mTypes);
    TypeDesc::gTypeIndexTable = mCompiledTypes.data();
}

DatabasePrivate::~DatabasePrivate()
{
    mTypes.clear();
    mCompiledTypes.clear();
    TypeDesc::gTypeIndexTable = nullptr;
    mGarbageCollections.clear();
    mGarbageClasses.clear();
    mClasses.Clear();
    // The comparison leaves sThis alone if another database has become current in the meantime.
    if (sThis == this) sThis = nullptr;
}

}  // namespace Attrib
