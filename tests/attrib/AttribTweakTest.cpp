// Tests of the live-link tweak packets and the run-time collection registry.
#include <gtest/gtest.h>

#include <string>

#include "attrib/AttribLiveLink.h"
#include "attrib/AttribTweak.h"

// The expected text fixes the format: the three keys are padded to eight hex digits, the index is
// not, and the value follows the colon as its raw bits, 3f800000 for 1.0f.
TEST(AttribTweak, PacketOfTheWorkedExample)
{
    char packet[1024];
    const float one = 1.0f;
    ASSERT_TRUE(Attrib::BuildTweakPacket(packet, 0x4A97EC8F, 1, 0x94E3C795, 2, "x", &one, 4));
    EXPECT_STREQ(packet, "AttribSys.rizorirera\\4a97ec8f\\00000001\\94e3c795\\2\\x:3f800000");
    // Even without the prefix this needs 1039 characters: 30 for keys, index and separators, 1000
    // for the label and 9 for the value.
    const std::string longLabel(1000, 'l');
    EXPECT_FALSE(Attrib::BuildTweakPacket(packet, 1, 2, 3, 4, longLabel.c_str(), &one, 4)) << "must fit 1024 bytes";
    char digits[12];
    // IntToString returns the end of the digits, not their start, so the comma expression compares
    // the buffer instead.
    EXPECT_STREQ((Attrib::IntToString(digits, 0), digits), "0");
    EXPECT_EQ(Attrib::IntToString(digits, 4294967295u) - digits, 10);
    EXPECT_EQ(Attrib::NibbleChar(11), 'b');
}

TEST(AttribTweak, RegistryKeepsOneEntryPerKey)
{
    Attrib::AddDynamicAttribute(7, 8, 9);
    Attrib::AddDynamicAttribute(7, 8, 9);
    EXPECT_EQ((*Attrib::gLiveLinkClassMap)[7][8].size(), 1u);
    Attrib::RemoveDynamicCollection(12345, 1);  // unregistered class: nothing
    Attrib::RemoveDynamicCollection(7, 8);
    EXPECT_EQ((*Attrib::gLiveLinkClassMap)[7].count(8), 0u);
}
