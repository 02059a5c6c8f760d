// Tests of layouts holding a handled value: a copied layout takes its values
// through their type handlers, and a run-time child cleans its parent first.
#include "support/AttribFixture.h"

#include "attrib/RefSpec.h"

using namespace AttribTest;

namespace {

// Adds class "garage", whose layout holds one reference ("owner", handled).
struct AttribLayoutCopy : AttribFixture {
    Definition mGarageDef{};
    ClassLoadData mGarageData{};
    Class* mGarage = nullptr;
    Collection* mTarget = nullptr;  // a car the references resolve to

    void SetUp() override
    {
        AttribFixture::SetUp();
        mGarageDef = Def("owner", "Attrib::RefSpec", 0, 12, 1, Definition::kInLayout | Definition::kHandled);
        mGarageData = {Key("garage"), 8, 1, &mGarageDef, 0, nullptr, 16, 0, 1};
        mGarage = new ClassPrivate(mGarageData, nullptr, nullptr);
        mTarget = new Collection(mCar, nullptr, Key("target"), 0);
    }

    static RefSpec& Owner(void* layout) { return *static_cast<RefSpec*>(layout); }
};

TEST_F(AttribLayoutCopy, CopiedLayoutsTakeHandledValuesThroughTheirHandler)
{
    alignas(16) unsigned char source[16]{}, copy[16]{};
    Owner(source).SetCollection(mTarget);
    ASSERT_EQ(mTarget->GetRefCount(), 2u);
    mGarage->CopyLayout(source, copy);
    EXPECT_EQ(Owner(copy).mCollectionPtr, mTarget);
    EXPECT_EQ(mTarget->GetRefCount(), 3u) << "the copy holds a reference of its own";
    Owner(copy).Clean();
    Owner(source).Clean();
    EXPECT_EQ(mTarget->GetRefCount(), 1u);
}

TEST_F(AttribLayoutCopy, ARunTimeChildCleansItsParentFirst)
{
    Collection* parent = new Collection(mGarage, nullptr, Key("parent"), 0);
    Owner(parent->GetLayout()).SetCollection(mTarget);
    ASSERT_EQ(mTarget->GetRefCount(), 2u);
    Collection* child = new Collection(nullptr, parent, Key("child"), 0);
    EXPECT_EQ(Owner(parent->GetLayout()).mCollectionPtr, nullptr) << "the parent forgot what it had resolved";
    EXPECT_EQ(Owner(child->GetLayout()).GetCollectionKey(), Key("target"));
    EXPECT_EQ(Owner(child->GetLayout()).mCollectionPtr, nullptr);
    EXPECT_EQ(mTarget->GetRefCount(), 1u);
}

}  // namespace
