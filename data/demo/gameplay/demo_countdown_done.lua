-- GO: the cars are let go, the race and its clocks start, an elimination
-- race's rounds too.
function h_EDDAC8B6(activity, msg, vars)
    Game.SetAllStaging(0)
    Game.StartRace()
    Game.NotifyCountdownDone()
    Game.StartRaceTimers()
    -- From here the race is on: a car reset goes back onto the race's lanes.
    RaceStatus:SetActivelyRacing(true)
    if activity.RaceType == "eliminationrace" then
        -- Rounds of eight seconds from GO, every racer in.
        RaceStatus:InitEliminationRace(8.0)
        RaceStatus:StartEliminationRaceCounter()
    end
    -- A timed circuit's clock starts full on the message board; each
    -- second's tick counts it down (demo_racing_clock.lua).
    if activity.RaceType == "timedcircuit" then
        Game.ShowCoutdownToPlayersWhoHaveNotFinished("" .. activity.TimeLimit, 0.9, nil)
    end
    ChangeState("racing")
end
