// The test car on the race loop: the car's vaults are loaded before the
// world (the demo disc's database serves the ground's surfaces), and the
// cars go before the world closes.
#pragma once

#include "RaceCar.h"
#include "RaceLoop.h"

class RaceLoopCarTest : public RaceLoopTest {
protected:
    void TearDown() override
    {
        RaceCar::DeleteCars();
        RaceLoopTest::TearDown();
    }
    RaceCar mCars;
};
