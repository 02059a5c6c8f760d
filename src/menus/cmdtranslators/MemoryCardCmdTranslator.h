// The "FEMemoryCard" script object: the menu movies' save and load requests.
// It does not talk to the save system: a request goes to the main-menu flow,
// which runs the memory-card flow for it, and the player hears the outcome
// through that flow's messages.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class MemoryCardCmdTranslator : public FytBaseCmdTranslator {
public:
    MemoryCardCmdTranslator() : FytBaseCmdTranslator("FEMemoryCard") {}
    void Initialize() override;

    // "IsMemcardEnabled"(): the global switch, 1 while saving is on.
    static FytValue* sMethod_IsMemcardEnabled(FytValue* self, int numArguments);
    // "MemCardCanSave"(): undefined, always.
    static FytValue* sMethod_MemCardCanSave(FytValue* self, int numArguments);
    // "Save"(saveType, slot) and "Load"(saveType, slot): undefined.
    static FytValue* sMethod_Save(FytValue* self, int numArguments);
    static FytValue* sMethod_Load(FytValue* self, int numArguments);

    // A request of the movies: a save type outside -4 .. 4 is refused, slot -1
    // is slot 0; only an idle main-menu flow takes it.
    static void Request(bool save, int saveType, int slot);

    static inline FytNativeFunction* psMethod_IsMemcardEnabled = nullptr;
    static inline FytNativeFunction* psMethod_MemCardCanSave = nullptr;
    static inline FytNativeFunction* psMethod_Save = nullptr;
    static inline FytNativeFunction* psMethod_Load = nullptr;
};
