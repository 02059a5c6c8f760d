// The current language and the loading of its files and font textures.
#include "frontend/localization/LanguageFiles.h"

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "database/memcard/MemcardManager.h"
#include "devlink/MoskInterface.h"
#include "frontend/cFEng.h"
#include "main/GameFlowManager.h"
#include "main/ResourceFile.h"
#include "platform/gamefile/bFile.h"
#include "platform/startup/ConsoleShell.h"
#include "render/TexturePackLoader.h"

// Keeps one current language and holds its text files and font textures to what the game's state
// needs. SetCurrentLanguage drives a change: it unloads the old language, switches, loads the new
// one and then tells the parts that show or log it. LoadLanguageResources does the work from flags
// that say what is wanted. There is one place for the global texts and one for the local texts,
// which the front end and the race share, so one local file must go before the other can come.
ResourceFile* pLanguageResourceFiles[2] = {nullptr, nullptr};
// Tells which texts fill the local place, the front end's or the race's, and means something only
// while that place is not null.
bool FrontendRecordsLoaded = false;

namespace {
eLanguages CurrentLanguage = eLANGUAGE_NONE;
const char kLanguageTexturePack[] = "LANGUAGES\\LANGUAGETEXTURES.BIN";

// A font group's textures, loaded or unloaded as the group is wanted.
void UpdateFontGroup(unsigned int* textures, int& loaded, bool wanted)
{
    // The flag pairs each load with one unload: asking for a group that is already in the wanted
    // state does nothing.
    if (wanted && !loaded) {
        eLoadStreamingTexture(textures, 8, nullptr, nullptr, _kCategoryIndex_FE, 1);
        loaded = 1;
    } else if (!wanted && loaded) {
        eUnloadStreamingTexture(textures, 8);
        loaded = 0;
    }
}
}  // namespace

eLanguages GetCurrentLanguage() { return CurrentLanguage; }
// Sets the variable alone and loads nothing. A later SetCurrentLanguage with the same language
// returns at once, so it loads nothing either.
void LocalizationHostSetLanguage(eLanguages language) { CurrentLanguage = language; }

void LocalizationHostReset()
{
    // A test may have unloaded every resource file itself: only files still
    // listed are unloaded here.
    for (ResourceFile*& file : pLanguageResourceFiles) {
        // The pointers are only compared, never followed, since the file may already be gone.
        bool listed = false;
        for (ResourceFile* f = ResourceFileList.GetHead(); f != ResourceFileList.EndOfList(); f = f->GetNext())
            listed |= f == file;
        if (listed) UnloadResourceFile(file);
        file = nullptr;
    }
    for (int language = 0; language < eLANGUAGE_MAX; ++language)
        if (LanguageInfo* info = GetLanguageInfo(static_cast<eLanguages>(language))) {
            info->pFontNameInfo->GlobalFontsLoaded = 0;
            info->pFontNameInfo->InGameFontsLoaded = 0;
            info->pFontNameInfo->FrontendFontsLoaded = 0;
        }
    CurrentLanguage = eLANGUAGE_NONE;
}

void InitLocalization()
{
    eLoadStreamingTexturePack(kLanguageTexturePack, nullptr, nullptr, _kCategoryIndex_FE, 1);
    eWaitForStreamingTexturePackLoading(kLanguageTexturePack);
}

void LoadCurrentLanguage() { SetCurrentLanguage(GC_GetOSLanguage()); }

void SetCurrentLanguage(eLanguages language)
{
    if (language == CurrentLanguage) return;
    // This must come before the switch: LoadLanguageResources finds the files and fonts to drop
    // through CurrentLanguage.
    if (CurrentLanguage != eLANGUAGE_NONE) LoadLanguageResources(false, false, false, false);
    CurrentLanguage = language;
    if (language != eLANGUAGE_NONE) {
        const GameFlowState state = TheGameFlowManager.GetState();
        // The state picks the local texts: a race asks for global and in-game, the front end for
        // global and front end, and any other state for global alone.
        LoadLanguageResources(true, state == GAMEFLOW_STATE_IN_FRONTEND, state == GAMEFLOW_STATE_RACING, true);
        if (const LanguageInfo* info = GetLanguageInfo(language)) {
            const bLocaleInfo* locale = info->pbPrintfLocaleInfo;
            bPrintfSetLocaleInfo(locale->DecimalPoint, locale->ThousandsSeparator, locale->GroupingSize);
        }
        // Called after the load, so that packages marked dirty find the new texts, and after the
        // switch, since it reads CurrentLanguage and not its argument.
        LanguageHasChanged(language);
    }
    if (MemcardManager::spInstance != nullptr) MemcardManager::spInstance->LoadPlenkmcMessages(CurrentLanguage);
    if (Mosk::MoskInterface::IsConnected()) {
        if (Mosk::TelemetryPlugin* telemetry = Mosk::MoskInterface::GetTelemetryPlugin()) {
            telemetry->SetState("Language", GetLanguageName(CurrentLanguage));
            telemetry->LogAsset("LANGUAGE", GetLanguageName(CurrentLanguage), nullptr, 1);
        }
    }
}

void LanguageHasChanged(eLanguages)
{
    // English sets 0 and every other language 1, overwriting the value that was there at each
    // change.
    DALManager::Get().SetInt(DALManager::kMetricUnits, CurrentLanguage == eLANGUAGE_ENGLISH ? 0 : 1);
    if (cFEng::Get() != nullptr) cFEng::Get()->MakeLoadedPackagesDirty();
}

// Each of the first three flags says what should be loaded when the call ends, so false unloads.
// All unloading comes before any loading, which frees the shared local place for the next file.
void LoadLanguageResources(bool global, bool frontend, bool ingame, bool wait)
{
    LanguageInfo* info = GetLanguageInfo(CurrentLanguage);
    bAssert(info);
    // The language's global texts are the disc's: a language cannot be shown without them.
    if (!bFileExists(info->GlobalResourceFilename))
        bDataError(info->GlobalResourceFilename, nullptr, "the language's global texts are missing or cannot be read");
    if (!global) UnloadLanguageGlobalResourceFile();
    // Going from the front end to a race, FrontendRecordsLoaded is true and `frontend` false, so
    // the front end's texts go and the in-game ones can load below. Texts still wanted stay as
    // they are.
    if (pLanguageResourceFiles[LOCAL_LANGUAGE_RESOURCE] != nullptr &&
        ((FrontendRecordsLoaded && !frontend) || (!FrontendRecordsLoaded && !ingame)))
        UnloadLanguageLocalResourceFile();
    FontNameInfo* fonts = info->pFontNameInfo;
    if (!global) UpdateFontGroup(fonts->GlobalFonts, fonts->GlobalFontsLoaded, false);
    if (!frontend) UpdateFontGroup(fonts->FrontendFonts, fonts->FrontendFontsLoaded, false);
    if (!ingame) UpdateFontGroup(fonts->InGameFonts, fonts->InGameFontsLoaded, false);
    if (global && pLanguageResourceFiles[GLOBAL_LANGUAGE_RESOURCE] == nullptr)
        LoadLanguageGlobalResourceFile(info, wait);
    // Unlike the global file, a local one may be missing: the place then stays null and the game
    // goes on.
    if (frontend && pLanguageResourceFiles[LOCAL_LANGUAGE_RESOURCE] == nullptr &&
        bFileExists(info->FrontendResourceFilename)) {
        LoadLanguageLocalResourceFile(info->FrontendResourceFilename, wait);
        FrontendRecordsLoaded = true;
    }
    // If both local flags are set, the front end's file has just filled the place and this one is
    // passed over, unless the front end's file was missing.
    if (ingame && pLanguageResourceFiles[LOCAL_LANGUAGE_RESOURCE] == nullptr &&
        bFileExists(info->IngameResourceFilename)) {
        LoadLanguageLocalResourceFile(info->IngameResourceFilename, wait);
        FrontendRecordsLoaded = false;
    }
    if (global) UpdateFontGroup(fonts->GlobalFonts, fonts->GlobalFontsLoaded, true);
    if (frontend) UpdateFontGroup(fonts->FrontendFonts, fonts->FrontendFontsLoaded, true);
    if (ingame) UpdateFontGroup(fonts->InGameFonts, fonts->InGameFontsLoaded, true);
    if (wait) eWaitForStreamingTexturePackLoading(kLanguageTexturePack);
}

ResourceFile* LoadLanguageResourceFile(const char* name, bool wait)
{
    bAssert(bFileExists(name));
    ResourceFile* file = CreateResourceFile(name, RESOURCE_FILE_LANGUAGE, 1, _kCategoryIndex_FE, 0x80, 0, 0, 0);
    file->BeginLoading(nullptr, nullptr);
    // Without the wait, the file is returned while it may still be loading, so its texts may not
    // be there yet.
    if (wait) WaitForResourceLoadingComplete();
    return file;
}

void LoadLanguageGlobalResourceFile(LanguageInfo* info, bool wait)
{
    // Writing over a file still held here would lose the pointer needed to unload it.
    bAssert(!pLanguageResourceFiles[GLOBAL_LANGUAGE_RESOURCE]);
    pLanguageResourceFiles[GLOBAL_LANGUAGE_RESOURCE] = LoadLanguageResourceFile(info->GlobalResourceFilename, wait);
}

void LoadLanguageLocalResourceFile(const char* name, bool wait)
{
    bAssert(!pLanguageResourceFiles[LOCAL_LANGUAGE_RESOURCE]);
    pLanguageResourceFiles[LOCAL_LANGUAGE_RESOURCE] = LoadLanguageResourceFile(name, wait);
}

void UnloadLanguageGlobalResourceFile()
{
    UnloadResourceFile(pLanguageResourceFiles[GLOBAL_LANGUAGE_RESOURCE]);
    // Null marks the place as free; otherwise LoadLanguageResources would take the file as loaded
    // and skip the next load.
    pLanguageResourceFiles[GLOBAL_LANGUAGE_RESOURCE] = nullptr;
}

void UnloadLanguageLocalResourceFile()
{
    UnloadResourceFile(pLanguageResourceFiles[LOCAL_LANGUAGE_RESOURCE]);
    pLanguageResourceFiles[LOCAL_LANGUAGE_RESOURCE] = nullptr;
}

void LanguageChangerCallback(int direction)
{
    // A direction of 0 steps back, just as a negative one does.
    const int step = direction > 0 ? 1 : -1;
    int language = CurrentLanguage;
    for (;;) {
        language += step;
        if (language > eLANGUAGE_LABELS) language = 0;
        if (language < 0) language = eLANGUAGE_MAX;
        // Back at the starting language, no other one had its global file, so nothing changes.
        if (language == CurrentLanguage) return;
        const LanguageInfo* info = GetLanguageInfo(static_cast<eLanguages>(language));
        // The file is looked for here because LoadLanguageResources stops with a data error when
        // it is missing.
        if (info != nullptr && bFileExists(info->GlobalResourceFilename)) break;
    }
    SetCurrentLanguage(static_cast<eLanguages>(language));
}
