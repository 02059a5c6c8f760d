// The race's global bundles: the cars' collision bounds and solids and the
// pick-up models in the LZ bundle, the race art bundle with the animation
// directory, and the HUD art's, empty for now.
#include "lib/InGameBundleWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <nlohmann/json.hpp>

#include "lib/BoundsPackWriter.h"
#include "lib/BundleWriter.h"
#include "lib/CarSolidWriter.h"
#include "lib/DemoSceneWriter.h"
#include "lib/HudPackageWriter.h"
#include "physics/CollisionGeometry.h"

namespace fs = std::filesystem;

namespace {

// Answers false in every case, so a check in ReadBounds can report the file and refuse it in one
// return statement.
bool Complain(const std::string& path, const char* what)
{
    std::fprintf(stderr, "mkdisc: bounds '%s': %s\n", path.c_str(), what);
    return false;
}

// Bound flags by the names the source gives them.
bool FlagOf(const std::string& name, unsigned short& flag)
{
    // The names must match exactly, capitals included, and the table is searched in order until
    // one does.
    static const struct {
        const char* name;
        unsigned short flag;
    } kFlags[] = {
        {"CollideWorld", CollisionGeometry::kBounds_CollideWorld},
        {"CollideObjects", CollisionGeometry::kBounds_CollideObjects},
        {"CollideInstances", CollisionGeometry::kBounds_CollideInstances},
        {"Box", CollisionGeometry::kBounds_Box},
    };
    for (const auto& f : kFlags) {
        if (name == f.name) {
            flag = f.flag;
            return true;
        }
    }
    // An unknown name leaves flag as the caller set it, and ReadBounds then refuses the whole file
    // over it.
    return false;
}

}  // namespace

// A collection is appended once all its checks have passed. After a refusal bounds can still hold
// the collections before the bad one, so a caller must not use the list when the result is false.
bool InGameBundleWriter::ReadBounds(const std::string& srcDir, std::vector<CarBounds>& bounds)
{
    const fs::path file = fs::path(srcDir) / "ingame" / "BOUNDS.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    const std::string path = file.string();
    std::ifstream in(file);
    // With exceptions turned off here, a syntax error gives a discarded value instead of a throw.
    // A file that cannot be opened ends the same way, since it yields no text to parse.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    // value() throws on anything but an object, so is_object has to be tested before it. The null
    // default lets a missing "collections" fail is_array just as one of the wrong type does.
    if (j.is_discarded() || !j.is_object() || !j.value("collections", nlohmann::json()).is_array())
        return Complain(path, "needs a JSON object with an array \"collections\"");
    for (const nlohmann::json& c : j["collections"]) {
        if (!c.is_object() || !c.value("name", nlohmann::json()).is_string() ||
            !c.value("root", nlohmann::json()).is_object())
            return Complain(path, "each collection needs a \"name\" and a \"root\"");
        const nlohmann::json& root = c["root"];
        CarBounds b;
        b.collection = c["name"].get<std::string>();
        // A root without a "name" keeps the default from CarBounds.
        b.root = root.value("name", b.root);
        // The flags are optional: without the array the loop does not run and the flags stay 0.
        for (const nlohmann::json& f : root.value("flags", nlohmann::json::array())) {
            unsigned short flag = 0;
            if (!f.is_string() || !FlagOf(f.get<std::string>(), flag)) return Complain(path, "unknown bound flag");
            // The bits are ORed together, so the order of the names and a repeated name make no
            // difference.
            b.flags |= flag;
        }
        const nlohmann::json half = root.value("halfDimensions", nlohmann::json());
        if (!half.is_array() || half.size() != 3 || !half[0].is_number() || !half[1].is_number() || !half[2].is_number())
            return Complain(path, "a root needs three half dimensions");
        b.halfDimensions = {half[0].get<float>(), half[1].get<float>(), half[2].get<float>()};
        // Tested after narrowing to float, so a number too small for a float, which becomes zero,
        // is refused as well.
        if (!(b.halfDimensions.x > 0 && b.halfDimensions.y > 0 && b.halfDimensions.z > 0))
            return Complain(path, "half dimensions must be positive");
        if (b.collection.empty()) return Complain(path, "a collection needs a name");
        bounds.push_back(b);
    }
    return true;
}

void InGameBundleWriter::WriteBounds(ChunkWriter& writer, const std::vector<CarBounds>& bounds)
{
    // One pack gathers the collections of all the cars and is written once, after the loop. Names
    // go in as UCrc32 hashes, so the text of a name does not reach the pack.
    BoundsPackWriter pack;
    for (const CarBounds& b : bounds) {
        pack.BeginCollection(UCrc32(b.collection.c_str()));
        BoundsPackWriter::Node root;
        root.name = UCrc32(b.root.c_str());
        root.flags = b.flags;
        root.halfDimensions = b.halfDimensions;
        pack.AddNode(-1, root);
    }
    pack.WritePack(writer);
}

bool InGameBundleWriter::BuildInGameBundles(const std::string& srcDir, const std::string& discDir)
{
    std::vector<CarBounds> bounds;
    // Read before any folder is made, so a refused BOUNDS.json leaves the disc folder untouched.
    if (!ReadBounds(srcDir, bounds)) return false;
    const fs::path global = fs::path(discDir) / "GLOBAL";
    std::error_code ec;
    fs::create_directories(global, ec);
    // A folder that already exists is no error here; ec is set when it could not be made.
    if (ec) return false;
    // The car bundle always holds the pack container, empty without cars.
    BundleWriter cars;
    WriteBounds(cars, bounds);
    // The cars' solids, then the pick-up boxes and the rocket a race looks up
    // by name when it makes them.
    std::vector<CarSolidWriter::Car> carModels, pickUpModels;
    // Both lists are read before either is added to the bundle, and the bundle reaches the disc
    // only in the last statement, so a refused model source leaves no half-filled INGAMEB.LZC.
    if (!CarSolidWriter::Read(srcDir, carModels) || !CarSolidWriter::ReadPickUps(srcDir, pickUpModels)) return false;
    for (const auto& [models, group] : {std::pair{&carModels, "CARS"}, std::pair{&pickUpModels, "PICKUPS"}}) {
        // An empty group gets no solid list at all, unlike the bounds pack above.
        if (models->empty()) continue;
        SolidListWriter solids;
        solids.Filename = "INGAMEB.LZC";
        solids.GroupName = group;
        for (const CarSolidWriter::Car& model : *models) solids.Solids.push_back(CarSolidWriter::MakeCarSolid(model));
        solids.Write(cars);
    }
    // The race's art bundle carries the animation directory of the demo
    // scenes, whose files go into the NIS folder.
    std::vector<DemoSceneWriter::Scene> scenes;
    if (!DemoSceneWriter::ReadAll(srcDir, scenes) || !DemoSceneWriter::WriteSceneFiles(scenes, discDir)) return false;
    BundleWriter art;
    if (!scenes.empty()) DemoSceneWriter::WriteDirectory(scenes, art);
    // The writes run in this order and the first failure stops the rest, but files already written
    // stay. InGameA.bun is written with or without scenes.
    return cars.WriteBundle((global / "INGAMEB.LZC").c_str(), true) &&
           (scenes.empty() ? WriteEmptyBundle((global / "InGameA.bun").string())
                           : art.WriteBundle((global / "InGameA.bun").c_str())) &&
           HudPackageWriter::BuildHudFiles(srcDir, discDir);
}
