-- The circuit is set up: its racers on the grid behind the start marker, its
-- checkpoints in the race's order, its pick-ups on the road and the loading
-- screen down; the intro chosen for this race plays before the countdown.
function h_2191985C(activity, msg, vars)
    Game.HideLoadingScreen(0)
    Game.SetRaceActivity(activity)
    RaceStatus:InitRacers(activity.racestart)
    Game.SetPlayersStartPosition(activity.racestart)
    Game.SaveStartPositions()
    local checkpoints = activity.Checkpoint
    for i = 1, checkpoints.Count do RaceStatus:AddCheckpoint(checkpoints[i]) end
    RaceStatus:InitPickUps()
    local pickups = activity.PickUps
    for i = 1, (pickups and pickups.Count or 0) do RaceStatus:AddFixedPickUpSpawner(pickups[i]) end
    -- With the autosave option on, the profiles are saved as the race starts.
    EAutoSave()
    NIS.Play(nil, "(Automatic)", "Intro", 0, "", "", "")
end
