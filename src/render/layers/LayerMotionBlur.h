// Motion blur of a player's view: at speed, and while the car's powerslide
// boost burns, the view is smeared into averaged, diagonally shifted copies
// and streaked by a turning speed texture. Each view gets this or the edge
// anti-aliasing, never both.
#pragma once

#include "core/CoreTypes.h"
#include "render/layers/Layer.h"
#include "render/layers/Packets.h"

namespace Rendering {

class RenderTexture;

class LayerMotionBlur : public Layer<PacketMotionBlur, 1, 4> {
public:
    static constexpr int kMaxPlayers = 4;

    static bool toggleRender() { return flipActive(); }
    // Whether the player's view is blurred this frame (else it is anti-aliased).
    static bool active(int player);
    void update() override;
    void enterTrack() override;
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketMotionBlur& packet) override;
    void accumulateMotion(unsigned int player);
    void restoreTopLeft();
    void addMotionBlur(float intensity);
    // The streak texture's matrix: zoomed about its centre by
    // 0.5 + 0.5 intensity and turned by -rotation degrees.
    static void streakMatrix(float intensity, float rotation, Mtx m);

    RenderTexture* mRTBlur = nullptr;
    RenderTexture* mRTBloom = nullptr;  // where the shifted copies are averaged
    RenderTexture* mRTTopLeft = nullptr;
    int mNumPass = 1;
    float mOffset = 0.0f;  // pixels each copy is shifted by
    float mIntensity[kMaxPlayers] = {};
    float mAnimRotation = 0.0f;  // degrees
    u8 mAnimFrame = 0;           // 0 to 2: the streak texture's channel
};

}  // namespace Rendering
