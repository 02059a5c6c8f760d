// The auxiliary core's shared value types, policy and resolver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fyt/fytaux/AnimationPolicy.h"
#include "fyt/fytaux/AssetResolver.h"
#include "fyt/fytaux/BaseRenderParams.h"
#include "fyt/render/FytMath.h"
#include "fyt/scene/FytAnimationTarget.h"

namespace {

using namespace Qx::fytaux::runtime;

// The two words hold the channels in opposite order. m_rgba has the first channel in the lowest
// byte, GetQvRGBA has it in the highest, so they can't be swapped for each other.
TEST(FytAuxRGBATest, ChannelOrderOfBothWords)
{
    const RGBA c(1, 2, 3, 4);
    EXPECT_EQ(c.m_rgba, 0x04030201u);
    EXPECT_EQ(c.GetQvRGBA(), 0x01020304u);
}

TEST(FytAuxRenderParamsTest, TheColourTransformScalesAddsAndClamps)
{
    struct Case {
        uint32_t mul, add;
        unsigned char in, out;
    };
    // A factor of 255 leaves a channel as it is, and the offset is added after scaling. In the
    // fourth case 200 scaled by 128 gives 100, and adding 10 makes 110. In the third, 77 plus 255
    // would be 332 and is held at 255.
    const Case cases[] = {{255, 0, 77, 77}, {0, 255, 77, 255}, {255, 255, 77, 255}, {128, 10, 200, 110}, {0, 0, 9, 0}};
    for (const Case& c : cases) {
        FytMath::ClipTransform_t transform{};
        // The same figure in all four channels, alpha to blue.
        transform.vColorMul4.mnVal = c.mul * 0x01010101u;
        transform.vColorAdd4.mnVal = c.add * 0x01010101u;
        const BaseRenderParams params(&transform);
        RGBA colour(c.in, c.in, c.in, c.in);
        params.ApplyCurrentTransform(&colour);
        // Multiplying by 0x01010101 repeats one byte in all four places: 77, or 0x4D, becomes
        // 0x4D4D4D4D. Channel order can't matter here, so it gets its own check below.
        EXPECT_EQ(colour.m_rgba, c.out * 0x01010101u) << c.mul << " " << c.add << " " << int(c.in);
    }
    // Channels stay apart: only red is scaled down.
    FytMath::ClipTransform_t transform{};
    // The transform word has alpha on top and blue at the bottom, unlike m_rgba. Mixing up the two
    // orders would clear a channel other than red.
    transform.vColorMul4.mnVal = 0xFF00FFFFu;  // alpha, red, green, blue
    const BaseRenderParams params(&transform);
    RGBA colour(10, 20, 30, 40);
    params.ApplyCurrentTransform(&colour);
    EXPECT_EQ(colour.m_rgba, RGBA(0, 20, 30, 40).m_rgba);
}

TEST(FytAuxAssetResolverTest, CopiesABoundedPathAndNeverFails)
{
    AssetDescriptor d;
    // Old values are put in first, so the checks show that resolving an empty path resets every
    // field.
    d.iSize = d.iOffset = 9;
    std::strcpy(d.szPath, "old");
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_TRUE(DefaultAssetResolver::mInstance.Resolve(empty, d));
        EXPECT_STREQ(d.szPath, "");
        EXPECT_EQ(d.iSize, 0);
        EXPECT_EQ(d.iOffset, 0);
    }
    const std::string longPath(2000, 'p');
    EXPECT_TRUE(DefaultAssetResolver::mInstance.Resolve(longPath.c_str(), d));
    // A path that is too long is cut to 1023 characters plus the terminator, and Resolve still
    // returns true. A caller can't learn of the cut from the result.
    EXPECT_EQ(std::string(d.szPath), longPath.substr(0, 1023));
}

TEST(FytAuxPolicyTest, DefaultsMatchTheRuntimeAndCopyIntoTargetParameters)
{
    AnimationPolicy policy;
    FytTargetInitParams runtimeDefaults, fromPolicy;
    policy.ToFytInitParams(&fromPolicy);
    EXPECT_EQ(fromPolicy.iMaxIntervalFunctions, runtimeDefaults.iMaxIntervalFunctions);
    EXPECT_EQ(fromPolicy.iMaxQueuedInputs, runtimeDefaults.iMaxQueuedInputs);
    EXPECT_EQ(fromPolicy.iListenerSetSize, runtimeDefaults.iListenerSetSize);
    EXPECT_EQ(fromPolicy.iInputSetSize, runtimeDefaults.iInputSetSize);
    EXPECT_EQ(fromPolicy.iButtonSetSize, runtimeDefaults.iButtonSetSize);
    EXPECT_EQ(fromPolicy.iActionPoolSize, runtimeDefaults.iActionPoolSize);
    // The changed figures have to pass through two steps, the copy constructor and then
    // ToFytInitParams, before they are compared.
    policy.miMaxQueuedInputs = 7;
    policy.miActionPoolSize = 9;
    const AnimationPolicy copy(&policy);
    copy.ToFytInitParams(&fromPolicy);
    EXPECT_EQ(fromPolicy.iMaxQueuedInputs, 7);
    EXPECT_EQ(fromPolicy.iActionPoolSize, 9);
    EXPECT_STREQ(copy.GetObjectType(), "AnimationPolicy");
}

}  // namespace
