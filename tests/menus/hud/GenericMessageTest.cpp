// The HUD message board: header and body split, slot priorities and quick messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/hash/bStringHash.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEHash.h"
#include "menus/MenuFixtures.h"
#include "menus/hud/GenericMessage.h"
#include "menus/hud/HudElementFixture.h"
#include "support/LanguageStrings.h"
#include "tests/race/DemoRaceHud.h"

namespace {

TEST(GenericMessageText, SplitsIntoHeaderAndBody)
{
    // The first newline splits the text if there is one, otherwise the "^" does, and the separator
    // itself lands in neither part. Without a separator the whole text is the header and the body
    // is an empty string, not left unwritten.
    const struct {
        const char* text;
        const char* header;
        const char* body;
    } cases[] = {
        {"LAP 2\nBEST TIME", "LAP 2", "BEST TIME"},
        {"LAP 2^BEST TIME", "LAP 2", "BEST TIME"},
        {"A^B\nC", "A^B", "C"},  // the newline wins over an earlier "^"
        {"NO SEPARATOR", "NO SEPARATOR", ""},
        {"^BODY ONLY", "", "BODY ONLY"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        char header[96], body[96];
        GetSeparateHeaderBodyStrings(c.text, 96, header, sizeof(header), body, sizeof(body));
        EXPECT_STREQ(header, c.header) << c.text;
        EXPECT_STREQ(body, c.body) << c.text;
    }
    // Parts longer than their buffers are cut, never overrun.
    const std::string longText = std::string(200, 'H') + "\n" + std::string(200, 'B');
    // The two buffers differ in size to show that each part is cut by its own limit. Of 200
    // letters the header keeps 95 and the body 7, the last byte of each buffer going to the
    // terminator.
    char header[96], body[8];
    GetSeparateHeaderBodyStrings(longText.c_str(), static_cast<int>(longText.size()) + 1, header, sizeof(header), body,
                                 sizeof(body));
    EXPECT_EQ(std::string(header), std::string(95, 'H'));
    EXPECT_EQ(std::string(body), std::string(7, 'B'));
}

// The board has no package and Update is never called, so requests stay pending and only the slot
// arrays change. That makes the outcome depend on nothing but the order and priorities of the
// requests.
TEST(GenericMessageSlots, PrioritiesDecideWhichSlotARequestTakes)
{
    UCOM::Object hud(1);
    GenericMessage board(nullptr, &hud);
    const MESSAGE_PLACEMENT primary = MESSAGE_PLACEMENT_PRIMARY;
    EXPECT_TRUE(board.RequestGenericMessage("A", 0, 1, MESSAGE_MODE_ONE_OFF, primary, MESSAGE_PRIORITY_THREE));
    // A pending message of no higher priority is overwritten rather than queued behind.
    EXPECT_TRUE(board.RequestGenericMessage("B", 0, 1, MESSAGE_MODE_ONE_OFF, primary, MESSAGE_PRIORITY_THREE));
    EXPECT_STREQ(board.mPrimaryMessages[0].mString, "B");
    EXPECT_EQ(board.mPrimaryMessages[1].mState, MESSAGE_STATE_NONE);
    // Two pending priority-three slots (the second as a displaced loop leaves it):
    // a priority-one request overwrites the first.
    board.mPrimaryMessages[1] = board.mPrimaryMessages[0];
    // The copy gave the second slot the state and priority of the first, so only its text is
    // changed, to tell the two apart in the checks that follow.
    std::snprintf(board.mPrimaryMessages[1].mString, 96, "%s", "A");
    EXPECT_TRUE(board.RequestGenericMessage("C", 0, 1, MESSAGE_MODE_ONE_OFF, primary, MESSAGE_PRIORITY_ONE));
    EXPECT_STREQ(board.mPrimaryMessages[0].mString, "C");
    EXPECT_STREQ(board.mPrimaryMessages[1].mString, "A");
    EXPECT_EQ(board.mPrimaryMessages[0].mPriority, MESSAGE_PRIORITY_ONE);
    // The pending "C" is above priority two, so "D" takes the other slot; a
    // lower request then finds no place.
    EXPECT_TRUE(board.RequestGenericMessage("D", 0, 1, MESSAGE_MODE_ONE_OFF, primary, MESSAGE_PRIORITY_TWO));
    // Slot 0 holds "C" at priority one, which "D" at two may not displace, while "A" at three in
    // slot 1 may be overwritten.
    EXPECT_STREQ(board.mPrimaryMessages[1].mString, "D");
    // Both slots now outrank priority three, so the request is dropped and not kept for later. The
    // caller learns of it only from the false return.
    EXPECT_FALSE(board.RequestGenericMessage("E", 0, 1, MESSAGE_MODE_ONE_OFF, primary, MESSAGE_PRIORITY_THREE));
    // The secondary placement has slots of its own.
    EXPECT_TRUE(board.RequestGenericMessage("F", 0, 1, MESSAGE_MODE_ONE_OFF, MESSAGE_PLACEMENT_SECONDARY,
                                            MESSAGE_PRIORITY_THREE));
    // A flush clears the slots of the placement it is given and no others, so "F" is still pending
    // afterwards.
    board.FlushGenericMessages(primary);
    EXPECT_EQ(board.mPrimaryMessages[0].mState, MESSAGE_STATE_NONE);
    EXPECT_EQ(board.mSecondaryMessages[0].mState, MESSAGE_STATE_PENDING);
}

TEST(GenericMessageSlots, ALoopingMessageMakesWayAndQueuesItselfAgain)
{
    UCOM::Object hud(1);
    GenericMessage board(nullptr, &hud);
    const MESSAGE_PLACEMENT primary = MESSAGE_PLACEMENT_PRIMARY;
    board.RequestGenericMessage("LOOP", 7, 1, MESSAGE_MODE_LOOP, primary, MESSAGE_PRIORITY_TWO);
    // No Update runs here to bring the message on screen, so its state is set by hand. The state
    // matters: a pending message of equal priority would be overwritten, as "A" was by "B" above,
    // whereas a looping one is moved to the other slot.
    board.mPrimaryMessages[0].mState = MESSAGE_STATE_LOOPING;  // on screen
    // A lower priority is refused; an equal one takes the slot and the loop waits in the other.
    EXPECT_FALSE(board.RequestGenericMessage("LOW", 0, 1, MESSAGE_MODE_ONE_OFF, primary, MESSAGE_PRIORITY_THREE));
    EXPECT_TRUE(board.RequestGenericMessage("NEW", 0, 2, MESSAGE_MODE_ONE_OFF, primary, MESSAGE_PRIORITY_TWO));
    EXPECT_STREQ(board.mPrimaryMessages[0].mString, "NEW");
    EXPECT_EQ(board.mPrimaryMessages[0].mState, MESSAGE_STATE_PENDING);
    EXPECT_STREQ(board.mPrimaryMessages[1].mString, "LOOP");
    EXPECT_EQ(board.mPrimaryMessages[1].mState, MESSAGE_STATE_PENDING);
    EXPECT_EQ(board.mPrimaryMessages[1].mMode, MESSAGE_MODE_LOOP);
    // The icon and the loop mode move along with the text, so the message can later be shown again
    // just as it was first requested.
    EXPECT_EQ(board.mPrimaryMessages[1].mIcon, 7u);
}

// Both texts carry each script that the checks ask about, as a script can only be found set on an
// object that has it. The long authored text leaves room for the messages printed over it.
struct QuickMessageTest : menutest::PackageFixture {
    QuickMessageTest()
    {
        const unsigned long scripts[] = {FEHashUpper("HIDE"), FEHashUpper("ENTER"), FEHashUpper("DISPLAY"),
                                         FEHashUpper("OVERLAY")};
        std::vector<fng::Object> objects;
        for (const char* name : {"HEADER1", "SUBHEADER_1"}) {
            fng::Object o = menutest::Text(name, u"..........................", 0, 0);
            // The lookup in HeaderScript uses bStringHash for the object but FEHashUpper for the
            // script. The name hash is set here to match, or the header would not be found.
            o.nameHash = bStringHash(name);
            for (unsigned long id : scripts) {
                fng::Script s;
                s.name = "S" + std::to_string(id);
                // The script is identified by its id; the name is merely made unique from it.
                s.id = id;
                s.length = 100;
                o.scripts.push_back(s);
            }
            objects.push_back(o);
        }
        Push("HUD_Quick", objects);
    }
    bool HeaderScript(const char* name) const
    {
        return FE::Object::IsScriptSet("HUD_Quick.fng", bStringHash("HEADER1"), FEHashUpper(name));
    }
};

TEST_F(QuickMessageTest, ALowerPriorityWaitsUntilTheQuickMessageIsHidden)
{
    UCOM::Object hud(1);
    GenericMessage board("HUD_Quick.fng", &hud);
    ASSERT_NE(board.mHeaderPrimaryOne, nullptr);
    EXPECT_TRUE(board.ShowQuickMessage("FIRST^PLACE", MESSAGE_MODE_ONE_OFF, MESSAGE_PRIORITY_TWO));
    EXPECT_TRUE(HeaderScript("ENTER"));
    EXPECT_FALSE(board.ShowQuickMessage("LOWER", MESSAGE_MODE_ONE_OFF, MESSAGE_PRIORITY_THREE));
    // The refused request must not touch the recorded priority, because HideQuickMessage compares
    // against it: with three recorded, the next call would hide "FIRST".
    EXPECT_EQ(board.mQuickMessagePriority, MESSAGE_PRIORITY_TWO);
    board.HideQuickMessage(MESSAGE_PRIORITY_THREE);  // not the one on screen
    EXPECT_TRUE(HeaderScript("ENTER"));
    board.HideQuickMessage(MESSAGE_PRIORITY_TWO);
    EXPECT_TRUE(HeaderScript("HIDE"));
    // The same request that was refused above now passes, since hiding released the priority. Loop
    // mode starts OVERLAY where the one-off message started ENTER.
    EXPECT_TRUE(board.ShowQuickMessage("LOWER", MESSAGE_MODE_LOOP, MESSAGE_PRIORITY_THREE));
    EXPECT_TRUE(HeaderScript("OVERLAY"));
}

// The board on the demo package, its messages shown for as long as their scripts run.
struct GenericMessageBoardTest : HudElementTest {
    // The base class constructor has already pushed the package by the time `board` is built, so
    // the board can find its objects. Toggle then turns on the feature bit that lets them show.
    GenericMessageBoardTest() { board.Toggle(HUD_GENERIC_MESSAGE); }
    // Declared before the board, which is given its address, so that it is built first and
    // destroyed last.
    UCOM::Object hud{1};
    GenericMessage board{kPackage, &hud};
};

TEST_F(GenericMessageBoardTest, ALoopingMessageDisplacedByAnEqualOneComesBackAfterIt)
{
    const MESSAGE_PLACEMENT primary = MESSAGE_PLACEMENT_PRIMARY;
    // The label is bound to the very text that is requested next. This is what lets the query by
    // "MSG_RECORD" find a message that was requested as plain text.
    AddLanguageString(bStringHash("MSG_RECORD"), "LAP RECORD");
    ASSERT_TRUE(board.RequestGenericMessage("LAP RECORD", 0, 0xA2B7D07Cu, MESSAGE_MODE_LOOP, primary, MESSAGE_PRIORITY_TWO));
    board.Update(nullptr);
    EXPECT_EQ(board.mPrimaryMessages[0].mState, MESSAGE_STATE_LOOPING);
    EXPECT_EQ(Text("HEADER1"), "LAP RECORD");
    EXPECT_EQ(Text("SUBHEADER_1"), "");
    EXPECT_TRUE(board.IsGenericMessageVisible(primary, "MSG_RECORD")) << "found by its label";
    Play(1.5f);
    // Play only advances the package's scripts. Starting the looping script again is the board's
    // work, so an Update has to follow.
    board.Update(nullptr);
    EXPECT_TRUE(FE::Object::IsScriptRunning(Object("GENERICMESSAGEPRIMARY1"), 0xA2B7D07Cu)) << "a loop starts its script again";

    // The priority equals that of the loop on screen, which is enough to displace it, and the loop
    // goes back to waiting in the other slot.
    ASSERT_TRUE(board.RequestGenericMessage("NEW^BODY", FEHashUpper("HUD_STAR"), 0x8AB83EDBu, MESSAGE_MODE_ONE_OFF, primary,
                                            MESSAGE_PRIORITY_TWO));
    board.Update(nullptr);
    EXPECT_EQ(Text("HEADER1"), "NEW");
    EXPECT_EQ(Text("SUBHEADER_1"), "BODY");
    EXPECT_EQ(Object("FLASHER_ICON1")->Flags & FF_Hidden, 0u) << "an icon";
    EXPECT_EQ(Texture("FLASHER_ICON1"), FEHashUpper("HUD_STAR"));
    EXPECT_TRUE(board.IsGenericMessageVisible(primary, "NEW^BODY"));
    EXPECT_FALSE(board.IsGenericMessageVisible(primary, "LAP RECORD")) << "waiting, not shown";

    Play(2.1f);  // the one-off's script has run out
    // A single Update both retires the finished message and brings back the waiting loop, so there
    // is no frame with an empty board between them.
    board.Update(nullptr);
    EXPECT_EQ(Text("HEADER1"), "LAP RECORD") << "the loop is back";
    EXPECT_NE(Object("FLASHER_ICON1")->Flags & FF_Hidden, 0u);
    EXPECT_TRUE(board.AreAnyGenericMessagesVisible(primary));

    board.HideLoopingGenericMessage(primary, MESSAGE_PRIORITY_TWO);
    EXPECT_FALSE(board.AreAnyGenericMessagesVisible(primary));
    EXPECT_TRUE(ScriptIs("GENERICMESSAGEPRIMARY1", "HIDE"));
}

// A split screen's messages are quick ones on the primary board's texts: in
// every view's layout of the demo HUD they show for their time and go, and
// the board's icon stays hidden.
TEST_F(GenericMessageBoardTest, QuickMessagesShowInEveryViewOfTheDemoHud)
{
    std::vector<fng::Package> packages;
    std::string error;
    ASSERT_TRUE(HudPackageWriter::ParseHudPackages(ZYL_DEMO_DATA_DIR, packages, error)) << error;
    int views = 0;
    for (const fng::Package& package : packages) {
        // This is the package the fixture has already pushed; the loop is for the other layouts.
        if (package.name == "HUD_SingleRace") continue;
        SCOPED_TRACE(package.name);
        ++views;
        const std::string file = package.name + ".fng";
        ScopedFEng::AddPackage(fng::WritePackage(package));
        feng->PushNoControlPackage(file.c_str(), 102);
        UCOM::Object viewHud{1};
        GenericMessage view{file.c_str(), &viewHud};
        view.Toggle(HUD_GENERIC_MESSAGE);
        auto play = [&](float seconds) {
            // Package time runs at 1200 units a second, so 0.5 seconds become 600. Only the
            // package is advanced and the view's Update is never called, which shows that a quick
            // message comes and goes by its scripts alone.
            feng->FindPackage(file.c_str())->Update(feng->mFEng, std::lround(seconds * 1200.0f));
        };
        auto drawn = [&] { return demo_race_hud::ShownHudObjects(file.c_str(), "GENERICMESSAGEPRIMARY1"); };
        play(0.5f);
        EXPECT_EQ(drawn(), 0) << "nothing on the board at first";
        ASSERT_TRUE(view.ShowQuickMessage("10", MESSAGE_MODE_ONE_OFF, MESSAGE_PRIORITY_ONE));
        play(0.5f);
        EXPECT_EQ(drawn(), 1) << "the header's text, and no icon";
        EXPECT_EQ(HudTestPackage::TextOf(file.c_str(), "HEADER1"), "10");
        play(2.5f);
        EXPECT_EQ(drawn(), 0) << "gone after its time";
        feng->PopNoControlPackage(file.c_str());
    }
    // Without this count the test would pass with nothing checked if the parser returned no other
    // packages.
    EXPECT_EQ(views, 6);
}

}  // namespace
