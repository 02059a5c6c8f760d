// World-animation chunk handlers: section headers, library trees and the
// trees of a section, built into the pool; and the per-frame update.
#include "anim/WorldAnimLoader.h"

#include "anim/AnimChunkLoaders.h"
#include "anim/WorldAnims.h"
#include "core/CallLog.h"
#include "core/DataError.h"
#include "core/chunk/bChunkLoader.h"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "main/ChunkLoaders.h"
#include "sound/world/AudioWorldAnim.h"

// Turns the world-animation chunks of a track section into live trees, and takes them down again.
// A header chunk sets the section that the tree chunks after it belong to. Trees of a library
// section are only gathered into g_LibAnimTreeArray; a tree of another section is gathered into
// one static tree, linked to its parents and library trees, checked, and then built in
// g_WorldAnimTrees. A library therefore has to be loaded before the sections that instance it.
// Unloading goes by the header chunk alone.
int AnimCfg_DisableWorldAnimations = 0;
SWorldAnimTree* g_LibAnimTreeArray = nullptr;
BBGAnimHeader g_header = {};

bChunkLoader gWorldAnimLoader_Hookup1(BCHUNK_VELD_BBGANIM_HEADER, WorldAnimLoader, WorldAnimUnLoader);
bChunkLoader gWorldAnimLoader_Hookup2(BCHUNK_VELD_BBGANIM_KEYFRAMES, WorldAnimLoader, WorldAnimUnLoader);
bChunkLoader gWorldAnimLoader_Hookup3(BCHUNK_VELD_BBGANIM_NODE, WorldAnimLoader, WorldAnimUnLoader);
bChunkLoader gWorldAnimLoader_Hookup4(BCHUNK_VELD_BBGANIM_TREE, WorldAnimLoader, WorldAnimUnLoader);
bChunkLoader gWorldAnimLoader_Hookup5(BCHUNK_VELD_BBGANIM_ENDPACKHEADER, WorldAnimLoader, WorldAnimUnLoader);

namespace {

// The section whose trees are loading, and the next library tree to fill.
BBGAnimHeader sSectionHeader = {};
// Counts up with each library tree and goes back to 0 at every header chunk, so trees land in the
// array in chunk order.
int sLibTreeIndex = 0;
// Scratch for one tree at a time; GatherTree clears it first, so no pointer is carried over from
// the tree before.
SWorldAnimTree sStaticTree;

// For an array the caller passes the byte count of the whole, as GatherTree does for key frames.
template <typename Record>
Record* RecordOf(bChunk* chunk, int bytes = sizeof(Record))
{
    return reinterpret_cast<Record*>(AnimChunkRecord(chunk, bytes));
}

void LoadHeader(bChunk* chunk)
{
    sLibTreeIndex = 0;
    sSectionHeader = *RecordOf<BBGAnimHeader>(chunk);
    // Stored little-endian, as this platform is: nothing to turn.
    if (!IsWorldAnimLibrarySection(sSectionHeader.mSectionNumber)) return;
    // One pointer holds the library, so a second one is refused until WorldAnimUnLoader has freed
    // the first.
    if (g_LibAnimTreeArray)
        bDataErrorInChunk(nullptr, chunk->GetID(), "a second library section %u while one is loaded",
                          sSectionHeader.mSectionNumber);
    if (sSectionHeader.mNumTrees > WorldAnimTreePool::kMaxTrees)
        bDataErrorInChunk(nullptr, chunk->GetID(), "library section %u counts %u trees; at most %d",
                          sSectionHeader.mSectionNumber, sSectionHeader.mNumTrees, WorldAnimTreePool::kMaxTrees);
    // The extra element stays empty, since LoadTree refuses a tree once sLibTreeIndex reaches
    // mNumTrees: with a count of 3, indices 0 to 2 are filled and a fourth tree is an error.
    g_LibAnimTreeArray = new (kMemCategory_Anim, "SWorldAnimTree", 0) SWorldAnimTree[sSectionHeader.mNumTrees + 1];
    // Kept apart from sSectionHeader, which the next section's header overwrites, because LinkTree
    // still needs the library's tree count then.
    g_header = sSectionHeader;
}

// The chunk after `chunk`, refused when the loaded chunks end first.
bChunk* NextSibling(bChunk* chunk, bChunk* tree)
{
    bChunk* next = chunk->GetNext();
    const char* end = LoadingChunksEnd();
    // The whole chunk header has to fit, since the caller reads the ID next. A null end is refused
    // too, so the walk can't run on without a limit.
    if (!end || reinterpret_cast<const char*>(next) + sizeof(bChunk) > end)
        bDataErrorInChunk(nullptr, tree->GetID(), "a world-animation tree of section %u ends without its end chunk",
                          sSectionHeader.mSectionNumber);
    return next;
}

void RefuseTreeSize(bChunk* tree, long nodes)
{
    bDataErrorInChunk(nullptr, tree->GetID(), "a world-animation tree of %ld nodes in section %u; at most %d", nodes,
                      sSectionHeader.mSectionNumber, kWorldAnimMaxNodes);
}

// Reads a tree's node, key and end chunks into `tree`.
void GatherTree(bChunk* chunk, SWorldAnimTree& tree)
{
    const u32 count = *RecordOf<u32>(chunk);
    // Compared as unsigned, so a count with its top bit set is refused here and can't turn
    // negative in the cast below.
    if (count > static_cast<u32>(kWorldAnimMaxNodes)) RefuseTreeSize(chunk, count);
    tree = SWorldAnimTree();
    tree.m_NumOfNodes = static_cast<int>(count);
    bChunk* at = chunk;
    for (u32 i = 0; i < count; ++i) {
        at = NextSibling(at, chunk);
        if (at->GetID() != BCHUNK_VELD_BBGANIM_NODE) continue;
        WorldAnimRTNode* node = RecordOf<WorldAnimRTNode>(at);
        if (node->mNumKeys < 0)
            bDataErrorInChunk(nullptr, at->GetID(), "a node of section %u with %d keys", sSectionHeader.mSectionNumber,
                              node->mNumKeys);
        tree.m_NodePtrArray[i] = node;
        // Instances and parent-linked nodes can carry a key count without a key chunk of their
        // own, so no chunk is consumed for them.
        if (!node->HasOwnKeys()) continue;
        at = NextSibling(at, chunk);
        if (at->GetID() != BCHUNK_VELD_BBGANIM_KEYFRAMES)
            bDataErrorInChunk(nullptr, at->GetID(), "a keyed node of section %u is not followed by its key frames",
                              sSectionHeader.mSectionNumber);
        // Bounds the product below: 2^24 keys of 64 bytes are 2^30 bytes, which still fits an int.
        if (node->mNumKeys > (1 << 24)) bDataErrorInChunk(nullptr, at->GetID(), "%d key frames", node->mNumKeys);
        tree.m_pKeyArray[i] = RecordOf<bMatrix4>(at, node->mNumKeys * kWorldAnimKeyBytes);
    }
    // A tree with more nodes than its count shows up here, as the next chunk is then a node and
    // not the end.
    at = NextSibling(at, chunk);
    if (at->GetID() != BCHUNK_VELD_BBGANIM_ENDPACKHEADER)
        bDataErrorInChunk(nullptr, at->GetID(), "chunk->GetID() == BCHUNK_VELD_BBGANIM_ENDPACKHEADER");
}

// Instance and parent-linked nodes take their rotation, and keys or library
// nodes, from where they are linked.
void LinkTree(bChunk* chunk, SWorldAnimTree& tree)
{
    const int own = tree.m_NumOfNodes;
    int appended = 0;
    for (int t = 0; t < own; ++t) {
        WorldAnimRTNode* node = tree.m_NodePtrArray[t];
        if (!node) continue;
        if (node->properties_and_flags & kWorldAnimNode_LibraryInstance) {
            // g_header keeps its count after the library is unloaded, so the pointer decides
            // whether there are trees to search.
            const int libTrees = g_LibAnimTreeArray ? static_cast<int>(g_header.mNumTrees) : 0;
            for (int l = 0; l < libTrees; ++l) {
                SWorldAnimTree& lib = g_LibAnimTreeArray[l];
                WorldAnimRTNode* root = lib.m_NumOfNodes > 0 ? lib.m_NodePtrArray[0] : nullptr;
                // A library tree is known by its first node's mesh name, which may match either
                // loda_hash or lodb_hash of the instance.
                if (!root || (root->MeshNameHash != node->loda_hash && root->MeshNameHash != node->lodb_hash)) continue;
                node->RotateSpeedX = root->RotateSpeedX;
                node->RotateSpeedY = root->RotateSpeedY;
                node->RotateSpeedZ = root->RotateSpeedZ;
                node->ShiftAngle = root->ShiftAngle;
                // The library root is not appended, as the instance node stands in its place: 1
                // own node and a library tree of 4 give 1 + 0 + 4 - 1 = 4 nodes. The test comes
                // before the copy so that the arrays can't overrun.
                if (own + appended + lib.m_NumOfNodes - 1 > kWorldAnimMaxNodes)
                    RefuseTreeSize(chunk, own + appended + lib.m_NumOfNodes - 1);
                for (int n = 1; n < lib.m_NumOfNodes; ++n) {
                    tree.m_NodePtrArray[own + appended] = lib.m_NodePtrArray[n];
                    tree.m_pKeyArray[own + appended] = lib.m_pKeyArray[n];
                    ++appended;
                }
                // The first match wins; without one the node keeps its own values.
                break;
            }
        } else if ((node->properties_and_flags & kWorldAnimNode_ParentLinked) && node->ParentNameHash != 0) {
            const u32 parent = node->parent_and_delays & 0xFF;
            // kWorldAnimNoParent is 255 and own is at most 8, so a linked node without a parent is
            // refused here as well.
            if (static_cast<int>(parent) >= own || !tree.m_NodePtrArray[parent])
                bDataErrorInChunk(nullptr, chunk->GetID(), "a node of section %u is linked to node %u of %d",
                                  sSectionHeader.mSectionNumber, parent, own);
            const WorldAnimRTNode* source = tree.m_NodePtrArray[parent];
            // The parent's key array holds only the parent's keys.
            if (tree.m_pKeyArray[parent] && node->mNumKeys > source->mNumKeys)
                bDataErrorInChunk(nullptr, chunk->GetID(), "a node of section %u plays %d keys of its parent's %d",
                                  sSectionHeader.mSectionNumber, node->mNumKeys, source->mNumKeys);
            node->RotateSpeedX = source->RotateSpeedX;
            node->RotateSpeedY = source->RotateSpeedY;
            node->RotateSpeedZ = source->RotateSpeedZ;
            node->ShiftAngle = source->ShiftAngle;
            // Nodes are linked in ascending order, so a parent that took its keys from its own
            // parent can pass them on: with 1 linked to 0 and 2 linked to 1, node 2 ends up with
            // node 0's array.
            tree.m_pKeyArray[t] = tree.m_pKeyArray[parent];
        }
    }
    tree.m_NumOfNodes = own + appended;
}

// Every node is present and names a parent before it (or none).
void CheckTreeNodes(bChunk* chunk, const SWorldAnimTree& tree)
{
    for (int i = 0; i < tree.m_NumOfNodes; ++i) {
        const WorldAnimRTNode* node = tree.m_NodePtrArray[i];
        if (!node)
            bDataErrorInChunk(nullptr, chunk->GetID(), "node %d of a tree in section %u is missing", i,
                              sSectionHeader.mSectionNumber);
        const u32 parent = node->parent_and_delays & 0xFF;
        // A parent index below the node's own rules out loops. Appended library nodes are held to
        // it too, by their place in the finished tree.
        if (parent != kWorldAnimNoParent && static_cast<int>(parent) >= i)
            bDataErrorInChunk(nullptr, chunk->GetID(), "node %d of a tree in section %u names parent %u", i,
                              sSectionHeader.mSectionNumber, parent);
    }
}

void LoadTree(bChunk* chunk)
{
    const bool library = IsWorldAnimLibrarySection(sSectionHeader.mSectionNumber);
    if (library) {
        if (!g_LibAnimTreeArray || sLibTreeIndex >= static_cast<int>(g_header.mNumTrees))
            bDataErrorInChunk(nullptr, chunk->GetID(), "library section %u holds more trees than its header counts",
                              sSectionHeader.mSectionNumber);
        GatherTree(chunk, g_LibAnimTreeArray[sLibTreeIndex++]);
        return;
    }
    GatherTree(chunk, sStaticTree);
    // Linking comes before the check, which has to see the appended nodes, and before
    // AllocateTree, which needs the final count.
    LinkTree(chunk, sStaticTree);
    CheckTreeNodes(chunk, sStaticTree);
    WorldAnim* anim = g_WorldAnimTrees.AllocateTree(sStaticTree.m_NumOfNodes);
    if (!anim) {
        OSReport("WorldAnim: no room for another tree of section %u (%d live); the tree is not shown\n",
                 sSectionHeader.mSectionNumber, g_WorldAnimTrees.mNumAnimTrees);
        return;
    }
    anim->AddAnimNode(&sStaticTree);
    anim->Init();
}

}  // namespace

int WorldAnimLoader(bChunk* chunk)
{
    if (AnimCfg_DisableWorldAnimations) return 1;
    if (chunk->GetID() == BCHUNK_VELD_BBGANIM_HEADER) LoadHeader(chunk);
    else if (chunk->GetID() == BCHUNK_VELD_BBGANIM_TREE) LoadTree(chunk);
    return 1;
}

int WorldAnimUnLoader(bChunk* chunk)
{
    if (AnimCfg_DisableWorldAnimations || chunk->GetID() != BCHUNK_VELD_BBGANIM_HEADER) return 1;
    // A header too short to load was refused at load.
    if (chunk->GetAlignedSize(kWorldAnimRecordAlignment) < static_cast<int>(sizeof(BBGAnimHeader))) return 1;
    const BBGAnimHeader* header =
        reinterpret_cast<const BBGAnimHeader*>(chunk->GetAlignedData(kWorldAnimRecordAlignment));
    if (IsWorldAnimLibrarySection(header->mSectionNumber)) {
        // Frees the array of pointers, not the records they point at. Deleting null does nothing,
        // so this also holds when no library was loaded.
        delete[] g_LibAnimTreeArray;
        g_LibAnimTreeArray = nullptr;
    } else {
        g_WorldAnimTrees.DeAllocTree(header->mSectionNumber);
    }
    return 1;
}

void UpdateWorldAnims(float dt) { g_WorldAnimTrees.UpdateAllTrees(dt); }

void DeInitWorldAnims()
{
    // The game flow's order of shutdown calls is followed through the call log.
    CallLog::Record("DeInitWorldAnims");
    AudioWorldAnim::Get()->Reset();
}
