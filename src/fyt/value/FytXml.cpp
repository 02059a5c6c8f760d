// XML documents: the node members, then the document's own members.
#include <iterator>

#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytXml.h"
#include "fyt/value/IFytXml.h"

FytNativeFunction *FytXml::psMethod_getBytesTotal, *FytXml::psMethod_getBytesLoaded, *FytXml::psMethod_load,
    *FytXml::psMethod_parseXml;

namespace {

using XmlDoc = FytXml;

// The codes share one numbering with the switch in objectMemberLookup. A method given a code that
// the switch already handles would never be found.
const FytCachedMethod kXmlMethods[] = {
    {"getBytesTotal", 104, &XmlDoc::psMethod_getBytesTotal, XmlDoc::sMethod_getBytesTotal},
    {"getBytesLoaded", 105, &XmlDoc::psMethod_getBytesLoaded, XmlDoc::sMethod_getBytesLoaded},
    {"load", 107, &XmlDoc::psMethod_load, XmlDoc::sMethod_load},
    {"parseXml", 109, &XmlDoc::psMethod_parseXml, XmlDoc::sMethod_parseXml},
};

// The kind check is what makes the cast valid. Null means either that self is no document or that
// the document has no node.
IFytXmlNode* DocumentNode(FytValue* self)
{
    return self && self->isKind(FytVFT_Xml) ? static_cast<FytXml*>(self)->pIXmlNode : nullptr;
}

// load and parseXml: a text argument, handed to the document's node.
void DocumentCall(FytValue* self, int nArgs, void (IFytXmlNode::*call)(const char*))
{
    // Anything but a text as first argument is ignored without a report.
    if (nArgs < 1 || !self || !self->isKind(FytVFT_Xml) || !FytGetNativeArgument(0)->isString()) return;
    QxStringC text;
    FytGetNativeArgument(0)->toString(text);
    // The text is local, so its characters last only as long as this call.
    if (IFytXmlNode* node = DocumentNode(self)) (node->*call)(text.c_str());
}

}  // namespace

FytXml::FytXml(FytValue* source) : FytXmlNode(FytVFT_Xml, nullptr)
{
    if (!gpFytXmlImpl) return;
    QxStringC text;
    const bool given = source && source->isString();
    if (given) source->toString(text);
    // A source that is not a string passes null, which the implementation can tell from an empty
    // text.
    pIXmlNode = gpFytXmlImpl->CreateDocument(given ? text.c_str() : nullptr);
}

// If PreDestroy has already run, the node is null and deleting it again does nothing.
FytXml::~FytXml() { PreDestroy(); }

void FytXml::PreDestroy()
{
    // The document's node must be deleted before the base PreDestroy, which only clears the
    // pointer. The member is cleared first so that nothing reached from the delete finds the dying
    // node.
    IFytXmlNode* document = pIXmlNode;
    pIXmlNode = nullptr;
    // The implementation made it and frees it through its own delete.
    delete document;
    FytXmlNode::PreDestroy();
}

FytValue* FytXml::objectMemberLookup(FytValue* context, const QxStringC* name) const
{
    // For "load", code 107, the node's switch and table have no entry, so the search goes on to
    // the document's own table. Without a node the properties below read as "null", false or 0.
    FytValue* v = FytXmlNode::objectMemberLookup(context, name);
    if (v && v->getIsDefined()) return v;
    IFytXmlNode* node = pIXmlNode;
    switch (const int code = FytMemberCode<XmlMemberIndex>(name)) {
    case 100: return FytXmlText(node ? node->GetContentType() : nullptr);
    case 103: return FytXmlText(node ? node->GetDocTypeDecl() : nullptr);
    case 106: return FytBoolean::Create(node && node->GetIgnoreWhite());
    case 108: return FytBoolean::Create(node && node->IsLoaded());
    case 112: return FytInteger::Create(node ? node->GetStatus() : 0);
    default: return FytGetCachedMethodByCode(kXmlMethods, std::size(kXmlMethods), code);
    }
}

// Covers only the document's table; the node methods have their own cleaner in FytXmlNode.
void FytXml::CleanNativeFunctions() { FytCleanCachedMethods(kXmlMethods, std::size(kXmlMethods)); }

FytValue* FytXml::sMethod_getBytesTotal(FytValue* self, int)
{
    IFytXmlNode* node = DocumentNode(self);
    return FytInteger::Create(node ? node->GetBytesTotal() : 0);
}

FytValue* FytXml::sMethod_getBytesLoaded(FytValue* self, int)
{
    IFytXmlNode* node = DocumentNode(self);
    return FytInteger::Create(node ? node->GetBytesLoaded() : 0);
}

// Returns undefined whether or not the load was started; a script learns the outcome from the
// loaded and status members, codes 108 and 112.
FytValue* FytXml::sMethod_load(FytValue* self, int nArgs)
{
    DocumentCall(self, nArgs, &IFytXmlNode::Load);
    return gpUndefinedValue;
}

FytValue* FytXml::sMethod_parseXml(FytValue* self, int nArgs)
{
    DocumentCall(self, nArgs, &IFytXmlNode::ParseXml);
    return gpUndefinedValue;
}
