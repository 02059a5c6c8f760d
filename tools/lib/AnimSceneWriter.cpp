// Animation directory and scene data writer.
#include "lib/AnimSceneWriter.h"

#include <cstring>

#include "core/hash/bStringHash.h"
#include "lib/ChunkWriter.h"

namespace {
constexpr unsigned int kRecordAlignment = 16;

// Writes one chunk: the data starts on a 16-byte boundary inside it, and any text follows the data
// directly. AlignData has to come after BeginChunk so that the padding belongs to this chunk.
void AddRecord(ChunkWriter& writer, unsigned int id, const void* data, size_t size, const std::string& text = {})
{
    writer.BeginChunk(id);
    writer.AlignData(kRecordAlignment);
    writer.AddData(data, size);
    // A scene record carries its terminating zero even when the text is empty, while other ids get
    // no text bytes at all. "Intro" adds 6 bytes, an empty scene description adds 1.
    if (!text.empty() || id == kAnimSceneChunkId) writer.AddData(text.c_str(), text.size() + 1);
    writer.EndChunk();
}
}  // namespace

AnimSceneWriter::AnimSceneWriter() : mDirectory(new AnimDirectory()), mCandidates(new CAnimCandidateData()) {}

// Finds the name by linear search or appends it, so a name already in the table gives back its old
// index and the table does not grow.
int AnimSceneWriter::FileIndex(const std::string& name)
{
    AnimFileLoadInfo& files = mDirectory->mAnimFileLoadInfo;
    for (u32 i = 0; i < files.mAnimFileCount; ++i)
        if (name == files.mAnimFileNameTable[i]) return static_cast<int>(i);
    // At most kAnimFileNameSize - 1 characters are copied. A name that fills them all relies on
    // the slot's last byte already being zero.
    std::strncpy(files.mAnimFileNameTable[files.mAnimFileCount], name.c_str(), kAnimFileNameSize - 1);
    return static_cast<int>(files.mAnimFileCount++);
}

// Each file list is stored as a start index and a count. In an empty directory, shared files {a,
// b} and scene files {c} give start 0, count 2 and start 2, count 1. An empty list stores count 0
// and leaves its start index untouched.
void AnimSceneWriter::AddScene(const Scene& scene)
{
    AnimSceneLoadInfo& info = mDirectory->mAnimSceneLoadInfo[mDirectory->mAnimSceneCount++];
    info.mAnimSceneHash = bStringHash(scene.name.c_str());
    info.mAnimType = scene.animType;
    // A scene's files are consecutive in the table; shared ones may come first
    // from an earlier scene.
    info.mSharedFileCount = static_cast<u8>(scene.sharedFiles.size());
    for (size_t i = 0; i < scene.sharedFiles.size(); ++i) {
        const int at = FileIndex(scene.sharedFiles[i]);
        if (i == 0) info.mSharedFileStartIndex = static_cast<u8>(at);
    }
    info.mSceneFileCount = static_cast<u8>(scene.sceneFiles.size());
    for (size_t i = 0; i < scene.sceneFiles.size(); ++i) {
        const int at = FileIndex(scene.sceneFiles[i]);
        if (i == 0) info.mSceneFileStartIndex = static_cast<u8>(at);
    }
}

void AnimSceneWriter::AddMoment(const char* sceneName, int momentType)
{
    CMomentAnim& moment = mCandidates->mMomentAnim[mCandidates->mMomentAnimCount++];
    // Uses the same hash as AddScene, so an equal name gives an equal key. The scene is not looked
    // up, so moments and scenes can be added in either order.
    moment.mSceneHash = bStringHash(sceneName);
    moment.mMomentType = static_cast<u32>(momentType);
}

void AnimSceneWriter::WriteDirectory(ChunkWriter& writer) const
{
    writer.BeginChunk(kAnimDirectoryContainerId);
    AddRecord(writer, kAnimDirectoryChunkId, mDirectory.get(), sizeof(AnimDirectory));
    AddRecord(writer, kAnimCandidateChunkId, mCandidates.get(), sizeof(CAnimCandidateData));
    writer.EndChunk();
}

NisScene AnimSceneWriter::MakeScene(const char* name, int sceneType, int vanishFrame, bool carAnimation)
{
    NisScene scene{};
    // The hash covers the whole name, even where the copy below is cut to fit mSceneName.
    scene.mSceneNameHash = bStringHash(name);
    std::strncpy(scene.mSceneName, name, sizeof(scene.mSceneName) - 1);
    scene.SceneType = sceneType;
    scene.HaveCarAnimation = carAnimation ? 1 : 0;
    scene.VanishFrame = vanishFrame;
    return scene;
}

// Descriptions pair with scenes by index. With three scenes and one description, the second and
// third records end in a lone zero byte.
void AnimSceneWriter::WriteScenes(ChunkWriter& writer, const std::vector<NisScene>& scenes,
                                  const std::vector<std::string>& descriptions)
{
    writer.BeginChunk(kAnimSceneContainerId);
    for (size_t i = 0; i < scenes.size(); ++i)
        AddRecord(writer, kAnimSceneChunkId, &scenes[i], sizeof(NisScene), i < descriptions.size() ? descriptions[i] : "");
    writer.EndChunk();
}
