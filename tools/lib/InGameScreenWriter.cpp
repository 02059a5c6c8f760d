// The in-race screens' packages: see InGameScreenWriter.h.
#include "lib/InGameScreenWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "frontend/FEPackageData.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEMessages.h"
#include "lib/BundleWriter.h"
#include "lib/HudPackageWriter.h"
#include "lib/JsonSources.h"

namespace InGameScreenWriter {

namespace {
using Json = nlohmann::json;

// The limit holds for one repeat: 1 to 64 passes, 0 to 64 is refused. Nested repeats multiply, so
// two levels can still give 64 * 64 = 4096 objects.
constexpr int kMostCopies = 64;
// An object's name is the value under the key that tells its kind. ObjectName tries the keys in
// this order and takes the first that holds a string.
const char* const kObjectKinds[] = {"group", "image", "multiimage", "string"};

// At least one character must follow the prefix, so a bare "0x" counts as an ordinary name and is
// hashed.
bool IsHexName(const std::string& name) { return name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X'); }

// The one place where names become numbers, for messages, scripts and object hashes alike:
// "0x0C407210" gives 0x0C407210 itself, any other text its FEHashUpper value.
unsigned long IdOf(const std::string& name)
{
    return IsHexName(name) ? std::strtoul(name.c_str() + 2, nullptr, 16) : FEHashUpper(name.c_str());
}

std::string ObjectName(const Json& o)
{
    for (const char* kind : kObjectKinds)
        if (o.contains(kind) && o.at(kind).is_string()) return o.at(kind).get<std::string>();
    // An object of none of these kinds has the empty name, which then serves as its key in Extras
    // and in error texts.
    return {};
}

// Walks down through arrays and objects but changes values only. The keys of an object stay as
// they are, so a mark in a message name under "responses" is not replaced.
void Substitute(Json& j, const std::string& mark, const std::string& number)
{
    if (j.is_string()) {
        std::string text = j.get<std::string>();
        // The search goes on behind the inserted number. If it started again at the same place, a
        // mark of "1" replaced by "11" would be found in its own replacement and the loop would
        // never end.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + number.size()))
            text.replace(at, mark.size(), number);
        j = text;
    } else if (j.is_array() || j.is_object()) {
        for (Json& child : j) Substitute(child, mark, number);
    }
}

// The objects with every "repeat" unrolled, innermost first.
bool Unroll(const Json& objects, Json& out, std::string& error)
{
    out = Json::array();
    for (const Json& o : objects) {
        Json copy = o;
        if (copy.contains("children")) {
            Json children;
            // The children are unrolled before this object is copied. An inner repeat with the
            // same mark would therefore use up every mark below it before the outer number could
            // be put in.
            if (!Unroll(copy.at("children"), children, error)) return false;
            copy["children"] = children;
        }
        if (!copy.contains("repeat")) {
            out.push_back(copy);
            continue;
        }
        const Json range = copy.at("repeat");
        // The repeat's own keys are taken out, so the copies are plain objects.
        copy.erase("repeat");
        const Json step = copy.contains("step") ? copy.at("step") : Json::array({0.0, 0.0});
        copy.erase("step");
        const std::string mark = copy.value("mark", std::string("#"));
        copy.erase("mark");
        // An empty mark is found at every position, so Substitute would go on inserting numbers
        // without end.
        if (mark.empty()) {
            error = ObjectName(copy) + ": an empty repeat mark";
            return false;
        }
        const float x = copy.contains("at") ? copy.at("at").at(0).get<float>() : 0.0f;
        const float y = copy.contains("at") ? copy.at("at").at(1).get<float>() : 0.0f;
        const long from = range.at(0).get<long>(), to = range.at(1).get<long>();
        if (from > to || to - from >= kMostCopies) {
            error = ObjectName(copy) + ": a repeat runs from " + std::to_string(from) + " to " + std::to_string(to);
            return false;
        }
        for (long n = from; n <= to; ++n) {
            Json one = copy;
            Substitute(one, mark, std::to_string(n));
            const float k = static_cast<float>(n - from);
            // Each place is worked out from the first one, not from the copy before. With "at"
            // [10, 20], "step" [0, 15] and "repeat" [1, 3], the copies lie at y 20, 35 and 50.
            // Only the object's own "at" is moved, not those of its children.
            one["at"] = Json::array({x + k * step.at(0).get<float>(), y + k * step.at(1).get<float>()});
            out.push_back(one);
        }
    }
    return true;
}

// Gathered from the JSON by name and put on the parsed package afterwards. Objects that share a
// name share an entry: their events and responses are joined, and the last label wins.
struct Extras {
    std::map<std::string, std::map<std::string, std::vector<FEEvent>>> events;  // by object, then script
    std::map<std::string, std::vector<fng::Response>> responses;              // by object
    std::map<std::string, std::string> labels;                                // by string object
};

constexpr unsigned long kSetScriptCommand = 0;
constexpr unsigned long kStringShownAsSet = 0x2;

// Has to run on the unrolled objects, so that each copy of a repeat is entered under its own
// numbered name.
bool Collect(const Json& objects, Extras& extras, std::string& error)
{
    for (const Json& o : objects) {
        const std::string name = ObjectName(o);
        if (o.contains("scripts")) {
            for (const Json& s : o.at("scripts")) {
                // A script without events gets no entry, and ParseScreenPackage then leaves the
                // parsed script's events alone.
                if (!s.is_object() || !s.contains("events")) continue;
                const std::string script = s.at("name").get<std::string>();
                const long length = s.value("length", 0L);
                std::vector<FEEvent>& list = extras.events[name][script];
                for (const Json& e : s.at("events")) {
                    // An event without a time falls on the script's end: in a script of length 30
                    // it is sent at 30. Without a "length" the only time accepted is 0.
                    const long at = e.value("at", length);
                    if (at < 0 || at > length) {
                        error = name + " " + script + ": an event outside the script";
                        return false;
                    }
                    const std::string target = e.value("target", std::string("game"));
                    if (target != "game" && target != "engine") {
                        error = name + " " + script + ": an event's target is \"game\" or \"engine\"";
                        return false;
                    }
                    list.push_back(FEEvent{IdOf(e.at("message").get<std::string>()), target == "engine" ? FETarget_Engine : FETarget_Game,
                                           static_cast<unsigned long>(at)});
                }
            }
        }
        if (o.contains("responses")) {
            for (const auto& [message, script] : o.at("responses").items()) {
                fng::Response r;
                r.msg = IdOf(message);
                r.commands.push_back(fng::Command{kSetScriptCommand, IdOf(script.get<std::string>()), 0, {}});
                extras.responses[name].push_back(r);
            }
        }
        // Answers join the same list as the responses, after them, wherever the two keys stand in
        // the source.
        if (o.contains("answers"))
            for (const Json& message : o.at("answers")) extras.responses[name].push_back(fng::Answer(message.get<std::string>()));
        if (o.contains("label")) extras.labels[name] = o.at("label").get<std::string>();
        if (o.contains("children") && !Collect(o.at("children"), extras, error)) return false;
    }
    return true;
}


// A bundle's place on the disc: a relative path inside it.
bool IsDiscPath(const std::string& path)
{
    const std::filesystem::path p(path);
    if (path.empty() || p.is_absolute()) return false;
    for (const std::filesystem::path& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

// The package is built aside and moved into out at the very end, so a failure leaves out as it
// was. bundle may already have been set by then.
bool ParseScreenPackage(const std::string& json, fng::Package& out, std::string& bundle, std::string& error)
{
    Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("objects")) {
        error = "not a JSON object with objects";
        return false;
    }
    Extras extras;
    // Unroll and Collect use at() and get() without checking types first. A missing key or a wrong
    // type throws, and is turned into an error text here.
    try {
        bundle = j.value("bundle", std::string());
        Json objects;
        if (!Unroll(j.at("objects"), objects, error) || !Collect(objects, extras, error)) return false;
        // The HUD parser is given the unrolled objects, so the names it reads are the ones Extras
        // is keyed by.
        j["objects"] = objects;
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
    fng::Package package;
    if (!HudPackageWriter::ParseHudPackage(j.dump(), package, error)) return false;
    for (fng::Object& o : package.objects) {
        if (IsHexName(o.name)) o.nameHash = IdOf(o.name);
        if (auto r = extras.responses.find(o.name); r != extras.responses.end()) o.responses = r->second;
        // A label on anything but a string object is ignored.
        if (auto l = extras.labels.find(o.name); l != extras.labels.end() && o.type == FE_String) {
            // The engine shows the label's text in the current language.
            o.label = l->second;
            o.flags &= ~kStringShownAsSet;
        }
        auto scripts = extras.events.find(o.name);
        if (scripts == extras.events.end()) continue;
        // Events are matched by the script's name as written in the source, and replace whatever
        // list the parsed script had.
        for (fng::Script& s : o.scripts) {
            auto events = scripts->second.find(s.name);
            if (events != scripts->second.end()) s.events = events->second;
        }
    }
    out = std::move(package);
    return true;
}

bool BuildInGameScreenFiles(const std::string& srcDir, const std::string& discDir)
{
    // Keyed by disc path, so sources that name the same bundle become chunks of one file, in the
    // name order of the sources. Nothing is written until every source has been accepted.
    std::map<std::string, BundleWriter> bundles;
    for (const std::filesystem::path& source : JsonSourcesIn(std::filesystem::path(srcDir) / "ingame-screens")) {
        std::string text, bundle, error;
        fng::Package package;
        if (!ReadSourceText(source, text) || !ParseScreenPackage(text, package, bundle, error)) {
            // ReadSourceText gives no reason, so an empty error stands for a file that could not
            // be read.
            std::fprintf(stderr, "mkdisc: %s: %s\n", source.c_str(), error.empty() ? "cannot be read" : error.c_str());
            return false;
        }
        // A source without "bundle" arrives here with an empty path and is refused too.
        if (!IsDiscPath(bundle)) {
            std::fprintf(stderr, "mkdisc: %s: no bundle inside the disc named\n", source.c_str());
            return false;
        }
        const fng::Bytes image = fng::WritePackage(package);
        bundles[bundle].AddChunk(kFEngPackageChunk, image.data(), image.size());
    }
    for (const auto& [bundle, writer] : bundles) {
        const std::filesystem::path path = std::filesystem::path(discDir) / bundle;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec || !writer.WriteBundle(path.c_str())) return false;
    }
    return true;
}

bool AddStartupScreens(BundleWriter& writer, const std::string& srcDir, const std::string& bundle)
{
    for (const std::filesystem::path& source : JsonSourcesIn(std::filesystem::path(srcDir) / "startup-screens")) {
        std::string text, named, error;
        fng::Package package;
        if (!ReadSourceText(source, text) || !ParseScreenPackage(text, package, named, error)) {
            std::fprintf(stderr, "mkdisc: %s: %s\n", source.c_str(), error.empty() ? "cannot be read" : error.c_str());
            return false;
        }
        // Skipped only after parsing, so a mistake in a source meant for another bundle still
        // fails this call.
        if (named != bundle) continue;
        const fng::Bytes image = fng::WritePackage(package);
        writer.AddChunk(kFEngPackageChunk, image.data(), image.size());
    }
    return true;
}

}  // namespace InGameScreenWriter
