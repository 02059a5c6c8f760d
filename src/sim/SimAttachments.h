// The attachment list of one simulation object: its partners in order of
// attachment, kept two-sided with each partner's own list.
#pragma once

#include <list>

#include "core/containers/QxSTLAllocator.h"

class IAttachable;
namespace UCOM {
class IUnknown;
}

namespace Sim {

class Attachments {
public:
    typedef std::list<IAttachable*, xcore::qxstl_std_allocator<IAttachable*, _kCategoryIndex_Gameplay, 0>> List;

    explicit Attachments(IAttachable* owner);
    // Detaches every partner (each hears its OnDetached).
    virtual ~Attachments();
    Attachments(const Attachments&) = delete;
    Attachments& operator=(const Attachments&) = delete;

    bool Attach(UCOM::IUnknown* object);
    bool Detach(UCOM::IUnknown* object);
    bool IsAttached(const UCOM::IUnknown* object) const;
    void DetachAll();

    const List& GetList() const { return mList; }
    IAttachable* GetOwner() const { return mOwner; }

private:
    List mList;
    IAttachable* mOwner;
};

}  // namespace Sim
