// Parsing of the game program's command line.
#include "host/main/HostOptions.h"

#include "host/sc/SC.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// Turns the command line into a HostOptions record, or into one error message. HostParseOptions
// resets the record, walks the arguments once from left to right, then checks combinations and
// fills in the default folders, so the order of different options does not matter. Numeric values
// pass through WholeNumber and language names through the kLanguages table. The usage text spells
// out defaults, limits and names by hand, so a change to the parser needs the same change here.
const char* HostUsage()
{
    return "usage: zyl [--disc DIR] [--save DIR] [--out DIR] [--frames N] [--input FILE] [--skip-fe] [--virtual-clock]\n"
           "           [--debug-keyboard] [--capture-joylog | --replay-joylog] [--aspect 4:3|16:9] [--language NAME]\n"
           "           [--tv ntsc|pal|eurgb60] [--progressive] [--window] [--screenshot FILE]\n"
           "           [--frame-dump DIR [--dump-frames N,N,...]] [--headless] [--no-draw] [--raster-workers N]\n"
           "           [--audio-out FILE] [--devlink PORT]\n"
           "           [--verbose] [--help]\n"
           "  --disc DIR        the game disc folder (default: the demo disc beside the program)\n"
           "  --save DIR        folder for save files (default: save/ beside the disc)\n"
           "  --out DIR         folder for development output files (default: out/ beside the disc)\n"
           "  --frames N        run N frames, then leave with status 0\n"
           "  --input FILE      play an input script (host/input/README.md) instead of SDL2's devices\n"
           "  --skip-fe         start the race directly, without the front end; print its result when it ends\n"
           "                    (status 0), or \"race did not end\" when --frames runs out first (status 3)\n"
           "  --virtual-clock   every frame is 1/60 s of game time, run as fast as the host can: two runs alike\n"
           "  --debug-keyboard  turn on the debug keys of the USB keyboard (cheats included)\n"
           "  --capture-joylog  record the run's replay log as CaptureJoylog.jlg in the output folder\n"
           "  --replay-joylog   play back ReplayJoylog.jlg of the output folder\n"
           "  --aspect 4:3|16:9 the console's aspect-ratio setting (default 4:3)\n"
           "  --language NAME   the console's language: english (default), french, german, italian, spanish,\n"
           "                    dutch or japanese; a disc plays those of its region (the European disc\n"
           "                    the European ones, the demo disc Japanese) and English for the rest\n"
           "  --tv FORMAT       the TV format: ntsc (default), pal (50 Hz) or eurgb60 (PAL at 60 Hz)\n"
           "  --progressive     progressive scan, with a cable that carries it\n"
           "  --window          show the picture in a window (needs SDL2 and a display; else runs without one)\n"
           "  --screenshot FILE write the last frame shown as a PNG file at exit\n"
           "  --frame-dump DIR  write every frame shown as DIR/frame_000000.png, frame_000001.png, ...\n"
           "  --dump-frames N,N,...  with --frame-dump: only the picture shown after each of these frames\n"
           "                    of the run (ascending, at most 64), as DIR/frame_N.png; the others are\n"
           "                    drawn headless but the few frames before each\n"
           "  --headless        draw only what the game itself reads back (peeks, the sun's depths), not\n"
           "                    the frames shown\n"
           "  --no-draw         draw nothing at all (for runs that check the simulation and the sound and\n"
           "                    look at no picture): the same race and sound as a drawn run\n"
           "  --raster-workers N the rasteriser's threads, 1 to 64 (default: one a core); the picture is the\n"
           "                    same for any number\n"
           "  --audio-out FILE  write the sound as a WAV file (16-bit stereo, 32,000 Hz) instead of playing it\n"
           "  --devlink PORT    connect the developer link to a PC tool on this machine (127.0.0.1:PORT);\n"
           "                    the disc must also hold the marker file Bqlr.txt\n"
           "  --verbose         print the game's debug reports on standard error\n"
           "  --help            print this text\n";
}

namespace {
// --language's names of the console's languages.
const struct {
    // Matched exactly, lower case included. The table serves both directions: name to setting in
    // HostParseOptions, setting to name in HostLanguageName.
    const char* name;
    int language;
} kLanguages[] = {{"english", SC_LANG_ENGLISH}, {"french", SC_LANG_FRENCH},   {"german", SC_LANG_GERMAN},
                  {"italian", SC_LANG_ITALIAN}, {"spanish", SC_LANG_SPANISH}, {"dutch", SC_LANG_DUTCH},
                  {"japanese", SC_LANG_JAPANESE}};

// A whole number in decimal digits alone (a minus sign first where `lo` is
// negative), from `lo` to `hi`: no blanks, no plus sign, nothing after it.
bool WholeNumber(const char* v, long lo, long hi, long* n)
{
    // Steps over a minus sign only where negative values are allowed. With `lo` at -1, "-1" is
    // tested from its "1", and a lone "-" fails on the terminator.
    const char* digits = v + (lo < 0 && *v == '-');
    // strtol itself would skip leading blanks and accept a plus sign, so the first character is
    // tested before it runs.
    if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
    char* end = nullptr;
    errno = 0;
    *n = std::strtol(v, &end, 10);
    // strtol returns the nearest limit on overflow, which a `hi` of LONG_MAX would let through;
    // errno is what rejects it. The test for the terminator refuses "12x", where `end` stops at
    // the x.
    return errno == 0 && *end == '\0' && *n >= lo && *n <= hi;
}
}  // namespace

const char* HostLanguageName(int language)
{
    for (const auto& l : kLanguages)
        if (l.language == language) return l.name;
    return "unknown";
}

// Returns true with `out` complete, or false with `error` set and `out` filled only as far as
// parsing got. `error` is not touched on success. A repeated option that takes a value replaces
// the earlier value.
bool HostParseOptions(int argc, char** argv, const std::string& defaultDisc, HostOptions* out, std::string* error)
{
    *out = HostOptions();
    out->discDir = defaultDisc;
    // These remember whether a folder was named, because its default depends on the final --disc,
    // which may come later on the line.
    bool saveGiven = false;
    bool outGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Fetches the argument after the option and moves `i` onto it, so the loop does not read
        // it as an option. An empty value is refused, which lets the checks below take an empty
        // string as "not given". A leading dash is accepted, as --drive-status -1 needs.
        auto value = [&](const char** v) -> bool {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                *error = std::string(arg) + " needs a value";
                return false;
            }
            *v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            // Parsing goes on after --help, so a bad argument later on the line still makes the
            // call fail.
            out->help = true;
        } else if (!std::strcmp(arg, "--disc")) {
            if (!value(&v)) return false;
            out->discDir = v;
        } else if (!std::strcmp(arg, "--save")) {
            if (!value(&v)) return false;
            out->saveDir = v;
            saveGiven = true;
        } else if (!std::strcmp(arg, "--out")) {
            if (!value(&v)) return false;
            out->outDir = v;
            outGiven = true;
        } else if (!std::strcmp(arg, "--audio-out")) {
            if (!value(&v)) return false;
            out->audioOut = v;
        } else if (!std::strcmp(arg, "--input")) {
            if (!value(&v)) return false;
            out->inputScript = v;
        } else if (!std::strcmp(arg, "--drive-status")) {
            // A debug option: forces the disc drive into a state (5 cover
            // open, 4 no disc, 6 wrong disc, 11 retry, -1 fatal) to show the
            // disc-error screens.
            if (!value(&v)) return false;
            long n = 0;
            // The whole range is accepted, including numbers between the states listed above.
            if (!WholeNumber(v, -1, 11, &n)) {
                *error = std::string("--drive-status takes a drive state from -1 to 11, not '") + v + "'";
                return false;
            }
            out->driveStatus = static_cast<int>(n);
        } else if (!std::strcmp(arg, "--skip-fe")) {
            out->skipFE = true;
        } else if (!std::strcmp(arg, "--virtual-clock")) {
            out->virtualClock = true;
        } else if (!std::strcmp(arg, "--capture-joylog")) {
            out->captureJoylog = true;
        } else if (!std::strcmp(arg, "--replay-joylog")) {
            out->replayJoylog = true;
        } else if (!std::strcmp(arg, "--debug-keyboard")) {
            out->debugKeyboard = true;
        } else if (!std::strcmp(arg, "--aspect")) {
            if (!value(&v)) return false;
            // strcmp returns 0 on a match, so both being nonzero means the value is neither of the
            // two.
            if (std::strcmp(v, "4:3") && std::strcmp(v, "16:9")) {
                *error = std::string("--aspect takes 4:3 or 16:9, not '") + v + "'";
                return false;
            }
            out->widescreen = !std::strcmp(v, "16:9");
        } else if (!std::strcmp(arg, "--language")) {
            if (!value(&v)) return false;
            bool known = false;
            for (const auto& l : kLanguages)
                if (!std::strcmp(v, l.name)) {
                    out->language = l.language;
                    known = true;
                }
            // The message lists the names by hand; a language added to kLanguages must be added to
            // it too.
            if (!known) {
                *error = std::string("--language takes english, french, german, italian, spanish, dutch or japanese, not '") + v + "'";
                return false;
            }
        } else if (!std::strcmp(arg, "--tv")) {
            if (!value(&v)) return false;
            if (!std::strcmp(v, "ntsc")) {
                // Clears the 60 Hz flag as well, so that "--tv eurgb60 --tv ntsc" ends as plain
                // ntsc.
                out->tvFormat = 0, out->euRgb60 = false;
            } else if (!std::strcmp(v, "pal") || !std::strcmp(v, "eurgb60")) {
                // Both PAL choices share format 1 and differ only in the flag.
                out->tvFormat = 1;
                out->euRgb60 = !std::strcmp(v, "eurgb60");
            } else {
                *error = std::string("--tv takes ntsc, pal or eurgb60, not '") + v + "'";
                return false;
            }
        } else if (!std::strcmp(arg, "--progressive")) {
            out->progressive = true;
        } else if (!std::strcmp(arg, "--window")) {
            out->window = true;
        } else if (!std::strcmp(arg, "--screenshot")) {
            if (!value(&v)) return false;
            out->screenshot = v;
        } else if (!std::strcmp(arg, "--frame-dump")) {
            if (!value(&v)) return false;
            out->frameDump = v;
        } else if (!std::strcmp(arg, "--dump-frames")) {
            if (!value(&v)) return false;
            // A second --dump-frames replaces the first list; without this its numbers would have
            // to continue above the old ones.
            out->dumpFrames.clear();
            // Reads one number per turn and leaves only by the break after the last number or by
            // the error return. For "3,10" it stores 3, moves past the comma, stores 10 and stops
            // at the terminator.
            for (const char* p = v;;) {
                char* end = nullptr;
                errno = 0;
                // Anything that does not start with a digit becomes -1, which also catches an
                // empty item: "3," fails on its second turn.
                const long n = std::isdigit(static_cast<unsigned char>(*p)) ? std::strtol(p, &end, 10) : -1;
                // `n < 0` has to come first: `end` is still null when strtol was not called, and
                // the short circuit keeps it from being read. Numbers must rise strictly, so
                // "3,10,10" fails at the second 10. The size is tested before the push, so a full
                // list refuses one more number.
                if (n < 0 || errno != 0 || (*end != ',' && *end != '\0') ||
                    (!out->dumpFrames.empty() && n <= out->dumpFrames.back()) ||
                    out->dumpFrames.size() >= kHostMaxDumpFrames) {
                    *error = std::string("--dump-frames takes up to 64 ascending frame numbers, not '") + v + "'";
                    return false;
                }
                out->dumpFrames.push_back(n);
                if (*end == '\0') break;
                p = end + 1;
            }
        } else if (!std::strcmp(arg, "--headless")) {
            out->headless = true;
        } else if (!std::strcmp(arg, "--no-draw")) {
            // Sets `headless` too, so the conflict check below covers both options and uses
            // `noDraw` only to choose the message.
            out->headless = out->noDraw = true;
        } else if (!std::strcmp(arg, "--raster-workers")) {
            if (!value(&v)) return false;
            long n = 0;
            // The check and the message use the same constant; the usage text has its own copy of
            // the limit.
            if (!WholeNumber(v, 1, static_cast<long>(kHostMaxRasterWorkers), &n)) {
                *error = "--raster-workers takes a number of threads from 1 to " +
                         std::to_string(kHostMaxRasterWorkers) + ", not '" + v + "'";
                return false;
            }
            out->rasterWorkers = static_cast<unsigned int>(n);
        } else if (!std::strcmp(arg, "--verbose")) {
            out->verbose = true;
        } else if (!std::strcmp(arg, "--devlink")) {
            if (!value(&v)) return false;
            long port = 0;
            // The range keeps port 0 out and makes the cast to int below exact.
            if (!WholeNumber(v, 1, 65535, &port)) {
                *error = std::string("--devlink takes a port from 1 to 65535, not '") + v + "'";
                return false;
            }
            out->devlinkPort = static_cast<int>(port);
        } else if (!std::strcmp(arg, "--frames")) {
            if (!value(&v)) return false;
            long n = 0;
            // 0 is a valid count here, and the only upper limit is what a long can hold.
            if (!WholeNumber(v, 0, LONG_MAX, &n)) {
                *error = std::string("--frames takes a whole number, not '") + v + "'";
                return false;
            }
            out->frames = n;
        } else {
            *error = std::string("unknown option '") + arg + "'";
            return false;
        }
    }
    // Combinations are checked after the loop, when the whole line is known, so either option may
    // come first.
    if (out->captureJoylog && out->replayJoylog) {
        *error = "--capture-joylog and --replay-joylog cannot be used together";
        return false;
    }
    if (out->headless && (out->window || !out->screenshot.empty() || !out->frameDump.empty())) {
        *error = out->noDraw ? "--no-draw shows no frame: it cannot be used with --window, --screenshot or --frame-dump"
                             : "--headless shows no frame: it cannot be used with --window, --screenshot or --frame-dump";
        return false;
    }
    if (!out->dumpFrames.empty() && out->frameDump.empty()) {
        *error = "--dump-frames needs --frame-dump DIR";
        return false;
    }
    // Saves and output files default to folders beside the disc.
    std::string disc = out->discDir;
    while (disc.size() > 1 && disc.back() == '/') disc.pop_back();
    size_t slash = disc.rfind('/');
    // A bare name such as "disc" has no parent part and uses ".", giving "./save". For "/disc" the
    // parent is empty, which gives "/save".
    std::string beside = slash == std::string::npos ? std::string(".") : disc.substr(0, slash);
    if (!saveGiven) out->saveDir = beside + "/save";
    if (!outGiven) out->outDir = beside + "/out";
    return true;
}
