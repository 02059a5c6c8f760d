// Writes the animation directory container (the directory of scene files
// and the cinematic candidates) and the scene data container (one header
// and description per scene), from the game's own records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/AnimCandidateData.h"
#include "anim/AnimDirectory.h"
#include "anim/AnimSceneData.h"

class ChunkWriter;

class AnimSceneWriter {
public:
    struct Scene {
        std::string name;
        std::vector<std::string> sharedFiles;
        std::vector<std::string> sceneFiles;  // the first is named "<prefix>_<scene>_..."
        unsigned int animType = 0;
    };

    AnimSceneWriter();

    // Lists a scene's files in the directory (files already listed are shared).
    void AddScene(const Scene& scene);
    // The directory and the candidates written beside it, as the game reads them.
    AnimDirectory& Directory() { return *mDirectory; }
    CAnimCandidateData& Candidates() { return *mCandidates; }
    void AddMoment(const char* sceneName, int momentType);
    void WriteDirectory(ChunkWriter& writer) const;

    // A scene header with its description, for the scene data container.
    static NisScene MakeScene(const char* name, int sceneType, int vanishFrame, bool carAnimation);
    static void WriteScenes(ChunkWriter& writer, const std::vector<NisScene>& scenes,
                            const std::vector<std::string>& descriptions);

private:
    int FileIndex(const std::string& name);

    std::unique_ptr<AnimDirectory> mDirectory;
    std::unique_ptr<CAnimCandidateData> mCandidates;
};
