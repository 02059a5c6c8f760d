// The game values movie scripts read as variables: fourteen read-only
// values taken when the vector UI starts, published on its animation target.
#pragma once

#include "frontend/fyt/FytShortString.h"
#include "fyt/fytaux/IHostHooks.h"

namespace Qx::fytaux::runtime {
class IAnimationTarget;
}

// One variable; each read makes a new script value. A script's assignment
// changes it only when it allows setting (none of the game's do).
class FytExternValue : public Qx::fytaux::runtime::IExternValue {
public:
    FytExternValue(const char* name, bool allowSet) : mName(name), mAllowSet(allowSet) {}
    const char* GetName() const override { return mName.c_str(); }

    FytShortString mName;
    bool mAllowSet;
};

class FytExternInt : public FytExternValue {
public:
    FytExternInt(const char* name, int value, bool allowSet) : FytExternValue(name, allowSet), mVar(value) {}
    FytValue* GetValue() override;
    void SetValue(FytValue* value) override;
    int mVar;
};

class FytExternFloat : public FytExternValue {
public:
    FytExternFloat(const char* name, float value, bool allowSet) : FytExternValue(name, allowSet), mVar(value) {}
    FytValue* GetValue() override;
    // An integer is converted; values of other types leave it as it is.
    void SetValue(FytValue* value) override;
    float mVar;
};

class FytExternBool : public FytExternValue {
public:
    FytExternBool(const char* name, bool value, bool allowSet) : FytExternValue(name, allowSet), mVar(value) {}
    FytValue* GetValue() override;
    void SetValue(FytValue* value) override;
    bool mVar;
};

class FytExternString : public FytExternValue {
public:
    FytExternString(const char* name, const char* value, bool allowSet) : FytExternValue(name, allowSet), mVar(value) {}
    FytValue* GetValue() override;
    void SetValue(FytValue* value) override;
    FytShortString mVar;
};

class FytExternVariable {
public:
    explicit FytExternVariable(Qx::fytaux::runtime::IAnimationTarget* target) : mAnimationTarget(target) {}
    virtual ~FytExternVariable() { Release(); }
    FytExternVariable(const FytExternVariable&) = delete;
    FytExternVariable& operator=(const FytExternVariable&) = delete;

    // Creates and registers the variables with their values of this moment.
    void Initialize();
    // Removes and deletes them.
    void Release();

    static constexpr int kNumVariables = 14;
    static const char* const kVariableNames[kNumVariables];

    Qx::fytaux::runtime::IAnimationTarget* mAnimationTarget;
};
