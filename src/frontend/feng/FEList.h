// The packaged-screen engine's intrusive lists: plain, named, shared
// ("reference") and hashed. An unlinked node carries a guard value in both
// links, so adding a node twice or removing it twice is caught.
#pragma once

// Never a node address: nodes are word aligned.
#define FE_UNLINKED_NODE (reinterpret_cast<FEMinNode*>(0xFEEEEEEFu))

class FEMinNode {
public:
    FEMinNode() : next(FE_UNLINKED_NODE), prev(FE_UNLINKED_NODE) {}
    virtual ~FEMinNode() {}
    FEMinNode* GetNext() const { return next; }
    FEMinNode* GetPrev() const { return prev; }
    bool IsLinked() const { return next != FE_UNLINKED_NODE; }

    FEMinNode* next;
    FEMinNode* prev;
};

class FEMinList {
public:
    FEMinList() : numElements(0), head(nullptr), tail(nullptr) {}
    virtual ~FEMinList() { Purge(); }
    FEMinList(const FEMinList&) = delete;
    FEMinList& operator=(const FEMinList&) = delete;

    // Inserts `node` after `after`, at the head when `after` is null; the node must be unlinked.
    void AddNode(FEMinNode* after, FEMinNode* node);
    void AddTail(FEMinNode* node) { AddNode(tail, node); }
    FEMinNode* RemNode(FEMinNode* node);
    FEMinNode* RemHead();
    bool IsInList(const FEMinNode* node) const;
    FEMinNode* FindNode(unsigned long ordinalnumber) const;
    // Removes and deletes every node.
    void Purge();
    FEMinNode* GetHead() const { return head; }
    FEMinNode* GetTail() const { return tail; }
    unsigned long GetNumElements() const { return numElements; }

    unsigned int numElements;
    FEMinNode* head;
    FEMinNode* tail;
};

// A node with a name, found by its upper-case name hash.
class FENode : public FEMinNode {
public:
    FENode() : name(nullptr), nameHash(0xFFFFFFFFu) {}
    ~FENode() override;
    // Stores a copy of the name (none for null); true when a copy was made.
    bool SetName(const char* pName);
    const char* GetName() const { return name; }
    unsigned int GetNameHash() const { return nameHash; }

    char* name;
    unsigned int nameHash;
};

class FEList : public FEMinList {
public:
    // From `start` (or the head): the first node whose name hash and name
    // (case-insensitively) match; a node without a name matches only a null name.
    FENode* FindNode(const char* name, FENode* start = nullptr) const;
    using FEMinList::FindNode;
};

// A list that owns its nodes or shares (reads) another list's. A sharing
// list may not be changed.
class FERefList : private FEMinList {
public:
    FERefList() : bIsReference(false), pRef(nullptr) {}
    ~FERefList() override;
    // With a source: drops its own nodes and reads the source's; with null:
    // stops sharing and is empty.
    void ReferenceList(FERefList* source);
    void AddNode(FEMinNode* after, FEMinNode* node);
    FEMinNode* RemNode(FEMinNode* node);
    void Purge();
    FEMinNode* GetHead() const { return bIsReference ? pRef->GetHead() : head; }
    FEMinNode* GetTail() const { return bIsReference ? pRef->GetTail() : tail; }
    FERefList* GetRefSource() const { return bIsReference ? pRef : nullptr; }
    unsigned long GetNumElements() const;

    bool bIsReference;
    FERefList* pRef;
};

class FEHashNode;

// A bucket entry pointing back at its hash node.
class FEHashNodePtr : public FEMinNode {
public:
    explicit FEHashNodePtr(FEHashNode* node) : pNode(node) {}
    FEHashNode* pNode;
};

class FEHashNode : public FEMinNode {
public:
    FEHashNode() : name(nullptr), hash(0xFFFFFFFFu), pPtr(nullptr) {}
    ~FEHashNode() override;
    void SetName(const char* pName);

    char* name;
    unsigned int hash;
    FEHashNodePtr* pPtr;
};

// Named nodes in one list and, for look-ups by name, in buckets by hash.
class FEHashList {
public:
    explicit FEHashList(unsigned long bucketCount);
    virtual ~FEHashList();
    FEHashList(const FEHashList&) = delete;
    FEHashList& operator=(const FEHashList&) = delete;

    // Appends a named node and enters it in its bucket.
    void AddNode(FEHashNode* node);
    // Takes the node out of the list and its bucket (the bucket entry is deleted).
    void RemNode(FEHashNode* node);
    FEHashNode* FindNode(const char* name) const;

    unsigned long NumBuckets;
    FEMinList* pBuckets;
    FEMinList Nodes;
};
