// The attachment list of a camera action that follows a car: through it the
// action hears when the player or the car it follows goes away.
#pragma once

#include "sim/IAttachable.h"
#include "sim/SimAttachments.h"

class AttachableCameraAction : public IAttachable {
public:
    explicit AttachableCameraAction(UCOM::Object* owner) : IAttachable(owner) {}

    bool Attach(UCOM::IUnknown* object) override { return mAttachments != nullptr && mAttachments->Attach(object); }
    bool Detach(UCOM::IUnknown* object) override { return mAttachments != nullptr && mAttachments->Detach(object); }
    bool IsAttached(const UCOM::IUnknown* object) const override
    {
        return mAttachments != nullptr && mAttachments->IsAttached(object);
    }
    void OnAttached(IAttachable*) override {}
    const Sim::Attachments* GetAttachments() const override { return mAttachments; }

    Sim::Attachments* mAttachments = nullptr;  // made and deleted by the action
};
