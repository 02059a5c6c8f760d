// Effect connections: a simulated object's looping world effect (particle
// emitters and a sound, e.g. sparks and a scrape while a car grinds along a
// wall), placed and scaled every frame from the effect's service record;
// and the choice of sound by impact side and the strength curves.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "sim/SimConnection.h"
#include "world/WorldConn.h"

class AcidEffect;
namespace Sound { class AudioEvent; }

class WorldEffectConn : public Sim::Connection, public bTNode<WorldEffectConn> {
public:
    static Sim::Connection* Construct(const Sim::ConnectionData& data);
    explicit WorldEffectConn(const WorldConn::Pkt_Effect_Open& open, const Sim::ConnectionData& data);
    ~WorldEffectConn() override;
    void OnClose() override { delete this; }
    int OnStatusCheck() override { return 1; }

    // Runs while the effect's owner delivers its record, pauses while it does not.
    void Update(float dt);

    static inline bTList<WorldEffectConn> mList;
    static bool IsEmpty() { return mList.IsEmpty(); }

    Attrib::Gen::effects mAttributes;
    WorldConn::Reference mOwnerRef;
    AcidEffect* mEmitters = nullptr;
    bool mPaused = false;
    bool mSilent = false;  // the sound could not be made; it is not tried again
    Sound::AudioEvent* mAudioEvent = nullptr;
    unsigned int mActee;
    bMatrix4 mEmitterMatrix;

private:
    static void OnEmittersDeleted(void* self, AcidEffect* effect);
    void ReleaseSound();
};

namespace WorldConn {

// The sound attributes for an impact along direction, by the side of the
// owner it strikes; the default ones without either input or when the
// chosen side names no sound.
const Attrib::RefSpec& ChooseAudioAttributes(const Attrib::Gen::effects& effects, const bMatrix4* ownerMatrix,
                                             const bVector3* direction);
// a + b x + c x² + d x³, clamped to [0, 1].
float SolveEffectQuadratic(float x, const UMath::Vector4& q);

// Effect creation flags from the owner's class and the context's.
unsigned int EffectCreationFlags(const Attrib::Collection* ownerAttributes, const Attrib::Collection* context);

// Simulation-axis values in render axes.
bMatrix4 ToRender(const UMath::Matrix4& m);
bVector3 ToRender(const UMath::Vector3& v);

}  // namespace WorldConn
