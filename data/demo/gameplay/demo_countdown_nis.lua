-- The countdown is over: the race and its clocks start.
function h_0529800C(activity, msg, vars)
    Game.StartRace()
    Game.NotifyCountdownDone()
    Game.StartRaceTimers()
    ChangeState("racing")
end
