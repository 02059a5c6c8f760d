// The script XML objects over an outside implementation: with none installed
// a document has no node; with a recording one, reads, writes and calls reach
// the node they wrap.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FytClipScriptFixture.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytXml.h"
#include "fyt/value/IFytXml.h"

namespace {

// The log is shared by the nodes and kept in call order. It is global because nodes write to it
// from their destructors, which may run after the test body has ended.
std::vector<std::string> gXmlCalls;

// A node of a tiny tree; every write and call is recorded.
class RecordingXmlNode : public IFytXml {
public:
    // A text makes this a text node. The pointer is kept and not copied, so the text must outlive
    // the node; the tests pass literals.
    explicit RecordingXmlNode(std::string name, const char* text = nullptr) : mName(std::move(name)), mText(text) {}
    // A node owns its children. It logs its own name before deleting them, so a parent appears in
    // the log ahead of its subtree.
    ~RecordingXmlNode() override
    {
        gXmlCalls.push_back("freed " + mName);
        for (RecordingXmlNode* c : mChildren) delete c;
    }
    // Takes ownership of the child and returns it, so that a caller can go on building below it.
    RecordingXmlNode* Add(RecordingXmlNode* child)
    {
        child->mParent = this;
        mChildren.push_back(child);
        return child;
    }
    // Must come before GetNextAttribute, since the iterator has no position until it is set here.
    // Attributes come in the order of the map: "id" before "title".
    void GetFirstAttribute(const char*& name, const char*& value) override
    {
        mAttribute = mAttributes.begin();
        GetNextAttribute(name, value);
    }
    void GetNextAttribute(const char*& name, const char*& value) override
    {
        // Two null pointers mark the end, also for a node without attributes.
        name = value = nullptr;
        if (mAttribute == mAttributes.end()) return;
        name = mAttribute->first.c_str();
        value = mAttribute->second.c_str();
        ++mAttribute;
    }
    void SetAttribute(const char* name, const char* value) override
    {
        // The write is logged but mAttributes stays as it was, so a later read from the node still
        // gives the old value.
        gXmlCalls.push_back("attribute " + mName + " " + name + "=" + value);
    }
    // The node has a single child cursor, so a second walk started on the same node restarts the
    // first.
    IFytXmlNode* GetFirstChildIterator() override
    {
        mChild = 0;
        return GetNextChildIterator();
    }
    IFytXmlNode* GetNextChildIterator() override
    {
        return mChild < mChildren.size() ? mChildren[mChild++] : nullptr;
    }
    IFytXmlNode* GetFirstChild() override { return mChildren.empty() ? nullptr : mChildren.front(); }
    bool HasChildNodes() override { return !mChildren.empty(); }
    IFytXmlNode* GetLastChild() override { return mChildren.empty() ? nullptr : mChildren.back(); }
    IFytXmlNode* GetNextSibling() override { return Sibling(1); }
    IFytXmlNode* GetPreviousSibling() override { return Sibling(-1); }
    // A text node gives null here, which lets the tests see how a wrapper shows a missing name.
    // The log still uses "#text".
    const char* GetNodeName() override { return mName == "#text" ? nullptr : mName.c_str(); }
    void SetNodeName(const char* name) override { gXmlCalls.push_back("rename " + mName + " " + name); }
    int GetNodeType() override { return mText ? 3 : 1; }
    const char* GetNodeValue() override { return mText; }
    void SetNodeValue(const char* value) override { gXmlCalls.push_back("value " + mName + " " + value); }
    IFytXmlNode* GetParentNode() override { return mParent; }
    const char* ToString() override { return mName.c_str(); }
    const char* GetContentType() override { return "text/xml"; }
    const char* GetDocTypeDecl() override { return nullptr; }
    // The total and the loaded count differ so that a mix-up of the two would show.
    int GetBytesTotal() override { return 40; }
    int GetBytesLoaded() override { return 30; }
    bool GetIgnoreWhite() override { return true; }
    void Load(const char* url) override { gXmlCalls.push_back(std::string("load ") + url); }
    bool IsLoaded() override { return true; }
    void ParseXml(const char* text) override { gXmlCalls.push_back(std::string("parse ") + text); }
    int GetStatus() override { return -2; }

    std::string mName;
    const char* mText;
    // Points back without owning. Deletion runs from parent to child alone.
    RecordingXmlNode* mParent = nullptr;
    std::vector<RecordingXmlNode*> mChildren;
    std::map<std::string, std::string> mAttributes;

private:
    // Finds this node in the parent's list by address and steps from there. The index is signed,
    // so a step back from the first child gives -1 and fails the range check. With two children, a
    // step forward from index 1 gives 2, which is the size, and returns null.
    IFytXmlNode* Sibling(int step)
    {
        if (!mParent) return nullptr;
        auto& all = mParent->mChildren;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == this) {
                const long j = static_cast<long>(i) + step;
                return j >= 0 && j < static_cast<long>(all.size()) ? all[j] : nullptr;
            }
        return nullptr;
    }
    std::map<std::string, std::string>::iterator mAttribute;
    size_t mChild = 0;
};

// Each document: <menu title="Go"><item/>text</menu> under a root.
class RecordingXmlImpl : public IFytXmlImpl {
public:
    IFytXmlNode* CreateDocument(const char* source) override
    {
        // A null source is logged as "(null)", because a std::string cannot be built from a null
        // pointer. The text is not parsed: the tree is the same for every document.
        sources.push_back(source ? source : "(null)");
        auto* document = new RecordingXmlNode("doc");
        RecordingXmlNode* menu = document->Add(new RecordingXmlNode("menu"));
        menu->mAttributes = {{"title", "Go"}, {"id", "7"}};
        menu->Add(new RecordingXmlNode("item"));
        menu->Add(new RecordingXmlNode("#text", "hello"));
        return document;
    }
    std::vector<std::string> sources;
};

class FytXmlTest : public FytClipScriptTest {
protected:
    void SetUp() override
    {
        FytClipScriptTest::SetUp();
        gXmlCalls.clear();
    }
    void TearDown() override
    {
        // The implementation is a local of the test body, so the global pointer to it must be
        // cleared before another test can make a document.
        for (FytValue* v : held) v->Release();
        held.clear();
        gpFytXmlImpl = nullptr;
        FytClipScriptTest::TearDown();
    }
    // Holds a reference until TearDown, so the value stays usable through a drain. Null passes
    // through and is not recorded, which lets Get be used for names that are no member.
    FytValue* Keep(FytValue* v)
    {
        if (v) {
            v->AddRef();
            held.push_back(v);
        }
        return v;
    }
    FytXml* Document(FytValue* source = nullptr) { return static_cast<FytXml*>(Keep(new FytXml(source))); }
    // A member as Show gives it; "(none)" when the name is no member.
    std::string Read(FytValue* self, const char* name)
    {
        const QxStringC key(name);
        FytValue* v = self->objectMemberLookup(self, &key);
        // A null result means that the name is unknown, and it is kept apart from a member that
        // exists and holds undefined.
        return v ? Show(v) : "(none)";
    }
    FytValue* Get(FytValue* self, const char* name)
    {
        const QxStringC key(name);
        return Keep(self->objectMemberLookup(self, &key));
    }
    std::string Shown(FytValue* self, const char* method, std::initializer_list<FytValue*> args = {})
    {
        FytValue* r = Call(self, method, args);
        const std::string s = Show(r);
        // The call's result belongs to the caller, so it is released once its text has been taken.
        r->Release();
        return s;
    }
    void Write(FytValue* self, const char* name, FytValue* value)
    {
        const QxStringC key(name);
        // The result is 1 for names that are ignored too, so it does not tell whether the write
        // reached the node. The log does.
        EXPECT_EQ(self->objectMemberSet(self, &key, value), 1) << name;
    }
    std::vector<FytValue*> held;
};

TEST_F(FytXmlTest, WithoutAnImplementationADocumentHasNoNode)
{
    FytXml* doc = Document(Str("<a/>"));
    EXPECT_EQ(doc->pIXmlNode, nullptr);
    // A missing text is given as the four letters "null" and not as undefined.
    EXPECT_EQ(Read(doc, "nodeName"), "s:null");
    EXPECT_EQ(Read(doc, "contentType"), "s:null");
    EXPECT_EQ(Read(doc, "ignoreWhite"), "b:false");
    EXPECT_EQ(Read(doc, "loaded"), "b:false");
    EXPECT_EQ(Read(doc, "status"), "i:0");
    EXPECT_EQ(Read(doc, "createElement"), "(none)");
    EXPECT_EQ(Read(doc, "firstChild"), "(none)");
    EXPECT_EQ(Shown(doc, "toString"), "undefined");
    EXPECT_EQ(Shown(doc, "hasChildNodes"), "b:false");
    EXPECT_EQ(Shown(doc, "getBytesTotal"), "i:0");
    EXPECT_EQ(Shown(doc, "load", {Str("menu.xml")}), "undefined");
}

TEST_F(FytXmlTest, ReadsWrapTheImplementationsNodes)
{
    RecordingXmlImpl impl;
    gpFytXmlImpl = &impl;
    FytXml* doc = Document(Str("<menu/>"));
    // A source that is not text is not converted: the integer 5 reaches the implementation as a
    // null pointer.
    Document(Int(5));
    EXPECT_EQ(impl.sources, (std::vector<std::string>{"<menu/>", "(null)"}));
    ASSERT_NE(doc->pIXmlNode, nullptr);

    EXPECT_EQ(Read(doc, "nodeName"), "s:doc");
    EXPECT_EQ(Read(doc, "contentType"), "s:text/xml");
    EXPECT_EQ(Read(doc, "docTypeDecl"), "s:null");
    EXPECT_EQ(Read(doc, "ignoreWhite"), "b:true");
    EXPECT_EQ(Read(doc, "status"), "i:-2");
    EXPECT_EQ(Shown(doc, "getBytesLoaded"), "i:30");
    // A document is not a node to these two.
    EXPECT_EQ(Shown(doc, "toString"), "undefined");
    EXPECT_EQ(Shown(doc, "hasChildNodes"), "b:false");

    FytValue* menu = Get(doc, "firstChild");
    ASSERT_EQ(menu->getVtblIndex(), FytVFT_XmlNode);
    EXPECT_NE(menu, Get(doc, "firstChild"));  // every read makes a new wrapper
    EXPECT_EQ(Shown(menu, "toString"), "s:menu");
    EXPECT_EQ(Shown(menu, "hasChildNodes"), "b:true");
    EXPECT_EQ(Read(menu, "nodeType"), "i:1");
    EXPECT_EQ(Read(menu, "nodeValue"), "s:null");
    // The attributes are copied into a script object, whose members can then be read without the
    // node.
    FytValue* attributes = Get(menu, "attributes");
    EXPECT_EQ(Show(Member(attributes, "title")), "s:Go");
    EXPECT_EQ(Show(Member(attributes, "id")), "s:7");
    FytValue* children = Get(menu, "childNodes");
    ASSERT_TRUE(children->isArray());
    EXPECT_EQ(children->c_array()->mnLength, 2);
    // Index 1 is the text node. It has "item" before it and nothing after, so the sibling reads
    // below cover both a hit and the end of the list.
    FytValue* text = children->c_array()->get(1);
    EXPECT_EQ(Read(text, "nodeName"), "s:null");  // the node gives no text
    EXPECT_EQ(Read(text, "nodeValue"), "s:hello");
    EXPECT_EQ(Read(Get(text, "previousSibling"), "nodeName"), "s:item");
    EXPECT_EQ(Read(Get(text, "parentNode"), "nodeName"), "s:menu");
    EXPECT_EQ(Read(text, "nextSibling"), "undefined");
    EXPECT_EQ(Read(Get(menu, "lastChild"), "nodeValue"), "s:hello");
    // Node members only: a node has no document members.
    EXPECT_EQ(Read(menu, "status"), "(none)");
    // These names do exist as methods, but calling them gives undefined.
    for (const char* method : {"appendChild", "cloneNode", "insertBefore", "removeNode"})
        EXPECT_EQ(Shown(menu, method, {menu}), "undefined") << method;
}

TEST_F(FytXmlTest, WritesReachTheNodeOnlyAsTexts)
{
    RecordingXmlImpl impl;
    gpFytXmlImpl = &impl;
    FytXml* doc = Document();
    FytValue* menu = Get(doc, "firstChild");
    // An integer is not turned into text for the node, so this write leaves no entry in the log.
    // The next two do, as names are matched without regard to case when writing.
    Write(menu, "nodeName", Int(5));
    Write(menu, "NODENAME", Str("list"));
    Write(menu, "nodevalue", Str("v"));
    Write(menu, "other", Str("x"));
    Write(doc, "nodeName", Str("dropped"));
    FytValue* attributes = Get(menu, "attributes");
    Write(attributes, "title", Str("Stop"));
    Write(attributes, "count", Int(3));
    EXPECT_EQ(Show(Member(attributes, "title")), "s:Go");  // the object's own copy stays
    EXPECT_EQ(Shown(doc, "load", {Str("menu.xml")}), "undefined");
    Call(doc, "parseXml", {Int(3)})->Release();
    Call(doc, "parseXml", {Str("<b/>")})->Release();
    // The native function is called with a plain node as its object. It must see that this is no
    // document and do nothing.
    CallNative(FytXml::sMethod_load, menu, {Str("not a document")})->Release();
    // Just the text writes to known names appear, in call order. The document is still held, so
    // there is no "freed" entry.
    EXPECT_EQ(gXmlCalls, (std::vector<std::string>{"rename menu list", "value menu v", "attribute menu title=Stop",
                                                    "load menu.xml", "parse <b/>"}));
}

TEST_F(FytXmlTest, TheDocumentFreesItsTreeWhenItGoes)
{
    RecordingXmlImpl impl;
    gpFytXmlImpl = &impl;
    // Made without Document, which would hold a second reference until TearDown and keep the tree
    // alive past the drain.
    auto* doc = new FytXml(nullptr);
    doc->AddRef();
    EXPECT_EQ(Read(doc, "nodeName"), "s:doc");
    doc->Release();
    // The release to zero only queues the document. The drain deletes it, and its tree goes with
    // it.
    Drain();
    EXPECT_EQ(gXmlCalls, (std::vector<std::string>{"freed doc", "freed menu", "freed item", "freed #text"}));
}

TEST_F(FytXmlTest, MemberNamesAreExactAndOfFourToFifteenCharacters)
{
    FytXml* doc = Document();
    // A node wrapper with no node behind it still knows its member names, so a known name gives
    // undefined and an unknown one gives no member.
    FytValue* node = Keep(new FytXmlNode(FytVFT_XmlNode, nullptr));
    for (const char* name : {"toString", "getBytesTotal", "parseXml"}) EXPECT_NE(Read(doc, name), "(none)") << name;
    EXPECT_EQ(Read(node, "previousSibling"), "undefined");
    // Reads match letter case exactly, unlike writes. "loa" is one letter short of "load", and the
    // last three names have a fitting length but are not members.
    for (const char* name : {"ToString", "tostring", "loa", "", "sendAndLoad", "send", "createTextNode"})
        EXPECT_EQ(Read(doc, name), "(none)") << name;
    // "previousSibling" has 15 letters and is found, while one letter more puts the name past the
    // longest length.
    for (const char* name : {"att", "previousSiblings", "PreviousSibling"}) EXPECT_EQ(Read(node, name), "(none)") << name;
}

}  // namespace
