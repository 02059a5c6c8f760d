// The control-interface registry: allocator and keys, lookups, stale
// handles, calls, global variables, class instances and their references,
// and the checks of images read from outside.
#include <cstring>

#include "TrelTestSupport.h"
#include "audio/trel/TrelState.h"

namespace {

using namespace trel_test;
using Trel::CONTROLINTERFACE_CLASS;
using Trel::CONTROLINTERFACE_FUNCTION;
using Trel::CONTROLINTERFACE_GLOBAL;

struct TrelTest : TrelFixture {};

TEST_F(TrelTest, TheAllocatorIsFixedAtInitAndKeysRunFromOneAndWrap)
{
    CountingHeap other;
    EXPECT_EQ(Trel::System::SetAllocator(&other), Trel::RESULT_ERR_ILLEGALOP);
    void* p = Trel::System::Alloc(16);
    EXPECT_EQ(heap.live, 1);  // still the first allocator
    Trel::System::Free(p);
    // Keys: the first is 1, and 32767 keys later it is 1 again.
    auto* image = static_cast<Trel::TrelDef::SystemDesc*>(
        Subscribe(0x10, {{CONTROLINTERFACE_CLASS, "A", 1, 0}, {CONTROLINTERFACE_CLASS, "B", 2, 0}}));
    EXPECT_EQ(image->pClassDesc[0].u.key, 1);
    EXPECT_EQ(image->pClassDesc[1].u.key, 2);
    EXPECT_EQ(image->pClassDesc[1].u.crc, 2);
    EXPECT_STREQ(image->pClassDesc[1].pStringId, "B");
    for (int i = 0; i < 32765; ++i) Trel::GenerateUniqueKeyId();
    EXPECT_EQ(Trel::GenerateUniqueKeyId(), 1);
}

TEST_F(TrelTest, LookupsFindByNameAndCrcWithTheNewestSystemFirst)
{
    auto* older = static_cast<Trel::TrelDef::SystemDesc*>(Subscribe(0x262C, {{CONTROLINTERFACE_CLASS, "FX_NITROUS", 0x1A8B, 0}}));
    auto* newer = static_cast<Trel::TrelDef::SystemDesc*>(Subscribe(0x262C, {{CONTROLINTERFACE_CLASS, "FX_NITROUS", 0x1A8B, 0}}));
    struct Case {
        const char* name;
        int16_t systemCrc, crc;
        Trel::Result result;
        void* entry;
    };
    const Case cases[] = {
        {"FX_NITROUS", 0x262C, 0x1A8B, Trel::RESULT_OK, newer->pClassDesc},  // the last subscribed wins
        {"FX_NITROUS", 0x7777, 0x1A8B, Trel::RESULT_OK, newer->pClassDesc},  // second pass, any system
        {"FX_NITROUS", 0x262C, 0x1A8C, Trel::RESULT_ERR_NOTFOUND, nullptr},  // another interface crc
        {"FX_NITROUs", 0x262C, 0x1A8B, Trel::RESULT_ERR_NOTFOUND, nullptr},  // names compare exactly
    };
    for (const Case& c : cases) {
        Trel::ClassHandle h;
        h.mpPrivate = reinterpret_cast<void*>(0x1234);
        const Trel::InterfaceId id = {c.name, c.systemCrc, c.crc};
        EXPECT_EQ(h.Set(&id), c.result) << c.name << " " << c.systemCrc << " " << c.crc;
        if (c.result == Trel::RESULT_OK) {
            EXPECT_EQ(h.mpPrivate, c.entry);
            EXPECT_EQ(h.mKey, 0x1A8B * 65536 + newer->pClassDesc[0].u.key);
        } else {  // a failed lookup leaves the handle alone
            EXPECT_EQ(h.mpPrivate, reinterpret_cast<void*>(0x1234));
            EXPECT_EQ(h.mKey, Trel::RESULT_ERR_HANDLEEXPIRED);
        }
    }
    (void)older;
    // A function and a global variable are found in their own tables only.
    Subscribe(0x20, {{CONTROLINTERFACE_FUNCTION, "F", 5, 0}, {CONTROLINTERFACE_GLOBAL, "G", 6, 7}});
    const Trel::InterfaceId f = {"F", 0x20, 5}, g = {"G", 0x20, 6};
    Trel::FunctionHandle fh;
    Trel::GlobalVariableHandle gh;
    Trel::ClassHandle ch;
    EXPECT_EQ(fh.Set(&f), Trel::RESULT_OK);
    EXPECT_EQ(gh.Set(&g), Trel::RESULT_OK);
    EXPECT_EQ(ch.Set(&f), Trel::RESULT_ERR_NOTFOUND);
}

void Count(void* block, void* data)
{
    auto* log = static_cast<std::vector<int>*>(data);
    log->push_back(block ? *static_cast<int*>(block) : -1);
}

TEST_F(TrelTest, StaleHandlesAndCallsWithAndWithoutClients)
{
    auto* image = static_cast<Trel::TrelDef::SystemDesc*>(Subscribe(0x20, {{CONTROLINTERFACE_FUNCTION, "Sputter", 0x783, 0}}));
    const Trel::InterfaceId id = {"Sputter", 0x20, 0x783};
    Trel::FunctionHandle h;
    EXPECT_EQ(Trel::Function::CallFast(&h, nullptr), Trel::RESULT_ERR_HANDLEEXPIRED);  // never resolved
    ASSERT_EQ(h.Set(&id), Trel::RESULT_OK);
    int args = 42;
    EXPECT_EQ(Trel::Function::CallFast(&h, &args), Trel::RESULT_ERR_UNUSED);
    std::vector<int> first, second;
    Trel::FunctionClient a = {{}, Count, &first}, b = {{}, Count, &second};
    std::vector<int> order;
    ASSERT_EQ(Trel::Function::SubscribeFast(&h, &a), Trel::RESULT_OK);
    ASSERT_EQ(Trel::Function::SubscribeFast(&h, &b), Trel::RESULT_OK);
    EXPECT_EQ(Trel::Function::CallFast(&h, &args), Trel::RESULT_OK);
    EXPECT_EQ(first, std::vector<int>{42});
    EXPECT_EQ(second, std::vector<int>{42});
    EXPECT_EQ(image->pFunctionDesc[0].clients.phead, &b.reserved);  // the newest first
    // Re-keyed: expired once, then unresolved.
    image->pFunctionDesc[0].u.key = 999;
    EXPECT_EQ(Trel::Function::CallFast(&h, &args), Trel::RESULT_ERR_HANDLEEXPIRED);
    EXPECT_EQ(h.mpPrivate, nullptr);
    EXPECT_EQ(h.mKey, Trel::RESULT_ERR_HANDLEEXPIRED);
    EXPECT_EQ(Trel::Function::CallFast(&h, &args), Trel::RESULT_ERR_HANDLEEXPIRED);
    h.mKey = 5;  // a handle with a key but no entry
    EXPECT_EQ(Trel::Function::CallFast(&h, &args), Trel::RESULT_ERR_UNINITIALIZED);
    EXPECT_EQ(first.size(), 1u);
}

TEST_F(TrelTest, GlobalVariablesNotifyOnChangeOnly)
{
    Subscribe(0x30, {{CONTROLINTERFACE_GLOBAL, "pause_state", 0x5626, 7}});
    const Trel::InterfaceId id = {"pause_state", 0x30, 0x5626};
    Trel::GlobalVariableHandle h;
    ASSERT_EQ(h.Set(&id), Trel::RESULT_OK);
    std::vector<int> seen;
    Trel::FunctionClient c = {{}, Count, &seen};
    ASSERT_EQ(Trel::GlobalVariable::SubscribeFast(&h, &c), Trel::RESULT_OK);
    EXPECT_EQ(seen, std::vector<int>{7});  // called at once with the image's value
    int v = 7;
    EXPECT_EQ(Trel::GlobalVariable::Set(&h, &v), Trel::RESULT_OK);
    EXPECT_EQ(seen.size(), 1u);  // unchanged: nobody told
    v = -1;
    EXPECT_EQ(Trel::GlobalVariable::Set(&h, &v), Trel::RESULT_OK);
    EXPECT_EQ(seen, (std::vector<int>{7, -1}));
    ASSERT_EQ(Trel::GlobalVariable::UnsubscribeFast(&h, &c), Trel::RESULT_OK);
    v = 3;
    Trel::GlobalVariable::Set(&h, &v);
    EXPECT_EQ(seen.size(), 2u);
}

// A sound module: on construction it subscribes a member-data and a
// destructor client on the new instance; it lets go when told to.
struct Module {
    std::vector<int> updates;
    int destroyed = 0;
    Trel::Class* instance = nullptr;
    Trel::FunctionClient data = {{}, Count, &updates};
    Trel::ClassDestructorClient gone = {{}, OnDestroy, this};
    static void OnCreate(Trel::Class* instance, void*, void* self)
    {
        auto* m = static_cast<Module*>(self);
        m->instance = instance;
        instance->SubscribeMemberDataFast(&m->data);
        instance->SubscribeDestructorFast(&m->gone);
    }
    static void OnDestroy(Trel::Class*, void* self) { ++static_cast<Module*>(self)->destroyed; }
};

TEST_F(TrelTest, InstancesLiveWhileAnyReferenceRemains)
{
    Subscribe(0x40, {{CONTROLINTERFACE_CLASS, "FX_Radar", 0x46AF, 0}});
    const Trel::InterfaceId id = {"FX_Radar", 0x40, 0x46AF};
    Trel::ClassHandle h;
    ASSERT_EQ(h.Set(&id), Trel::RESULT_OK);
    Module module;
    Trel::ClassConstructorClient ctor = {{}, Module::OnCreate, &module};
    ASSERT_EQ(Trel::Class::SubscribeConstructorFast(&h, &ctor), Trel::RESULT_OK);
    int memberData = 11;
    Trel::Class* instance = nullptr;
    ASSERT_EQ(Trel::Class::CreateInstance(&h, &memberData, &instance), Trel::RESULT_OK);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(module.instance, instance);
    EXPECT_EQ(module.updates, std::vector<int>{11});  // the creator's block, at once
    int refs = 0;
    instance->GetRefCount(&refs);
    EXPECT_EQ(refs, 3);  // the creator and two clients
    memberData = 12;
    instance->SetMemberData(&memberData);
    EXPECT_EQ(module.updates, (std::vector<int>{11, 12}));
    EXPECT_EQ(heap.live, 1);
    instance->Release();
    EXPECT_EQ(module.destroyed, 1);
    EXPECT_EQ(heap.live, 1);  // the module still holds it
    instance->UnsubscribeMemberDataFast(&module.data);
    EXPECT_EQ(heap.live, 1);
    instance->UnsubscribeDestructorFast(&module.gone);
    EXPECT_EQ(heap.live, 0);  // the last reference freed it
    // Without memory no instance is made.
    heap.failAt = heap.count;
    EXPECT_EQ(Trel::Class::CreateInstance(&h, &memberData, &instance), Trel::RESULT_ERR_MEM);
    EXPECT_EQ(instance, nullptr);
}

TEST_F(TrelTest, DamagedImagesAreRefusedAndRegisterNothing)
{
    TrelImageWriter w;
    w.systemCrc = 0x50;
    w.entries = {{CONTROLINTERFACE_CLASS, "A", 1, 0}, {CONTROLINTERFACE_GLOBAL, "G", 2, 0}};
    const std::vector<unsigned char> good = w.Write();
    auto refused = [](std::vector<unsigned char> bytes, uint32_t size) {
        std::vector<uint32_t> image((bytes.size() + 3) / 4 + 1);
        std::memcpy(image.data(), bytes.data(), bytes.size());
        return Trel::System::Subscribe(image.data(), size, "damaged") == Trel::RESULT_ERR_ILLEGALOP;
    };
    auto with = [&](size_t at, std::vector<unsigned char> patch) {
        std::vector<unsigned char> b = good;
        std::copy(patch.begin(), patch.end(), b.begin() + at);
        return b;
    };
    const uint32_t size = uint32_t(good.size());
    EXPECT_TRUE(refused(good, 39));                                     // shorter than the header
    EXPECT_TRUE(refused(with(12, {200, 0}), size));                     // classes run past the end
    EXPECT_TRUE(refused(with(44, {0xF0, 0xFF, 0, 0}), size));           // a name far outside
    EXPECT_TRUE(refused(with(44, {40, 0, 0, 0}), size));                // a name inside the tables
    EXPECT_TRUE(refused(good, size - 1));  // the last name without its end
    EXPECT_TRUE(refused(with(42, {0x5A}), size));                       // the class's client list not empty
    EXPECT_TRUE(refused(with(52, {0, 0, 0, 0x5A}), size));              // the global's client list not empty
    EXPECT_EQ(Trel::gSystems.phead, nullptr);
    // The good image registers once; a second time it is refused.
    std::vector<uint32_t> image((good.size() + 3) / 4);
    std::memcpy(image.data(), good.data(), good.size());
    EXPECT_EQ(Trel::System::Subscribe(image.data(), size, "good"), Trel::RESULT_OK);
    EXPECT_EQ(Trel::System::Subscribe(image.data(), size, "good"), Trel::RESULT_ERR_ILLEGALOP);
}

}  // namespace
