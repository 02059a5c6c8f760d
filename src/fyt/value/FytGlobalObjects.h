// The classes of the global objects that the value system creates at start-up.
// Interim: Math, Key, Stage, FytUtil, _global and the global extension
// object get only their constructors here; the parts that own them add their
// members.
#pragma once

#include "fyt/value/FytObject.h"

// Each global object is a collector root from its constructor on.
class FytGlobalObjectBase : public FytObject {
public:
    FytGlobalObjectBase(FytVirtualFunctionTable_Indices kind, int hashSize) : FytObject(kind, hashSize)
    {
        setGCRoot(1);
    }
};

class FytMathObj : public FytGlobalObjectBase {
public:
    FytMathObj() : FytGlobalObjectBase(FytVFT_Math, 8) {}
};

class FytKey : public FytGlobalObjectBase {
public:
    FytKey() : FytGlobalObjectBase(FytVFT_Key, 8) {}
};

class FytStage : public FytGlobalObjectBase {
public:
    FytStage() : FytGlobalObjectBase(FytVFT_Stage, 8) {}
};

class FytUtil : public FytGlobalObjectBase {
public:
    FytUtil() : FytGlobalObjectBase(FytVFT_FytUtil, 8) {}
};

class FytGlobal : public FytGlobalObjectBase {
public:
    FytGlobal() : FytGlobalObjectBase(FytVFT_Global, 11) {}
};

class FytGlobalExtensionObject : public FytGlobalObjectBase {
public:
    FytGlobalExtensionObject() : FytGlobalObjectBase(FytVFT_GlobalExtension, 8) {}
};
