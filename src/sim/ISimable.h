// A simulated object's component interface; its owner offers the vehicle,
// suspension and engine interfaces through interface queries.
// Interim: only the interface identity, through which its siblings are found.
#pragma once

#include "core/com/UCOM.h"

class ISimable : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ISimable"; }
    explicit ISimable(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
};
