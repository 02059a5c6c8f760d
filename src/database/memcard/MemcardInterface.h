// The save library's front: the one object the game drives the library
// through. Every operation returns at once; the outcome reaches the game's
// IGameInterface from inside Update, on the game's thread.
#pragma once

#include "database/savelib/memcard_interface_types.h"
#include "database/savelib/memcard_system.h"

namespace PlenkmcIface {

class MemcardInterfaceImpl;

class MemcardInterface {
public:
    // Installs the system's allocator as the library's, then makes the one
    // front object on the first call; later calls return that object.
    static MemcardInterface* CreateInstance(Plenkmc::SystemInterface* system, IGameInterface* game, GameInfo* gameInfo);
    // Ends the front, so that no callback reaches a game object that is
    // going away (the memory-card manager's destructor, tests).
    static void DestroyInstance();
    static MemcardInterface* GetInstance() { return spInstance; }
    // "*", the pattern of every entry.
    static const char* GetFilterForAllEntries() { return "*"; }

    void BootupCheck(const BootupCheckParams* params, unsigned long nEntries, const char** entryNames,
                     char16_t* content);
    void Save(const char* entryName, const char* header, const char* body, const SaveInfo* saveInfo,
              const TitleInfo* titleInfo);
    // A title info other than TITLE_ALTERNATE counts as none.
    void Load(const char* entryName, char* header, char* body, const char16_t* contentName, const TitleInfo* titleInfo,
              const char16_t* typeName);
    void Delete(const char* entryName, const char16_t* contentName);
    void FindEntries(const char* entryNamePattern, const TitleInfo* titleInfo);
    void MessageDone(MessageChoices choice);
    void CheckCard(CardId card);
    void SetActiveCard(CardId card);
    void SetAutosave(AutosaveState state, unsigned long nSaveReqs, SaveReq** saveReqs, const char* entryName,
                     CardId card);
    void SetMessage(MessageState state, unsigned long mask);
    MemcardTask Update(unsigned long elapsedTime);
    bool IsResettable() const;

    MemcardInterfaceImpl* mImpl = nullptr;

private:
    MemcardInterface(Plenkmc::SystemInterface* system, IGameInterface* game, GameInfo* gameInfo);
    ~MemcardInterface();
    static inline MemcardInterface* spInstance = nullptr;
};

}  // namespace PlenkmcIface
