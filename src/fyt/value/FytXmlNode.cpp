// XML nodes and attribute objects: each read makes new wrappers over the
// nodes the implementation returns.
#include <iterator>

#include "fyt/value/FytArray.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytXml.h"
#include "fyt/value/IFytXml.h"

// While this is null, a new FytXml gets no node.
IFytXmlImpl* gpFytXmlImpl = nullptr;

FytNativeFunction *FytXmlNode::psMethod_appendChild, *FytXmlNode::psMethod_cloneNode,
    *FytXmlNode::psMethod_hasChildNodes, *FytXmlNode::psMethod_insertBefore, *FytXmlNode::psMethod_removeNode,
    *FytXmlNode::psMethod_toString;

namespace {

using XmlNode = FytXmlNode;

// These codes fill the gaps left by the switch in objectMemberLookup: together they cover 1 to 16
// with no overlap, and a new member must keep it so.
const FytCachedMethod kXmlNodeMethods[] = {
    {"appendChild", 1, &XmlNode::psMethod_appendChild, XmlNode::sMethod_appendChild},
    {"cloneNode", 4, &XmlNode::psMethod_cloneNode, XmlNode::sMethod_cloneNode},
    {"hasChildNodes", 6, &XmlNode::psMethod_hasChildNodes, XmlNode::sMethod_hasChildNodes},
    {"insertBefore", 7, &XmlNode::psMethod_insertBefore, XmlNode::sMethod_insertBefore},
    {"removeNode", 15, &XmlNode::psMethod_removeNode, XmlNode::sMethod_removeNode},
    {"toString", 16, &XmlNode::psMethod_toString, XmlNode::sMethod_toString},
};

// Makes a new wrapper on each call, so two reads of the same node give two different objects. A
// null node becomes undefined, which is how a script sees the end of a sibling chain.
FytValue* XmlWrap(IFytXmlNode* node)
{
    if (!node) return gpUndefinedValue;
    FytValue* v = new FytXmlNode(FytVFT_XmlNode, node);
    return v ? v : gpUndefinedValue;
}

// Copies the attributes as they are now; later changes to the element do not appear in an object
// already made. A missing node gives an empty object here, where XmlChildNodes gives undefined.
FytValue* XmlAttributesOf(IFytXmlNode* node)
{
    auto* attributes = new FytXmlAttributes(FytVFT_XmlAttributes, node);
    if (!attributes) return gpUndefinedValue;
    if (!node) return attributes;
    const char *name = nullptr, *value = nullptr;
    // The walk stops at the first null name or null value.
    for (node->GetFirstAttribute(name, value); name && value; node->GetNextAttribute(name, value)) {
        const QxStringC key(name);
        attributes->Set(&key, FytXmlText(value));
    }
    return attributes;
}

// The array is a snapshot in document order as the implementation reports it, with indices from 0:
// three children fill 0, 1 and 2. A node without children gives an empty array, not undefined.
FytValue* XmlChildNodes(IFytXmlNode* node)
{
    if (!node) return gpUndefinedValue;
    auto* children = new FytArray();
    if (!children) return gpUndefinedValue;
    int i = 0;
    // The position of the walk is kept behind the node's interface and not here, so nothing in the
    // loop body may restart it.
    for (IFytXmlNode* child = node->GetFirstChildIterator(); child; child = node->GetNextChildIterator())
        children->set(i++, XmlWrap(child));
    return children;
}

// Gives two answers because a null node alone cannot tell a wrong self from a wrapper without a
// node. The kind passed in must belong to a class derived from FytXmlNode; FytXmlAttributes is not
// one, and the cast would be invalid for it.
IFytXmlNode* XmlNodeOf(FytValue* self, FytVirtualFunctionTable_Indices kind, bool* isKind)
{
    *isKind = self && self->isKind(kind);
    return *isKind ? static_cast<FytXmlNode*>(self)->pIXmlNode : nullptr;
}

}  // namespace

// Null becomes the four letters "null", while an empty text stays empty. If no string can be made
// the result is undefined, so callers need no null check.
FytValue* FytXmlText(const char* text)
{
    FytValue* s = FytString::Create(text ? text : "null");
    return s ? s : gpUndefinedValue;
}

FytXmlNode::FytXmlNode(FytVirtualFunctionTable_Indices kind, IFytXmlNode* node)
    : FytObject(kind, 8), pIXmlNode(node), paChildNodes(nullptr)
{
}

// Only forgets the node, since a wrapper does not own it; FytXml has already deleted its own by
// this point.
FytXmlNode::~FytXmlNode()
{
    pIXmlNode = nullptr;
    paChildNodes = nullptr;
}

// With the pointer cleared, a later member read behaves as for a wrapper without a node.
void FytXmlNode::PreDestroy()
{
    pIXmlNode = nullptr;
    FytObject::PreDestroy();
}

// Without a node, the links to other nodes, the child list and the node type read as undefined,
// but the name and value read as the text "null". Codes outside the switch are looked up among the
// cached methods.
FytValue* FytXmlNode::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    const int code = FytMemberCode<XmlMemberIndex>(name);
    IFytXmlNode* node = pIXmlNode;
    switch (code) {
    // Needs no null check, as both helpers on these two lines handle a missing node themselves.
    case 2: return XmlAttributesOf(node);
    case 3: return XmlChildNodes(node);
    case 5: return node ? XmlWrap(node->GetFirstChild()) : gpUndefinedValue;
    case 8: return node ? XmlWrap(node->GetLastChild()) : gpUndefinedValue;
    case 9: return node ? XmlWrap(node->GetNextSibling()) : gpUndefinedValue;
    case 13: return node ? XmlWrap(node->GetParentNode()) : gpUndefinedValue;
    case 14: return node ? XmlWrap(node->GetPreviousSibling()) : gpUndefinedValue;
    case 10: return FytXmlText(node ? node->GetNodeName() : nullptr);
    case 12: return FytXmlText(node ? node->GetNodeValue() : nullptr);
    case 11: return node ? FytInteger::Create(node->GetNodeType()) : gpUndefinedValue;
    default: return FytGetCachedMethodByCode(kXmlNodeMethods, std::size(kXmlNodeMethods), code);
    }
}

int FytXmlNode::objectMemberSet(FytValue*, const QxStringC* name, FytValue* value)
{
    // A write that cannot be applied still returns 1, so the caller gets no sign that it was
    // dropped.
    if (!isKind(FytVFT_XmlNode) || !name || !value || !value->isString() || !pIXmlNode) return 1;
    QxStringC text;
    value->toString(text);
    // The names match in any letter case: setting "nodename" to "item" calls SetNodeName("item").
    // Other names change nothing.
    if (name->EqualNoCase("NodeName")) pIXmlNode->SetNodeName(text.c_str());
    else if (name->EqualNoCase("NodeValue")) pIXmlNode->SetNodeValue(text.c_str());
    return 1;
}

void FytXmlNode::CleanNativeFunctions() { FytCleanCachedMethods(kXmlNodeMethods, std::size(kXmlNodeMethods)); }

FytValue* FytXmlNode::sMethod_appendChild(FytValue*, int) { return gpUndefinedValue; }
FytValue* FytXmlNode::sMethod_cloneNode(FytValue*, int) { return gpUndefinedValue; }
FytValue* FytXmlNode::sMethod_insertBefore(FytValue*, int) { return gpUndefinedValue; }
FytValue* FytXmlNode::sMethod_removeNode(FytValue*, int) { return gpUndefinedValue; }

// A self of the wrong kind and a wrapper without a node both give false, so the flag is not looked
// at.
FytValue* FytXmlNode::sMethod_hasChildNodes(FytValue* self, int)
{
    bool isNode = false;
    IFytXmlNode* node = XmlNodeOf(self, FytVFT_XmlNode, &isNode);
    return FytBoolean::Create(node && node->HasChildNodes());
}

FytValue* FytXmlNode::sMethod_toString(FytValue* self, int)
{
    bool isNode = false;
    IFytXmlNode* node = XmlNodeOf(self, FytVFT_XmlNode, &isNode);
    // A wrong self gives undefined, while a wrapper whose node is gone gives the text "null".
    return isNode ? FytXmlText(node ? node->ToString() : nullptr) : gpUndefinedValue;
}

FytXmlAttributes::FytXmlAttributes(FytVirtualFunctionTable_Indices kind, IFytXmlNode* node)
    : FytObject(kind, 8), pIXmlNode(node)
{
}

FytXmlAttributes::~FytXmlAttributes() { pIXmlNode = nullptr; }

// Drops the link to the element, after which writes are ignored.
void FytXmlAttributes::PreDestroy()
{
    pIXmlNode = nullptr;
    FytObject::PreDestroy();
}

// Any name is accepted as an attribute name, but only string values are written. Like the node's
// version it returns 1 even when nothing was written.
int FytXmlAttributes::objectMemberSet(FytValue*, const QxStringC* name, FytValue* value)
{
    if (!isKind(FytVFT_XmlAttributes) || !name || !value || !value->isString() || !pIXmlNode) return 1;
    QxStringC text;
    value->toString(text);
    // Goes straight to the element; the members that XmlAttributesOf filled in are not touched
    // here.
    pIXmlNode->SetAttribute(name->c_str(), text.c_str());
    return 1;
}
