// A player's in-race HUD. Every one is in the class-wide instance table (4).
#pragma once

#include "core/com/UCOM.h"
#include "core/math/bVector.h"
#include "core/utl/UListable.h"

// Drives a player's HUD: Update gets the player and the time step, while fades, hiding, input and
// mini-map refresh are asked for through separate calls. AreResourcesLoaded can be polled before
// relying on the display. Deletion has a flag that is set and polled, so a request can be noted
// first and carried out later by whoever owns the HUD.
class IPlayer;

class IHud : public UCOM::IUnknown, public UTL::Collections::Listable<IHud, 4> {
public:
    static const char* _IName() { return "IHud"; }
    explicit IHud(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IHud() override {}

    virtual void Update(IPlayer* player, float dt) = 0;
    virtual void Release() = 0;
    virtual void HideAll() = 0;
    virtual void FadeAllForSlowvane(bool fade) = 0;
    virtual void FadeAll(bool fade) = 0;
    virtual void BeginFadeToBlack() = 0;
    virtual void EndFadeToBlack() = 0;
    virtual bool AreResourcesLoaded() = 0;
    virtual bool IsHudVisible() = 0;
    virtual bool IsRvmVisible() = 0;
    virtual void JoyEnable() = 0;
    virtual void JoyDisable() = 0;
    virtual void RefreshMiniMapItems() = 0;
    virtual void StartNewMode(IPlayer* player) = 0;
    virtual bool ShouldDeleteHUD() = 0;
    virtual void SetShouldDeleteHUD(bool shouldDelete) = 0;
    virtual float GetRearViewMirrorAlpha() = 0;
    virtual bVector4 GetColour() = 0;
    virtual void SetColour(IPlayer* player) = 0;
};
