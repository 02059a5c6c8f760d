// The generic player's format registry: one per system, formats appended
// in order and identified first-match, sizes raised, and no registration
// once a player exists.
#include <cstring>

#include "AudioTestSupport.h"
#include "audio/plugins/GenericFormatRegistry.h"

using namespace qv::audio::core;

namespace {

// Two identify functions, where 0 means accepted, are registered with the system's format
// registry, one strict and one taking anything. The test then follows lookups, the raised size
// limits and the refusal of a late format, in that order, since each step builds on the registry
// state left by the one before.
int IdentifyAbcd(const void* data, uint32_t size) { return size >= 4 && std::memcmp(data, "ABCD", 4) == 0 ? 0 : 1; }
int IdentifyAnything(const void*, uint32_t) { return 0; }

struct GenericFormatRegistryTest : AudioSystem {};

TEST_F(GenericFormatRegistryTest, FormatsAreFoundInRegistrationOrderUntilAPlayerExists)
{
    GenericFormatRegistry* registry = GenericFormatRegistry::GetInstance(system);
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(GenericFormatRegistry::GetInstance(system), registry);
    EXPECT_EQ(system->LocateObject(MakeGuid("GFr0")), registry);
    EXPECT_EQ(registry->Identify("ABCD", 4), nullptr);  // nothing registered
    EXPECT_EQ(registry->mMaxIdentifySize, 0u);

    const GenericFormatDesc abcd = {nullptr, &IdentifyAbcd, nullptr, nullptr, MakeGuid("Abc0"), 16, 40};
    const GenericFormatDesc any = {nullptr, &IdentifyAnything, nullptr, nullptr, MakeGuid("Any0"), 4, 120};
    EXPECT_EQ(registry->RegisterFormat(abcd), 1);
    EXPECT_EQ(registry->RegisterFormat(any), 1);
    // Each maximum is kept separately: 16 comes from the first format and 120 from the second.
    EXPECT_EQ(registry->mMaxIdentifySize, 16u);
    EXPECT_EQ(registry->mMaxParserContextSize, 120u);
    // Both formats accept this data, so the one registered first wins.
    EXPECT_EQ(registry->Identify("ABCDxxxx", 8)->guid, MakeGuid("Abc0"));
    EXPECT_EQ(registry->Identify("WXYZ", 4)->guid, MakeGuid("Any0"));

    // Set by hand in place of creating a player. The late format's 64 and 400 would raise both
    // maxima if it were taken.
    registry->mInUseFlag = 1;
    const GenericFormatDesc late = {nullptr, &IdentifyAbcd, nullptr, nullptr, MakeGuid("Lat0"), 64, 400};
    EXPECT_EQ(registry->RegisterFormat(late), 0);
    EXPECT_EQ(registry->mMaxIdentifySize, 16u);
    EXPECT_EQ(registry->mMaxParserContextSize, 120u);
}

}  // namespace
