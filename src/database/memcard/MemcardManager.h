// The game's side of saving: owns the registered savables, builds the bytes
// of each of the fifteen save entries from them, checks and distributes the
// bytes of a loaded entry, and drives the save library, whose callbacks it
// implements and passes on to the front end's memory-card flow. Every
// library outcome is recorded in the replay log and played back from it.
#pragma once

#include "core/crypto/DigitalSig.h"
#include "database/SaveTypes.h"
#include "database/memcard/MemcardEntryFormat.h"
#include "database/memcard/MemcardJoyHelper.h"
#include "database/savelib/memcard_interface_types.h"
#include "database/savelib/memcard_system.h"
#include "platform/input/IUnplugErrorAllowable.h"

class IMemcardSavable;
class IBinaryMemcardSavable;
class MemcardThread;
class MemcardMutex;
namespace PlenkmcIface {
class MemcardInterface;
}

// The answer of a load: the entry was distributed, or why it was refused.
enum eVersionCheckState : int {
    VERSION_CHECK_STATE_OK = 0,
    VERSION_CHECK_STATE_ALL_INVALID = 1,
    VERSION_CHECK_STATE_CARSTABLE_INVALID = 2,
    VERSION_CHECK_STATE_RACEDB_INVALID = 3,
};

// One entry the last search found.
struct MemcardEntry {
    char mFilename[64] = {};
    int mSaveType = SAVETYPE_NONE;  // the type whose prefix begins the name, -1 for none
    unsigned int mTimeCreated = 0;
};

class MemcardManager : public PlenkmcIface::IGameInterface, public IJoyHelper, public IUnplugErrorAllowable {
public:
    using CardStatus = PlenkmcIface::CardStatus;
    using TaskResult = PlenkmcIface::TaskResult;

    // A registration list: savables of one save type and slot, in the order
    // they registered (the order of their records and lines in the entry).
    // The manager never owns them.
    static constexpr int kMaxSavablesPerList = 19;
    template <typename T>
    struct SavableList {
        T* mItems[kMaxSavablesPerList] = {};
        int mCount = 0;
    };
    static constexpr int kMaxSlotsPerType = 6;
    static constexpr int kMaxEntries = 15;
    static constexpr int kNameSize = 64;

    // Appends to list [type][idx]; a null savable, a type or slot out of
    // range or a full list stops the program. The lists outlive any one
    // manager: the profiles register before the manager is made.
    static void AddSavable(IMemcardSavable* pSavable, eSaveType type, unsigned int idx);
    static void AddBinarySavable(IBinaryMemcardSavable* pSavable, eSaveType type, unsigned int idx);
    static const SavableList<IMemcardSavable>& GetSavables(eSaveType type, unsigned int idx);
    static const SavableList<IBinaryMemcardSavable>& GetBinarySavables(eSaveType type, unsigned int idx);
    static void ClearSavables();

    // The singleton: Init makes it once (the console's manager), Get asks
    // for it; Shutdown ends it (the end of a run, tests).
    static MemcardManager* spInstance;
    static void Init();
    static MemcardManager* Get();
    static MemcardManager* CreateInstance();
    static void Shutdown();
    static bool IsMemcardEnabled();
    // Set when a deleted entry was the active profile's; the front end reads it.
    static bool mLastDeleteWasActive;

    MemcardManager();
    MemcardManager(const MemcardManager&) = delete;
    MemcardManager& operator=(const MemcardManager&) = delete;

    // The library's callbacks.
    void ShowMessage(const char16_t* message, unsigned long numOptions, const char16_t** options) override;
    void ClearMessage() override;
    void BootupCheckDone(CardStatus status, PlenkmcIface::BootupCheckResults results) override;
    void SaveCheckDone(TaskResult result, CardStatus status) override;
    void ReturnToMenuScreen(TaskResult result, CardStatus status) override = 0;
    void SaveDone(const char* entryName) override;
    bool ShouldSaveBanner() override;
    PlenkmcIface::TaskStatus LoadReady(const char* entryName, unsigned long headerSize, unsigned long bodySize,
                                       char*& header, char*& body) override;
    void CheckLoadedData(const char* body) override;
    void LoadDone(const char* entryName) override;
    void DeleteDone(const char* entryName) override;
    void ClearEntries() override;
    void FoundEntry(const PlenkmcIface::EntryInfo* entry) override;
    void FindEntriesDone(CardStatus status) override;
    void Retry(CardStatus status) override;
    void Failed(TaskResult result, CardStatus status) override;
    void CardChecked(const PlenkmcIface::CardInfo* info) override;
    void SetAutosaveDone(TaskResult result, CardStatus status, PlenkmcIface::AutosaveState state) override;
    void CardRemoved() override;
    void CardChanged(CardStatus) override {}
    void CardChanged(TaskResult result, CardStatus status) override;

    bool IsUnplugMessageAllowed() override { return !IsCardBusy(); }
    ~MemcardManager() override;

    // The manager's own, the console's manager supplying the abstract ones.
    virtual unsigned int GetMemcardGameTitle() { return 0x0B9B97A1u; }
    virtual int GetMaxFilenameLength() { return 15; }
    virtual bool NeedToEnableAutosave();
    virtual bool IsCardBusy();
    virtual unsigned int GetAutosaveConfirmHash() { return 0; }
    virtual unsigned int GetFirstAutosaveWarningHash() = 0;
    virtual unsigned int GetSecondAutosaveWarningHash() = 0;
    virtual const char* GetSaveTypePrefix(eSaveType type) { return MemcardSaveTypePrefix(type); }
    virtual unsigned int GetNumSavesPerType(eSaveType type) { return ::GetNumSavesPerType(type); }
    virtual void DeleteCurrentActiveProfile();
    virtual void OnStartFlow() {}
    virtual void OnExitFlow();
    virtual void DeleteSaveBuffers();
    virtual void Update(unsigned int elapsedMs);
    virtual void LoadPlenkmcMessages(int language);
    virtual const char16_t* GetPlenkmcMsg(int id);
    virtual void BootupCheck();
    virtual void CheckCard(PlenkmcIface::CardId card);
    virtual void Delete(eSaveType type, int slot, bool force);
    virtual void PretendDelete();
    virtual void FindEntries();
    virtual void FindAllEntries(eSaveType type);
    virtual void Load(eSaveType type, int slot);
    virtual eVersionCheckState LoadData();
    virtual void Save(eSaveType type, int slot);
    virtual void SetActiveCard(PlenkmcIface::CardId card);
    virtual void SetAutosave(PlenkmcIface::AutosaveState state);
    virtual void SetMonitor(PlenkmcIface::MonitorState) {}
    virtual void SetUserIndex(int) {}
    virtual void SetMonitorDone(CardStatus status, PlenkmcIface::MonitorState state);
    virtual void InitPlenkmemcard();
    virtual PlenkmcIface::GameInfo* CreateGameInfo();
    virtual PlenkmcIface::SaveReq** CreateSaveReqs();
    virtual void InitSaveData(eSaveType type, int slot);
    virtual void InitSaveTypeNames();
    virtual void DeleteSaveTypeNames();
    virtual void InitSaveInfo(PlenkmcIface::SaveInfo* info, eSaveType type);
    virtual void DeleteSaveInfo(PlenkmcIface::SaveInfo*& info);
    virtual void DeleteSaveReqs();
    virtual const char* GetSaveTypeName(eSaveType type) { return MemcardSaveTypeName(type); }
    virtual unsigned int GetSaveSize(eSaveType type);
    virtual const char* GetSavePrefix() { return ""; }
    virtual int GetSizeofSaveTypeName() { return 16; }
    virtual bool IsFileCompressionEnabled() { return false; }
    virtual int GetPlenkmcMsgBufferSize() = 0;
    virtual void OnBootupCheckDone(CardStatus status, PlenkmcIface::BootupCheckResults results);
    virtual unsigned int GetConfirmAutosaveOverwriteHash() { return 0; }
    virtual int GetConfirmOverwriteMsgID() { return 0; }
    virtual const char* GetSaveIconFilePath() { return ""; }
    virtual void InitEntryNamePatterns();
    virtual bool IsCurrentActiveProfile(const char* name);
    virtual eVersionCheckState LoadSaveData(eSaveType type, int slot);

    // Builds one entry into the header and save buffers.
    void GenerateSaveData(eSaveType type, int slot);
    // 0 when the body's signature holds, 1 otherwise.
    int CheckLoadedBody(const char* body);
    void InitFilename(const char* name, eSaveType type, bool useName);
    // "GData" for the profiles, the car stable's picture names for the others.
    static const char* GetContentName(eSaveType type, int slot);
    int GetFilenamePrefixLength(eSaveType type);
    const char* GetNonPrefixFilename(eSaveType type);
    const char16_t* GetUnicodeSaveTypeName(eSaveType type);
    static unsigned int GetHeaderSize(eSaveType type);
    unsigned int GetTotalNbOfFiles();
    PlenkmcIface::SaveInfo* CreateSaveInfo(eSaveType type);
    void CreateSaveBuffers();
    void CreateLoadBuffers() { CreateSaveBuffers(); }
    void SortSavables() { mSavablesSorted = true; }
    void InitEntryList();
    void AddMemcardEntry(const PlenkmcIface::EntryInfo* info);
    // The listed entries that are the game's own (of a save type): a file
    // of the player's beside them is listed but is no entry of the save.
    unsigned int GetNumGameEntries() const;
    int GetSaveTypeFromEntryName(const char* name);
    static bool SortMemcardEntries(const MemcardEntry& a, const MemcardEntry& b);
    void InitDeleteScreenName();
    // The storage ids the start-of-game check accepts (the library does not consult them).
    unsigned int GetValidCardIds() const { return 0; }
    void Autosave(bool errorsOnly);
    void RequestAutosave();
    void SetMessage(PlenkmcIface::MessageState state, unsigned int mask);
    void ShowMessages(bool show);
    void ShowAutosaveErrorMsgsOnly();
    const char* GetPlenkmcMsgFilename(int language);
    static const char* StaticGetPlenkmcMsg(int id);
    // What the last refused load was refused for, naming the entry; empty when none was.
    const char* GetLoadError() const { return mLoadError; }

    bool mAutosaveRequested = false;
    MemcardEntry mEntries[kMaxEntries * 2] = {};
    unsigned int mNumEntries = 0;
    bool mAutosaveEnabled = false;
    bool mProfileLoaded = false;
    eSaveType mOperationSaveType = SAVETYPE_NONE;
    bool mOperationWriting = false;
    eSaveType mCurSaveType = SAVETYPE_NONE;
    unsigned int mCurSaveIdx = 0;
    // The versions written into every header; the car stable and the race
    // database each set theirs once while it is 0.
    unsigned int mCarStableVersionNumber = 0;
    unsigned int mRaceDBVersionNumber = 0;
    bool mSavablesSorted = false;
    char16_t* mpPlenkmcMsg = nullptr;
    bool mProfileSaved = false;
    bool mPlenkmemcardInitialized = false;
    bool mForcingDelete = false;
    bool mUsingIngameBuffer = false;
    char* mpHeaderBuffer = nullptr;
    char* mpSaveBuffer = nullptr;
    unsigned int mSaveBufferSize = 0;
    char* mpLastName = nullptr;
    char* mpFilename = nullptr;
    char16_t* mpwFilename = nullptr;
    char16_t* mpGameTitle = nullptr;
    char16_t* mpDeleteScreen = nullptr;
    char16_t* mpSaveTypeNames = nullptr;
    MemcardThread* mpMemcardThread = nullptr;
    MemcardMutex* mpMemcardMutex = nullptr;
    Plenkmc::SystemInterface* mpISystem = nullptr;
    PlenkmcIface::SaveInfo* mpSaveInfo = nullptr;
    PlenkmcIface::TitleInfo* mpTitleInfo = nullptr;
    PlenkmcIface::GameInfo* mpGameInfo = nullptr;
    PlenkmcIface::BootupCheckParams* mpBootupParams = nullptr;
    PlenkmcIface::MemcardInterface* mpIMemcard = nullptr;
    DigitalSig mSaveSigs[NUM_TOTAL_SAVE_TYPES][kMaxSlotsPerType] = {};
    bool mbSaveDataIdentical = false;
    char* mpPlenkmcMsgFile = nullptr;
    int mPlenkmcMsgFileSize = 0;

private:
    void ResetOperation();
    bool NextTypeAndSlot(eSaveType type, int slot);
    bool ContinuePass();
    void FreeNames();
    void RefuseLoad(const char* why);
    bool LoadBinaryRecords(eSaveType type, int slot, char* body, char* end, int binarySize);
    void LoadTextLines(eSaveType type, int slot, char* text, int length);

    char mLoadError[160] = {};
};
