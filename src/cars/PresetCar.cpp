// Preset cars and preset skins: loaded from their chunks, found by name.
#include "cars/PresetCar.h"

#include <cstdint>
#include <cstring>

#include "core/chunk/bChunkByteOrder.h"
#include "cars/CarChunkLoaders.h"
#include "core/DataError.h"
#include "frontend/feng/FEHash.h"

// Turns the raw bytes of preset chunks into two searchable lists without copying a record: each
// loader byte-swaps the records where they lie and links them in place. The lists therefore point
// into chunk memory, and an unloader has to run before that memory goes away. Loaders and
// unloaders return 1 for a chunk with their own id and 0 for another one, which they leave
// untouched. The finders walk the lists and hash the stored names as they go.
bChunkRecordList<PresetCar> PresetCarList;
bChunkRecordList<PresetSkin> PresetSkinList;

void CarPaintPartRecordPacked::EndianSwap()
{
    bChunkSwap32(&group);
    bChunkSwap32(&hue);
    bChunkSwap32(&saturation);
    bChunkSwap32(&variance);
}

// The transform's rotation, shear and scales and a colour's saturation and brightness are single
// bytes, so they have no order to swap.
void VinylLayer::EndianSwap()
{
    bChunkSwap32(&vinylPartNameHash);
    bChunkSwap16(&transform.translationX);
    bChunkSwap16(&transform.translationY);
    for (VinylColor& c : colors) bChunkSwap32(&c.huePartNameHash);
}

// Called by LoadPresets before the record is linked. The names, validity flags and pose values are
// bytes and stay as they are; a new field wider than a byte needs its own swap here.
void PresetCar::EndianSwap()
{
    for (int& h : PartNameHashes) bChunkSwap32(&h);
    bChunkSwap64(&VehicleKey);
    bChunkSwap64(&FEKey);
    bChunkSwap32(&PhysicsLevel);
    bChunkSwap32(&FilterBits);
    for (CarPaintPartRecordPacked& p : customPaints) p.EndianSwap();
    for (VinylLayer& l : VinylLayers) l.EndianSwap();
}

void PresetSkin::EndianSwap()
{
    BodyPaint.EndianSwap();
    VectorVinyl.EndianSwap();
    bChunkSwap32(&PrecompVinyl);
}

namespace {

// The chunk's records, refused unless they tile it on a 4-byte boundary.
template <typename T>
T* PresetRecords(bChunk* chunk, int* count)
{
    char* data = chunk->GetData();
    // A chunk of 312 bytes holds three 104-byte skins, while 300 bytes would leave 92 over and is
    // reported.
    if ((reinterpret_cast<uintptr_t>(data) & 3u) != 0 || chunk->GetSize() % static_cast<int>(sizeof(T)) != 0)
        bDataErrorInChunk(bDataFileBeingLoaded(), chunk->GetID(), "the chunk's %d bytes are not whole records of %d",
                          chunk->GetSize(), int(sizeof(T)));
    *count = chunk->GetSize() / static_cast<int>(sizeof(T));
    return reinterpret_cast<T*>(data);
}

// A name field read only within its bytes.
template <size_t N>
unsigned int NameHash(const char (&name)[N])
{
    // The extra zero byte ends a name that fills all N bytes.
    char text[N + 1] = {};
    std::memcpy(text, name, N);
    return FEHashUpper(text);
}

// Unlinks the records of one chunk only: other chunks' presets stay.
template <typename T>
void UnlinkChunkRecords(bTList<T>& list, bChunk* chunk)
{
    const char* begin = chunk->GetData();
    const char* end = begin + chunk->GetSize();
    for (T* p = list.GetHead(); p != list.EndOfList();) {
        // Read before Remove, which takes p out of the chain the loop is following.
        T* next = p->GetNext();
        const char* at = reinterpret_cast<const char*>(p);
        if (at >= begin && at < end) list.Remove(p);
        p = next;
    }
}

}  // namespace

namespace {
// Links a preset chunk's records into their list.
template <typename T>
int LoadPresets(bChunk* chunk, unsigned int id, bTList<T>& list)
{
    if (chunk->GetID() != id) return 0;
    int n = 0;
    T* records = PresetRecords<T>(chunk, &n);
    for (int i = 0; i < n; ++i) {
        records[i].EndianSwap();
        list.AddTail(&records[i]);
    }
    return 1;
}

template <typename T>
int UnloadPresets(bChunk* chunk, unsigned int id, bTList<T>& list)
{
    if (chunk->GetID() != id) return 0;
    UnlinkChunkRecords(list, chunk);
    return 1;
}
}  // namespace

int LoaderFEPresetCars(bChunk* chunk) { return LoadPresets(chunk, BCHUNK_FE_PRESET_CARS, PresetCarList); }
int UnloaderFEPresetCars(bChunk* chunk) { return UnloadPresets(chunk, BCHUNK_FE_PRESET_CARS, PresetCarList); }
int LoaderFEPresetSkins(bChunk* chunk) { return LoadPresets(chunk, BCHUNK_FE_PRESET_SKINS, PresetSkinList); }
int UnloaderFEPresetSkins(bChunk* chunk) { return UnloadPresets(chunk, BCHUNK_FE_PRESET_SKINS, PresetSkinList); }

PresetCar* FindFEPresetCar(unsigned int hash)
{
    // Records are linked at the tail, so of two presets with one name the one loaded first is
    // found.
    for (PresetCar* p = PresetCarList.GetHead(); p != PresetCarList.EndOfList(); p = p->GetNext())
        if (NameHash(p->PresetName) == hash) return p;
    return nullptr;
}

PresetSkin* FindFEPresetSkin(unsigned int hash)
{
    for (PresetSkin* p = PresetSkinList.GetHead(); p != PresetSkinList.EndOfList(); p = p->GetNext())
        if (NameHash(p->PresetName) == hash) return p;
    return nullptr;
}
