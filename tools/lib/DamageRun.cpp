// The demo race on damaged discs: each run a process group of its own, killed
// whole at the time limit, and judged by its status, its result and the
// lines it printed that the run on the good disc did not.
#include "lib/DamageRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Besides this exit status, JudgeDamageRace wants the file named and no assertion banner before it
// calls a run refused.
constexpr int kDataErrorStatus = 2;

// Indexed by the verdict's number and read in order for the table's column heads, so the names
// must stand in the enum's order. The assertion below checks only how many there are.
const char* const kVerdictNames[] = {"refused", "warned", "alike",   "differ", "named-stop",
                                     "abort",   "signal", "unnamed", "hung"};
static_assert(std::size(kVerdictNames) == static_cast<size_t>(DamageVerdict::Count));

std::string ReadText(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, so a run that left no output is
    // judged like one that printed nothing.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Disc paths are compared as the disc reads them: without case, either slash.
std::string Folded(const std::string& text)
{
    std::string folded = text;
    // The cast to unsigned char matters: tolower is undefined for a negative char, which a damaged
    // name in the output may well hold.
    for (char& c : folded) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // An empty text gives no lines at all, so a caller that takes the first line must know the
    // text is not empty.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Lines of the run's standard error that the good run did not print.
std::vector<std::string> NewLines(const RaceRunResult& good, const RaceRunResult& run)
{
    const std::vector<std::string> old = Lines(good.err);
    // Compared as a set: a line the good run printed once is old however often the damaged run
    // repeats it. The new lines keep their printed order, repeats included.
    const std::set<std::string> seen(old.begin(), old.end());
    std::vector<std::string> fresh;
    for (const std::string& line : Lines(run.err))
        if (!line.empty() && seen.count(line) == 0) fresh.push_back(line);
    return fresh;
}

bool NamesFile(const std::vector<std::string>& lines, const std::string& file)
{
    // Both sides are folded, so a message about "global\globalb.bun" names the file
    // "GLOBAL/GLOBALB.BUN". The whole path must appear in one line; the bare file name is not
    // enough.
    const std::string name = Folded(file);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return Folded(line).find(name) != std::string::npos; });
}

}  // namespace

const char* DamageVerdictName(DamageVerdict verdict)
{
    return kVerdictNames[static_cast<int>(verdict)];
}

bool IsDamageFailure(DamageVerdict verdict)
{
    return verdict == DamageVerdict::Abort || verdict == DamageVerdict::Signal || verdict == DamageVerdict::Unnamed ||
           verdict == DamageVerdict::Hung;
}

std::vector<RaceCommand> DamageRoads(const std::string& run32, const std::string& zyl, const std::string& inputDir)
{
    // Each road is copied from the one before and then changed: the front end's takes the programs
    // from the race, and the Japanese one also takes the front end's script and frame count. A
    // field set after a copy does not reach that copy.
    RaceCommand race;
    race.run32 = run32;
    race.zyl = zyl;
    race.input = inputDir + "/demo-race.txt";
    RaceCommand frontEnd = race;
    frontEnd.road = "front end";
    frontEnd.skipFE = false;
    frontEnd.input = inputDir + "/fe-to-race.txt";
    frontEnd.frames = 2700;  // power-on, the menus and the race's first seconds
    RaceCommand japanese = frontEnd;
    japanese.road = "japanese";
    japanese.language = "japanese";
    return {race, frontEnd, japanese};
}

bool DamageRoadReads(const RaceCommand& road, const std::string& file)
{
    const std::string name = Folded(file);
    auto under = [&](std::initializer_list<const char*> folders) {
        // rfind from position 0 matches only at the start, so the folders must be given in lower
        // case with forward slashes, as the folded name has them.
        return std::any_of(folders.begin(), folders.end(), [&](const char* f) { return name.rfind(f, 0) == 0; });
    };
    // The race started directly reads no menu, movie or credit; the front
    // end's road reaches the race's first seconds, whose files the race
    // road tries whole; the sound check's files only the sound check reads.
    if (road.skipFE) return !under({"frontend/", "movies/", "subtitles/", "credits/"});
    if (under({"tracks/", "cars/", "nis/", "sound/check/"})) return false;
    // "TRACKS/DEMO.BUN" has already been turned away here for both front-end roads; what is left
    // the Japanese road takes only with "japanese" somewhere in its path.
    return road.language != "japanese" || name.find("japanese") != std::string::npos;
}

// The command's words are gathered before the fork, and the child only sets up its group and
// streams and becomes run32. The parent polls until the child ends or the time is up, then reads
// both output files back. If the fork fails, the result keeps its defaults, status -1 and no text,
// which is judged Unnamed.
RaceRunResult RunDamageRace(const RaceCommand& command, const std::string& discDir, const std::string& workDir)
{
    RaceRunResult run;
    std::error_code ec;
    fs::create_directories(workDir, ec);
    const std::string outPath = (fs::path(workDir) / "stdout.txt").string();
    const std::string errPath = (fs::path(workDir) / "stderr.txt").string();
    const std::string outDir = (fs::path(workDir) / "out").string();
    const std::string saveDir = (fs::path(workDir) / "save").string();
    const std::string frames = std::to_string(command.frames);
    // The race is judged by what it prints, never by a picture.
    std::vector<std::string> args = {command.run32, command.zyl, "--disc", discDir, "--out", outDir};
    if (command.skipFE) {
        args.push_back("--skip-fe");
    } else {
        // Emptied before each run, so that no save left by an earlier run changes the way through
        // the menus.
        fs::remove_all(saveDir, ec);
        fs::create_directories(saveDir, ec);
        args.insert(args.end(), {"--save", saveDir});
    }
    if (!command.language.empty()) args.insert(args.end(), {"--language", command.language});
    args.insert(args.end(), {"--virtual-clock", "--no-draw", "--verbose", "--frames", frames, "--input", command.input});
    std::vector<const char*> argv;
    // The pointers look into the strings of args, which must not change or grow from here until
    // the exec.
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Parent and child both set the group, since either may run first: the group must exist
        // before the parent signals it, and before the child starts processes of its own.
        setpgid(0, 0);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        // 127 stays below the range read as 128 + a signal, so a run that never started is judged
        // as a stop, not a crash.
        if (out < 0 || err < 0 || in < 0) _exit(127);
        dup2(in, 0), dup2(out, 1), dup2(err, 2);
        execv(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    if (pid < 0) return run;
    setpgid(pid, pid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(command.timeLimit);
    int status = 0;
    for (;;) {
        // Asked before the clock is looked at, so a child that has already ended is not called
        // hung even when the deadline has just passed.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            run.hung = true;
            // The negative number signals the whole group, so the game under run32 dies with it;
            // the wait that follows reaps the child.
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A hung run keeps status -1 and signal 0, so the SIGKILL sent here is not taken for the
    // game's own end.
    if (!run.hung) {
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    }
    run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    const size_t from = run.out.find("race: ");
    // Everything from the first "race: " to the end of the output is kept, so a later line that
    // differs also makes the result differ.
    if (from != std::string::npos) run.result = run.out.substr(from);
    // The front end's road ends where its frames run out: the state reached.
    const size_t reached = run.out.find("zyl: game flow reached");
    // Counts only with a clean exit: a run that reached a state and then stopped keeps an empty
    // result and cannot pass for a finished one.
    if (from == std::string::npos && reached != std::string::npos && run.status == 0)
        run.result = Lines(run.out.substr(reached))[0];
    return run;
}

// The order of the tests decides: hung, then signals, then finished runs, then other stops. Only
// lines new against the good run can name the file, so a path that every run prints proves
// nothing.
DamageVerdict JudgeDamageRace(const RaceRunResult& good, const RaceRunResult& run, const std::string& file)
{
    if (run.hung) return DamageVerdict::Hung;
    const bool named = NamesFile(NewLines(good, run), file);
    const bool banner = run.err.find("Assertion Failed") != std::string::npos;
    // Under emulation a signal of the game may come back as 128 + its number.
    const int signal = run.signal != 0 ? run.signal : (run.status > 128 ? run.status - 128 : 0);
    // Status 134 gives 134 - 128 = 6, SIGABRT, and counts as an abort; 139 gives 11 and is judged
    // as another signal.
    if (signal == SIGABRT) return named ? DamageVerdict::NamedAbort : DamageVerdict::Abort;
    if (signal != 0) return DamageVerdict::Signal;
    if (run.status == 0 && !run.result.empty()) {
        if (named) return DamageVerdict::Warned;
        return run.result == good.result ? DamageVerdict::Alike : DamageVerdict::Differ;
    }
    // Here the run ended with a status other than 0, or with 0 and no result. Status 3 counts as
    // Differ without the file's name and as Warned with it.
    if (!named) return run.status == 3 ? DamageVerdict::Differ : DamageVerdict::Unnamed;
    // With an assertion banner the same status falls through to NamedAbort, as does any other
    // status but 3 once the file is named.
    if (run.status == kDataErrorStatus && !banner) return DamageVerdict::Refused;
    return run.status == 3 ? DamageVerdict::Warned : DamageVerdict::NamedAbort;
}

std::vector<DamageOutcome> RunDamageCampaign(const RaceCommand& command, const std::string& goodDisc,
                                             const RaceRunResult& good, const std::vector<DamageVariant>& variants,
                                             const std::string& workRoot, int jobs,
                                             const std::function<void(const DamageOutcome&)>& done)
{
    return RunDamageCampaign({DamageRoadRun{command, good}}, goodDisc, variants, workRoot, jobs, done);
}

namespace {
// How bad a verdict is, to keep the worst of a variant's roads.
int Severity(DamageVerdict verdict)
{
    // Milder first, and not in the enum's order: Refused is the enum's first but ranks 2 here,
    // above Alike at 0 and Warned at 1.
    static const DamageVerdict kOrder[] = {DamageVerdict::Alike,  DamageVerdict::Warned,     DamageVerdict::Refused,
                                           DamageVerdict::Differ, DamageVerdict::NamedAbort, DamageVerdict::Unnamed,
                                           DamageVerdict::Abort,  DamageVerdict::Signal,     DamageVerdict::Hung};
    return static_cast<int>(std::find(std::begin(kOrder), std::end(kOrder), verdict) - std::begin(kOrder));
}
}  // namespace

std::vector<DamageOutcome> RunDamageCampaign(const std::vector<DamageRoadRun>& roads, const std::string& goodDisc,
                                             const std::vector<DamageVariant>& variants, const std::string& workRoot,
                                             int jobs, const std::function<void(const DamageOutcome&)>& done)
{
    // Sized before the threads start, so each worker writes its own element without a lock and the
    // outcomes keep the variants' order, whichever ends first.
    std::vector<DamageOutcome> outcomes(variants.size());
    std::atomic<size_t> next{0};
    std::mutex report;
    auto worker = [&](int slot) {
        // Taking the number and raising it is one atomic step, so no two workers get the same
        // variant; a worker ends when its number is past the last.
        for (size_t i = next++; i < variants.size(); i = next++) {
            // One folder per worker, not per variant: it is cleared and filled anew each time, so
            // damage never carries over to the next variant.
            const fs::path root = fs::path(workRoot) / ("job" + std::to_string(slot));
            std::error_code ec;
            fs::remove_all(root, ec);
            fs::create_directories(root, ec);
            const fs::path disc = root / "disc";
            fs::copy(goodDisc, disc, fs::copy_options::recursive, ec);
            DamageOutcome& o = outcomes[i];
            o.variant = variants[i];
            // ec holds the copy's error, as each call above resets it. After a failed copy the
            // damage is not tried.
            if (ec || !ApplyDamage(disc.string(), (root / "outside").string(), variants[i])) {
                o.verdict = DamageVerdict::Unnamed;
                o.message = "the variant could not be written";
            } else {
                bool first = true;
                for (const DamageRoadRun& road : roads) {
                    if (!DamageRoadReads(road.command, variants[i].file)) continue;
                    const RaceRunResult run = RunDamageRace(road.command, disc.string(), (root / "run").string());
                    const DamageVerdict verdict = JudgeDamageRace(road.good, run, variants[i].file);
                    // On a tie the earlier road stays. With Warned (1) from the race, Refused (2)
                    // from the front end replaces it, and a second Refused from the Japanese road
                    // does not.
                    if (!first && Severity(verdict) <= Severity(o.verdict)) continue;
                    first = false;
                    o.verdict = verdict;
                    o.road = road.command.road;
                    const std::vector<std::string> fresh = NewLines(road.good, run);
                    // The last new line, as the one nearest the stop; a silent Differ is told by
                    // the first line of its result instead.
                    o.message = fresh.empty() ? "" : fresh.back();
                    if (verdict == DamageVerdict::Differ) o.message = Lines(run.result).empty() ? "" : Lines(run.result)[0];
                }
            }
            fs::remove_all(root, ec);
            // The lock covers only the callback, so the reports come one at a time while other
            // workers go on racing.
            std::lock_guard<std::mutex> lock(report);
            if (done) done(o);
        }
    };
    std::vector<std::thread> threads;
    // Zero or fewer jobs still gives one worker. The threads use this function's locals by
    // reference, so all are joined before it returns.
    for (int j = 0; j < std::max(jobs, 1); ++j) threads.emplace_back(worker, j);
    for (std::thread& t : threads) t.join();
    return outcomes;
}

std::string DamageTable(const std::vector<DamageOutcome>& outcomes)
{
    std::map<std::string, std::vector<int>> rows;
    std::vector<int> total(static_cast<size_t>(DamageVerdict::Count), 0);
    for (const DamageOutcome& o : outcomes) {
        std::vector<int>& row = rows[o.variant.file];
        // A file's first outcome finds an empty row and fills it with zeros; later ones leave the
        // counts as they are.
        row.resize(total.size(), 0);
        ++row[static_cast<size_t>(o.verdict)];
        ++total[static_cast<size_t>(o.verdict)];
    }
    rows["total"] = total;
    std::string table;
    char cell[64];
    std::snprintf(cell, sizeof(cell), "%-28s %8s", "file", "variants");
    table += cell;
    for (const char* name : kVerdictNames) {
        std::snprintf(cell, sizeof(cell), " %10s", name);
        table += cell;
    }
    table += "\n";
    auto line = [&](const std::string& file, const std::vector<int>& row) {
        int sum = 0;
        // Each outcome adds to one column only, so the row's sum is the file's number of variants.
        for (int n : row) sum += n;
        std::snprintf(cell, sizeof(cell), "%-28s %8d", file.c_str(), sum);
        table += cell;
        for (int n : row) {
            std::snprintf(cell, sizeof(cell), " %10d", n);
            table += cell;
        }
        table += "\n";
    };
    for (const auto& [file, row] : rows)
        if (file != "total") line(file, row);
    // Printed apart from the sorted files, so that it stands last whatever their names.
    line("total", total);
    return table;
}
