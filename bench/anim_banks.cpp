// Animation runtime: loading a bank image in place (time per KB, so that a
// race's banks load well under 2 s) and PoseSQTToGlobal of a 64-bone
// skeleton.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "anim/AnimEngine.h"
#include "anim/qxgl4/DynamicLoader.h"
#include "anim/qxgl4/RawPoseChannel.h"
#include "anim/qxgl4/Skeleton.h"
#include "lib/AnimBankWriter.h"

namespace {

// Builds animation data in memory with AnimBankWriter, hands a word-aligned copy of it to
// DynamicLoader and times two things: the load itself, for banks of 1 and 16 clips, and the
// conversion of one pose into transforms for a whole skeleton. Both benchmarks start the engine
// first and keep the building of the image out of the timed loop.
constexpr int kBones = 64;

void StartEngine()
{
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count, so the static initialiser holds the engine's start to once per process.
    static const bool started = [] {
        InitZYLAnimEngine();
        return true;
    }();
    (void)started;
}

QxGL4Anim::BoneData Bone(int parent)
{
    QxGL4Anim::BoneData bone = {};
    bone.mS[0] = bone.mS[1] = bone.mS[2] = 1;
    bone.mParentIdx = parent;
    // Near enough to unit length: 0.1² + 0.995² = 1.000025.
    bone.mQ[0] = 0.1f, bone.mQ[3] = 0.995f;
    bone.mT[1] = 0.25f;
    return bone;
}

// A bank of `clips` compound animations, each a raw pose of 64 bones over
// 30 frames (rotation and translation per bone).
std::vector<unsigned char> BankImage(int clips)
{
    AnimBankWriter writer;
    std::vector<std::vector<uint32_t>> groups(kBones, {QxGL4Anim::RawPoseChannel::kQuatF4,
                                                       QxGL4Anim::RawPoseChannel::kTranF3});
    // Four rotation and three translation floats a bone: 30 * 64 * 7 = 13440 floats, or 52.5 KB of
    // keys per clip.
    const std::vector<float> frames(30 * kBones * 7, 0.5f);
    std::vector<std::pair<std::string, uint32_t>> anims;
    for (int i = 0; i < clips; ++i) {
        const uint32_t pose = writer.AddRawPose(1, groups, kBones * 7, frames);
        anims.push_back({"clip" + std::to_string(i), writer.AddCompound(1, 30, 30, {pose})});
    }
    writer.AddBank("Bench", anims);
    return writer.Finish();
}

void BM_LoadBankImage(benchmark::State& state)
{
    StartEngine();
    const std::vector<unsigned char> image = BankImage(static_cast<int>(state.range(0)));
    std::vector<uint32_t> buffer((image.size() + 3) / 4);
    for (auto _ : state) {
        state.PauseTiming();
        // The loader works in place on this buffer, so each pass starts from a fresh copy of the
        // image; the copy is kept out of the measured time.
        std::memcpy(buffer.data(), image.data(), image.size());
        state.ResumeTiming();
        // The loader goes at the end of the iteration, so its destructor is timed along with the
        // load.
        QxGL4::DynamicLoader loader(buffer.data(), static_cast<u32>(image.size()), nullptr);
        benchmark::DoNotOptimize(loader.handle);
    }
    const double kb = image.size() / 1024.0;
    // A rate of KB per second, inverted into seconds per KB; this lets the banks of 1 and 16 clips
    // be compared directly.
    state.counters["KB"] = kb;
    // Time per KB of image (printed with its unit, e.g. 385ns).
    state.counters["time_per_KB"] = benchmark::Counter(kb * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadBankImage)->Arg(1)->Arg(16);

void BM_PoseSQTToGlobal64(benchmark::State& state)
{
    StartEngine();
    std::vector<QxGL4Anim::BoneData> bones;
    // A binary tree with each parent ahead of its children: bones 1 and 2 hang from root 0, and
    // bone 63 from bone 31, six levels down.
    for (int i = 0; i < kBones; ++i) bones.push_back(Bone(i == 0 ? -1 : (i - 1) / 2));
    AnimBankWriter writer;
    writer.AddSkeleton("Bench", 1, bones);
    const std::vector<unsigned char> image = writer.Finish();
    std::vector<uint32_t> buffer((image.size() + 3) / 4);
    std::memcpy(buffer.data(), image.data(), image.size());
    QxGL4::DynamicLoader loader(buffer.data(), static_cast<u32>(image.size()), nullptr);
    int index = 0;
    void* address = nullptr;
    loader.GetNextAddr(QxGL4::DynamicLoader::SkeletonType, index, address);
    const auto* skeleton = static_cast<const QxGL4Anim::Skeleton*>(address);
    std::vector<float> pose(kBones * QxGL4Anim::kPoseFloatsPerBone);
    skeleton->GetStillPose(pose.data(), nullptr);
    std::vector<QxGL4::Transform> transforms(kBones);
    for (auto _ : state) {
        skeleton->PoseSQTToGlobal(pose.data(), transforms.data(), nullptr);
        benchmark::DoNotOptimize(transforms.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_PoseSQTToGlobal64);

}  // namespace

BENCHMARK_MAIN();
