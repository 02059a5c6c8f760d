// Script functions: the functions a movie defines, each bound to the clip it
// was defined in, with the locals of the activation that made it (its
// closure), and the register block their activations share.
#pragma once

#include <cstdint>

#include "fyt/FytActionInterpreter.h"
#include "fyt/value/FytObject.h"

class FytCIH;
struct FytAction_DefineFunction;
struct FytAction_DefineFunction2;
struct FytInitParmsT;

// The locals of one activation; the parent is the scope the function was made in.
class FytFrameStack : public FytValueWithHash {
public:
    FytFrameStack(FytFrameStack* parent, long hashSize);
    ~FytFrameStack() override {}

    void DestroyGCPointers() override;
    void RegisterReferences() override;

    void SetInLocalScope(const QxStringC* name, FytValue* value);
    // The first frame of this chain that holds the name gives its value; null when none does.
    FytValue* GetInScopeChain(const QxStringC* name) const;
    // Replaces the value in the first frame of this chain that holds the name.
    bool SetWhereExistsInScopeChain(const QxStringC* name, FytValue* value);

    FytFrameStack* mpParentScope;
};

// What one call saves of the caller's activation.
struct _FytScriptFunctionState {
    FytFrameStack* mpFrameStack;
    FytValue** mpRegBlockPreviousFrameBase;
};

class FytScriptFunctionBase : public FytObject {
public:
    // The creator is the function running where this one is defined (null at frame level).
    FytScriptFunctionBase(FytVirtualFunctionTable_Indices kind, FytScriptFunctionBase* creator, FytCIH* clip,
                          bool withPrototype);
    ~FytScriptFunctionBase() override {}

    const char* GetClassName() const override { return nullptr; }
    void SetClassName(const char*) override {}
    void PreDestroy() override {}
    void DestroyGCPointers() override;
    void RegisterReferences() override;

    virtual FytScriptFunctionBase* Duplicate(FytCIH* clip) const = 0;
    virtual const char* GetName() const = 0;
    virtual int GetNumArguments() const = 0;
    virtual const unsigned char* GetByteCodeBase() const = 0;
    virtual int GetByteCodeSize() const = 0;
    virtual const FytConstantPool& GetConstantPool() const = 0;
    virtual void SetupBeforeExecution(_FytScriptFunctionState& state, FytValue* pContext, FytValue* pOverrideThis,
                                      FytValue* pOverrideSuper);
    virtual void SetArgument(FytValue* value, int i) = 0;
    virtual void CleanupAfterExecution(_FytScriptFunctionState& state);
    // The running activation's locals, made now when it has none: a function
    // being defined inside it keeps them as its scope.
    virtual FytFrameStack* CreatingNestedFunction();

    // The register block.
    static bool InitializeStaticData(const FytInitParmsT& params);
    static void ShutdownStaticData();
    static void* PushStaticData();
    static void PopStaticData(void* savedFrameBase);
    // A register past the block takes no write.
    static void SetRegisterValue(int n, FytValue* value);
    // A register past the block reads undefined.
    static FytValue* GetRegisterValue(int n);

    // The scope chain of the running function: its locals, then the scopes it was made in.
    static FytValue* GetInScopeChain(const QxStringC* name);
    static bool SetWhereExistsInScopeChain(const QxStringC* name, FytValue* value);
    static bool ExistsInLocalScope(const QxStringC* name);
    static void SetInLocalScope(const QxStringC* name, FytValue* value);
    static FytFrameStack* CreateFrameStack();

    FytCIH* mpCIH;
    FytCIH* mpParentAnim;
    FytFrameStack* mpCreatorScope;
    uint16_t mnFrameStackReserve;

    static FytFrameStack* spFrameStack;
    static FytValue** spRegBlockBase;
    static FytValue** spRegBlockCurrentFrameBase;
    static int snRegBlockCurrentFrameCount;
    static int snRegisterBlockSize;

protected:
    void BindToClip(FytCIH* clip);
    // Shares the record's prototype and __proto__ with the function it copies.
    void CopyFrom(const FytScriptFunctionBase& other);
};

class FytScriptFunction1 : public FytScriptFunctionBase {
public:
    FytScriptFunction1(FytScriptFunctionBase* creator, FytAction_DefineFunction* record, FytCIH* clip,
                       bool withPrototype);

    FytScriptFunctionBase* Duplicate(FytCIH* clip) const override;
    const char* GetName() const override;
    int GetNumArguments() const override;
    const unsigned char* GetByteCodeBase() const override;
    int GetByteCodeSize() const override;
    const FytConstantPool& GetConstantPool() const override;
    void SetArgument(FytValue* value, int i) override;

    FytAction_DefineFunction* mpFunction;
};

class FytScriptFunction2 : public FytScriptFunctionBase {
public:
    FytScriptFunction2(FytScriptFunctionBase* creator, FytAction_DefineFunction2* record, FytCIH* clip,
                       bool withPrototype);

    FytScriptFunctionBase* Duplicate(FytCIH* clip) const override;
    const char* GetName() const override;
    int GetNumArguments() const override;
    const unsigned char* GetByteCodeBase() const override;
    int GetByteCodeSize() const override;
    const FytConstantPool& GetConstantPool() const override;
    void SetupBeforeExecution(_FytScriptFunctionState& state, FytValue* pContext, FytValue* pOverrideThis,
                              FytValue* pOverrideSuper) override;
    void SetArgument(FytValue* value, int i) override;
    void CleanupAfterExecution(_FytScriptFunctionState& state) override;

    FytAction_DefineFunction2* mpFunction;
};

// A clip-event handler's code run as a function: a size of -1 runs it to its End.
class FytScriptFunctionByteCodeBlock : public FytScriptFunctionBase {
public:
    FytScriptFunctionByteCodeBlock(const unsigned char* code, int size, const FytConstantPool& pool, const char* name,
                                   FytCIH* clip, FytScriptFunctionBase* creator);

    FytScriptFunctionBase* Duplicate(FytCIH*) const override { return nullptr; }
    const char* GetName() const override { return mpName; }
    int GetNumArguments() const override { return 0; }
    const unsigned char* GetByteCodeBase() const override { return mpByteCodeBase; }
    int GetByteCodeSize() const override { return mnByteCodeSize; }
    const FytConstantPool& GetConstantPool() const override { return mConstantPool; }
    void SetArgument(FytValue*, int) override {}

    const unsigned char* mpByteCodeBase;
    int mnByteCodeSize;
    const char* mpName;
    FytConstantPool mConstantPool;
};

// The root clip of the running function's movie, or null at frame level.
FytValue* FytCurrentFunctionParentAnim();
