// The game program of this build run as a child, as a player starts it, and
// the lines it prints of where a race that did not end stands.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct ZylRun {
    int status = -1;
    std::string out;     // standard output
    std::string errors;  // standard error, when it was kept
};

// The shell command that runs build/zyl through build/run32 with
// `arguments`, its standard output into the file `out` and its standard error
// into `errors` (nowhere when empty).
inline std::string ZylCommand(const std::string& arguments, const std::filesystem::path& out,
                              const std::filesystem::path& errors)
{
    namespace fs = std::filesystem;
    // The test programs are build/tests/test_<folder>.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    return (build / "run32").string() + " " + (build / "zyl").string() + " " + arguments + " > " + out.string() +
           " 2> " + (errors.empty() ? std::string("/dev/null") : errors.string());
}

// The run's outputs once it has left with the wait status `status`.
inline ZylRun ZylRunOutputs(int status, const std::filesystem::path& out, const std::filesystem::path& errors)
{
    ZylRun run;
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

// build/zyl run to its end: see ZylCommand.
inline ZylRun RunZyl(const std::string& arguments, const std::filesystem::path& out,
                     const std::filesystem::path& errors = {})
{
    return ZylRunOutputs(std::system(ZylCommand(arguments, out, errors).c_str()), out, errors);
}

// build/zyl started in the background; the shell hands its process over to
// the program (run32 and the shell both exec), so the id returned is the
// program's own and a signal sent to it reaches the game. 0 when it could not start.
inline pid_t StartZyl(const std::string& arguments, const std::filesystem::path& out,
                      const std::filesystem::path& errors = {})
{
    const std::string command = "exec " + ZylCommand(arguments, out, errors);
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid < 0 ? 0 : pid;
}

// A run started by StartZyl, waited for.
inline ZylRun FinishZyl(pid_t pid, const std::filesystem::path& out, const std::filesystem::path& errors = {})
{
    int status = 0;
    if (pid == 0 || waitpid(pid, &status, 0) != pid) status = -1;
    return ZylRunOutputs(status, out, errors);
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

// zyl's options that dump the pictures shown after the loop frames `frames`
// (ascending, the first frame 0) into `dump` as frame_F.png, drawing only
// the frames before each of them and the rest headless.
inline std::string DumpFramesOptions(const std::filesystem::path& dump, const std::vector<long>& frames)
{
    std::string list;
    for (long frame : frames) list += (list.empty() ? "" : ",") + std::to_string(frame);
    return " --frame-dump " + dump.string() + " --dump-frames " + list;
}

// The lines of `text` that hold `word`.
inline std::vector<std::string> LinesWith(const std::string& text, const std::string& word)
{
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.find(word) != std::string::npos) found.push_back(line);
    return found;
}

// The labels a --verbose run showed with the default "Missing text": zyl
// names each one the first time a screen or the HUD asks for it.
inline std::vector<std::string> MissingTexts(const std::string& errors) { return LinesWith(errors, "shows missing text"); }
