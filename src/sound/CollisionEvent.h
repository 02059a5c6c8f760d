// Impact and scrape sounds of collisions: a collision event classifies the
// contact (description flags, intensity), chooses the impact splice or the
// scrape effect and is handed to a free collision state, which plays it.
// Also the distance of a point to the nearest player camera and whether a
// world object is followed by a player's camera, shared by other sounds.
#pragma once

#include "attrib/AttribHash.h"
#include "core/Timer.h"
#include "sound/AudioEvent.h"
#include "world/WorldConn.h"

class CSTATE_Base;

namespace Sound {

class CollisionEvent : public AudioEvent {
public:
    // Description flags.
    static constexpr unsigned int kPrimary = 0x1, kSmokable = 0x2, kWall = 0x4, kWallLike = 0x8, kCar = 0x10,
                                  kRollover = 0x20, kBottomOut = 0x40, kFront = 0x80, kSide = 0x100,
                                  kScrape = 0x200, kEvent = 0x400;
    // Farther than this from every player camera, a collision is not heard.
    static constexpr float kMaxDistance = 100.0f;

    CollisionEvent(const AudioEventParams& params, bool scrape);
    ~CollisionEvent() override;

    // The factory's products: an impact plays on its own (never returned),
    // a scrape is returned with one reference for the caller, or null.
    static AudioEvent* Play(const AudioEventParams& params);
    static AudioEvent* PlayScrape(const AudioEventParams& params);

    void Release() override;
    void Pause(bool) override {}
    void Update(const bVector3& position, const bVector3& normal, const bVector3& velocity,
                float magnitude) override;
    void SetOwner(CSTATE_Base* owner) { Owner = owner; }

    Timer CollisionTime;  // world time of the collision, refreshed by updates
    bVector3 InitialContactPoint;
    bVector3 CurrentContactPoint;
    bVector3 CurrentVelocity;
    bVector3 ImpulseNormal;
    int mVolume = 32767;  // multiplier of the mixer volume
    int Intensity = 0;    // 0 .. 127
    int m_ImpactSpliceIdx = -1;
    WorldConn::Reference mTarget;
    unsigned int Description = 0;
    CSTATE_Base* Owner = nullptr;
    int mRefCount = 1;
    const char* mTRELEffect = nullptr;  // scrape effect name, null for an impact
    bool mActive = false;               // a scrape the world still holds
    unsigned int mAudioFX = 0;          // collection of the impact attributes
    unsigned int mActor = 0;
    unsigned int mActee = 0;

    // Counts impacts across the run to rotate through a level's splices.
    static inline int sImpactCounter = 0;

private:
    void ChooseImpact(float magnitude);
    void ChooseScrape();
};

// The distance from the point to the nearest player camera; 100000 with none.
float DistanceToView(const bVector3* point);
// Whether a player view's camera follows that world object.
bool IsPrimaryTarget(unsigned int worldID);
// The flag of one description word (assertion "false" for a word outside the table).
unsigned int GetCollisionDescription(const Attrib::StringKey& word);

}  // namespace Sound
