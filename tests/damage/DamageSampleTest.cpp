// The damage campaign's fixed sample, run as CI runs it: twenty damaged
// copies of the demo disc, one of each kind of damage, each raced with a time
// limit. Every one must race with a warning naming the damaged file (or as on
// the good disc) or stop with the data error naming it; none may abort, hang,
// die of a signal or stop without naming its file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "lib/DamageRun.h"
#include "lib/DamageSample.h"
#include "lib/DemoDisc.h"

namespace fs = std::filesystem;

namespace {

TEST(DamageJudge, RunsAreJudgedByStatusResultAndTheLinesThatNameTheFile)
{
    RaceRunResult good;
    good.status = 0;
    good.result = "race: 10 simulation ticks\ndigest 1234ABCD\n";
    good.err = "memory banner\nloading GLOBAL\\GLOBALB.BUN\n";
    const std::string file = "GLOBAL/GLOBALB.BUN";
    struct Case {
        const char* what;
        int status, signal;
        bool hung;
        const char* err;
        const char* result;
        DamageVerdict verdict;
    } cases[] = {
        {"data error naming the file", 2, 0, false, "Data error: GLOBAL\\GLOBALB.BUN chunk 0x00034201: bad\n", "",
         DamageVerdict::Refused},
        {"same name in another case and slash", 2, 0, false, "global/globalb.bun: bad\n", "", DamageVerdict::Refused},
        {"status 2 without the name", 2, 0, false, "something is wrong\n", "", DamageVerdict::Unnamed},
        {"a line the good run printed too names nothing new", 2, 0, false, "loading GLOBAL\\GLOBALB.BUN\n", "",
         DamageVerdict::Unnamed},
        {"banner naming the file, then the abort", -1, SIGABRT, false,
         "**** Assertion Failed! bundle GLOBAL\\GLOBALB.BUN: no loader\n", "", DamageVerdict::NamedAbort},
        {"abort under emulation, unnamed", 134, 0, false, "**** Assertion Failed! mNullSpec!=NULL\n", "",
         DamageVerdict::Abort},
        {"memory fault", -1, SIGSEGV, false, "", "", DamageVerdict::Signal},
        {"time limit", -1, 0, true, "", "", DamageVerdict::Hung},
        {"raced with a warning", 0, 0, false, "WARNING: GLOBAL\\GLOBALB.BUN chunk refused\n",
         "race: 11 simulation ticks\ndigest 00000000\n", DamageVerdict::Warned},
        {"raced alike", 0, 0, false, "", "race: 10 simulation ticks\ndigest 1234ABCD\n", DamageVerdict::Alike},
        {"raced otherwise", 0, 0, false, "", "race: 10 simulation ticks\ndigest 00000000\n", DamageVerdict::Differ},
        {"race did not end", 3, 0, false, "", "", DamageVerdict::Differ},
    };
    for (const Case& c : cases) {
        RaceRunResult run;
        run.status = c.status, run.signal = c.signal, run.hung = c.hung, run.err = c.err, run.result = c.result;
        EXPECT_EQ(DamageVerdictName(JudgeDamageRace(good, run, file)), std::string(DamageVerdictName(c.verdict)))
            << c.what;
    }
}

TEST(DamageSample, EveryVariantRacesWithANamedWarningOrStopsNamingItsFile)
{
    const fs::path root = fs::path(testing::TempDir()) / ("damage_sample_" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path disc = root / "good-disc";
    ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, disc.string()));

    // One of each kind.
    const std::vector<DamageVariant> sample = DamageSample(disc.string());
    std::set<DamageKind> kinds;
    for (const DamageVariant& v : sample) kinds.insert(v.kind);
    ASSERT_EQ(sample.size(), static_cast<size_t>(DamageKind::Count));
    ASSERT_EQ(kinds.size(), sample.size());

    // This test program is build/tests/test_damage.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    RaceCommand command;
    command.run32 = (build / "run32").string();
    command.zyl = (build / "zyl").string();
    command.input = std::string(ZYL_DEMO_DATA_DIR) + "/input/demo-race.txt";
    // The race's first four seconds: its files are loaded and it is under
    // way. A run goes on well past its frames only when it hangs; the limit
    // leaves room for an instrumented or emulated run on a busy machine.
    command.frames = 240;
    command.timeLimit = 600;
    const RaceRunResult good = RunDamageRace(command, disc.string(), (root / "good-run").string());
    ASSERT_EQ(good.status, 3) << good.err;  // the race goes on past the frames
    ASSERT_NE(good.out.find("zyl: race did not end\n"), std::string::npos) << good.out;

    const std::vector<DamageOutcome> outcomes =
        RunDamageCampaign(command, disc.string(), good, sample, (root / "runs").string(), 2, nullptr);
    for (const DamageOutcome& o : outcomes)
        EXPECT_FALSE(IsDamageFailure(o.verdict))
            << DamageVerdictName(o.verdict) << ": " << o.variant.file << " " << DamageKindName(o.variant.kind) << " "
            << o.variant.where << ": " << o.message;
    fs::remove_all(root);
}

}  // namespace
