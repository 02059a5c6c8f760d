-- GO: the cars are let go, the race and its clocks start.
function h_EDDAC8B6(activity, msg, vars)
    Game.SetAllStaging(0)
    Game.StartRace()
    Game.NotifyCountdownDone()
    Game.StartRaceTimers()
    -- From here the race is on: a car reset goes back onto the race's lanes.
    RaceStatus:SetActivelyRacing(true)
    ChangeState("racing")
end
