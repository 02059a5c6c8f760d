// The triple-buffered render list: the simulation thread records a frame's
// render elements into one buffer while the render thread draws the last
// completed one. Elements hold references to what they draw, so the items,
// renderables and movie files they use outlive the buffers that need them.
#pragma once

#include <cstdint>

#include "core/thread/Mutex.h"
#include "fyt/render/FytRenderInfo.h"

class FytFile;
class FytRenderItem;
class IFytRenderable;
class FytRenderableGeometry;

// A growable vector of pointers.
struct FytRenderListArray {
    explicit FytRenderListArray(unsigned capacity = 0);
    ~FytRenderListArray();
    FytRenderListArray(const FytRenderListArray&) = delete;
    FytRenderListArray& operator=(const FytRenderListArray&) = delete;

    void Reserve(unsigned n);
    void Add(void* v);
    // True when v is held; `where` gets its slot.
    bool Find(const void* v, void*** where) const;
    // Removes every entry equal to v, keeping the order.
    void Remove(const void* v);
    void Clear() { last = first; }
    unsigned Size() const { return static_cast<unsigned>(last - first); }

    void** first = nullptr;
    void** last = nullptr;
    uint32_t capacity = 0;
};

struct FytRenderElement {
    FytRenderElement(const FytRenderInfo& info, const FytRenderItem* item, IFytRenderable* renderable,
                     FytRenderableGeometry* geometry);
    FytRenderElement& operator=(const FytRenderElement& other) { CopyFrom(other); return *this; }
    FytRenderElement(const FytRenderElement&) = delete;
    ~FytRenderElement();

    void CopyFrom(const FytRenderElement& other);
    void Render(unsigned levelMask);
    // The pop element of an effect hands its effect back to the host.
    void DestroyEffect();
    bool Contains(const FytFile* file) const;

    FytRenderInfo mInfo;
    FytRenderableGeometry* mpGeometry;
    IFytRenderable* mpRenderable;
    FytRenderItem* mpRenderItem;
};

class FytRenderBuffer {
public:
    FytRenderBuffer();
    ~FytRenderBuffer();
    FytRenderBuffer(const FytRenderBuffer&) = delete;
    FytRenderBuffer& operator=(const FytRenderBuffer&) = delete;

    void Add(const FytRenderInfo& info, const FytRenderItem* item, IFytRenderable* renderable,
             FytRenderableGeometry* geometry);
    void Clear();
    void UnsafeClear();
    void Close();
    void Shrink(unsigned n);
    void Render(unsigned levelMask);
    bool IsRendering() const { return mbRendering; }
    bool Contains(const FytFile* file) const;
    // Records the size of a closing buffer; every tenth close sets the shrink threshold.
    static void SetCloseSize(unsigned size);

    FytRenderElement* mList;
    uint32_t muSize = 0;
    uint32_t muCapacity = 0;
    bool mbClosed = false;
    bool mbRendering = false;
    Qx::Thread::Mutex mLock;

    static uint32_t suSizes[10];
    static uint32_t suCloseCount;
    static uint32_t suShrinkThreshold;

private:
    bool MoveTo(unsigned capacity);
};

class FytRenderListSet {
public:
    FytRenderListSet() = default;
    ~FytRenderListSet();

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size);

    bool Open();
    void Close();
    void Add(const FytRenderInfo& info, const FytRenderItem* item, IFytRenderable* renderable,
             FytRenderableGeometry* geometry);
    void Render(unsigned levelMask);
    void EndRender();
    void Stop();
    FytRenderBuffer* GetList() { return &mLists[muCurrent % 3]; }
    bool Contains(const FytFile* file) const;
    // Deletes the file when no buffer refers to it; true when it did.
    bool AttemptDestroy(FytFile* file);
    void Destroy(FytFile* file);
    void ReleaseFileQueue();

    FytRenderBuffer mLists[3];
    uint32_t muCurrent = 0;
    uint32_t muComplete = 0;
    uint32_t muRender = 0;
    bool mbStop = false;
    FytRenderListArray mFileFreeQueue;
    Qx::Thread::Mutex mQueueLock;
};

namespace FytRenderList {
void Initialize();
bool Open();
void Add(const FytRenderInfo& info, const FytRenderItem* item, IFytRenderable* renderable,
         FytRenderableGeometry* geometry);
void Close();
void StartRender();
void Render(unsigned levelMask);
void EndRender();
void Stop();
bool IsStopped();
// Records again after a stop. The set serves every target, so a target that
// goes stops it only while it goes (the others draw on).
void Restart();
void Shutdown();
// The deletion of a movie file whose last reference went: at once, or when
// the buffers no longer draw its geometry.
void Destroy(FytFile* file);
}  // namespace FytRenderList

extern FytRenderListSet* gpRenderListSet;
extern Qx::Thread::Mutex gRenderListLock;
