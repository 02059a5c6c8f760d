// The script XML objects: a document, the nodes reached from it and the
// attributes of an element, each translating member reads, writes and calls
// into calls on a node of the outside implementation.
#pragma once

#include "fyt/value/FytObject.h"

class IFytXmlNode;

// A new string of a node's text; "null" when the node gives none.
FytValue* FytXmlText(const char* text);

class FytXmlNode : public FytObject {
public:
    // The node is not owned: it belongs to its document.
    FytXmlNode(FytVirtualFunctionTable_Indices kind, IFytXmlNode* node);
    ~FytXmlNode() override;

    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    // Only a node's name and value take writes (texts); every write reports success.
    int objectMemberSet(FytValue* context, const QxStringC* name, FytValue* value) override;
    void PreDestroy() override;
    static void CleanNativeFunctions();

    static FytValue* sMethod_appendChild(FytValue* self, int nArgs);
    static FytValue* sMethod_cloneNode(FytValue* self, int nArgs);
    static FytValue* sMethod_hasChildNodes(FytValue* self, int nArgs);
    static FytValue* sMethod_insertBefore(FytValue* self, int nArgs);
    static FytValue* sMethod_removeNode(FytValue* self, int nArgs);
    static FytValue* sMethod_toString(FytValue* self, int nArgs);

    static FytNativeFunction *psMethod_appendChild, *psMethod_cloneNode, *psMethod_hasChildNodes,
        *psMethod_insertBefore, *psMethod_removeNode, *psMethod_toString;

    IFytXmlNode* pIXmlNode;
    FytArray* paChildNodes;  // never filled
};

// A document owns its node.
class FytXml : public FytXmlNode {
public:
    // Parsed from a string source, else empty; without an installed
    // implementation the document has no node.
    explicit FytXml(FytValue* source);
    ~FytXml() override;

    // The node members first, then the document's own.
    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    void PreDestroy() override;
    static void CleanNativeFunctions();

    static FytValue* sMethod_getBytesTotal(FytValue* self, int nArgs);
    static FytValue* sMethod_getBytesLoaded(FytValue* self, int nArgs);
    static FytValue* sMethod_load(FytValue* self, int nArgs);
    static FytValue* sMethod_parseXml(FytValue* self, int nArgs);

    static FytNativeFunction *psMethod_getBytesTotal, *psMethod_getBytesLoaded, *psMethod_load, *psMethod_parseXml;
};

// Reads come from its own members (filled when made); writes go to the element.
class FytXmlAttributes : public FytObject {
public:
    FytXmlAttributes(FytVirtualFunctionTable_Indices kind, IFytXmlNode* node);
    ~FytXmlAttributes() override;

    int objectMemberSet(FytValue* context, const QxStringC* name, FytValue* value) override;
    void PreDestroy() override;

    IFytXmlNode* pIXmlNode;
};
