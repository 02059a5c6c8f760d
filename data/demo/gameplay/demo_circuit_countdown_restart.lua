-- The pause menu restarts the circuit during its countdown: the cars back on
-- their grid places, the loading screen the restart put up taken down and
-- the countdown from its start.
function h_7B8633D4(activity, msg, vars)
    Game.RestoreStartPositions()
    Game.HideLoadingScreen(0)
    Game.SetAllStaging(2)
    EShowRaceCountdown(0)
end
