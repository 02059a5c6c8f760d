-- GO: the cars are let go, the race and its clocks start.
function h_26E02E7E(activity, msg, vars)
    Game.SetAllStaging(0)
    Game.StartRace()
    Game.NotifyCountdownDone()
    Game.StartRaceTimers()
    -- From here the race is on: a car reset goes back onto the race's lanes.
    RaceStatus:SetActivelyRacing(true)
    -- A timed circuit's clock starts full on the message board; each
    -- second's tick counts it down (demo_circuit_racing_clock.lua).
    if activity.RaceType == "timedcircuit" then
        Game.ShowCoutdownToPlayersWhoHaveNotFinished("" .. activity.TimeLimit, 0.9, nil)
    end
    ChangeState("racing")
end
