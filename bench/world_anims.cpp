// World animations: UpdateWorldAnims over a full pool of 256 trees of 8
// nodes each (keyed nodes, spins and swings), time per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "anim/WorldAnim.h"
#include "anim/WorldAnims.h"
#include "world/SpaceNode.h"

namespace {

bMatrix4 Moved(float x)
{
    bMatrix4 m;
    m.v0 = bVector4(1, 0, 0, 0);
    m.v1 = bVector4(0, 1, 0, 0);
    m.v2 = bVector4(0, 0, 1, 0);
    m.v3 = bVector4(x, 0, 0, 1);
    return m;
}

// 256 trees of 8 nodes: a keyed root with a chain of spinning and swinging children.
struct FullPool {
    static constexpr int kNodes = 8;
    static constexpr int kKeys = 120;

    FullPool() : records(WorldAnimTreePool::kMaxTrees * kNodes), keys(kKeys)
    {
        for (int k = 0; k < kKeys; ++k) keys[k] = Moved(float(k));
        for (int t = 0; t < WorldAnimTreePool::kMaxTrees; ++t) {
            SWorldAnimTree tree;
            tree.m_NumOfNodes = kNodes;
            for (int n = 0; n < kNodes; ++n) {
                WorldAnimRTNode& node = records[t * kNodes + n];
                node = WorldAnimRTNode{};
                node.instance_matrix = Moved(1);
                node.MeshNameHash = 0x1000u + t * kNodes + n;
                node.parent_and_delays = n == 0 ? kWorldAnimNoParent : static_cast<u32>(n - 1);
                node.speedf = 1;
                node.properties_and_flags = kWorldAnimNode_Looped;
                node.mNumKeys = n % 2 == 0 ? kKeys : 0;
                node.RotateSpeedY = static_cast<s16>(n % 2 == 0 ? 0 : 45);
                node.ShiftAngle = static_cast<s16>(n % 4 == 1 ? 20 : 0);
                tree.m_NodePtrArray[n] = &node;
                tree.m_pKeyArray[n] = node.mNumKeys ? keys.data() : nullptr;
            }
            WorldAnim* anim = g_WorldAnimTrees.AllocateTree(kNodes);
            anim->AddAnimNode(&tree);
            anim->Init();
        }
    }
    ~FullPool()
    {
        g_WorldAnimTrees.Reset();
        ServiceSpaceNodes();
    }

    std::vector<WorldAnimRTNode> records;
    std::vector<bMatrix4> keys;
};

void BM_UpdateWorldAnims(benchmark::State& state)
{
    FullPool pool;
    // The time per iteration is the time of one frame's update.
    for (auto _ : state) UpdateWorldAnims(1.0f / 30);
    state.counters["trees"] = WorldAnimTreePool::kMaxTrees;
    state.counters["nodes"] = WorldAnimTreePool::kMaxTrees * FullPool::kNodes;
}
BENCHMARK(BM_UpdateWorldAnims)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
