-- The HUD counts 3, 2, 1 and GO over the cars standing on the grid; its
-- GO sends MCountdownDone.
function h_A34B0CD8(activity, msg, vars)
    EShowRaceCountdown(0)
end
