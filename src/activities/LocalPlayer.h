// A human player on this console: drives one car, owns the player's HUD,
// feeds its force-feedback device or steering wheel, charges and spends the
// slow-motion ability, tracks the car's neighbourhood and highway state, and
// shows short encounter messages.
#pragma once

#include "sim/SimCollision.h"
#include "sim/SimEntity.h"
#include "sim/interfaces/IActivity.h"
#include "sim/interfaces/IPlayer.h"

class IFeedback;
class IHud;
class ISteeringWheel;

class LocalPlayer : public Sim::Entity, public IPlayer, public Sim::Collision::IListener {
public:
    static Sim::IEntity* Construct(Sim::Param param);
    explicit LocalPlayer(Sim::Param param);
    ~LocalPlayer() override;

    // IPlayer.
    ISimable* GetSimable() const override { return Sim::Entity::GetSimable(); }
    bool IsLocal() const override { return true; }
    const UMath::Vector3& GetPosition() const override { return Sim::Entity::GetPosition(); }
    bool SetPosition(const UMath::Vector3& position) override { return Sim::Entity::SetPosition(position); }
    PlayerSettings* GetSettings() const override;
    void SetSettings(int index) override { mSettingIndex = index; }
    int GetSettingsIndex() const override { return mSettingIndex; }
    IHud* GetHud() const override { return mHud; }
    void SetHud(ePlayerHudType type) override;
    void ReleaseHud() override;
    void SetRenderPort(int port) override { mRenderPort = port; }
    int GetRenderPort() const override { return mRenderPort; }
    void SetControllerPort(int port) override;
    int GetControllerPort() const override { return mControllerPort; }
    IFeedback* GetFFB() override { return mFFB; }
    ISteeringWheel* GetSteeringDevice() override { return mWheelDevice; }
    bool InChronovel() const override { return mInChronovel; }
    bool CanRechargeNOS() const override { return !mInChronovel; }
    void ResetChronovel(bool full) override;
    void ChargeChronovel(float amount) override;
    float GetChronovelCharge() const override { return mChronovelCharge; }
    void ToggleChronovel() override { ToggleChronovelAllowed(); }
    float GetNOSModifier() const override { return mNOSModifier; }
    void SetNOSModifier(float modifier) override { mNOSModifier = modifier; }
    void SetChronovelModifier(float modifier) override { mChronovelModifier = modifier; }
    void SetEncounterMessage(int message) override { mEncounterMessage = message; }

    // Switches the ability on or off as allowed; true when it changed.
    bool ToggleChronovelAllowed();
    bool CanDoChronovel() const;
    bool CanDoFFB() const;

    bool OnTask(HSIMTASK task, float dt) override;
    void OnAttached(IAttachable* other) override;
    void OnDetached(IAttachable* other) override;
    void OnCollision(const Sim::Collision::Info& info) override;

    unsigned int GetNeighbourhoodHash() const { return mNeighbourhoodHash; }
    bool IsOnHighway() const { return mIsOnHighway; }
    HSIMTASK GetHudTask() const { return mHudTask; }

    // HUD update rate (per second), recharge time (s) and speed (mph), endless ability.
    static float Tweak_HudUpdateRate;
    static float Tweak_ChronovelRechargeTime;
    static float Tweak_ChronovelRechargeSpeed;
    static bool Tweak_InfiniteRaceBreaker;

protected:
    void UpdateHud(float dt);
    void UpdateEncounterMessage();
    void DoChronovel(float dt, float realDt);
    void DoFFB();
    void SetChronovel(bool on);
    float CarSpeedMph() const;

    IFeedback* mFFB;
    ISteeringWheel* mWheelDevice;
    int mRenderPort;
    int mControllerPort;
    int mSettingIndex;
    const char* mName;
    unsigned int mNeighbourhoodHash;
    IHud* mHud;
    HSIMTASK mHudTask;
    Sim::IActivity* mSpeech;
    bool mInChronovel;
    float mChronovelCharge;
    float mChronovelModifier;
    float mNOSModifier;
    HACTIVITY mLastPursuit;
    bool mIsOnHighway;
    ePlayerHudType mLastHud;
    int mEncounterMessage;
};

// A local player whose car may also be driven from a recording. Nothing in the
// game makes one yet; the factory makes it in the Gameplay memory category.
class ExtrapolatedCar;

class RecordablePlayer : public LocalPlayer {
public:
    static Sim::IEntity* Construct(Sim::Param param);
    explicit RecordablePlayer(Sim::Param param);
    ~RecordablePlayer() override;
    bool OnTask(HSIMTASK task, float dt) override;

private:
    HSIMTASK mUpdateTask;
    ExtrapolatedCar* mExtrapolatedCar;  // owned
};

// Rumble regardless of the player's setting.
extern bool bForceRumbleOn;
