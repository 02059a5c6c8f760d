// Builds the demo disc's cinematic scenes from data/demo/anim/*.json: each
// scene's files in the disc's NIS folder (the shared skeleton file, then the
// scene's own file with its header, its cars' path and turn animations and
// its camera take), and the animation directory that names them.
#pragma once

#include <array>
#include <string>
#include <vector>

class ChunkWriter;

class DemoSceneWriter {
public:
    // A key of a car's path: scene seconds and a render-axes position (z up).
    struct PathKey {
        float time;
        std::array<float, 3> position;
    };
    // A key of a car's heading: scene seconds and degrees about the vertical.
    struct HeadingKey {
        float time;
        float degrees;
    };
    struct Car {
        std::string name;  // the car's animation name part, "ZPM_Car1" to "ZPM_Cop4"
        std::vector<PathKey> path;
        std::vector<HeadingKey> heading;
    };
    // The scene's camera: one take in the player's car's space, its eye and
    // look point at the start and at the end.
    struct Camera {
        std::array<float, 3> eye[2];
        std::array<float, 3> look[2];
        float lens = 35.0f;
    };
    struct Scene {
        std::string name;
        int type = 0;  // CAnimChooser::eType
        int frames = 0;
        std::string description;
        std::string sharedFile;  // the skeleton's file
        std::string sceneFile;   // "NIS\NIS_<scene>_..."
        std::vector<Car> cars;
        Camera camera;
    };

    // Reads srcDir/anim/*.json in name order (no folder is no scene); false
    // with a message on standard error when a source is refused.
    static bool ReadAll(const std::string& srcDir, std::vector<Scene>& scenes);
    // The two files of each scene under discDir.
    static bool WriteSceneFiles(const std::vector<Scene>& scenes, const std::string& discDir);
    // The animation directory container of the scenes, with a race-start
    // candidate for each intro.
    static void WriteDirectory(const std::vector<Scene>& scenes, ChunkWriter& writer);

    // Car controllers play their animations at half rate: a car's animation
    // has one frame for every two frames of its scene.
    static constexpr float kCarFramesPerSecond = 15.0f;
    // A car's path and turns sampled at each of its animation's frames:
    // positions (x, y, z) and quaternions (x, y, z, w) of the body bone.
    static void SampleCar(const Car& car, int sceneFrames, std::vector<float>& positions,
                          std::vector<float>& quaternions);
    // The skeleton every car animation plays on: a root and the body bone.
    static constexpr const char* kSkeletonName = "ROOT";
    static constexpr int kBodyBone = 1;
};
