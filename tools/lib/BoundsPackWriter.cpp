// Builds collision bounds packs.
#include "lib/BoundsPackWriter.h"
#include "lib/AppendBytes.h"

#include <cstring>

#include "core/Korb.hpp"
#include "lib/ChunkWriter.h"

using namespace CollisionGeometry;

namespace {

using writer::Append;

}  // namespace

// Nodes and clouds go to the last collection in the list, so starting a new one closes the
// previous one to further additions.
void BoundsPackWriter::BeginCollection(UCrc32 name) { mCollections.push_back(AuthoredCollection{name, {}, {}}); }

int BoundsPackWriter::AddNode(int parent, const Node& node)
{
    bAssert(!mCollections.empty());
    AuthoredCollection& c = mCollections.back();
    // The first node must have a negative parent and every later one an id already handed out.
    // With one node present, parent 0 passes, while -1 and 1 fail. Parents therefore always
    // precede their children, and a collection has a single root.
    bAssert((parent < 0) == c.nodes.empty() && parent < static_cast<int>(c.nodes.size()));
    c.nodes.push_back(AuthoredNode{node, parent});
    // The id is the position in authoring order, which can differ from the record's position in
    // the built image.
    return static_cast<int>(c.nodes.size()) - 1;
}

int BoundsPackWriter::AddPointCloud(const std::vector<UMath::Vector4>& vertices)
{
    bAssert(!mCollections.empty());
    mCollections.back().clouds.push_back(vertices);
    return static_cast<int>(mCollections.back().clouds.size()) - 1;
}

std::vector<unsigned char> BoundsPackWriter::BuildCollection(size_t index) const
{
    const AuthoredCollection& c = mCollections[index];

    // Breadth-first order: the root, then each laid-out node's children in turn.
    std::vector<int> order;
    std::vector<int> recordOf(c.nodes.size(), -1);
    if (!c.nodes.empty()) order.push_back(0);
    std::vector<int> firstChild(c.nodes.size(), -1), numChildren(c.nodes.size(), 0);
    // The list grows while it is walked, hence the index instead of an iterator. Take node 0 as
    // root, 1 under 0, 2 under 1 and 3 under 0: the order becomes 0, 1, 3, 2. Node 0 gets first
    // child 1 and count 2, node 1 gets first child 3 and count 1.
    for (size_t at = 0; at < order.size(); ++at) {
        const int id = order[at];
        recordOf[id] = static_cast<int>(at);
        for (size_t child = 0; child < c.nodes.size(); ++child) {
            if (c.nodes[child].parent != id) continue;
            // The list's size before the push is the record index this child is about to take.
            if (firstChild[id] < 0) firstChild[id] = static_cast<int>(order.size());
            ++numChildren[id];
            order.push_back(static_cast<int>(child));
        }
    }

    std::vector<unsigned char> out;
    Collection header{};
    header.fNameHash = c.name;
    header.fNumBounds = static_cast<int>(order.size());
    Append(out, header);
    for (int id : order) {
        const Node& n = c.nodes[id].node;
        Bounds record{};
        record.fOrientation.Compress(n.orientation);
        record.fPosition.Compress(n.position);
        record.fFlags = n.flags;
        record.fHalfDimensions.Compress(n.halfDimensions);
        record.fNumChildren = static_cast<unsigned char>(numChildren[id]);
        // The signed type keeps -1, the mark for a node without a cloud.
        record.fPCloudIndex = static_cast<signed char>(n.cloud);
        record.fPivot.Compress(n.pivot);
        // This is a record index, not an authoring id, and stays -1 for a node without children.
        record.fChildIndex = static_cast<short>(firstChild[id]);
        record.fAttributeName = n.attributeName;
        record.fSurface = n.surface;
        record.fNameHash = n.name;
        Append(out, record);
    }
    // The cloud header is written even when there are no clouds, with a count of 0. Each cloud
    // then follows as its vertex count and its vertices.
    PCloudHeader clouds{};
    clouds.fNumPClouds = static_cast<int>(c.clouds.size());
    Append(out, clouds);
    for (const std::vector<UMath::Vector4>& vertices : c.clouds) {
        PCloud cloud{};
        cloud.fNumVerts = static_cast<int>(vertices.size());
        Append(out, cloud);
        for (const UMath::Vector4& v : vertices) Append(out, v);
    }
    return out;
}

void BoundsPackWriter::AddCollectionChunk(ChunkWriter& writer, const std::vector<unsigned char>& image, unsigned int id)
{
    writer.BeginChunk(id);
    writer.AlignData(16);
    writer.AddData(image.data(), image.size());
    writer.EndChunk();
}

// Images are built afresh from the authored data on each call, in the order the collections were
// begun.
void BoundsPackWriter::WritePack(ChunkWriter& writer) const
{
    writer.BeginChunk(kBoundsPackChunk);
    for (size_t i = 0; i < mCollections.size(); ++i) AddCollectionChunk(writer, BuildCollection(i));
    writer.EndChunk();
}
