// One playing instance of a splice and its samples: the splice picks its
// samples at creation, draws its pitch and volume at play, and passes its
// owner's per-frame values on to the samples' voices.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/splicer/SpliceBank.h"
#include "audio/splicer/SpliceParams.h"

namespace zyl { namespace Audio { namespace Splicer {

class Splice;
class SpliceVoice;

// The order matters: IsPlaying treats every state below E_FINISHED as still playing.
enum eSampleState { E_OFF = 0, E_WAITING_TO_BE_QUEUED = 1, E_QUEUED = 2, E_PLAYING = 3, E_FINISHED = 4, E_CULLED = 5 };

// A node in its splice's singly linked list. The splice deletes it once it is finished or culled,
// and the arbitration tables refer to it by plain pointer.
class SpliceSample {
public:
    explicit SpliceSample(SPLICE_SampleRef* ref);
    // Virtual because the splice deletes samples through this base type.
    virtual ~SpliceSample();
    SpliceSample(const SpliceSample&) = delete;
    SpliceSample& operator=(const SpliceSample&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p);

    virtual void CreateVoiceInstance(const SplicePlayParams& pp);

    void Play(Splice& splice, const SplicePlayParams& pp, const SpliceUpdateParams& p);
    void StartVoice(const SplicePlayParams& pp, const SpliceUpdateParams& p);
    void Update(Splice& splice, SpliceUpdateParams& p);
    // The arbitration calls this with its tables locked, so it must not add or remove entries
    // there. It expects true and asserts on false when the queue is full.
    bool Cull();
    void BeginDestory();
    void ReleaseQVACVoice();
    void SetState(eSampleState state);
    eSampleState GetState() const { return meSampleState; }
    bool IsPlaying() const { return meSampleState < E_FINISHED; }
    SpliceSample* GetNext() const { return mpNextSpliceSample; }
    void SetNext(SpliceSample* next) { mpNextSpliceSample = next; }
    float GetEnvelopeVolume(float v) const;

    SpliceSample* mpNextSpliceSample;
    SpliceVoice* mpVoice;
    float mLocalPitch;
    float mLastPitch;
    float mfLocalVolume;
    eSampleState meSampleState;
    float mtTimeToTrigger;
    float mtTimeIntoPlayback;
    SPLICE_SampleRef* mpData;
    bool mbIsStereo;

private:
    void Queue(Splice& splice, const SpliceUpdateParams& p);
};

// Owns the samples in its list. Copying is disabled, since two copies would delete the same
// samples.
class Splice {
public:
    Splice(signed char slot, int index);
    ~Splice();
    Splice(const Splice&) = delete;
    Splice& operator=(const Splice&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p);

    // Called by the constructor; expects an empty list.
    void Construct();
    void Play(const SpliceUpdateParams& p);
    void Play(const SplicePlayParams& pp, const SpliceUpdateParams& p);
    void Update(const SpliceUpdateParams& p);
    bool IsPlaying() const;
    void Destroy();

    // Read again when the arbitration starts a queued sample, which may be after Play has
    // returned.
    SplicePlayParams mPlayParams;
    SpliceSample* mpSampleRefHead;
    // Null when the bank has no such splice, and again after Destroy; Play then does nothing.
    SPLICE_Data* mpData;
    // This factor and the volume below are 0 until Play and then multiply the owner's values in
    // each update.
    float mfLocalPitch;
    float mfLocalVolume;
    uint8_t Num_SampleClusters;

private:
    SpliceUpdateParams Local(const SpliceUpdateParams& p) const;
};

}}}  // namespace zyl::Audio::Splicer
