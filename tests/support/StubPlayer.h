// Test helpers: a player and a simulated object that answer every question
// with nothing; a test derives from them and overrides what it looks at.
#pragma once

#include "attrib/Instance.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"

// Gives the player and simulated-object interfaces fixed answers, so a test class overrides just
// the calls its subject makes. Each stub hands its owner to the interface base and keeps no state
// from the setters: a value set is dropped, and the matching getter goes on giving its fixed
// answer. Pointer getters give null, while getters that return references give a shared constant
// or a member of the stub. A test that needs a set value back must override both the setter and
// the getter.
class StubPlayer : public IPlayer {
public:
    explicit StubPlayer(UCOM::Object* owner) : IPlayer(owner) {}

    ISimable* GetSimable() const override { return nullptr; }
    // The one question this stub answers with true; a test of a remote player must override it.
    bool IsLocal() const override { return true; }
    const UMath::Vector3& GetPosition() const override { return UMath::Vector3::kZero; }
    // False reports that the move was not made, which agrees with GetPosition staying at zero.
    bool SetPosition(const UMath::Vector3&) override { return false; }
    PlayerSettings* GetSettings() const override { return nullptr; }
    void SetSettings(int) override {}
    // Index 0 does not mean there are settings: GetSettings still gives null.
    int GetSettingsIndex() const override { return 0; }
    IHud* GetHud() const override { return nullptr; }
    void SetHud(ePlayerHudType) override {}
    void ReleaseHud() override {}
    void SetRenderPort(int) override {}
    int GetRenderPort() const override { return 0; }
    void SetControllerPort(int) override {}
    // Stays 0 whatever was set: after SetControllerPort(2) this still returns 0.
    int GetControllerPort() const override { return 0; }
    IFeedback* GetFFB() override { return nullptr; }
    ISteeringWheel* GetSteeringDevice() override { return nullptr; }
    bool InChronovel() const override { return false; }
    bool CanRechargeNOS() const override { return false; }
    void ResetChronovel(bool) override {}
    void ChargeChronovel(float) override {}
    float GetChronovelCharge() const override { return 0.0f; }
    void ToggleChronovel() override {}
    float GetNOSModifier() const override { return 0.0f; }
    void SetNOSModifier(float) override {}
    void SetChronovelModifier(float) override {}
    void SetEncounterMessage(int) override {}
};

// An object with no owner, player, entity, body or model, resting at the origin. Related answers
// agree with each other, so override them together: a test that returns a player from GetPlayer
// will usually want IsPlayer to say true as well.
class StubSimable : public ISimable {
public:
    explicit StubSimable(UCOM::Object* owner) : ISimable(owner), mAttributes(nullptr, 0) {}

    SimableType GetSimableType() const override { return SIMABLE_INVALID; }
    void Kill() override {}
    bool Attach(UCOM::IUnknown*) override { return false; }
    bool Detach(UCOM::IUnknown*) override { return false; }
    const Sim::Attachments* GetAttachments() const override { return nullptr; }
    void AttachEntity(Sim::IEntity*) override {}
    void DetachEntity() override {}
    IPlayer* GetPlayer() const override { return nullptr; }
    bool IsPlayer() const override { return false; }
    bool IsOwnedByPlayer() const override { return false; }
    // Still null after AttachEntity, which drops its argument.
    Sim::IEntity* GetEntity() const override { return nullptr; }
    void DebugObject() override {}
    HSIMABLE GetOwnerHandle() const override { return nullptr; }
    ISimable* GetOwner() const override { return nullptr; }
    bool IsOwnedBy(ISimable*) const override { return false; }
    void SetOwnerObject(ISimable*) override {}
    // Lends out the stub's own member, so the reference lasts no longer than the stub.
    const Attrib::Instance& GetAttributes() const override { return mAttributes; }
    WWorldPos& GetWPos() override { return *reinterpret_cast<WWorldPos*>(mNoPos); }
    const WWorldPos& GetWPos() const override { return *reinterpret_cast<const WWorldPos*>(mNoPos); }
    IRigidBody* GetRigidBody() override { return nullptr; }
    // The const and non-const forms are separate virtuals: overriding one leaves the other
    // returning null. The same holds for GetModel.
    const IRigidBody* GetRigidBody() const override { return nullptr; }
    bool IsRigidBodySimple() const override { return false; }
    bool IsRigidBodyComplex() const override { return false; }
    const UMath::Vector3& GetPosition() const override { return UMath::Vector3::kZero; }
    // Identity, not an all-zero matrix, so points put through it keep their place, in line with
    // the zero position above.
    void GetTransform(UMath::Matrix4& m) const override { m = UMath::Matrix4::kIdentity; }
    void GetLinearVelocity(UMath::Vector3& v) const override { v = UMath::Vector3::kZero; }
    void GetAngularVelocity(UMath::Vector3& v) const override { v = UMath::Vector3::kZero; }
    unsigned int GetWorldID() const override { return 0; }
    EventSequencer::IEngine* GetEventSequencer() override { return nullptr; }
    void ProcessStimulus(unsigned int) override {}
    IModel* GetModel() override { return nullptr; }
    const IModel* GetModel() const override { return nullptr; }
    void SetCausality(HCAUSE, float) override {}
    HCAUSE GetCausality() const override { return nullptr; }
    float GetCausalityTime() const override { return 0.0f; }
    bool SetSmackableHit() override { return false; }

    Attrib::Instance mAttributes;
    alignas(4) unsigned char mNoPos[4] = {};  // no world position is kept
};
