// Two-sided attachment between simulation objects: each side lists the other
// and hears when a partner joins or leaves.
#pragma once

#include "core/com/UCOM.h"

namespace Sim {
class Attachments;
}

class IAttachable : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IAttachable"; }
    explicit IAttachable(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IAttachable() override {}

    // Lists the object on both sides; false when it is this object, cannot be
    // attached or is already attached.
    virtual bool Attach(UCOM::IUnknown* object) = 0;
    // Takes the object off both lists; false when it is not attached.
    virtual bool Detach(UCOM::IUnknown* object) = 0;
    virtual bool IsAttached(const UCOM::IUnknown* object) const = 0;
    // Called once on each side when a partner joins or leaves.
    virtual void OnAttached(IAttachable* other) = 0;
    virtual void OnDetached(IAttachable* other) = 0;
    // The attachment list, null when the object keeps none.
    virtual const Sim::Attachments* GetAttachments() const = 0;
};
