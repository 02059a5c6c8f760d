// A marker: a named position and heading placed in the gameplay data (race
// starts, restart and spawn points, audio objects).
#pragma once

#include "gameplay/GRuntimeInstance.h"

enum eAudioObjectType : int {
    eAudioObject_None = 0,
    eAudioObject_Dummy = 4,
    eAudioObject_Num = 5,
};

// Placement data is stored in the editor's axes: a point (x, y, z) is the
// world point (-y, z, x) and a size (x, y, z) the world size (y, z, x).
inline UMath::Vector3 GameplayPointToWorld(const UMath::Vector3& p) { return {-p.y, p.z, p.x}; }
inline UMath::Vector3 GameplaySizeToWorld(const UMath::Vector3& s) { return {s.y, s.z, s.x}; }
// The heading of a stored Rotation (degrees): a turn about the vertical axis
// by -degrees/360 of a full turn; (0, 0, 1) turned is the third row.
void GameplayRotationMatrix(float degrees, UMath::Matrix4& rotation);
UMath::Vector3 GameplayDirection(float degrees);

class GMarker : public GRuntimeInstance {
public:
    static constexpr GameplayObjType kType = kGameplayObjType_Marker;

    // Takes its position and direction from the collection's Position and
    // Rotation (zero and straight ahead when the collection is not loaded).
    explicit GMarker(const unsigned int& key, GameplayObjType kind = kType);
    GameplayObjType GetType() const override { return kType; }

    eAudioObjectType GetAudioObjectType() const;

    UMath::Vector3 mPosition;
    UMath::Vector3 mDirection;
};
