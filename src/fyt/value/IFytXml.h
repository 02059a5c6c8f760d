// The XML implementation the script XML objects wrap: it lives outside the
// runtime, which holds no parser or document tree of its own. None is
// installed in the game, so documents work without a node.
#pragma once

class IFytXmlNode {
public:
    virtual ~IFytXmlNode() = default;
    // The first or next attribute; a null name or value ends the walk.
    virtual void GetFirstAttribute(const char*& name, const char*& value) = 0;
    virtual void GetNextAttribute(const char*& name, const char*& value) = 0;
    virtual void SetAttribute(const char* name, const char* value) = 0;
    // The first or next child; null ends the walk.
    virtual IFytXmlNode* GetFirstChildIterator() = 0;
    virtual IFytXmlNode* GetNextChildIterator() = 0;
    virtual IFytXmlNode* GetFirstChild() = 0;
    virtual bool HasChildNodes() = 0;
    virtual IFytXmlNode* GetLastChild() = 0;
    virtual IFytXmlNode* GetNextSibling() = 0;
    virtual const char* GetNodeName() = 0;
    virtual void SetNodeName(const char* name) = 0;
    virtual int GetNodeType() = 0;
    virtual const char* GetNodeValue() = 0;
    virtual void SetNodeValue(const char* value) = 0;
    virtual IFytXmlNode* GetParentNode() = 0;
    virtual IFytXmlNode* GetPreviousSibling() = 0;
    virtual const char* ToString() = 0;
    // Documents only.
    virtual const char* GetContentType() = 0;
    virtual const char* GetDocTypeDecl() = 0;
    virtual int GetBytesTotal() = 0;
    virtual int GetBytesLoaded() = 0;
    virtual bool GetIgnoreWhite() = 0;
    virtual void Load(const char* url) = 0;
    virtual bool IsLoaded() = 0;
    virtual void ParseXml(const char* text) = 0;
    virtual int GetStatus() = 0;
};

// A document: its node is the root of the tree.
class IFytXml : public IFytXmlNode {};

class IFytXmlImpl {
public:
    virtual ~IFytXmlImpl() = default;
    // A new document parsed from the text (null: empty), or null.
    virtual IFytXmlNode* CreateDocument(const char* source) = 0;
};

// The installed implementation; null in the game.
extern IFytXmlImpl* gpFytXmlImpl;
