-- The pause menu restarts the race: no longer run until the next GO (a reset
-- on the grid keeps to no lane), the cars back on their grid places,
-- standing, the race's times cleared, the loading screen the restart put up
-- taken down, and the countdown again.
function h_9691C5A2(activity, msg, vars)
    RaceStatus:SetActivelyRacing(false)
    Game.RestoreStartPositions()
    RaceStatus:ClearTimes()
    Game.HideLoadingScreen(0)
    ChangeState("countdown")
end
