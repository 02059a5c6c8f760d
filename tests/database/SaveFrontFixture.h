// The save library's game-facing layer over a scratch save folder, played
// from the game's side: a test game that records every callback and player
// message and answers the messages from a script, and a frame loop that
// runs one worker pass and one Update a frame.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "database/SaveLibFixture.h"
#include "database/savelib/memcard_interface_impl.h"
#include "database/savelib/memcard_taskmanager.h"

namespace savelib_test {

using PlenkmcIface::AutosaveState;
using PlenkmcIface::BootupCheckResults;
using PlenkmcIface::CardInfo;
using PlenkmcIface::CardStatus;
using PlenkmcIface::EntryInfo;
using PlenkmcIface::GameInfo;
using PlenkmcIface::IGameInterface;
using PlenkmcIface::MemcardInterfaceImpl;
using PlenkmcIface::MessageChoices;
using PlenkmcIface::TaskManager;
using PlenkmcIface::TaskResult;
using PlenkmcIface::TaskStatus;
using PlenkmcIface::CHOICE_NONE;
using PlenkmcIface::CHOICE_OPTION1;
using PlenkmcIface::CHOICE_OPTION4;
using PlenkmcIface::TASK_CONTINUE;
using PlenkmcIface::TASK_NONE;
using PlenkmcIface::BootupCheckParams;
using PlenkmcIface::REVBannerDataInfo;
using PlenkmcIface::REVIconDataInfo;
using PlenkmcIface::REVSaveBanner;
using PlenkmcIface::SaveReq;
using PlenkmcIface::MESSAGE_HIDE;
using PlenkmcIface::MESSAGE_SHOW;
using PlenkmcIface::MESSAGE_FORCE;
using PlenkmcIface::AUTOSAVE_ENABLE;
using PlenkmcIface::TASK_CANCEL;
using PlenkmcIface::RESULT_MENU_SCREEN;
using PlenkmcIface::RESULT_UNKNOWN;
using PlenkmcIface::STATUS_OK;
using PlenkmcIface::STATUS_UNKNOWN;
using PlenkmcIface::STATUS_WRONG_DEVICE;
using PlenkmcIface::STATUS_CARD_ERROR;
using PlenkmcIface::STATUS_ENTRY_CORRUPTED;
using PlenkmcIface::STATUS_ENTRY_NOT_FOUND;
using PlenkmcIface::STATUS_ENTRY_DELETED;
using PlenkmcIface::STATUS_INSUFFICIENT_HOME_FILE;
using PlenkmcIface::STATUS_CARD_REMOVED;
using PlenkmcIface::STATUS_EXIT_TO_CARD_MANAGER;
using PlenkmcIface::REVIS_12FRAMES;
using PlenkmcIface::REVIS_8FRAMES;
using PlenkmcIface::REVIS_4FRAMES;
using PlenkmcIface::REVIL_BACK_AND_FORTH;

// Answers by the option text shown: 40 yes, 41 no, 43 acknowledge,
// 44 retry, 47 delete, 50, 52, 53, 54 the continues, 42 the menu.
class TestGame : public IGameInterface {
public:
    // Records the message with its options as one event, such as "show M22 1 O32 [O50] [O42]",
    // then looks up the next scripted answer by its text. The choice is only stored in `pending`;
    // the fixture's Frame hands it over once Update has returned, so the library is not called
    // back from inside its own callback.
    void ShowMessage(const char16_t* message, unsigned long numOptions, const char16_t** options) override
    {
        std::string line = "show " + Narrow(message);
        std::vector<std::string> shown;
        for (unsigned long i = 0; i < numOptions; ++i) {
            shown.push_back(Narrow(options[i]));
            line += " [" + shown.back() + "]";
        }
        events.push_back(line);
        messages.push_back(Narrow(message));
        if (clock) shownAt.push_back(*clock);
        // A message without options takes no answer from the script, so scripts list the questions
        // only.
        if (numOptions == 0) return;
        // With no answer left the flag stops RunToIdle at once, instead of letting it run through
        // its remaining frames.
        if (script.empty()) {
            unanswered = true;
            return;
        }
        const std::string want = "O" + std::to_string(script.front());
        script.pop_front();
        for (unsigned long i = 0; i < shown.size(); ++i) {
            // The position among the options decides the choice: for [O50] [O42] the answer 42 is
            // found at index 1 and becomes the choice after CHOICE_OPTION1.
            if (shown[i] == want) pending = static_cast<MessageChoices>(CHOICE_OPTION1 + i);
        }
        if (pending == CHOICE_NONE) pending = CHOICE_OPTION4;  // an answer not offered
    }
    void ClearMessage() override { ++clears; }
    void BootupCheckDone(CardStatus status, BootupCheckResults results) override
    {
        events.push_back("BootupCheckDone " + std::to_string(status) + " found " +
                         std::to_string(results.mEntryFound) + " blocks " + std::to_string(results.mNumBlocksNeeded));
    }
    void SaveCheckDone(TaskResult result, CardStatus status) override { Done("SaveCheckDone", result, status); }
    void ReturnToMenuScreen(TaskResult result, CardStatus status) override { Done("ReturnToMenuScreen", result, status); }
    void SaveDone(const char* entryName) override { events.push_back(std::string("SaveDone ") + entryName); }
    bool ShouldSaveBanner() override
    {
        ++bannerAsks;
        // The hook runs before the answer is read, so it can still change saveBanner for this very
        // question.
        if (onBannerAsk) onBannerAsk();
        return saveBanner;
    }
    TaskStatus LoadReady(const char* entryName, unsigned long headerSize, unsigned long bodySize, char*& header,
                         char*& body) override
    {
        events.push_back(std::string("LoadReady ") + entryName + " " + std::to_string(headerSize) + " " +
                         std::to_string(bodySize));
        // The buffers belong to this object and stay valid until the next LoadReady or until the
        // game is replaced. They are zeroed first, so a later match with the saved pattern shows
        // that the data was really read.
        loadedHeader.assign(headerSize, 0);
        loadedBody.assign(bodySize, 0);
        header = loadedHeader.data();
        body = loadedBody.data();
        // The buffers are handed out whatever the answer is, so a test can cancel the load at this
        // point.
        return loadReadyAnswer;
    }
    void CheckLoadedData(const char*) override {}
    void LoadDone(const char* entryName) override { events.push_back(std::string("LoadDone ") + entryName); }
    void DeleteDone(const char* entryName) override { events.push_back(std::string("DeleteDone ") + entryName); }
    void ClearEntries() override { events.push_back("ClearEntries"); }
    void FoundEntry(const EntryInfo* entry) override
    {
        // The fields are turned into text at once and no pointer to the entry is kept.
        events.push_back(std::string("FoundEntry ") + entry->mName + " " + std::to_string(entry->mStatus) + " " +
                         std::to_string(entry->mEntryBlocks) + " " + std::to_string(entry->mUserDataSize));
    }
    void FindEntriesDone(CardStatus status) override { events.push_back("FindEntriesDone " + std::to_string(status)); }
    void Retry(CardStatus status) override { events.push_back("Retry " + std::to_string(status)); }
    void Failed(TaskResult result, CardStatus status) override { Done("Failed", result, status); }
    void CardChecked(const CardInfo* info) override
    {
        events.push_back("CardChecked " + std::to_string(info->mStatus) + " " + std::to_string(info->mFreeSpace) +
                         " " + std::to_string(info->mFreeFiles));
    }
    void SetAutosaveDone(TaskResult result, CardStatus status, AutosaveState state) override
    {
        events.push_back("SetAutosaveDone " + std::to_string(result) + " " + std::to_string(status) + " " +
                         std::to_string(state));
    }
    void CardRemoved() override { events.push_back("CardRemoved"); }
    // The card changes leave no event, so they do not turn up in the exact lists that tests
    // compare with Outcomes.
    void CardChanged(CardStatus) override {}
    void CardChanged(TaskResult, CardStatus) override {}

    // The callbacks only, without the player messages.
    std::vector<std::string> Outcomes() const
    {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test.
            if (e.rfind("show ", 0) != 0) out.push_back(e);
        }
        return out;
    }

    // Answers still to give, next one first, as the numbers of the option texts. Each message with
    // options takes one.
    std::deque<int> script;
    // The answer on its way from ShowMessage to Frame; CHOICE_NONE when there is none.
    MessageChoices pending = CHOICE_NONE;
    // Stays set until the game is replaced by a new TestGame, and RunToIdle runs no frame while it
    // is set.
    bool unanswered = false;
    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::vector<unsigned> shownAt;  // game time each message appeared
    // The fixture's game time. It is null in a new TestGame, and no times are recorded then, so a
    // test that replaces the game and reads shownAt has to set it again.
    const unsigned* clock = nullptr;
    std::function<void()> onBannerAsk;
    int clears = 0;
    bool saveBanner = true;
    int bannerAsks = 0;
    TaskStatus loadReadyAnswer = TASK_CONTINUE;
    std::vector<char> loadedHeader, loadedBody;

private:
    void Done(const char* what, TaskResult result, CardStatus status)
    {
        events.push_back(std::string(what) + " " + std::to_string(result) + " " + std::to_string(status));
    }
};

// Copies character by character, which is right for the plain ASCII texts used here.
inline std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Texts "M<id>" for messages, with their parameters after it (numbers and
// unit words after spaces, texts between bars), "O<id>" for options and
// unit words.
inline void FillPlayerTexts()
{
    for (int id : {23, 24, 26, 27, 28, 29, 34, 35, 37, 38, 48, 49, 61, 62}) Texts()[id] = Widen("M" + std::to_string(id));
    for (int id : {32, 33, 40, 41, 42, 43, 44, 47, 50, 52, 53, 54}) Texts()[id] = Widen("O" + std::to_string(id));
    Texts()[22] = u"M22 %1 %2";
    // The bars keep an empty parameter visible: with a type name, no second text, the number 1 and
    // the unit word O32, message 20 reads "M20 Type|| 1 O32".
    for (int id : {10, 20}) Texts()[id] = Widen("M" + std::to_string(id) + " %1|%2| %3 %4");
    for (int id : {11, 21, 46}) Texts()[id] = Widen("M" + std::to_string(id) + " %1|%2");
    Texts()[25] = u"M25 %1|%2|%3";
}

class SaveFrontTest : public BackEndTest {
protected:
    // Game time moves in these steps, so a wait of three seconds takes 12 frames.
    static constexpr unsigned kFrameMs = 250;

    void SetUp() override
    {
        BackEndTest::SetUp();
        FillPlayerTexts();
        // The title is filled in before the interface is built with it; it is the Z in texts such
        // as "M25 Z|Type|Content".
        gameInfo.mGameTitle[0] = u'Z';
        game.clock = &clock;
        // The interface is given the address of `game`. Tests start a clean record by assigning a
        // new TestGame to the same object, so the address stays good.
        impl = new MemcardInterfaceImpl(&system, &game, &gameInfo);
        // A shortcut to the interface's own task manager, which is not deleted separately.
        chain = impl->mTaskManager;
    }
    void TearDown() override
    {
        // The interface goes before the base class takes down what it was built on.
        delete impl;
        // This count is global and would otherwise carry over into the next test.
        Plenkmc::gNumBannerIcons = 0;
        BackEndTest::TearDown();
    }

    // One frame: a worker pass, the game's Update, then the game's answer.
    void Frame()
    {
        Plenkmc::REVInterface::RunWorkerPasses(1);
        impl->Update(kFrameMs);
        // The clock moves after Update, so a message shown during Update is stamped with the time
        // at which its frame began.
        clock += kFrameMs;
        if (game.pending != CHOICE_NONE) {
            const MessageChoices choice = game.pending;
            // Cleared before MessageDone, because that call may show the next message and store a
            // new answer, which clearing afterwards would lose.
            game.pending = CHOICE_NONE;
            impl->MessageDone(choice);
        }
    }
    bool Idle() const
    {
        // Work can wait in four places: the interface's active task, the chain's main task, the
        // back end, and a task message the worker has not taken yet. Leaving one out would end a
        // run between two steps.
        return impl->mActiveTask == TASK_NONE && chain->mMainTask == TASK_NONE && !back->IsBusy() &&
               !Plenkmc::REVInterface::mpNewTaskMsg;
    }
    // Frames until the chain is idle (or a message waits without an answer).
    void RunToIdle(int maxFrames = 400)
    {
        // The limit of 400 frames is 100 seconds of game time. Reaching it is not reported here;
        // the caller's checks have to notice.
        for (int i = 0; i < maxFrames && !Idle() && !game.unanswered; ++i) Frame();
    }

    // A save of `header` and `body` bytes, patterned.
    void FillSave(unsigned headerBytes, unsigned bodyBytes)
    {
        header.resize(headerBytes);
        body.resize(bodyBytes);
        // Header and body use different steps and start values (1, 8, 15 and 5, 18, 31), so
        // swapped or shifted data does not compare equal.
        for (unsigned i = 0; i < headerBytes; ++i) header[i] = static_cast<char>(i * 7 + 1);
        for (unsigned i = 0; i < bodyBytes; ++i) body[i] = static_cast<char>(i * 13 + 5);
        saveInfo.mHeaderSize = headerBytes;
        saveInfo.mBodySize = bodyBytes;
        // The two names are members of the fixture, so they outlive the frames in which the chain
        // reads them.
        saveInfo.mTypeName = typeName;
        saveInfo.mContentName = contentName;
    }

    TestGame game;
    GameInfo gameInfo;
    MemcardInterfaceImpl* impl = nullptr;
    TaskManager* chain = nullptr;
    unsigned clock = 0;
    std::vector<char> header, body;
    PlenkmcIface::SaveInfo saveInfo;
    char16_t typeName[5] = u"Type";
    char16_t contentName[8] = u"Content";
};

}  // namespace savelib_test
