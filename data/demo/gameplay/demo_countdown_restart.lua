-- The pause menu restarts the race during its countdown: the cars back on
-- their grid places, the loading screen the restart put up taken down and
-- the countdown from its start.
function h_B76F260C(activity, msg, vars)
    Game.RestoreStartPositions()
    Game.HideLoadingScreen(0)
    Game.SetAllStaging(2)
    EShowRaceCountdown(0)
end
