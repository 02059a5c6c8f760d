// The cinematic camera manager: camera-set loading, group lookup, the choice
// of take and its per-frame advance with the cut scene or real time.
#include "camera/KIVManager.h"

#include <cstring>
#include <strings.h>

#include "camera/CameraAI.h"
#include "camera/KIVReplay.h"
#include "core/CallLog.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "core/math/bMatrix.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventSysHash.h"
#include "events/messages/Messages.h"
#include "host/os/OSReport.h"
#include "main/TimeManager.h"
#include "render/eMath.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "world/WCollisionMgr.h"

// Camera-set chunks arrive through the loaders below, which map a chunk's id to a context and link
// its takes, in place, into groups found by hash. A choice call then points the shared
// mPlaybackTake at one take and raises mPlaybackDataSet, and Update moves that take along with the
// cut scene or, without one, with real time. The query methods near the end borrow the same
// mPlaybackTake and lower the flag, so a camera must be chosen again after them. Takes are not
// copied: a chunk's memory has to stay until its takes are unlinked.
KIVManager TheKIVManager;
bool TweakerPauseCamera = false;
const char* const KIVGenericCategoryNames[2] = {"Challenge", "Debug"};

// Returns 0 for an id that belongs to no context, and 1 once the chunk has been handed on, even
// when LoadCameraSet refuses its contents.
int LoaderKIVCameras(bChunk* chunk)
{
    if (KIVContextOfChunkID(chunk->GetID()) == eKIV_INVALID_CONTEXT) return 0;
    TheKIVManager.LoadCameraSet(chunk);
    return 1;
}

int UnloaderKIVCameras(bChunk* chunk)
{
    if (KIVContextOfChunkID(chunk->GetID()) == eKIV_INVALID_CONTEXT) return 0;
    TheKIVManager.UnloadCameraSet(chunk);
    return 1;
}

bChunkLoader bChunkLoader_KIV_NIS(0x8003b200u, LoaderKIVCameras, UnloaderKIVCameras);
bChunkLoader bChunkLoader_KIV_FMV(0x8003b201u, LoaderKIVCameras, UnloaderKIVCameras);
bChunkLoader bChunkLoader_KIV_MKR(0x8003b202u, LoaderKIVCameras, UnloaderKIVCameras);
bChunkLoader bChunkLoader_KIV_REPLAY(0x8003b203u, LoaderKIVCameras, UnloaderKIVCameras);
bChunkLoader bChunkLoader_KIV_GENERIC(0x8003b204u, LoaderKIVCameras, UnloaderKIVCameras);
bChunkLoader bChunkLoader_KIV_SHAKE_DATA(0x8003b209u, LoaderKIVCameras, UnloaderKIVCameras);

// The group arrays start null, and that null is what Init and LoadCameraSet test to learn whether
// a context's groups have been made.
KIVManager::KIVManager()
    : Groups{}, NumGroups{}, mPlaybackDataSet(false), nPlayGenericGroupHash(bStringHash("")), nPlayGenericTakeIndex(0),
      bSmoothExit(false), mTimer{false}
{
    KIVReplay::ClearRecentlyUsed();
}

KIVManager::~KIVManager() { Shutdown(); }

// Deleting a group array runs each group's destructor, which unlinks its takes. The pointers and
// counts are reset so that a second call, such as the destructor's after an explicit shutdown,
// finds nothing to free and Init can build the arrays again.
void KIVManager::Shutdown()
{
    for (int c = 0; c < eKIV_NUM_CONTEXTS; ++c) {
        delete[] Groups[c];
        Groups[c] = nullptr;
        NumGroups[c] = 0;
    }
}

// A context that already has its array is skipped, because LoadCameraSet may have called this
// early and linked takes into it. Each array is made at its full size and never grows, so the
// group pointers stored in takes stay valid until Shutdown.
void KIVManager::Init()
{
    InitKIVDescriptions();
    for (int c = 0; c < eKIV_NUM_CONTEXTS; ++c) {
        if (Groups[c] != nullptr) continue;
        Groups[c] = new (kMemCategory_KIV, KIVContextDescriptions[c].Name, 0) KIVGroup[KIVContextDescriptions[c].MaxGroups];
        NumGroups[c] = 0;
    }
}

// Groups that a loaded set has already made are found again by AddCameraGroup and keep their
// takes, so this may run before or after loading.
void KIVManager::Resolve()
{
    CallLog::Record("KIVManager::Resolve");
    char name[64];
    for (int i = 0; i < KIV::GetSceneCount(); ++i) {
        const unsigned int hash = KIV::GetSceneHash(i);
        KIV::GetNameOfSceneHash(hash, name);
        // Replays choose their cameras by category, not by scene.
        if (strncasecmp(name, "replay", 6) == 0) continue;
        int context = eKIV_NIS;
        // The prefix test ignores case, and a name with neither prefix stays in the NIS context.
        if (strncasecmp(name, "FMV", 3) == 0) context = eKIV_FMV;
        if (strncasecmp(name, "MKR", 3) == 0) context = eKIV_MKR;
        AddCameraGroup(context, hash);
    }
    for (int i = 0; i < KIVReplayCategoryTable::GetNumElements(); ++i)
        AddCameraGroup(eKIV_REPLAY, KIVReplayCategoryTable::GetHash(i));
    for (const char* generic : KIVGenericCategoryNames) AddCameraGroup(eKIV_GENERIC, bStringHash(generic));
}

// A linear search over the slots in use. The result is null for a context out of range, for one
// whose array is not made yet and for an unknown hash.
KIVGroup* KIVManager::GetCameraGroup(int context, unsigned int hash)
{
    if (context < 0 || context >= eKIV_NUM_CONTEXTS || Groups[context] == nullptr) return nullptr;
    for (int i = 0; i < NumGroups[context]; ++i) {
        if (Groups[context][i].Handle == hash) return &Groups[context][i];
    }
    return nullptr;
}

// Finds or makes: a hash that is already present gives back its group, so several sets can add
// takes under one handle. Null means a bad context, no array yet or a context holding its
// MaxGroups, and callers must be ready for it.
KIVGroup* KIVManager::AddCameraGroup(int context, unsigned int hash)
{
    if (KIVGroup* group = GetCameraGroup(context, hash)) return group;
    if (context < 0 || context >= eKIV_NUM_CONTEXTS || Groups[context] == nullptr) return nullptr;
    if (NumGroups[context] >= KIVContextDescriptions[context].MaxGroups) return nullptr;
    KIVGroup* group = &Groups[context][NumGroups[context]++];
    group->Handle = hash;
    group->Context = context;
    return group;
}

namespace {

// Copies the bytes out, so the address needs no particular alignment.
unsigned int Read32(const char* p)
{
    unsigned int v;
    std::memcpy(&v, p, 4);
    return v;
}

// Walks the group sub-chunks of a camera set, bounded by the set.
template <typename F>
void ForEachGroupChunk(bChunk* set, F f)
{
    // A chunk is an 8-byte header, with its size at offset 4, followed by that many bytes. A set
    // of size 40 can thus hold two groups of size 12: 8 + 12 + 8 + 12. The steps trust the sizes
    // they read, so CheckCameraSet must have accepted the set first, as both callers ensure.
    char* at = reinterpret_cast<char*>(set) + 8;
    char* end = at + set->GetSize();
    while (at < end) {
        bChunk* sub = reinterpret_cast<bChunk*>(at);
        f(sub, at + 8);
        at += 8 + sub->GetSize();
    }
}

}  // namespace

// Walks the set just as the loader will, but only reads, and returns the reason for the first
// fault or null. Each length is tested against the bytes that remain before anything behind it is
// read.
const char* KIVManager::CheckCameraSet(bChunk* chunk)
{
    if (KIVContextOfChunkID(chunk->GetID()) == eKIV_INVALID_CONTEXT) return "not a camera set";
    if (chunk->GetSize() < 0) return "its size is negative";
    const char* at = reinterpret_cast<const char*>(chunk) + 8;
    const char* end = at + chunk->GetSize();
    while (at < end) {
        if (end - at < 8) return "a group's header runs past the set's end";
        int size;
        std::memcpy(&size, at + 4, 4);
        // The size is read as signed, so the lower bound catches negative values as well as groups
        // too small for their handle and take count. With 20 bytes left in the set, the largest
        // size accepted is 12.
        if (size < 8 || size > end - at - 8) return "a group runs past the set's end";
        const char* data = at + 8;
        const char* groupEnd = data + size;
        // LoadCameraSet uses the takes where they lie, through a KIVTakeData pointer, so their
        // address must suit 4-byte fields.
        if ((reinterpret_cast<unsigned long>(data) & 3) != 0) return "a group's takes are not 4-byte aligned";
        const unsigned int count = Read32(data + 4);
        const char* take = data + 8;
        for (unsigned int i = 0; i < count; ++i) {
            if (const char* why = KIVTakeData::Check(take, static_cast<size_t>(groupEnd - take))) return why;
            // The step to the next take is worked out from this take's counts, which may be read
            // only after Check has passed the take.
            KIVElementCount counts[eKIV_NUM_CHANNELS];
            std::memcpy(counts, take + KIVTakeLayout::kCountsOffset, sizeof counts);
            take += KIVTakeLayout(counts).Size;
        }
        // Moves to the group's declared end, so spare bytes after its last take are accepted.
        at = groupEnd;
    }
    return nullptr;
}

// Links the set's takes into their groups without copying them. The chunk must stay in memory
// until UnloadCameraSet or ForgetTakesIn has unlinked them.
void KIVManager::LoadCameraSet(bChunk* chunk)
{
    const int context = KIVContextOfChunkID(chunk->GetID());
    bAssertMsg(context != eKIV_INVALID_CONTEXT, "unknown camera set chunk 0x%08x", chunk->GetID());
    if (context == eKIV_INVALID_CONTEXT) return;
    // The global bundle loads before start-up reaches the manager: make the groups now.
    if (Groups[context] == nullptr) Init();
    // A bundle is outside input: a bad set is refused whole, before any take is linked.
    if (const char* why = CheckCameraSet(chunk)) {
        OSReport("%s: %s camera set 0x%08x refused: %s\n", bDataFileBeingLoadedName(),
                 KIVContextDescriptions[context].Name, chunk->GetID(), why);
        return;
    }
    ForEachGroupChunk(chunk, [&](bChunk*, char* data) {
        KIVGroup* group = AddCameraGroup(context, Read32(data));
        // Leaves only this call of the lambda: the walk goes on, and later groups whose handle
        // already exists can still take their cameras.
        if (group == nullptr) return;  // the context is full
        const unsigned int count = Read32(data + 4);
        char* at = data + 8;
        for (unsigned int i = 0; i < count; ++i) {
            KIVTakeData* take = reinterpret_cast<KIVTakeData*>(at);
            take->PlatEndianSwap();
            // KIVTake::SetSubTake follows this link to find the takes an assembly plays.
            take->Group = group;
            // Assemblies and plain takes are kept and numbered apart. A take's number is its place
            // in its own list, so load order decides it.
            if (take->IsAssembly()) {
                group->AssemblyList.AddTail(take);
                ++group->NumAssemblyTakes;
            } else {
                group->TakeList.AddTail(take);
                ++group->NumTakes;
            }
            at += take->ComputeActualSize();
        }
    });
}

// Repeats the check made at loading: a refused set was never linked, and its sizes could not be
// walked here either.
void KIVManager::UnloadCameraSet(bChunk* chunk)
{
    const int context = KIVContextOfChunkID(chunk->GetID());
    bAssertMsg(context != eKIV_INVALID_CONTEXT, "unknown camera set chunk 0x%08x", chunk->GetID());
    if (context == eKIV_INVALID_CONTEXT || CheckCameraSet(chunk) != nullptr) return;  // never loaded
    const char* begin = reinterpret_cast<const char*>(chunk);
    const char* end = begin + 8 + chunk->GetSize();
    // The playing take lives in this chunk: stop it before the memory goes.
    const char* playing = reinterpret_cast<const char*>(mPlaybackTake.pTakeData);
    if (playing != nullptr && playing >= begin && playing < end) {
        mPlaybackDataSet = false;
        // With null data the playback take falls back to default values and keeps no pointer into
        // the chunk.
        mPlaybackTake.SetData(nullptr, 0.0f);
        ClearGenericRequest(0);
    }
    ForEachGroupChunk(chunk, [&](bChunk*, char* data) {
        // The groups keep their slots and handles, so a later load under the same hash finds them
        // again.
        if (KIVGroup* group = GetCameraGroup(context, Read32(data))) {
            group->FlushTakes();
            group->FlushAssemblyTakes();
        }
    });
    // Takes built in memory are freed across the whole context, not only in the groups this set
    // names. If the context was never initialised its count is 0 and the loop does nothing.
    for (int i = 0; i < NumGroups[context]; ++i) {
        Groups[context][i].FlushAllocatedTakes();
        Groups[context][i].FlushAllocatedAssemblyTakes();
    }
}

// Works by address alone and never reads the chunk's headers, so it also suits a bundle that was
// only partly loaded. The end address itself is outside the range.
void KIVManager::ForgetTakesIn(const void* begin, const void* end)
{
    const char* from = static_cast<const char*>(begin);
    const char* to = static_cast<const char*>(end);
    auto inside = [&](const void* p) { return static_cast<const char*>(p) >= from && static_cast<const char*>(p) < to; };
    if (mPlaybackTake.pTakeData != nullptr && inside(mPlaybackTake.pTakeData)) {
        mPlaybackDataSet = false;
        mPlaybackTake.SetData(nullptr, 0.0f);
    }
    auto forget = [&](bTList<KIVTakeData>& list, int* count) {
        for (bNode* node = list.bList::GetHead(); node != list.EndOfList();) {
            // The successor is read before the node is removed, since the removal may change its
            // links.
            bNode* next = node->Next;
            if (inside(node)) {
                node->Remove();
                // The counts are kept apart from the lists, and the camera queries rely on them,
                // so they must fall with each node unlinked.
                --*count;
            }
            node = next;
        }
    };
    for (int context = 0; context < eKIV_NUM_CONTEXTS; ++context) {
        for (int i = 0; Groups[context] != nullptr && i < NumGroups[context]; ++i) {
            forget(Groups[context][i].TakeList, &Groups[context][i].NumTakes);
            forget(Groups[context][i].AssemblyList, &Groups[context][i].NumAssemblyTakes);
        }
    }
}

// Only stores the request; ChooseCameraPlaybackTrack looks it up later. A null name counts as the
// empty one.
void KIVManager::SetGenericCameraToPlay(const char* name, int index)
{
    nPlayGenericGroupHash = bStringHash(name != nullptr ? name : "");
    nPlayGenericTakeIndex = index;
}

void KIVManager::ClearGenericRequest(int index) { SetGenericCameraToPlay("", index); }

// A cut scene comes first: while one is found, the generic request is not looked at.
bool KIVManager::ChooseCameraPlaybackTrack()
{
    if (KIVScene* scene = KIV::FindAnimScene())
        return SetPlaybackCamera(GetCameraGroup(eKIV_NIS, scene->GetSceneHash()), scene->GetCameraTrackNumber());
    return SetPlaybackCamera(GetCameraGroup(eKIV_GENERIC, nPlayGenericGroupHash), nPlayGenericTakeIndex);
}

// Looks among the assemblies first and falls back to the plain takes with the same number. With
// one assembly and three plain takes, n = 0 gives the assembly and n = 1 the second plain take.
bool KIVManager::SetPlaybackCamera(KIVGroup* group, int n)
{
    mPlaybackDataSet = false;
    if (group == nullptr) return false;
    KIVTakeData* take = group->GetAssembly(n);
    if (take == nullptr) take = group->GetTake(n);
    if (take == nullptr) return false;
    mPlaybackTake.SetData(take, 0.0f);
    // Update divides by the length, so a take without a positive one is never marked as playing,
    // although mPlaybackTake already holds it.
    if (take->Length > 0.0f) {
        mPlaybackDataSet = true;
        KIVScene* scene = KIV::FindAnimScene();
        if (scene != nullptr && take->IsAssembly() && mPlaybackTake.GetValue(eKIV_CONTAINS_SUBTAKE, 0).UnsignedInt() != 0) {
            // An assembly may begin part way into its sub-take, so the scene is moved to match: a
            // sub-parameter of 0.25 in an 8 second sub-take puts the scene at 2 seconds. The event
            // tags are reset to the same time.
            const float t = mPlaybackTake.fSubParameter * mPlaybackTake.GetSubTakeLength();
            scene->SetTime(t);
            KIV::ResetAnimEvents(t);
        }
    }
    return mPlaybackDataSet;
}

// Asks for a new camera only when none plays or the current take has reached its end. The generic
// request is dropped on each call.
void KIVManager::ChooseReplayCamera()
{
    if (!mPlaybackDataSet || mPlaybackTake.fParameter >= 1.0f) {
        mPlaybackDataSet = KIVReplay::ChooseGoodCamera(&mPlaybackTake, Groups[eKIV_REPLAY], NumGroups[eKIV_REPLAY]);
    }
    ClearGenericRequest(0);
}

namespace {

// Holds the scene just past its end so that it finishes.
void ParkScene(KIVScene* scene)
{
    const float length = scene->GetTimeTotalLength();
    if (scene->IsPlaying()) scene->Pause();
    // One thirtieth of a second past the end: a 10 second scene is set to about 10.033. Update
    // lifts the pause afterwards, so the scene can run out from there.
    scene->SetTime(length + 1.0f / 30.0f);
}

}  // namespace

// Three cases: an assembly follows the scene through its sub-takes, a plain take follows the
// scene's clock directly, and without a scene real time drives the take.
void KIVManager::Update()
{
    if (TweakerPauseCamera || !mPlaybackDataSet) return;
    KIVTake& take = mPlaybackTake;
    // The flag tested above is raised only for a take with a positive length, so the pointer and
    // the divisions below hold.
    const float length = take.pTakeData->Length;
    if (KIVScene* scene = KIV::FindAnimScene()) {
        const KIVChannel& assembly = take.Channels[eKIV_CHANNEL_ASSEMBLY];
        if (assembly.nCurrentInterval != KIVChannel::kNoInterval) {
            if (take.Values[eKIV_CONTAINS_SUBTAKE].UnsignedInt() != 0) {
                const float sub = take.GetSubTakeLength();
                // Turns scene time back into assembly time, the reverse of the mapping in
                // KIVTake::SetParameter. Say the interval starts at 0.5, its sub-take start is
                // 0.25, the sub-take lasts 8 seconds and the assembly 10. At 4 seconds the result
                // is 0.5 + (0.5 - 0.25) * 0.8 = 0.7.
                float t = assembly.GetIntervalParameter(assembly.nCurrentInterval);
                if (sub > 0.0f && length > 0.0f)
                    t += (scene->GetTimeElapsed() / sub - take.Values[eKIV_TAKE_START].Float()) * (sub / length);
                t = KIV::Clamp(t, 0.0f, 1.0f);
                // True only when the assembly has entered another interval, which is a cut. The
                // scene must then jump to the new sub-take's time, or the next update would work
                // out its position from the old one.
                if (take.SetParameter(t, false, false)) {
                    if (!KIV::HasNISSkipped()) scene->SetTime(take.fSubParameter * take.GetSubTakeLength());
                    CameraAI::KIVMoverResetState();
                }
            } else {
                // An interval without a sub-take ends the cut scene.
                ParkScene(scene);
            }
        } else {
            // A 10 second take is at 0.4 when the scene has run 4 seconds. Reaching the take's end
            // also ends the scene, even if the scene itself is longer.
            const float t = length > 0.0f ? scene->GetTimeElapsed() / length : 1.0f;
            take.SetParameter(t, false, false);
            if (t >= 1.0f) ParkScene(scene);
        }
        if (scene->IsPaused()) scene->UnPause();
        return;
    }
    // Read before the take moves: afterwards fParameter is clamped to 1, and the frame that ends
    // the take could not be told from later ones.
    const bool running = take.fParameter < 1.0f;
    // Adds the frame's share of the take: half a second of a 4 second take adds 0.125.
    const float t = take.fParameter + TimeManager::GetRealTimeElapsedInSeconds() / length;
    take.SetParameter(t, false, false);
    // Reported once, on the frame the take reaches its end.
    if (t >= 1.0f && running) {
        // No list has a take number -1, so the cleared request selects nothing. The playback flag
        // stays up, and the take remains at its last position until it is released or replaced.
        ClearGenericRequest(-1);
        MGenericCameraFinished finished;
        finished.Enqueue(EventSys::Hash32("CameraMessagePort"), 0);
    }
}

// A scene with assemblies offers only those. Unlike SetPlaybackCamera there is no fallback to
// plain takes, so n runs from 0 to one less than GetNumberOfAvailableNisCameras.
KIVTakeData* KIVManager::NisTake(unsigned int sceneHash, int n)
{
    KIVGroup* group = GetCameraGroup(eKIV_NIS, sceneHash);
    if (group == nullptr) return nullptr;
    return group->NumAssemblyTakes > 0 ? group->GetAssembly(n) : group->GetTake(n);
}

int KIVManager::GetNumberOfAvailableNisCameras(unsigned int sceneHash)
{
    KIVGroup* group = GetCameraGroup(eKIV_NIS, sceneHash);
    if (group == nullptr) return 0;
    return group->NumAssemblyTakes > 0 ? group->NumAssemblyTakes : group->NumTakes;
}

// Loads an assembly into mPlaybackTake to measure it, which ends any playback under way. A plain
// take is measured without touching it.
float KIVManager::GetNisCameraLength(unsigned int sceneHash, int n)
{
    KIVTakeData* take = NisTake(sceneHash, n);
    if (take == nullptr) return 0.0f;
    float length = take->Length;
    if (take->IsAssembly()) {
        mPlaybackDataSet = false;
        mPlaybackTake.SetData(take, 0.0f);
        const KIVChannel& assembly = mPlaybackTake.Channels[eKIV_CHANNEL_ASSEMBLY];
        // Scales by the start of the last interval, so that interval's time is left out: a 12
        // second assembly whose last interval starts at 0.75 reports 9 seconds.
        if (length > 0.0f && mPlaybackTake.GetValue(eKIV_CONTAINS_SUBTAKE, 0).UnsignedInt() != 0)
            length *= assembly.GetIntervalParameter(assembly.GetNumIntervals() - 1);
    }
    return length;
}

// Poses the shared playback take at time zero and reads the eye from it; for an assembly that is
// the sub-take at its starting point. The eye is given in the space reported through space, which
// may be null. On false, neither output is written.
bool KIVManager::GetNisCameraEyeAtTimeZero(unsigned int sceneHash, int n, KIV::Vector3* eye, int* space)
{
    KIVTakeData* take = NisTake(sceneHash, n);
    if (take == nullptr) return false;
    mPlaybackDataSet = false;
    mPlaybackTake.SetData(take, 0.0f);
    eye->x = mPlaybackTake.GetValueFloat(eKIV_EYE_X);
    eye->y = mPlaybackTake.GetValueFloat(eKIV_EYE_Y);
    eye->z = mPlaybackTake.GetValueFloat(eKIV_EYE_Z);
    if (space != nullptr) *space = mPlaybackTake.GetValueInt(eKIV_SPACE_EYE);
    return true;
}

// Tests whether the world lies between the eye and the look point when an interval starts. Only
// the first key of each interval is tried, not the movement within it.
bool KIVManager::IsNisCameraViolatingTopology(unsigned int sceneHash, int n)
{
    KIVTakeData* take = NisTake(sceneHash, n);
    if (take == nullptr) return false;
    bMatrix4 frame;
    // Stays the identity when no local player has a car; otherwise the first such car gives the
    // frame.
    eIdentity(&frame);
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        ISimable* car = player->GetSimable();
        if (car == nullptr) continue;
        UMath::Matrix4 m;
        car->GetTransform(m);
        bMatrix4 sim;
        std::memcpy(static_cast<void*>(&sim), &m, sizeof sim);
        bConvertFromVesk(frame, sim);
        break;
    }
    mPlaybackDataSet = false;
    mPlaybackTake.SetData(take, 0.0f);
    const KIVChannel& main = mPlaybackTake.Channels[eKIV_CHANNEL_MAIN];
    for (int i = 0; i < main.GetNumIntervals(); ++i) {
        // Only intervals with both points in car space are tested, because the car's matrix would
        // misplace any others.
        if (mPlaybackTake.GetValueInt(eKIV_SPACE_EYE, i) != eKIV_SPACE_CAR ||
            mPlaybackTake.GetValueInt(eKIV_SPACE_LOOK, i) != eKIV_SPACE_CAR)
            continue;
        const int k = main.GetKeyIndex(i);
        const bVector4 eyeCar(mPlaybackTake.GetValueFloat(eKIV_EYE_X, k), mPlaybackTake.GetValueFloat(eKIV_EYE_Y, k),
                              mPlaybackTake.GetValueFloat(eKIV_EYE_Z, k), 1.0f);
        const bVector4 lookCar(mPlaybackTake.GetValueFloat(eKIV_LOOK_X, k), mPlaybackTake.GetValueFloat(eKIV_LOOK_Y, k),
                               mPlaybackTake.GetValueFloat(eKIV_LOOK_Z, k), 1.0f);
        bVector4 eye;
        bVector4 look;
        bMulMatrix(&eye, &frame, &eyeCar);
        bMulMatrix(&look, &frame, &lookCar);
        bVector3 a;
        bVector3 b;
        // The keys and the frame use render axes while the collision query uses simulation axes,
        // so both points are converted back.
        bConvertToVesk(a, bVector3(eye.x, eye.y, eye.z));
        bConvertToVesk(b, bVector3(look.x, look.y, look.z));
        const UMath::Vector4 segment[2] = {{a.x, a.y, a.z, 1.0f}, {b.x, b.y, b.z, 1.0f}};
        WCollisionMgr mgr(0, 3);
        WCollisionMgr::WorldCollisionInfo info;
        if (mgr.CheckHitWorld(segment, info, 3) != 0) return true;
    }
    return false;
}
