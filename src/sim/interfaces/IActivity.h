// A unit of game logic with a lifetime of its own (a race, a cinematic, an AI
// manager): found by handle, made by name and released late.
#pragma once

#include "core/com/UCOM.h"
#include "core/com/UCOMFactory.h"
#include "core/utl/UCollections.h"
#include "sim/SimTypes.h"

namespace Sim {

class Attachments;

class IActivity : public UCOM::IUnknown,
                  public UTL::Collections::Instanceable<HACTIVITY, IActivity, 40>,
                  public UCOM::Factory<Sim::Param, IActivity, UCrc32> {
public:
    static const char* _IName() { return "IActivity"; }
    explicit IActivity(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IActivity() override {}

    // Marks the activity for deletion at the next simulation step.
    virtual void Release() = 0;
    virtual bool Attach(UCOM::IUnknown* object) = 0;
    virtual bool Detach(UCOM::IUnknown* object) = 0;
    virtual const Attachments* GetAttachments() const = 0;
};

}  // namespace Sim
