// The packaged-screen engine's intrusive lists.
#include "frontend/feng/FEList.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEngStd.h"

// Maintains doubly linked lists whose links live in the nodes, with name look-up on top. Linking
// and unlinking go through FEMinList's AddNode and RemNode, and a free node carries
// FE_UNLINKED_NODE in both links, so it can be in only one list at a time. FERefList either owns
// its nodes or points to another list's. FEHashList keeps its nodes in one owning list and finds
// them through small pointer nodes in buckets.
void FEMinList::AddNode(FEMinNode* after, FEMinNode* node)
{
    bAssert(node != 0);
    bAssert(node->next == FE_UNLINKED_NODE && node->prev == FE_UNLINKED_NODE);
    // A null `after` means the front of the list, so the old head follows the new node.
    FEMinNode* before = after != nullptr ? after->next : head;
    node->prev = after;
    node->next = before;
    if (after != nullptr) after->next = node; else head = node;
    if (before != nullptr) before->prev = node; else tail = node;
    ++numElements;
    bAssert(head != FE_UNLINKED_NODE && tail != FE_UNLINKED_NODE);
}

FEMinNode* FEMinList::RemNode(FEMinNode* node)
{
    bAssert(node->next != FE_UNLINKED_NODE && node->prev != FE_UNLINKED_NODE);
    bAssert(numElements);
    bAssert(IsInList(node));
    if (node->prev != nullptr) node->prev->next = node->next; else head = node->next;
    if (node->next != nullptr) node->next->prev = node->prev; else tail = node->prev;
    // Restores the free mark, without which AddNode would refuse the node later.
    node->next = node->prev = FE_UNLINKED_NODE;
    --numElements;
    bAssert(head != FE_UNLINKED_NODE && tail != FE_UNLINKED_NODE);
    return node;
}

FEMinNode* FEMinList::RemHead() { return head != nullptr ? RemNode(head) : nullptr; }

bool FEMinList::IsInList(const FEMinNode* node) const
{
    for (const FEMinNode* n = head; n != nullptr; n = n->next)
        if (n == node) return true;
    return false;
}

FEMinNode* FEMinList::FindNode(unsigned long ordinalnumber) const
{
    bAssert(ordinalnumber < numElements);
    FEMinNode* n = head;
    while (ordinalnumber-- > 0) n = n->next;
    return n;
}

// Each node is unlinked before it is deleted, so the list stays consistent while destructors run.
void FEMinList::Purge()
{
    while (head != nullptr) delete RemHead();
}

FENode::~FENode() { FEngFree(name); }

bool FENode::SetName(const char* pName)
{
    FEngFree(name);
    name = FEngStrDup(pName);
    // Must follow every name change, as FindNode compares hashes before text.
    nameHash = FEHashUpper(name);
    return name != nullptr;
}

FENode* FEList::FindNode(const char* name, FENode* start) const
{
    const unsigned int hash = FEHashUpper(name);
    for (FEMinNode* n = start != nullptr ? start : head; n != nullptr; n = n->next) {
        FENode* node = static_cast<FENode*>(n);
        if (node->name == nullptr || name == nullptr) {
            // A null search name finds the first unnamed node.
            if (node->name == name) return node;
        } else if (node->nameHash == hash && FEStricmp(node->name, name) == 0) {
            return node;
        }
    }
    return nullptr;
}

FERefList::~FERefList()
{
    // A sharing list owns nothing: forget the source's nodes before the base purges.
    if (bIsReference) head = tail = nullptr, numElements = 0;
}

void FERefList::ReferenceList(FERefList* source)
{
    if (source != nullptr) {
        // Its own nodes are deleted before sharing; a list that already shares has none to delete.
        if (!bIsReference) FEMinList::Purge();
        bIsReference = true;
        // Sharing a sharing list goes straight to the owner, so references never chain. The owner
        // must outlive them.
        pRef = source->bIsReference ? source->pRef : source;
    } else {
        bAssert(bIsReference == true);
        bIsReference = false;
        pRef = nullptr;
        head = tail = nullptr;
        numElements = 0;
    }
}

void FERefList::AddNode(FEMinNode* after, FEMinNode* node)
{
    bAssert(bIsReference == false);
    FEMinList::AddNode(after, node);
}

FEMinNode* FERefList::RemNode(FEMinNode* node)
{
    bAssert(bIsReference == false);
    return FEMinList::RemNode(node);
}

void FERefList::Purge()
{
    bAssert(bIsReference == false);
    FEMinList::Purge();
}

unsigned long FERefList::GetNumElements() const
{
    // Counted by walking, since a sharing list's own counter does not describe the source's nodes.
    unsigned long n = 0;
    for (const FEMinNode* node = GetHead(); node != nullptr; node = node->next) ++n;
    return n;
}

FEHashNode::~FEHashNode() { FEngFree(name); }

// The bucket follows from the hash, so set the name before adding the node to a FEHashList;
// renaming it afterwards would make RemNode look in the wrong bucket.
void FEHashNode::SetName(const char* pName)
{
    FEngFree(name);
    name = FEngStrDup(pName);
    hash = FEHashUpper(name);
}

// At least one bucket is made, because the hash is taken modulo the count.
FEHashList::FEHashList(unsigned long bucketCount)
    : NumBuckets(bucketCount > 0 ? bucketCount : 1),
      pBuckets(new (kMemCategory_FE, "FEHashList", 0) FEMinList[NumBuckets])
{
}

FEHashList::~FEHashList()
{
    while (FEMinNode* node = Nodes.GetHead()) {
        FEHashNode* hashNode = static_cast<FEHashNode*>(node);
        // Also frees the node's bucket entry, so the buckets are empty when their array is
        // deleted.
        RemNode(hashNode);
        delete hashNode;
    }
    delete[] pBuckets;
}

void FEHashList::AddNode(FEHashNode* node)
{
    Nodes.AddTail(node);
    // The node's own links are taken by Nodes, so its bucket needs a separate node pointing back
    // to it.
    node->pPtr = new (kMemCategory_FE, "FEHashNodePtr", 0) FEHashNodePtr(node);
    // Hash 32 with 10 buckets goes to bucket 2.
    pBuckets[node->hash % NumBuckets].AddTail(node->pPtr);
}

void FEHashList::RemNode(FEHashNode* node)
{
    Nodes.RemNode(node);
    if (node->pPtr != nullptr) {
        delete pBuckets[node->hash % NumBuckets].RemNode(node->pPtr);
        node->pPtr = nullptr;
    }
}

FEHashNode* FEHashList::FindNode(const char* name) const
{
    const unsigned int hash = FEHashUpper(name);
    for (FEMinNode* n = pBuckets[hash % NumBuckets].GetHead(); n != nullptr; n = n->next) {
        FEHashNode* node = static_cast<FEHashNodePtr*>(n)->pNode;
        // A bucket mixes hashes with the same remainder, so the full hash is tested before the
        // text. Unlike FEList::FindNode, a null name finds nothing.
        if (node->hash == hash && name != nullptr && node->name != nullptr && FEStricmp(node->name, name) == 0)
            return node;
    }
    return nullptr;
}
