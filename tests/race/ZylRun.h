// The game program of this build run as a child, as a player starts it, and
// the lines it prints of where a race that did not end stands.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

struct ZylRun {
    int status = -1;
    std::string out;     // standard output
    std::string errors;  // standard error, when it was kept
};

// build/zyl through build/run32 with `arguments`; its standard output goes
// through the file `out`, its standard error through `errors` (nowhere when
// empty).
inline ZylRun RunZyl(const std::string& arguments, const std::filesystem::path& out,
                     const std::filesystem::path& errors = {})
{
    namespace fs = std::filesystem;
    // The test programs are build/tests/test_<folder>.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const std::string command = (build / "run32").string() + " " + (build / "zyl").string() + " " + arguments + " > " +
                                out.string() + " 2> " + (errors.empty() ? std::string("/dev/null") : errors.string());
    ZylRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (auto [path, text] : {std::pair{out, &run.out}, std::pair{errors, &run.errors}}) {
        if (path.empty()) continue;
        std::ifstream f(path);
        std::ostringstream s;
        s << f.rdbuf();
        *text = s.str();
    }
    return run;
}

// The lines a run that stops before the race's end prints of where it stands:
// the simulation's and the race's states, the race clock and the player's car.
inline std::string StateLines(const std::string& out)
{
    std::string state;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("zyl: simulation ", 0) == 0 || line.rfind("zyl: race clock ", 0) == 0 ||
            line.rfind("zyl: player car at ", 0) == 0)
            state += line + "\n";
    return state;
}
