// Gameplay object blocks: which objects a vault makes for the current race,
// where they lie in the vault's storage, and their teardown.
#include "gameplay/GObjectBlock.h"

#include <algorithm>
#include <new>

#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/gen/AttribGen.h"
#include "core/DataError.h"
#include "database/DALManager.h"
#include "gameplay/GActivity.h"
#include "gameplay/GInstanceReferences.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GTrafficMarker.h"
#include "gameplay/GVault.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "world/WTriggerManager.h"

// Keys of the template collections, one for each kind. The handler and state keys select objects
// by ancestry; in the searches below the other five only serve the check that the template exists.
const unsigned int GObjectBlock::sActivityKey = 0x7fcb7aba;       // "activity"
const unsigned int GObjectBlock::sHandlerKey = 0xbb61c9e5;        // "messagehandler"
const unsigned int GObjectBlock::sStateKey = 0x5f91f83d;          // "state"
const unsigned int GObjectBlock::sCharacterKey = 0xff4fe4b0;      // "character"
const unsigned int GObjectBlock::sMarkerKey = 0xa7bccf63;         // "marker"
const unsigned int GObjectBlock::sTriggerKey = 0x3c779b79;        // "trigger"
const unsigned int GObjectBlock::sTrafficMarkerKey = 0x11469217;  // "traffic_marker"

namespace {

// Rounds up to a multiple of 16 and leaves exact multiples alone: 33 gives 48, 32 gives 32.
constexpr unsigned int RoundUp16(unsigned int size) { return (size + 15u) & ~15u; }

// Per-instance object bytes of the storage estimate, by kind; each entry is
// at least its kind's stride (a traffic marker reserves two).
constexpr unsigned int Reserve(unsigned int entry, unsigned int stride) { return entry > stride ? entry : stride; }
// The entries are positional and must follow the order of the kind enumeration. An entry grows
// with its class: if a stride rose to 96, an entry of 80 would become 96.
constexpr unsigned int kPaddedSizes[kGameplayObjType_Count] = {
    Reserve(80, GetPaddedObjectSize<GActivity>()),   Reserve(48, GetPaddedObjectSize<GHandler>()),
    Reserve(48, GetPaddedObjectSize<GState>()),      Reserve(128, GetPaddedObjectSize<GCharacter>()),
    Reserve(64, GetPaddedObjectSize<GMarker>()),     Reserve(256, GetPaddedObjectSize<GTrigger>()),
    Reserve(160, 2 * GetPaddedObjectSize<GTrafficMarker>()),
};
// These checks index by kind name, so they catch a reordered enumeration whenever an entry ends up
// smaller than the stride of the kind it now stands for.
static_assert(kPaddedSizes[kGameplayObjType_Activity] >= GetPaddedObjectSize<GActivity>());
static_assert(kPaddedSizes[kGameplayObjType_Handler] >= GetPaddedObjectSize<GHandler>());
static_assert(kPaddedSizes[kGameplayObjType_State] >= GetPaddedObjectSize<GState>());
static_assert(kPaddedSizes[kGameplayObjType_Character] >= GetPaddedObjectSize<GCharacter>());
static_assert(kPaddedSizes[kGameplayObjType_Marker] >= GetPaddedObjectSize<GMarker>());
static_assert(kPaddedSizes[kGameplayObjType_Trigger] >= GetPaddedObjectSize<GTrigger>());
static_assert(kPaddedSizes[kGameplayObjType_TrafficMarker] >= GetPaddedObjectSize<GTrafficMarker>());

// The keys of the race activity's lists, by kind, in the order they are taken.
namespace H = Attrib::Hash::gameplay;
// List order decides object order within the block. key_CopsSpawners is here because the spawners
// are triggers themselves; the character and marker searches follow the same list to reach what
// each spawner refers to.
const unsigned int kTriggerLists[] = {
    H::key_AnimTriggers,     H::key_Checkpoint,          H::key_CopsSpawners,        H::key_curvetags,
    H::key_PickUps,          H::key_SpeedCameras,        H::key_SpeedTrapList,       H::key_TrafficSpawnerTrigger,
    H::key_RandomSpawnTriggers, H::key_woosh_markers,    H::key_ResetTriggers,
};
const unsigned int kMarkerLists[] = {H::key_Shortcuts, H::key_Drafts, H::key_Corners, H::key_AudioObjects};
const unsigned int kCharacterLists[] = {H::key_ScriptedCars, H::key_Opponents};

Attrib::Class* GameplayClass()
{
    Attrib::Database* db = Attrib::Database::sThis;
    // Without a database the class is null, which the callers treat as having no collections.
    return db != nullptr ? db->GetClass(Attrib::Gen::gameplay::ClassKey()) : nullptr;
}

// Element i of the attribute `key` of the instance (0 when missing).
unsigned int KeyAt(const Attrib::Instance& instance, unsigned int key, unsigned int i)
{
    const Attrib::Attribute attribute = instance.Get(key);
    return attribute.IsValid() && i < attribute.GetLength() ? attribute.Get<unsigned int>(i) : 0u;
}

unsigned int LengthOf(const Attrib::Instance& instance, unsigned int key)
{
    const Attrib::Attribute attribute = instance.Get(key);
    return attribute.IsValid() ? attribute.GetLength() : 0u;
}

// Every element of a list, in index order.
void AddList(const Attrib::Instance& instance, unsigned int key, GObjectBlock::AttribKeyList* list,
             unsigned int& connections, unsigned int& count)
{
    // A missing attribute has length 0, so a race without this list adds nothing.
    const unsigned int n = LengthOf(instance, key);
    for (unsigned int i = 0; i < n; ++i)
        GObjectBlock::AddObjectInstance(list, connections, count, KeyAt(instance, key, i));
}

// A single key counts only when set.
void AddSingle(const Attrib::Instance& instance, unsigned int key, GObjectBlock::AttribKeyList* list,
               unsigned int& connections, unsigned int& count)
{
    const unsigned int value = KeyAt(instance, key, 0);
    if (value != 0) GObjectBlock::AddObjectInstance(list, connections, count, value);
}

// Whether the collection was loaded from this vault.
bool CollectionInVault(unsigned int key, const GVault* vault)
{
    Attrib::Class* gameplay = GameplayClass();
    // The class lookup finds a collection by key alone, whichever vault supplied it. Comparing its
    // source with this vault's attribute vault is what keeps two vaults from both making the same
    // object.
    const Attrib::Collection* collection = gameplay != nullptr ? gameplay->GetCollection(key) : nullptr;
    return collection != nullptr && vault != nullptr && vault->GetAttribVault() != nullptr &&
           collection->GetSource() == vault->GetAttribVault();
}

// The race-listed kinds come only from the vault that holds the race
// activity's collection: every other vault's storage was not sized for them.
bool ListsRaceHere(const GActivity* activity, const GVault* vault)
{
    // If the race's collection is in vault B, vault A finds no traffic markers, characters,
    // markers or triggers at all. A null activity, as when no race is chosen, gives the same
    // result.
    return activity != nullptr && CollectionInVault(activity->GetCollectionKey(), vault);
}

unsigned int SectionBytes(unsigned int count, unsigned int stride, unsigned int connections)
{
    // A section is the objects followed by 8 bytes for each connection, rounded as a whole. Three
    // objects of stride 64 with five connections need 192 + 40 = 232 bytes, so 240. CreateObjects
    // lays out its storage by the same sum.
    return RoundUp16(count * stride + 8u * connections);
}

// Template-driven kinds: every instance of the kind's template from this vault.
unsigned int FindTemplateInstances(unsigned int templateKey, unsigned int stride, GVault* vault,
                                   GObjectBlock::AttribKeyList* list, unsigned int* count, unsigned int* connections)
{
    const Attrib::Gen::gameplay templ(templateKey, 0);
    bAssertMsg(templ.GetConstCollection() != nullptr, "Unable to find gameplay object template");
    // Local tallies keep the returned size to this kind alone, because the caller's count and
    // connections may already hold totals from other kinds.
    unsigned int n = 0;
    unsigned int links = 0;
    Attrib::Class* gameplay = GameplayClass();
    if (templ.GetConstCollection() != nullptr && gameplay != nullptr) {
        // Key 0 ends the walk. The vault test comes first, so collections of other vaults are
        // passed over before an instance is built for them.
        for (unsigned int key = gameplay->GetFirstCollection(); key != 0; key = gameplay->GetNextCollection(key)) {
            if (!CollectionInVault(key, vault)) continue;
            const Attrib::Gen::gameplay candidate(key, 0);
            if (GObjectBlock::CollectionIsInstanceOfTemplate(candidate, templ))
                GObjectBlock::AddObjectInstance(list, links, n, key);
        }
    }
    // The outputs are added to, not set, so the caller must start them at zero. Either may be
    // null, as may the list when only sizes are wanted.
    if (count != nullptr) *count += n;
    if (connections != nullptr) *connections += links;
    return SectionBytes(n, stride, links);
}

// The race-listed kinds: the keys gathered by `gather` from the race activity.
template <typename Gather>
unsigned int FindListedInstances(unsigned int templateKey, unsigned int stride, GVault* vault,
                                 GObjectBlock::AttribKeyList* list, unsigned int* count, unsigned int* connections,
                                 GActivity* activity, Gather gather)
{
    const Attrib::Gen::gameplay templ(templateKey, 0);
    bAssertMsg(templ.GetConstCollection() != nullptr, "Unable to find gameplay object template");
    unsigned int n = 0;
    unsigned int links = 0;
    // When the race is not held by this vault, both tallies stay 0 and the section takes no bytes.
    if (ListsRaceHere(activity, vault)) gather(*activity, list, links, n);
    if (count != nullptr) *count += n;
    if (connections != nullptr) *connections += links;
    return SectionBytes(n, stride, links);
}

}  // namespace

// ---- the current race ----

GRaceParameters* GObjectBlock::GetCurrentRace()
{
    // Null means either no race database or no chosen race, and callers must handle it. With
    // SkipFE set, the race comes from the hash of the configured name; otherwise from the stored
    // event hash, which stays 0 when it cannot be read.
    if (!GRaceDatabase::Exists()) return nullptr;
    unsigned int hash = 0;
    if (SkipFE != 0) {
        const char* name = SkipFERaceID.c_str();
        hash = Attrib::StringHash32(name != nullptr ? name : "");
    } else {
        int selected = 0;
        if (DALManager::Get().GetInt(DALManager::kEventHash, selected)) hash = static_cast<unsigned int>(selected);
    }
    // No race chosen (the front end, free roam): a race that lists nothing.
    return hash != 0 ? GRaceDatabase::Get().GetRaceFromHash(hash) : nullptr;
}

namespace {
GActivity* CurrentRaceActivity()
{
    GRaceParameters* race = GObjectBlock::GetCurrentRace();
    // This finds only an activity object that already exists. Until the race's vault has created
    // it the result is null, and the race-listed kinds then come out empty.
    return race != nullptr ? GRuntimeInstance::FindObject<GActivity>(race->GetCollectionKey()) : nullptr;
}
}  // namespace

// ---- which objects ----

template <>
unsigned int FindInstancesForThisRace<GHandler>(GVault* vault, GObjectBlock::AttribKeyList* list, unsigned int* count,
                                                unsigned int* connections, GActivity*)
{
    // Handlers do not depend on the race: every handler instance in the vault is taken, and the
    // activity argument is ignored.
    return FindTemplateInstances(GObjectBlock::sHandlerKey, GetPaddedObjectSize<GHandler>(), vault, list, count,
                                 connections);
}

template <>
unsigned int FindInstancesForThisRace<GState>(GVault* vault, GObjectBlock::AttribKeyList* list, unsigned int* count,
                                              unsigned int* connections, GActivity*)
{
    return FindTemplateInstances(GObjectBlock::sStateKey, GetPaddedObjectSize<GState>(), vault, list, count,
                                 connections);
}

template <>
unsigned int FindInstancesForThisRace<GActivity>(GVault* vault, GObjectBlock::AttribKeyList* list,
                                                 unsigned int* count, unsigned int* connections, GActivity*)
{
    const Attrib::Gen::gameplay templ(GObjectBlock::sActivityKey, 0);
    bAssertMsg(templ.GetConstCollection() != nullptr, "Unable to find gameplay object template");
    unsigned int n = 0;
    unsigned int links = 0;
    // The race's own activity, made by the vault that holds its collection.
    GRaceParameters* race = GObjectBlock::GetCurrentRace();
    // The key comes from the race parameters and not from an activity object, because this search
    // is what leads to that object being created. At most one key is added.
    const unsigned int key = race != nullptr ? race->GetCollectionKey() : 0u;
    if (key != 0 && CollectionInVault(key, vault)) GObjectBlock::AddObjectInstance(list, links, n, key);
    if (count != nullptr) *count += n;
    if (connections != nullptr) *connections += links;
    return SectionBytes(n, GetPaddedObjectSize<GActivity>(), links);
}

template <>
unsigned int FindInstancesForThisRace<GTrafficMarker>(GVault* vault, GObjectBlock::AttribKeyList* list,
                                                      unsigned int* count, unsigned int* connections,
                                                      GActivity* activity)
{
    // Traffic markers come from a single list of the race activity. The gathered count is of
    // objects, so the section uses the plain stride and not the doubled estimate in kPaddedSizes.
    return FindListedInstances(GObjectBlock::sTrafficMarkerKey, GetPaddedObjectSize<GTrafficMarker>(), vault, list,
                               count, connections, activity,
                               [](const GActivity& race, GObjectBlock::AttribKeyList* out, unsigned int& links,
                                  unsigned int& n) { AddList(race, H::key_TrafficSpawners, out, links, n); });
}

template <>
unsigned int FindInstancesForThisRace<GCharacter>(GVault* vault, GObjectBlock::AttribKeyList* list,
                                                  unsigned int* count, unsigned int* connections, GActivity* activity)
{
    return FindListedInstances(
        GObjectBlock::sCharacterKey, GetPaddedObjectSize<GCharacter>(), vault, list, count, connections, activity,
        [](const GActivity& race, GObjectBlock::AttribKeyList* out, unsigned int& links, unsigned int& n) {
            for (unsigned int key : kCharacterLists) AddList(race, key, out, links, n);
            // Cops are reached in two steps: each spawner names one marker, and that marker holds
            // the list of cops. A spawner without a marker adds none. Two spawners whose markers
            // list three cops each add six characters.
            const unsigned int spawners = LengthOf(race, H::key_CopsSpawners);
            for (unsigned int i = 0; i < spawners; ++i) {
                const Attrib::Gen::gameplay spawner(KeyAt(race, H::key_CopsSpawners, i), 0);
                const unsigned int copsMarker = KeyAt(spawner, H::key_CopsSpawner, 0);
                if (copsMarker == 0) continue;
                AddList(Attrib::Gen::gameplay(copsMarker, 0), H::key_Cops, out, links, n);
            }
            AddSingle(race, H::key_RaceCharacter, out, links, n);
        });
}

template <>
unsigned int FindInstancesForThisRace<GMarker>(GVault* vault, GObjectBlock::AttribKeyList* list, unsigned int* count,
                                               unsigned int* connections, GActivity* activity)
{
    return FindListedInstances(
        GObjectBlock::sMarkerKey, GetPaddedObjectSize<GMarker>(), vault, list, count, connections, activity,
        [](const GActivity& race, GObjectBlock::AttribKeyList* out, unsigned int& links, unsigned int& n) {
            for (unsigned int key : kMarkerLists) AddList(race, key, out, links, n);
            // Besides the race's own lists, each cop spawner contributes its one marker, if set,
            // and all its roadblock markers. This is the marker from which the character search
            // reads the cops.
            const unsigned int spawners = LengthOf(race, H::key_CopsSpawners);
            for (unsigned int i = 0; i < spawners; ++i) {
                const Attrib::Gen::gameplay spawner(KeyAt(race, H::key_CopsSpawners, i), 0);
                AddSingle(spawner, H::key_CopsSpawner, out, links, n);
                AddList(spawner, H::key_RoadblockSpawners, out, links, n);
            }
            AddSingle(race, H::key_racestart, out, links, n);
        });
}

template <>
unsigned int FindInstancesForThisRace<GTrigger>(GVault* vault, GObjectBlock::AttribKeyList* list, unsigned int* count,
                                                unsigned int* connections, GActivity* activity)
{
    return FindListedInstances(
        GObjectBlock::sTriggerKey, GetPaddedObjectSize<GTrigger>(), vault, list, count, connections, activity,
        [](const GActivity& race, GObjectBlock::AttribKeyList* out, unsigned int& links, unsigned int& n) {
            // The whole lists come first, then the single finish and curve-tag triggers when set,
            // then the tunnel tags.
            for (unsigned int key : kTriggerLists) AddList(race, key, out, links, n);
            AddSingle(race, H::key_racefinish, out, links, n);
            AddSingle(race, H::key_curve_tags, out, links, n);
            AddList(race, H::key_TunnelTags, out, links, n);
        });
}

// Shared by sizing and creation, so both tally alike. Duplicates are not removed: a key listed
// twice takes two places and counts its connections twice.
void GObjectBlock::AddObjectInstance(AttribKeyList* list, unsigned int& connections, unsigned int& count,
                                     unsigned long key)
{
    if (list != nullptr) list->push_back(static_cast<unsigned int>(key));
    connections += CalcNumConnections(key);
    count += 1;
}

// One connection for each child and one for each reference the collection holds: 2 children and 3
// references give 5, or 40 bytes. The sizing and CreateObjects both rely on this number, so a
// change here moves the storage layout.
unsigned int GObjectBlock::CalcNumConnections(unsigned long collectionKey)
{
    const Attrib::Gen::gameplay collection(static_cast<unsigned int>(collectionKey), 0);
    unsigned int count = collection.Num_Children();
    GInstanceReferences::ForEach(collection.GetConstCollection(),
                                 [&](unsigned int, unsigned int, unsigned int) { ++count; });
    return count;
}

bool GObjectBlock::CollectionIsInstanceOfTemplate(const Attrib::Gen::gameplay& candidate,
                                                  const Attrib::Gen::gameplay& templ)
{
    // A collection that is itself a template is not an instance. The walk starts at the parent, so
    // the wanted template does not match itself, while a grandchild of it does.
    if (candidate.Template() != 0) return false;
    const Attrib::Collection* wanted = templ.GetConstCollection();
    const Attrib::Collection* self = candidate.GetConstCollection();
    if (wanted == nullptr || self == nullptr) return false;
    for (const Attrib::Collection* c = self->GetParent(); c != nullptr; c = c->GetParent())
        if (c == wanted) return true;
    return false;
}

unsigned int GObjectBlock::GetPaddedSize(int kind)
{
    // A kind outside the table yields 0 bytes.
    return kind >= 0 && kind < kGameplayObjType_Count ? kPaddedSizes[kind] : 0u;
}

// ---- the block ----

GObjectBlock::GObjectBlock(GVault* vault, unsigned char* buffer) : mVault(vault), mObjectBuffer(buffer)
{
    // Empty entries let the destructor run correctly even if Initialize was never called.
    for (int i = 0; i < kGameplayObjType_Count; ++i) {
        mObjectCount[i] = 0;
        mObjectSize[i] = 0;
        mObjectList[i] = nullptr;
    }
}

void GObjectBlock::Initialize(unsigned int size)
{
    // The objects start after the header; no section may reach past `size`.
    const unsigned int header = RoundUp16(sizeof(GObjectBlock));
    // `size` covers the header as well, so only the rest is room. A size no larger than the header
    // leaves 0, and the first object then raises the data error.
    unsigned int room = size > header ? size - header : 0u;
    unsigned char* p = mObjectBuffer;
    // The subtraction is unsigned and would wrap if a section used more than was left; the size
    // check in CreateObjects comes before it for that reason.
    const auto place = [&](unsigned int used) {
        p += used;
        room -= used;
    };
    place(CreateObjects<GHandler>(mVault, p, room));
    place(CreateObjects<GState>(mVault, p, room));
    // Activities before the race-listed kinds, which find the race activity live.
    place(CreateObjects<GActivity>(mVault, p, room));
    place(CreateObjects<GTrafficMarker>(mVault, p, room));
    place(CreateObjects<GCharacter>(mVault, p, room));
    place(CreateObjects<GMarker>(mVault, p, room));
    // Triggers are last, so the bytes they use need not be carried forward.
    CreateObjects<GTrigger>(mVault, p, room);
}

template <typename T>
unsigned int GObjectBlock::CreateObjects(GVault* vault, unsigned char* buffer, unsigned int room)
{
    AttribKeyList keys;
    // The search returns the full section size before anything is constructed, so the check comes
    // ahead of the first write into the buffer.
    const unsigned int bytes = FindInstancesForThisRace<T>(vault, &keys, nullptr, nullptr, CurrentRaceActivity());
    // Objects that would pass the storage sized from the vault mean a damaged vault.
    if (bytes > room)
        bDataError(vault != nullptr ? vault->SourceFileName() : GVault::PackFileName(), vault != nullptr ? vault->GetName() : nullptr,
                   "the gameplay objects need %u bytes where %u are left", bytes, room);
    const unsigned int stride = GetPaddedObjectSize<T>();
    const unsigned int n = static_cast<unsigned int>(keys.size());
    // All connection tables lie behind the last object. With stride 64 and two objects holding 3
    // and 1 connections, the tables start at bytes 128 and 152 and end at 160, which is the
    // returned size.
    unsigned char* connections = buffer + stride * n;
    for (unsigned int i = 0; i < n; ++i) {
        const unsigned int key = keys[i];
        T* object = new (buffer + stride * i) T(key);
        const unsigned int links = CalcNumConnections(key);
        // Each object gets its own slice of the shared area, exactly as long as its connection
        // count. The buffer must therefore outlive the objects.
        object->SetConnectionBuffer(reinterpret_cast<ConnectedInstance*>(connections), links);
        connections += 8u * links;
    }
    mObjectCount[T::kType] = n;
    mObjectSize[T::kType] = stride;
    mObjectList[T::kType] = n > 0 ? reinterpret_cast<T*>(buffer) : nullptr;
    // This must agree with the size the search computed, since the next kind starts here; both use
    // the same stride and connection counts.
    return RoundUp16(static_cast<unsigned int>(connections - buffer));
}

template <typename T>
void GObjectBlock::DeleteObjects()
{
    unsigned char* first = reinterpret_cast<unsigned char*>(mObjectList[T::kType]);
    // Objects were built by placement, so they are destroyed by explicit destructor calls and no
    // memory is freed here. The address steps by the stored stride.
    for (unsigned int i = 0; i < mObjectCount[T::kType]; ++i)
        reinterpret_cast<T*>(first + mObjectSize[T::kType] * i)->~T();
    // With the count cleared, a repeated call for this kind does nothing.
    mObjectCount[T::kType] = 0;
    mObjectSize[T::kType] = 0;
    mObjectList[T::kType] = nullptr;
}

GObjectBlock::~GObjectBlock()
{
    // Teardown runs in the reverse of the creation order, so the activity is still there while the
    // race-listed kinds are destroyed, and handlers go last.
    DeleteObjects<GTrigger>();
    DeleteObjects<GMarker>();
    DeleteObjects<GCharacter>();
    DeleteObjects<GTrafficMarker>();
    DeleteObjects<GActivity>();
    DeleteObjects<GState>();
    DeleteObjects<GHandler>();
    mVault = nullptr;
    mObjectBuffer = nullptr;
    // Done after the trigger destructors have run, and skipped when the trigger manager does not
    // exist.
    if (WTriggerManager::fgTriggerManager != nullptr) WTriggerManager::fgTriggerManager->ClearAllFireOnExit();
}
