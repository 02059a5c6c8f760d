// A queue of objects waiting to be destroyed later, on the thread that
// drains it: textures the game gave back while a frame was drawing.
#pragma once

#include "core/thread/Mutex.h"
#include "fyt/fytaux/ITexture.h"
#include "fyt/fytaux/NewDelete.h"

namespace Qx::fytaux::runtime {

// Destroys through the virtual destructor and frees through allocator 0.
template <class T> struct DeleteUnloader {
    void operator()(T* object) const { FYTAUX_DELETE(object, kFytAuxAllocatorCore); }
};

template <class T, class Unloader> class UnloadQueue {
public:
    struct Node {
        T* m_pData;
        Node* m_pNext;
        Node* m_pPrev;
    };

    UnloadQueue() : m_Lock(&m_LockParams) {}
    ~UnloadQueue() { Unload(); }
    UnloadQueue(const UnloadQueue&) = delete;
    UnloadQueue& operator=(const UnloadQueue&) = delete;

    // With `check`, an object already queued is not queued again.
    void Unload(T* object, bool check)
    {
        if (!object) return;
        m_Lock.Lock();
        if (!check || !Contains(object)) {
            if (Node* node = new ("UnloadQueue::Node", kFytAuxAllocatorCore, FYTAUX_NEW_DELETE_PARAM)
                    Node{object, nullptr, nullptr})
                Add(node);
        }
        m_Lock.Unlock();
    }
    // Destroys every queued object, newest first.
    void Unload()
    {
        if (!m_pHead) return;
        m_Lock.Lock();
        while (Node* node = m_pHead) {
            m_Unloader(node->m_pData);
            Remove(node);
        }
        m_Lock.Unlock();
    }
    bool Contains(const T* p) const
    {
        for (const Node* node = m_pHead; node; node = node->m_pNext)
            if (node->m_pData == p) return true;
        return false;
    }
    bool IsEmpty() const { return !m_pHead; }

private:
    void Add(Node* node)
    {
        node->m_pPrev = nullptr;
        node->m_pNext = m_pHead;
        if (m_pHead) m_pHead->m_pPrev = node;
        m_pHead = node;
        if (!m_pTail) m_pTail = node;
    }
    void Remove(Node* node)
    {
        if (node->m_pPrev) node->m_pPrev->m_pNext = node->m_pNext;
        else m_pHead = node->m_pNext;
        if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
        else m_pTail = node->m_pPrev;
        FYTAUX_DELETE(node, kFytAuxAllocatorCore);
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    Unloader m_Unloader;
    Qx::Thread::MutexParameters m_LockParams;
    Qx::Thread::Mutex m_Lock;
};

using DeleteUnloadQueue = UnloadQueue<ITexture, DeleteUnloader<ITexture>>;

}  // namespace Qx::fytaux::runtime
