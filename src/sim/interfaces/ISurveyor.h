// The traffic manager's finder of spawn places on the road and keeper of the
// spawn clocks.
#pragma once

#include "core/umath/UMathTypes.h"

class WRoadNav;

class ISurveyor {
public:
    virtual ~ISurveyor() {}
    virtual void Initialize() = 0;
    virtual bool IsValid() = 0;
    virtual void UpdateSpawnTimes(float dt) = 0;
    virtual float GetSpawnTime() const = 0;
    virtual void SetSpawnTime(float time) = 0;
    virtual void SetBasis(const UMath::Vector3& position, const UMath::Vector3& direction) = 0;
    virtual unsigned int GetSpawnerIndex() const = 0;
    virtual void SetLocationSuccess(bool success) = 0;
    virtual bool GetLocation(UMath::Vector3& location) = 0;
    virtual bool GetLocationNav(WRoadNav& nav) = 0;
    virtual void ForceFindLocation() = 0;
    // Collection key of the traffic pattern the found place asks for.
    virtual unsigned int GetTrafficPattern() const = 0;

    // Makes the traffic manager's surveyor; defined with the AI's surveyors.
    static ISurveyor* Create();
};
