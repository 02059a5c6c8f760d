// The layers the manager holds whose drawing comes with later work.
// Interim: each is its template instance (capacity, views, sort, fog and
// whether it can be switched off) with empty drawing hooks, so producers
// fill and the manager orders them as in the finished game while nothing
// is drawn yet.
#pragma once

#include "render/layers/Layer.h"
#include "render/layers/Packets.h"
#include "render/layers/LayersAntiAliasing.h"
#include "render/layers/LayersFrontEnd.h"
#include "render/layers/LayersPostEffects.h"
#include "render/layers/LayersScreenTint.h"
#include "render/layers/WorldLayers.h"

namespace Rendering {

// A layer with empty hooks over its template instance.
template <typename PacketT, unsigned int Capacity, unsigned int Views>
class InterimLayer : public Layer<PacketT, Capacity, Views> {
public:
    InterimLayer(bool sort, bool fog)
    {
        this->mNeedSort = sort;
        this->mFog = fog;
    }
    void enterLayer() override {}
    void leaveLayer() override {}
    void renderPacket(const PacketT&) override {}
};

#define ZYL_INTERIM_LAYER(NAME, PACKET, CAPACITY, VIEWS, SORT, FOG)                     \
    class NAME : public InterimLayer<PACKET, CAPACITY, VIEWS> {                       \
    public:                                                                           \
        NAME() : InterimLayer<PACKET, CAPACITY, VIEWS>(SORT, FOG) {}                  \
    };
#define ZYL_INTERIM_TOGGLED_LAYER(NAME, PACKET, CAPACITY, VIEWS, SORT, FOG)             \
    class NAME : public InterimLayer<PACKET, CAPACITY, VIEWS> {                       \
    public:                                                                           \
        NAME() : InterimLayer<PACKET, CAPACITY, VIEWS>(SORT, FOG) {}                  \
        static bool toggleRender() { return flipActive(); }                           \
    };

// Motion blur: the frame asks it whether a player's view is blurred.
class LayerMotionBlur : public InterimLayer<PacketMotionBlur, 1, 4> {
public:
    LayerMotionBlur() : InterimLayer(false, false) {}
    static bool toggleRender() { return flipActive(); }
    // Interim: no view is blurred until the blur is built; the flags stand
    // for its speed and boost rule.
    static bool active(int player) { return mActive && player >= 0 && player < 4 && msBlurring[player]; }
    static inline bool msBlurring[4] = {};
};

#undef ZYL_INTERIM_LAYER
#undef ZYL_INTERIM_TOGGLED_LAYER

}  // namespace Rendering
