// The abstract render layer the layer manager holds, and the layer template
// every concrete layer derives from: fixed per-view packet lists, packet
// creation with its overflow rule, sorting, fog and the draw loop.
#pragma once

#include <algorithm>

#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "render/layers/LayerMemory.h"
#include "render/layers/Packet.h"

namespace Rendering {

class LayerInterface {
public:
    virtual void init() = 0;
    virtual void purge() = 0;
    virtual void update() = 0;
    virtual void render() = 0;
    virtual void enterTrack() = 0;
    virtual void leaveTrack() = 0;
    virtual void setType(int type) = 0;
    virtual Packet* createPacket(unsigned int view) = 0;
    // No virtual destructor: the manager never destroys its layers.
};

// The graphics fog for a layer: the environment's linear fog, or none.
void SetLayerFog(bool fog);
// The engine viewport and projection of a player view (0 to 3).
void SelectPlayerView(unsigned int view);
// The module's default graphics state, set before every layer draws.
void ResetLayerGraphicsState();

template <typename PacketT, unsigned int Capacity, unsigned int Views>
class Layer : public LayerInterface {
public:
    using PacketType = PacketT;
    static constexpr unsigned int kCapacity = Capacity;
    static constexpr unsigned int kViews = Views;

    // A fixed list inside the layer: never grows, never allocates.
    struct PacketList {
        PacketT* mItems[Capacity];
        unsigned int mCount = 0;
    };

    void init() override {}
    void setType(int type) override { mType = type; }
    void update() override {}
    void enterTrack() override {}
    void leaveTrack() override {}

    void purge() override
    {
        for (PacketList& list : mPackets) list.mCount = 0;
    }

    PacketT* createPacket(unsigned int view) override
    {
        // A bad view would write past the lists: stop and say whose.
        bAssertMsg(view < Views, "Rendering::Layer (type %d) has no view %u", mType, view);
        PacketList& list = mPackets[view];
        if (list.mCount >= Capacity) {
            OSReport("Rendering::Layer (type %d) overflow ! You need to increase capacity (%u packets)\n", mType,
                     Capacity);
            --list.mCount;  // the newest packet takes the last place
        }
        PacketT* packet = LayerMemory::instance()->alloc<PacketT>();
        list.mItems[list.mCount++] = packet;
        return packet;
    }

    void render() override
    {
        unsigned int total = 0;
        for (const PacketList& list : mPackets) total += list.mCount;
        if (!mActive || total == 0) return;
        if (mNeedSort) {
            for (PacketList& list : mPackets) {
                for (unsigned int i = 0; i < list.mCount; ++i) list.mItems[i]->computeSortKey();
                std::sort(list.mItems, list.mItems + list.mCount, comparePacket);
            }
        }
        ResetLayerGraphicsState();
        setFog();
        enterLayer();
        for (unsigned int view = Views; view-- > 0;) {
            const PacketList& list = mPackets[view];
            if (list.mCount == 0) continue;
            enterView(view);
            for (unsigned int i = 0; i < list.mCount; ++i) renderPacket(*list.mItems[i]);
            leaveView(view);
        }
        leaveLayer();
    }

    virtual void enterLayer() = 0;
    virtual void leaveLayer() = 0;
    virtual void enterView(unsigned int view) { SelectPlayerView(view); }
    virtual void leaveView(unsigned int) {}
    virtual void renderPacket(const PacketT& packet) = 0;

    static bool comparePacket(Packet* a, Packet* b) { return a->sortKey() < b->sortKey(); }
    void setFog() { SetLayerFog(mFog); }

    // The packets of a view this frame, in creation (or sorted) order.
    unsigned int packetCount(unsigned int view) const { return mPackets[view].mCount; }
    PacketT* packet(unsigned int view, unsigned int i) const { return mPackets[view].mItems[i]; }

    bool mNeedSort = false;
    bool mFog = false;
    int mType = -1;
    PacketList mPackets[Views];

    static inline bool mActive = true;

protected:
    // Exposed as `toggleRender` by the layers that can be switched off.
    static bool flipActive()
    {
        mActive = !mActive;
        return mActive;
    }
};

}  // namespace Rendering
