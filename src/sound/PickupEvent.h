// Pick-up and gameplay-notice sounds: the factory's product for the
// audio_pickup class. An event reads its collection, is handed to a free
// pick-up state and lives while its holder or its state keeps a reference.
#pragma once

#include "sound/PickupAudioEvent.h"

class ISimable;

namespace zyl { namespace Audio {

enum eAudioPickupEventType {
    eAudioPickupEventType_SingleShot = 0,
    eAudioPickupEventType_Persistent = 1,
    eAudioPickupEventType_PositionalSingleShot = 2,
    eAudioPickupEventType_PositionalPersistent = 3,
    eAudioPickupEventType_Max = 4,
};

class PickupEvent : public AudioEvent {
public:
    // A positional sound farther than this from every player camera is not heard.
    static constexpr float kMaxDistance = 400.0f;

    PickupEvent(const AudioEventParams& params, eAudioPickupEventType type, int qumsId, float volume);
    ~PickupEvent() override {}

    // A one-shot of the collection for the owner; nothing without an owner.
    static void PlaySingleShotPickup(const unsigned long& key, ISimable* owner);
    // The factory's prototype: a persistent sound a state took, with one
    // reference for the caller; null otherwise.
    static AudioEvent* Play(const AudioEventParams& params);
    // Distance of a simulation-frame point to the nearest player camera.
    static float DistanceToView(const bVector3& position);
    // The player number the sound module is given for sounds of that owner.
    static void GetPlayerParams(ISimable* owner, int& playerId);

    void Release() override;
    void Pause(bool) override {}
    void ReleaseRef() override;

    bool IsPersistent() const
    {
        return mType == eAudioPickupEventType_Persistent || mType == eAudioPickupEventType_PositionalPersistent;
    }

    int mRefCount = 1;
    eAudioPickupEventType mType;
    int mQumsId = -1;
    int mPlayerId = 0;
    bool mbStopped = false;
    float mfVolume = 1.0f;
};

}}  // namespace zyl::Audio
