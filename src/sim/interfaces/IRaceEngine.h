// A racing engine's perfect-launch window.
#pragma once

#include "core/com/UCOM.h"

class IRaceEngine : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IRaceEngine"; }
    explicit IRaceEngine(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IRaceEngine() override {}

    virtual float GetPerfectLaunchRange(float& range) = 0;  // the window's low rpm; its width in range
};
