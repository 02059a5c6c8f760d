// Prop spawner pack writer.
#include "tools/lib/PropSpawnerWriter.h"

#include <cstring>

#include "tools/lib/ChunkWriter.h"

// Clears the whole record first, so the pointers and every field not set here start at zero.
Props::Spawner PropSpawnerWriter::MakeSpawner(unsigned int collisionName, unsigned int attributes,
                                              unsigned int overrideInfo, float x, float y, float z)
{
    Props::Spawner s;
    std::memset(static_cast<void*>(&s), 0, sizeof(s));
    // The identity quaternion, which means no rotation.
    s.mOrientation = UMath::Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    s.mPosition = UMath::Vector3{x, y, z};
    s.mCollisionName = UCrc32(collisionName);
    s.mAttributes = UCrc32(attributes);
    s.mSceneryOverrideInfoNumber = overrideInfo;
    return s;
}

void PropSpawnerWriter::WriteChunk(ChunkWriter& writer) const
{
    writer.BeginChunk(Props::kSpawnerPackChunk);
    writer.AlignData(16);
    Props::SpawnerPack header;
    std::memset(&header, 0, sizeof(header));
    header.ScenerySectionNumber = sectionNumber;
    // claimedCount changes only this number; the loop below still writes every spawner. The field
    // is a short, so it holds up to 32767.
    header.NumSpawners = static_cast<short>(claimedCount >= 0 ? claimedCount : static_cast<int>(spawners.size()));
    writer.AddData(&header, sizeof(header));
    for (const Props::Spawner& s : spawners) {
        // The two pointers mean something only in the running process, so they are cleared in a
        // copy, which leaves the caller's spawner as it was.
        Props::Spawner copy = s;
        copy.mSimModel = nullptr;
        copy.mAnimHandle = nullptr;
        writer.AddData(&copy, sizeof(copy));
    }
    writer.EndChunk();
}
