// A car's audio behaviour: opens the car's sound connection and, whenever game
// audio services it, tells it the engine, controls, wheels and (for cops,
// racers and traffic) sirens, blown parts and trailers.
#pragma once

#include "physics/VehicleBehavior.h"
#include "sim/interfaces/IAudible.h"
#include "sim/interfaces/ICarAudio.h"
#include "sound/SoundConn.h"

class IEngine;
class IInput;
class ITransmission;
class ISuspension;
class IVehicleAI;
class IHumanAI;
class INISCarControl;
class IPursuitAI;
class IDamageableVehicle;
class IEngineDamage;
class ISpikeable;

class SoundCar : public VehicleBehavior, public ICarAudio, public IAudible {
public:
    SoundCar(const BehaviorParams& bp, Sound::Context context);
    ~SoundCar() override;

    // ---- Behavior
    void Reset() override {}
    void OnTaskSimulate(float) override {}
    void OnBehaviorChange(const UCrc32& mechanic) override;
    bool OnService(HSIMSERVICE service, Sim::Packet* packet) override;

    // ---- ICarAudio, IAudible
    float GetRPM() const override { return mSoundRPM; }
    bool IsAudible() const override;

    virtual void OnService(SoundConn::Pkt_Car_Service& svc);
    virtual void OnServiceTire(SoundConn::Pkt_Car_Service&, unsigned int, Sound::WheelConfig) {}

protected:
    void ReadEngine();

    HSIMSERVICE mSoundService;
    IEngine* mEngine;
    IInput* mInput;
    ITransmission* mTransmission;
    ISuspension* mSuspension;
    IVehicleAI* mAI;
    IHumanAI* mHumanAI;
    float mSoundRPM;
    float mIdle;
    float mRedline;
    float mMaxRPM;  // 0 until known
    INISCarControl* mNIS;
    Sound::Context mContext;
};

class SoundTraffic : public SoundCar {
public:
    explicit SoundTraffic(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void OnService(SoundConn::Pkt_Car_Service& svc) override;
    using SoundCar::OnService;

private:
    void LocateTrailer();
    unsigned int mTrailer;  // world id of the hitched trailer, 0 for none
};

class SoundCop : public SoundCar {
public:
    explicit SoundCop(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void OnService(SoundConn::Pkt_Car_Service& svc) override;
    using SoundCar::OnService;

private:
    IPursuitAI* mPursuitAI;
    IDamageableVehicle* mVehicleDamage;
};

class SoundRacer : public SoundCar {
public:
    explicit SoundRacer(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void OnService(SoundConn::Pkt_Car_Service& svc) override;
    void OnServiceTire(SoundConn::Pkt_Car_Service& svc, unsigned int wheel, Sound::WheelConfig idx) override;
    using SoundCar::OnService;

private:
    IEngineDamage* mEngineDamage;
    ISpikeable* mSpikeDamage;
    IHumanAI* mHumanAI;  // the racer's own, asked for the player's siren
};
