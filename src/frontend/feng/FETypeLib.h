// The object type library: the named fields of each object type's data
// block, with their parameter types, offsets and defaults.
#pragma once

#include "frontend/feng/FEList.h"

class FEObject;
class FEScript;

class FEFieldNode : public FENode {
public:
    FEFieldNode() : Type(0), Size(0), Offset(0), showInUI(true), pDefault(nullptr) {}
    ~FEFieldNode() override;
    // Replaces the default with a copy of Size bytes (nothing when Size is 0).
    void SetDefault(const void* value);
    // Copies the default out when there is one.
    void GetDefault(void* value) const;
    FEFieldNode* GetNextField() const { return static_cast<FEFieldNode*>(next); }

    long Type;             // parameter type
    unsigned long Size;    // FEKeyTypeSize of the type
    unsigned long Offset;  // bytes before it in the data block
    bool showInUI;
    unsigned char* pDefault;
};

class FETypeNode : public FENode {
public:
    FETypeNode() : TypeID(0) {}
    // Appends a field and recomputes every offset.
    FEFieldNode* AddField(const char* name, long Type);
    // The first field whose name matches case-insensitively.
    FEFieldNode* GetField(const char* name) const;
    unsigned long GetTypeSize() const;
    void UpdateOffsets();
    FEFieldNode* GetFirstField() const { return static_cast<FEFieldNode*>(Fields.GetHead()); }
    FETypeNode* GetNextType() const { return static_cast<FETypeNode*>(next); }

    FEMinList Fields;      // in data order
    unsigned long TypeID;  // the FEObjType value
};

class FETypeLib {
public:
    FETypeLib() : bAutoCreateHideScripts(false) {}

    // Builds the library of the engine's object types.
    void Startup();
    FETypeNode* CreateBaseObjectType(const char* name);
    FETypeNode* CreateImageObjectType(const char* name);
    FETypeNode* CreateMultiImageObjectType(const char* name);
    FETypeNode* FindType(unsigned long typeID) const;
    // A pool script with one track per field at its default.
    FEScript* CreateObjectScript(FETypeNode* pType);
    // A new object of the type with a cleared data block; with bInitScript its
    // "Init" script (and "Hide", when asked for) and the "Init" current.
    FEObject* CreateFEObject(FETypeNode* pType, bool bInitScript);

    FEList List;
    bool bAutoCreateHideScripts;
};
