// The car sounds' detail settings: the collection of the number of local
// racers and the object masks of each context's states.
#include <gtest/gtest.h>

#include <string>

#include "core/Korb.hpp"
#include "database/DALEvent.h"
#include "sound/LodSettings.h"
#include "tests/sound/CarSoundFixture.h"

namespace {

using zyl::Audio::LodSettings;

struct LodSettingsTest : ::testing::Test {
    // The racer count is a global that other tests read too, so each test puts back the value it
    // found.
    void SetUp() override { mSavedRacers = DALEvent::m_iNumLocalRacers; }
    void TearDown() override { DALEvent::m_iNumLocalRacers = mSavedRacers; }
    LodSettings EnteredWith(int racers)
    {
        // The count must be set first, because EnterWorld picks the collection from it.
        DALEvent::m_iNumLocalRacers = racers;
        LodSettings lod;
        lod.EnterWorld();
        return lod;
    }
    carsound::SoundVault mVault;
    int mSavedRacers = 1;
};

TEST_F(LodSettingsTest, EachContextsFlagsBecomeItsStatesObjectMask)
{
    const LodSettings one = EnteredWith(1);
    EXPECT_FALSE(one.mbIsMultiplayer);
    // Light and full states differ by the same two bits: AI goes from 0x25 to 0x80024 and cops
    // from 0x104021 to 0x184020, each losing 0x1 and gaining 0x80000. A truck adds 0x10000 to the
    // player's mask. The two truck masks are joined with OR, so 0 means that both are empty.
    const struct {
        const char* what;
        unsigned int mask, expected;
    } masks[] = {
        {"one racer, every flag, not a truck", one.GetPlayerCarSfxIds(false), 0x24A7BFu},
        {"one racer driving a truck", one.GetPlayerCarSfxIds(true), 0x25A7BFu},
        {"a light AI state", one.GetAiCarSfxIds(true), 0x80024u},
        {"a full AI state", one.GetAiCarSfxIds(false), 0x25u},
        {"a full cop state", one.GetCopCarSfxIds(false), 0x104021u},
        {"a light cop state", one.GetCopCarSfxIds(true), 0x184020u},
        {"traffic", one.GetTrafficCarSfxIds(), 0xFu},
        {"a missing truck record", one.GetTruckSfxIds(false) | one.GetTruckSfxIds(true), 0u},
    };
    for (const auto& m : masks) EXPECT_EQ(m.mask, m.expected) << m.what << std::hex << " " << m.mask;

    const LodSettings two = EnteredWith(2);
    EXPECT_TRUE(two.mbIsMultiplayer);
    EXPECT_EQ(two.GetPlayerCarSfxIds(false), 0x20C02Bu) << "the multiplayer record, not the player's";
    EXPECT_EQ(two.GetPlayerCarSfxIds(true), 0x20C02Bu) << "whatever the truck flag";
    EXPECT_EQ(two.GetAiCarSfxIds(false), 0u) << "the two-racer record has none";
}

TEST_F(LodSettingsTest, TheRacerCountPicksTheCollectionAndOneOutsideTheLimitsKeepsTheLast)
{
    EXPECT_EQ(EnteredWith(1).GetAttributes().MaxCollisions(), 3);
    EXPECT_EQ(EnteredWith(3).GetAttributes().GetCollection(), Attrib::StringHash32("default"))
        << "a missing collection falls back on the class's default";
    EXPECT_EQ(EnteredWith(3).GetAttributes().MaxCollisions(), 1);

    // Static because the handler below is a plain function pointer, so its lambda can capture
    // nothing.
    static std::string reported;
    const bAssertFailFunctionType saved = bAssertFailFunction;
    // Notes the text and returns, which lets EnterWorld carry on after the failed assertion.
    bAssertFailFunction = [](const char* text) { reported += text; };
    DALEvent::m_iNumLocalRacers = 1;
    // One object goes through both counts; EnteredWith would make a new one with no earlier
    // collection to keep.
    LodSettings lod;
    lod.EnterWorld();
    DALEvent::m_iNumLocalRacers = 5;
    lod.EnterWorld();
    bAssertFailFunction = saved;
    EXPECT_NE(reported.find("[false] in LodSettings"), std::string::npos) << reported;
    EXPECT_EQ(lod.GetAttributes().GetCollection(), Attrib::StringHash32("single_player")) << "left as it was";
    // The flag follows the count of 5 even though the attributes stayed with single_player, so the
    // two can disagree.
    EXPECT_TRUE(lod.mbIsMultiplayer);
}

}  // namespace
