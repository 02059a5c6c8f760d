// What the audio asset manager asks of the game: its parameters, allocator,
// file loader and the preparing and releasing of loaded data; and the sound
// objects it tells when their data is in.
#pragma once

#include "attrib/AttribHash.h"

namespace Qx { namespace Allocator {
class ICoreAllocator;
}}  // namespace Qx::Allocator

class CSTATE_Base;

namespace zyl { namespace Audio {

class AudioObject {
public:
    // Called once all the object's requested data is loaded.
    virtual void InitSFX() = 0;
    virtual CSTATE_Base* GetStateBase() = 0;

protected:
    ~AudioObject() = default;
};

namespace AssetManagement {

enum eASyncLoadStatus {
    kASyncLoadStatus_Busy = 0,
    kASyncLoadStatus_Failed = 1,
    kASyncLoadStatus_Complete = 2,
    kASyncLoadStatus_Canceled = 3,
};

class ASyncLoadOp {
public:
    virtual eASyncLoadStatus GetStatus() = 0;
    virtual const char* GetFileName() = 0;
    virtual void Cancel() = 0;
    // Hands the loaded bytes over and ends the operation.
    virtual void Release(void** data, int* size) = 0;
    // Ends the operation, discarding the bytes.
    virtual void Release() = 0;

protected:
    ~ASyncLoadOp() = default;
};

class FileLoader {
public:
    virtual void* SyncLoad(int dataPathIdx, const Attrib::StringKey& name, int* size, unsigned long flags,
                           unsigned long alignment) = 0;
    virtual ASyncLoadOp* ASyncLoad(int dataPathIdx, const Attrib::StringKey& name, unsigned long flags,
                                   unsigned long alignment) = 0;
    virtual ASyncLoadOp* ASyncLoadAt(int dataPathIdx, const Attrib::StringKey& name, void* buffer,
                                     unsigned long size) = 0;
    virtual bool IsSerializedAsync() = 0;
    virtual void ReleaseData(void* data) = 0;
    virtual ~FileLoader() {}
};

class GameInterface {
public:
    virtual Qx::Allocator::ICoreAllocator* GetAllocator() = 0;
    virtual FileLoader* GetFileLoader() = 0;
    virtual int GetAlignment(long assetType) = 0;
    // Prepares loaded data for use; `dataSize` bytes were loaded.
    virtual int ResolveData(void* data, long assetType, int typeData, int dataPathIdx, const Attrib::StringKey& name,
                            int dataSize) = 0;
    // True when the data may be released at once.
    virtual bool UnresolveData(int handle, long assetType) = 0;
    // True once the data is free; `attempt` counts the polls.
    virtual bool IsDataUnresolved(int handle, long assetType, int attempt) = 0;
    virtual void GetGameParameters(int& banks, int& slotsPerBank, int& maxAsyncLoads, int& extra) = 0;
    virtual bool IsPermanentBank(int bank) = 0;

protected:
    ~GameInterface() = default;
};

}  // namespace AssetManagement
}}  // namespace zyl::Audio
