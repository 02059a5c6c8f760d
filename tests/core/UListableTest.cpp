// Tests of the live-object registries: listable tables, listable sets,
// the one-instance pointer and the live-object counter.
#include <gtest/gtest.h>

#include <vector>

#include "core/utl/UListable.h"

using namespace UTL::Collections;

namespace {

// Checks the registries that a class gains by inheriting from a base templated on itself. A
// Listable object enters its class's table when constructed, a ListableSet object enters a list
// only through AddToList, and destruction removes either kind. Singleton keeps a pointer to the
// newest instance and Countable a number of live ones. This state is static per class and outlives
// a test, so the tests rely on their objects being destroyed at the end of scope to leave it empty
// for the next.
struct Body : Listable<Body, 8> {
    int id;
    explicit Body(int i) : id(i) {}
};

// Reads through the stored pointers, so every listed object must still be alive.
std::vector<int> Ids(const Body::List& list)
{
    std::vector<int> out;
    for (Body* b : list) out.push_back(b->id);
    return out;
}

TEST(UListable, TableKeepsConstructionOrderAcrossRemovals)
{
    ASSERT_EQ(Body::_mTable.size(), 0u);
    Body p(1);
    Body::List snapshot;
    {
        Body q(2);
        Body r(3);
        EXPECT_EQ(Ids(Body::_mTable), (std::vector<int>{1, 2, 3}));
        snapshot = Body::_mTable;
        q.Unlist();  // Q leaves early; its destructor then finds nothing
        EXPECT_EQ(Ids(Body::_mTable), (std::vector<int>{1, 3}));
        Body s(4);
        EXPECT_EQ(Ids(Body::_mTable), (std::vector<int>{1, 3, 4}));
        // Q has left the table but is still alive, so its entry in the copy can be read. After
        // this scope the copy holds dangling pointers and is not used again.
        EXPECT_EQ(Ids(snapshot), (std::vector<int>{1, 2, 3}));  // a copy keeps its entries
    }
    EXPECT_EQ(Ids(Body::_mTable), (std::vector<int>{1}));
}

// Built during static initialisation: its table must already be there and
// must not be constructed (and emptied) again afterwards.
struct EarlyBody : Listable<EarlyBody, 4> {
    int id;
    explicit EarlyBody(int i) : id(i) {}
};
// Stays registered for the whole run, which is why it has a class, and so a table, apart from
// Body's.
EarlyBody gEarlyBody(7);

TEST(UListable, ObjectsBuiltDuringStaticInitialisationStayRegistered)
{
    ASSERT_EQ(EarlyBody::_mTable.size(), 1u);
    EXPECT_EQ(EarlyBody::_mTable[0], &gEarlyBody);
    EXPECT_EQ(EarlyBody::_mTable.capacity(), 4u);  // the inline room, reserved whole
}

TEST(UListable, UnlistOfAnObjectNotInTheTableChangesNothing)
{
    Body a(1), b(2);
    // Together with b's destructor this makes three removals, of which only the first finds an
    // entry.
    b.Unlist();
    b.Unlist();
    EXPECT_EQ(Ids(Body::_mTable), (std::vector<int>{1}));
}

// CAR_MAX is the number of lists, not a list, so new lists go before it.
enum eCarList { CAR_ALL, CAR_AI, CAR_COPS, CAR_MAX };

struct Car : ListableSet<Car, 4, eCarList, CAR_MAX> {
    int id;
    explicit Car(int i) : id(i) {}
};

struct Collect {
    std::vector<int> seen;
    // ForEach hands back the functor, and the tests read seen from that returned object, not from
    // the temporary they passed in.
    void operator()(Car* c) { seen.push_back(c->id); }
};

TEST(UListableSet, EmptyListsAnswerNull)
{
    Car c(1);
    EXPECT_EQ(Car::Count(CAR_AI), 0u);
    EXPECT_EQ(Car::First(CAR_AI), nullptr);
    EXPECT_EQ(Car::Last(CAR_AI), nullptr);
    EXPECT_EQ(c.Next(CAR_AI), nullptr);  // not in the list
}

TEST(UListableSet, FirstLastNextForEachFindIf)
{
    Car a(1), b(2), c(3);
    a.AddToList(CAR_ALL);
    b.AddToList(CAR_ALL);
    c.AddToList(CAR_ALL);
    EXPECT_EQ(Car::First(CAR_ALL), &a);
    EXPECT_EQ(Car::Last(CAR_ALL), &c);
    EXPECT_EQ(a.Next(CAR_ALL), &b);
    EXPECT_EQ(c.Next(CAR_ALL), nullptr);
    EXPECT_EQ(Car::ForEach(CAR_ALL, Collect()).seen, (std::vector<int>{1, 2, 3}));
    // Both b and c match, and the earlier one in the list is returned.
    EXPECT_EQ(Car::FindIf(CAR_ALL, [](Car* x) { return x->id > 1; }), &b);
    EXPECT_EQ(Car::FindIf(CAR_ALL, [](Car* x) { return x->id > 5; }), nullptr);
}

TEST(UListableSet, TwiceAddedAppearsTwiceAndOneRemovalTakesBoth)
{
    Car a(1), b(2);
    a.AddToList(CAR_AI);
    b.AddToList(CAR_AI);
    // Adding does not look for an existing entry, so the list becomes 1, 2, 1, and one removal
    // then reduces it to 2.
    a.AddToList(CAR_AI);
    EXPECT_EQ(Car::ForEach(CAR_AI, Collect()).seen, (std::vector<int>{1, 2, 1}));
    Car::_mLists._remove(&a, CAR_AI);
    EXPECT_EQ(Car::ForEach(CAR_AI, Collect()).seen, (std::vector<int>{2}));
}

TEST(UListableSet, DestructionLeavesEveryList)
{
    Car keep(1);
    keep.AddToList(CAR_COPS);
    {
        // Joins three lists and leaves them by destruction alone. The other entry in CAR_COPS must
        // survive that.
        Car gone(2);
        gone.AddToList(CAR_ALL);
        gone.AddToList(CAR_AI);
        gone.AddToList(CAR_COPS);
    }
    EXPECT_EQ(Car::Count(CAR_ALL), 0u);
    EXPECT_EQ(Car::Count(CAR_AI), 0u);
    EXPECT_EQ(Car::ForEach(CAR_COPS, Collect()).seen, (std::vector<int>{1}));
    keep.UnList();
    EXPECT_EQ(Car::Count(CAR_COPS), 0u);
}

struct Manager : Singleton<Manager> {};

TEST(USingleton, SecondReplacesFirstAndEitherDestructionNulls)
{
    EXPECT_EQ(Manager::mInstance, nullptr);
    auto* first = new Manager;
    EXPECT_EQ(Manager::mInstance, first);
    {
        Manager second;
        EXPECT_EQ(Manager::mInstance, &second);
        // The destructor clears the pointer without asking whether it refers to this object, so
        // second is no longer reachable through mInstance although it is alive.
        delete first;  // the older one going still clears the pointer
        EXPECT_EQ(Manager::mInstance, nullptr);
    }
    Manager third;
    {
        // The newer one going does not bring the older back: third is still alive, yet the pointer
        // ends up null.
        Manager fourth;
    }
    EXPECT_EQ(Manager::mInstance, nullptr);
}

struct Task : Countable<Task> {};

TEST(UCountable, CountsLiveObjects)
{
    EXPECT_EQ(Task::_mCount, 0);
    {
        Task a;
        // Copying must count as well, since both destructors subtract. With one increment and two
        // decrements the final count would be -1.
        Task b(a);
        EXPECT_EQ(Task::_mCount, 2);
    }
    EXPECT_EQ(Task::_mCount, 0);
}

}  // namespace
