// Registering event-sequence data: the chunk loaders, the engine-definition
// table and the name dictionary of the loaded string tables.
#include <cstring>
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "core/tagged/CarpSection.h"
#include "events/EventSeqCheck.h"
#include "events/EventSequencer.h"
#include "events/EventSequencerEngine.h"
#include "events/EventSysData.h"

namespace EventSequencer {

using EventSys::Hash32;
using EventSys::Pipe::MakeTag;
using namespace EventSys::Data;

namespace {

// Takes event-sequence images from chunks into the engine table and out again. The loader finds
// each sequence chunk and passes its payload to RegisterEngines, which deserializes, checks and
// resolves the image before an engine or text enters the tables; unloading walks the same records
// to remove them. The tables point into the image, so it must stay in memory until
// UnregisterEngines has run. Two bits in the chunk header carry the outcome of loading over to
// unloading.
constexpr uint32_t kEngineType = MakeTag('e', 'E', ' ', ' ');
constexpr uint32_t kStringsTag = MakeTag('S', 't', 'r', 's');

const EventSeqEngine* EngineRecord(const EventSys::Pipe::Group* root, uint32_t index)
{
    return static_cast<const EventSeqEngine*>(root->DataLocateFirst(kEngineType, index, index)->GetDataConst());
}

// Calls f(text) for each text of the root's consecutive string tables.
template <class F>
void ForEachText(const EventSys::Pipe::Group* root, F f)
{
    for (const EventSys::Pipe::Data* d = root->DataLocateTag(kStringsTag); d != root->DataEnd() && d->fTag == kStringsTag;
         ++d) {
        const char* text = static_cast<const char*>(d->GetDataConst());
        const char* end = text + d->DataSize();
        while (text < end) {
            f(text);
            // Texts lie end to end, each with its closing zero byte. A 5-byte table with "ab" and
            // "c" calls f at offsets 0 and 3, and the walk ends at 5.
            text += std::strlen(text) + 1;
        }
    }
}

}  // namespace

const EventSeqEngine* FindEngineData(Hash32 name)
{
    if (gEngineData == nullptr)
        return nullptr;
    auto iter = gEngineData->find(name.Value);
    return iter != gEngineData->end() ? iter->second : nullptr;
}

int RegisterEngines(void* image, unsigned int size)
{
    bAssertMsg(Exists(), "EventSys: Sequencers not available, see EventSys::Init");
    const EventSys::Pipe::Group* root = EventSys::Pipe::Group::Deserialize(image, size, true);
    if (root == nullptr)
        return -1;
    // Must stand between Deserialize and ResolveTagReferences: the check needs resolved offsets,
    // and the resolvers find their words through the counts tested here.
    const EventSeqCheckResult check = CheckEventSequenceImage(root);
    if (check.error != nullptr) {
        bReleasePrintf("EventSys: event sequence data of engine \"%s\" rejected: %s (record 0x%08x)\n",
                       FirstEngineName(root), check.error, check.tag);
        // Nothing has entered the tables yet, so there is nothing to undo. LoadSequence takes a
        // negative result as a refusal.
        return -1;
    }
    ResolveTagReferences(root, 0);

    const uint32_t n = root->DataCountType(kEngineType);
    for (uint32_t i = 0; i < n; ++i) {
        const EventSeqEngine* engine = EngineRecord(root, i);
        // Version 10203 gives major 1 here and minor 2 below; the revision, 3, is not compared.
        bAssertMsg((engine->mVersion / 10000) % 100 == kEventSeqMajorVersion,
                   "EventSys: event sequence data major version mismatch");
        bAssertMsg((engine->mVersion / 100) % 100 == kEventSeqMinorVersion,
                   "EventSys: event sequence data minor version mismatch");
        // The name is a readable pointer only after ResolveTagReferences, so engines cannot be
        // entered earlier.
        const Hash32 name(engine->mName);
        bAssertMsg(gEngineData->find(name.Value) == gEngineData->end(),
                   "ERROR: duplicate event sequence engine name: \"%s\"", engine->mName);
        gEngineData->emplace(name.Value, engine);
    }
    // The dictionary keeps the address of each text in the image. Equal texts from two images
    // become two entries under one key.
    if (gDictionary != nullptr)
        ForEachText(root, [](const char* text) { gDictionary->emplace(Hash32(text).Value, text); });
    return int(n);
}

int UnregisterEngines(const void* image)
{
    bAssertMsg(Exists(), "EventSys: Sequencers not available, see EventSys::Init");
    const EventSys::Pipe::Group* root = static_cast<const EventSys::Pipe::Group*>(image);
    const uint32_t n = root->DataCountType(kEngineType);
    for (uint32_t i = 0; i < n; ++i) {
        const EventSeqEngine* engine = EngineRecord(root, i);
        // Instances can outlive their definition: Unload makes them let go of the record, but they
        // stay in the list until Release.
        for (const InstanceMap::Node& node : gInstanceMap->mList)
            if (node.Ref->GetData() == engine)
                node.Ref->Unload();
        const Hash32 name(engine->mName);
        auto iter = gEngineData->find(name.Value);
        bAssertMsg(iter != gEngineData->end() && iter->second == engine, "( (*gEngineData)[nameHash] == data)");
        gEngineData->erase(iter);
    }
    if (gDictionary != nullptr)
        ForEachText(root, [](const char* text) {
            auto range = gDictionary->equal_range(Hash32(text).Value);
            auto iter = range.first;
            // Compares addresses, not characters. Entries under the same key may belong to another
            // image, and only the one pointing into this image may go.
            while (iter != range.second && iter->second != text)
                ++iter;
            bAssertMsg(iter != range.second, "EventSys::Dictionary::Remove  corrupt dictionary");
            gDictionary->erase(iter);
        });
    return int(n);
}

}  // namespace EventSequencer

namespace {

constexpr unsigned int kSequenceContainerId = 0x8003B810u;
constexpr unsigned int kSequenceChunkId = 0x0003B811u;
// Our own mark in the header flags: the data was refused and registered nothing.
constexpr int kCarpFlagRefused = 0x2;

bChunkCarpHeader* SequenceHeader(bChunk* chunk)
{
    // Asks for room for the header and at least as many bytes again, so the payload size that
    // LoadSequence computes is above zero.
    if (chunk->GetSize() < 0 || chunk->GetAlignedSize(16) < int(2 * sizeof(bChunkCarpHeader))) {
        bReleasePrintf("EventSys: event sequence chunk of %d bytes is too small\n", chunk->GetSize());
        return nullptr;
    }
    return reinterpret_cast<bChunkCarpHeader*>(chunk->GetAlignedData(16));
}

void LoadSequence(bChunk* chunk)
{
    bChunkCarpHeader* header = SequenceHeader(chunk);
    if (header == nullptr)
        return;
    // Bit 1 marks a header that has already been through loading; without this test a second load
    // would swap it back.
    if ((header->mFlags & 1) == 0 && !CARP::kCarpHeaderInPlatformOrder)
        header->PlatformEndianSwap();
    const int size = chunk->GetAlignedSize(16) - int(sizeof(bChunkCarpHeader));
    if (EventSequencer::RegisterEngines(header + 1, unsigned(size)) < 0)
        header->mFlags |= kCarpFlagRefused;
    // Set for a refused image as well, so that unloading it passes the assertion in
    // UnloadSequence; the refused bit then keeps it from removing engines that were not
    // registered.
    header->mFlags |= 1;
}

void UnloadSequence(bChunk* chunk)
{
    bChunkCarpHeader* header = SequenceHeader(chunk);
    if (header == nullptr)
        return;
    bAssertMsg((header->mFlags & 1) != 0, "EventSys: event sequence chunk unloaded before it was loaded");
    if ((header->mFlags & kCarpFlagRefused) == 0)
        EventSequencer::UnregisterEngines(header + 1);
}

// A sequence chunk, or each sub-chunk of a container (all must be sequence
// chunks); 0 for other chunks.
int ForEachSequence(bChunk* chunk, void (*f)(bChunk*))
{
    if (chunk->GetID() == kSequenceChunkId) {
        f(chunk);
        return 1;
    }
    if (chunk->GetID() != kSequenceContainerId)
        return 0;
    char* const end = reinterpret_cast<char*>(chunk->GetNext());
    for (char* at = reinterpret_cast<char*>(chunk->GetFirstChunk()); at < end;) {
        bChunk* sub = reinterpret_cast<bChunk*>(at);
        // The order matters: the 8 header bytes must lie inside the container before GetSize may
        // read them. With 20 bytes left, a sub-chunk may have a size of at most 12.
        if (end - at < 8 || sub->GetSize() < 0 || sub->GetSize() > end - at - 8) {
            bReleasePrintf("EventSys: event sequence container 0x%08x: a sub-chunk leaves it\n", chunk->GetID());
            // The container still counts as handled, and the sub-chunks before this one have
            // already been passed to f.
            return 1;
        }
        bAssertMsg(sub->GetID() == kSequenceChunkId, "EventSys: event sequence container holds chunk 0x%08X",
                   sub->GetID());
        f(sub);
        at = reinterpret_cast<char*>(sub->GetNext());
    }
    return 1;
}

}  // namespace

int LoaderEventSequence(bChunk* chunk) { return ForEachSequence(chunk, LoadSequence); }
int UnloaderEventSequence(bChunk* chunk) { return ForEachSequence(chunk, UnloadSequence); }
