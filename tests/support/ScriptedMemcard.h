// The save manager as the memory-card flow sees it: each request is noted and
// takes the next scripted answer, which reaches the flow when the manager
// updates. While it lives it is the game's save manager.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "database/memcard/WiiMemcardManager.h"
#include "frontend/flows/FEMemcardStateManager.h"

struct ScriptedCard : WiiMemcardManager {
    using Answer = std::function<void(FEMemcardStateManager&)>;
    ScriptedCard() : mSaved(MemcardManager::spInstance) { MemcardManager::spInstance = this; }
    // The manager it stood in for comes back: a front-end manager made later
    // would otherwise make (and leave behind) a card manager of its own.
    ~ScriptedCard() override
    {
        if (MemcardManager::spInstance == this) MemcardManager::spInstance = mSaved;
    }
    void FindAllEntries(eSaveType type) override { Asked("FindAllEntries " + std::to_string(type)); }
    void Save(eSaveType type, int slot) override { Asked("Save " + std::to_string(type) + " " + std::to_string(slot)); }
    void Load(eSaveType type, int slot) override { Asked("Load " + std::to_string(type) + " " + std::to_string(slot)); }
    void Delete(eSaveType type, int slot, bool force) override
    {
        Asked("Delete " + std::to_string(type) + " " + std::to_string(slot) + " " + std::to_string(force));
    }
    void BootupCheck() override { Asked("BootupCheck"); }
    void SetAutosave(PlenkmcIface::AutosaveState state) override { Asked("SetAutosave " + std::to_string(state)); }
    void OnStartFlow() override { ++starts; }
    void OnExitFlow() override { ++exits; }
    void Update(unsigned int) override
    {
        while (!due.empty() && FEMemcardStateManager::sInstance != nullptr) {
            Answer answer = due.front();
            due.pop_front();
            answer(*FEMemcardStateManager::sInstance);
        }
    }
    void Asked(const std::string& what)
    {
        requests.push_back(what);
        if (script.empty()) return;
        due.push_back(script.front());
        script.pop_front();
    }
    std::deque<Answer> script, due;
    std::vector<std::string> requests;
    int starts = 0, exits = 0;
    MemcardManager* mSaved;
};
