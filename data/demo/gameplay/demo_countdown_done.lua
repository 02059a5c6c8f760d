-- GO: the cars are let go, the race and its clocks start.
function h_EDDAC8B6(activity, msg, vars)
    Game.SetAllStaging(0)
    Game.StartRace()
    Game.NotifyCountdownDone()
    Game.StartRaceTimers()
    ChangeState("racing")
end
