/*
 * Brings the script value system up and down around a test and supplies the helpers that tests use
 * to build values and call script methods. FytTestStart installs malloc-backed hooks, then the
 * pools, the values and the interpreter, each resting on the one before; FytTestStop takes them
 * down and expects both pools to be empty. Call finds a native method by name and hands it to
 * CallNative, which passes the arguments on the interpreter's stack and returns a result holding
 * one reference. FytScopedTarget adds a player target and needs the runtime to be running.
 */
#include "fyt/FytTestRuntime.h"

#include <cstdlib>

namespace {

void* TestAlloc(unsigned long size) { return std::malloc(size); }
void TestFree(void* p) { std::free(p); }
void TestFreeSize(void* p, unsigned long) { std::free(p); }

}  // namespace

void FytTestStart(const FytInitParmsT& params, unsigned long gcPoolSize, unsigned long poolSize)
{
    // Clears hooks left by an earlier test. The memory hooks must follow at once, before the
    // allocator is initialized.
    gFytFuncs = FytUserFunctions();
    gFytFuncs.pfnMemAlloc = TestAlloc;
    gFytFuncs.pfnMemAllocPerm = TestAlloc;
    gFytFuncs.pfnMemFree = TestFree;
    gFytFuncs.pfnMemFreeSize = TestFreeSize;
    FytAllocatorInitialize(gcPoolSize, 64 * 1024, poolSize, 64 * 1024);
    gFytInitParms = params;
    FytHighwaterMemoryMetricsImpl::Initialize();
    StringPool::Initialize(params.iStringPoolSize);
    gpValuesToRelease = new FytValueVector(params.iDeferedVectorSize);
    nSwfVersion = 7;
    FytValueInitialize();
    gFytActionInterpreter.initialize(params);
}

void FytTestStop()
{
    gFytActionInterpreter.shutdown();
    CleanAllNativeFunctions();
    FytValueShutdown(0);
    FytGC::CleanAll();
    gpValuesToRelease->ReleaseValues();
    FytValueShutdownRemaining();
    StringPool::Teardown();
    // Done a second time because the steps since the first may have queued more values, and the
    // vector is deleted next.
    gpValuesToRelease->ReleaseValues();
    delete gpValuesToRelease;
    gpValuesToRelease = nullptr;
    // These pools are cleared before the counts below, which must come out as zero.
    FytInteger::ClearPool();
    FytFloat::ClearPool();
    StringPool::ClearTemporaryPool();
    // Every reference was given back: nothing is left in either pool.
    EXPECT_EQ(gpNonGCPoolManager->GetItemsAllocated(), 0u);
    EXPECT_EQ(gpGCPoolManager->GetItemsAllocated(), 0u);
    FytAllocatorShutdown();
}

std::string FytRuntimeTest::Text(const FytValue* v)
{
    QxStringC s;
    v->toString(s);
    return s.c_str();
}

FytValue* FytRuntimeTest::CallNative(FytNativeFunctionPtr fn, FytValue* self, std::initializer_list<FytValue*> args)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    const long height = in.stackCount();
    std::vector<FytValue*> list(args);
    // Pushed from last to first, so the first argument ends on top of the stack.
    for (auto it = list.rbegin(); it != list.rend(); ++it) in.stackPush(*it);
    FytValue* result = fn(self, static_cast<int>(list.size()));
    // Taken before the pop, as the result may be an argument that only the stack keeps alive.
    result->AddRef();
    // Goes back to the height from before the push, however many arguments the function itself
    // removed.
    in.stackSafePop(in.stackCount() - height);
    return result;
}

FytValue* FytRuntimeTest::Call(FytValue* self, const char* name, std::initializer_list<FytValue*> args)
{
    const QxStringC key(name);
    FytValue* method = self->objectMemberLookup(self, &key);
    EXPECT_TRUE(method && method->isNativeFunction()) << name;
    if (!method || !method->isNativeFunction()) return gpUndefinedValue;
    return CallNative(static_cast<FytNativeFunction*>(method)->pFunc, self, args);
}

std::string FytRuntimeTest::CallText(FytValue* self, const char* name, std::initializer_list<FytValue*> args)
{
    FytValue* result = Call(self, name, args);
    // The text is copied out while the result is still referenced.
    const std::string text = Text(result);
    result->Release();
    return text;
}

FytArray* FytRuntimeTest::MakeArray(std::initializer_list<FytValue*> values)
{
    std::vector<FytValue*> list(values);
    auto* a = new FytArray(static_cast<int>(list.size()), list.data());
    a->AddRef();
    return a;
}

std::string FytRuntimeTest::Elements(const FytValue* array)
{
    // The kind is checked first because the cast below checks nothing; null gives the same text as
    // a wrong kind.
    if (!array || array->getVtblIndex() != FytVFT_Array) return "<not an array>";
    const auto* a = static_cast<const FytArray*>(array);
    std::string out;
    for (int i = 0; i < a->GetLength(); ++i) {
        if (i) out += "|";
        out += Text(a->get(i));
    }
    return out;
}

FytObject* FytRuntimeTest::MakeObject()
{
    auto* o = new FytObject(FytVFT_Object, 8);
    o->AddRef();
    return o;
}

void FytRuntimeTest::SetMember(FytValue* object, const char* name, FytValue* value)
{
    const QxStringC key(name);
    object->GetNativeHashVirtual()->Set(&key, value);
}

FytValue* FytRuntimeTest::Member(const FytValue* object, const char* name)
{
    const QxStringC key(name);
    return object->GetNativeHashVirtual()->Lookup(&key);
}

FytScopedTarget::FytScopedTarget()
{
    // The shared data is set up from the parameters FytTestStart stored, and must exist before the
    // target is created.
    FytAnimationTarget::SetupStaticData(gFytInitParms);
    FytTargetInitParams params;
    params.CopyFytInitParms(&gFytInitParms);
    handle = FytCreateTargetInstance(&params);
}

FytScopedTarget::~FytScopedTarget()
{
    // The reverse of the constructor's order, followed by putting back the two globals that a
    // movie may have changed.
    FytDestroyTargetInstance(handle);
    FytAnimationTarget::CleanupStaticData();
    gbBackgroundColorSet = false;
    nSwfVersion = 7;
}
