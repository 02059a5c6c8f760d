// Owning list of factory-built elements, in order of creation.
#pragma once

#include <list>
#include <utility>

#include "core/containers/QxSTLAllocator.h"
#include "core/hash/UCrc32.h"

namespace UTL {
namespace Collections {

// T derives from its UCrc32-keyed UCOM::Factory (so T::CreateInstance builds
// one) and has a static Destroy(T *) that deletes a non-null element.
template <typename T>
class Container {
public:
    // List nodes from the System category, permanent side.
    typedef std::list<T*, xcore::qxstl_std_allocator<T*, _kCategoryIndex_System, MEM_PERM>> _List;

    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    ~Container()
    {
        for (T* element : _mElements) T::Destroy(element);
        _mElements.clear();
    }

    // Builds an element through T's factory; a non-null one joins the list.
    template <typename Param>
    T* BuildElement(UCrc32 signature, Param&& param)
    {
        T* element = T::CreateInstance(signature, std::forward<Param>(param));
        if (element) _mElements.push_back(element);
        return element;
    }

    // False when the element is not in this container; otherwise unlinks and deletes it.
    bool DestroyElement(T& element)
    {
        for (typename _List::iterator it = _mElements.begin(); it != _mElements.end(); ++it) {
            if (*it == &element) {
                _mElements.erase(it);
                delete &element;
                return true;
            }
        }
        return false;
    }

    const _List& GetElements() const { return _mElements; }

private:
    _List _mElements;
};

}  // namespace Collections
}  // namespace UTL
