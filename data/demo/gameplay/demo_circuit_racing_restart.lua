-- The pause menu restarts the circuit: no longer run until the next GO,
-- every racer's laps and checkpoints
-- forgotten, the cars back on their grid places, standing, the race's times
-- cleared, an elimination race's rounds from the first, the loading screen the restart put up taken down, and the
-- countdown again.
function h_31331C01(activity, msg, vars)
    for racer = 1, 8 do
        vars["checks" .. racer] = nil
        vars["laps" .. racer] = nil
    end
    RaceStatus:SetActivelyRacing(false)
    Game.RestoreStartPositions()
    RaceStatus:ClearTimes()
    if activity.RaceType == "eliminationrace" then RaceStatus:RestartEliminationRace() end
    Game.HideLoadingScreen(0)
    ChangeState("countdown")
end
