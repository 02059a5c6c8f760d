// damage-disc: builds the demo disc, damages its files one variant at a time
// and runs each on the roads that read it (the demo race, the front end's
// road, that road in Japanese), with a time limit and several at once;
// prints a table per file of what came of them, and the variants that went
// wrong. Leaves with 1 when any aborted, hung or stopped without naming its file.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/DamageRun.h"
#include "lib/DamageSample.h"
#include "lib/DemoDisc.h"

namespace fs = std::filesystem;

namespace {

// Goes to stderr for --help as well, where main then leaves with 0; after bad arguments it leaves
// with 2. The defaults for jobs and variants are repeated from main's initial values and have to
// be changed in both places.
void Usage()
{
    std::fprintf(stderr,
                 "usage: damage-disc [--jobs N] [--time-limit S] [--per-kind N] [--file NAME]... [--kind KIND]...\n"
                 "                   [--road NAME]... [--sample] [--list] [--all-lines] [--work DIR]\n"
                 "  --jobs N        races at once (default 3)\n"
                 "  --time-limit S  seconds a race may take before it counts as hung (default 120)\n"
                 "  --per-kind N    variants of each kind for each file at most (default 8)\n"
                 "  --file NAME     only the disc files whose path holds NAME (any case)\n"
                 "  --kind KIND     only this kind of damage\n"
                 "  --road NAME     only this road: race, front-end or japanese (default: all)\n"
                 "  --sample        only the fixed sample, one variant of each kind\n"
                 "  --list          list the variants, run nothing\n"
                 "  --all-lines     print every variant's outcome, not only those that went wrong\n"
                 "  --work DIR      folder for the discs and runs (default: damage/ beside the program)\n");
}

// Finds part anywhere in text, so "front" matches a path holding "FrontEnd". An empty part matches
// every path.
bool Holds(const std::string& text, const std::string& part)
{
    std::string a = text, b = part;
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast first.
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return a.find(b) != std::string::npos;
}

void PrintOutcome(const DamageOutcome& o)
{
    std::printf("%-10s %-24s %-15s %-32s %-10s %s\n", DamageVerdictName(o.verdict), o.variant.file.c_str(),
                DamageKindName(o.variant.kind), o.variant.where.c_str(), o.road.c_str(), o.message.c_str());
    // Flushed line by line so that progress shows during a long campaign even when the output goes
    // to a pipe or a file.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    int jobs = 3, perKind = 8;
    RaceCommand command;
    std::vector<std::string> files;
    std::vector<DamageKind> kinds;
    std::vector<std::string> roadNames;
    bool sample = false, list = false, allLines = false;
    // The program's own folder, read from Linux's /proc, so the runners beside it and the default
    // work folder are found from any current directory.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path();
    fs::path work = build / "damage";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that takes a value matches only when an argument follows. A trailing "--jobs"
        // drops through to the last else and ends with the usage text.
        const bool more = i + 1 < argc;
        if (a == "--jobs" && more)
            jobs = std::atoi(argv[++i]);
        else if (a == "--time-limit" && more)
            command.timeLimit = std::atoi(argv[++i]);
        else if (a == "--per-kind" && more)
            perKind = std::atoi(argv[++i]);
        else if (a == "--file" && more)
            files.push_back(argv[++i]);
        else if (a == "--kind" && more) {
            DamageKind kind;
            // The index moves on before the lookup, so argv[i] in the message below is already the
            // kind's name.
            if (!DamageKindFromName(argv[++i], kind)) {
                std::fprintf(stderr, "damage-disc: no damage kind '%s'\n", argv[i]);
                return 2;
            }
            kinds.push_back(kind);
        } else if (a == "--road" && more)
            roadNames.push_back(argv[++i]);
        else if (a == "--sample")
            sample = true;
        else if (a == "--list")
            list = true;
        else if (a == "--all-lines")
            allLines = true;
        else if (a == "--help") {
            Usage();
            return 0;
        } else if (a == "--work" && more)
            work = argv[++i];
        else {
            Usage();
            return 2;
        }
    }
    // atoi gives 0 for text that is no number, so "--jobs abc" is turned away here too.
    if (jobs < 1 || perKind < 1 || command.timeLimit < 1) {
        Usage();
        return 2;
    }
    std::vector<DamageRoadRun> roads;
    for (RaceCommand road : DamageRoads((build / "run32").string(), (build / "zyl").string(),
                                        std::string(ZYL_DEMO_DATA_DIR) + "/input")) {
        // Road names may hold spaces; "front end" becomes "front-end" so it can be typed as one
        // argument and, later, name a folder.
        std::string name = road.road;
        std::replace(name.begin(), name.end(), ' ', '-');
        // With no --road given, every road stays.
        if (!roadNames.empty() && std::find(roadNames.begin(), roadNames.end(), name) == roadNames.end()) continue;
        road.timeLimit = command.timeLimit;
        roads.push_back({road, {}});
    }
    if (roads.empty()) {
        std::fprintf(stderr, "damage-disc: no road of those names (race, front-end, japanese)\n");
        return 2;
    }

    std::error_code ec;
    // The work folder is emptied at the start of each run, with --list as well, so nothing from an
    // earlier run mixes in. Errors land in ec instead of being thrown.
    fs::remove_all(work, ec);
    const fs::path good = work / "good-disc";
    if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, good.string())) {
        std::fprintf(stderr, "damage-disc: cannot build the demo disc in %s\n", good.c_str());
        return 2;
    }
    std::vector<DamageVariant> variants;
    // The sample ignores --file and --per-kind; --kind still narrows it below.
    if (sample) {
        variants = DamageSample(good.string());
    } else {
        for (const std::string& file : ListDiscFiles(good.string())) {
            // Without --file everything is wanted; with several, one match is enough.
            bool wanted = files.empty();
            for (const std::string& f : files) wanted = wanted || Holds(file, f);
            if (!wanted) continue;
            for (const DamageVariant& v : ListDamageVariants(good.string(), file, perKind)) variants.push_back(v);
        }
    }
    if (!kinds.empty())
        std::erase_if(variants, [&](const DamageVariant& v) {
            return std::find(kinds.begin(), kinds.end(), v.kind) == kinds.end();
        });
    // Listing comes this late because the variants are worked out from the files of the built
    // disc.
    if (list) {
        for (const DamageVariant& v : variants)
            std::printf("%-24s %-15s %s\n", v.file.c_str(), DamageKindName(v.kind), v.where.c_str());
        return 0;
    }

    for (DamageRoadRun& road : roads) {
        std::string name = road.command.road;
        std::replace(name.begin(), name.end(), ' ', '-');
        // One run per road on the undamaged disc comes first; its result stays in road.good and
        // goes to the campaign with the road. Without a proper result here there is nothing to
        // hold the damaged runs against, so the program stops with 2.
        road.good = RunDamageRace(road.command, good.string(), (work / ("good-" + name)).string());
        if (road.good.status != 0 || road.good.result.empty()) {
            std::fprintf(stderr, "damage-disc: the %s on the good disc did not end with its result (status %d)\n%s",
                         road.command.road.c_str(), road.good.status, road.good.err.c_str());
            return 2;
        }
    }
    std::printf("%zu variants on %zu roads, %d at a time, %d s a run at most\n", variants.size(), roads.size(), jobs,
                command.timeLimit);
    std::fflush(stdout);
    const std::vector<DamageOutcome> outcomes = RunDamageCampaign(
        roads, good.string(), variants, (work / "runs").string(), jobs, [&](const DamageOutcome& o) {
            // Refused, Warned and Alike are the outcomes left out of the normal printout. The exit
            // status is decided separately by IsDamageFailure, so a new verdict needs a look in
            // both places.
            const bool wrong = o.verdict != DamageVerdict::Refused && o.verdict != DamageVerdict::Warned &&
                               o.verdict != DamageVerdict::Alike;
            if (allLines || wrong) PrintOutcome(o);
        });
    std::printf("\n%s", DamageTable(outcomes).c_str());
    // 1 means a damaged variant failed, while 2 is kept for bad arguments and setup that did not
    // work.
    for (const DamageOutcome& o : outcomes)
        if (IsDamageFailure(o.verdict)) return 1;
    return 0;
}
