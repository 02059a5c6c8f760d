// A gameplay character: a driver the gameplay data places in the world (a
// race opponent, a scripted car, a police or traffic car). It owns the life
// of that driver's car: where and how it appears, obtaining it (a stock car
// of the gameplay manager, a new vehicle or an emergency stock car), placing
// it on the ground once loaded, and giving it back.
#pragma once

#include "core/com/UCOM.h"
#include "gameplay/GRuntimeInstance.h"
#include "sim/IAttachable.h"

class GMarker;
class IVehicle;

// The text of a string attribute, "" when it has none.
inline const char* StringKeyText(const Attrib::StringKey& key) { return key.IsEmpty() ? "" : key.GetString(); }

namespace Sim {
class Attachments;
}

class GCharacter : public GRuntimeInstance, public UCOM::Object, public IAttachable {
public:
    static constexpr GameplayObjType kType = kGameplayObjType_Character;

    enum State : unsigned char {
        kCharState_Unspawned = 1,
        kCharState_WaitingForLoad = 2,
        kCharState_Placing = 3,
        kCharState_Spawned = 4,
        kCharState_UnspawnOffscreen = 5,
    };
    enum Flag : unsigned char {
        kCharFlag_UsingStockCar = 0x1,        // the car belongs to the manager's stock
        kCharFlag_AttachedToManager = 0x2,    // the manager lists the character
    };

    // The car name that marks a police car.
    static constexpr const char* kPoliceCarType = "copmidsize";
    // A car off screen this long (s) may be removed when far behind the humans.
    static constexpr float kUselessOffscreenTime = 0.5f;
    // A car this close (m) to a human racer is kept.
    static constexpr float kUsefulDistance = 100.0f;
    static constexpr float kMphToMetresPerSecond = 0.44703f;
    static constexpr float kMetresPerSecondToMph = 2.23699f;
    // How far ahead (m) a traffic driver looks when it starts.
    static constexpr float kTrafficLookAhead = 35.0f;

    explicit GCharacter(unsigned int key);
    ~GCharacter() override;

    GameplayObjType GetType() const override { return kType; }

    // Stores where and how the car should appear (speed in mph), tries to
    // spawn it and hands the character to the manager.
    void Spawn(const UMath::Vector3& pos, const UMath::Vector3& dir, GMarker* targetPoint, float initialSpeed,
               bool isScripted);
    // True when the character is spawned afterwards.
    bool AttemptSpawn();
    void Unspawn();
    // Unspawns now unless the car is on screen; then marks it for the
    // manager to remove once it is useless.
    void UnspawnWhenOffscreen();
    void ReleaseVehicle();
    bool IsNoLongerUseful() const;

    IVehicle* GetSpawnedVehicle() const { return mVehicle; }
    // The racer name text, null when absent or empty.
    const char* GetNameString() const;

    bool IsSpawned() const { return mState == kCharState_Spawned || mState == kCharState_UnspawnOffscreen; }
    unsigned char GetState() const { return mState; }
    bool IsFlagSet(unsigned char flag) const { return (mFlags & flag) != 0; }
    bool IsFlagClear(unsigned char flag) const { return (mFlags & flag) == 0; }
    float GetSpawnSpeed() const { return mSpawnSpeed; }
    const UMath::Vector3& GetTargetPos() const { return mTargetPos; }
    const UMath::Vector3& GetTargetDir() const { return mTargetDir; }

    // IAttachable
    bool Attach(UCOM::IUnknown* object) override;
    bool Detach(UCOM::IUnknown* object) override;
    bool IsAttached(const UCOM::IUnknown* object) const override;
    void OnAttached(IAttachable* other) override;
    void OnDetached(IAttachable* other) override;
    const Sim::Attachments* GetAttachments() const override;

private:
    void SetFlag(unsigned char flag) { mFlags |= flag; }
    void ClearFlag(unsigned char flag) { mFlags &= static_cast<unsigned char>(~flag); }
    // Step 1 of a spawn: a car of the right kind, or null.
    ISimable* ObtainCar(int driverClass);
    // Step 3: ground below the spawn point puts the car on the road.
    bool PlaceCar();

    UMath::Vector3 mSpawnPos;
    unsigned char mState;
    unsigned char mFlags;  // the character's own; hides the runtime instance's
    unsigned short mCreateAttemptsMade;
    UMath::Vector3 mSpawnDir;
    float mSpawnSpeed;
    bool mScripted;
    UMath::Vector3 mTargetPos;
    IVehicle* mVehicle;
    UMath::Vector3 mTargetDir;
    Sim::Attachments* mAttachments;
};
