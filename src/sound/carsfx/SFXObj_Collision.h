// The collision state's sound object: plays the state's event, an impact as
// one splice of the collision bank or a scrape as a looping sound-module
// effect that follows the contact until the world lets go of it.
#pragma once

#include "core/math/bVector.h"
#include "sound/carsfx/SFX_Base.h"

class CSTATE_Collision;
class SFXCTL_3DObjPos;
namespace zyl { namespace Audio { namespace Splicer { class Splice; } } }
namespace Sound { class CollisionEvent; }
namespace Trel { class FX_Scrape; }

// Mixer output slots of the collision state.
enum eVOL_COLLISION {
    eAZI_COLLISION_COLLISION_AZI = 0,
    eAZI_COLLISION_SCRAPE_AZI = 1,
    eVOL_COLLISION_SMACKABLE_AZI = 2,
    eVOL_COLLISION_CAR_FRONT = 3,
    eVOL_COLLISION_CAR_SIDE = 4,
    eVOL_COLLISION_WORLD_ROLLOVER = 5,
    eVOL_COLLISION_WORLD_BOTTEMOUT = 6,
    eVOL_COLLISION_WORLD_WALL_FRONT = 7,
    eVOL_COLLISION_WORLD_WALL_SIDE = 8,
    eVOL_COLLISION_WORLD_CHAINFENCE = 9,
    eVOL_COLLISION_SMOKABLE_CAR = 10,
    eVOL_COLLISION_SMOKABLE_WORLD = 11,
    eVOL_COLLISION_SCRAPE = 12,
    eVRB_COLLISION_RVRB_COL = 13,
    eVRB_COLLISION_RVRB_SMAK = 14,
    eVRB_COLLISION_RVRB_SCRP = 15,
    ePCH_COLLISION_COL_PITCH = 16,
    ePCH_COLLISION_SMAK_PITCH = 17,
    ePCH_COLLISION_SCRAPE_PITCH = 18,
};

class SFXObj_Collision : public CARSFX {
public:
    // A released scrape sounds this many seconds more.
    static constexpr float kScrapeTail = 0.25f;

    SFXObj_Collision();
    ~SFXObj_Collision() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void SetupSFX(CSTATE_Base* state) override;
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    int GetController(int i) override;
    void AttachController(SFXCTL* controller) override;
    void Detach() override { Destroy(); }
    void Destroy() override;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_Collision>(allocator); }

    CSTATE_Collision* m_pCollisionState;
    Sound::CollisionEvent* m_pCollisionEvent;
    zyl::Audio::Splicer::Splice* m_pCollisionSplice;
    float m_fScrapeFade;
    Trel::FX_Scrape* m_ptrelScrape;
    SFXCTL_3DObjPos* m_p3DColPos;
    SFXCTL_3DObjPos* m_p3DScrapePos;
    eVOL_COLLISION VolSlot;
    eVOL_COLLISION AzimSlot;
    eVOL_COLLISION PitchSlot;
    eVOL_COLLISION ReverbSlot;
    bool FirstUpdate;
    bVector3 vCollisionPos;
    bVector3 vScrapePos;
    bVector3 vVelocity;

private:
    void ChooseSlots(unsigned int description);
    void PostStreamSweetener();
    void StartScrape();
    bool Attached() const;
};
