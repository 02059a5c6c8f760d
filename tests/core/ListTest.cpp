// Intrusive lists: linking, walking, stable sorting, ownership and iterators.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/list/bList.hpp"
#include "core/list/bSList.hpp"

namespace {

// Writes to stderr because that is where EXPECT_DEATH looks for its pattern.
void PrintFailure(const char* text) { std::fputs(text, stderr); }

// Counts every destroyed Item, including locals and fixture members, so a test must set it to zero
// before the part it measures.
int gDestroyed = 0;

// The node is not the first base, so every conversion must adjust the address.
struct Payload {
    int padding[3] = {7, 7, 7};
    virtual ~Payload() {}
};

struct Item : Payload, bTNode<Item> {
    int key;
    int order;
    Item(int k = 0, int o = 0) : key(k), order(o) {}
    ~Item() override { ++gDestroyed; }
};

// Members may stay in order when a's key is at most b's.
int ByKey(bNode* a, bNode* b)
{
    // Equal keys give 1, meaning they may stay as they are. Answering 0 for them would ask the
    // sorts to reorder equals, and the stability test would fail.
    return bTList<Item>::ToElement(a)->key <= bTList<Item>::ToElement(b)->key ? 1 : 0;
}

int gCompares = 0;
int ByKeyCounting(bNode* a, bNode* b)
{
    ++gCompares;
    return ByKey(a, b);
}

// Keys in list order, checking the back links on the way.
std::vector<int> Keys(bTList<Item>& list)
{
    std::vector<int> keys;
    // Starts at the list's own head node, because the first member's Prev must point there. The
    // qualified call picks the untyped version, which returns a bNode.
    bNode* prev = list.bList::EndOfList();
    for (Item* i = list.GetHead(); i != list.EndOfList(); i = list.GetNext(i)) {
        EXPECT_EQ(bTList<Item>::ToNode(i)->Prev, prev);
        prev = bTList<Item>::ToNode(i);
        keys.push_back(i->key);
    }
    // Closes the circle: the head's Prev is the last member, or the head itself when the list is
    // empty.
    EXPECT_EQ(list.HeadNode.Prev, prev);
    return keys;
}

struct ListFixture : ::testing::Test {
    Item items[8];
    bTList<Item> list;
    // Runs before the members are destroyed. Without it the list's destructor would delete
    // elements of the items array, which were not allocated one by one.
    ~ListFixture() override { list.InitList(); }  // the items are not the list's to delete
    // Takes at most eight keys, one for each element of items. The list must not hold those items
    // already, so refilling requires InitList first.
    void Fill(std::vector<int> keys)
    {
        for (size_t n = 0; n < keys.size(); ++n) {
            items[n].key = keys[n];
            // Remembers the original position, which is how the sort test tells equal keys apart.
            items[n].order = static_cast<int>(n);
            list.AddTail(&items[n]);
        }
    }
};

using List = ListFixture;

TEST_F(List, EmptyList)
{
    EXPECT_TRUE(list.IsEmpty());
    // A position past the end gives the head node and not null, also on an empty list.
    EXPECT_EQ(list.bList::GetNode(0), &list.HeadNode);
    EXPECT_EQ(list.bList::TraversebList(nullptr), 0);
    list.Sort(ByKey);
    list.MergeSort(ByKey);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.HeadNode.Prev, &list.HeadNode);
}

TEST_F(List, LinkingAndPositions)
{
    Fill({1, 2, 3});
    // This local is destroyed before the fixture's list, so it has to be off the list by the end
    // of the test; RemoveTail below sees to that.
    Item extra(9);
    list.AddHead(&extra);
    EXPECT_EQ(Keys(list), (std::vector<int>{9, 1, 2, 3}));
    bTList<Item>::ToNode(&extra)->Remove();
    // Removing leaves the node's own links as they were.
    EXPECT_EQ(bTList<Item>::ToNode(&extra)->Next, bTList<Item>::ToNode(&items[0]));
    bTList<Item>::ToNode(&extra)->AddAfter(bTList<Item>::ToNode(&items[1]));
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 9, 3}));
    bTList<Item>::ToNode(&extra)->Remove();
    // In a circular list, the place before the head node is the tail.
    bTList<Item>::ToNode(&extra)->AddBefore(&list.HeadNode);
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 3, 9}));

    EXPECT_EQ(list.GetNode(2), &items[2]);
    EXPECT_EQ(list.GetNode(4), list.EndOfList());
    // Positions from TraversebList count from 1, so the item at index 2 gives 3. Null asks for the
    // number of members, and an item that is not on the list gives 0.
    EXPECT_EQ(list.TraversebList(&items[2]), 3);
    EXPECT_EQ(list.TraversebList(nullptr), 4);
    Item stranger;
    EXPECT_EQ(list.TraversebList(&stranger), 0);
    EXPECT_EQ(list.RemoveTail(), &extra);
    EXPECT_EQ(list.RemoveHead(), &items[0]);
    EXPECT_EQ(Keys(list), (std::vector<int>{2, 3}));
}

TEST_F(List, CircularStepsSkipTheHead)
{
    Fill({1, 2, 3});
    bNode* first = bTList<Item>::ToNode(&items[0]);
    bNode* last = bTList<Item>::ToNode(&items[2]);
    EXPECT_EQ(list.GetNextCircular(last), first);
    EXPECT_EQ(list.GetPrevCircular(first), last);
    EXPECT_EQ(list.GetNextCircular(first), bTList<Item>::ToNode(&items[1]));

    bTList<Item> single;
    Item only(5);
    single.AddTail(&only);
    // Both neighbours of a lone member are the head node, so skipping it leads back to the same
    // member.
    EXPECT_EQ(single.GetNextCircular(bTList<Item>::ToNode(&only)), bTList<Item>::ToNode(&only));
    EXPECT_EQ(single.GetPrevCircular(bTList<Item>::ToNode(&only)), bTList<Item>::ToNode(&only));
    // The item is a local, so the list must let go of it before its own destructor deletes its
    // members.
    single.InitList();
}

TEST_F(List, SortsAreStable)
{
    // Covers repeated keys, full reversal and a smallest key that must travel from the last place
    // to the first. No case may exceed the fixture's eight items.
    const std::vector<std::vector<int>> cases = {
        {5, 3, 5, 1, 3, 5, 0, 2}, {2, 1}, {1, 1, 1, 0}, {8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 0}};
    for (const std::vector<int>& keys : cases) {
        for (int useMergeSort = 0; useMergeSort < 2; ++useMergeSort) {
            list.InitList();
            Fill(keys);
            if (useMergeSort) list.MergeSort(ByKey);
            else list.Sort(ByKey);
            std::vector<int> sorted = Keys(list);
            ASSERT_EQ(sorted.size(), keys.size());
            Item* prev = nullptr;
            for (Item* i = list.GetHead(); i != list.EndOfList(); i = list.GetNext(i)) {
                if (prev) {
                    EXPECT_LE(prev->key, i->key);
                    if (prev->key == i->key) {
                        // In the first case the three 5s are filled at positions 0, 2 and 5 and
                        // must come out in that order.
                        EXPECT_LT(prev->order, i->order) << "equal keys keep their order";
                    }
                }
                prev = i;
            }
        }
    }
}

TEST_F(List, SortOfAnOrderedListIsOnePass)
{
    Fill({1, 2, 2, 3, 4, 4, 7, 8});
    gCompares = 0;
    list.Sort(ByKeyCounting);
    // Eight members form seven neighbouring pairs, and each is compared once when nothing has to
    // move.
    EXPECT_EQ(gCompares, 7);
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 2, 3, 4, 4, 7, 8}));
    EXPECT_EQ(list.GetHead(), &items[0]);
}

TEST(ListOwnership, DestroyingTheListDestroysItsMembers)
{
    gDestroyed = 0;
    Item* kept = new Item(4);
    {
        bTList<Item> owned;
        for (int k = 1; k <= 3; ++k) owned.AddTail(new Item(k));
        owned.AddTail(kept);
        // Remove only unlinks. The item then survives the list and must be deleted by hand, which
        // also raises the counter and explains the reset further down.
        owned.Remove(kept);  // the caller's again
    }
    EXPECT_EQ(gDestroyed, 3);
    delete kept;

    gDestroyed = 0;
    bTList<Item> list;
    list.AddTail(new Item(1));
    list.AddTail(new Item(2));
    list.DeleteAllElements();
    EXPECT_EQ(gDestroyed, 2);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ListOwnership, PointerListOwnsNodesNotObjects)
{
    gDestroyed = 0;
    Item a(1), b(2);
    {
        bPList<Item> list;
        // The nodes come from new because the list deletes them, while the objects they point to
        // live on the stack.
        list.AddTail(new bPNode(&a));
        list.AddTail(new bPNode(&b));
        EXPECT_EQ(bPList<Item>::GetObject(list.GetTail()), &b);
    }
    EXPECT_EQ(gDestroyed, 0);
    EXPECT_EQ(a.key + b.key, 3);
}

TEST(ListIterator, WalksInOrder)
{
    Item a(1), b(2), c(3);
    bTList<Item> list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&c);
    std::vector<int> keys;
    for (Item& i : list) keys.push_back(i.key);
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
    // The items outlive the list here, so without this its destructor would call delete on stack
    // objects.
    list.InitList();
}

TEST(ListIteratorDeathTest, MisuseHalts)
{
    // Must be installed before the death checks so that their child processes print the failed
    // expression.
    bAssertFailFunction = PrintFailure;
    bTList<Item> one, two;
    // Both lists are empty, yet their iterators belong to different lists and may not be compared.
    // The pattern quotes the checked expression, so rewording that check means changing this text
    // too.
    EXPECT_DEATH((void)(one.begin() != two.begin()), "\\[_Lst==rhs._Lst\\] in bList.hpp");
    EXPECT_DEATH((void)*one.end(), "\\[_Ptr && _Lst && _Ptr!=_Lst->EndOfList\\(\\)\\] in bList.hpp");
    EXPECT_DEATH((void)*bTList<Item>::iterator(), "in bList.hpp");
    bAssertFailFunction = nullptr;
}

struct Link : bSNode<Link> {
    int value;
    explicit Link(int v) : value(v) { Next = nullptr; }
};

TEST(SList, AddTailThenRemoveHead)
{
    bSList<Link> list;
    Link a(1), b(2), c(3);
    EXPECT_EQ(list.AddTail(&a), &a);
    list.AddTail(&b);
    list.AddTail(&c);
    // The last member points at the sentinel, not at null.
    EXPECT_EQ(c.Next, list.Sentinel());
    EXPECT_EQ(list.RemoveHead(), &a);
    EXPECT_EQ(list.RemoveHead(), &b);
    EXPECT_EQ(list.RemoveHead(), &c);
    EXPECT_EQ(list.Head, list.Sentinel());
    // Tail must return to the sentinel as well; if it still pointed at the removed c, the next
    // AddTail would link behind a node that is no longer on the list.
    EXPECT_EQ(list.Tail, list.Sentinel());
    list.AddTail(&b);  // usable again after emptying
    EXPECT_EQ(list.Head, &b);
    // Takes b off again because the list's destructor releases members and b is a local.
    EXPECT_EQ(list.RemoveHead(), &b);
}

int gReleased = 0;

// Members have no destructor of their own; their release is counted.
struct CountedLink : bSNode<CountedLink> {
    // A delete expression on a CountedLink picks this operator over the global one, so each
    // release by the list is counted and the memory is still returned.
    static void operator delete(void* p)
    {
        ++gReleased;
        ::operator delete(p);
    }
};

TEST(SList, DestructorReleasesMembers)
{
    gReleased = 0;
    bSList<CountedLink>* list = new bSList<CountedLink>;
    list->AddTail(new CountedLink);
    list->AddTail(new CountedLink);
    list->AddTail(new CountedLink);
    delete list;
    EXPECT_EQ(gReleased, 3);
}

TEST(SListDeathTest, RemoveHeadOfEmptyListHalts)
{
    bAssertFailFunction = PrintFailure;
    bSList<Link> list;
    EXPECT_DEATH(list.RemoveHead(), "IsEmpty");
    bAssertFailFunction = nullptr;
}

}  // namespace
