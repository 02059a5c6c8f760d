// Starts the value system over malloc-backed pools for one test, and calls
// script methods the way the interpreter does.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "fyt/Fyt.h"
#include "fyt/movie/FytTarget.h"

// Every overflow the runtime reports, in order.
class FytOverflowRecorder : public IFytHighwaterMemoryOverflowCallback {
public:
    struct Report {
        FytHighwaterMemoryMetrics::Type type;
        const void* buffer;
        const void* item;
    };
    long OnOverflowDetected(const FytHighwaterMemoryMetrics& m, const void* buffer, const void* item) override
    {
        reports.push_back({m.mType, buffer, item});
        return m.mDefaultPolicy;
    }
    std::vector<Report> reports;
};

void FytTestStart(const FytInitParmsT& params, unsigned long gcPoolSize = 256 * 1024,
                  unsigned long poolSize = 256 * 1024);
void FytTestStop();

// A default target for a test's scope: the shared clip lists, then the target
// (which queues the built-in filter movie on _level24).
class FytScopedTarget {
public:
    FytScopedTarget();
    ~FytScopedTarget();
    FytScopedTarget(const FytScopedTarget&) = delete;
    FytScopedTarget& operator=(const FytScopedTarget&) = delete;
    void* handle = nullptr;
};

class FytRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { FytTestStart(Params()); }
    void TearDown() override
    {
        FytHighwaterMemoryMetrics::sOverflowCallback = &defaultOverflowCallbackSingleton;
        FytTestStop();
    }
    virtual FytInitParmsT Params() const { return FytInitParmsT(); }

    static void Drain() { gpValuesToRelease->ReleaseValues(); }
    static FytValue* Str(const char* text) { return FytString::Create(text); }
    static FytValue* Int(int n) { return FytInteger::Create(n); }
    static FytValue* Num(float f) { return FytFloat::Create(f); }
    static std::string Text(const FytValue* v);
    // Calls member `name` of `self` with the arguments; the result holds one reference.
    static FytValue* Call(FytValue* self, const char* name, std::initializer_list<FytValue*> args);
    // The text of what Call gives, with the reference given back.
    static std::string CallText(FytValue* self, const char* name, std::initializer_list<FytValue*> args);
    // Calls a native function directly with the arguments on the stack.
    static FytValue* CallNative(FytNativeFunctionPtr fn, FytValue* self, std::initializer_list<FytValue*> args);
    static FytArray* MakeArray(std::initializer_list<FytValue*> values);
    // The array's elements as text, joined with '|'.
    static std::string Elements(const FytValue* array);
    static FytObject* MakeObject();
    static void SetMember(FytValue* object, const char* name, FytValue* value);
    static FytValue* Member(const FytValue* object, const char* name);
};
