// Fuzz target: volume trees, set up from stored data and queried for leaves.
#include "FuzzSupport.h"
#include "core/volume/vAABB.h"

// Input: a flag byte (bit 0: the other byte order), then the tree header and nodes.
static void Run(const uint8_t* data, size_t size)
{
    if (size < 1) return;
    const bool reversed = (data[0] & 1) != 0;
    FuzzBuffer stored(data + 1, size - 1, 16);
    vAABBTree* tree = vAABBTree::Load(stored.Data(), static_cast<int>(size - 1), reversed, "fuzz.bin");
    for (int i = 0; i < tree->TotalNodes; ++i) {
        const vAABB& n = tree->NodeArray[i];
        tree->QueryLeaf(n.PositionX, n.PositionY, n.PositionZ);
        tree->QueryLeaf(n.PositionX + n.ExtentX * 0.5f, n.PositionY, n.PositionZ - n.ExtentZ);
    }
    tree->QueryLeaf(0.0f, 0.0f, 0.0f);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
