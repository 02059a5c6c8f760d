// The custom controls of the front-end movies: the parameters each factory
// reads from the control's clip, the live-instance limits, the texture
// hashes, and what each control draws.
#include <string>

#include "FytDrawFixture.h"
#include "frontend/fyt/FytCustomControls.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "host/os/OSReport.h"
#include "support/FytIntegrationScope.h"

namespace {

using Qx::fytaux::runtime::ICustomControl;

// Each test hands a factory a clip of script variables, then either downcasts the returned control
// to read what it parsed, or renders it and compares the layer's packet count before and after.
// CreateCustomControl takes the clip and an existing control: null asks for a new one, while a
// non-null one is read into again and returned. The tests own the controls, and deleting one frees
// its place under the factory's limit, so the order of deletes and creations matters throughout.
// The report list is filled by a global hook that one test installs only around the calls it
// counts.
std::vector<std::string> gControlReports;
void ControlReportHook(const char* text) { gControlReports.push_back(text); }

struct FytControlFixture : FytDrawFixture {
    // A clip's members, as scripts set them.
    FytValue* Clip(std::initializer_list<std::pair<const char*, FytValue*>> members)
    {
        // The test takes a reference of its own, because clips such as blur are passed to several
        // creations in turn.
        FytValue* clip = FytExtObject::CreateNewFytObject();
        clip->AddRef();
        for (const auto& [name, value] : members) {
            const QxStringC key(name);
            FytExtObject::SetVariable(clip, &key, value);
        }
        return clip;
    }
    static FytValue* Text(const char* text) { return FytValueFactory::CreateString(text); }
    static FytValue* Int(int n) { return FytValueFactory::CreateInteger(n); }
    static FytValue* Float(float f) { return FytValueFactory::CreateFloat(f); }

    // A member of the derived fixture, so the UI runtime starts after the base has started the
    // render layers and goes before the base is torn down.
    FytIntegrationScope ui{"fyt_controls", false};
};

TEST_F(FytControlFixture, AThirdScreenEffectWaitsUntilOneOfTheTwoGoesAndNamesChooseTheEffect)
{
    // The limit is 2, so a and b fill the factory, and the creations further down depend on which
    // of the controls are alive at that moment.
    FytScreenFXCCFactory factory(2);
    FytValue* blur = Clip({{"_nEffect", Text("blur")}});
    ICustomControl* a = factory.CreateCustomControl(blur, nullptr);
    ICustomControl* b = factory.CreateCustomControl(Clip({{"_nEffect", Text("Glow")}}), nullptr);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_EQ(static_cast<FytScreenFXCC*>(a)->mEffect, Rendering::eFytScreenFXCC_Blur) << "any letter case";
    // A name that matches no effect does not make the creation fail; it falls back to the linear
    // burn.
    EXPECT_EQ(static_cast<FytScreenFXCC*>(b)->mEffect, Rendering::eFytScreenFXCC_LinearBurn) << "an unknown name";
    EXPECT_EQ(factory.CreateCustomControl(blur, nullptr), nullptr) << "a third while two live";
    // The limit applies to new controls only. Two are still alive here, yet passing a gets a back.
    EXPECT_EQ(factory.CreateCustomControl(blur, a), a) << "an existing one is reused";
    // Brings the live count from 2 to 1, which is what lets the next creation succeed.
    delete b;
    ICustomControl* c = factory.CreateCustomControl(Clip({{"_nEffect", Text("BLUR")}}), nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<FytScreenFXCC*>(c)->mEffect, Rendering::eFytScreenFXCC_Blur);
    EXPECT_EQ(factory.CreateCustomControl(Clip({}), nullptr), nullptr) << "no effect named";
    delete a;
    delete c;
    // The count is a static member and outlives this test's factory, so a control left alive here
    // would still be counted in the tests that follow.
    EXPECT_EQ(FytScreenFXCC::snInstanceCount, 0u);
}

TEST_F(FytControlFixture, AScreenEffectAsksTheRendererAndDrawsNoShape)
{
    // Registered in capitals and asked for in small letters: both names go through the upper-case
    // hash, so the clip's "burnmap" finds this texture.
    TextureInfo* burn = Texture("BURNMAP", 8, 8);
    FytScreenFXCCFactory factory(2);
    ICustomControl* fx = factory.CreateCustomControl(Clip({{"_nEffect", Text("Blur")}, {"_nTexture", Text("burnmap")}}), nullptr);
    ASSERT_NE(fx, nullptr);
    // Packets are counted and not cleared, so the old count is also the index of the next packet
    // recorded.
    const unsigned int before = Packets();
    auto params = Params();
    // No geometry is passed: the effect needs no shape to record its packet.
    fx->Render(params, nullptr);
    ASSERT_EQ(Packets(), before + 1);
    const Rendering::PacketFyt* packet = Layer()->packet(0, before);
    EXPECT_TRUE(packet->isScreenFX);
    EXPECT_EQ(packet->screenFX, Rendering::eFytScreenFXCC_Blur);
    EXPECT_EQ(packet->texture, burn);
    delete fx;
}

TEST_F(FytControlFixture, ASwappableTextureHashesItsNameAfterThePrefixAndLooksATextureUpOnce)
{
    FytSwappableTextureCCFactory factory(1);
    // The name's hash continues from the prefix hash as its starting value. Starting from the hash
    // of "CTRL_" and adding "decal" must give the hash of "CTRL_decal", and starting from 0 gives
    // the hash of plain "decal".
    const unsigned int prefix = bStringHashUpper("CTRL_");
    const struct {
        long prefixHash;
        unsigned int hash;
    } cases[] = {{0, bStringHashUpper("decal")}, {static_cast<long>(prefix), bStringHashUpper("CTRL_decal")}};
    for (const auto& c : cases) {
        // The hash travels as a signed script integer, so one with its top bit set arrives
        // negative. The control has to use the same 32 bits for the result to match.
        ICustomControl* control = factory.CreateCustomControl(
            Clip({{"_nTexture", Text("decal")}, {"_nPrefixHash", Int(static_cast<int>(c.prefixHash))}}), nullptr);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(static_cast<FytSwappableTextureCC*>(control)->mTextureHash, c.hash) << c.prefixHash;
        // The factory's limit is 1, so the second case could not create its control while this one
        // lives.
        delete control;
    }
    // No control is alive here, so the null comes from the missing prefix hash and not from the
    // limit. A prefix of 0 is valid; an absent one is not.
    EXPECT_EQ(factory.CreateCustomControl(Clip({{"_nTexture", Text("decal")}}), nullptr), nullptr) << "no prefix hash";

    // Has to be registered before the control is created, since the lookup happens during
    // creation.
    TextureInfo* first = Texture("decal", 8, 8);
    FytValue* clip = Clip({{"_nTexture", Text("decal")}, {"_nPrefixHash", Int(0)}});
    auto* control = static_cast<FytSwappableTextureCC*>(factory.CreateCustomControl(clip, nullptr));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->mTexture, first);
    EXPECT_EQ(factory.CreateCustomControl(clip, nullptr), nullptr) << "the limit of this factory is 1";
    // Only the registration goes. The fixture still holds the first texture's memory, so comparing
    // against its address below stays valid.
    eRemoveOtherVantorTexture(bStringHashUpper("decal"));
    TextureInfo* second = Texture("decal", 8, 8);  // the same name now finds another texture
    EXPECT_EQ(factory.CreateCustomControl(clip, control), control);
    EXPECT_EQ(control->mTexture, first) << "the same hash is not looked up again";
    // A different hash makes the control drop what it remembers. Going to "other" and back to
    // "decal" is therefore two changes of hash, and the second one looks the name up again and
    // finds the new texture.
    FytValue* other = Clip({{"_nTexture", Text("other")}, {"_nPrefixHash", Int(0)}});
    factory.CreateCustomControl(other, control);
    factory.CreateCustomControl(clip, control);
    EXPECT_EQ(control->mTexture, second);
    delete control;
}

TEST_F(FytControlFixture, ASwappableTextureDrawsOnItsOneTextureElementAndRefusesOtherShapes)
{
    TextureInfo* decal = Texture("decal", 16, 16);
    // This name matches the shape's screen "main" and its element id 3, so a texture is there to
    // be picked up as the element's alpha. The test expects the control's draw to leave the alpha
    // null all the same.
    Texture("main_3_alpha", 16, 16);
    FytSwappableTextureCCFactory factory(128);
    ICustomControl* control =
        factory.CreateCustomControl(Clip({{"_nTexture", Text("DECAL")}, {"_nPrefixHash", Int(0)}}), nullptr);
    ASSERT_NE(control, nullptr);
    FytShape* one = Shape({{1, {FytDrawElement(eFytRenderType_TextureWrapped, FytGeoRectTriangles(0, 0, 8, 8), 3)}}}, 1);
    FytGeometry quad = Geometry(one);
    auto params = Params();
    unsigned int before = Packets();
    control->Render(params, &quad);
    ASSERT_EQ(Packets(), before + 1);
    // The control puts its texture into the shape's own element before drawing, so the shape keeps
    // it after the draw.
    const auto* element = static_cast<FytTextureElement*>(one->GetRenderingElement(0));
    EXPECT_EQ(element->mColorTextureInfo, decal);
    EXPECT_EQ(element->mAlphaTextureInfo, nullptr);
    EXPECT_EQ(Layer()->packet(0, before)->texture, decal);

    gControlReports.clear();
    // The hook is global. It is put back before the assertions below, because a failing ASSERT
    // returns at once and would leave it installed.
    const OSHostReportHook saved = OSHostSetReportHook(ControlReportHook);
    // The first element alone would be accepted; it is the count of two that rules this shape out.
    FytGeometry two = Geometry(Shape({{2,
                                        {FytDrawElement(eFytRenderType_TextureWrapped, FytGeoRectTriangles(0, 0, 8, 8)),
                                         FytDrawElement(eFytRenderType_Solid, {0, 0, 1, 0, 1, 1})}}},
                                      2));
    // The count is right here, but the single element is solid and has no texture to swap.
    FytGeometry solid = Geometry(Shape({{3, {FytDrawElement(eFytRenderType_Solid, {0, 0, 1, 0, 1, 1})}}}, 3));
    // Read again, since the successful draw above added a packet.
    before = Packets();
    control->Render(params, &two);
    control->Render(params, &solid);
    control->Render(params, nullptr);
    OSHostSetReportHook(saved);
    EXPECT_EQ(Packets(), before) << "nothing drawn for a shape of another kind";
    // Three draws are refused and one report is made. Its text names the two-element shape, which
    // was the first of them.
    ASSERT_EQ(gControlReports.size(), 1u) << "reported once";
    EXPECT_NE(gControlReports[0].find("(2 elements)"), std::string::npos) << gControlReports[0];
    delete control;
}

TEST_F(FytControlFixture, ScriptTextsAreCopiedCutToTheirBuffers)
{
    // Longer than the name buffer. The hash is taken after the cut, so 100 letters must hash like
    // the first 63, and two long names that differ only after that point would give the same hash.
    const std::string longName(100, 'n');
    FytSwappableTextureCCFactory swap(1);
    ICustomControl* control =
        swap.CreateCustomControl(Clip({{"_nTexture", Text(longName.c_str())}, {"_nPrefixHash", Int(0)}}), nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(static_cast<FytSwappableTextureCC*>(control)->mTextureHash, bStringHashUpper(std::string(63, 'n').c_str()))
        << "63 characters and the terminator";
    delete control;

    FytTextToolCCFactory tool(1);
    ICustomControl* text = tool.CreateCustomControl(
        Clip({{"_nText", Text("a long label")}, {"_nFont", Int(1)}, {"_nSpacing", Float(1.0f)}}), nullptr);
    ASSERT_NE(text, nullptr);
    // The label has 12 characters, and the last three, "bel", are dropped.
    EXPECT_EQ(static_cast<FytTextToolCC*>(text)->mText, "a long la") << "9 characters and the terminator";
    delete text;
}

TEST_F(FytControlFixture, ATextToolRefreshesOnlyOnAChangeThatShowsAndLogoPaintHasOne)
{
    FytTextToolCCFactory tool(1);
    FytValue* clip = Clip({{"_nText", Text("")}, {"_nFont", Int(2)}, {"_nSpacing", Float(1.5f)}});
    auto* control = static_cast<FytTextToolCC*>(tool.CreateCustomControl(clip, nullptr));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->mFontIdx, 2);
    EXPECT_FLOAT_EQ(control->mSpacing, 1.5f);
    // Creation did set both values, but with no text there is nothing on screen they could change.
    EXPECT_FALSE(control->mRequireRefresh) << "font and spacing of an empty text";
    control->SetText("Hi");
    EXPECT_TRUE(control->mRequireRefresh);
    // Cleared by hand so that the next setters start from false and any true must come from them.
    control->mRequireRefresh = false;
    control->SetText("Hi");
    control->SetFontIdx(2);
    EXPECT_FALSE(control->mRequireRefresh) << "nothing changed";
    // Goes from 1.5 to 2.0 while "Hi" is shown, so this change is visible.
    control->SetSpacing(2.0f);
    EXPECT_TRUE(control->mRequireRefresh);
    EXPECT_EQ(tool.CreateCustomControl(clip, nullptr), nullptr) << "one at a time";
    // Passing an existing control does not excuse a missing parameter: the result is null. The
    // control itself is not destroyed, so the test still has to delete it.
    EXPECT_EQ(tool.CreateCustomControl(Clip({{"_nText", Text("x")}, {"_nFont", Int(0)}}), control), nullptr)
        << "no spacing";
    delete control;

    FytLogoPaintCCFactory logo(1);
    // A null clip is enough, because this factory takes no parameters from it. Its limit and its
    // reuse of an existing control work as for the others.
    ICustomControl* paint = logo.CreateCustomControl(nullptr, nullptr);
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(logo.CreateCustomControl(nullptr, nullptr), nullptr);
    EXPECT_EQ(logo.CreateCustomControl(nullptr, paint), paint);
    delete paint;
}

}  // namespace
