// Emitter library chunks.
#include "EmitterLibraryWriter.h"

#include <cstring>

#include "ChunkWriter.h"
#include "attrib/AttribHash.h"

// The reference points into the vector, so a later Add may invalidate it.
EmitterLibrarySource& EmitterLibraryWriter::Add(const std::string& group, u16 librarySection, float x, float y,
                                                float z)
{
    EmitterLibrarySource source;
    std::memset(static_cast<void*>(&source.library), 0, sizeof(source.library));
    source.library.GroupKey = Attrib::StringHash32(group.c_str());
    source.library.SectionNumber = librarySection;
    bMatrix4& m = source.library.LocalWorld;
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    // The translation sits in the fourth row, under an identity rotation.
    m.v3 = bVector4(x, y, z, 1.0f);
    libraries.push_back(source);
    return libraries.back();
}

// Needs an earlier Add, since the trigger goes to the last library. The reference lasts only until
// the trigger list or the library list grows.
WorldFXTrigger& EmitterLibraryWriter::AddTrigger(float x, float y, float z, float radius, u16 probability,
                                                 float resetTime)
{
    WorldFXTrigger t;
    std::memset(static_cast<void*>(&t), 0, sizeof(t));
    t.mTriggerRadius = radius;
    t.mWorldPos = bVector3(x, y, z);
    // The record is written byte for byte, so the pad word is set as well.
    t.mWorldPos.pad = 0.0f;
    t.mResetTime = resetTime;
    t.mProbability = probability;
    libraries.back().triggers.push_back(t);
    return libraries.back().triggers.back();
}

void EmitterLibraryWriter::WriteChunk(ChunkWriter& writer) const
{
    writer.BeginChunk(kEmitterLibraryChunk);
    writer.AlignData(16);
    const EmitterLibraryHeader header{0, version, static_cast<s32>(libraries.size()), section};
    writer.AddData(&header, sizeof(header));
    for (const EmitterLibrarySource& source : libraries) {
        // A copy takes the final values: the trigger count comes from the list itself, whatever
        // the record held, and the pointer is written as null so that no address of this process
        // reaches the chunk.
        EmitterLibrary library = source.library;
        library.mNumTriggers = static_cast<u16>(source.triggers.size());
        library.mGroup = nullptr;
        writer.AddData(&library, sizeof(library));
        if (!source.triggers.empty()) writer.AddData(source.triggers.data(), source.triggers.size() * sizeof(WorldFXTrigger));
    }
    writer.EndChunk();
}
