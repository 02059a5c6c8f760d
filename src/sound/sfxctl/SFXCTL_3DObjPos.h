// The 3-D positioners: turn a sound source's world position, heading and
// velocity into the mixer inputs of its angle and distance around the
// listener, its radial speeds and the moment it passes. The family differ
// only in the state that owns them (their descriptors) and, for the rear
// positioners, in where the position comes from.
#pragma once

#include "core/math/bVector.h"
#include "sound/SoundTypes.h"
#include "sound/sfxctl/SFXCTL.h"

class SFXCTL_3DObjPos : public SFXCTL {
public:
    // The mixer inputs written.
    enum {
        kInputDistance2 = 0,   // cm from the second listening point, -1 without a source
        kInputDistance1 = 1,   // cm from the first listening point, -1 without a source
        kInputAngle2 = 2,      // 0 .. 65535 seen from the second listening point
        kInputAngle1 = 3,      // seen from the first, 0 without a source
        kInputPlayerRef = 11,
        kInputCarDoppler = 13,  // 100 x radial speed to the player's car, m/s, + moving apart
        kInputCamDoppler = 14,  // to the player's camera
        kInputFlags = 15,
    };
    static constexpr int kFlagHasPosition = 0x1;
    static constexpr unsigned int kFlagCarPassed = 0x80000000u;
    static constexpr unsigned int kFlagCamPassed = 0x40000000u;

    SFXCTL_3DObjPos() = default;
    ~SFXCTL_3DObjPos() override {}
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    void UpdateParams(float dt) override;
    // The source's position and heading go; its velocity stays.
    void Detach() override;
    virtual void Generate3DParams(int ref);
    virtual void AssignPositionVector(bVector3* position) { m_pV3ObjPos = position; }
    virtual void AssignDirectionVector(const bVector3* direction) { m_pV3ObjDir = direction; }
    virtual void AssignVelocityVector(const bVector3* velocity) { m_pV3ObjVel = velocity; }
    void SetPlayerRef(int ref) { m_PlayerRef = ref; }

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_3DObjPos>(allocator); }

    bVector3* m_pV3ObjPos = nullptr;
    const bVector3* m_pV3ObjDir = nullptr;
    const bVector3* m_pV3ObjVel = nullptr;
    int m_PlayerRef = 0;
    bool m_bIsInTwoPlayerTransitionZone = false;
    bool m_bDirectionClockwise = false;
    bool m_bIsOtherCamRightSide = false;
    float m_fdvelmag_car[2] = {};  // this frame, the frame before
    float m_fdvelmag_cam[2] = {};

    static inline bVector2 m_v2ObjPosCopy = {0.0f, 0.0f};
    static inline bVector2 m_v2MicPos = {0.0f, 0.0f};
    static inline unsigned short m_CameraAngle = 0;  // 65536 to a turn
    static inline int POSMIXTYPE = 0;                // 0 one player, 1 two players, 2 and 3 centred

protected:
    void GenerateSinglePlayerMix();
    // The listening point: t = 1 at x, t = 0 at the source.
    void SetMicPos(float t, const bVector2& x);
    void SetCameraAngle(const bVector2& direction);
    void UpdateDoppler(int ref, float dt);

private:
    void WriteNoSource();
    // Listens at x facing d and writes the angle and distance inputs.
    void Listen(float t, const bVector2& x, const bVector2& d, int angleInput, int distanceInput);
};

// The family: each its own descriptor.
#define ZUB_POSITIONER(cls, base)                                                                 \
    class cls : public base {                                                                     \
    public:                                                                                       \
        const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }                      \
        static TypeInfo s_TypeInfo;                                                               \
        static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<cls>(allocator); } \
    };
ZUB_POSITIONER(SFXCTL_3DCarPos, SFXCTL_3DObjPos)
ZUB_POSITIONER(SFXCTL_3DColPos, SFXCTL_3DObjPos)
ZUB_POSITIONER(SFXCTL_3DScrapePos, SFXCTL_3DObjPos)
ZUB_POSITIONER(SFXCTL_3DTrafficPos, SFXCTL_3DCarPos)
ZUB_POSITIONER(SFXCTL_3DTrailerPos, SFXCTL_3DCarPos)
ZUB_POSITIONER(SFXCTL_3DFountainPos, SFXCTL_3DObjPos)  // a world object's emitter
ZUB_POSITIONER(SFXCTL_3DWooshPos, SFXCTL_3DObjPos)     // where a drive-by whooshes
namespace zyl { namespace Audio {
ZUB_POSITIONER(SFXCTL_3DPickupPos, SFXCTL_3DObjPos)
}}  // namespace zyl::Audio
#undef ZUB_POSITIONER
