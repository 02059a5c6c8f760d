// The driver of a traffic car: made with its car, idle until the traffic
// manager places the car on the road and starts it, then cruising on the
// simple traffic goal with its lights on.
#pragma once

#include "ai/AIVehicle.h"
#include "sim/interfaces/ITrafficAI.h"

class AIVehicleTraffic : public AIVehicle, public ITrafficAI {
public:
    explicit AIVehicleTraffic(const BehaviorParams& bp);
    ~AIVehicleTraffic() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // Successive traffic drivers think on staggered steps.
    static inline float mStagger = 0.0f;
    static constexpr float kStaggerStep = 0.08f;
    static constexpr float kThinkRate = 0.08f;
    // Where a car with neither target nor road aims, straight ahead (m).
    static constexpr float kBlindTarget = 10.0f;

    // ---- ITrafficAI
    void StartDriving(float speed, float lookAhead) override;
    unsigned int GetSpawnerID() const override { return mSpawnerId; }
    void SetSpawnerID(unsigned int id) override { mSpawnerId = id; }

    // ---- driver
    float GetLookAhead() override { return mLookAheadDistance; }
    void Update(float dt) override;

protected:
    float mLookAheadDistance = 0.0f;
    unsigned int mSpawnerId = 0;
};
