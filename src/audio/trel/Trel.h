// The control-interface registry: game code and the sound-module runtime
// meet here by the names of the sound designers' functions, classes and
// global variables, published by the system description images of each
// sound project. The registry resolves names to entries, keeps the client
// lists, counts class instances' references and passes parameter blocks on.
#pragma once

#include <cstdint>

#include "audio/trel/TrelList.h"

namespace Qx { namespace Allocator { class ICoreAllocator; } }

namespace Trel {

typedef int32_t Result;
enum : int32_t {
    RESULT_OK = 0,
    RESULT_ERR_MEM = -1,
    RESULT_ERR_ALLOCATE = -2,
    RESULT_ERR_HANDLEEXPIRED = -3,
    RESULT_ERR_UNUSED = -4,
    RESULT_ERR_NOTFOUND = -5,
    RESULT_ERR_UNINITIALIZED = -6,
    RESULT_ERR_ILLEGALOP = -7,
};

union Parameter {
    int32_t intVal;
    float floatVal;
};
static_assert(sizeof(Parameter) == 4);

// Compiled into the game: what a handle is resolved from.
struct InterfaceId {
    const char* pString;
    int16_t systemCrc;
    int16_t interfaceCrc;
};

class Class;

// Client records: the list link, the callback and its data.
struct FunctionClient {
    CListDNode reserved;
    void (*pClientFunc)(void* block, void* clientData);
    void* pClientData;
};
struct ClassConstructorClient {
    CListDNode reserved;
    void (*pClientFunc)(Class* instance, void* memberData, void* clientData);
    void* pClientData;
};
struct ClassDestructorClient {
    CListDNode reserved;
    void (*pClientFunc)(Class* instance, void* clientData);
    void* pClientData;
};
static_assert(sizeof(FunctionClient) == 16 && sizeof(ClassConstructorClient) == 16 &&
              sizeof(ClassDestructorClient) == 16);

// Handles of every kind share this layout: the resolved entry and its key word.
struct InterfaceHandleData {
    void* mpPrivate;
    int32_t mKey;
};

class FunctionHandle : public InterfaceHandleData {
public:
    // Unresolved; the entry pointer keeps what static storage gave it.
    FunctionHandle() { mKey = RESULT_ERR_HANDLEEXPIRED; }
    Result Set(const InterfaceId* id);
    Result SetFast(const InterfaceId* id);
};
class ClassHandle : public InterfaceHandleData {
public:
    ClassHandle() { mKey = RESULT_ERR_HANDLEEXPIRED; }
    Result Set(const InterfaceId* id);
    Result SetFast(const InterfaceId* id);
};
class GlobalVariableHandle : public InterfaceHandleData {
public:
    GlobalVariableHandle() { mKey = RESULT_ERR_HANDLEEXPIRED; }
    Result Set(const InterfaceId* id);
    Result SetFast(const InterfaceId* id);
};
static_assert(sizeof(FunctionHandle) == 8 && sizeof(ClassHandle) == 8 && sizeof(GlobalVariableHandle) == 8);

class System {
public:
    // Before Init only.
    static Result SetAllocator(Qx::Allocator::ICoreAllocator* allocator);
    static Result Init();
    // Registers one system description image, used in place from now on.
    static Result Subscribe(void* image);
    // The same for an image of `size` bytes read from outside: a damaged one
    // is refused with a message naming it and nothing is registered.
    static Result Subscribe(void* image, uint32_t size, const char* name);
    static Result Lock();
    static Result Unlock();
    // Whether the calling thread holds the lock.
    static bool IsLocked();
    static void* Alloc(uint32_t size);
    static void* AllocFast(uint32_t size, uint32_t flags);
    static Result Free(void* p);
    static Result FreeFast(void* p);
    // Host teardown (tests, fuzzing): forgets every system, the allocator and the keys.
    static void HostReset();
};

class Function {
public:
    static Result CallFast(FunctionHandle* handle, void* args);
    static Result SubscribeFast(FunctionHandle* handle, FunctionClient* client);
    static Result UnsubscribeFast(FunctionHandle* handle, FunctionClient* client);
};

class GlobalVariable {
public:
    static Result Set(GlobalVariableHandle* handle, void* value);
    static Result SetFast(GlobalVariableHandle* handle, void* value);
    static Result SubscribeFast(GlobalVariableHandle* handle, FunctionClient* client);
    static Result UnsubscribeFast(GlobalVariableHandle* handle, FunctionClient* client);
};

namespace TrelDef { struct FunctionDesc; }

// A class instance. It lives while the creator or any client holds a reference.
class Class {
public:
    static Result CreateInstance(ClassHandle* handle, void* memberData, Class** out);
    static Result CreateInstanceFast(ClassHandle* handle, void* memberData, Class** out);
    static Result SubscribeConstructorFast(ClassHandle* handle, ClassConstructorClient* client);
    static Result UnsubscribeConstructorFast(ClassHandle* handle, ClassConstructorClient* client);

    Result Release();
    Result ReleaseFast();
    Result GetRefCount(int* out) const;
    Result SetMemberData(void* memberData);
    Result SetMemberDataFast(void* memberData);
    Result SubscribeDestructorFast(ClassDestructorClient* client);
    Result SubscribeMemberDataFast(FunctionClient* client);
    Result UnsubscribeDestructorFast(ClassDestructorClient* client);
    Result UnsubscribeMemberDataFast(FunctionClient* client);

    TrelDef::FunctionDesc* mpClassDesc;
    int32_t mRefCount;
    CListDStack mUpdateClients;
    CListDStack mDestroyClients;

private:
    void DropReference();
};
static_assert(sizeof(Class) == 16);

}  // namespace Trel
