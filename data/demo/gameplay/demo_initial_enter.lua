-- The race is set up: its racers on the grid behind the start marker and the
-- loading screen down; the intro chosen for this race plays before the
-- countdown.
function h_E40BF4FF(activity, msg, vars)
    Game.HideLoadingScreen(0)
    Game.SetRaceActivity(activity)
    RaceStatus:InitRacers(activity.racestart)
    -- A team race splits its racers into two teams, which share the grid.
    if activity.RaceType == "teamrace" then RaceStatus:SetupTeamRace() end
    Game.SetPlayersStartPosition(activity.racestart)
    Game.SaveStartPositions()
    -- The pick-ups lying on the road, each trigger a spawner of its kind.
    RaceStatus:InitPickUps()
    local pickups = activity.PickUps
    for i = 1, (pickups and pickups.Count or 0) do RaceStatus:AddFixedPickUpSpawner(pickups[i]) end
    -- The roadside spots where a passing car whooshes.
    RaceStatus:InitWooshMarkers()
    local whooshes = activity.woosh_markers
    if whooshes then
        for i = 1, whooshes.Count do RaceStatus:AddWooshTrigger(whooshes[i]) end
    end
    -- The places in the world that make a sound of their own.
    RaceStatus:InitAudioObjects()
    local sounds = activity.AudioObjects
    for i = 1, (sounds and sounds.Count or 0) do RaceStatus:AddAudioObject(sounds[i]) end
    -- With the autosave option on, the profiles are saved as the race starts.
    EAutoSave()
    NIS.Play(nil, "(Automatic)", "Intro", 0, "", "", "bc_ct_11")
end
