// The attachment list of one simulation object.
#include "sim/SimAttachments.h"

#include <iterator>

#include "core/Korb.hpp"
#include "sim/IAttachable.h"

namespace Sim {

// Keeps partnerships two-sided: attaching or detaching on one side makes the partner do the same,
// and each owner is told through OnAttached or OnDetached. The list changes before the partner is
// called, which is what ends the mutual recursion.
Attachments::Attachments(IAttachable* owner) : mOwner(owner) {}

Attachments::~Attachments()
{
    DetachAll();
    if (!mList.empty()) bAssertFail("mList.empty()", "SimTypes.cpp", __LINE__);
}

bool Attachments::Attach(UCOM::IUnknown* object)
{
    if (!object) bAssertFail("object", "SimTypes.cpp", __LINE__);
    if (!mOwner) bAssertFail("mOwner", "SimTypes.cpp", __LINE__);
    if (UCOM::ComparePtr(object, mOwner)) return false;

    IAttachable* other = UCOM::QueryInterface<IAttachable>(object);
    if (!other || IsAttached(other)) return false;

    // When A attaches B, A lists B and calls B's Attach; B lists A, sees itself already listed and
    // calls no further. B's owner is told first, then A's.
    mList.push_back(other);
    // A std::list iterator stays valid if the partner's Attach adds other entries meanwhile.
    const List::iterator added = std::prev(mList.end());
    // The partner lists us in turn; when it already does, this is its own
    // Attach calling back and it will announce the partnership itself.
    if (!other->IsAttached(mOwner) && !other->Attach(mOwner)) {
        mList.erase(added);
        return false;
    }
    mOwner->OnAttached(other);
    return true;
}

bool Attachments::Detach(UCOM::IUnknown* object)
{
    if (!object) bAssertFail("object", "SimTypes.cpp", __LINE__);
    IAttachable* other = UCOM::QueryInterface<IAttachable>(object);
    if (!other) return false;

    List::iterator it = mList.begin();
    while (it != mList.end() && !UCOM::ComparePtr(*it, other)) ++it;
    if (it == mList.end()) return false;
    mList.erase(it);

    if (other->IsAttached(mOwner) && !other->Detach(mOwner)) {
        // A refused detach restores the partner at the end of the list, so its place may change.
        mList.push_back(other);
        return false;
    }
    mOwner->OnDetached(other);
    return true;
}

bool Attachments::IsAttached(const UCOM::IUnknown* object) const
{
    if (!object) bAssertFail("object", "SimTypes.cpp", __LINE__);
    for (IAttachable* entry : mList) {
        if (UCOM::ComparePtr(entry, object)) return true;
    }
    return false;
}

void Attachments::DetachAll()
{
    // The front is read afresh each round, so callbacks may change the list.
    while (!mList.empty()) {
        const bool result = Detach(mList.front());
        if (!result) bAssertFail("result", "SimTypes.cpp", __LINE__);
    }
}

}  // namespace Sim
