// The counted wrappers around host objects that render elements draw: shape
// geometry, a laid-out host string, a custom control.
#pragma once

#include <cstdint>

class FytFile;
struct FytRenderInfo;
class FytRenderableGeometry;

class IFytRenderable {
public:
    virtual void Render(const FytRenderInfo& info, FytRenderableGeometry* geometry) = 0;
    virtual FytFile* GetFile() const = 0;
    virtual void AddRef() const = 0;
    virtual void Release() const = 0;
    virtual ~IFytRenderable() = default;
};

template <class Base> class FytRefCounted : public Base {
public:
    void AddRef() const override { ++mnRefCount; }
    void Release() const override
    {
        if (mnRefCount-- == 1) DeleteThis();
    }
    int32_t GetRefCount() const { return mnRefCount; }

protected:
    virtual void DeleteThis() const = 0;
    mutable int32_t mnRefCount = 1;
};

// One shape's host rendering unit and the movie that owns it.
class FytRenderableGeometry final : public FytRefCounted<IFytRenderable> {
public:
    // Counted from 1, from the non-collected pool; null when the pool is out.
    static FytRenderableGeometry* Create(void* renderUnit, FytFile* file);
    void Render(const FytRenderInfo& info, FytRenderableGeometry* geometry) override;
    FytFile* GetFile() const override { return mpFile; }
    ~FytRenderableGeometry() override;

    void* mRenderUnit = nullptr;
    FytFile* mpFile = nullptr;
    static int32_t nRenderableGeometries;

private:
    void DeleteThis() const override;
};

class FytRenderableString final : public FytRefCounted<IFytRenderable> {
public:
    static FytRenderableString* Create(void* hostString);
    void Render(const FytRenderInfo& info, FytRenderableGeometry* geometry) override;
    FytFile* GetFile() const override { return nullptr; }
    ~FytRenderableString() override;

    void* mString = nullptr;
    static int32_t nRenderableStrings;

private:
    void DeleteThis() const override;
};

class FytRenderableCustomControl final : public FytRefCounted<IFytRenderable> {
public:
    static FytRenderableCustomControl* Create(void* zid);
    void Render(const FytRenderInfo& info, FytRenderableGeometry* geometry) override;
    FytFile* GetFile() const override { return nullptr; }
    ~FytRenderableCustomControl() override;
    // Keeps its own copies; an equal string is kept, a different one replaced.
    void Set(const char* type, const char* target, const char* properties);

    void* mZid = nullptr;
    char* mszType = nullptr;
    char* mszTarget = nullptr;
    char* mszProperties = nullptr;
    static int32_t nRenderableCustomControls;
    // Z-ids waiting for the render thread to destroy them; null when the host has none.
    static class FytSafeQueueFixed* spFreeQueue;

private:
    void DeleteThis() const override;
};
