// World-animation chunk writer.
#include "lib/WorldAnimWriter.h"

#include "core/hash/bStringHash.h"
#include "lib/ChunkWriter.h"

namespace {
bMatrix4 Placed(const bVector3& position)
{
    bMatrix4 m;
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(position.x, position.y, position.z, 1.0f);
    return m;
}

// The record at the payload rounded up to 16 bytes from the stream start.
void AddRecordChunk(ChunkWriter& writer, unsigned int id, const void* data, size_t size)
{
    writer.BeginChunk(id);
    writer.AlignData(kWorldAnimRecordAlignment);
    writer.AddData(data, size);
    writer.EndChunk();
}
}  // namespace

WorldAnimRTNode WorldAnimWriter::MakeNode(const bMatrix4& matrix, unsigned int meshNameHash, unsigned int modelHash,
                                          unsigned int sectionNumber, unsigned int parentAndDelays)
{
    WorldAnimRTNode node{};
    node.instance_matrix = matrix;
    node.MeshNameHash = meshNameHash;
    node.loda_hash = modelHash;
    node.parent_and_delays = parentAndDelays;
    node.speedf = 1.0f;
    node.section_number = static_cast<u16>(sectionNumber);
    return node;
}

void WorldAnimWriter::AddSection(ChunkWriter& writer, unsigned int sectionNumber, const std::vector<Tree>& trees)
{
    const BBGAnimHeader header = {0, 0, sectionNumber, static_cast<u32>(trees.size())};
    AddRecordChunk(writer, BCHUNK_VELD_BBGANIM_HEADER, &header, sizeof(header));
    for (const Tree& tree : trees) {
        const u32 count = static_cast<u32>(tree.nodes.size());
        AddRecordChunk(writer, BCHUNK_VELD_BBGANIM_TREE, &count, sizeof(count));
        for (const Node& node : tree.nodes) {
            AddRecordChunk(writer, BCHUNK_VELD_BBGANIM_NODE, &node.record, sizeof(node.record));
            if (node.record.HasOwnKeys())
                AddRecordChunk(writer, BCHUNK_VELD_BBGANIM_KEYFRAMES, node.keys.data(),
                               node.keys.size() * sizeof(bMatrix4));
        }
        writer.AddChunk(BCHUNK_VELD_BBGANIM_ENDPACKHEADER, nullptr, 0);
    }
}

std::vector<WorldAnimWriter::Tree> WorldAnimWriter::DemoTrees(unsigned int sectionNumber, const bVector3& position)
{
    // Render axes: z is up.
    Node post{MakeNode(Placed(position), bStringHashUpper("DEMO_SIGN"), bStringHash("DEMO_SIGN_POST"), sectionNumber),
              {}};
    // The sign's gear is heard: the sound follows the post, which stands where the tree is placed.
    post.record.properties_and_flags |= kWorldAnimNode_Audio;
    Node board{MakeNode(Placed(bVector3(0.0f, 0.0f, 4.0f)), bStringHashUpper("DEMO_SIGN_BOARD"),
                        bStringHash("DEMO_SIGN_BOARD"), sectionNumber, 0),
               {}};
    // A spin turns by half its speed: 40 turns the board 20 degrees a second.
    board.record.RotateSpeedZ = 40;
    Node arm{MakeNode(Placed(bVector3(0.0f, 0.0f, 2.0f)), bStringHashUpper("DEMO_SIGN_ARM"),
                      bStringHash("DEMO_SIGN_ARM"), sectionNumber, 0),
             {}};
    arm.record.RotateSpeedX = 60;
    arm.record.ShiftAngle = 30;
    return {Tree{{post, board, arm}}};
}

std::vector<SolidSource> WorldAnimWriter::DemoSignSolids(const std::string& texture)
{
    // Render axes, each about its node: a 4 m post, the board on its top, the arm halfway up.
    return {MakeBoxSolid("DEMO_SIGN_POST", 0.15f, 0.15f, 2.0f, texture),
            MakeBoxSolid("DEMO_SIGN_BOARD", 0.1f, 1.6f, 0.8f, texture),
            MakeBoxSolid("DEMO_SIGN_ARM", 0.9f, 0.1f, 0.1f, texture)};
}
