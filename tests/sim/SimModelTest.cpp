// Simulation models: hierarchy and roots, world ids, drawing through the
// render service, simulated bodies, effects, the sequencer context and
// release of whole hierarchies by the model collector.
#include <cstdint>
#include <vector>

#include "SimServiceTestSupport.h"
#include "attrib/Instance.h"
#include "events/EventSequencerEngine.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "lib/EventSequenceWriter.h"
#include "main/Startup.h"
#include "physics/CollisionGeometry.h"
#include "sim/SimAttachments.h"
#include "sim/SimModel.h"
#include "sim/interfaces/ISimable.h"
#include "support/StubPlayer.h"

using namespace SimTest;

namespace {

// A concrete model that records its hooks.
class TestModel : public Sim::Model {
public:
    // Parent and geometry go straight to Sim::Model, whose constructor links the new model to its
    // parent. The transform starts as identity, so a model sits at the origin until a test writes
    // to mTransform.
    TestModel(IModel* parent, UCrc32 name, const CollisionGeometry::Bounds* geometry = nullptr)
        : Sim::Model(parent, geometry, name, 0), mAttributes(nullptr, 0), mTransform(UMath::Matrix4::kIdentity)
    {
    }
    void OnProcessFrame(float) override {}
    // Whatever a test writes into mTransform is what the sequencer context and the area stimulus
    // see as the model's place.
    void GetTransform(UMath::Matrix4& transform) const override { transform = mTransform; }
    const Attrib::Instance& GetAttributes() const override { return mAttributes; }

    Attrib::Instance mAttributes;
    UMath::Matrix4 mTransform;
    // Counting the hook calls, instead of setting flags, lets a test show that a hook ran once and
    // was not run again.
    int mBeginSims = 0, mEndSims = 0, mBeginDraws = 0, mEndDraws = 0, mDraws = 0;

protected:
    void OnBeginSimulation() override { ++mBeginSims; }
    void OnEndSimulation() override { ++mEndSims; }
    void OnBeginDraw() override { ++mBeginDraws; }
    bool OnDraw(Sim::Packet*) override
    {
        ++mDraws;
        return true;
    }
    void OnEndDraw() override { ++mEndDraws; }
};

// A simulated body with fixed velocities that models can attach to.
class FakeBody : public UCOM::Object, public IAttachable, public StubSimable {
public:
    // The attachment list gets this body as its owner, so that it can act in the body's name when
    // it links or unlinks a partner.
    FakeBody() : UCOM::Object(2), IAttachable(this), StubSimable(this), mAttachments(this) {}

    bool Attach(UCOM::IUnknown* object) override { return mAttachments.Attach(object); }
    bool Detach(UCOM::IUnknown* object) override { return mAttachments.Detach(object); }
    bool IsAttached(const UCOM::IUnknown* object) const override { return mAttachments.IsAttached(object); }
    void OnAttached(IAttachable*) override {}
    void OnDetached(IAttachable*) override {}
    const Sim::Attachments* GetAttachments() const override { return &mAttachments; }

    // All six components of the two velocities differ, so one of them is enough to tell which
    // vector a model passed on: y = 2 is linear, z = 6 is angular.
    void GetLinearVelocity(UMath::Vector3& v) const override { v = UMath::Vector3{1, 2, 3}; }
    void GetAngularVelocity(UMath::Vector3& v) const override { v = UMath::Vector3{4, 5, 6}; }

    Sim::Attachments mAttachments;
};

// Collects the names of the children it visits; stops after `limit`.
class NameCollector : public IModel::Enumerator {
public:
    // The default of 100 is far above the number of children in these tests, so it never cuts a
    // visit short.
    explicit NameCollector(unsigned int limit = 100) : mLimit(limit) {}
    bool OnModel(IModel* model) override
    {
        // The name is stored before the limit is tested: with a limit of 1 the first child is
        // recorded, 1 < 1 is false, and the visit ends there.
        mNames.push_back(model->GetPartName());
        return mNames.size() < mLimit;
    }
    std::vector<UCrc32> mNames;
    unsigned int mLimit;
};

// A number dressed up as a handle. The tests compare it and never follow it.
HCAUSE Cause(int n) { return reinterpret_cast<HCAUSE>(n); }
// Gives distinct non-null addresses, 0x2010 for 1 and 0x2020 for 2, which serve as identities and
// point to no real collection.
const Attrib::Collection* FakeCollection(int n) { return reinterpret_cast<const Attrib::Collection*>(0x2000 + 0x10 * n); }

}  // namespace

// Models are released and collected at the end of every test, so each
// starts with none alive.
class SimModelTest : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // Taken as a baseline, so the tear-down can compare against it without assuming that the
        // table was empty.
        mLiveModelsBefore = IModel::_mTable.size();
    }
    void TearDown() override
    {
        // Children are not in this list: releasing a root releases everything below it. Roots that
        // a test has released itself are skipped.
        for (TestModel* model : mRoots) {
            if (!model->IsReleased()) model->ReleaseModel();
        }
        // Releasing only marks a model, so the table shrinks to the baseline after this call and
        // not before.
        Collect();
        EXPECT_EQ(IModel::_mTable.size(), mLiveModelsBefore);
        // Comes last, so that the models are deleted while the server fixture is still set up.
        ServerFixture::TearDown();
    }
    // Deletes the released models; the roots among them are forgotten first,
    // so the tear-down never reads a deleted one.
    void Collect()
    {
        std::erase_if(mRoots, [](TestModel* model) { return model->IsReleased(); });
        Sim::Model::_mCollector.Collect();
    }
    // A root model released at the end of the test.
    TestModel* Root(UCrc32 name, const CollisionGeometry::Bounds* geometry = nullptr)
    {
        mRoots.push_back(new TestModel(nullptr, name, geometry));
        return mRoots.back();
    }

    std::vector<TestModel*> mRoots;
    unsigned int mLiveModelsBefore = 0;
    // One packet serves both to open the render service and to ask for a frame.
    Pkt_Test_Open mRenderOpen;
};

TEST_F(SimModelTest, RootsChildrenAndTheTopmostAncestor)
{
    TestModel* root = Root("car");
    // Has to come before the children are made, because they copy the value on construction; door
    // gets it through body.
    root->SetCausality(Cause(3), 2.5f);
    // The tree is car with the children body and wheel, and door below body. Two levels are needed
    // to tell a parent from a root.
    TestModel* body = new TestModel(root, "body");
    TestModel* door = new TestModel(body, "door");
    TestModel* wheel = new TestModel(root, "wheel");

    EXPECT_TRUE(root->IsRootModel());
    EXPECT_EQ(root->GetRootModel(), static_cast<IModel*>(root));
    EXPECT_EQ(root->GetParentModel(), nullptr);

    EXPECT_FALSE(door->IsRootModel());
    EXPECT_EQ(door->GetParentModel(), static_cast<IModel*>(body));
    EXPECT_EQ(door->GetRootModel(), static_cast<IModel*>(root));  // not its parent
    EXPECT_EQ(body->GetRootModel(), static_cast<IModel*>(root));

    // Children copy the parent's causality and are attached to it on both sides.
    EXPECT_EQ(body->GetCausality(), Cause(3));
    EXPECT_EQ(door->GetCausalityTime(), 2.5f);
    EXPECT_TRUE(root->IsAttached(static_cast<IModel*>(body)));
    EXPECT_TRUE(body->IsAttached(static_cast<IModel*>(root)));

    EXPECT_EQ(root->GetChildModel("wheel"), static_cast<IModel*>(wheel));
    EXPECT_EQ(root->GetChildModel("door"), nullptr);  // a grandchild, not a child
    // The null name finds nothing and raises no assertion.
    EXPECT_EQ(root->GetChildModel(UCrc32::kNull), nullptr);

    NameCollector all;
    root->EnumerateChildren(&all);
    // Children come in the order they were made, and door is absent because the visit covers one
    // level.
    EXPECT_EQ(all.mNames, (std::vector<UCrc32>{"body", "wheel"}));
    NameCollector first(1);
    root->EnumerateChildren(&first);
    EXPECT_EQ(first.mNames, (std::vector<UCrc32>{"body"}));

    const std::string text = AssertText([&] { root->EnumerateChildren(nullptr); });
    EXPECT_NE(text.find("[enumerator] in SimModel.cpp"), std::string::npos) << text;
}

TEST_F(SimModelTest, WorldIdIsTheHandleWithBit26)
{
    TestModel* a = Root("a");
    TestModel* b = Root("b");
    // Narrowed to 32 bits, since the world id it is compared with is an unsigned int.
    const unsigned int handle = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(a->GetInstanceHandle()));
    EXPECT_NE(handle, 0u);
    // A handle of 0x12, for example, gives the id 0x04000012.
    EXPECT_EQ(a->GetWorldID(), handle | 0x04000000u);
    EXPECT_NE(a->GetWorldID(), b->GetWorldID());
    EXPECT_EQ(IModel::FindInstance(a->GetInstanceHandle()), static_cast<IModel*>(a));
}

TEST_F(SimModelTest, ChildVectorIsSizedFromTheCollisionNode)
{
    CollisionGeometry::Bounds node{};
    // The node announces six children but one is made. The visit must count the attached child and
    // not the room set aside.
    node.fNumChildren = 6;
    TestModel* root = Root("prop", &node);
    new TestModel(root, "piece");
    NameCollector names;
    root->EnumerateChildren(&names);
    EXPECT_EQ(names.mNames.size(), 1u);
    EXPECT_EQ(root->GetCollisionGeometry(), &node);
}

TEST_F(SimModelTest, DrawingOpensOneRenderServiceAndEndDrawAlwaysLeavesTheView)
{
    TestModel* model = Root("m");
    EXPECT_TRUE(model->IsHidden());

    // Called twice on purpose: the second call finds the service open, so it makes no new
    // connection and does not run OnBeginDraw again.
    model->BeginDraw("RENDER", &mRenderOpen);
    model->BeginDraw("RENDER", &mRenderOpen);
    // Must stop the test on failure, since the next line reads element 0.
    ASSERT_EQ(RecordingConnection::Made().size(), 1u);
    HSIMSERVICE service = RecordingConnection::Made()[0];
    EXPECT_EQ(model->GetServiceCount(), 1u);
    EXPECT_EQ(model->mBeginDraws, 1);
    EXPECT_FALSE(model->IsHidden());

    // The render connection pulls a frame; a strange handle draws nothing.
    EXPECT_TRUE(service->Service(&mRenderOpen));
    // The handle must be that of the model's own render service. Both of these calls are turned
    // down before OnDraw, which is why mDraws stays at 1.
    EXPECT_FALSE(model->OnService(reinterpret_cast<HSIMSERVICE>(0x40), &mRenderOpen));
    EXPECT_FALSE(model->OnService(nullptr, &mRenderOpen));
    EXPECT_EQ(model->mDraws, 1);

    model->UpdateVisibility(true, 12.0f);
    EXPECT_TRUE(model->InView());
    model->EndDraw();
    EXPECT_EQ(RecordingConnection::Made()[0]->mCloses, 1);
    EXPECT_EQ(model->mEndDraws, 1);
    EXPECT_TRUE(model->IsHidden());
    EXPECT_EQ(model->GetServiceCount(), 0u);

    // Without a service, EndDraw still takes the model out of view.
    model->UpdateVisibility(true, 30.0f);
    model->EndDraw();
    EXPECT_FALSE(model->InView());
    EXPECT_EQ(model->DistanceToView(), 0.0f);
    // OnEndDraw goes with closing a service, so the second EndDraw leaves the count at 1, although
    // it did reset the view and the distance.
    EXPECT_EQ(model->mEndDraws, 1);
}

TEST_F(SimModelTest, AReleasedModelDrawsNothing)
{
    TestModel* model = Root("m");
    model->BeginDraw("RENDER", &mRenderOpen);
    HSIMSERVICE service = RecordingConnection::Made()[0];
    // Closes the render service at once, but the object lives until the collector runs, so the
    // calls below still reach a live model.
    model->ReleaseModel();
    EXPECT_TRUE(model->IsReleased());
    EXPECT_FALSE(model->OnService(service, &mRenderOpen));
    EXPECT_EQ(model->mDraws, 0);
    EXPECT_EQ(RecordingConnection::Made()[0]->mCloses, 1);  // released models stop drawing
}

TEST_F(SimModelTest, ASimulatedBodyMovesTheModelUntilSimulationEnds)
{
    TestModel* model = Root("m");
    // The nines are a marker: reading 0 afterwards proves that the model wrote to the vector
    // instead of leaving it alone.
    UMath::Vector3 v{9, 9, 9};
    model->GetLinearVelocity(v);
    EXPECT_EQ(v.x, 0.0f);

    FakeBody body;
    // Attaching a simulated body does two things: it links both sides and, when the model has no
    // body yet, makes this one the source of its velocities and runs OnBeginSimulation.
    EXPECT_TRUE(model->Attach(static_cast<ISimable*>(&body)));
    EXPECT_EQ(model->GetSimable(), static_cast<ISimable*>(&body));
    EXPECT_EQ(model->mBeginSims, 1);
    model->GetLinearVelocity(v);
    EXPECT_EQ(v.y, 2.0f);
    model->GetAngularVelocity(v);
    EXPECT_EQ(v.z, 6.0f);

    // A second body does not replace the first.
    FakeBody other;
    // The attach still succeeds. Being attached and being the body that drives the model are
    // separate states, and the second body gets only the first of them.
    EXPECT_TRUE(model->Attach(static_cast<ISimable*>(&other)));
    EXPECT_EQ(model->GetSimable(), static_cast<ISimable*>(&body));
    EXPECT_TRUE(model->Detach(static_cast<ISimable*>(&other)));

    model->BeginDraw("RENDER", &mRenderOpen);
    // Hiding ends drawing and simulation together. The end of simulation also unlinks the body on
    // its own side, and the velocities fall back to zero.
    model->HideModel();
    EXPECT_TRUE(model->IsHidden());
    EXPECT_EQ(model->GetSimable(), nullptr);
    EXPECT_EQ(model->mEndSims, 1);
    EXPECT_FALSE(body.IsAttached(static_cast<IModel*>(model)));
    model->GetAngularVelocity(v);
    EXPECT_EQ(v.x, 0.0f);
}

TEST_F(SimModelTest, WithoutAttachmentsDetachAndIsAttachedAnswerFalse)
{
    TestModel* model = Root("m");
    FakeBody body;
    // A model has no attachment list until something is attached, so both calls below must cope
    // with a null list.
    EXPECT_EQ(model->GetAttachments(), nullptr);
    EXPECT_FALSE(model->IsAttached(static_cast<ISimable*>(&body)));
    EXPECT_FALSE(model->Detach(static_cast<ISimable*>(&body)));
}

TEST_F(SimModelTest, EffectsArePlayedUnderTheirNames)
{
    TestModel* model = Root("m");
    const UMath::Vector3 p1{1, 0, 0}, p2{2, 0, 0}, mag{0, 0, 0};
    // An effect is kept under its name, so the null name is refused and opens no connection.
    EXPECT_EQ(model->PlayEffect(UCrc32::kNull, FakeCollection(1), p1, mag, false), nullptr);

    Sim::Effect* smoke = model->PlayEffect("smoke", FakeCollection(1), p1, mag, true);
    ASSERT_NE(smoke, nullptr);
    ASSERT_EQ(RecordingConnection::Made().size(), 1u);
    const auto& open = RecordingConnection::Made()[0]->mEffectOpen;
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->mOwner, model->GetWorldID());
    EXPECT_EQ(open->mEffectGroup, FakeCollection(1));
    EXPECT_TRUE(smoke->IsTracking());  // the model's world id is an owner

    // The same name updates the same effect on the same service.
    EXPECT_EQ(model->PlayEffect("smoke", FakeCollection(1), p2, mag, true), smoke);
    EXPECT_EQ(smoke->GetPosition().x, 2.0f);
    EXPECT_EQ(RecordingConnection::Made().size(), 1u);

    Sim::Effect* sparks = model->PlayEffect("sparks", FakeCollection(2), p1, mag, false);
    EXPECT_NE(sparks, smoke);
    // The count is static and covers the effects of all models, so the numbers here need a start
    // with none alive.
    EXPECT_EQ(Sim::Effect::_mCount, 2);

    model->StopEffect("fire");  // unknown: nothing happens
    EXPECT_EQ(Sim::Effect::_mCount, 2);

    model->StopEffect("smoke");
    EXPECT_EQ(Sim::Effect::_mCount, 1);
    EXPECT_EQ(RecordingConnection::Made()[0]->mCloses, 1);
    // Played again, it is a new effect.
    model->PlayEffect("smoke", FakeCollection(1), p1, mag, false);
    // The count goes 2, then 1 after the stop, then 2 again, while the number of connections made
    // has risen to three.
    EXPECT_EQ(Sim::Effect::_mCount, 2);

    model->StopEffects();
    EXPECT_EQ(Sim::Effect::_mCount, 0);
    // Covers the first smoke connection too, which StopEffect had closed earlier: StopEffects must
    // not close it a second time.
    for (RecordingConnection* c : RecordingConnection::Made()) EXPECT_EQ(c->mCloses, 1);
}

TEST_F(SimModelTest, ReleasingAParentReleasesTheWholeHierarchyInOneCollect)
{
    TestModel* root = Root("car");
    TestModel* body = new TestModel(root, "body");
    TestModel* door = new TestModel(body, "door");
    // The service hangs on the middle model and the effect on the deepest one, so the release has
    // to reach both levels to close both connections.
    body->BeginDraw("RENDER", &mRenderOpen);
    door->PlayEffect("sparks", FakeCollection(1), UMath::Vector3::kZero, UMath::Vector3::kZero, false);
    const unsigned int live = IModel::_mTable.size();

    root->ReleaseModel();
    EXPECT_TRUE(body->IsReleased());
    EXPECT_TRUE(door->IsReleased());
    EXPECT_EQ(IModel::_mTable.size(), live);  // deleted late

    Collect();
    // The three are car, body and door. One pass has to take them all, though they refer to each
    // other.
    EXPECT_EQ(IModel::_mTable.size(), live - 3);
    EXPECT_EQ(Sim::Effect::_mCount, 0);
    for (RecordingConnection* c : RecordingConnection::Made()) EXPECT_EQ(c->mCloses, 1);
}

TEST_F(SimModelTest, AChildDiesWithItsParent)
{
    TestModel* root = Root("car");
    TestModel* body = new TestModel(root, "body");
    // The child asks for the detach itself. Losing its parent releases it, and the link is cut on
    // both sides, so the root no longer finds it by name.
    EXPECT_TRUE(body->Detach(static_cast<IModel*>(root)));
    EXPECT_TRUE(body->IsReleased());
    EXPECT_EQ(body->GetParentModel(), nullptr);
    EXPECT_EQ(root->GetChildModel("body"), nullptr);
}

TEST_F(SimModelTest, SequencerContextDescribesTheModel)
{
    TestModel* model = Root("m");
    // The v2 row comes back as fVector and the v3 row as fPosition.
    model->mTransform.v2 = UMath::Vector4{0, 0, 1, 0};
    model->mTransform.v3 = UMath::Vector4{10, 20, 30, 1};
    FakeBody body;
    model->Attach(static_cast<ISimable*>(&body));

    EventSys::DynamicData data;
    ASSERT_TRUE(model->GetDynamicData(nullptr, &data));
    EXPECT_EQ(data.fWorldID, model->GetWorldID());
    EXPECT_EQ(data.fhModel, model->GetInstanceHandle());
    EXPECT_EQ(data.fhSimable, body.GetInstanceHandle());
    EXPECT_EQ(data.fPosition.y, 20.0f);
    EXPECT_EQ(data.fVector.z, 1.0f);
    // The velocities are those of the attached body, (1, 2, 3) and (4, 5, 6), not something
    // derived from the transform.
    EXPECT_EQ(data.fVelocity.x, 1.0f);
    EXPECT_EQ(data.fAngularVelocity.y, 5.0f);

    // The cast goes through IModel to pick the IUnknown that belongs to that interface.
    EXPECT_EQ(model->GetContextOwner(), static_cast<UCOM::IUnknown*>(static_cast<IModel*>(model)));
    char name[16];
    EXPECT_EQ(model->GetContextDebugName(name, sizeof(name)), nullptr);
    // The body is a local that dies with this function, while the model lives until TearDown, so
    // the link is ended while both are alive.
    model->EndSimulation();
}

namespace {

TEST_F(SimModelTest, AreaStimulusReachesTheSequencersOfModelsWithinTheRadius)
{
    if (!EventSys::Exists()) InitEventSystem();
    // Events left in the queues would be counted by the Flush below.
    EventSys::ClearQueues(-1);
    // "blinker": off -blink-> on, one second.
    const unsigned int off = EventSys::ConstHash32("off"), blink = EventSys::ConstHash32("blink");
    EventSequenceWriter w;
    const uint32_t action = w.AddAction(blink, 1.0f, {}, {});
    const uint32_t state = w.AddState(0, 0, 0, {{blink, EventSys::ConstHash32("on"), action}});
    w.AddEngine("blinker", {{EventSys::ConstHash32("main"), w.AddSystem(off, off, {{off, state}})}});
    const std::vector<unsigned char> built = w.BuildImage();
    // The image is copied into static, aligned storage, and the same address is used at the end to
    // unregister it.
    alignas(16) static unsigned char image[1024];
    ASSERT_LE(built.size(), sizeof(image));
    std::copy(built.begin(), built.end(), image);
    ASSERT_EQ(1, EventSequencer::RegisterEngines(image, unsigned(built.size())));

    TestModel* inside = Root("inside");
    // The distance is sqrt(1 + 4 + 4) = 3, inside the radius of 4.
    inside->mTransform.v3 = UMath::Vector4{1, 2, 2, 1};  // 3 from the centre
    TestModel* outside = Root("outside");
    // A distance of exactly 4 counts as outside, so the comparison with the radius is strict.
    outside->mTransform.v3 = UMath::Vector4{0, 0, 4, 1};  // on the radius
    // Its identity transform puts it at the centre, well within reach, so the missing sequencer is
    // the only reason it gets no event.
    Root("plain");                                         // no sequencer
    for (TestModel* model : {inside, outside}) {
        model->StartSequencer(UCrc32(EventSys::ConstHash32("blinker")));
        ASSERT_NE(model->GetEventSequencer(), nullptr);
    }
    // Built by placement new in memory from the event allocator, so the test does not delete it.
    // The 4.0f is the radius and the vector after it the centre.
    new (EventSys::Event::Allocate(sizeof(EProcessAreaStimulus), 0))
        EProcessAreaStimulus(EventSys::Hash32(), EventSys::Hash32(blink), EventSys::Hash32(), 4.0f,
                             UMath::Vector4{0, 0, 0, 1});
    EXPECT_EQ(EventSys::Flush(0), 2);  // the area event, then one stimulus event
    // The blink action lasts one second and no time has passed since the flush, so it is still
    // running.
    EXPECT_TRUE(inside->GetEventSequencer()->AnySystemInAction());
    EXPECT_FALSE(outside->GetEventSequencer()->AnySystemInAction());

    // The sequencers run on the engine in the image, so they go before it is unregistered.
    for (TestModel* model : {inside, outside}) model->ReleaseSequencer();
    EXPECT_EQ(1, EventSequencer::UnregisterEngines(image));
}

}  // namespace
