-- GO: the cars are let go, the race and its clocks start, an elimination
-- race's rounds too.
function h_26E02E7E(activity, msg, vars)
    -- An elimination race takes its racers in before they are let go: taking
    -- a car in makes its driver afresh, which would forget the launch.
    if activity.RaceType == "eliminationrace" then RaceStatus:InitEliminationRace(8.0) end
    Game.SetAllStaging(0)
    Game.StartRace()
    Game.NotifyCountdownDone()
    Game.StartRaceTimers()
    -- From here the race is on: a car reset goes back onto the race's lanes.
    RaceStatus:SetActivelyRacing(true)
    -- Its rounds of eight seconds run from GO.
    if activity.RaceType == "eliminationrace" then RaceStatus:StartEliminationRaceCounter() end
    -- A timed circuit's clock starts full on the message board; each
    -- second's tick counts it down (demo_circuit_racing_clock.lua).
    if activity.RaceType == "timedcircuit" then
        Game.ShowCoutdownToPlayersWhoHaveNotFinished("" .. activity.TimeLimit, 0.9, nil)
    end
    ChangeState("racing")
end
