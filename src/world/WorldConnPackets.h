// The world connection packets: a body's opening packet, the record its
// connection asks for every frame and a one-off placement; an effect's
// opening packet, its per-frame record and the one-shot effect.
#pragma once

#include "core/umath/UMathTypes.h"
#include "sim/SimPacket.h"

namespace Attrib { class Collection; }

namespace WorldConn {

// Opens the service of a body with its world id and transform.
class Pkt_Body_Open : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Body_Open, "WorldBodyConn")
    Pkt_Body_Open(unsigned int id, const UMath::Matrix4& matrix) : mMatrix(matrix), mID(id) {}
    UMath::Matrix4 mMatrix;  // simulation axes
    unsigned int mID;
};
static_assert(sizeof(Pkt_Body_Open) == 72);

// What a body's connection asks of the body each time it services it: the
// body's matrix (position in the fourth row) and its velocity.
class Pkt_Body_Service : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Body_Service, "WorldBodyConn")
    Pkt_Body_Service() : mMatrix(UMath::Matrix4::kIdentity), mVelocity{0.0f, 0.0f, 0.0f} {}
    UMath::Matrix4 mMatrix;
    UMath::Vector3 mVelocity;
};
static_assert(sizeof(Pkt_Body_Service) == 80);

// Pushes a body's new placement to the world once (server "World_UpdateBody").
class Pkt_Body_Send : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Body_Send, "World_UpdateBody")
    Pkt_Body_Send(unsigned int id, const UMath::Matrix4& matrix) : mMatrix(matrix), mID(id) {}
    UMath::Matrix4 mMatrix;
    unsigned int mID;
};
static_assert(sizeof(Pkt_Body_Send) == 72);

// Opens the world's service of a playing effect.
class Pkt_Effect_Open : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Effect_Open, "WorldEffectConn")

    Pkt_Effect_Open(const Attrib::Collection* effectGroup, unsigned int owner, const Attrib::Collection* ownerAttributes,
                    const Attrib::Collection* context, unsigned int actee, unsigned int flags)
        : mEffectGroup(effectGroup), mOwner(owner), mOwnerAttributes(ownerAttributes), mContext(context), mActee(actee),
          mFlags(flags)
    {
    }

    const Attrib::Collection* mEffectGroup;      // the effect
    unsigned int mOwner;                         // world id of the owner
    const Attrib::Collection* mOwnerAttributes;  // attributes of the owner
    const Attrib::Collection* mContext;          // the effect's context
    unsigned int mActee;                         // world id of the thing acted on
    unsigned int mFlags;
};
static_assert(sizeof(Pkt_Effect_Open) == 28);

// Fires an effect once (server "World_OneShotEffect").
class Pkt_Effect_Send : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Effect_Send, "World_OneShotEffect")

    Pkt_Effect_Send(const Attrib::Collection* effectGroup, const UMath::Vector3& position,
                    const UMath::Vector3& magnitude, unsigned int owner, const Attrib::Collection* ownerAttributes,
                    const Attrib::Collection* context, unsigned int actee, unsigned int flags)
        : mPosition(position), mOwner(owner), mMagnitude(magnitude), mEffectGroup(effectGroup),
          mOwnerAttributes(ownerAttributes), mContext(context), mActee(actee), mFlags(flags)
    {
    }

    UMath::Vector3 mPosition;
    unsigned int mOwner;
    UMath::Vector3 mMagnitude;
    const Attrib::Collection* mEffectGroup;
    const Attrib::Collection* mOwnerAttributes;
    const Attrib::Collection* mContext;
    unsigned int mActee;
    unsigned int mFlags;
};
static_assert(sizeof(Pkt_Effect_Send) == 52);

// What a playing effect reports each time its service asks.
class Pkt_Effect_Service : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Effect_Service, "WorldEffectConn")

    Pkt_Effect_Service() : mPosition(UMath::Vector3::kZero), mTracking(false), mMagnitude(UMath::Vector3::kZero), mFlags(0) {}

    UMath::Vector3 mPosition;
    bool mTracking;  // the effect follows its owner
    UMath::Vector3 mMagnitude;
    unsigned int mFlags;
};
static_assert(sizeof(Pkt_Effect_Service) == 36);

}  // namespace WorldConn
