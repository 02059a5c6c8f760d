-- The circuit is set up: its racers on the grid behind the start marker, its
-- checkpoints in the race's order and the loading screen down; the circuit
-- has no intro, so the countdown follows at once.
function h_2191985C(activity, msg, vars)
    Game.HideLoadingScreen(0)
    Game.SetRaceActivity(activity)
    RaceStatus:InitRacers(activity.racestart)
    Game.SetPlayersStartPosition(activity.racestart)
    local checkpoints = activity.Checkpoint
    for i = 1, checkpoints.Count do RaceStatus:AddCheckpoint(checkpoints[i]) end
    ChangeState("countdown")
end
