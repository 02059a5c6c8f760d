// The scene sources of the demo disc: what the writer refuses, and the car
// animations it samples from the keys.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/DemoSceneWriter.h"

namespace fs = std::filesystem;

namespace {

// A good source with one field replaced (a JSON text put in place of the
// field's value), written alone into a scratch data folder.
std::string SceneSource(const std::string& field = "", const std::string& value = "")
{
    std::string fields[][2] = {
        {"scene", "\"GRIDROLL\""},
        {"type", "\"Intro\""},
        {"frames", "60"},
        {"cars", R"([{"name": "ZPM_Car1", "path": [[0, 0, 0, 0], [2, 0, -20, 0]], "heading": [[0, -90]]}])"},
        {"camera", R"({"eye": [[-6, 2, 1], [-4, -2, 1]], "look": [[0, 0, 0.5], [0, 0, 0.5]]})"},
    };
    std::string text = "{";
    for (auto& f : fields) {
        if (f[0] == field) f[1] = value;
        if (f[1].empty()) continue;
        text += (text.size() > 1 ? ", \"" : "\"") + f[0] + "\": " + f[1];
    }
    return text + "}";
}

bool ReadSource(const std::string& text, std::vector<DemoSceneWriter::Scene>& scenes)
{
    const fs::path root = fs::path(testing::TempDir()) / ("demo_scenes_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "anim");
    std::ofstream(root / "anim" / "SCENE.json") << text;
    const bool read = DemoSceneWriter::ReadAll(root.string(), scenes);
    fs::remove_all(root);
    return read;
}

TEST(DemoScenes, SourcesThatCannotMakeAPlayableSceneAreRefused)
{
    std::vector<DemoSceneWriter::Scene> scenes;
    ASSERT_TRUE(ReadSource(SceneSource(), scenes));
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].sceneFile, "NIS\\NIS_GRIDROLL_ANIM.BUN");

    struct Case {
        const char* field;
        const char* value;
    };
    const Case refused[] = {
        {"type", "\"Ending\""},                       // not a type name the game knows
        {"scene", "\"GRID_ROLL\""},                   // the directory's name part ends at '_'
        {"scene", "\"AVERYLONGSCENENAME20\""},        // 20 characters: no room for the end
        {"frames", "1"},
        {"frames", "18001"},
        {"cars", R"([{"name": "ZPM_Car11", "path": [[0, 0, 0, 0]], "heading": [[0, 0]]}])"},
        {"cars", R"([{"name": "ZPM_Car1", "path": [[1, 0, 0, 0], [1, 0, 5, 0]], "heading": [[0, 0]]}])"},
        {"cars", R"([{"name": "ZPM_Car1", "path": [[0, 0, 0]], "heading": [[0, 0]]}])"},
        {"cars", R"([{"name": "ZPM_Car1", "path": [[0, 0, 0, 0]]}])"},
        {"camera", ""},
        {"camera", R"({"eye": [[0, 0, 0]], "look": [[0, 0, 0], [0, 0, 0]]})"},
    };
    for (const Case& c : refused) {
        std::vector<DemoSceneWriter::Scene> none;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ReadSource(SceneSource(c.field, c.value), none)) << c.field << " " << c.value;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("mkdisc: scene"), std::string::npos) << c.value;
    }
}

TEST(DemoScenes, CarsAreSampledAtHalfTheScenesRateBetweenTheirKeys)
{
    DemoSceneWriter::Car car;
    car.path = {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, -15.0f, 0.0f}}};
    car.heading = {{0.0f, 0.0f}, {2.0f, 180.0f}};
    std::vector<float> positions;
    std::vector<float> turns;
    DemoSceneWriter::SampleCar(car, 60, positions, turns);
    // Two seconds at 15 frames a second, both ends included.
    ASSERT_EQ(positions.size(), 31u * 3);
    ASSERT_EQ(turns.size(), 31u * 4);
    EXPECT_FLOAT_EQ(positions[3 * 5 + 1], -5.0f) << "a third of a second in";
    EXPECT_FLOAT_EQ(positions[3 * 30 + 1], -15.0f) << "held after the last key";
    // Half way: a quarter turn about the vertical.
    EXPECT_NEAR(turns[4 * 15 + 2], 0.7071068f, 1e-5f);
    EXPECT_NEAR(turns[4 * 15 + 3], 0.7071068f, 1e-5f);
}

}  // namespace
