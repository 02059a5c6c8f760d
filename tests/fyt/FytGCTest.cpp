// The collector: cycles, roots, what is deleted when, and the free lists.
#include <set>

#include "fyt/FytTestRuntime.h"

namespace {

// Fixture for the collector tests. LiveValues walks the pool manager's list into a set of
// addresses, so a test can ask whether a value still exists by comparing its pointer, without
// following one that may be gone.
class FytGCTest : public FytRuntimeTest {
protected:
    static std::set<FytValue*> LiveValues()
    {
        std::set<FytValue*> live;
        for (FytValue* v = gpGCPoolManager->GetFirstFytValue(); v; v = gpGCPoolManager->GetNextFytValue(v))
            live.insert(v);
        return live;
    }
};

TEST_F(FytGCTest, CollectionFreesCyclesAndKeepsWhatRootsReach)
{
    // After the releases below, a and b each have one reference left, held by the other, so
    // counting alone would keep the pair.
    FytObject* a = MakeObject();
    FytObject* b = MakeObject();
    SetMember(a, "peer", b);
    SetMember(b, "peer", a);

    FytObject* root = MakeObject();
    FytArray* list = MakeArray({Int(7), Str("kept")});
    FytObject* leaf = MakeObject();
    SetMember(root, "list", list);
    SetMember(root, "self", root);  // a root may refer to itself
    // Index 2 is one past the two elements given, so the list grows to three, and the leaf can be
    // reached only through root and then list.
    list->set(2, leaf);
    root->incGCRoot();

    for (FytValue* v : {static_cast<FytValue*>(a), static_cast<FytValue*>(b), static_cast<FytValue*>(root),
                        static_cast<FytValue*>(list), static_cast<FytValue*>(leaf)})
        v->Release();  // only the members hold them now

    FytGC::CleanUnreachable();
    const std::set<FytValue*> live = LiveValues();
    EXPECT_EQ(live.count(a), 0u);
    EXPECT_EQ(live.count(b), 0u);
    EXPECT_EQ(live.count(root), 1u);
    EXPECT_EQ(live.count(list), 1u);
    EXPECT_EQ(live.count(leaf), 1u);
    EXPECT_EQ(Elements(list), "7|kept|[object Object]");
    EXPECT_FALSE(root->getGCMark());  // marks are cleared after the sweep
    EXPECT_EQ(FytInteger::spFirstFree, nullptr);
    EXPECT_EQ(FytFloat::spFirstFree, nullptr);
    EXPECT_EQ(StringPool::spFirstFree, nullptr);

    // Root still holds itself through "self", so its count stays above zero and it takes another
    // collection to free it.
    root->setGCRoot(0);
    FytGC::CleanUnreachable();
    EXPECT_EQ(LiveValues().count(root), 0u);
}

// Destruction log shared by the two classes below. A test clears it just before the step it
// measures.
std::vector<std::string> gDeletions;

// A collected object and a plain value that log their destruction.
class LoggedObject : public FytObject {
public:
    LoggedObject() : FytObject(FytVFT_Object, 8) {}
    ~LoggedObject() override { gDeletions.push_back("object"); }
};

class LoggedPlain : public FytValueNoGC {
public:
    // With delayed deletion off the destructor logs at the last release itself, so a test can read
    // the log without draining first.
    LoggedPlain() : FytValueNoGC(FytVFT_Property) { SetAllowDelayedDeletion(false); }
    ~LoggedPlain() override { gDeletions.push_back("plain"); }
};

TEST_F(FytGCTest, PlainValuesDieWhenReleasedCollectedOnesInTheSweep)
{
    auto* x = new LoggedObject();
    auto* y = new LoggedObject();
    x->AddRef();
    y->AddRef();
    SetMember(x, "peer", y);
    SetMember(y, "peer", x);
    SetMember(x, "plain", new LoggedPlain());
    SetMember(y, "number", Num(2.5f));
    x->Release();
    y->Release();
    // Draining before the log is cleared keeps leftovers of the setup from being counted as work
    // of the sweep.
    Drain();

    gDeletions.clear();
    FytGC::CleanUnreachable();
    // The plain member goes before either object. Both objects log the same word, so the order
    // between x and y is left open.
    EXPECT_EQ(gDeletions, (std::vector<std::string>{"plain", "object", "object"}));
    EXPECT_EQ(LiveValues().count(x), 0u);
    EXPECT_EQ(FytFloat::spFirstFree, nullptr);  // the float was recycled, then its list emptied
}

TEST_F(FytGCTest, SuspendedReleaseKeepsCollectedValuesOnly)
{
    FytObject* holder = MakeObject();
    FytObject* held = MakeObject();
    SetMember(holder, "held", held);
    SetMember(holder, "plain", new LoggedPlain());
    held->Release();
    Drain();

    gDeletions.clear();
    FytValue::sbSuspendRefcountDeletions = true;
    // Dropping the members takes held from one reference to none. The flag keeps it allocated all
    // the same, while the plain value is deleted at once.
    holder->DestroyGCPointers();
    FytValue::sbSuspendRefcountDeletions = false;
    EXPECT_EQ(gDeletions, std::vector<std::string>{"plain"});
    EXPECT_EQ(LiveValues().count(held), 1u);
    EXPECT_EQ(held->getRefCount(), 0u);
    // Nothing refers to held any more and its count is already 0, so no later release could free
    // it.
    held->ForceDelete();
    holder->Release();
}

TEST_F(FytGCTest, ReplacingReferencesRewritesEverySlot)
{
    FytObject* a = MakeObject();
    FytArray* list = MakeArray({});
    FytObject* oldValue = MakeObject();
    FytObject* newValue = MakeObject();
    SetMember(a, "slot", oldValue);
    list->set(0, oldValue);
    list->set(1, Int(1));
    // The three are the test's own reference, the member "slot" and list element 0.
    EXPECT_EQ(oldValue->getRefCount(), 3u);

    FytGC::ReplaceReferences(oldValue, newValue, nullptr, 0);
    EXPECT_EQ(Member(a, "slot"), newValue);
    EXPECT_EQ(list->get(0), newValue);
    EXPECT_EQ(oldValue->getRefCount(), 1u);  // only the test's own reference is left
    EXPECT_EQ(newValue->getRefCount(), 3u);

    FytValue** all = gpGCPoolManager->GetAllAllocatedFytValues();
    const long n = gpGCPoolManager->GetItemsAllocated();
    // This call passes the values to search as an array, where the first passed null and 0. A null
    // replacement leaves the undefined value in the slots, not a null pointer.
    FytGC::ReplaceReferences(newValue, nullptr, all, n);
    FytValueGC_PoolManager::ReleaseAllocatedFytValuesArray(all, n);
    EXPECT_EQ(Member(a, "slot"), gpUndefinedValue);
    EXPECT_EQ(list->get(0), gpUndefinedValue);
    EXPECT_EQ(gpRefernceValue, nullptr);

    for (FytValue* v : {static_cast<FytValue*>(a), static_cast<FytValue*>(list), static_cast<FytValue*>(oldValue),
                        static_cast<FytValue*>(newValue)})
        v->Release();
}

}  // namespace
