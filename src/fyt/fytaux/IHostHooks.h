// Game variables and commands visible to scripts, saved inputs, the render
// property stack, and the policy's objects the core only carries.
#pragma once

#include "fyt/fytaux/ITrackedObject.h"

class FytValue;
struct FytSavedInputRecord;

namespace Qx::fytaux::runtime {

class IExternValue : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IExternValue"; }
    virtual FytValue* GetValue() = 0;
    virtual void SetValue(FytValue* value) = 0;
    // The key it is registered under.
    virtual const char* GetName() const = 0;
};

class IFsCommand : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IFsCommand"; }
    virtual void Execute(const char* parameters) = 0;
    virtual const char* GetName() const = 0;
};

class ISavedInputs {
public:
    virtual ~ISavedInputs() = default;
    virtual void AddSavedInput(FytSavedInputRecord* record, long size) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsSaving() = 0;
    virtual FytSavedInputRecord* GetFileBuffer() = 0;
    virtual long GetFileBufferSize() = 0;
};

class IRenderPropertyStack : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IRenderPropertyStack"; }
    virtual void Push(const char* name) = 0;
    virtual void Pop(const char* name) = 0;
};

class ISoundFactory : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "ISoundFactory"; }
};

class IAssetMetrics : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IAssetMetrics"; }
};

}  // namespace Qx::fytaux::runtime
