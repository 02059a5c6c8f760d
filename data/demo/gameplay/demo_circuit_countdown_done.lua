-- GO: the cars are let go, the race and its clocks start.
function h_26E02E7E(activity, msg, vars)
    Game.SetAllStaging(0)
    Game.StartRace()
    Game.NotifyCountdownDone()
    Game.StartRaceTimers()
    ChangeState("racing")
end
