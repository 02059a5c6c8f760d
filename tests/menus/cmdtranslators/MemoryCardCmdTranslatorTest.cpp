// The "FEMemoryCard" script object: a save or load request reaches an idle
// main-menu flow with slot -1 as 0, a busy flow drops it, a save type out of
// range is reported and changes nothing, and the switch reads as an integer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/flows/FEMemcardStateManager.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "host/os/OSReport.h"
#include "support/FytIntegrationScope.h"
#include "support/ScriptedMemcard.h"

namespace {

// Sends script calls to the "FEMemoryCard" object through FytProbe and checks the state they leave
// behind: mCurState of the menu that the fixture owns, and the static save type and slot of
// FEMemcardStateManager. Reports arrive through a hook that gets only the text, so it collects
// them in this file-level vector. The fixture's destructor puts the hook and the static values
// back, so one test's request is not seen by the next.
std::vector<std::string> gMemcardReports;
void MemcardReportHook(const char* text) { gMemcardReports.push_back(text); }

class MemoryCardCmdTranslatorTest : public ::testing::Test {
protected:
    // The call returns the previous hook, kept for the destructor. The clear runs after all
    // members are built, so reports made while building them are dropped.
    MemoryCardCmdTranslatorTest() : mSavedHook(OSHostSetReportHook(MemcardReportHook)) { gMemcardReports.clear(); }
    ~MemoryCardCmdTranslatorTest() override
    {
        OSHostSetReportHook(mSavedHook);
        FEMemcardStateManager::sSaveType = SAVETYPE_NONE;
        FEMemcardStateManager::sSaveIdx = 0;
        IsMemcardEnabled = 1;
    }
    static std::string Call(const char* method, int type, int slot)
    {
        return FytProbe("invoke2", FytText("FEMemoryCard"), FytText(method), FytValueFactory::CreateInteger(type),
                        FytValueFactory::CreateInteger(slot));
    }
    static std::string Call(const char* method) { return FytProbe("invoke0", FytText("FEMemoryCard"), FytText(method)); }
    // Matches a part of the text in the reports gathered since the last clear, so callers give
    // only the fixed words.
    bool Reported(const std::string& text) const
    {
        for (const std::string& r : gMemcardReports)
            if (r.find(text) != std::string::npos) return true;
        return false;
    }

    OSHostReportHook mSavedHook;
    FytIntegrationScope mUi{"fememorycard"};
    ScriptedCard mCard;
    FEFytMainStateManager menu{nullptr, 0};
};

TEST_F(MemoryCardCmdTranslatorTest, AnIdleMenuTakesTheRequestWithSlotMinusOneAsZero)
{
    const struct {
        const char* method;
        int type, slot;
        int storedSlot;
    } cases[] = {{"Save", SAVETYPE_PROFILES, -1, 0}, {"Load", SAVETYPE_ALLPREVIEW, 3, 3}, {"Save", SAVETYPE_MIN, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // An accepted request leaves the menu in MAIN_STATE_MEMCARD_RUNNING, so every round has to
        // make it idle again.
        menu.mCurState = FEFytMainStateManager::MAIN_STATE_IDLE;
        EXPECT_EQ(Call(c.method, c.type, c.slot), "undefined");
        EXPECT_EQ(menu.mCurState, FEFytMainStateManager::MAIN_STATE_MEMCARD_RUNNING);
        EXPECT_EQ(FEMemcardStateManager::sSaveType, c.type);
        EXPECT_EQ(FEMemcardStateManager::sSaveIdx, c.storedSlot);
        delete menu.mChildManager;  // the memory-card flow the request started
        // Without this the menu would still point at the deleted flow in the next round and in its
        // own destructor.
        menu.mChildManager = nullptr;
    }
}

TEST_F(MemoryCardCmdTranslatorTest, ABusyMenuOrABadSaveTypeChangesNothing)
{
    menu.mCurState = 3;  // a movie plays
    Call("Save", SAVETYPE_PROFILES, 1);
    EXPECT_EQ(menu.mCurState, 3);
    EXPECT_EQ(FEMemcardStateManager::sSaveType, SAVETYPE_NONE);

    menu.mCurState = FEFytMainStateManager::MAIN_STATE_IDLE;
    // One below the lowest type and one above the highest; the test above shows that SAVETYPE_MIN
    // itself is accepted.
    for (int type : {SAVETYPE_MIN - 1, SAVETYPE_MAX + 1}) {
        SCOPED_TRACE(type);
        // Otherwise the report for the first bad type would also satisfy the check for the second.
        gMemcardReports.clear();
        EXPECT_EQ(Call("Load", type, 0), "undefined");
        EXPECT_TRUE(Reported("Invalid save request value"));
        EXPECT_EQ(menu.mCurState, FEFytMainStateManager::MAIN_STATE_IDLE);
        EXPECT_EQ(FEMemcardStateManager::sSaveType, SAVETYPE_NONE);
    }
}

TEST_F(MemoryCardCmdTranslatorTest, TheSwitchIsAnIntegerAndCanSaveIsUndefined)
{
    EXPECT_EQ(Call("IsMemcardEnabled"), "1");
    IsMemcardEnabled = 0;
    EXPECT_EQ(Call("IsMemcardEnabled"), "0");
    EXPECT_EQ(Call("MemCardCanSave"), "undefined");
}

}  // namespace
