-- The countdown is over: the race and its clocks start.
function h_FEA7C18B(activity, msg, vars)
    Game.KillTimer("countdown")
    Game.StartRace()
    Game.NotifyCountdownDone()
    Game.StartRaceTimers()
    ChangeState("racing")
end
