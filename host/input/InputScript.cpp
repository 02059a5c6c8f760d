// The script back end of the input host: parses an input script (format in
// README.md) into timed device states and key events and plays them back
// frame by frame. A script is outside input: every line is checked and a
// file with a bad line is refused.
#include "host/input/InputHostInternal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/os/OSReport.h"

namespace {

// Counted in bytes without the newline: a line of exactly 1024 passes, one of 1025 is refused
// before it is parsed.
constexpr size_t kMaxLineLength = 1024;
constexpr size_t kMaxScriptBytes = 16u << 20;
// Events rather than lines are counted, since one keyboard line can yield several.
constexpr size_t kMaxEvents = 1u << 20;

// Keyboards have three kinds because plugging in, unplugging and a key each call a different host
// function in InputScriptApply.
enum EventKind : u8 { kRemote, kPad, kKey, kAttach, kDetach };

// One timed event. The kind decides what is meaningful: remote and absent for kRemote, pad and
// absent for kPad, hid and mode for kKey, and the channel alone for the other two. It has to stay
// plain data, because ParseLine clears it with memset.
struct ScriptEvent {
    bool startup;  // a start-up frame's
    u32 frame;
    EventKind kind;
    u8 chan;
    bool absent;
    u8 hid;
    KBDKeyMode mode;
    KPADStatus remote;
    PADStatus pad;
};

// In playing order: start-up events first, then the others, with frames never decreasing inside
// either group. ParseLine enforces this, and InputScriptApply relies on it to walk the list once.
std::vector<ScriptEvent> gEvents;
// Index of the first event not yet applied; everything before it has been played.
size_t gCursor = 0;
// Reason the last load was refused, empty when there was none.
std::string gError;

// A name and its value. Tables end with a null name, which is what stops FindName. The value is a
// button bit, an extension type or a key code, depending on the table.
struct NamedBits {
    const char* name;
    u32 bits;
};

const NamedBits kRemoteButtons[] = {
    {"LEFT", WPAD_BUTTON_LEFT}, {"RIGHT", WPAD_BUTTON_RIGHT}, {"DOWN", WPAD_BUTTON_DOWN}, {"UP", WPAD_BUTTON_UP},
    {"PLUS", WPAD_BUTTON_PLUS}, {"2", WPAD_BUTTON_2},         {"1", WPAD_BUTTON_1},       {"B", WPAD_BUTTON_B},
    {"A", WPAD_BUTTON_A},       {"MINUS", WPAD_BUTTON_MINUS}, {"Z", WPAD_BUTTON_Z},       {"C", WPAD_BUTTON_C},
    {"HOME", WPAD_BUTTON_HOME}, {nullptr, 0}};

const NamedBits kClassicButtons[] = {
    {"UP", WPAD_CL_BUTTON_UP},     {"LEFT", WPAD_CL_BUTTON_LEFT},   {"ZR", WPAD_CL_TRIGGER_ZR},
    {"X", WPAD_CL_BUTTON_X},       {"A", WPAD_CL_BUTTON_A},         {"Y", WPAD_CL_BUTTON_Y},
    {"B", WPAD_CL_BUTTON_B},       {"ZL", WPAD_CL_TRIGGER_ZL},      {"R", WPAD_CL_TRIGGER_R},
    {"PLUS", WPAD_CL_BUTTON_PLUS}, {"HOME", WPAD_CL_BUTTON_HOME},   {"MINUS", WPAD_CL_BUTTON_MINUS},
    {"L", WPAD_CL_TRIGGER_L},      {"DOWN", WPAD_CL_BUTTON_DOWN},   {"RIGHT", WPAD_CL_BUTTON_RIGHT},
    {nullptr, 0}};

const NamedBits kPadButtons[] = {
    {"LEFT", PAD_BUTTON_LEFT}, {"RIGHT", PAD_BUTTON_RIGHT}, {"DOWN", PAD_BUTTON_DOWN}, {"UP", PAD_BUTTON_UP},
    {"Z", PAD_TRIGGER_Z},      {"R", PAD_TRIGGER_R},        {"L", PAD_TRIGGER_L},      {"A", PAD_BUTTON_A},
    {"B", PAD_BUTTON_B},       {"X", PAD_BUTTON_X},         {"Y", PAD_BUTTON_Y},       {"START", PAD_BUTTON_START},
    {nullptr, 0}};

const NamedBits kExtensions[] = {
    {"none", WPAD_DEV_CORE},           {"nunchuk", WPAD_DEV_FREESTYLE},         {"classic", WPAD_DEV_CLASSIC},
    {"mpls", WPAD_DEV_MOTION_PLUS},    {"mpls+nunchuk", WPAD_DEV_MPLS_FREESTYLE}, {"mpls+classic", WPAD_DEV_MPLS_CLASSIC},
    {nullptr, 0}};

// Key names of the script; any other key is written as a hex usage code.
const NamedBits kKeyNames[] = {
    {"Return", 40},   {"Escape", 41},   {"Backspace", 42}, {"Tab", 43},       {"Space", 44},   {"Minus", 45},
    {"CapsLock", 57}, {"PrintScreen", 70}, {"ScrollLock", 71}, {"Insert", 73}, {"Home", 74},   {"PageUp", 75},
    {"Delete", 76},   {"End", 77},      {"PageDown", 78},  {"Right", 79},     {"Left", 80},    {"Down", 81},
    {"Up", 82},       {"NumLock", 83},  {"LControl", 224}, {"LShift", 225},   {"LAlt", 226},   {"LWindows", 227},
    {"RControl", 228}, {"RShift", 229}, {"RAlt", 230},     {"RWindows", 231}, {nullptr, 0}};

// Exact, case-sensitive search. On a miss the output is left untouched.
bool FindName(const NamedBits* table, const std::string& name, u32* out)
{
    for (; table->name != nullptr; ++table) {
        if (name == table->name) {
            *out = table->bits;
            return true;
        }
    }
    return false;
}

// A decimal number, or a hex one written with "0x" when `base` is 16.
bool ParseUnsigned(const std::string& text, u32 max, u32* out, int base = 10)
{
    // strtoul itself would skip leading spaces and accept a sign, turning "-1" into a huge value,
    // so the first character must be a digit.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;  // no sign, no space
    // strtoul sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, base);
    // The whole text must be used up, and the range is checked before the narrowing cast. With a
    // maximum of 0xFFFF, "0x10000" is refused rather than cut to 0.
    if (errno != 0 || *end != '\0' || v > max) return false;
    *out = static_cast<u32>(v);
    return true;
}

// Comma-separated floats, exactly `count` of them, each within +-limit.
bool ParseFloats(const std::string& text, float* out, int count, float limit)
{
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        errno = 0;
        const float v = std::strtof(p, &end);
        // The isfinite test is needed because strtof accepts "nan", and a NaN compares false
        // against the limit and would slip through.
        if (end == p || errno != 0 || !std::isfinite(v) || std::fabs(v) > limit) return false;
        out[i] = v;
        p = end;
        if (i + 1 < count) {
            if (*p != ',') return false;
            ++p;
        }
    }
    // Anything left over refuses the text. For two values "1,2" ends exactly here, while "1,2,3"
    // stops at the second comma. On refusal some outputs may already be written, so callers must
    // not use them.
    return *p == '\0';
}

// Comma-separated integers within [lo, hi].
bool ParseInts(const std::string& text, int* out, int count, int lo, int hi)
{
    // Same walk as ParseFloats, in base 10 throughout: "010" is ten, and "1.5" is refused because
    // the point is neither a comma nor the end.
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(p, &end, 10);
        if (end == p || errno != 0 || v < lo || v > hi) return false;
        out[i] = static_cast<int>(v);
        p = end;
        if (i + 1 < count) {
            if (*p != ',') return false;
            ++p;
        }
    }
    return *p == '\0';
}

// "A|B|1", or a hex mask "0x0c00".
bool ParseButtons(const NamedBits* table, const std::string& text, u32* out)
{
    // A hex mask is not checked against the table, so it can also set bits that have no name. A
    // bare "0x" is too short for this branch and fails below as an unknown name.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ParseUnsigned(text, 0xFFFF, out, 16);
    }
    u32 bits = 0;
    size_t start = 0;
    // The bound is inclusive so that an empty last name is still looked up and refused: "A|" has
    // size 2 and comes round with start 2. Empty text fails the same way, so a line holding no
    // buttons leaves the field out or writes 0x0.
    while (start <= text.size()) {
        const size_t bar = text.find('|', start);
        const std::string name = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        u32 bit = 0;
        if (!FindName(table, name, &bit)) return false;
        bits |= bit;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    *out = bits;
    return true;
}

// Turns a key name into its USB usage code. The forms are tried in order, so a lone "F" is the
// letter, and only two or three characters starting with F can be a function key.
bool ParseKey(const std::string& text, u8* hid)
{
    u32 code = 0;
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') {
        // Letters run on from 4: A is 4, C is 6, Z is 29.
        code = 4 + (text[0] - 'A');
    } else if (text.size() == 1 && text[0] >= '1' && text[0] <= '9') {
        // The digits start at 1, not 0: "1" is 30 and "9" is 38.
        code = 30 + (text[0] - '1');
    } else if (text == "0") {
        // Zero follows nine in the usage codes, so it cannot share the sum above.
        code = 39;
    } else if (text.size() >= 2 && text.size() <= 3 && text[0] == 'F' && ParseUnsigned(text.substr(1), 12, &code) &&
               code >= 1) {
        // F1 is 58 and F12 is 69. "F0" and "F13" fail the condition and end up refused as unknown
        // names.
        code = 58 + (code - 1);
    } else if (text.size() > 2 && text[0] == '0' && text[1] == 'x') {
        if (!ParseUnsigned(text, 0xFF, &code, 16)) return false;
    } else if (!FindName(kKeyNames, text, &code)) {
        return false;
    }
    *hid = static_cast<u8>(code);
    return true;
}

bool IsClassic(u8 type) { return type == WPAD_DEV_CLASSIC || type == WPAD_DEV_MPLS_CLASSIC; }
bool IsNunchuk(u8 type) { return type == WPAD_DEV_FREESTYLE || type == WPAD_DEV_MPLS_FREESTYLE; }
// A range test, so it depends on the combined types being numbered between these two constants. A
// combined type also passes IsNunchuk or IsClassic, so such a line may use both sets of fields.
bool IsMotionPlus(u8 type) { return type >= WPAD_DEV_MOTION_PLUS && type <= WPAD_DEV_MPLS_CLASSIC; }

float Length(const KPADVec3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// A field without a value: only "absent" (the device is not there) is known.
const char* BareWord(const std::string& key, ScriptEvent& e)
{
    if (key != "absent") return "unknown word";
    e.absent = true;
    return nullptr;
}

// One "field=value" (or a bare word) of a remote line. Returns the reason
// when it is refused, else null.
const char* RemoteField(const std::string& key, const std::string& value, bool hasValue, ScriptEvent& e)
{
    // The fields overwrite a state that ParseLine has already made neutral for the extension, so
    // what a line does not name stays neutral. A field given twice keeps its last value.
    KPADStatus& s = e.remote;
    const u8 type = s.dev_type;
    // Sized for the longest field, the nine numbers of mpdir.
    float f[9];
    u32 bits = 0;
    if (!hasValue) return BareWord(key, e);
    // ParseLine takes ext itself when it is the first word after the device. One found here is
    // late or repeated, and changing the type now would invalidate the checks already made on
    // earlier fields.
    if (key == "ext") return "ext must come first";
    if (key == "buttons") {
        if (!ParseButtons(kRemoteButtons, value, &bits)) return "bad remote buttons";
        s.hold = bits;
    } else if (key == "acc") {
        if (!ParseFloats(value, f, 3, 8.0f)) return "acc needs x,y,z within 8";
        s.acc = {f[0], f[1], f[2]};
        // The length is stored beside the vector and must be set with it: 3,0,4 gives 5. The limit
        // of 8 holds for each axis, so the length itself can be larger.
        s.acc_value = Length(s.acc);
    } else if (key == "pointer") {
        if (!ParseFloats(value, f, 2, 1.0f)) return "pointer needs x,y within 1";
        s.pos = {f[0], f[1]};
        // Giving a position is what turns the pointer on; a line without this field leaves it off.
        s.dpd_valid_fg = 1;
    } else if (key == "horizon") {
        if (!ParseFloats(value, f, 2, 1.0f)) return "horizon needs x,y within 1";
        s.horizon = {f[0], f[1]};
    } else if (key == "dist") {
        if (!ParseFloats(value, f, 1, 100.0f)) return "dist needs one number within 100";
        s.dist = f[0];
    } else if (key == "stick" || key == "ncacc") {
        // The type check keeps a line from filling in the part of ex_status that belongs to an
        // extension it did not declare.
        if (!IsNunchuk(type)) return "nunchuk field without a nunchuk";
        if (key == "stick") {
            if (!ParseFloats(value, f, 2, 1.0f)) return "stick needs x,y within 1";
            s.ex_status.fs.stick = {f[0], f[1]};
        } else {
            if (!ParseFloats(value, f, 3, 8.0f)) return "ncacc needs x,y,z within 8";
            s.ex_status.fs.acc = {f[0], f[1], f[2]};
            s.ex_status.fs.acc_value = Length(s.ex_status.fs.acc);
        }
    } else if (key == "cbuttons" || key == "lstick" || key == "rstick" || key == "triggers") {
        if (!IsClassic(type)) return "classic field without a classic controller";
        KPADCLStatus& cl = s.ex_status.cl;
        if (key == "cbuttons") {
            if (!ParseButtons(kClassicButtons, value, &bits)) return "bad classic buttons";
            cl.hold = bits;
        } else if (key == "triggers") {
            // ParseFloats limits both sides of zero, so negative values need their own test. It
            // comes second because f is only filled once the parse succeeds.
            if (!ParseFloats(value, f, 2, 1.0f) || f[0] < 0.0f || f[1] < 0.0f) return "triggers need l,r within 0..1";
            cl.ltrigger = f[0];
            cl.rtrigger = f[1];
        } else {
            if (!ParseFloats(value, f, 2, 1.0f)) return "sticks need x,y within 1";
            (key == "lstick" ? cl.lstick : cl.rstick) = {f[0], f[1]};
        }
    } else if (key == "mprate" || key == "mpdir") {
        if (!IsMotionPlus(type)) return "MotionPlus field without MotionPlus";
        if (key == "mprate") {
            if (!ParseFloats(value, f, 3, 100.0f)) return "mprate needs pitch,yaw,roll within 100";
            s.mpls.mpls = {f[0], f[1], f[2]};
        } else {
            if (!ParseFloats(value, f, 9, 1.0f)) return "mpdir needs nine numbers within 1";
            s.mpls.dir.X = {f[0], f[1], f[2]};
            s.mpls.dir.Y = {f[3], f[4], f[5]};
            s.mpls.dir.Z = {f[6], f[7], f[8]};
        }
    } else {
        return "unknown remote field";
    }
    return nullptr;
}

const char* PadField(const std::string& key, const std::string& value, bool hasValue, ScriptEvent& e)
{
    PADStatus& p = e.pad;
    int v[2];
    u32 bits = 0;
    if (!hasValue) return BareWord(key, e);
    if (key == "buttons") {
        if (!ParseButtons(kPadButtons, value, &bits)) return "bad pad buttons";
        p.button = static_cast<u16>(bits);
    } else if (key == "stick" || key == "substick") {
        // The limits are those of s8, so the casts below lose nothing; likewise 0..255 and u8 for
        // the triggers.
        if (!ParseInts(value, v, 2, -128, 127)) return "sticks need x,y within -128..127";
        (key == "stick" ? p.stickX : p.substickX) = static_cast<s8>(v[0]);
        (key == "stick" ? p.stickY : p.substickY) = static_cast<s8>(v[1]);
    } else if (key == "triggers" || key == "analog") {
        if (!ParseInts(value, v, 2, 0, 255)) return "two values within 0..255 needed";
        (key == "triggers" ? p.triggerLeft : p.analogA) = static_cast<u8>(v[0]);
        (key == "triggers" ? p.triggerRight : p.analogB) = static_cast<u8>(v[1]);
    } else {
        return "unknown pad field";
    }
    return nullptr;
}

// Parses one line into events (none for blank and comment lines). Returns
// the reason when it is refused, else null.
// `previous` is the previous line's event (null for none) for the order of frames.
const char* ParseLine(const std::string& line, const ScriptEvent* previous, std::vector<ScriptEvent>& out)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A # starts a comment only at the beginning of a word; inside one it is an ordinary
        // character. Carriage returns count as blanks, so files with CRLF line ends also parse.
        if (i >= line.size() || line[i] == '#') break;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        words.push_back(line.substr(i, j - i));
        i = j;
    }
    if (words.empty()) return nullptr;
    const bool startup = words[0] == "startup";
    if (startup) {
        if (previous != nullptr && !previous->startup) return "start-up lines come before frame 0's";
        // With the marker removed, start-up and ordinary lines have the same layout: frame,
        // device, fields.
        words.erase(words.begin());
    }
    if (words.size() < 2) return "a frame number and a device are needed";
    u32 frame = 0;
    if (!ParseUnsigned(words[0], 0x7FFFFFFF, &frame)) return "bad frame number";
    // Equal frames are allowed, so several devices can change together. Start-up frames are
    // counted apart: "startup 100" may be followed by frame 0. This is the last use of previous,
    // which points into out and may dangle after a push_back.
    if (previous != nullptr && previous->startup == startup && frame < previous->frame) return "frame numbers go backwards";
    const std::string& device = words[1];
    std::string kind = device.substr(0, device.size() - 1);
    const char last = device.empty() ? 0 : device.back();
    // The channel is exactly one digit: "pad10" splits into "pad1" and 0 and is refused.
    if (device.size() < 2 || last < '0' || last > '3' || (kind != "remote" && kind != "pad" && kind != "kbd")) {
        return "unknown device (remote0-3, pad0-3, kbd0-3)";
    }
    ScriptEvent e;
    std::memset(&e, 0, sizeof(e));
    e.startup = startup;
    e.frame = frame;
    e.chan = static_cast<u8>(last - '0');
    size_t first = 2;
    if (kind == "remote") {
        e.kind = kRemote;
        u32 type = WPAD_DEV_CORE;
        if (words.size() > 2 && words[2].compare(0, 4, "ext=") == 0) {
            if (!FindName(kExtensions, words[2].substr(4), &type)) return "unknown extension";
            first = 3;
        }
        // This must come before the fields, as it resets the whole remote and RemoteField reads
        // the type from it.
        InputHostNeutralRemote(&e.remote, static_cast<u8>(type));
    } else if (kind == "pad") {
        e.kind = kPad;
    }
    for (size_t w = first; w < words.size(); ++w) {
        const size_t eq = words[w].find('=');
        const std::string key = words[w].substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : words[w].substr(eq + 1);
        const bool hasValue = eq != std::string::npos;
        const char* error = nullptr;
        if (kind == "remote") {
            error = RemoteField(key, value, hasValue, e);
        } else if (kind == "pad") {
            error = PadField(key, value, hasValue, e);
        } else if (!hasValue && (key == "attach" || key == "detach")) {
            // Each keyboard word becomes its own event, copied from e for the frame and channel.
            // "10 kbd0 press=LShift tap=A release=LShift" gives four events, all on frame 10 and
            // played in that order.
            ScriptEvent k = e;
            k.kind = key == "attach" ? kAttach : kDetach;
            out.push_back(k);
        } else {
            ScriptEvent k = e;
            k.kind = kKey;
            if (!ParseKey(value, &k.hid)) return "bad key (a name, a letter, a digit, F1-F12 or a hex code)";
            if (key == "press") {
                k.mode = KBD_KM_DOWN;
            } else if (key == "release") {
                k.mode = KBD_KM_NULL;
            } else if (key == "repeat") {
                k.mode = KBD_KM_REPEAT;
            } else if (key == "tap") {
                // A tap is two events on the same frame, the press pushed here and the release by
                // the shared push below.
                k.mode = KBD_KM_DOWN;
                out.push_back(k);
                k.mode = KBD_KM_NULL;
            } else {
                return "unknown keyboard event (press, release, repeat, tap, attach, detach)";
            }
            out.push_back(k);
        }
        if (error != nullptr) return error;
    }
    if (kind == "kbd") {
        if (words.size() == 2) return "a keyboard line needs an event";
    } else {
        // A remote or pad line makes one event holding the complete state, pushed only after every
        // field was accepted.
        out.push_back(e);
    }
    return nullptr;
}

}  // namespace

// Parses into a local list and installs it only when every line passed. The previous script is
// cleared first, so a refused load leaves no events but does not change the back end. Null or
// empty text is accepted as a script without events.
bool InputHostLoadScriptText(const char* text, const char* name)
{
    InputScriptClear();
    if (name == nullptr) name = "input script";
    std::vector<ScriptEvent> events;
    bool ok = true;
    u32 lineNumber = 0;
    const char* p = text != nullptr ? text : "";
    while (*p != '\0') {
        ++lineNumber;
        const char* end = std::strchr(p, '\n');
        const size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        const char* reason = nullptr;
        if (length > kMaxLineLength) {
            reason = "line too long";
        } else {
            const size_t before = events.size();
            reason = ParseLine(std::string(p, length), events.empty() ? nullptr : &events.back(), events);
            // Drops what the refused line had already pushed, such as the first key of a line
            // whose second is bad, so the next line is compared with the last accepted event.
            if (reason != nullptr) events.resize(before);
            if (events.size() > kMaxEvents) reason = "too many events";
        }
        if (reason != nullptr) {
            char message[256];
            std::snprintf(message, sizeof(message), "%s:%u: %s", name, lineNumber, reason);
            OSReport("Input script rejected: %s\n", message);
            // Parsing goes on after a bad line so that each one is reported, but only the first is
            // kept for InputHostScriptError.
            if (ok) gError = message;
            ok = false;
            // Past the limit every further line would fail too, so this error ends the parse.
            if (events.size() > kMaxEvents) break;
        }
        p += length;
        if (*p == '\n') ++p;
    }
    if (!ok) return false;
    gEvents.swap(events);
    gCursor = 0;
    InputHostRestartFrames();
    InputHostSetBackend(INPUT_HOST_SCRIPT);
    return true;
}

bool InputHostLoadScript(const char* path)
{
    InputScriptClear();
    // Opened without waiting (a FIFO with no writer would block for ever),
    // and taken only as a regular file: never a FIFO, a device or a folder.
    const int fd = path != nullptr ? ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    struct stat info {};
    const bool regular = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // On success the stream owns the descriptor and fclose closes both; on failure it is still
    // ours and is closed below.
    std::FILE* file = regular ? ::fdopen(fd, "rb") : nullptr;
    if (file == nullptr) {
        if (fd >= 0) ::close(fd);
        gError = std::string(path != nullptr ? path : "(null)") + (fd >= 0 ? ": not a regular file" : ": cannot open");
        OSReport("Input script rejected: %s\n", gError.c_str());
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t got = 0;
    // Reading stops soon after the limit is passed, so a huge file is never held whole. The text
    // may overshoot by part of a buffer, which is how the size check below notices it.
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0 && text.size() <= kMaxScriptBytes) {
        text.append(buffer, got);
    }
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        gError = std::string(path) + ": cannot read";
        OSReport("Input script rejected: %s\n", gError.c_str());
        return false;
    }
    // The parser takes a null-terminated string, so a zero byte would silently hide the rest of
    // the file.
    if (text.size() > kMaxScriptBytes || text.find('\0') != std::string::npos) {
        gError = std::string(path) + ": not an input script (too large or binary)";
        OSReport("Input script rejected: %s\n", gError.c_str());
        return false;
    }
    return InputHostLoadScriptText(text.c_str(), path);
}

// The pointer is into gError, so it holds only until the next load or clear.
const char* InputHostScriptError() { return gError.c_str(); }

// Forgets the script and its error only; the selected back end and the device states already
// applied remain.
void InputScriptClear()
{
    gEvents.clear();
    gCursor = 0;
    gError.clear();
}

// Plays every event that has come due since the last call. Frames may be skipped: the events
// between are applied in order, and the last state for a device stands.
void InputScriptApply(u32 frame, bool startup)
{
    InputHostState& s = InputHostGetState();
    // During start-up only start-up events up to this frame are due. Afterwards any left over are
    // due at once, ahead of frame 0's. With start-up events at 0 and 5, a start-up that ends at
    // frame 3 plays the second on the first ordinary call.
    const auto due = [&](const ScriptEvent& e) { return startup ? e.startup && e.frame <= frame : e.startup || e.frame <= frame; };
    while (gCursor < gEvents.size() && due(gEvents[gCursor])) {
        const ScriptEvent& e = gEvents[gCursor++];
        switch (e.kind) {
            case kRemote: {
                InputHostRemote& r = s.remotes[e.chan];
                r.nextPresent = !e.absent;
                // An absent remote keeps its former state in next; only its presence changes.
                if (!e.absent) r.next = e.remote;
                r.dropped = false;
                break;
            }
            case kPad:
                s.pads[e.chan].next = e.pad;
                // Set after the copy, which would otherwise overwrite it.
                s.pads[e.chan].next.err = e.absent ? PAD_ERR_NO_CONTROLLER : PAD_ERR_NONE;
                break;
            // Key and keyboard events go to the host at once, while remotes and pads only have
            // their next state replaced.
            case kKey: InputHostInjectKey(e.chan, e.hid, e.mode); break;
            case kAttach: InputHostSetKeyboard(e.chan, true); break;
            case kDetach: InputHostSetKeyboard(e.chan, false); break;
        }
    }
}
