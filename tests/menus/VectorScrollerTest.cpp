// The one-dimensional scroller and its menus: moves and their overshoot, the
// index messages, fading, clipping of sideways text, and the menus' routing.
#include <gtest/gtest.h>

#include <memory>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "main/TimeManager.h"
#include "menus/MenuFixtures.h"
#include "menus/MenuMessages.h"
#include "menus/VectorScroller.h"
#include "menus/VectorScrollerMenu.h"

namespace {
using menutest::Obj;

// A text option that notes what reaches it.
struct Probe : TextOption {
    // The log is borrowed and must outlive the option. Null means that nothing is noted, for tests
    // that do not look at messages.
    Probe(unsigned int desc, bool enabled, std::vector<unsigned int>* log) : TextOption(0, desc, enabled, false), mLog(log) {}
    void React(const char* pkg, unsigned int msg, FEObject* obj, unsigned int p1, unsigned int p2) override
    {
        // The message is noted before the base class acts on it, so it is in the log even when the
        // option is disabled.
        if (mLog != nullptr) mLog->push_back(msg);
        TextOption::React(pkg, msg, obj, p1, p2);
    }
    std::vector<unsigned int>* mLog;
};

// A flow noting the options chosen.
struct Chosen : FEStateManager {
    Chosen() : FEStateManager(nullptr) {}
    void Start() override {}
    void HandleOptionSelected(unsigned int option, ePadButton) override { selected.push_back(option); }
    std::vector<unsigned int> selected;
};

// A vertical region centred at (320, 240), 300 high, options 50 high, and one book-end at each end.
std::vector<fng::Object> VerticalPackage(int options)
{
    // The region spans y 90 to 390. Options 50 high with no spacing therefore sit at 240 plus or
    // minus multiples of 50, and the third one away from the centre lies exactly on the edge.
    std::vector<fng::Object> objects = {Obj("ICON_SCROLL_REGION", FE_Image, 320.0f, 240.0f, 100.0f, 300.0f),
                                        Obj("OPTION_bookend_top_1", FE_Image, 0.0f, 0.0f, 100.0f, 50.0f),
                                        Obj("OPTION_bookend_bottom_1", FE_Image, 0.0f, 0.0f, 100.0f, 50.0f),
                                        menutest::Text("X_OF_TEXT", u"000", 0.0f, 0.0f),
                                        menutest::Text("OF_X_TEXT", u"000", 0.0f, 0.0f)};
    // Option names count from 1, while the scroller's indexes count from 0: OPTION_1 belongs to
    // index 0. With 0 options the package holds the region, the book-ends and the index texts
    // alone.
    for (int i = 1; i <= options; ++i) {
        const std::string name = "OPTION_" + std::to_string(i);
        objects.push_back(Obj(name.c_str(), FE_Image, 0.0f, 0.0f, 100.0f, 50.0f, {MenuScript::INIT, MenuScript::GREY}));
    }
    return objects;
}

struct VectorFixture : menutest::PackageFixture {
    // Option choices reach the flow through the manager's child pointer, so setting it here lets
    // the tests read what was chosen from flow.selected.
    VectorFixture() { fe.mFE.mChildManager = &flow; }
    ~VectorFixture() override
    {
        // The flow is a member of this fixture and dies with it, so the shared pointer must be
        // cleared first. The static clock values are reset for the same reason: later tests would
        // inherit them.
        fe.mFE.mChildManager = nullptr;
        TimeManager::RealTimer = Timer();
        TimeManager::RealTimeElapsed = 0;
    }
    static void Advance(float seconds)
    {
        TimeManager::RealTimer.mOSTime += Timer(seconds).mOSTime;
        // The timer accumulates over calls, but the elapsed time is replaced, because it stands
        // for the length of the latest frame alone.
        TimeManager::RealTimeElapsed = Timer(seconds).mOSTime;
    }
    static FEObject* Find(const char* pkg, const char* name) { return FE::Object::FindObject(pkg, FEHashUpper(name)); }
    Chosen flow;
};

struct Scroller : VectorScroller {
    Scroller(const char* pkg, int style, float spacing, eScrollType type = SCROLL_ICON)
        : VectorScroller(pkg, "OPTION_MASTER", "OPTION_", "ICON_SCROLL_REGION", type, style, 0, 0)
    {
        // The spacing is set before Initialize, so the set-up and the options added later work
        // with it.
        m_fSpacing = spacing;
        Initialize();
    }
};

TEST_F(VectorFixture, NextOnTheLastOptionStaysQueuesTheEndAndStillOvershoots)
{
    Push("Vec", VerticalPackage(3));
    Scroller s("Vec.fng", VS_VERTICAL | VS_INERTIA, 0.0f);
    for (unsigned int d = 1; d <= 3; ++d) ASSERT_NE(s.AddOption(new Probe(d, true, nullptr)), nullptr);
    // Positions add up from the heights: two options of 50 before it and a spacing of 0 give 100.
    EXPECT_FLOAT_EQ(s.GetOption(2)->YPos, 100.0f);
    s.SetInitialOption(2);
    // Empties the queue of what the set-up sent, so the END_OF_SCROLLER found below must come from
    // ScrollNext.
    TakeQueued();
    ScrollOption* last = s.pCurrentNode;

    s.ScrollNext();
    EXPECT_EQ(s.pCurrentNode, last);
    EXPECT_TRUE(Has(TakeQueued(), FEHashUpper("END_OF_SCROLLER")));
    EXPECT_FLOAT_EQ(s.m_fInertiaValue, 12.5f) << "a quarter of the option's height";

    s.ScrollPrev();
    EXPECT_EQ(s.GetCurrentIndex(), 1);
    const std::vector<unsigned long> queued = TakeQueued();
    EXPECT_TRUE(Has(queued, MenuMsg::kOptionIndex[1]));
    EXPECT_FALSE(Has(queued, FEHashUpper("END_OF_SCROLLER")));
    // The sign follows the direction of the move: 12.5 for next, -12.5 for previous.
    EXPECT_FLOAT_EQ(s.m_fInertiaValue, -12.5f);

    // The slide passes its option, then settles back onto it.
    Advance(1.0f / 60.0f);
    s.Update();
    // Index 1 rests at -50. Coming back from index 2, the slide aims 12.5 beyond that, at -37.5.
    EXPECT_FLOAT_EQ(s.AnimateCubic.ValDesired, -37.5f);
    // Long enough for the first leg to end. The target then becomes the rest position of -50, with
    // a new duration of 0.5 seconds for the way back.
    Advance(0.31f);
    s.Update();
    EXPECT_TRUE(s.m_bAnimComplete);
    EXPECT_FLOAT_EQ(s.AnimateCubic.ValDesired, -50.0f);
    EXPECT_FLOAT_EQ(s.AnimateCubic.duration, 0.5f);
}

TEST_F(VectorFixture, SelectingPastTwelveQueuesTheFirstIndexMessage)
{
    Push("Vec", VerticalPackage(14));
    Scroller s("Vec.fng", VS_VERTICAL, 0.0f);
    for (unsigned int d = 1; d <= 14; ++d) s.AddOption(new Probe(d, true, nullptr));
    struct Row {
        int index;
        unsigned long msg;
    };
    // Index 12 still has a message of its own. Index 13 has none left and queues the same one as
    // index 0, so a listener cannot tell these two apart by the message.
    for (const Row r : {Row{0, 0x03CAF4A1u}, Row{1, 0x8927A9E2u}, Row{12, 0xCF5405B4u}, Row{13, 0x03CAF4A1u}}) {
        SCOPED_TRACE(r.index);
        // The queue is compared as a whole below, so leftovers from the previous row must be taken
        // out first.
        TakeQueued();
        ASSERT_TRUE(s.SetSelection(s.GetOption(r.index)));
        EXPECT_EQ(TakeQueued(), std::vector<unsigned long>{r.msg});
        const FEString* index = FE::String::FindString("Vec.fng", FEHashUpper("X_OF_TEXT"));
        ASSERT_NE(index, nullptr);
        std::string shown;
        for (const short* c = index->string.GetString(); *c != 0; ++c) shown += static_cast<char>(*c);
        EXPECT_EQ(shown, std::to_string(r.index + 1)) << "the index counts from 1";
    }
    // With 14 options the valid indexes are 0 to 13. One past either end gives null, and
    // SetSelection refuses a null option, so the two can be chained as in the loop above.
    EXPECT_EQ(s.GetOption(14), nullptr);
    EXPECT_EQ(s.GetOption(-1), nullptr);
    EXPECT_FALSE(s.SetSelection(nullptr));
}

TEST_F(VectorFixture, AlphaFadesFromTheCentreToTheEdge)
{
    Push("Vec", VerticalPackage(4));
    Scroller s("Vec.fng", VS_VERTICAL | VS_ALPHA_FADE, 0.0f);
    for (unsigned int d = 1; d <= 4; ++d) s.AddOption(new Probe(d, true, nullptr));
    s.SetInitialOption(0);
    EXPECT_FLOAT_EQ(FE::Object::GetCenterY(s.GetOption(0)->FEngObject), 240.0f);
    EXPECT_EQ(FE::Object::GetObjectColor(s.GetOption(0)->FEngObject).a, 255);
    EXPECT_FLOAT_EQ(FE::Object::GetCenterY(s.GetOption(3)->FEngObject), 390.0f) << "at the region's edge";
    EXPECT_EQ(FE::Object::GetObjectColor(s.GetOption(3)->FEngObject).a, 0);
    // Option 1 is centred at 290, between the centre at 240 and the edge at 390. The test asks
    // only for a value strictly between the limits, so it does not fix the shape of the fade.
    const long between = FE::Object::GetObjectColor(s.GetOption(1)->FEngObject).a;
    EXPECT_GT(between, 0);
    EXPECT_LT(between, 255);
}

TEST_F(VectorFixture, ASidewaysTextHalfOutOnTheLeftShowsItsTailAndRegainsItsText)
{
    TestFont font;
    std::vector<fng::Object> objects = {Obj("ICON_SCROLL_REGION", FE_Image, 300.0f, 100.0f, 200.0f, 50.0f)};
    for (const char* name : {"OPTION_1", "OPTION_2", "OPTION_3"}) objects.push_back(menutest::Text(name, u"(room for a label)", 0.0f, 100.0f, 0x1));
    Push("Hor", objects);
    // The font must be set before options are added, because a sideways option's place depends on
    // its measured width.
    for (const char* name : {"OPTION_1", "OPTION_2", "OPTION_3"}) Find("Hor.fng", name)->Handle = TestFont::Handle();
    Scroller s("Hor.fng", 0, 0.0f, SCROLL_TEXT);
    for (unsigned int d = 1; d <= 3; ++d) {
        Probe* p = new Probe(d, true, nullptr);
        std::strcpy(p->m_szText, "ABCDEFGHIJ");
        ASSERT_NE(s.AddOption(p), nullptr);
    }
    // Ten glyphs of 10 make each text 100 wide, so the second option starts 100 along.
    EXPECT_FLOAT_EQ(s.GetOption(1)->XPos, 100.0f);
    auto text = [&](int i) {
        std::string out;
        for (const short* c = static_cast<FEString*>(s.GetOption(i)->FEngObject)->string.GetString(); *c != 0; ++c)
            out += static_cast<char>(*c);
        return out;
    };
    // The region spans x 200 to 400. With index 2 centred at 300, index 1 is centred at 200 and
    // covers 150 to 250, so half of it is out. The five glyphs left fill 200 to 250, hence "FGHIJ"
    // and a centre of 225. Index 0 covers 50 to 150 and is hidden.
    s.SetInitialOption(2);
    EXPECT_FALSE(s.GetOption(0)->IsVisible()) << "wholly outside";
    EXPECT_EQ(text(1), "FGHIJ");
    EXPECT_TRUE(s.GetOption(1)->bClipped);
    EXPECT_FLOAT_EQ(FE::Object::GetCenterX(s.GetOption(1)->FEngObject), 225.0f) << "kept against its right edge";
    EXPECT_EQ(text(2), "ABCDEFGHIJ");

    // Index 1 now lies wholly inside. Its FEString held just the tail, so the full text has to be
    // taken from somewhere other than the displayed string.
    s.SetInitialOption(1);
    EXPECT_EQ(text(1), "ABCDEFGHIJ");
    EXPECT_FALSE(s.GetOption(1)->bClipped);
    EXPECT_TRUE(s.GetOption(1)->IsVisible());
}

TEST_F(VectorFixture, AMenuOfBookEndsOnlySelectsNothing)
{
    FEPackage* pkg = Push("Vec", VerticalPackage(0));
    ScreenConstructorData data = {"Vec.fng", pkg, 0};
    WidgetScrollerMenu menu(&data, VS_VERTICAL, 0.0f);
    // Book-ends are in the list but cannot be selected, so finishing must leave the current node
    // null, and the tick and pad handling have to cope with that.
    menu.FinishAddingOptions();
    EXPECT_EQ(menu.Options.pCurrentNode, nullptr);
    EXPECT_FALSE(menu.Options.HasSelectable());
    FEObject* bookEnd = Find("Vec.fng", "OPTION_bookend_bottom_1");
    const float y = bookEnd->GetObjData()->Pos.y;
    // Time passes before the tick, so a scroller that started a slide by mistake would show it as
    // a changed position.
    Advance(0.1f);
    menu.BaseNotify(MenuMsg::SCREEN_TICK, nullptr, 0, 0);
    menu.BaseNotify(MenuMsg::PAD_DOWN, nullptr, 0, 0);
    EXPECT_EQ(bookEnd->GetObjData()->Pos.y, y) << "nothing moves";
    EXPECT_EQ(menu.Options.pCurrentNode, nullptr);
}

TEST_F(VectorFixture, AVerticalMenuPassesSidewaysPadsToItsOptionAndADisabledOneIsNotChosen)
{
    FEPackage* pkg = Push("Vec", VerticalPackage(3));
    ScreenConstructorData data = {"Vec.fng", pkg, 0};
    TextScrollerMenu menu(&data, VS_VERTICAL, 0.0f);
    // The three options share one log, so a log with a single entry proves that just one of them
    // received the message.
    std::vector<unsigned int> heard;
    menu.AddOption(new Probe(11, true, &heard));
    menu.AddOption(new Probe(22, false, &heard));
    menu.AddOption(new Probe(33, true, &heard));
    menu.FinishAddingOptions();
    ASSERT_EQ(menu.Options.GetCurrentIndex(), 0);

    for (unsigned int pad : {MenuMsg::PAD_LEFT, MenuMsg::PAD_RIGHT}) {
        heard.clear();
        menu.BaseNotify(pad, nullptr, 0, 0);
        EXPECT_EQ(menu.Options.GetCurrentIndex(), 0) << "no sideways move";
        EXPECT_EQ(heard, std::vector<unsigned int>{pad});
    }
    menu.BaseNotify(MenuMsg::PAD_ACCEPT, nullptr, 0, 0);
    // The flow receives the option's description value, 11, not its index 0.
    EXPECT_EQ(flow.selected, std::vector<unsigned int>{11});

    // Scrolling stops on the disabled option too: being disabled blocks the choice, not the
    // highlight.
    menu.BaseNotify(MenuMsg::PAD_DOWN, nullptr, 0, 0);
    ASSERT_EQ(menu.Options.GetCurrentIndex(), 1);
    heard.clear();
    flow.selected.clear();
    menu.BaseNotify(MenuMsg::PAD_ACCEPT, nullptr, 0, 0);
    EXPECT_EQ(heard, std::vector<unsigned int>{MenuMsg::BUTTON_PRESSED}) << "the disabled option still hears it";
    EXPECT_TRUE(flow.selected.empty());

    // Looks the option up by its description value, so 33 leads to index 2 whatever was selected
    // before.
    menu.SetInitialOptionUsingDescHash(33);
    EXPECT_EQ(menu.Options.GetCurrentIndex(), 2);
}

TEST_F(VectorFixture, ATextMenuTexturesItsBookEndsAndAWidgetMenuKeepsTheirs)
{
    for (bool text : {true, false}) {
        SCOPED_TRACE(text);
        FEPackage* pkg = Push("Vec", VerticalPackage(2));
        ScreenConstructorData data = {"Vec.fng", pkg, 0};
        FEImage* top = dynamic_cast<FEImage*>(Find("Vec.fng", "OPTION_bookend_top_1"));
        FEImage* bottom = dynamic_cast<FEImage*>(Find("Vec.fng", "OPTION_bookend_bottom_1"));
        ASSERT_NE(top, nullptr);
        ASSERT_NE(bottom, nullptr);
        // Only the top image's handle is saved, but the bottom one is compared with it too. That
        // works because both images are built alike and start with the same handle.
        const unsigned long before = top->Handle;
        // The screen goes before its package does.
        auto owned = std::make_unique<VectorScrollerMenu>(&data, text ? SCROLL_TEXT : SCROLL_WIDGET, VS_VERTICAL, 0.0f, 2, 0);
        VectorScrollerMenu& menu = *owned;
        // In the widget pass this adds a null option, which must leave the menu usable for the
        // real option added next.
        menu.AddOption(text ? static_cast<ScrollOption*>(new Probe(1, true, nullptr)) : nullptr);
        if (!text) {
            Probe* p = new Probe(1, true, nullptr);
            // The probe derives from a text option, so its type is changed to match the widget
            // menu it goes into.
            p->ScrollType = SCROLL_WIDGET;
            menu.AddOption(p);
        }
        menu.FinishAddingOptions();
        ASSERT_EQ(menu.Options.HeadBookEnd, menu.Options.OptionsList.GetHead());
        EXPECT_EQ(top->Handle, text ? 0x43B6310Fu : before);
        EXPECT_EQ(bottom->Handle, text ? 0x43B6310Fu : before);
        owned.reset();
        // Removes the package and its chunks before the next pass pushes one of the same name;
        // otherwise the handles already changed by the text menu could be found again.
        feng->QueuePackagePop(1);
        feng.Frame();
        ScopedFEng::UnloadChunks();
    }
}

}  // namespace

namespace {

TEST_F(VectorFixture, TheFlowsOptionHistoryHighlightsTheChosenOptionWhenTheMenuIsRebuilt)
{
    FEPackage* pkg = Push("Vec", VerticalPackage(3));
    ScreenConstructorData data = {"Vec.fng", pkg, 0};
    auto build = [&](TextScrollerMenu& menu) {
        for (unsigned int d : {11u, 22u, 33u}) menu.AddOption(new Probe(d, true, nullptr));
        menu.FinishAddingOptions();
    };
    {
        // This menu goes out of scope before the next one is built, so the choice can survive only
        // in the flow.
        TextScrollerMenu menu(&data, VS_VERTICAL, 0.0f);
        build(menu);
        menu.BaseNotify(MenuMsg::PAD_DOWN, nullptr, 0, 0);
        menu.BaseNotify(MenuMsg::PAD_DOWN, nullptr, 0, 0);
        menu.BaseNotify(MenuMsg::PAD_ACCEPT, nullptr, 0, 0);
        // Two moves down from index 0 end on index 2, whose description value is 33. The override
        // in Chosen merely fills selected, so the history used below is kept apart from it.
        ASSERT_EQ(flow.selected, std::vector<unsigned int>{33});
    }
    TextScrollerMenu again(&data, VS_VERTICAL, 0.0f);
    build(again);
    // A rebuilt menu starts on its first option. This makes sure that the index 2 found afterwards
    // is the work of SetInitialOption.
    ASSERT_EQ(again.Options.GetCurrentIndex(), 0);
    flow.SetInitialOption(&again);
    EXPECT_EQ(again.Options.GetCurrentIndex(), 2);
    // No time has been advanced and no tick sent since, so the option must have jumped to the
    // region's centre instead of sliding there.
    EXPECT_FLOAT_EQ(FE::Object::GetCenterY(again.Options.GetOption(2)->FEngObject), 240.0f) << "placed at once";
}

}  // namespace
