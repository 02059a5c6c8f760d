// Objects waiting to be destroyed (textures, swappable-image libraries),
// queued from any thread and destroyed oldest first.
#pragma once

#include <list>

#include "core/thread/SpinLock.h"
#include "fyt/fytaux/CoreContainers.h"
#include "fyt/fytaux/NewDelete.h"

namespace Qx::fytaux::runtime {

template <class T> class ResourceQueue {
public:
    ResourceQueue() = default;
    ~ResourceQueue() { Destroy(); }
    ResourceQueue(const ResourceQueue&) = delete;
    ResourceQueue& operator=(const ResourceQueue&) = delete;

    // With `check`, an object already queued is not queued again.
    void Unload(T* object, bool check)
    {
        m_Lock.Lock();
        bool queued = false;
        if (check)
            for (T* p : m_List)
                if (p == object) queued = true;
        if (!queued) m_List.push_front(object);
        m_Lock.Unlock();
    }
    void Destroy()
    {
        m_Lock.Lock();
        while (!m_List.empty()) {
            T* object = m_List.back();
            m_List.pop_back();
            FYTAUX_DELETE(object, kFytAuxAllocatorCore);
        }
        m_Lock.Unlock();
    }
    bool IsEmpty() const { return m_List.empty(); }

private:
    std::list<T*, CoreStdAllocator<T*>> m_List;
    Qx::Thread::SpinLock m_Lock;
};

}  // namespace Qx::fytaux::runtime
