// The "FEMemoryCard" script object: see MemoryCardCmdTranslator.h.
#include "menus/cmdtranslators/MemoryCardCmdTranslator.h"

#include "database/SaveTypes.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "frontend/flows/FEFytMainStateManager.h"

// Passes save and load requests from the movies to the main-menu flow. Save and Load read the same
// two arguments and differ only in the flag they give to Request, which checks the values and the
// flow's state. Both answer undefined whether the request was taken or dropped.
void MemoryCardCmdTranslator::Initialize()
{
    AddScriptMethod<&sMethod_IsMemcardEnabled>(psMethod_IsMemcardEnabled, "IsMemcardEnabled");
    AddScriptMethod<&sMethod_MemCardCanSave>(psMethod_MemCardCanSave, "MemCardCanSave");
    AddScriptMethod<&sMethod_Save>(psMethod_Save, "Save");
    AddScriptMethod<&sMethod_Load>(psMethod_Load, "Load");
}

FytValue* MemoryCardCmdTranslator::sMethod_IsMemcardEnabled(FytValue*, int)
{
    // The switch is passed on as an integer, not as a script boolean.
    return FytValueFactory::CreateInteger(IsMemcardEnabled);
}

FytValue* MemoryCardCmdTranslator::sMethod_MemCardCanSave(FytValue*, int) { return GetUndefinedValue(); }

FytValue* MemoryCardCmdTranslator::sMethod_Save(FytValue*, int)
{
    const int saveType = GetFytInt(GetFytValue(0), nullptr);
    const int slot = GetFytInt(GetFytValue(1), nullptr);
    if (!ArgumentsFailed()) Request(true, saveType, slot);
    return GetUndefinedValue();
}

FytValue* MemoryCardCmdTranslator::sMethod_Load(FytValue*, int)
{
    const int saveType = GetFytInt(GetFytValue(0), nullptr);
    const int slot = GetFytInt(GetFytValue(1), nullptr);
    if (!ArgumentsFailed()) Request(false, saveType, slot);
    return GetUndefinedValue();
}

void MemoryCardCmdTranslator::Request(bool save, int saveType, int slot)
{
    // The value comes from the movie: its fault, reported, not the game's.
    if (saveType < SAVETYPE_MIN || saveType > SAVETYPE_MAX) {
        ReportArgumentFault("Invalid save request value");
        return;
    }
    // Only -1 is replaced; any other slot goes on unchanged.
    if (slot == -1) slot = 0;
    FEFytMainStateManager* menu = FEFytMainStateManager::spInstance;
    // A busy flow drops the request without a report, and nothing queues it for later.
    if (menu == nullptr || menu->mCurState != FEFytMainStateManager::MAIN_STATE_IDLE) return;
    if (save)
        menu->OnSaveRequest(static_cast<eSaveType>(saveType), slot);
    else
        menu->OnLoadRequest(static_cast<eSaveType>(saveType), slot);
}
