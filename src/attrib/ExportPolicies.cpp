// Export policies: the manager sorted by export type, and the database,
// class and collection policies that vault exports go through.
#include "attrib/ExportPolicies.h"

#include "attrib/AttribAlloc.h"
#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/TypeDesc.h"
#include "attrib/Vault.h"
#include "core/containers/XVector.h"
#include "core/memory/MemoryOperators.h"

#include <algorithm>
#include <cstring>

namespace Attrib {

// Connects vault exports to the database: for each of the three load data types a policy checks
// the record, builds the object and later lets it go. ExportManager keeps the policies in an array
// that has to be sealed, meaning sorted by type, before lookups by type work. Records depend on
// each other, so the database must be initialized before classes, and a class before its
// collections. On unload, PrepareToDeinitialize gives up the references taken at creation, and the
// objects are deleted when Database::CollectGarbage runs.
const unsigned int kClassLoadDataType = StringToTypeID("Attrib::ClassLoadData");
const unsigned int kCollectionLoadDataType = StringToTypeID("Attrib::CollectionLoadData");
const unsigned int kDatabaseLoadDataType = StringToTypeID("Attrib::DatabaseLoadData");

namespace {
const char kManagerTag[] = "Attrib::ExportManager";
const char kPairTag[] = "Attrib::ExportPolicyPair";

typedef xcore::xvector<Collection*, _kCategoryIndex_Attrib, 0> CollectionList;
typedef xcore::xvector<Class*, _kCategoryIndex_Attrib, 0> ClassList;

// The classes are copied into a list so that callers can release them without disturbing a walk
// over the table. Without a database the list is empty.
ClassList AllClasses()
{
    ClassList classes;
    Database* db = Database::sThis;
    if (db == nullptr) return classes;
    for (unsigned int key = db->GetFirstClass(); key != 0; key = db->GetNextClass(key)) classes.push_back(db->GetClass(key));
    return classes;
}

// Every collection of every class (gathered first: releasing may change the tables).
CollectionList AllCollections()
{
    CollectionList collections;
    for (Class* c : AllClasses())
        for (unsigned int key = c->GetFirstCollection(); key != 0; key = c->GetNextCollection(key))
            collections.push_back(c->GetCollection(key));
    return collections;
}
}  // namespace

// ---- ExportManager ------------------------------------------------------------

void* ExportManager::operator new(size_t bytes) { return Alloc(static_cast<unsigned int>(bytes), kManagerTag); }
void ExportManager::operator delete(void* block, size_t bytes)
{
    Free(block, static_cast<unsigned int>(bytes), kManagerTag);
}

ExportManager::ExportManager(unsigned int reserve) : mExportPolicys(nullptr), mReserve(reserve), mCount(0)
{
    // The memory is left raw, and only the first mCount pairs hold valid data. A reserve of 0
    // leaves the pointer null.
    if (reserve != 0) mExportPolicys = static_cast<ExportPolicyPair*>(Alloc(reserve * sizeof(ExportPolicyPair), kPairTag));
}

ExportManager::~ExportManager()
{
    // Only the array is freed; the policies belong to whoever added them.
    if (mExportPolicys != nullptr) Free(mExportPolicys, mReserve * sizeof(ExportPolicyPair), kPairTag);
}

void ExportManager::AddExportPolicy(unsigned int type, IExportPolicy* policy)
{
    // The array does not grow: once the reserve is used up, further policies are silently ignored.
    if (mCount >= mReserve) return;
    mExportPolicys[mCount].mType = type;
    mExportPolicys[mCount].mPolicy = policy;
    ++mCount;
}

// Must run after the last AddExportPolicy and before any lookup by type, which relies on this
// order. It also changes the indices and the order in which the policies are called, from order of
// adding to order of type.
void ExportManager::Seal()
{
    std::sort(mExportPolicys, mExportPolicys + mCount,
              [](const ExportPolicyPair& a, const ExportPolicyPair& b) { return a.mType < b.mType; });
}

// Gives the first position whose type is not below the one asked for, which is a match only if the
// types are equal. With types 10, 20 and 30, asking for 20 or 15 gives 1, and 40 gives -1.
int ExportManager::GetExportPolicyIndex(unsigned int type) const
{
    const ExportPolicyPair* begin = mExportPolicys;
    const ExportPolicyPair* end = mExportPolicys + mCount;
    const ExportPolicyPair* it =
        std::lower_bound(begin, end, type, [](const ExportPolicyPair& p, unsigned int t) { return p.mType < t; });
    return it == end ? -1 : static_cast<int>(it - begin);
}

IExportPolicy* ExportManager::GetExportPolicy(unsigned int type) const
{
    const int i = GetExportPolicyIndex(type);
    // The type is compared again because the index may belong to the next higher type; such a near
    // miss returns null.
    return i >= 0 && mExportPolicys[i].mType == type ? mExportPolicys[i].mPolicy : nullptr;
}

IExportPolicy* ExportManager::GetExportPolicyByIndex(unsigned int i) const
{
    return i < mCount ? mExportPolicys[i].mPolicy : nullptr;
}

unsigned int ExportManager::GetExportPolicyTypeByIndex(unsigned int i) const
{
    return i < mCount ? mExportPolicys[i].mType : 0;
}

bool ExportManager::AnyReferences(Vault* vault) const
{
    for (unsigned int i = 0; i < mCount; ++i)
        if (mExportPolicys[i].mPolicy->AnyReferences(vault)) return true;
    return false;
}

void ExportManager::PrepareToDeinitialize(Vault* vault, bool force) const
{
    for (unsigned int i = 0; i < mCount; ++i) mExportPolicys[i].mPolicy->PrepareToDeinitialize(vault, force);
}

ExportManager& Database::GetExportPolicies()
{
    static ExportManager* sManager = nullptr;
    if (sManager == nullptr) {
        // The reserve equals the number of policies added below, so adding another one means
        // raising it too. The policies are static because the manager keeps plain pointers to
        // them.
        sManager = new ExportManager(3);
        static DatabaseExportPolicy sDatabase;
        static ClassExportPolicy sClass;
        static CollectionExportPolicy sCollection;
        sManager->AddExportPolicy(kDatabaseLoadDataType, &sDatabase);
        sManager->AddExportPolicy(kClassLoadDataType, &sClass);
        sManager->AddExportPolicy(kCollectionLoadDataType, &sCollection);
        sManager->Seal();
    }
    return *sManager;
}

// ---- DatabaseExportPolicy -----------------------------------------------------

bool DatabaseExportPolicy::IsExported(unsigned int) { return true; }

void DatabaseExportPolicy::Initialize(Vault* vault, unsigned int type, unsigned int id, void* data, unsigned int bytes)
{
    // The fixed part must be present before mNumTypes can be read from it; the next check then
    // covers the sizes that follow.
    if (bytes < sizeof(DatabaseLoadData)) return;
    const DatabaseLoadData& load = *static_cast<const DatabaseLoadData*>(data);
    // The sum is done in 64 bits so that a huge count cannot wrap around to a small size. With 3
    // types the record needs 16 + 12 = 28 bytes.
    if (bytes < sizeof(DatabaseLoadData) + 4ull * load.mNumTypes) return;
    DatabasePrivate* db = new DatabasePrivate(load);
    Database::sThis = db;
    // This reference is given back by Release in Deinitialize, which also clears the export made
    // on the next line.
    vault->AddRef(id);
    vault->Export(type, id, db, 0);
}

bool DatabaseExportPolicy::AnyReferences(Vault*) { return false; }

bool DatabaseExportPolicy::IsReferenced(Vault*, unsigned int, unsigned int)
{
    // The database counts as referenced as long as at least one class is registered.
    return Database::sThis != nullptr && Database::sThis->GetFirstClass() != 0;
}

void DatabaseExportPolicy::PrepareToClean(Vault*) {}
void DatabaseExportPolicy::Clean(Vault*, unsigned int, unsigned int) {}
void DatabaseExportPolicy::PrepareToDeinitialize(Vault*, bool) {}

void DatabaseExportPolicy::Deinitialize(Vault* vault, unsigned int, unsigned int id, bool)
{
    // Garbage is collected before the flag is set, so this call deletes what is queued but does
    // not act on the flag set below. The next CollectGarbage destroys the database.
    if (Database::sThis != nullptr) Database::sThis->CollectGarbage();
    vault->ClearExport(id);
    vault->Release(id);
    gDatabaseSelfDestruct = true;
}

// ---- ClassExportPolicy ----------------------------------------------------------

bool ClassExportPolicy::IsExported(unsigned int) { return false; }

void ClassExportPolicy::Initialize(Vault* vault, unsigned int, unsigned int, void* data, unsigned int bytes)
{
    Database* db = Database::sThis;
    if (db == nullptr || bytes < sizeof(ClassLoadData)) return;
    const ClassLoadData& load = *static_cast<const ClassLoadData*>(data);
    // The first vault to define a class wins.
    if (db->GetClass(load.mClass) != nullptr) return;
    void* staticData = nullptr;
    // Static data is looked up only when the record has both a pointer and a size; otherwise the
    // class gets null.
    if (load.mStaticData != nullptr && load.mStaticSize != 0) staticData = ClassStaticDesc::GetStatic(load.mClass);
    // The pointer is not kept here, as the constructor registers the class with the database.
    new ClassPrivate(load, vault, staticData);
}

bool ClassExportPolicy::AnyReferences(Vault* vault)
{
    for (Class* c : AllClasses())
        if (c->mPrivates.mSource == vault && c->GetRefCount() > 1) return true;
    return false;
}

bool ClassExportPolicy::IsReferenced(Vault*, unsigned int, unsigned int) { return false; }
void ClassExportPolicy::PrepareToClean(Vault*) {}
void ClassExportPolicy::Clean(Vault*, unsigned int, unsigned int) {}

void ClassExportPolicy::PrepareToDeinitialize(Vault* vault, bool)
{
    for (Class* c : AllClasses())
        if (c->mPrivates.mSource == vault) c->Release();
}

void ClassExportPolicy::Deinitialize(Vault*, unsigned int, unsigned int, bool) {}

// ---- CollectionExportPolicy -----------------------------------------------------

bool CollectionExportPolicy::IsExported(unsigned int) { return false; }

void CollectionExportPolicy::Initialize(Vault* vault, unsigned int, unsigned int, void* data, unsigned int bytes)
{
    Database* db = Database::sThis;
    if (db == nullptr || bytes < sizeof(CollectionLoadData)) return;
    const CollectionLoadData& load = *static_cast<const CollectionLoadData*>(data);
    // The type keys and entries follow the fixed part, so their sizes are added in 64 bits: 2
    // types and 5 entries need 32 + 8 + 60 = 100 bytes.
    if (bytes < sizeof(CollectionLoadData) + 4ull * load.mTypesLen + 12ull * load.mNumEntries) return;
    Class* c = db->GetClass(load.mClass);
    // The record is dropped if its class is not loaded or already has a collection with this key,
    // so the first one loaded stays.
    if (c == nullptr || c->GetCollection(load.mKey) != nullptr) return;
    // The constructor adds the collection to its class, which is how it is found again later.
    new Collection(load, vault);
}

bool CollectionExportPolicy::AnyReferences(Vault* vault)
{
    for (Collection* c : AllCollections())
        if (c->GetSource() == vault && c->GetRefCount() > 1) return true;
    return false;
}

bool CollectionExportPolicy::IsReferenced(Vault*, unsigned int, unsigned int) { return false; }

void CollectionExportPolicy::PrepareToClean(Vault* vault)
{
    for (Collection* c : AllCollections())
        if (c->GetSource() == vault) c->Clean();
}

void CollectionExportPolicy::Clean(Vault*, unsigned int, unsigned int) {}

void CollectionExportPolicy::PrepareToDeinitialize(Vault* vault, bool force)
{
    const CollectionList collections = AllCollections();
    if (!force)
        for (Collection* c : collections) c->Clean();
    for (Collection* c : collections)
        if (c->GetSource() == vault) c->Release();
}

// Nothing is left to do per record: the references went in PrepareToDeinitialize, and the garbage
// collection deletes the objects.
void CollectionExportPolicy::Deinitialize(Vault*, unsigned int, unsigned int, bool) {}

}  // namespace Attrib
