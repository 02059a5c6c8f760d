// A menu zone on the map; asked for by the HUD's users, offered by no object, so every query for it fails.
#pragma once

#include "core/com/UCOM.h"

class IMenuZoneTrigger : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IMenuZoneTrigger"; }
    explicit IMenuZoneTrigger(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IMenuZoneTrigger() override {}

    // True when the player engaged the trigger's event or shop.
    virtual bool Select() = 0;
    virtual void Enter(int activityHash) = 0;
    virtual void Exit() = 0;
    // The race hash of the engaged activity; 0 for none.
    virtual int GetActivityHash() = 0;
    // A gate zone of the map: entered with its two texts, then left.
    virtual void EnterGateZone(const char*, const char*) {}
    virtual void ExitGateZone() {}
};
