// The opening packet of a smackable prop's render connection.
// Interim: only the packet record; the render connections that read it join
// with the renderer's connection module.
#pragma once

#include "sim/SimPacket.h"

namespace CollisionGeometry { struct Bounds; }
struct ModelHeirarchy;

namespace RenderConn {

class Pkt_Smackable_Open : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Smackable_Open, "SmackableRenderConn")

    Pkt_Smackable_Open(unsigned int modelHash, unsigned int objectWUID, const CollisionGeometry::Bounds* collisionNode,
                       const ModelHeirarchy* heirarchy, unsigned int renderNode, unsigned int excludeFlags)
        : mModelHash(modelHash), mObjectWUID(objectWUID), mCollisionNode(collisionNode), mHeirarchy(heirarchy),
          mRenderNode(renderNode), mExcludeFlags(excludeFlags)
    {
    }

    unsigned int mModelHash;  // hash of the model name
    unsigned int mObjectWUID;  // world id of the prop
    const CollisionGeometry::Bounds* mCollisionNode;
    const ModelHeirarchy* mHeirarchy;
    unsigned int mRenderNode;
    unsigned int mExcludeFlags;
};
static_assert(sizeof(Pkt_Smackable_Open) == 28);

// A smackable prop's per-frame packet: the renderer fills in the view, the
// prop answers which parts of its hierarchy show.
class Pkt_Smackable_Service : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Smackable_Service, "SmackableRenderConn")

    bool mInView = false;
    float mDistanceToView = 0.0f;
    unsigned int mChildVisibility = 0;  // bit i: hierarchy node i shows
};

}  // namespace RenderConn
