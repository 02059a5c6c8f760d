-- The HUD counts 3, 2, 1 and GO over the cars held on the grid, revving
-- (staging 2: the player may charge the launch in the rev window); its GO
-- sends MCountdownDone.
function h_A34B0CD8(activity, msg, vars)
    Game.SetAllStaging(2)
    EShowRaceCountdown(0)
end
