// The demo disc's cinematic scenes: sources read, car animations sampled and
// encoded, scene files and the animation directory written.
#include "lib/DemoSceneWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "anim/AnimCarStates.h"
#include "anim/AnimChooser.h"
#include "anim/AnimChunkIds.h"
#include "anim/qxgl4/FnAnim.h"
#include "camera/KIVElements.h"
#include "core/hash/bStringHash.h"
#include "lib/AnimBankWriter.h"
#include "lib/AnimSceneWriter.h"
#include "lib/BundleWriter.h"
#include "lib/JsonSources.h"
#include "lib/KIVTakeWriter.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The skeleton and every car animation carry the same check sum, so that
// the runtime plays one on the other.
constexpr uint16_t kSceneCarCheckSum = 0x0C47;
// Passed to AddDeltaChannel for the car's path. The turns go through AddDeltaQuat with their own
// setting below, so the two can be tuned apart.
constexpr int kScenePathQuantBits = 16;
constexpr int kSceneTurnBinPower = 2;
constexpr float kSceneDegToRad = 3.14159265f / 180.0f;
// Longest file name the directory holds (64 characters with the end).
constexpr size_t kSceneMaxFileName = 63;

// Returns false so that a reader can report and give up in one statement, as in `return
// SceneComplain(path, "...")`.
bool SceneComplain(const std::string& path, const std::string& what)
{
    std::fprintf(stderr, "mkdisc: scene '%s': %s\n", path.c_str(), what.c_str());
    return false;
}

// Three numbers exactly. On a refusal `out` may already hold the first one or two, so the callers
// drop the whole scene when this returns false.
bool SceneReadVector3(const json& j, std::array<float, 3>& out)
{
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// An exact, case-sensitive match against the runtime's own table. The name becomes part of the
// animation names built in SceneCarBankImage.
bool SceneIsCarName(const std::string& name)
{
    for (const char* known : Car_Name)
        if (name == known) return true;
    return false;
}

// Reads a car's keys: [seconds, x, y, z] for its path, [seconds, degrees]
// for its heading, each list in time order.
bool SceneReadCar(const json& j, DemoSceneWriter::Car& car, std::string& why)
{
    // The comma operator sets `why` and then yields false, so each refusal is one return
    // statement. The object test comes first because value() throws on JSON that is not an object.
    if (!j.is_object() || !j.value("name", json()).is_string()) return why = "a car needs a \"name\"", false;
    car.name = j["name"].get<std::string>();
    if (!SceneIsCarName(car.name)) return why = "unknown car \"" + car.name + "\"", false;
    const json path = j.value("path", json());
    const json heading = j.value("heading", json());
    // Both lists must hold at least one key, because SceneInterpolate reads the first and last key
    // without checking.
    if (!path.is_array() || path.empty() || !heading.is_array() || heading.empty())
        return why = "a car needs \"path\" and \"heading\" keys", false;
    for (const json& k : path) {
        DemoSceneWriter::PathKey key{};
        // The size is tested before k[1] to k[3] are taken, as indexing a const array past its end
        // is undefined.
        if (!k.is_array() || k.size() != 4 || !k[0].is_number() ||
            !SceneReadVector3(json::array({k[1], k[2], k[3]}), key.position))
            return why = "a path key is [seconds, x, y, z]", false;
        key.time = k[0].get<float>();
        // Equal times are refused as well as falling ones: SceneInterpolate divides by the
        // difference between neighbouring times. Keys at 0, 2 and 2 seconds stop at the third.
        if (!car.path.empty() && key.time <= car.path.back().time) return why = "path keys must go forward in time", false;
        car.path.push_back(key);
    }
    for (const json& k : heading) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            return why = "a heading key is [seconds, degrees]", false;
        // Degrees are kept as written, neither wrapped nor limited to one turn, and SampleCar
        // interpolates them as plain numbers. Going from 350 to 370 turns 20 degrees onward, while
        // 350 to 10 turns 340 degrees back.
        const DemoSceneWriter::HeadingKey key{k[0].get<float>(), k[1].get<float>()};
        if (!car.heading.empty() && key.time <= car.heading.back().time)
            return why = "heading keys must go forward in time", false;
        car.heading.push_back(key);
    }
    return true;
}

// Fills a scene from one JSON source, checking each required field before it is used. The first
// refusal prints its message and returns false, leaving `scene` partly filled.
bool SceneReadSource(const fs::path& file, DemoSceneWriter::Scene& scene)
{
    const std::string path = file.string();
    std::ifstream in(file);
    // With exceptions turned off, malformed text and a file that could not be opened both give a
    // discarded value, which the next test catches.
    const json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return SceneComplain(path, "needs a JSON object");
    if (!j.value("scene", json()).is_string() || !j.value("type", json()).is_string() ||
        !j.value("frames", json()).is_number_integer())
        return SceneComplain(path, "needs \"scene\", \"type\" and \"frames\"");
    scene.name = j["scene"].get<std::string>();
    // The name must fit mSceneName with its terminating zero, hence >= and not >. In the file name
    // it stands between underscores, so one without an underscore has a clear end there.
    if (scene.name.empty() || scene.name.size() >= sizeof(NisScene::mSceneName) ||
        scene.name.find('_') != std::string::npos)
        return SceneComplain(path, "a scene name has 1 to 19 characters and no '_'");
    // The tools stop on no assertion: the type is looked up here.
    static const struct {
        const char* name;
        CAnimChooser::eType type;
    } kTypes[] = {{"Intro", CAnimChooser::Intro},         {"Outro", CAnimChooser::Ending},
                  {"Moment", CAnimChooser::Moment},       {"Countdown", CAnimChooser::Countdown},
                  {"MomentDynamic", CAnimChooser::MomentDynamic}, {"FinishCam", CAnimChooser::FinishCam}};
    const std::string type = j["type"].get<std::string>();
    // Stays -1 when no name in the table matches, which is how the unknown type is noticed after
    // the loop.
    scene.type = -1;
    for (const auto& t : kTypes)
        if (type == t.name) scene.type = t.type;
    if (scene.type < 0) return SceneComplain(path, "unknown scene type \"" + type + "\"");
    scene.frames = j["frames"].get<int>();
    // At 30 frames a second 18000 frames are ten minutes, and a car then has 9001 samples, so its
    // clip length fits the 16 bits SceneCarBankImage gives it. The minimum of 2 frames still gives
    // a car two samples.
    if (scene.frames < 2 || scene.frames > 30 * 600) return SceneComplain(path, "\"frames\" must be 2 to 18000");
    scene.description = j.value("description", "");
    // The same name for every scene, since they share one skeleton. Both names keep the backslash
    // form for the animation directory; SceneDiscPath turns them into host paths when the files
    // are written.
    scene.sharedFile = "NIS\\NIS_SHARED_" + std::string(DemoSceneWriter::kSkeletonName) + ".BUN";
    scene.sceneFile = "NIS\\NIS_" + scene.name + "_ANIM.BUN";
    // A 19-character scene name gives 8 + 19 + 9 = 36 characters, so this matters only if the name
    // limit or the pattern above grows.
    if (scene.sceneFile.size() > kSceneMaxFileName) return SceneComplain(path, "the scene's file name is too long");

    // No "cars" is accepted: such a scene is written without an animation bank. Each car starts as
    // a fresh object because SceneReadCar appends its keys and compares them with the last one
    // held.
    for (const json& c : j.value("cars", json::array())) {
        DemoSceneWriter::Car car;
        std::string why;
        if (!SceneReadCar(c, car, why)) return SceneComplain(path, why);
        scene.cars.push_back(car);
    }
    const json camera = j.value("camera", json());
    if (!camera.is_object()) return SceneComplain(path, "needs a \"camera\"");
    const json eye = camera.value("eye", json());
    const json look = camera.value("look", json());
    if (!eye.is_array() || eye.size() != 2 || !look.is_array() || look.size() != 2)
        return SceneComplain(path, "the camera needs two \"eye\" and two \"look\" points");
    for (int k = 0; k < 2; ++k)
        if (!SceneReadVector3(eye[k], scene.camera.eye[k]) || !SceneReadVector3(look[k], scene.camera.look[k]))
            return SceneComplain(path, "a camera point is [x, y, z]");
    // Without a "lens" the default from the Camera struct stays.
    scene.camera.lens = camera.value("lens", scene.camera.lens);
    return true;
}

// Linear between the keys around t, held beyond the first and the last.
template <typename Key, typename Get>
float SceneInterpolate(const std::vector<Key>& keys, float t, Get get)
{
    // Also covers a single key: times up to it return here, and later ones skip the loop and reach
    // the last return.
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key not before t, so t lies between keys i - 1 and i. With values 10
        // at 0 s and 20 at 2 s, t = 0.5 gives u = 0.25 and the result 12.5.
        if (t > keys[i].time) continue;
        const float u = (t - keys[i - 1].time) / (keys[i].time - keys[i - 1].time);
        return get(keys[i - 1]) + u * (get(keys[i]) - get(keys[i - 1]));
    }
    return get(keys.back());
}

// The skeleton every car animation plays on: the root at the scene's origin
// and the body bone below it.
std::vector<unsigned char> SceneSkeletonImage()
{
    // Zeroed first, so just the parts of a neutral pose that are not zero need setting: scale 1,
    // quaternion w 1 and the diagonal of the inverse base matrix, at indices 0, 5, 10 and 15.
    QxGL4Anim::BoneData bones[2] = {};
    for (int i = 0; i < 2; ++i) {
        QxGL4Anim::BoneData& bone = bones[i];
        bone.mS[0] = bone.mS[1] = bone.mS[2] = 1.0f;
        bone.mQ[3] = 1.0f;
        // Gives the root the parent -1 and bone 1 the parent 0. The body bone's place in this
        // array must stay equal to kBodyBone, which the car animations use to address it.
        bone.mParentIdx = i - 1;
        bone.mLeftRightIdx = i;
        for (int k = 0; k < 4; ++k) bone.mInvBaseMatrix[k * 5] = 1.0f;
    }
    AnimBankWriter writer;
    writer.AddSkeleton(DemoSceneWriter::kSkeletonName, kSceneCarCheckSum, {bones[0], bones[1]});
    return writer.Finish();
}

// Each car's path ("_t", per-frame deltas) and turns ("_q", binned
// quaternions), each inside a clip as long as the scene.
std::vector<unsigned char> SceneCarBankImage(const DemoSceneWriter::Scene& scene)
{
    AnimBankWriter writer;
    std::vector<std::pair<std::string, uint32_t>> anims;
    // The index of the body bone's x translation among the pose's floats; y and z are the two
    // after it.
    const uint16_t bodyTranslation = DemoSceneWriter::kBodyBone * QxGL4Anim::kPoseFloatsPerBone + QxGL4Anim::kPoseTranslation;
    for (const DemoSceneWriter::Car& car : scene.cars) {
        std::vector<float> positions;
        std::vector<float> quaternions;
        DemoSceneWriter::SampleCar(car, scene.frames, positions, quaternions);
        // Three floats make one sample, and the clip is one shorter than the number of samples. A
        // scene of 300 frames gives 151 samples and a clip of 150.
        const uint16_t clipFrames = static_cast<uint16_t>(positions.size() / 3 - 1);
        const uint32_t path = writer.AddDeltaChannel(
            QxGL4Anim::AnimTypeId::ANIM_DELTALERP, kSceneCarCheckSum, kScenePathQuantBits,
            {bodyTranslation, static_cast<uint16_t>(bodyTranslation + 1), static_cast<uint16_t>(bodyTranslation + 2)}, 3,
            positions);
        const uint32_t turns = writer.AddDeltaQuat(false, kSceneCarCheckSum, kSceneTurnBinPower,
                                                   {static_cast<uint8_t>(DemoSceneWriter::kBodyBone)}, {}, quaternions);
        // Each channel is wrapped in a compound of its own, so path and turns are separate
        // animations. Car "ZPM_Car1" in scene "Intro1" gets "Intro1ZPM_Car1_t" and
        // "Intro1ZPM_Car1_q".
        anims.push_back({scene.name + car.name + "_t", writer.AddCompound(kSceneCarCheckSum, clipFrames, 30, {path})});
        anims.push_back({scene.name + car.name + "_q", writer.AddCompound(kSceneCarCheckSum, clipFrames, 30, {turns})});
    }
    writer.AddBank(scene.name, anims);
    return writer.Finish();
}

// An image chunk: the image 16-aligned inside it, as the bank loaders take it.
void SceneImageChunk(ChunkWriter& writer, unsigned int id, const std::vector<unsigned char>& image)
{
    writer.BeginChunk(id);
    // Aligned after the chunk is begun, so that the padding belongs to the chunk and the image
    // itself starts on the boundary.
    writer.AlignData(16);
    writer.AddData(image.data(), image.size());
    writer.EndChunk();
}

// One take as long as the scene, the eye and look point moving in the
// player's car's space from their first to their second place.
std::vector<unsigned char> SceneCameraTake(const DemoSceneWriter::Scene& scene)
{
    // The take's length is in seconds, at the scene's 30 frames a second, so it ends together with
    // the scene.
    KIVTakeWriter take(static_cast<float>(scene.frames) / 30.0f);
    take.SetChannel(eKIV_CHANNEL_MAIN, 2, {});
    const DemoSceneWriter::Camera& camera = scene.camera;
    // k is the key: 0 for the start of the take, 1 for its end. The lens is given the same value
    // in both and so does not change during the take.
    for (int k = 0; k < 2; ++k) {
        take.SetFloat(eKIV_EYE_X, k, camera.eye[k][0]);
        take.SetFloat(eKIV_EYE_Y, k, camera.eye[k][1]);
        take.SetFloat(eKIV_EYE_Z, k, camera.eye[k][2]);
        take.SetFloat(eKIV_LOOK_X, k, camera.look[k][0]);
        take.SetFloat(eKIV_LOOK_Y, k, camera.look[k][1]);
        take.SetFloat(eKIV_LOOK_Z, k, camera.look[k][2]);
        take.SetFloat(eKIV_LENS_LENGTH, k, camera.lens);
    }
    // These settings hold for the whole take, so they are given at key 0 alone.
    take.SetInt(eKIV_SPACE_EYE, 0, eKIV_SPACE_CAR);
    take.SetInt(eKIV_SPACE_LOOK, 0, eKIV_SPACE_CAR);
    take.SetInt(eKIV_AVATAR_EYE, 0, 1);
    take.SetInt(eKIV_AVATAR_LOOK, 0, 1);
    take.SetInt(eKIV_CONSTRAIN_TO_WORLD, 0, 1);
    return take.Build();
}

// Takes the name by value because it changes it: the scene keeps its backslashes for the
// directory, while the host path needs '/'. "NIS\NIS_SHARED_ROOT.BUN" becomes
// NIS/NIS_SHARED_ROOT.BUN under the disc folder.
fs::path SceneDiscPath(const std::string& discDir, std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return fs::path(discDir) / name;
}

}  // namespace

// Appends to `scenes` without clearing it and stops at the first refused source, so after a false
// return the scenes read before it are still in the list.
bool DemoSceneWriter::ReadAll(const std::string& srcDir, std::vector<Scene>& scenes)
{
    for (const fs::path& file : JsonSourcesIn(fs::path(srcDir) / "anim")) {
        Scene scene;
        if (!SceneReadSource(file, scene)) return false;
        scenes.push_back(scene);
    }
    return true;
}

// Needs a path and a heading with at least one key each, as SceneReadCar ensures. The output lists
// are cleared, then filled in step, three floats and four floats for each sample.
void DemoSceneWriter::SampleCar(const Car& car, int sceneFrames, std::vector<float>& positions,
                                std::vector<float>& quaternions)
{
    const float seconds = static_cast<float>(sceneFrames) / 30.0f;
    // The extra sample puts one at both ends. A scene of 300 frames lasts 10 s and gives 150 + 1
    // samples, the last at exactly 10 s.
    const int samples = static_cast<int>(std::lround(seconds * kCarFramesPerSecond)) + 1;
    positions.clear();
    quaternions.clear();
    for (int f = 0; f < samples; ++f) {
        const float t = static_cast<float>(f) / kCarFramesPerSecond;
        for (int i = 0; i < 3; ++i)
            positions.push_back(SceneInterpolate(car.path, t, [i](const PathKey& k) { return k.position[i]; }));
        // A quaternion holds the sine and cosine of half the angle. Turning about z, a heading of
        // 90 degrees gives (0, 0, 0.707, 0.707).
        const float half = 0.5f * kSceneDegToRad * SceneInterpolate(car.heading, t, [](const HeadingKey& k) { return k.degrees; });
        quaternions.insert(quaternions.end(), {0.0f, 0.0f, std::sin(half), std::cos(half)});
    }
}

// Stops at the first folder or file that fails and returns false without a message of its own.
// Files already written stay on the disc.
bool DemoSceneWriter::WriteSceneFiles(const std::vector<Scene>& scenes, const std::string& discDir)
{
    for (const Scene& scene : scenes) {
        const fs::path shared = SceneDiscPath(discDir, scene.sharedFile);
        const fs::path own = SceneDiscPath(discDir, scene.sceneFile);
        std::error_code ec;
        // One call serves both files, as both names start with the same NIS folder. The error code
        // form reports a failure without throwing.
        fs::create_directories(own.parent_path(), ec);
        if (ec) return false;

        // The skeleton file is written again for each scene, with the same contents under the same
        // name, so the order of the scenes does not matter to it.
        BundleWriter skeleton;
        SceneImageChunk(skeleton, kSkeletonChunkId, SceneSkeletonImage());
        BundleWriter file;
        // The last argument must agree with whether an animation bank follows below; both test the
        // same car list.
        NisScene header = AnimSceneWriter::MakeScene(scene.name.c_str(), scene.type, scene.frames, !scene.cars.empty());
        AnimSceneWriter::WriteScenes(file, {header}, {scene.description});
        if (!scene.cars.empty()) SceneImageChunk(file, kAnimationChunkId, SceneCarBankImage(scene));
        // The camera set is keyed by the hash of the scene's name, the same hash WriteDirectory
        // gives a race-start candidate.
        KIVTakeWriter::AddCameraSet(file, eKIV_NIS, {{bStringHash(scene.name.c_str()), {SceneCameraTake(scene)}}});
        if (!skeleton.WriteBundle(shared.c_str()) || !file.WriteBundle(own.c_str())) return false;
    }
    return true;
}

void DemoSceneWriter::WriteDirectory(const std::vector<Scene>& scenes, ChunkWriter& writer)
{
    AnimSceneWriter directory;
    CAnimCandidateData& candidates = directory.Candidates();
    for (const Scene& scene : scenes) {
        directory.AddScene({scene.name, {scene.sharedFile}, {scene.sceneFile}, static_cast<unsigned int>(scene.type)});
        // Each scene has already been added to the directory at this point; the test just decides
        // whether it is also a race-start candidate. Intros beyond the array's capacity stay in
        // the directory without one.
        if (scene.type != CAnimChooser::Intro ||
            candidates.mRaceStartAnimCandidateCount >= ANIM_CANDIDATES_MAX_RACE_STARTS)
            continue;
        // Takes the next free slot and counts it in one step. `candidates` refers to data inside
        // `directory`, so it must be filled before WriteDirectory is called below.
        CRaceStartAnimCandidate& start = candidates.mRaceStartAnimCandidates[candidates.mRaceStartAnimCandidateCount++];
        start.mSceneHash = bStringHash(scene.name.c_str());
        // The range from one car to every race slot lets the intro match any size of grid.
        start.mMinimumNumberOfCars = 1;
        start.mMaximumNumberOfCars = static_cast<u8>(kNumRaceCarSlots);
    }
    directory.WriteDirectory(writer);
}
