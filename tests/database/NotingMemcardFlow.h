// A memory-card flow that only notes the save manager's reports, one line
// each ("OnSaveDone 4"), so that the manager's tests see what reached the flow.
#pragma once

#include <string>
#include <vector>

#include "database/memcard/MemcardManager.h"
#include "frontend/flows/FEMemcardStateManager.h"

namespace memcard_test {

// Turns each overridden report of the save manager into one line of text and appends it to a
// public list, in the order the calls arrive. A test drives the manager, then compares or clears
// that list. No override calls its base version, so the flow takes no step of its own in answer to
// a report.
class NotingMemcardFlow : public FEMemcardStateManager {
public:
    NotingMemcardFlow() : FEMemcardStateManager(nullptr, MCENTRY_LOAD_PROFILES) {}
    void OnShowMessage(const char16_t*, unsigned long n, const char16_t**) override { Note("OnShowMessage", n); }
    void OnBootupCheckDone(CardStatus status, PlenkmcIface::BootupCheckResults results) override
    {
        // Of the results only mEntryFound is noted, after the status.
        Note("OnBootupCheckDone", status, results.mEntryFound);
    }
    void OnSaveDone(eSaveType type) override { Note("OnSaveDone", type); }
    void OnLoadDone(eVersionCheckState state) override { Note("OnLoadDone", state); }
    void OnDeleteDone(eSaveType type) override { Note("OnDeleteDone", type); }
    void OnFindEntriesDone(CardStatus status) override { Note("OnFindEntriesDone", status); }
    void OnFailed(TaskResult result, CardStatus status) override { Note("OnFailed", result, status); }
    void OnSetAutosaveDone(TaskResult result, CardStatus status, AutosaveState state) override
    {
        Note("OnSetAutosaveDone", result, status, state);
    }
    void OnCardChanged(TaskResult result, CardStatus status) override { Note("OnCardChanged", result, status); }
    void OnSetMonitorDone(CardStatus status, MonitorState state) override { Note("OnSetMonitorDone", status, state); }

    std::vector<std::string> mNotices;

private:
    template <typename... Values>
    void Note(const char* what, Values... values)
    {
        // Values are widened to long long and appended after a space each, so enums and flags
        // appear as numbers: a type of 4 gives "OnSaveDone 4", and true gives 1.
        std::string line = what;
        ((line += " " + std::to_string(static_cast<long long>(values))), ...);
        mNotices.push_back(line);
    }
};

}  // namespace memcard_test
