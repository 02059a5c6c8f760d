// The profiles entry with the game's own profiles and car stable: building
// and signing it, loading and checking it, and a whole save through the
// save library into a scratch folder, in milliseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "database/memcard/MemcardInterface.h"
#include "database/memcard/WiiMemcardManager.h"
#include "database/savelib/rev_interface.h"
#include "frontend/FEManager.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "host/nand/NAND.h"
#include "lib/MemcardDiscWriter.h"
#include "platform/PlenkLocale.h"
#include <cstring>
#include <fstream>
#include <sstream>
#include "host/os/OS.h"
#include "platform/PlenkThread.h"

namespace {

// Notes how an operation ended; the card answers the messages.
class BenchFlow : public FEMemcardStateManager {
public:
    BenchFlow() : FEMemcardStateManager(nullptr, MCENTRY_LOAD_PROFILES) {}
    void OnShowMessage(const char16_t*, unsigned long, const char16_t**) override {}
    // The type's number is part of the text, because the whole-save benchmark compares it with
    // "OnSaveDone 4" and so rejects a save of another type.
    void OnSaveDone(eSaveType type) override { ended = "OnSaveDone " + std::to_string(type); }
    void OnLoadDone(eVersionCheckState) override { ended = "OnLoadDone"; }
    void OnDeleteDone(eSaveType) override { ended = "OnDeleteDone"; }
    void OnFailed(TaskResult, CardStatus) override { ended = "OnFailed"; }
    void OnFindEntriesDone(CardStatus) override { ended = "OnFindEntriesDone"; }
    void OnSetAutosaveDone(TaskResult, CardStatus, AutosaveState) override { ended = "OnSetAutosaveDone"; }
    void OnBootupCheckDone(CardStatus, PlenkmcIface::BootupCheckResults) override { ended = "OnBootupCheckDone"; }
    // Empty means the operation is still running. Failures are noted here as well as successes, so
    // a waiting loop stops on either and then looks at which one came.
    std::string ended;
};

// Answers every question the way that lets the save go on.
class BenchCard : public WiiMemcardManager {
public:
    void ShowMessage(const char16_t* message, unsigned long n, const char16_t** options) override
    {
        WiiMemcardManager::ShowMessage(message, n, options);
        answer = PlenkmcIface::CHOICE_NONE;
        // The order is the preference, and the first exact match wins whatever its place among the
        // options. With "Cancel" and "Retry", nothing matches until "Retry" at i = 1, which gives
        // CHOICE_OPTION1 + 1.
        for (const char* want : {"Yes", "OK", "Continue without deleting", "Continue", "Retry"}) {
            for (unsigned long i = 0; i < n && answer == PlenkmcIface::CHOICE_NONE; ++i) {
                std::string text;
                // Each UTF-16 unit is cut down to one char, which is enough to compare with these
                // plain ASCII words. A null option counts as empty text and matches nothing.
                for (const char16_t* c = options[i]; c != nullptr && *c != 0; ++c) text += static_cast<char>(*c);
                if (text == want) answer = static_cast<PlenkmcIface::MessageChoices>(PlenkmcIface::CHOICE_OPTION1 + i);
            }
        }
        // An unknown question gets its first option, so the save does not wait for a reply. A
        // message without options leaves CHOICE_NONE, and no reply is sent.
        if (n > 0 && answer == PlenkmcIface::CHOICE_NONE) answer = PlenkmcIface::CHOICE_OPTION1;
    }
    // Only noted here, not sent from inside ShowMessage: the frame loop passes it to MessageDone
    // after Update has returned, then resets it so that one message gets one reply.
    PlenkmcIface::MessageChoices answer = PlenkmcIface::CHOICE_NONE;
};

// The front-end manager's profiles registered for saving, and a manager.
struct ProfilesBench {
    ProfilesBench()
    {
        // The savables and both instance pointers are static and shared by the benchmarks in this
        // program, so entries left from an earlier bench are dropped before new profiles are set
        // up.
        MemcardManager::ClearSavables();
        fe = std::make_unique<FEManager>();
        FEManager::mInstance = fe.get();
        fe->InitUserProfiles();
        card = std::make_unique<BenchCard>();
        MemcardManager::spInstance = card.get();
        card->mOperationSaveType = SAVETYPE_PROFILES;
    }
    ~ProfilesBench()
    {
        // The card goes before the front-end manager whose profiles it saves, and mInstance is
        // cleared before that manager is freed, so it never points at a dead object.
        card.reset();
        FEManager::mInstance = nullptr;
        fe.reset();
        MemcardManager::ClearSavables();
    }
    std::unique_ptr<FEManager> fe;
    std::unique_ptr<BenchCard> card;
};

void BM_BuildAndSignProfilesEntry(benchmark::State& state)
{
    ProfilesBench bench;
    for (auto _ : state) {
        bench.card->Delete(SAVETYPE_NONE, 0, false);  // never identical: a full build each time
        bench.card->InitSaveData(SAVETYPE_PROFILES, 0);
    }
    state.counters["bytes"] = bench.card->GetSaveSize(SAVETYPE_PROFILES);
}
BENCHMARK(BM_BuildAndSignProfilesEntry)->Unit(benchmark::kMillisecond);

void BM_LoadAndCheckProfilesEntry(benchmark::State& state)
{
    ProfilesBench bench;
    // The entry is built once, outside the timing; each iteration then loads and checks that same
    // data.
    bench.card->InitSaveData(SAVETYPE_PROFILES, 0);
    for (auto _ : state) {
        if (bench.card->LoadSaveData(SAVETYPE_PROFILES, 0) != VERSION_CHECK_STATE_OK) state.SkipWithError("refused");
    }
}
BENCHMARK(BM_LoadAndCheckProfilesEntry)->Unit(benchmark::kMillisecond);

// From the request to the library's SaveDone, the worker stepped three
// passes a frame as on the virtual clock, a new folder each time.
void BM_WholeSaveThroughTheLibrary(benchmark::State& state)
{
    // The worker thread needs the OS's threads.
    OSInit();
    THREAD_init();
    char tmpl[] = "/tmp/zyl-bench-entry-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    NANDHostReset();
    NANDHostSetRoot(dir.c_str());
    // Pacing is chosen before InitPlenkmemcard brings the library up.
    Plenkmc::REVInterface::SetWorkerPacing(Plenkmc::REVInterface::PACING_STEPPED, 3);
    {
        // This inner scope destroys the flow and the card before the folder is removed below.
        ProfilesBench bench;
        BenchFlow flow;
        bench.card->InitPlenkmemcard();
        // The library shows its messages in the demo disc's texts.
        std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/memcard/LOCALE_ENGLISH.txt");
        std::stringstream source;
        source << in.rdbuf();
        std::vector<std::pair<int, std::string>> texts;
        std::string error;
        MemcardDiscWriter::ParseLocaleSource(source.str(), texts, error);
        const std::vector<unsigned char> table = MemcardDiscWriter::BuildLocaleTable(texts);
        // The table is a local vector, so the card gets its own heap copy, and LOCALE_create reads
        // from that copy.
        bench.card->mpPlenkmcMsgFile = new char[table.size()];
        std::memcpy(bench.card->mpPlenkmcMsgFile, table.data(), table.size());
        LOCALE_create(bench.card->mpPlenkmcMsgFile, 1);
        int frames = 0;
        for (auto _ : state) {
            bench.card->Delete(SAVETYPE_NONE, 0, false);
            bench.card->mOperationWriting = false;
            // Must be emptied before Save: the text left by the previous iteration would end the
            // frame loop at once and pass for a finished save.
            flow.ended.clear();
            bench.card->Save(SAVETYPE_PROFILES, 0);
            // The limit of 2000 frames keeps a save that never ends from hanging the benchmark:
            // ended is then still empty and the check below reports an error. The frames counter
            // runs on across iterations, and kAvgIterations turns it into frames per save.
            for (int i = 0; i < 2000 && flow.ended.empty(); ++i, ++frames) {
                bench.card->Update(16);
                if (bench.card->answer != PlenkmcIface::CHOICE_NONE) {
                    bench.card->mpIMemcard->MessageDone(bench.card->answer);
                    bench.card->answer = PlenkmcIface::CHOICE_NONE;
                }
            }
            if (flow.ended != "OnSaveDone 4") state.SkipWithError("no save");
        }
        state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
        // Cleared while flow is still alive, so the static pointer cannot outlast it.
        FEMemcardStateManager::sInstance = nullptr;
    }
    NANDHostReset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WholeSaveThroughTheLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
