// The memory-card manager driving the real save library over a scratch save
// folder: the worker runs three passes a frame, the player texts are "M<id>"
// and "O<id>", and the player answers every question the way that lets the
// operation go on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/MemcardFixture.h"
#include "database/SaveFrontFixture.h"
#include "database/memcard/MemcardInterface.h"
#include "database/NotingMemcardFlow.h"

namespace memcard_test {

// Plays the part of the player and keeps a record for the tests. When the library shows a message,
// the card picks an answer, and the next step of the frame loop hands it back through MessageDone.
// Its callbacks note the names they are given and pass them on to the manager, so a test can
// compare those lists with the flow's end notices. The fixture below publishes the card and the
// flow through static instance pointers before it starts the library, and clears the pointers
// after the card is destroyed.
class LibraryCard : public TestCard {
public:
    const char16_t* GetPlenkmcMsg(int id) override
    {
        const char* text = savelib_test::TextOf(id);
        // An id without a test text falls back to the manager's own lookup.
        return text != nullptr ? reinterpret_cast<const char16_t*>(text) : MemcardManager::GetPlenkmcMsg(id);
    }
    void ShowMessage(const char16_t* message, unsigned long n, const char16_t** options) override
    {
        TestCard::ShowMessage(message, n, options);
        shown.push_back(savelib_test::Narrow(message));
        pending = PlenkmcIface::CHOICE_NONE;
        // The list is in order of preference, whatever the order of the options: for "O44", "O40"
        // the text "O40" is tried first and matches at i = 1, which gives CHOICE_OPTION1 + 1.
        for (const char* want : {"O40", "O43", "O53", "O50", "O52", "O54", "O44"}) {
            for (unsigned long i = 0; i < n && pending == PlenkmcIface::CHOICE_NONE; ++i)
                if (savelib_test::Narrow(options[i]) == want)
                    pending = static_cast<PlenkmcIface::MessageChoices>(PlenkmcIface::CHOICE_OPTION1 + i);
        }
        // A message without options leaves CHOICE_NONE, so Frame sends no answer for it.
        if (n > 0 && pending == PlenkmcIface::CHOICE_NONE) pending = PlenkmcIface::CHOICE_OPTION1;
    }
    void SaveDone(const char* name) override
    {
        saved.push_back(name);
        TestCard::SaveDone(name);
    }
    void DeleteDone(const char* name) override
    {
        deleted.push_back(name);
        TestCard::DeleteDone(name);
    }
    void Delete(eSaveType type, int slot, bool force) override
    {
        TestCard::Delete(type, slot, force);
        // Noted after the manager's call, because that call decides which name stands in
        // mpFilename.
        if (mOperationSaveType != SAVETYPE_NONE) deleteRequests.push_back(mpFilename);
    }

    PlenkmcIface::MessageChoices pending = PlenkmcIface::CHOICE_NONE;
    std::vector<std::string> shown, saved, deleted, deleteRequests;
};

// The flow's notices of operations that ended (messages and the icon left out).
inline std::vector<std::string> EndNotices(const NotingMemcardFlow& flow)
{
    std::vector<std::string> ends;
    // rfind at position 0 is a prefix test, so a message notice is dropped whatever follows its
    // first word.
    for (const std::string& notice : flow.mNotices)
        if (notice.rfind("OnShowMessage", 0) != 0 && notice != "ShowAutosaveIcon") ends.push_back(notice);
    return ends;
}

class MemcardLibraryTest : public MemcardEntryTest {
protected:
    void SetUp() override
    {
        MemcardEntryTest::SetUp();
        savelib_test::Texts().clear();
        savelib_test::FillPlayerTexts();
        Plenkmc::REVInterface::SetWorkerPacing(Plenkmc::REVInterface::PACING_STEPPED, 3);
        FEMemcardStateManager::sInstance = &flow;
        lib = std::make_unique<LibraryCard>();
        MemcardManager::spInstance = lib.get();
        lib->mCarStableVersionNumber = card.mCarStableVersionNumber;
        lib->mRaceDBVersionNumber = card.mRaceDBVersionNumber;
        lib->InitPlenkmemcard();
    }
    void TearDown() override
    {
        Shutdown();
        MemcardEntryTest::TearDown();
    }
    void Shutdown()
    {
        lib.reset();
        MemcardManager::spInstance = nullptr;
        FEMemcardStateManager::sInstance = nullptr;
        Plenkmc::gNumBannerIcons = 0;
    }
    // Frames until the flow hears an operation end (or `frames` run out).
    void RunUntilNotice(int frames = 600)
    {
        // A notice given before this call is already counted. After a request that was answered at
        // once, the loop would wait for another notice or use up its frames.
        const size_t before = Ends();
        for (int i = 0; i < frames && Ends() == before; ++i) Frame();
    }
    size_t Ends() const { return EndNotices(flow).size(); }
    void Frame()
    {
        lib->Update(16);
        if (lib->pending != PlenkmcIface::CHOICE_NONE) {
            const PlenkmcIface::MessageChoices choice = lib->pending;
            // Cleared before MessageDone, so that a question shown from inside that call keeps its
            // own choice.
            lib->pending = PlenkmcIface::CHOICE_NONE;
            lib->mpIMemcard->MessageDone(choice);
        }
    }
    std::string LastNotice() const
    {
        const std::vector<std::string> ends = EndNotices(flow);
        return ends.empty() ? "" : ends.back();
    }
    void SaveProfiles()
    {
        lib->Save(SAVETYPE_PROFILES, 0);
        RunUntilNotice();
    }
    void LoadProfiles()
    {
        lib->Load(SAVETYPE_PROFILES, 0);
        RunUntilNotice();
    }

    // Members are destroyed in reverse order, so the folder and the flow outlive the card.
    savelib_test::SaveFolder folder;
    NotingMemcardFlow flow;
    std::unique_ptr<LibraryCard> lib;
};

}  // namespace memcard_test
