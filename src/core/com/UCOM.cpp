// The component model's interface lists, registration and pointer checks.
#include "core/com/UCOM.h"

#include <algorithm>

namespace UCOM {

// Each interface adds itself to its owner's handle-sorted list on construction and removes itself
// on destruction, so the owner must outlive its interfaces. Lookup by handle relies on that order
// for a binary search; lookup by pointer scans the list.
void Object::_IList::Add(HINTERFACE handle, IUnknown* ref)
{
    // After any equal handles, so the list stays sorted.
    _IPair pair{handle, ref};
    insert(std::upper_bound(begin(), end(), pair), pair);
}

IUnknown* Object::_IList::Find(HINTERFACE handle) const
{
    _IPair key{handle, nullptr};
    // lower_bound stops at the first handle not below the key, which may be a larger one, hence
    // the equality test.
    const_iterator at = std::lower_bound(begin(), end(), key);
    return (at != end() && at->handle == handle) ? at->ref : nullptr;
}

bool Object::_IList::Find(const IUnknown* ref, HINTERFACE* handleOut) const
{
    for (const _IPair& pair : *this) {
        if (pair.ref == ref) {
            if (handleOut) *handleOut = pair.handle;
            return true;
        }
    }
    return false;
}

void Object::_IList::Remove(IUnknown* ref)
{
    iterator iter = std::remove_if(begin(), end(), [ref](const _IPair& pair) { return pair.ref == ref; });
    // Checked before the erase, which invalidates iter and changes end().
    xcoreAssert(iter != end());
    erase(iter, end());
}

Object::~Object()
{
    xcoreAssert(_mInterfaces.size()==0);
}

IUnknown::IUnknown(Object* owner, HINTERFACE handle) : _mCOMObject(owner)
{
    xcoreAssert(_mCOMObject != 0);
    xcoreAssert(!_mCOMObject->_mInterfaces.Find(handle));
    _mCOMObject->_mInterfaces.Add(handle, this);
}

IUnknown::~IUnknown()
{
    _mCOMObject->_mInterfaces.Remove(this);
}

bool ComparePtr(const IUnknown* a, const IUnknown* b)
{
    if (a && b) return a->_mCOMObject == b->_mCOMObject;
    // Reached with at least one null: true only when both are.
    return !a && !b;
}

void ValidatePtr(const IUnknown* pUnk)
{
    xcoreAssert(pUnk != 0);
    xcoreAssert(pUnk->_mCOMObject != 0);
    xcoreAssert(pUnk->_mCOMObject->_mInterfaces.Find(pUnk) != 0);
}

}  // namespace UCOM
