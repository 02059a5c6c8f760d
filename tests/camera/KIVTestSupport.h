// Shared pieces of the cinematic camera tests: camera sets built by the take
// writer and held as a loaded bundle holds them, and a cinematic with one
// cut scene whose clock and events the tests drive.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "camera/KIVHelpers.h"
#include "core/math/bVector.h"
#include "render/eMath.h"
#include "tests/sim/InterfaceStubs.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/KIVTakeWriter.h"

namespace KIVTestSupport {

// Takes live inside their chunk, and managers, groups and takes still read
// it when a test's fixture goes. So a test's chunk memory is kept until the
// test has ended, fixture included.
inline std::vector<std::vector<unsigned int>>& ChunkGraveyard()
{
    static std::vector<std::vector<unsigned int>> graveyard;
    return graveyard;
}

class ReleaseChunksAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { ChunkGraveyard().clear(); }
};

inline const bool kChunkReleaseRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseChunksAfterEachTest);
    return true;
}();

// A chunk stream held 16-byte aligned, as the loader holds a bundle.
struct LoadedChunk {
    explicit LoadedChunk(const std::vector<unsigned char>& bytes) : words((bytes.size() + 15) / 16 * 4 + 4, 0)
    {
        std::memcpy(words.data(), bytes.data(), bytes.size());
    }
    LoadedChunk(LoadedChunk&&) = default;
    ~LoadedChunk()
    {
        if (!words.empty()) ChunkGraveyard().push_back(std::move(words));
    }
    bChunk* Chunk() { return reinterpret_cast<bChunk*>(words.data()); }
    std::vector<unsigned int> words;
};

inline LoadedChunk CameraSet(int context, const std::vector<KIVTakeWriter::Group>& groups)
{
    ChunkWriter w;
    KIVTakeWriter::AddCameraSet(w, context, groups);
    return LoadedChunk(w.GetBuffer());
}

// A plain take of `length` seconds whose eye moves along x from x0 to x1.
inline std::vector<unsigned char> MovingTake(float length, float x0 = 0.0f, float x1 = 10.0f)
{
    KIVTakeWriter w(length);
    w.SetChannel(eKIV_CHANNEL_MAIN, 2, {});
    w.SetFloat(eKIV_EYE_X, 0, x0);
    w.SetFloat(eKIV_EYE_X, 1, x1);
    return w.Build();
}

struct Scene : KIVScene {
    Scene() { eIdentity(&mTransform); }
    unsigned int GetSceneHash() override { return mHash; }
    int GetCameraTrackNumber() override { return mTrack; }
    bool IsControllingCamera() override { return true; }
    bool IsCameraFixingElevation() override { return mFixElevation; }
    void SetTime(float time) override { mElapsed = time; ++mSetTimes; }
    void Pause() override { mPaused = true; }
    void UnPause() override { mPaused = false; }
    bool IsPlaying() override { return !mPaused; }
    bool IsPaused() override { return mPaused; }
    float GetTimeTotalLength() override { return mLength; }
    float GetTimeElapsed() override { return mElapsed; }
    const bMatrix4* GetSceneRotationMatrix() override { return &mTransform; }
    const bMatrix4* GetSceneTransformMatrix() override { return &mTransform; }

    unsigned int mHash = 0;
    int mTrack = 0;
    bool mFixElevation = false;
    bool mPaused = false;
    float mLength = 4.0f;
    float mElapsed = 0.0f;
    int mSetTimes = 0;
    bMatrix4 mTransform;
};

// A cinematic playing one scene; it records fired tags and event resets.
struct Cinematic : UCOM::Object, Stubs::StubNIS {
    Cinematic() : UCOM::Object(1), Stubs::StubNIS(this) {}
    bool HasSkipped() const override { return mSkipped; }
    bool IsPlaying() const override { return true; }
    KIVScene* GetScene() override { return mScene; }
    KIVScene* GetAnimScene() override { return mScene; }
    void FireEventTag(unsigned int tag) override { mTags.push_back(tag); }
    void ResetEvents(float time) override { mResets.push_back(time); }

    KIVScene* mScene = nullptr;
    bool mSkipped = false;
    std::vector<unsigned int> mTags;
    std::vector<float> mResets;
};

}  // namespace KIVTestSupport
