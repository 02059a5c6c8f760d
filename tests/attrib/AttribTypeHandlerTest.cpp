// Tests of the type handlers, their lookup tree and the zero data area.
#include "support/AttribFixture.h"

#include "attrib/AttribUserTypes.h"
#include "attrib/TypeHandlers.h"

using namespace AttribTest;

TEST(AttribTypeHandlers, LookupWalksTheBreadthFirstTree)
{
    // The path of 0x57D382C9: root 0, left child 1, then its right child 4.
    std::vector<unsigned int> visited;
    unsigned int key = 0x57D382C9, i = 0;
    // The children of node i sit at 2 * i + 1 and 2 * i + 2, so going left from 0 gives 1 and
    // right from 1 gives 4. The bound ends the walk for a key the tree lacks. This loop repeats
    // the search to record its path; TypeDesc::Lookup is checked separately below.
    while (i < kTypeHandlerCount && kTypeHandlerIds[i] != key) {
        visited.push_back(i);
        i = key < kTypeHandlerIds[i] ? 2 * i + 1 : 2 * i + 2;
    }
    visited.push_back(i);
    EXPECT_EQ(visited, (std::vector<unsigned int>{0, 1, 4}));
    EXPECT_EQ(TypeDesc::Lookup(key), &CollisionStream_singleton);

    const struct {
        const char* name;
        ITypeHandler* handler;
    } bound[] = {
        {"TrafficPatternRecord", &TrafficPatternRecord_singleton},
        {"EffectLinkageRecord", &EffectLinkageRecord_singleton},
        {"AICollisionReactionRecord", &AICollisionReactionRecord_singleton},
        {"Attrib::RefSpec", &Attrib_RefSpec_singleton},
        {"CollisionStream", &CollisionStream_singleton},
        {"TireEffectRecord", &TireEffectRecord_singleton},
    };
    for (const auto& b : bound) {
        EXPECT_EQ(TypeDesc::Lookup(StringHash32(b.name)), b.handler) << b.name;
        EXPECT_EQ(b.handler->mHandlerBits, 0x0E);
    }
    EXPECT_EQ(TypeDesc::Lookup(0xCCFA57DD), &Attrib_Gen_ClassRefSpec_rewardpackages_singleton);
    // 0 and 0xFFFFFFFF leave the tree by its left and right edges, the others in between; a miss
    // must give null, not the nearest handler.
    for (unsigned int other : {0u, 1u, 0x600994C5u, 0xFFFFFFFFu, 0x341F03A1u}) EXPECT_EQ(TypeDesc::Lookup(other), nullptr);

    // The constructor finds the handler from the type name, so a name without one, such as
    // "float", reports no handler bits.
    TypeDesc plain("float", 4), handled("Attrib::RefSpec", 12);
    EXPECT_EQ(plain.GetHandlerBits(), 0u);
    EXPECT_EQ(handled.GetHandlerBits(), 0x0Eu);
    EXPECT_EQ(handled.GetSize(), 12u);
    unsigned char bytes[12];
    // The non-zero fill proves that the zeros checked below were written by Construct.
    std::memset(bytes, 0xAB, sizeof(bytes));
    handled.Construct(bytes, nullptr);  // no handler constructs: the value is zeroed
    for (unsigned char b : bytes) EXPECT_EQ(b, 0);
}

TEST(AttribTypeHandlers, DefaultDataAreaIsOneZeroBlock)
{
    // The size asked for does not select the block: each request here gets the same address, so a
    // write through one result would show in the others.
    const unsigned char* zero = static_cast<const unsigned char*>(DefaultDataArea(4));
    EXPECT_EQ(DefaultDataArea(4760), zero);
    EXPECT_EQ(DefaultDataArea(100000), zero);
    for (unsigned int i = 0; i < kDefaultDataAreaSize; ++i) ASSERT_EQ(zero[i], 0) << i;
    EXPECT_EQ(ClassStaticDesc::GetStatic(0x4A97EC8F), nullptr);
}

using AttribTypeHandlerValues = AttribFixture;

TEST_F(AttribTypeHandlerValues, AssignCountsAndDestructReleases)
{
    // A new collection starts with one reference, and SetCollection adds the second.
    Collection* target = new Collection(mCar, nullptr, Key("target"), 0);
    const TypeDesc& type = Database::sThis->GetTypeDesc(Key("Attrib::RefSpec"));
    RefSpec source;
    source.SetCollection(target);
    EXPECT_EQ(target->GetRefCount(), 2u);
    // Raw storage keeps the compiler from constructing or destroying a RefSpec here, so each
    // change of the count comes from the type's own calls. Construct must run first, because the
    // bytes start out indeterminate.
    alignas(RefSpec) unsigned char slot[sizeof(RefSpec)];
    type.Construct(slot, nullptr);
    type.Assign(slot, &source);
    EXPECT_EQ(target->GetRefCount(), 3u);
    type.Destruct(slot);
    EXPECT_EQ(target->GetRefCount(), 2u);
    EXPECT_EQ(reinterpret_cast<RefSpec*>(slot)->mCollectionPtr, nullptr);

    // A record with a reference: the record handler counts it too.
    EffectLinkageRecord a{}, b{};
    // The count stands at 2 from the collection itself and source. Setting a.mSurface makes it 3,
    // the assignment to b makes it 4, and cleaning b brings it back to 3 while a keeps its
    // reference.
    a.mSurface.SetCollection(target);
    a.mMaxSpeed = 5.0f;
    EffectLinkageRecord_singleton.Assign(&b, &a);
    EXPECT_EQ(b.mMaxSpeed, 5.0f);
    EXPECT_EQ(target->GetRefCount(), 4u);
    EffectLinkageRecord_singleton.Clean(&b);
    EXPECT_EQ(target->GetRefCount(), 3u);
    EXPECT_EQ(b.mSurface.GetCollectionKey(), Key("target"));  // the key stays for the next resolve
}

TEST_F(AttribTypeHandlerValues, RewardPackageReferencesCopyOnlyTheKey)
{
    // A rewardpackages class with one collection.
    ClassLoadData data = {Gen::kRewardPackagesClassKey, 4, 0, nullptr, 0, nullptr, 0, 0, 0};
    Class* rewards = new ClassPrivate(data, nullptr, nullptr);
    Collection* pack = new Collection(rewards, nullptr, Key("pack1"), 0);
    Gen_ClassRefSpec_rewardpackages source(Key("pack1")), target;
    // The reference was built from a key alone; this first GetCollection finds the collection and
    // takes a reference, raising the count from 1 to 2.
    EXPECT_EQ(source.GetCollection(), pack);
    EXPECT_EQ(pack->GetRefCount(), 2u);
    Attrib_Gen_ClassRefSpec_rewardpackages_singleton.Assign(&target, &source);
    EXPECT_EQ(target.mCollectionKey, Key("pack1"));
    // This has to be checked before target.GetCollection() below, which resolves the copied key
    // and takes the third reference.
    EXPECT_EQ(target.mCollectionPtr, nullptr);
    EXPECT_EQ(pack->GetRefCount(), 2u);
    EXPECT_EQ(target.GetCollection(), pack);
    EXPECT_EQ(pack->GetRefCount(), 3u);
    // Only the reference held by source is given up, so the count drops from 3 to 2 and target
    // stays resolved.
    Attrib_Gen_ClassRefSpec_rewardpackages_singleton.Destruct(&source);
    EXPECT_EQ(pack->GetRefCount(), 2u);
}
