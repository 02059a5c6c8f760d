// Compressed animation channels: EvalSQT of a 64-bone pose played at 30
// frames a second for each quaternion and float kind, unmasked and with
// half the bones masked, in time per bone; and stateless evaluation at
// random times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "anim/AnimEngine.h"
#include "anim/qxgl4/AnimBank.h"
#include "anim/qxgl4/DynamicLoader.h"
#include "anim/qxgl4/MemoryPoolManager.h"
#include "lib/AnimBankWriter.h"

namespace {

using namespace QxGL4Anim;

// Times the evaluation of compressed channels on synthetic keys for 64 bones. The generators make
// key values and pose positions, Build turns them into one record of the chosen kind, and Loaded
// wraps that record in a bank, loads it and gets its function object from the engine's memory
// manager. One benchmark steps such an object through its keys in order, while the other evaluates
// a rotation and translation pair at scattered times. Keys run frame by frame and, within a frame,
// bone by bone, an order the generators share.
constexpr int kBones = 64;
constexpr int kKeys = 300;  // ten seconds of keys at 30 a second

void StartChannelEngine()
{
    static const bool started = [] {
        InitZYLAnimEngine();
        return true;
    }();
    (void)started;
}

std::vector<float> Quats()
{
    std::vector<float> keys;
    for (int k = 0; k < kKeys; ++k)
        for (int b = 0; b < kBones; ++b) {
            // A turn about the diagonal axis (1, 1, 1). Dividing by the root of 3 gives unit
            // quaternions, as 3s² + cos²(angle / 2) = 1. Neighbouring keys of a bone are 0.05
            // radians apart, so there is always something to blend.
            const float angle = 0.05f * k + 0.1f * b, s = std::sin(angle / 2) / std::sqrt(3.0f);
            keys.insert(keys.end(), {s, s, s, std::cos(angle / 2)});
        }
    return keys;
}

std::vector<float> Floats(int width)
{
    std::vector<float> keys;
    for (int k = 0; k < kKeys; ++k)
        for (int b = 0; b < kBones; ++b)
            for (int c = 0; c < width; ++c) keys.push_back(std::sin(0.07f * k + b + c));
    return keys;
}

std::vector<uint16_t> Slots(int slot, int perBone)
{
    std::vector<uint16_t> positions;
    // Indexes into the flat pose array, not bone numbers. With perBone 3 each float of a bone is
    // listed, as the lerp kinds take them; with 1 only the first is, and the quaternion and F3
    // kinds still supply four or three values for it.
    for (int b = 0; b < kBones; ++b)
        for (int i = 0; i < perBone; ++i) positions.push_back(static_cast<uint16_t>(b * kPoseFloatsPerBone + slot + i));
    return positions;
}

std::vector<uint8_t> Bones()
{
    std::vector<uint8_t> bones;
    for (int b = 0; b < kBones; ++b) bones.push_back(static_cast<uint8_t>(b));
    return bones;
}

// The values serve as benchmark arguments and as indexes into kKindNames, so both lists must keep
// the same order.
enum Kind { kDeltaQuat, kKeyQuat, kQ, kQFast, kSingleQ, kStatelessQ, kDeltaLerp, kKeyLerp, kF1, kF3, kStatelessF3 };
const char* const kKindNames[] = {"delta quat", "key quat", "Q",          "QFast", "single-axis Q", "stateless Q",
                                  "delta lerp", "key lerp", "F1",         "F3",    "stateless F3"};

uint32_t Build(AnimBankWriter& w, Kind kind)
{
    std::vector<uint16_t> times;
    // Times for the two key kinds only: 1 to 299, one fewer than the 300 keys, since the first
    // key's time is not listed.
    for (int k = 1; k < kKeys; ++k) times.push_back(static_cast<uint16_t>(k));
    switch (kind) {
    case kDeltaQuat: return w.AddDeltaChannel(AnimTypeId::ANIM_DELTAQUAT, 1, 8, Slots(kPoseRotation, 1), 4 * kBones, Quats());
    case kKeyQuat: return w.AddDeltaChannel(AnimTypeId::ANIM_KEYQUAT, 1, 8, Slots(kPoseRotation, 1), 4 * kBones, Quats(), times);
    case kQ: return w.AddDeltaQuat(false, 1, 4, Bones(), {}, Quats());
    case kQFast: return w.AddDeltaQuat(true, 1, 4, Bones(), {}, Quats());
    case kSingleQ: {
        std::vector<AnimBankWriter::SingleAxisBone> bones;
        std::vector<float> keys;
        for (int b = 0; b < kBones; ++b) bones.push_back({static_cast<uint8_t>(b), static_cast<uint16_t>(b % 3), 0.3f, 0.2f});
        // Two floats per bone and key, the sine and cosine of one angle, so each pair has unit
        // length; a frame is 128 floats.
        for (int k = 0; k < kKeys; ++k)
            for (int b = 0; b < kBones; ++b) keys.push_back(std::sin(0.02f * k + b)), keys.push_back(std::cos(0.02f * k + b));
        return w.AddDeltaSingleQ(1, 4, bones, {}, keys);
    }
    case kStatelessQ: return w.AddStatelessQ(1, 30, {}, Bones(), Quats());
    case kDeltaLerp: return w.AddDeltaChannel(AnimTypeId::ANIM_DELTALERP, 1, 8, Slots(kPoseTranslation, 3), 3 * kBones, Floats(3));
    case kKeyLerp: return w.AddDeltaChannel(AnimTypeId::ANIM_KEYLERP, 1, 8, Slots(kPoseTranslation, 3), 3 * kBones, Floats(3), times);
    case kF1: return w.AddDeltaFloat(1, 1, 4, Slots(kPoseTranslation, 1), {}, Floats(1));
    case kF3: return w.AddDeltaFloat(3, 1, 4, Slots(kPoseTranslation, 1), {}, Floats(3));
    case kStatelessF3: return w.AddStatelessF3(1, 30, {}, Slots(kPoseTranslation, 1), Floats(3));
    }
    return 0;
}

// A bank of one record of the kind, loaded in place, with its function object.
struct Loaded {
    explicit Loaded(Kind kind)
    {
        StartChannelEngine();
        AnimBankWriter writer;
        const uint32_t record = Build(writer, kind);
        writer.AddBank("Bench", {{"clip", record}});
        const std::vector<unsigned char> image = writer.Finish();
        // Rounded up to whole words, which also aligns the image for 32-bit access.
        words.resize((image.size() + 3) / 4);
        std::memcpy(words.data(), image.data(), image.size());
        loader = std::make_unique<QxGL4::DynamicLoader>(words.data(), static_cast<u32>(image.size()), nullptr);
        int index = 0;
        void* bank = nullptr;
        loader->GetNextAddr(QxGL4::DynamicLoader::AnimBankType, index, bank);
        channel = gMemoryManager->NewFnAnimAux(static_cast<AnimBank*>(bank)->mAnims[0]);
    }
    // The channel is given back while the bank it was made from is still loaded: members go after
    // this body, in reverse order, the loader before its words. Keep words declared ahead of
    // loader.
    ~Loaded() { gMemoryManager->DeleteFnAnimAux(channel); }

    std::vector<u32> words;
    std::unique_ptr<QxGL4::DynamicLoader> loader;
    FnAnim* channel = nullptr;
};

void BM_EvalSQT64(benchmark::State& state)
{
    Loaded loaded(static_cast<Kind>(state.range(0)));
    const bool masked = state.range(1) != 0;
    state.SetLabel(kKindNames[state.range(0)]);
    BoneMask mask = {};
    // Sets the even bones, 32 of the 64.
    for (int b = 0; b < kBones; b += 2) mask.SetBone(b);
    std::vector<float> pose(kBones * kPoseFloatsPerBone);
    // A 30-frame-a-second game playing keys made at 30 a second, half a
    // frame off the keys so that every evaluation blends.
    int frame = 0;
    for (auto _ : state) {
        loaded.channel->EvalSQT(frame + 0.5f, pose.data(), masked ? &mask : nullptr);
        benchmark::DoNotOptimize(pose.data());
        benchmark::ClobberMemory();
        // Wraps after frame 298, so times run from 0.5 to 298.5 and the last one still lies
        // between keys 298 and 299.
        if (++frame == kKeys - 1) frame = 0;
    }
    // Divides by all 64 bones in masked runs too, so a masked figure is the cost per bone of the
    // pose, not per bone evaluated.
    state.counters["time_per_bone"] =
        benchmark::Counter(static_cast<double>(kBones) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvalSQT64)
    ->ArgNames({"kind", "masked"})
    ->ArgsProduct({{kDeltaQuat, kKeyQuat, kQ, kQFast, kSingleQ, kStatelessQ, kDeltaLerp, kKeyLerp, kF1, kF3, kStatelessF3},
                   {0, 1}});

// A full stateless evaluation (rotations of 64 bones with their
// translations) at random times.
void BM_StatelessRandomTimes(benchmark::State& state)
{
    StartChannelEngine();
    AnimBankWriter writer;
    const uint32_t f3 = writer.AddStatelessF3(1, 30, {}, Slots(kPoseTranslation, 1), Floats(3));
    // The rotation record takes the translation record as its last argument, so the bank lists
    // only this one and a single EvalSQT call covers both.
    const uint32_t q = writer.AddStatelessQ(1, 30, {}, Bones(), Quats(), {}, {}, f3);
    writer.AddBank("Bench", {{"clip", q}});
    const std::vector<unsigned char> image = writer.Finish();
    std::vector<u32> words((image.size() + 3) / 4);
    std::memcpy(words.data(), image.data(), image.size());
    QxGL4::DynamicLoader loader(words.data(), static_cast<u32>(image.size()), nullptr);
    int index = 0;
    void* bank = nullptr;
    loader.GetNextAddr(QxGL4::DynamicLoader::AnimBankType, index, bank);
    FnAnim* channel = gMemoryManager->NewFnAnimAux(static_cast<AnimBank*>(bank)->mAnims[0]);
    // A fixed seed repeats the same times in every call, and drawing them beforehand keeps the
    // generator out of the measurement.
    std::mt19937 random(123);
    std::uniform_real_distribution<float> time(0, kKeys - 1);
    std::vector<float> times(4096);
    for (float& t : times) t = time(random);
    std::vector<float> pose(kBones * kPoseFloatsPerBone);
    size_t i = 0;
    for (auto _ : state) {
        // The mask works as a wrap because 4096 is a power of two: after index 4095 comes 0 again.
        channel->EvalSQT(times[i++ & 4095], pose.data(), nullptr);
        benchmark::DoNotOptimize(pose.data());
        benchmark::ClobberMemory();
    }
    // A bone counts once here, though both its rotation and its translation are evaluated.
    state.counters["time_per_bone"] =
        benchmark::Counter(static_cast<double>(kBones) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StatelessRandomTimes);

}  // namespace

BENCHMARK_MAIN();
