// The renderer's skid layer, keeping every packet with the view it was made for.
#pragma once

#include <deque>
#include <vector>

#include "render/layers/WorldLayers.h"

struct RecordingSkidLayer : Rendering::LayerSkids {
    Rendering::PacketSkids* createPacket(unsigned int viewIndex) override
    {
        views.push_back(int(viewIndex));
        packets.emplace_back();
        return &packets.back();
    }
    std::vector<int> views;
    std::deque<Rendering::PacketSkids> packets;
};
