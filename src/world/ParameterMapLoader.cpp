// Loading and unloading the region's parameter maps. The maps come from a
// file: each part of a layer is checked against what the layer's header says
// and against its chunk, and a part that does not fit is left out with a
// message naming the layer, so the layer reads set 0 or nothing there.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "world/ParameterMaps.h"
#include "world/TrackChunkByteOrder.h"
#include "world/TrackChunkWalk.h"
#include "world/WorldChunkLoaders.h"

// Swaps without asking whether the host needs it, so Load calls it only under
// kTrackChunksNeedSwap, once for each node.
void ParameterMapQuad16::DoEndianSwap()
{
    bEndianSwap16(&Child0);
    bEndianSwap16(&Child1);
    bEndianSwap16(&Child2);
    bEndianSwap16(&Child3);
}

namespace {

// The parts are read in place through pointers to 32-bit values, so the low two address bits must
// be zero: an address ending in 6 leaves 2 and fails.
bool Aligned4(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 3u) == 0; }

void LeaveOut(const ParameterMapLayer* layer, bChunk* sub, const char* why)
{
    OSReport("Parameter map layer 0x%08x: chunk 0x%08x left out: %s\n", layer->GetNameHash(), sub->GetID(), why);
}

// Every parent names children inside the tree, none of them the root.
template <typename Quad>
bool ChildrenInTree(const Quad* nodes, int count)
{
    // Child0 of 0 marks a leaf, which is possible because the root, node 0, is nobody's child. A
    // leaf's Child1 is a set index, not a node, and is bounded later in GetParameterData. In a
    // tree of 5 nodes, children 1 to 4 pass and 5 fails.
    for (int i = 0; i < count; ++i) {
        const Quad& n = nodes[i];
        if (n.Child0 == 0) continue;
        for (int c : {n.Child0, n.Child1, n.Child2, n.Child3})
            if (c <= 0 || c >= count) return false;
    }
    return true;
}

// The fields read as 32-bit values lie inside a set.
bool FieldsInsideSet(const ParameterMapLayer* layer)
{
    // Only float and int fields are held to the set's size. A negative offset passes here, since
    // the swap loop and ReadableOffset both treat such a field as absent. With sets of 12 bytes,
    // offset 8 passes and 9 does not.
    for (int f = 0; f < layer->GetNumberOfFields(); ++f) {
        const int type = layer->FieldTypes[f];
        const int offset = layer->FieldOffsets[f];
        if ((type == PARAMETER_FIELD_FLOAT || type == PARAMETER_FIELD_INT) && offset >= 0 &&
            offset > layer->GetSizeOfParameterSet() - 4)
            return false;
    }
    return true;
}

bool ExactSize(bChunk* sub, int count, int record)
{
    // The product is taken in 64 bits because 65536 * 65536 would not fit in 32. The size has to
    // match exactly; spare bytes are refused as well.
    return count >= 0 && record >= 0 && static_cast<int64_t>(count) * record == sub->GetSize() &&
           Aligned4(sub->GetData());
}

}  // namespace

void ParameterMapLayer::Load(bChunk* layer_chunk)
{
    // Parts depend on order: the header first, then both field lists, then the data, while the
    // quad trees need only the header. What is accepted is used in place, so the chunk has to
    // outlive the layer's pointers. A part left out leaves its pointer null, which the readers
    // test for.
    for (bChunk* sub = layer_chunk->GetFirstChunk(); sub != layer_chunk->GetLastChunk(); sub = sub->GetNext()) {
        const unsigned int id = sub->GetID();
        if (id == kParameterMapHeaderChunk) {
            // A later header starts the layer again.
            Header = nullptr;
            FieldTypes = FieldOffsets = nullptr;
            ParameterData = nullptr;
            QuadData8 = nullptr;
            QuadData16 = nullptr;
            if (sub->GetSize() < static_cast<int>(sizeof(ParameterMapLayerHeader)) || !Aligned4(sub->GetData())) {
                LeaveOut(this, sub, "header cut short");
                continue;
            }
            auto* h = reinterpret_cast<ParameterMapLayerHeader*>(sub->GetData());
            // The nine words are swapped before the counts are tested, since a count in file order
            // would be meaningless.
            for (int i = 0; i < 9; ++i) TrackChunkSwap32(reinterpret_cast<u32*>(h) + i);
            if (h->NumberOfQuadNodes < 0 || h->NumberOfParameterSets < 0 || h->SizeOfParameterSet < 0 ||
                h->NumberOfFields < 0) {
                LeaveOut(this, sub, "negative count in the header");
                continue;
            }
            // Set only after the checks, so that a refused header leaves Header null and the parts
            // after it are skipped.
            Header = h;
        } else if (Header == nullptr) {
            continue;
        } else if (id == kParameterMapFieldTypesChunk || id == kParameterMapFieldOffsetsChunk) {
            // The data was checked against the fields it came after.
            if (ParameterData != nullptr) {
                LeaveOut(this, sub, "field list after the data");
                continue;
            }
            if (!ExactSize(sub, Header->NumberOfFields, 4)) {
                LeaveOut(this, sub, "size does not match the field count");
                continue;
            }
            int* values = reinterpret_cast<int*>(sub->GetData());
            for (int i = 0; i < Header->NumberOfFields; ++i) TrackChunkSwap32(&values[i]);
            (id == kParameterMapFieldTypesChunk ? FieldTypes : FieldOffsets) = values;
        } else if (id == kParameterMapDataChunk) {
            // The data can't be taken without both lists, because the types and offsets decide
            // which of its bytes are swapped.
            if (FieldTypes == nullptr || FieldOffsets == nullptr) continue;
            if (!ExactSize(sub, Header->NumberOfParameterSets, Header->SizeOfParameterSet)) {
                LeaveOut(this, sub, "size does not match the sets");
                continue;
            }
            if (!FieldsInsideSet(this)) {
                LeaveOut(this, sub, "a field lies outside its set");
                continue;
            }
            ParameterData = reinterpret_cast<unsigned char*>(sub->GetData());
            // A set is swapped field by field, and bytes that belong to no float or int field stay
            // as they are. With sets of 12 bytes, the field at offset 4 of set 2 lies at byte 2 *
            // 12 + 4 = 28.
            for (int s = 0; s < Header->NumberOfParameterSets; ++s)
                for (int f = 0; f < Header->NumberOfFields; ++f)
                    if ((FieldTypes[f] == PARAMETER_FIELD_FLOAT || FieldTypes[f] == PARAMETER_FIELD_INT) &&
                        FieldOffsets[f] >= 0)
                        TrackChunkSwap32(ParameterData + s * Header->SizeOfParameterSet + FieldOffsets[f]);
        } else if (id == kParameterMapQuad8Chunk) {
            auto* nodes = reinterpret_cast<ParameterMapQuad8*>(sub->GetData());
            // The size test stands first so that ChildrenInTree reads only nodes the chunk holds.
            // An empty tree is left out because a look-up starts by reading node 0.
            if (!ExactSize(sub, Header->NumberOfQuadNodes, 4) || Header->NumberOfQuadNodes == 0 ||
                !ChildrenInTree(nodes, Header->NumberOfQuadNodes)) {
                LeaveOut(this, sub, "8-bit quad tree does not fit its node count or names a node outside it");
                continue;
            }
            QuadData8 = nodes;
        } else if (id == kParameterMapQuad16Chunk) {
            auto* nodes = reinterpret_cast<ParameterMapQuad16*>(sub->GetData());
            if (!ExactSize(sub, Header->NumberOfQuadNodes, 8) || Header->NumberOfQuadNodes == 0) {
                LeaveOut(this, sub, "16-bit quad tree does not match the node count");
                continue;
            }
            // Swapping has to follow the size check, which bounds the loop, and precede the child
            // check, which compares indices in host order.
            if constexpr (kTrackChunksNeedSwap)
                for (int i = 0; i < Header->NumberOfQuadNodes; ++i) nodes[i].DoEndianSwap();
            if (!ChildrenInTree(nodes, Header->NumberOfQuadNodes)) {
                LeaveOut(this, sub, "16-bit quad tree names a node outside it");
                continue;
            }
            QuadData16 = nodes;
        }
    }
}

int LoaderParameterMaps(bChunk* chunk)
{
    if (chunk->GetID() != kParameterMapsChunk) return 0;
    if (!TrackSubChunksFit(chunk, "Parameter maps")) return 1;
    ParameterMapsManager& manager = GetParameterMapsManager();
    for (bChunk* sub = chunk->GetFirstChunk(); sub != chunk->GetLastChunk(); sub = sub->GetNext()) {
        // The container holds layers only; anything else is passed over.
        if (sub->GetID() != kParameterMapLayerChunk || !TrackSubChunksFit(sub, "Parameter map layer")) continue;
        // The layer is listed even if some of its parts were left out. The manager's list owns it
        // from here on, and UnloadAllLayers deletes it.
        auto* layer = new ParameterMapLayer;
        layer->Load(sub);
        manager.ParameterMapLayers.AddTail(layer);
    }
    // Bind the waiting accessors; one that finds no layer waits again at the front.
    DumpAutoParameterAccessorsList();
    bList& waiting = GetAutoParameterAccessors();
    bNode* next = nullptr;
    for (bNode* n = waiting.GetHead(); n != waiting.EndOfList(); n = next) {
        // Taken before the accessor moves, because Unlink makes its links point to itself. An
        // accessor put back goes to the head, behind the walk, so it is tried once per load and
        // the loop ends.
        next = n->GetNext();
        auto* accessor = static_cast<ParameterAccessor*>(n);
        if (accessor->AutoAttachLayerNamehash == 0) continue;
        // The accessor must be out of the waiting list before it joins another, as its one pair of
        // links serves both. SetLayer unlinks again, which does nothing by then.
        accessor->Unlink();
        if (!manager.GetDataForLayer(accessor->AutoAttachLayerNamehash, accessor, 0)) {
            OSReport("ERROR: Could not find parameter map layer data!  You may have to rebuild the current region.\n");
            waiting.AddHead(accessor);
        }
    }
    DumpAutoParameterAccessorsList();
    return 1;
}

int UnloaderParameterMaps(bChunk* chunk)
{
    if (chunk->GetID() != kParameterMapsChunk) return 0;
    // Drops every layer the manager holds, whichever container it came from.
    GetParameterMapsManager().UnloadAllLayers();
    return 1;
}
