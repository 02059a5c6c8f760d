-- The race is set up: its racers on the grid behind the start marker and the
-- loading screen down; the intro chosen for this race plays before the
-- countdown.
function h_E40BF4FF(activity, msg, vars)
    Game.HideLoadingScreen(0)
    Game.SetRaceActivity(activity)
    RaceStatus:InitRacers(activity.racestart)
    Game.SetPlayersStartPosition(activity.racestart)
    Game.SaveStartPositions()
    -- A checkpoint race keeps its checkpoints in order: the HUD shows the
    -- next, and each one reached lengthens the clock.
    if activity.RaceType == "checkpointrace" then
        local checkpoints = activity.Checkpoint
        for i = 1, checkpoints.Count do RaceStatus:AddCheckpoint(checkpoints[i]) end
    end
    -- The roadside spots where a passing car whooshes.
    RaceStatus:InitWooshMarkers()
    local whooshes = activity.woosh_markers
    if whooshes then
        for i = 1, whooshes.Count do RaceStatus:AddWooshTrigger(whooshes[i]) end
    end
    -- An elimination race puts its last racer out every eight seconds.
    if activity.RaceType == "eliminationrace" then RaceStatus:InitEliminationRace(8.0) end
    NIS.Play(nil, "(Automatic)", "Intro", 0, "", "", "bc_ct_11")
end
