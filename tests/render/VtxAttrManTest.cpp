// Vertex descriptors built from vertex codes, sent once while current, and
// the attribute formats; read back from the graphics call log.
#include <gtest/gtest.h>

#include <vector>

#include "host/gx/GD.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "render/VtxAttrMan.h"

namespace {

using Desc = std::vector<std::pair<GXAttr, GXAttrType>>;

// Copies a descriptor list up to its GX_VA_NULL entry so that it can be compared as a whole. The
// loop has no other bound, so the list must have that entry, and its type must be GX_NONE.
Desc ListOf(const GXVtxDescList* list)
{
    Desc out;
    for (; list->attr != GX_VA_NULL; ++list) out.push_back({list->attr, list->type});
    EXPECT_EQ(list->type, GX_NONE);
    return out;
}

class VtxAttrManTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shutting down first gives a fresh manager even if something created one earlier. The log
        // is cleared after init, so the counts in the tests start from 0.
        VtxAttrMan::shutdown();
        VtxAttrMan::init();
        man = VtxAttrMan::instance();
        GXHostReset();
        GXHostClearLog();
    }
    void TearDown() override { VtxAttrMan::shutdown(); }
    VtxAttrMan* man = nullptr;
};

TEST_F(VtxAttrManTest, TheFormatBitsAreNotPartOfTheDescriptor)
{
    man->setCurrent(kVtxCodePosClrTex0);
    // The low three bits select the format, so adding 5 leaves code >> 3 unchanged and nothing is
    // sent again.
    man->setCurrent(kVtxCodePosClrTex0 | 5);
    EXPECT_EQ(GXHostCount("GXSetVtxDescv"), 1u);
    EXPECT_EQ(man->activeIndex(), kVtxCodePosClrTex0 >> 3);
    man->setCurrent(kVtxCodePosClrTex01);
    EXPECT_EQ(GXHostCount("GXSetVtxDescv"), 2u);
    EXPECT_EQ(GXHostCount("GXClearVtxDesc"), 2u);
}

TEST_F(VtxAttrManTest, ProgrammingTheFormatsMakesTheNextDescriptorBeSentAgain)
{
    man->setCurrent(kVtxCodePosClrTex0);
    man->setVtxAttrFmt();
    // msVtxDescMax is the index that means no descriptor is current, which is why the same code
    // has to be sent once more.
    EXPECT_EQ(man->activeIndex(), VtxAttrMan::msVtxDescMax);
    man->setCurrent(kVtxCodePosClrTex0);
    EXPECT_EQ(GXHostCount("GXSetVtxDescv"), 2u);
}

TEST_F(VtxAttrManTest, ADisplayListDescriptorLeavesTheCurrentOneAlone)
{
    alignas(32) static unsigned char list[256];
    GDLObj obj;
    GDInitGDLObj(&obj, list, sizeof(list));
    GDSetCurrent(&obj);
    man->setCurrentGD(kVtxCodePosClrTex0);
    // Recording ends before the normal call, which must then reach the log as the first descriptor
    // sent.
    GDSetCurrent(nullptr);
    EXPECT_EQ(man->activeIndex(), VtxAttrMan::msVtxDescMax);
    man->setCurrent(kVtxCodePosClrTex0);
    EXPECT_EQ(GXHostCount("GXSetVtxDescv"), 1u);
}

TEST_F(VtxAttrManTest, CodesListTheirAttributesInOrderWithTheirIndexWidths)
{
    struct Case {
        unsigned short code;
        Desc desc;
    };
    // Bit 0x08 makes the attributes indexed and 0x10 to 0x80 hold the widths. In 0x7E48 the bit
    // 0x40 is the only width bit set, so both colours get 16-bit indices while position and
    // texture coordinates keep 8. In 0x0AF0 all four are set without 0x08, so everything stays
    // direct.
    const Case cases[] = {
        {2560, {{GX_VA_POS, GX_DIRECT}, {GX_VA_CLR0, GX_DIRECT}, {GX_VA_TEX0, GX_DIRECT}}},
        // Indexed with every width bit clear: 8-bit indices throughout.
        {0x0908, {{GX_VA_POS, GX_INDEX8}, {GX_VA_NRM, GX_INDEX8}, {GX_VA_TEX0, GX_INDEX8}}},
        // Width bits without the indexed bit change nothing in the list.
        {0x0AF0, {{GX_VA_POS, GX_DIRECT}, {GX_VA_CLR0, GX_DIRECT}, {GX_VA_TEX0, GX_DIRECT}}},
        // Normal before the normal-binormal-tangent, both of the normal's width.
        {0x8128 | 0x10, {{GX_VA_POS, GX_INDEX16}, {GX_VA_NRM, GX_INDEX16}, {GX_VA_NBT, GX_INDEX16}}},
        // Each group its own width.
        {0x7E08 | 0x40,
         {{GX_VA_POS, GX_INDEX8}, {GX_VA_CLR0, GX_INDEX16}, {GX_VA_CLR1, GX_INDEX16}, {GX_VA_TEX0, GX_INDEX8},
          {GX_VA_TEX1, GX_INDEX8}, {GX_VA_TEX2, GX_INDEX8}, {GX_VA_TEX3, GX_INDEX8}}},
    };
    for (const Case& c : cases) {
        // The caller owns the returned list and has to free it.
        GXVtxDescList* list = man->newVtxAttr(c.code);
        EXPECT_EQ(ListOf(list), c.desc) << std::hex << c.code;
        ::operator delete(list);
    }
}

TEST_F(VtxAttrManTest, TheFormatsAreProgrammedAsTheGeometryWasWritten)
{
    man->setVtxAttrFmt();
    // The formats are read from the host's processor state, so the queued calls have to be carried
    // out first.
    GXDrawDone();
    const GXHostState& s = GXHostProcessor();
    const GXHostVtxFmt& f1 = s.vtxFmt[GX_VTXFMT1];
    EXPECT_EQ(f1.attr[GX_VA_NRM].type, GX_S8);
    // Six fraction bits in a signed byte make 64 stand for 1.0.
    EXPECT_EQ(f1.attr[GX_VA_NRM].frac, 6);
    EXPECT_EQ(f1.attr[GX_VA_TEX3].frac, 11);
    const GXHostVtxFmt& f3 = s.vtxFmt[GX_VTXFMT3];
    EXPECT_EQ(f3.attr[GX_VA_POS].type, GX_S16);
    // Eight fraction bits in 16 signed bits give steps of 1/256 and a range from -128 to just
    // under 128.
    EXPECT_EQ(f3.attr[GX_VA_POS].frac, 8);
    EXPECT_EQ(s.vtxFmt[GX_VTXFMT4].attr[GX_VA_CLR0].type, GX_RGBA4);
    EXPECT_EQ(s.vtxFmt[GX_VTXFMT5].attr[GX_VA_NRM].cnt, GX_NRM_NBT) << "the triple shares the normal's entry";
    EXPECT_EQ(s.vtxFmt[GX_VTXFMT0].attr[GX_VA_TEX7].type, GX_F32);
}

}  // namespace
