// Module banks: adding one (memory, fix-ups, bindings, the runtime timer)
// and its two-phase removal, the timer that interprets every instance, and
// the interpreter itself.
#include <cstdio>
#include <cstring>

#include "audio/qums/Qums.h"
#include "audio/qums/QumsBankCheck.h"
#include "audio/qums/QumsDef.h"
#include "audio/qums/QumsInstance.h"
#include "audio/qums/QumsSamplePlayer.h"
#include "audio/qums/QumsStandardSamplePlayer.h"
#include "core/DataError.h"

namespace Snd9 {

using namespace QumsDef;
using qv::audio::core::Command;
using qv::audio::core::System;

// The runtime plays through its own factory until the product installs one.
static QumsStandardSamplePlayerFactory sStandardFactory;
IQumsSamplePlayerFactory* gQumsSamplePlayerFactory = &sStandardFactory;
IQumsSamplePlayerFactory* gQumsStandardSamplePlayerFactory = &sStandardFactory;
qv::audio::core::PlugIn* gpQumsFxBusSubMix = nullptr;
qv::audio::core::PlugIn* gpMasteringSubMix = nullptr;
// Passes per second the interpreter should reach: CalculateQumsTimerFrequency turns it into the
// longest allowed gap, 1 / 41.6 = about 0.024 s.
float gQumsMinimumUpdateRate = 41.6f;
// Number of system timer calls that make up one interpreter pass.
int32_t gQumsTimerMultiplier = 1;
// Counts down the timer calls left before the next pass; it is reloaded from gQumsTimerMultiplier.
int32_t gQumsTimerSkip = 1;
// Milliseconds between two interpreter passes, not between two timer calls.
float gQumsTimerPeriod = 24.0f;
float gQumsPreviousTimeToNextCall = 0.0f;

SNDQUMS sndqums;
// Handles run from 1 to INT32_MAX and then start again at 1, so 0 and negative values are never
// handed out.
static int32_t sNextBankHandle = 1;

namespace {

constexpr uint32_t kQumsGuid = uint32_t('Q') << 24 | uint32_t('U') << 16 | uint32_t('M') << 8 | 'S';

// ResolveBank hands this callback to the system. It releases the installed factory and, if that
// was not the standard one, puts the standard one back and releases it too. Releasing the standard
// factory makes its next player register the plug-ins again.
void SNDQUMSI_restore(System*, void*, uint32_t)
{
    IQumsSamplePlayerFactory* current = gQumsSamplePlayerFactory;
    if (current) current->Release();
    if (current != gQumsStandardSamplePlayerFactory && gQumsStandardSamplePlayerFactory) {
        gQumsSamplePlayerFactory = gQumsStandardSamplePlayerFactory;
        gQumsStandardSamplePlayerFactory->Release();
    }
}

void SNDQUMSI_timerupdateInterpret(void*, float period)
{
    // A changed period also reloads the skip counter, so the count towards the next pass starts
    // afresh.
    if (period != sndqums.timerPeriod) CalculateQumsTimerFrequency(period);
    // With a multiplier of 4 the counter goes 3, 2, 1 and returns each time; the fourth call
    // reaches 0 and interprets.
    if (--gQumsTimerSkip > 0) return;
    gQumsTimerSkip = gQumsTimerMultiplier;
    for (ListDNode* n = sndqums.timerclientInterpret.phead; n;) {
        // Read before the instance runs, because the instance may be destroyed below and the walk
        // must not need its node after that.
        ListDNode* next = n->pnext;
        // The cast needs the list node to sit at the very start of TIMERCLIENT.
        auto* client = reinterpret_cast<TIMERCLIENT*>(n);
        InterpretModule(client->pclientfn, static_cast<uint8_t*>(client->pclientdata), sndqumsfuncs);
        // A destroy component only marks its instance: it goes now that
        // its code has finished with it.
        if (DESTROYSTATE* doomed = sndqums.pDestroyPending) {
            // Cleared before the next client runs: InterpretModule stops after one component while
            // this is set.
            sndqums.pDestroyPending = nullptr;
            QumsDestroyInstance(doomed->pModule, doomed->pModuleInstance);
        }
        n = next;
    }
}

// Second phase of a removal, run when the command queued by BeginRemoveModuleBank is executed. It
// unlinks the bank, which makes IsModuleBankRemoved return true. Neither phase frees the bank's
// own memory.
uint32_t RemoveModuleBankHandler(Command* command)
{
    auto* c = reinterpret_cast<RemoveModuleBankCommand*>(command);
    for (ModuleBank* b = sndqums.modulebank; b; b = b->ln.pnext) {
        if (b->modulebankhandle != c->moduleBankHandle) continue;
        // A null pprev marks the first bank, so the list head has to move instead of a neighbour's
        // link.
        if (b->ln.pprev) b->ln.pprev->ln.pnext = b->ln.pnext;
        else sndqums.modulebank = b->ln.pnext;
        if (b->ln.pnext) b->ln.pnext->ln.pprev = b->ln.pprev;
        break;
    }
    // One timer serves all banks, so it goes with the last one; ResolveBank adds it again when a
    // bank joins an empty list.
    if (!sndqums.modulebank) System::spInstance->RemoveTimer(&sndqums.timerHandle);
    return sizeof(RemoveModuleBankCommand);
}

// A bank whose removal has begun is still found here until the queued command has run.
ModuleBank* FindBank(int32_t handle)
{
    for (ModuleBank* b = sndqums.modulebank; b; b = b->ln.pnext)
        if (b->modulebankhandle == handle) return b;
    return nullptr;
}

// Links the bank in, turns its offsets into usable pointers and handles, and subscribes its
// modules. Tables are read from the image while results are written to the bank, so a table need
// not lie in the part that was copied.
void ResolveBank(ModuleBank* bank, const uint8_t* image)
{
    System* system = System::spInstance;
    system->Lock();
    system->AddObject(kQumsGuid, nullptr, &SNDQUMSI_restore);
    // Must be taken before the bank is linked, as it decides below whether the timer has to be
    // added.
    const bool wasEmpty = sndqums.modulebank == nullptr;
    bank->ln.pprev = nullptr;
    bank->ln.pnext = sndqums.modulebank;
    if (sndqums.modulebank) sndqums.modulebank->ln.pprev = bank;
    sndqums.modulebank = bank;
    // Zero means the bank is live; BeginRemoveModuleBank sets 1 and refuses a bank that is no
    // longer at 0.
    bank->midibhandle = 0;
    // Function fix-ups are for compiled module code, which never runs here.
    // Pointer fix-ups: the listed words become addresses in the bank.
    int32_t count;
    // The table is a 32-bit count followed by that many 32-bit offsets, so entry 2 lies 12 bytes
    // in. Copying with memcpy asks for no alignment.
    std::memcpy(&count, image + bank->staticdatafixupoffset, 4);
    for (int32_t i = 0; i < count; ++i) {
        uint32_t at;
        std::memcpy(&at, image + bank->staticdatafixupoffset + 4 + 4 * i, 4);
        *At<uintptr_t>(bank, at) += reinterpret_cast<uintptr_t>(bank);
    }
    // Interface fix-ups: a handle whose interface is not registered keeps
    // what the image holds.
    std::memcpy(&count, image + bank->interfaceOffset, 4);
    for (int32_t i = 0; i < count; ++i) {
        InterfaceReference r;
        std::memcpy(&r, image + bank->interfaceOffset + 4 + i * sizeof r, sizeof r);
        // The identifying record stays in the image and is needed just for the lookup; the handle
        // it fills lies in the bank.
        const auto* rec = reinterpret_cast<const InterfaceIdRecord*>(image + r.IDOffset);
        Trel::InterfaceId id{rec->name, rec->systemCrc, rec->interfaceCrc};
        void* handle = At<void>(bank, r.handleOffset);
        // Each type has its own handle class; whatever is neither a global variable nor a class is
        // looked up as a function.
        if (r.type == INTERFACE_GLOBALVARIABLE) static_cast<Trel::GlobalVariableHandle*>(handle)->SetFast(&id);
        else if (r.type == INTERFACE_CLASS) static_cast<Trel::ClassHandle*>(handle)->SetFast(&id);
        else static_cast<Trel::FunctionHandle*>(handle)->SetFast(&id);
    }
    Module* m = At<Module>(bank, bank->moduleoffset);
    for (uint32_t i = 0; i < bank->nummodules; ++i) {
        m->pcode = uint32_t(reinterpret_cast<uintptr_t>(bank) + m->pcode);
        m->pdata = uint32_t(reinterpret_cast<uintptr_t>(bank) + m->pdata);
        m->constructorClient.pClientFunc = &SNDQUMSI_CreateModuleInstanceInterpret;
        m->constructorClient.pClientData = m;
        m->curinstances = 0;
        m->moduleInstance = nullptr;
        // The client is filled in before it is subscribed, and BeginRemoveModuleBank passes the
        // same client to unsubscribe it.
        Trel::Class::SubscribeConstructorFast(&m->classHandle, &m->constructorClient);
        // Gives the player states in the template a way back to their bank, which holds the stream
        // path and offset.
        for (uint32_t p = 0; p < m->numPlayers; ++p)
            At<PLAYERSTATE>(m->Template(), int32_t(m->StateOffsets()[p]))->pModuleBank = bank;
        // Module records vary in length, so the next one is found by size and not by array index.
        m = reinterpret_cast<Module*>(reinterpret_cast<uint8_t*>(m) + m->RecordSize());
    }
    bank->streamfilepath = nullptr;
    // A null or empty path leaves streamfilepath null and the stream offset untouched.
    if (sndqums.pendingStreamPath && sndqums.pendingStreamPath[0]) {
        // The length counts the terminator and the request is rounded up to 16: a 20-character
        // path needs 21 bytes and asks for 32.
        const uint32_t n = uint32_t(std::strlen(sndqums.pendingStreamPath)) + 1;
        auto* copy = static_cast<char*>(system->New2Alloc("QUMS Stream File Path", (n + 15) & ~15u, 16, nullptr, 0));
        // Without the copy the bank plays its RAM samples and no streams.
        if (copy) std::memcpy(copy, sndqums.pendingStreamPath, n);
        bank->streamfilepath = copy;
        bank->streamfileoffset = sndqums.pendingStreamOffset;
    }
    if (wasEmpty)
        system->mTimerManager.AddTimer(&sndqums.timerHandle, &SNDQUMSI_timerupdateInterpret, nullptr, "Qums Modules Int",
                                       qv::audio::core::TIMERSTAGE_BEFORECOMMANDS,
                                       qv::audio::core::TIMERVISIBILITY_SHOWN);
    // The bank holds no code, so no cache needs maintaining on this host.
    system->Unlock();
}

}  // namespace

// Finds how many timer calls fit in the longest allowed gap. With a period of 0.00533 s, four
// calls take 0.0213 s and a fifth would pass 0.024 s, so n is 4 and a pass comes every 21.3 ms.
// The result is at least 1, however long the period. The period must be above zero for the loop to
// end.
void CalculateQumsTimerFrequency(float timerPeriod)
{
    sndqums.timerPeriod = timerPeriod;
    const float limit = 1.0f / gQumsMinimumUpdateRate;
    int32_t n = 1;
    while (float(n + 1) * timerPeriod < limit) ++n;
    gQumsTimerMultiplier = gQumsTimerSkip = n;
    gQumsTimerPeriod = 1000.0f * float(n) * timerPeriod;
}

// Walks a stream of components, each made of a head (function index, routing count), its routings
// and the size of its state. Code and state advance together, so a wrong size would shift every
// later component.
void InterpretModule(const uint8_t* code, uint8_t* states, const QumsComponentFn* functionTable)
{
    while (code[0] != kEndOfCode) {
        const int32_t r = functionTable[code[0]](states);
        const uint32_t routings = code[1];
        const auto* route = reinterpret_cast<const InterpretedRouting*>(code + sizeof(CodeHead));
        for (uint32_t i = 0; i < routings; ++i) {
            // Offsets count from the current component's state, so a routing can feed a later
            // component by pointing past it. An output offset of -1 stands for the function's
            // return value.
            const int32_t value = route[i].outputOffset == -1 ? r : *At<int32_t>(states, route[i].outputOffset);
            *At<int32_t>(states, route[i].inputOffset) = value;
        }
        int32_t size;
        // The size word follows the last routing directly, and the next component's head starts 4
        // bytes after it.
        std::memcpy(&size, route + routings, 4);
        code = reinterpret_cast<const uint8_t*>(route + routings) + 4;
        states += size;
        // A destroyed instance runs no further component.
        if (sndqums.pDestroyPending) break;
    }
}

void GetSampleInfoFromBank(const Snd10SampleBankHeader* sampleBank, int32_t index, const void** sample)
{
    // The offset table follows the header, and its entries count from the start of the header. The
    // index is not checked here, so it must lie within the table.
    const auto* offsets = reinterpret_cast<const uint32_t*>(sampleBank + 1);
    *sample = reinterpret_cast<const uint8_t*>(sampleBank) + offsets[index];
}

namespace Qums {

// First phase of a removal: it stops new instances, destroys the existing ones and queues the
// unlinking. The bank stays in the list until that command runs, so callers poll
// IsModuleBankRemoved.
int32_t BeginRemoveModuleBank(int32_t handle)
{
    System* system = System::spInstance;
    system->Lock();
    ModuleBank* bank = FindBank(handle);
    // A second call for the same bank fails here, so its unlink command is queued once.
    if (!bank || bank->midibhandle) {
        system->Unlock();
        return QUMS_ERR_BADHANDLE;
    }
    Module* m = At<Module>(bank, bank->moduleoffset);
    for (uint32_t i = 0; i < bank->nummodules; ++i) {
        // Unsubscribed first, so that no new instance joins the list while the loop below empties
        // it.
        Trel::Class::UnsubscribeConstructorFast(&m->classHandle, &m->constructorClient);
        while (m->moduleInstance) QumsDestroyInstance(m, m->moduleInstance);
        m = reinterpret_cast<Module*>(reinterpret_cast<uint8_t*>(m) + m->RecordSize());
    }
    if (bank->streamfilepath) system->New2Free(bank->streamfilepath, nullptr);
    bank->streamfilepath = nullptr;
    bank->midibhandle = 1;
    auto* c = static_cast<RemoveModuleBankCommand*>(system->GetCommandSlot(sizeof(RemoveModuleBankCommand)));
    c->head.handler = &RemoveModuleBankHandler;
    c->head.pObject = nullptr;
    c->moduleBankHandle = handle;
    system->Unlock();
    return 0;
}

// Also true for a handle that was never given out.
bool IsModuleBankRemoved(int32_t handle)
{
    return FindBank(handle) == nullptr;
}

// The factory being replaced is not released here.
void SetSamplePlayerFactory(IQumsSamplePlayerFactory* factory) { gQumsSamplePlayerFactory = factory; }
// The standard factory reads this when it creates a player, so voices that already exist keep the
// routing they have.
void SetFxBusSubMix(qv::audio::core::PlugIn* plugIn) { gpQumsFxBusSubMix = plugIn; }
// If this is still null when the standard factory registers its plug-ins, the system's mastering
// submix takes its place.
void SetDrySubMix(qv::audio::core::PlugIn* plugIn) { gpMasteringSubMix = plugIn; }

}  // namespace Qums

// Puts the state back to its starting values by overwriting it. It frees no bank and removes no
// timer; it only forgets them.
void QumsHostReset()
{
    sndqums = SNDQUMS{};
    sNextBankHandle = 1;
    gQumsSamplePlayerFactory = gQumsStandardSamplePlayerFactory = &sStandardFactory;
    QumsStandardSamplePlayerFactory::gQumsPlugInsRegistered = false;
    gpQumsFxBusSubMix = gpMasteringSubMix = nullptr;
    gQumsTimerMultiplier = gQumsTimerSkip = 1;
    gQumsTimerPeriod = 24.0f;
}

}  // namespace Snd9

using namespace Snd9;
using namespace Snd9::QumsDef;

// Checks the image, gives it a handle, places it in memory from the caller's allocator and
// resolves it there. Returns the handle, or an error code if the image is refused or no memory is
// given.
int32_t SNDQUMS_addmodulebank(void* image, const char* streamFilePath, int32_t streamFileOffset,
                              QumsBankAllocFn alloc, uint32_t size, const char* name)
{
    const char* why = nullptr;
    // Comes first because the steps after it follow the image's sizes and offsets without checking
    // them again.
    if (!QumsCheckBank(static_cast<const uint8_t*>(image), size, &why)) {
        std::fprintf(stderr, "zyl: module bank %s refused: %s\n", name ? name : "(unnamed)", why);
        return QUMS_ERR_BADBANK;
    }
    auto* header = static_cast<ModuleBank*>(image);
    const int32_t handle = sNextBankHandle;
    sNextBankHandle = sNextBankHandle == INT32_MAX ? 1 : sNextBankHandle + 1;
    // Written into the image before the copy, so the bank carries the handle wherever it ends up.
    header->modulebankhandle = handle;
    header->pSnd10SampleBankHeader =
        header->sfxbankoffset ? At<Snd10SampleBankHeader>(image, header->sfxbankoffset) : nullptr;
    // The allocator may return the image itself, and the bank is then used in place without
    // copying.
    void* memory = alloc(image, header->residentsize + header->sfxbanksizepadded, header->totalsize);
    if (!memory) return QUMS_ERR_ALLOC;
    auto* bank = static_cast<ModuleBank*>(memory);
    if (memory != image) {
        std::memcpy(memory, image, header->residentsize);
        if (header->sfxbankoffset) {
            std::memcpy(At<void>(memory, header->residentsize), At<void>(image, header->sfxbankoffset),
                        header->sfxbanksizepadded);
            bank->pSnd10SampleBankHeader = At<Snd10SampleBankHeader>(memory, header->sfxbankoffset);
        }
    }
    // ResolveBank takes the path from here and makes its own copy, so the caller's string need
    // only last until this function returns.
    sndqums.pendingStreamPath = streamFilePath;
    sndqums.pendingStreamOffset = streamFileOffset;
    ResolveBank(bank, static_cast<const uint8_t*>(image));
    sndqums.pendingStreamPath = nullptr;
    return handle;
}
