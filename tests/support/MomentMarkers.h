// Test helper: cinematic candidates that send moment scenes to track
// position markers, while the scope lives.
#pragma once

#include <memory>
#include <vector>

#include "anim/AnimCandidateData.h"
#include "core/hash/bStringHash.h"
#include "world/TrackPositionMarkers.h"

struct MomentMarkers {
    MomentMarkers() : data(new CAnimCandidateData()) { TheAnimCandidateData = data.get(); }
    ~MomentMarkers()
    {
        for (auto& marker : markers) TrackPositionMarkerList.Remove(marker.get());
        TheAnimCandidateData = nullptr;
    }
    MomentMarkers(const MomentMarkers&) = delete;
    MomentMarkers& operator=(const MomentMarkers&) = delete;

    // The scene plays at markers of the moment type's name.
    void AddMoment(const char* scene, int type)
    {
        CMomentAnim& moment = data->mMomentAnim[data->mMomentAnimCount++];
        moment.mSceneHash = bStringHash(scene);
        moment.mMomentType = static_cast<u32>(type);
    }
    // A marker of the type's name, on every track.
    TrackPositionMarker* AddMarker(int type, const bVector3& position, unsigned short angle)
    {
        markers.push_back(std::make_unique<TrackPositionMarker>());
        TrackPositionMarker* marker = markers.back().get();
        marker->NameHash = bStringHash(data->GetMomentMarkerName(type));
        marker->Position = position;
        marker->Angle = angle;
        marker->TrackNumber = 0;
        TrackPositionMarkerList.AddTail(marker);
        return marker;
    }

    std::unique_ptr<CAnimCandidateData> data;
    std::vector<std::unique_ptr<TrackPositionMarker>> markers;
};
