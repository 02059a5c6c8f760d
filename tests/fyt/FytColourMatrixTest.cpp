// Colour composition, the 2-D and 4x4 matrix routines and the filter records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FytTestRuntime.h"
#include "fyt/render/FytFilter.h"
#include "fyt/render/FytMath.h"
#include "fyt/render/FytRenderingContext.h"

namespace {

// Both words hold one byte per channel, alpha in the top byte, then red, green and blue in the
// lowest, so 0x80FFFFFF halves alpha and leaves the colours alone.
FytCXForm MakeCX(uint32_t scale, uint32_t translate)
{
    FytCXForm cx;
    cx.scale.mnVal = scale;
    cx.translate.mnVal = translate;
    return cx;
}

// Each channel is composed separately: the new scale is parent times child over 255, and the new
// offset is the parent's offset plus the child's offset scaled by the parent, held at 255.
TEST(FytColour, ComposesWithTruncationAndSaturation)
{
    struct Case {
        uint32_t parentScale, parentOffset, childScale, childOffset, wantScale, wantOffset;
    } cases[] = {
        // multipliers 128 under 128: trunc(128 * 128 / 255) = 64
        {0x80808080u, 0, 0x80808080u, 0, 0x40404040u, 0},
        // offset 100 under (128, 10): trunc(10 + 100 * 128 / 255) = 60
        {0x80808080u, 0x0A0A0A0Au, 0xFFFFFFFFu, 0x64646464u, 0x80808080u, 0x3C3C3C3Cu},
        // a child offset under a parent offset of 200 saturates
        {0xFFFFFFFFu, 0xC8C8C8C8u, 0xFFFFFFFFu, 0x64646464u, 0xFFFFFFFFu, 0xFFFFFFFFu},
        // channels stay apart: alpha halves, blue keeps its offset
        {0x80FFFFFFu, 0x00000010u, 0x80FFFFFFu, 0x00000001u, 0x40FFFFFFu, 0x00000011u},
    };
    for (const Case& c : cases) {
        FytRenderingContext ctx;
        ctx.curCXForm = MakeCX(c.parentScale, c.parentOffset);
        const FytCXForm child = MakeCX(c.childScale, c.childOffset);
        // The context's current transform is the parent and the argument is the child. The result
        // replaces curCXForm, so a second call would nest one level deeper.
        ctx.appendColourTransform(&child);
        EXPECT_EQ(ctx.curCXForm.scale.mnVal, c.wantScale) << std::hex << c.childScale;
        EXPECT_EQ(ctx.curCXForm.translate.mnVal, c.wantOffset) << std::hex << c.childOffset;
    }
}

TEST(FytColour, SetValueClampsOneChannel)
{
    FytColorHelperScale s;
    s.mnVal = 0x11223344u;
    // The value is clamped before it is stored in its byte. Cutting 300 to its low eight bits
    // would give 0x2C, not 0xFF, and -5 below would give 0xFB, not 0.
    s.SetValue(FytColorValue_Red, 300);
    EXPECT_EQ(s.mnVal, 0x11FF3344u);
    s.SetValue(FytColorValue_Blue, -5);
    EXPECT_EQ(s.mnVal, 0x11FF3300u);
}

TEST(FytColour, FloatTransformsPackByChannel)
{
    // The first element of each row lands in the top byte and the last in the lowest. Products are
    // truncated: 0.5 * 255 = 127.5 gives 0x7F and 0.25 * 255 = 63.75 gives 0x3F.
    const FytFloatArrayCXForm f = {{1.0f, 0.5f, 0.0f, 1.0f}, {0.0f, 0.25f, 1.0f, 0.0f}};
    const FytUint32CXForm packed = FytPackFloatCXForm(f);
    EXPECT_EQ(packed.nScale, 0xFF7F00FFu);
    EXPECT_EQ(packed.nBias, 0x003FFF00u);
}

TEST(FytMatrixInverse, InvertsOrFailsLeavingTheResult)
{
    const FytMatrix m = {2, 0, 0, 4, 10, 20};
    FytMatrix inv = {9, 9, 9, 9, 9, 9};
    // The inverse has a = 0.5, d = 0.25 and both offsets -5, as 10 * 0.5 and 20 * 0.25 are both 5.
    // Multiplying back must therefore cancel the translation as well as the scale.
    ASSERT_TRUE(inv.FytMatrixInverse(&m));
    FytMatrix back;
    FytRenderingContext::multMatrix(&m, &inv, &back);
    EXPECT_FLOAT_EQ(back.a, 1);
    EXPECT_FLOAT_EQ(back.d, 1);
    EXPECT_FLOAT_EQ(back.tx, 0);
    EXPECT_FLOAT_EQ(back.ty, 0);

    const FytMatrix singular = {1, 2, 2, 4, 5, 6};  // a·d = b·c
    // The nines show whether a failed call wrote anything. The determinant 1 * 4 - 2 * 2 is 0, so
    // the inversion must refuse before it stores a single element, and a null source is refused in
    // the same way.
    FytMatrix untouched = {9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(untouched.FytMatrixInverse(&singular));
    EXPECT_FALSE(untouched.FytMatrixInverse(nullptr));
    for (float v : {untouched.a, untouched.b, untouched.c, untouched.d, untouched.tx, untouched.ty}) EXPECT_EQ(v, 9);
}

TEST(FytMatrix, MultMatrixAppliesTheRightFirstAndBoundsWiden)
{
    const FytMatrix scale = {2, 0, 0, 2, 0, 0};
    const FytMatrix move = {1, 0, 0, 1, 5, 0};
    FytMatrix out;
    // The x offset is doubled because the move comes first: 2 * (0 + 5) = 10. Swapping the two
    // inputs would leave it at 5.
    FytRenderingContext::multMatrix(&scale, &move, &out);  // move, then scale
    EXPECT_FLOAT_EQ(out.tx, 10);
    // The rectangle starts inside out, so the first box added sets its edges. Starting from zeros
    // would keep the left edge at 0 instead of 10.
    FytRect r = {1e9f, 1e9f, -1e9f, -1e9f};
    const FytRect box = {0, 0, 1, 1};
    FytRenderingContext::expandBoundingRect(&box, &out, &r);
    EXPECT_FLOAT_EQ(r.fLeft, 10);
    EXPECT_FLOAT_EQ(r.fRight, 12);
    EXPECT_FLOAT_EQ(r.fBottom, 2);
}

TEST(FytMath, ConvertsAndMultipliesInTwoDimensions)
{
    using namespace FytMath;
    // Six different values, so that two swapped elements would show in the byte compare.
    const FytMatrix m = {1.5f, 0.25f, -0.5f, 2.0f, 30.0f, -7.0f};
    Mat44_t m44;
    MatConvert(&m44, &m);
    FytMatrix back;
    MatConvert(&back, &m44);
    EXPECT_EQ(std::memcmp(&back, &m, sizeof(m)), 0);

    Mat44_t identity, out;
    MatMakeIdentity(&identity);
    // The filler shows which elements the 2-D product writes. It leaves the other ten as they
    // were, so a caller who needs a full 4x4 matrix must fill those beforehand.
    for (float& v : out.m) v = 77.0f;
    MatMul2d(&out, &identity, &m44);
    for (int i : {0, 1, 4, 5, 12, 13}) EXPECT_EQ(out.m[i], m44.m[i]) << i;
    for (int i : {2, 3, 6, 7, 8, 9, 10, 11, 14, 15}) EXPECT_EQ(out.m[i], 77.0f) << i;

    MatMul2d(&m44, &m44, &identity);  // out may be an input
    MatConvert(&back, &m44);
    EXPECT_EQ(std::memcmp(&back, &m, sizeof(m)), 0);
}

TEST(FytMath, RotationsTouchOnlyTheirElements)
{
    using namespace FytMath;
    Mat44_t m;
    // Each element gets its own value, so one that was moved or overwritten can be told from one
    // left alone.
    for (int i = 0; i < 16; ++i) m.m[i] = 50.0f + i;
    // A rotation stores its sines and cosines and nothing else: elements 5 and 15 stay 55 and 65
    // here, not 1. Callers must start from an identity to get a usable matrix.
    MatRotateYAxis(&m, 0.0f);
    for (int i = 0; i < 16; ++i) {
        const float want = (i == 0 || i == 10) ? 1.0f : (i == 2 || i == 8) ? 0.0f : 50.0f + i;
        EXPECT_EQ(m.m[i], want) << i;
    }
    // This runs on the matrix the Y rotation left. The sine goes to element 6 and its negative to
    // element 9, with a tolerance because the angle is a rounded quarter turn.
    MatRotateXAxis(&m, 1.5707963f);
    EXPECT_NEAR(m.m[6], 1.0f, 1e-6);
    EXPECT_NEAR(m.m[9], -1.0f, 1e-6);
    EXPECT_EQ(m.m[0], 1.0f);
}

TEST(FytMath, ProductIsBTimesA)
{
    using namespace FytMath;
    Mat44_t a, b, out;
    MatMakeIdentity(&a);
    MatMakeIdentity(&b);
    a.m[12] = 5.0f;  // translate
    b.m[0] = 2.0f;   // scale x
    // As with multMatrix, the second input acts first. The offset stays 5 when the scale comes
    // first, and becomes 5 * 2 = 10 when the translation does.
    MatMul3d(&out, &a, &b);  // scale, then translate
    EXPECT_EQ(out.m[0], 2.0f);
    EXPECT_EQ(out.m[12], 5.0f);
    MatMul3d(&out, &b, &a);  // translate, then scale
    EXPECT_EQ(out.m[12], 10.0f);
}

class FytClipStackTest : public FytRuntimeTest {};

TEST_F(FytClipStackTest, StartsWithAnAlignedUnitTransform)
{
    // Init leaves one entry on the stack, so the top is usable before anything is pushed. After
    // the shutdown the top is null again.
    FytMath::ClipStackInit(128);
    FytMath::ClipTransform_t* top = FytMath::_ClipStackGetTop();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(top) % 16, 0u);
    EXPECT_EQ(FytMath::m_nStackCapacity, 128);
    // A multiplier of 255 in each channel with a zero offset leaves a colour as it is.
    EXPECT_EQ(top->vColorMul4.mnVal, 0xFFFFFFFFu);
    EXPECT_EQ(top->vColorAdd4.mnVal, 0u);
    EXPECT_EQ(top->Pos44.m[15], 1.0f);
    FytMath::ClipStackShutdown();
    EXPECT_EQ(FytMath::_ClipStackGetTop(), nullptr);
}

TEST(FytFilterHelper, FixedPointUsesTheFullScaleDivisors)
{
    using namespace FytFilterHelper;
    // The high byte is a signed whole part and the low byte is divided by 255, not 256, so 0x0180
    // is about 1.502 instead of 1.5. The 16.16 form does the same with 65535.
    EXPECT_FLOAT_EQ(Fixed8ToFloat(0x0180), 1.0f + 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(Fixed8ToFloat(0xFF00), -1.0f);
    EXPECT_FLOAT_EQ(Fixed16ToFloat(0x00018000u), 1.0f + 32768.0f / 65535.0f);
    EXPECT_FLOAT_EQ(Fixed16ToFloat(0xFFFE0000u), -2.0f);
    EXPECT_EQ(GetFilterClassStringCode(0), SC_DropShadowFilterClass);
    EXPECT_EQ(GetFilterClassStringCode(7), SC_GradientBevelFilterClass);
    // Index 7 is the last filter class; one past it gives SC_LAST as the answer for no class.
    EXPECT_EQ(GetFilterClassStringCode(8), SC_LAST);
}

class FytFilterObjectTest : public FytRuntimeTest {
protected:
    // Writes a filter record's members straight into a fresh object, with no script class
    // involved. The caller must release the object.
    FytObject* Properties(const FytFilter* f)
    {
        FytObject* o = MakeObject();
        FytFilterObjects::SetFilterProperties(f, &o->mNativeHash);
        return o;
    }
};

TEST_F(FytFilterObjectTest, DropShadowReadsDegreesColourAndFlags)
{
    // The angle is in 16.16 radians: 1 + 0x921F / 65535 is about 1.5708, which scripts see as 90
    // degrees. In the last field 0x20 is the composite source bit, which hideObject inverts, and
    // the low bits hold the quality.
    FytFilterDropShadow f{{FytFilterID_DropShadow}, 0x80112233u, 0x00040000u, 0x00020000u, 0x0001921Fu,
                          0x00050000u, 0x0180, 0x20 | 3};
    FytObject* o = Properties(&f.base);
    EXPECT_EQ(Member(o, "filterType")->toInteger(), 0);
    EXPECT_NEAR(Member(o, "angle")->toFloat(), 90.0f, 0.01f);
    EXPECT_FLOAT_EQ(Member(o, "alpha")->toFloat(), 128.0f / 255.0f);
    EXPECT_EQ(Member(o, "color")->toInteger(), 0x112233);
    EXPECT_FLOAT_EQ(Member(o, "blurX")->toFloat(), 4.0f);
    EXPECT_FLOAT_EQ(Member(o, "strength")->toFloat(), 1.0f + 128.0f / 255.0f);
    EXPECT_FALSE(Member(o, "hideObject")->toBool());  // composite source set
    EXPECT_FALSE(Member(o, "inner")->toBool());
    EXPECT_EQ(Member(o, "quality")->toInteger(), 3);
    o->Release();
}

TEST_F(FytFilterObjectTest, BevelTypesAndGradientArrays)
{
    // Bit 0x80 decides first: with 0x10 also set the type is still inner, while 0x10 alone gives
    // full and neither gives outer.
    struct Case {
        uint16_t flags;
        const char* type;
    } cases[] = {{0x80 | 0x10, "inner"}, {0x10, "full"}, {0x00, "outer"}};
    for (const Case& c : cases) {
        FytFilterBevel f{{FytFilterID_Bevel}, 0xFF0000FFu, 0x40FF0000u, 0, 0, 0, 0, 0, c.flags};
        FytObject* o = Properties(&f.base);
        EXPECT_EQ(Text(Member(o, "type")), c.type);
        EXPECT_EQ(Member(o, "shadowColor")->toInteger(), 0xFF0000);
        EXPECT_FLOAT_EQ(Member(o, "shadowAlpha")->toFloat(), 64.0f / 255.0f);
        o->Release();
    }
    // Each colour is split into two arrays: 0xFF102030 gives 0x102030 with alpha 1, and 0x00405060
    // gives 0x405060 with alpha 0.
    uint32_t colors[2] = {0xFF102030u, 0x00405060u};
    unsigned char ratios[2] = {0, 255};
    // A glow record carries the bevel's ID here, so both gradient filters are read through the
    // same layout.
    FytFilterGradientGlow g{{FytFilterID_GradientBevel}, 2, colors, ratios, 0, 0, 0, 0, 0, 0x40};
    FytObject* o = Properties(&g.base);
    EXPECT_EQ(Elements(Member(o, "colors")), std::to_string(0x102030) + "|" + std::to_string(0x405060));
    EXPECT_EQ(Elements(Member(o, "alphas")), "1|0");
    EXPECT_TRUE(Member(o, "knockout")->toBool());
    EXPECT_EQ(Member(o, "ratios"), nullptr);
    o->Release();
}

TEST_F(FytFilterObjectTest, MissingClassesGiveNull)
{
    FytFilter unknown{9};
    EXPECT_EQ(FytFilterObjects::CreateFilterObject(&unknown, gpUndefinedValue), nullptr);
    // The blur ID is a known one, yet without its script class there is nothing to construct. Its
    // properties can still be read, as the lines below show.
    FytFilterBlur blur{{FytFilterID_Blur}, 0, 0, 0, 0};
    EXPECT_EQ(FytFilterObjects::CreateFilterObject(&blur.base, gpUndefinedValue), nullptr);
    FytObject* o = Properties(&blur.base);
    EXPECT_EQ(Member(o, "quality")->toInteger(), 0);
    o->Release();
}

}  // namespace
