// The HUD element base on a small package of its own: the feature mask shows
// or hides every registered object at once, a group registers the leaves of
// its tree, released objects are left alone, and a full list refuses further
// objects with a warning naming the package.
#include <gtest/gtest.h>

#include <string>

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "host/os/OSReport.h"
#include "lib/HudPackageWriter.h"
#include "menus/hud/HudElement.h"
#include "support/ScopedFEng.h"

namespace {

// FindObject takes the file name, so this has to stay the package name in the source below plus
// ".fng".
constexpr const char* kPackage = "HudBaseTest.fng";

std::string Images(const char* prefix, int count)
{
    // Each entry starts with a comma because the result is appended to a list that already has
    // members. A count of 61 gives MANY0 to MANY60, one more than an element holds.
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::string(",{\"image\": \"") + prefix + std::to_string(i) + "\", \"size\": [4, 4]}";
    return out;
}

struct HudElementBaseTest : ::testing::Test {
    HudElementBaseTest()
    {
        // A group of two images and a nested group of one, a lone image and
        // more images than an element holds.
        const std::string source = R"({"package": "HudBaseTest", "objects": [
            {"group": "OUTER", "children": [
              {"image": "FIRST", "size": [4, 4]}, {"image": "SECOND", "size": [4, 4]},
              {"group": "INNER", "children": [{"image": "THIRD", "size": [4, 4]}]}]},
            {"image": "LONE", "size": [4, 4]},
            {"group": "LOOP", "children": [{"group": "LOOP", "children": [{"image": "DEEP", "size": [4, 4]}]}]})" +
            Images("MANY", 61) + "]}";
        fng::Package package;
        std::string error;
        EXPECT_TRUE(HudPackageWriter::ParseHudPackage(source, package, error)) << error;
        ScopedFEng::AddPackage(fng::WritePackage(package));
        feng->PushNoControlPackage(kPackage, 102);
    }
    static FEObject* Object(const std::string& name) { return FE::Object::FindObject(kPackage, FEHashUpper(name.c_str())); }
    // The flags are read without a null check, so the name must be one that the package contains.
    static bool Shown(const std::string& name) { return (Object(name)->Flags & FF_Hidden) == 0; }

    ScopedFEng feng;
};

TEST_F(HudElementBaseTest, OneSharedFeatureBitShowsEveryObjectAndNoneHidesThemAll)
{
    HudElement element(kPackage, 0x40ull | (1ull << 63));
    ASSERT_NE(element.RegisterImage(FEHashUpper("LONE")), nullptr);
    ASSERT_NE(element.RegisterObject(FEHashUpper("MANY0")), nullptr);
    EXPECT_EQ(element.RegisterImage(FEHashUpper("NOT_THERE")), nullptr) << "a missing object is skipped";
    EXPECT_EQ(element.RegisterMultiImage(FEHashUpper("LONE")), nullptr) << "an image is no layered image";
    EXPECT_EQ(element.GetNumObjects(), 2);
    // An object shows when the features and the element's mask share at least one bit. The mask
    // has bits 6 and 63, so 0x42 shows the objects through bit 6, while 0x82 and the low 32 bits
    // without 0x40 share nothing with it. Bit 63 is there to catch a mask cut to 32 bits.
    const struct {
        unsigned long long features;
        bool shown;
    } cases[] = {{0, false}, {0x2 | 0x80, false}, {0x40, true}, {0x40 | 0x2, true}, {1ull << 63, true},
                 {0xFFFFFFFFull & ~0x40ull, false}};
    for (const auto& c : cases) {
        element.Toggle(c.features);
        EXPECT_EQ(element.CurrentHudFeatures, c.features);
        EXPECT_EQ(Shown("LONE"), c.shown) << std::hex << c.features;
        EXPECT_EQ(Shown("MANY0"), c.shown) << std::hex << c.features;
    }
}

TEST_F(HudElementBaseTest, AGroupRegistersTheImagesOfItsTreeAndNoGroup)
{
    HudElement element(kPackage, 0x40);
    FEGroup* outer = element.RegisterGroup(FEHashUpper("OUTER"));
    ASSERT_EQ(outer, Object("OUTER"));
    EXPECT_EQ(element.RegisterGroup(FEHashUpper("FIRST")), nullptr) << "an image is no group";
    // The three leaves count, but OUTER and INNER are only walked through. This is an ASSERT
    // because the loop below indexes a table of three names.
    ASSERT_EQ(element.GetNumObjects(), 3);
    const char* leaves[] = {"FIRST", "SECOND", "THIRD"};
    int i = 0;
    // The leaves are listed in package order, with the nested group's image after the two direct
    // ones.
    for (FEObject* object : element.Objects) EXPECT_EQ(object, Object(leaves[i++]));
    element.Toggle(0);
    for (const char* leaf : leaves) EXPECT_FALSE(Shown(leaf)) << leaf;
    EXPECT_TRUE(Shown("OUTER") && Shown("INNER")) << "the groups keep their own visibility";
}

TEST_F(HudElementBaseTest, ANestedGroupWhoseNameFindsItsParentEndsWithAWarning)
{
    // The hook's lambda captures nothing, so the text is collected in a static string, which must
    // be cleared as it outlives a single run.
    static std::string reports;
    reports.clear();
    HudElement element(kPackage, 0x40);
    const OSHostReportHook saved = OSHostSetReportHook([](const char* text) { reports += text; });
    // The inner group is looked up by name hash, which yields the outer LOOP once more, so DEEP is
    // never reached. The walk has to give up by itself, and the caller still gets the outer group.
    EXPECT_EQ(element.RegisterGroup(FEHashUpper("LOOP")), Object("LOOP"));
    OSHostSetReportHook(saved);
    EXPECT_EQ(element.GetNumObjects(), 0) << "the name finds the outer group again and again";
    EXPECT_NE(reports.find(kPackage), std::string::npos) << reports;
}

TEST_F(HudElementBaseTest, AfterReleaseToggleTouchesNothing)
{
    HudElement element(kPackage, 0x40);
    element.RegisterGroup(FEHashUpper("OUTER"));
    // The images are shown first, so that a Toggle(0) still reaching them after the release would
    // be seen to hide them.
    element.Toggle(0x40);
    element.ReleaseObjects();
    EXPECT_EQ(element.GetNumObjects(), 0);
    element.Toggle(0);
    for (const char* leaf : {"FIRST", "SECOND", "THIRD"}) EXPECT_TRUE(Shown(leaf)) << leaf;
    // The whole pool is free again.
    for (int n = 0; n < HudElement::kMaxObjects; ++n) element.RegisterObject(Object("MANY" + std::to_string(n)));
    EXPECT_EQ(element.GetNumObjects(), HudElement::kMaxObjects);
}

TEST_F(HudElementBaseTest, RegistrationsPastSixtyAreRefusedWithAWarningNamingThePackage)
{
    static std::string reports;
    reports.clear();
    HudElement element(kPackage, 0x40);
    const OSHostReportHook saved = OSHostSetReportHook([](const char* text) { reports += text; });
    // MANY0 to MANY59 take all sixty places, and the silence up to here shows that the warning
    // comes with the first refusal and not with the last free place.
    for (int n = 0; n < HudElement::kMaxObjects; ++n) element.RegisterObject(FEHashUpper(("MANY" + std::to_string(n)).c_str()));
    EXPECT_TRUE(reports.empty()) << "sixty fit: " << reports;
    FEObject* extra = Object("MANY60");
    // A caller cannot tell a refusal from the return value, since the object comes back either
    // way; the count and the warning are what show it.
    EXPECT_EQ(element.RegisterObject(extra), extra) << "the object is still handed back";
    EXPECT_EQ(element.RegisterImage(FEHashUpper("LONE")), Object("LONE"));
    OSHostSetReportHook(saved);
    EXPECT_EQ(element.GetNumObjects(), HudElement::kMaxObjects);
    EXPECT_NE(reports.find("WARNING"), std::string::npos) << reports;
    EXPECT_NE(reports.find(kPackage), std::string::npos) << reports;
    element.Toggle(0);
    // MANY59 took the last place and is hidden, so the limit is not one too low.
    EXPECT_FALSE(Shown("MANY59"));
    EXPECT_TRUE(Shown("MANY60") && Shown("LONE")) << "the refused objects stay as the package left them";
}

}  // namespace
