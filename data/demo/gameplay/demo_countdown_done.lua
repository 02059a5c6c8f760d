-- GO: the race and its clocks start.
function h_EDDAC8B6(activity, msg, vars)
    Game.StartRace()
    Game.NotifyCountdownDone()
    Game.StartRaceTimers()
    ChangeState("racing")
end
