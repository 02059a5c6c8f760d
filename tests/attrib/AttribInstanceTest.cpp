// Tests of instances, attribute handles, references and unique keys.
#include "support/AttribFixture.h"

#include "attrib/Attribute.h"
#include "attrib/Instance.h"
#include "attrib/RefSpec.h"

using namespace AttribTest;

using AttribInstance = AttribFixture;

// Modify gives the instance a collection of its own, with the shared one as parent, so writes stay
// private to this instance. Unmodify goes back to that parent.
TEST_F(AttribInstance, ModifyDerivesAPrivateCopyOnce)
{
    // The second instance never changes. It is the witness that writes through the first do not
    // reach the shared collection.
    Instance mine(mDefault, 0), other(mDefault, 0);
    EXPECT_FALSE(mine.IsDynamic());
    EXPECT_FALSE(mine.Add(Key("vec"), 1));  // vault collections are read-only
    EXPECT_FALSE(mine.Get(Key("mass")).Set<float>(0, 2.0f));
    EXPECT_FALSE(mine.Modify(Key("default"), 0));  // key already used in the class
    EXPECT_EQ(mine.mCollection, mDefault);

    ASSERT_TRUE(mine.Modify(Key("tuned"), 2));
    Collection* tuned = mine.mCollection;
    EXPECT_NE(tuned, mDefault);
    EXPECT_EQ(tuned->mParent, mDefault);
    // An instance that is already dynamic reports success without creating anything, so true does
    // not prove that a collection with the given key exists.
    EXPECT_TRUE(mine.Modify(Key("again"), 2));
    EXPECT_EQ(mine.mCollection, tuned);
    EXPECT_EQ(mCar->GetCollection(Key("again")), nullptr);
    EXPECT_EQ(mine.GetParent(), Key("default"));

    Attribute mass = mine.Get(Key("mass"));
    EXPECT_TRUE(mass.IsMutable());
    EXPECT_TRUE(mass.Set<float>(0, 3.5f));
    // A scalar has length 1. Reads accept a higher index, but a write at index 1 is refused.
    EXPECT_FALSE(mass.Set<float>(1, 3.5f));
    EXPECT_EQ(*static_cast<float*>(mine.GetAttributePointer(Key("mass"), 0)), 3.5f);
    // The derived collection got a copy of the layout, so the shared value is still 1.0 after the
    // write of 3.5.
    EXPECT_EQ(*static_cast<float*>(other.GetAttributePointer(Key("mass"), 0)), 1.0f);
    // Inherited through the parent chain from the vault: read-only.
    EXPECT_FALSE(mine.Get(Key("extra")).IsMutable());
    // Adding the field gives the private collection its own extra, which hides the inherited 7.0
    // and can be written.
    EXPECT_TRUE(mine.Add(Key("extra"), 1));
    EXPECT_TRUE(mine.Get(Key("extra")).Set<float>(0, 8.0f));
    EXPECT_EQ(other.Get(Key("extra")).Get<float>(0), 7.0f);

    mine.Unmodify();
    EXPECT_FALSE(mine.IsDynamic());
    EXPECT_EQ(mine.mCollection, mDefault);
    EXPECT_EQ(*static_cast<float*>(mine.GetAttributePointer(Key("mass"), 0)), 1.0f);
    // Unmodify only lets go of the private collection; after the garbage collection its key is no
    // longer found in the class.
    Database::sThis->CollectGarbage();
    EXPECT_EQ(mCar->GetCollection(Key("tuned")), nullptr);
    EXPECT_EQ(mDefault->GetRefCount(), 3u);  // vault, mine, other
}

TEST_F(AttribInstance, TypedReadsOfArraysScalarsAndAbsentValues)
{
    Instance car(mDefault, 7);
    Attribute grip = car.Get(Key("grip"));
    EXPECT_EQ(grip.GetLength(), 2u);
    EXPECT_EQ(grip.Get<float>(1), 0.25f);
    // Index 3 is within grip's capacity of four but past its length of two, so the read yields
    // zero.
    EXPECT_EQ(grip.Get<float>(3), 0.0f);
    // The starting value of -1 shows that a failed read leaves the output alone, so a caller can
    // preload its own default.
    float out = -1.0f;
    EXPECT_FALSE(grip.Get<float>(3, out));
    EXPECT_EQ(out, -1.0f);
    EXPECT_TRUE(grip.Get<float>(0, out));
    EXPECT_EQ(out, 0.5f);
    EXPECT_EQ(car.Get(Key("mass")).GetLength(), 1u);
    EXPECT_EQ(car.Get(Key("wing")).GetLength(), 0u);
    EXPECT_FALSE(car.Get(Key("wing")).IsValid());
    EXPECT_EQ(car.Get(Key("wing")).Get<double>(0), 0.0);
    EXPECT_EQ(car.Get(Key("list")).GetLength(), 3u);
    EXPECT_EQ(car.Get(Key("list")).GetType(), Key("float"));
    EXPECT_EQ(car.Get(Key("mass")).GetKey(), Key("mass"));
    Attribute found;
    EXPECT_TRUE(car.Lookup(Key("list"), found));
    EXPECT_FALSE(car.Lookup(Key("wing"), found));

    // The cast selects the constructor that takes a collection pointer; an instance can also be
    // built from a RefSpec.
    Instance empty(static_cast<Collection*>(nullptr), 0);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetAttributePointer(Key("mass"), 0), nullptr);
    // Without a collection, the layout pointer is taken from the default data area, while the
    // instance itself stays invalid.
    empty.SetDefaultLayout(4760);
    EXPECT_EQ(empty.mLayoutPtr, DefaultDataArea(0));

    Instance copy(car);
    EXPECT_EQ(copy.mMsgPort, 7u);
    // One reference from the vault, one from car and one from the copy. Assigning the empty
    // instance to the copy gives the last one back.
    EXPECT_EQ(mDefault->GetRefCount(), 3u);
    copy = empty;
    EXPECT_EQ(mDefault->GetRefCount(), 2u);
    EXPECT_FALSE(copy.IsValid());
}

TEST_F(AttribInstance, AddAndSetFillsEveryElement)
{
    Instance car(mDefault, 0);
    // Fields can be added only to a runtime collection, so the instance has to be modified first.
    ASSERT_TRUE(car.Modify(Key("mine"), 0));
    Collection* other = new Collection(mCar, nullptr, Key("other"), 0);
    RefSpec refs[1];
    // Setting the collection also fills in the class key and takes a reference, which brings the
    // count to 2.
    refs[0].SetCollection(other);
    EXPECT_EQ(refs[0].GetClassKey(), Key("car"));
    EXPECT_TRUE(car.AddAndSet<RefSpec>(Key("ref"), refs, 1));
    EXPECT_EQ(other->GetRefCount(), 3u);  // its own, refs[0], the stored copy
    RefSpec stored;
    // Reading a RefSpec out copies it, and the copy counts too: the creator, refs[0], the stored
    // element and this one make four.
    EXPECT_TRUE(car.Get(Key("ref")).Get<RefSpec>(0, stored));
    EXPECT_EQ(stored, refs[0]);
    EXPECT_EQ(other->GetRefCount(), 4u);
}

TEST_F(AttribInstance, RefSpecsCountTheirResolvedCollection)
{
    Collection* target = new Collection(mCar, nullptr, Key("target"), 0);
    {
        // Building a RefSpec from keys neither looks up the collection nor counts it. The first
        // GetCollection does both, so only a raises the count from 1 to 2.
        RefSpec a(Key("car"), Key("target"));
        RefSpec unresolved(Key("car"), Key("target"));
        EXPECT_EQ(a.GetCollection(), target);
        EXPECT_EQ(target->GetRefCount(), 2u);
        RefSpec b(a);
        EXPECT_EQ(target->GetRefCount(), 3u);
        // Equality goes by the keys and does not resolve either side, as the null pointer checked
        // next shows.
        EXPECT_TRUE(unresolved == a);
        EXPECT_EQ(unresolved.mCollectionPtr, nullptr);
        // Self-assignment has to leave the count balanced at 3.
        b = b;
        EXPECT_EQ(target->GetRefCount(), 3u);
        EXPECT_EQ(RefSpec(Key("car"), Key("missing")).GetCollection(), nullptr);
        EXPECT_EQ(RefSpec(Key("boat"), Key("target")).GetCollection(), nullptr);
        EXPECT_EQ(RefSpec(Key("car"), Key("missing")).GetCollectionWithDefault(), mDefault);
        Instance byRef(a, 0);
        EXPECT_EQ(byRef.mCollection, target);
        EXPECT_TRUE(byRef.IsDynamic());
    }
    // The block's end destroyed a, b and byRef along with their references, leaving the creator's
    // own.
    EXPECT_EQ(target->GetRefCount(), 1u);
    target->Release();
    Database::sThis->CollectGarbage();
    EXPECT_EQ(mCar->GetCollection(Key("target")), nullptr);
}

// The counter behind unique keys runs once per program, so one test walks it.
TEST_F(AttribInstance, UniqueKeysCountFromOneAndSkipTakenNames)
{
    Instance car(mDefault, 0);
    EXPECT_EQ(car.GenerateUniqueKey("car"), Key("car_00000001"));
    // Taking number 2 by hand makes the generator step over it to 3. The following call gives 4
    // although no collection was made under 3, because the counter moves on with each call.
    new Collection(mCar, nullptr, Key("car_00000002"), 0);
    EXPECT_EQ(car.GenerateUniqueKey("car"), Key("car_00000003"));
    EXPECT_EQ(car.GenerateUniqueKey("car"), Key("car_00000004"));
}

TEST_F(AttribInstance, ChangeRebindsAndTracksRuntimeCollections)
{
    Instance car(mDefault, 0);
    Collection* runtime = new Collection(mCar, nullptr, Key("rt"), 0);
    // Change drops the reference on the old collection and takes the layout pointer from the new
    // one, so the cached pointer always has to move with the collection.
    car.Change(runtime);
    EXPECT_TRUE(car.IsDynamic());
    EXPECT_EQ(car.mLayoutPtr, runtime->mLayout);
    EXPECT_EQ(mDefault->GetRefCount(), 1u);
    // The runtime collection has no extra of its own, so the 7.0 read below can come only through
    // the newly set parent.
    EXPECT_TRUE(car.SetParent(Key("default")));
    EXPECT_EQ(runtime->mParent, mDefault);
    EXPECT_EQ(car.Get(Key("extra")).Get<float>(0), 7.0f);
    car.Change(static_cast<Collection*>(nullptr));  // unmodify moves to the parent, then drops it
    EXPECT_FALSE(car.IsValid());
    EXPECT_FALSE(car.IsDynamic());
    EXPECT_EQ(car.mLayoutPtr, nullptr) << "the old collection's layout goes with it";
}
