// A player: its car, settings, HUD, ports, feedback devices and the
// slow-motion ability. Players are kept in three lists (all, local, remote);
// the implementer enters the lists it belongs to.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"
#include "menus/hud/HudTypes.h"

class IFeedback;
class IHud;
class ISimable;
class ISteeringWheel;
struct PlayerSettings;

enum ePlayerList {
    PLAYER_ALL = 0,
    PLAYER_LOCAL = 1,
    PLAYER_REMOTE = 2,
};

class IPlayer : public UCOM::IUnknown, public UTL::Collections::ListableSet<IPlayer, 8, ePlayerList, 3> {
public:
    static const char* _IName() { return "IPlayer"; }
    explicit IPlayer(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IPlayer() override {}

    virtual ISimable* GetSimable() const = 0;  // the player's car, null when none
    virtual bool IsLocal() const = 0;
    virtual const UMath::Vector3& GetPosition() const = 0;
    virtual bool SetPosition(const UMath::Vector3& position) = 0;
    virtual PlayerSettings* GetSettings() const = 0;  // null when the player has none
    virtual void SetSettings(int index) = 0;
    virtual int GetSettingsIndex() const = 0;
    virtual IHud* GetHud() const = 0;
    virtual void SetHud(ePlayerHudType type) = 0;
    virtual void ReleaseHud() = 0;
    virtual void SetRenderPort(int port) = 0;
    virtual int GetRenderPort() const = 0;
    virtual void SetControllerPort(int port) = 0;
    virtual int GetControllerPort() const = 0;
    virtual IFeedback* GetFFB() = 0;
    virtual ISteeringWheel* GetSteeringDevice() = 0;
    virtual bool InChronovel() const = 0;  // slow-motion ability active
    virtual bool CanRechargeNOS() const = 0;
    virtual void ResetChronovel(bool full) = 0;
    virtual void ChargeChronovel(float amount) = 0;
    virtual float GetChronovelCharge() const = 0;
    virtual void ToggleChronovel() = 0;
    virtual float GetNOSModifier() const = 0;
    virtual void SetNOSModifier(float modifier) = 0;
    virtual void SetChronovelModifier(float modifier) = 0;
    virtual void SetEncounterMessage(int message) = 0;
};
