// Helpers of the compressed-channel tests: smooth source tracks, a bank of
// one record loaded in place, and fresh function objects over it.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "anim/qxgl4/MemoryPoolManager.h"
#include "AnimTestSupport.h"

namespace channel_test {

using namespace QxGL4Anim;

// Component c of entry b at key k of a smooth float track.
inline float FloatTrack(int k, int b, int c) { return std::sin(0.3f * k + b + c) * (1 + b) + c; }

// A unit quaternion turning steadily about an axis of its own per bone.
inline void QuatTrack(int k, int b, float* q)
{
    const float axis[3] = {1, 2, 3.0f + b};
    const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const float angle = 0.1f * k + 0.5f * b;
    for (int i = 0; i < 3; ++i) q[i] = axis[i] / length * std::sin(angle / 2);
    q[3] = std::cos(angle / 2);
}

// Keys x entries x width values of the track of that width (4: quaternions).
inline std::vector<float> TrackKeys(int keys, int entries, int width)
{
    std::vector<float> values;
    for (int k = 0; k < keys; ++k)
        for (int b = 0; b < entries; ++b) {
            float q[4];
            QuatTrack(k, b, q);
            for (int c = 0; c < width; ++c) values.push_back(width == 4 ? q[c] : FloatTrack(k, b, c));
        }
    return values;
}

// One record in a loaded bank; Fresh() makes a new function object over it.
struct OneRecord {
    template <typename Build>
    explicit OneRecord(Build build, uint32_t trelDictionary = AnimBankWriter::kNoRecord)
    {
        EnsureAnimEngine();
        gMemoryManager->ResetPoolAux();
        AnimBankWriter writer;
        record = build(writer);
        writer.AddBank("Channels", {{"clip", record}}, trelDictionary);
        image = std::make_unique<LoadedImage>(writer.Finish());
    }
    ~OneRecord() { gMemoryManager->ResetPoolAux(); }

    AnimMemoryMap* Record() { return reinterpret_cast<AnimMemoryMap*>(image->Section() + record); }
    template <typename T = FnAnim>
    T* Fresh()
    {
        return static_cast<T*>(gMemoryManager->NewFnAnimAux(Record()));
    }

    uint32_t record = 0;
    std::unique_ptr<LoadedImage> image;
};

// A pose of `bones` bones filled with a sentinel, evaluated.
constexpr float kSentinel = -7;
inline std::vector<float> EvalPose(FnAnim* channel, float time, const BoneMask* mask = nullptr, int bones = 4)
{
    std::vector<float> pose = FilledPose(bones, kSentinel);
    EXPECT_TRUE(channel->EvalSQT(time, pose.data(), mask));
    return pose;
}

inline float Length4(const float* q) { return std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]); }

}  // namespace channel_test
