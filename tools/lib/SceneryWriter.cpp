// Scenery writer: records in the platform's byte order, laid out as the
// loaders read them.
#include "SceneryWriter.h"

#include <cstddef>
#include <cstring>

#include "ChunkWriter.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"

void SceneryWriter::WriteOverrideInfos(ChunkWriter& writer, const std::vector<SceneryOverrideInfo>& infos)
{
    writer.AddChunk(0x00034108u, infos.data(), infos.size() * sizeof(SceneryOverrideInfo));
}

void SceneryWriter::WriteGroups(ChunkWriter& writer, const std::vector<Group>& groups)
{
    writer.BeginChunk(0x00034109u);
    for (const Group& g : groups) {
        const int n = static_cast<int>(g.overrides.size());
        bAssertMsg(g.number >= 0 && g.number < kMaxSceneryGroups, "group number %d", g.number);
        std::vector<unsigned char> record(SceneryGroup::GetRecordSize(n), 0);
        SceneryGroup header;
        std::memset(static_cast<void*>(&header), 0, sizeof(header));
        header.NameHash = bStringHash(g.name.c_str());
        header.GroupNumber = static_cast<short>(g.number);
        header.NumObjects = static_cast<short>(n);
        header.BarrierFlag = g.barrier ? 1 : 0;
        header.StartDisabledFlag = g.startDisabled ? 1 : 0;
        header.DriveThroughBarrierFlag = g.driveThrough ? 1 : 0;
        std::memcpy(record.data(), &header, SceneryGroup::kHeaderSize);
        if (n > 0) std::memcpy(record.data() + SceneryGroup::kHeaderSize, g.overrides.data(), 2 * n);
        writer.AddData(record.data(), record.size());
    }
    writer.EndChunk();
}
