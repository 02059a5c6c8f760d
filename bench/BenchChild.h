// What the benchmarks that start child runs share: the build they belong
// to, whether its 32-bit programs run emulated, the demo disc in a folder of
// their own, a child's standard output read back, and the process's memory
// figures.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/DemoDisc.h"

inline std::string BenchReadText(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    return text.str();
}

// The build folder: the benchmarks are build/bench/bench_<name>.
inline std::filesystem::path BenchBuildDir()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// "emulated" when build/run32 starts the 32-bit programs under an emulator, else "native".
inline const char* BenchRunKind()
{
    return BenchReadText(BenchBuildDir() / "run32").find("qemu") != std::string::npos ? "emulated" : "native";
}

// This program as build/run32 starts it, for a child run of its own.
inline std::string BenchSelfCommand()
{
    return (BenchBuildDir() / "run32").string() + " " + std::filesystem::read_symlink("/proc/self/exe").string();
}

// A fresh folder of the benchmark's in the temporary folder, with the demo
// disc made from `sources` in its disc/; false, with a message, when the
// disc cannot be made.
inline bool BenchMakeDemoDisc(const char* bench, const std::string& sources, std::filesystem::path* root)
{
    *root = std::filesystem::temp_directory_path() / (std::string(bench) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(*root);
    if (BuildDemoDiscData(sources, (*root / "disc").string())) return true;
    std::fprintf(stderr, "%s: cannot make the demo disc from %s\n", bench, sources.c_str());
    return false;
}

// A benchmark's start: the demo's sources (its first argument, else the
// demo data) and the disc made from them in a fresh folder of its own; false,
// with a message, when the disc cannot be made.
inline bool BenchStartDemo(const char* bench, int argc, char** argv, std::string* sources,
                           std::filesystem::path* root)
{
    *sources = argc > 1 ? argv[1] : ZYL_DEMO_DATA_DIR;
    return BenchMakeDemoDisc(bench, *sources, root);
}

// A child run leaves as zyl does, once its output is out: the game's
// threads are still at work, so no destructor may tear their state down.
[[noreturn]] inline void BenchLeaveChild(int status)
{
    std::fflush(stdout);
    std::_Exit(status);
}

// Runs `command` (a shell command line) with its standard output into the
// file `out`; `text` gets what it printed. True when it left with status 0.
inline bool BenchRunChild(const std::string& command, const std::filesystem::path& out, std::string* text)
{
    const int status = std::system((command + " > " + out.string()).c_str());
    *text = BenchReadText(out);
    return status == 0;
}

// A figure of /proc/self/status in MiB ("VmHWM" is the peak resident size,
// "VmRSS" the resident size now); -1 when it is not there.
inline double BenchStatusMB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::stod(line.substr(n + 1)) / 1024.0;
    return -1.0;
}
