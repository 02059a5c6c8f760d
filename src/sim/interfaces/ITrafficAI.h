// A traffic driver: starting to drive and its spawner.
#pragma once

#include "core/com/UCOM.h"

class ITrafficAI : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ITrafficAI"; }
    explicit ITrafficAI(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ITrafficAI() override {}

    virtual void StartDriving(float speed, float distance) = 0;
    virtual unsigned int GetSpawnerID() const = 0;
    virtual void SetSpawnerID(unsigned int id) = 0;
};
