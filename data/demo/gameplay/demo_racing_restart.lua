-- The pause menu restarts the race: the cars back on their grid places,
-- standing, the race's times cleared, the loading screen the restart put up
-- taken down, and the countdown again.
function h_9691C5A2(activity, msg, vars)
    Game.RestoreStartPositions()
    RaceStatus:ClearTimes()
    Game.HideLoadingScreen(0)
    ChangeState("countdown")
end
