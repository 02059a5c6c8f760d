-- The race is set up: its racers on the grid behind the start marker, and
-- the loading screen comes down.
function h_E40BF4FF(activity, msg, vars)
    Game.HideLoadingScreen(0)
    Game.SetRaceActivity(activity)
    RaceStatus:InitRacers(activity.racestart)
    Game.SetPlayersStartPosition(activity.racestart)
    Game.SaveStartPositions()
    ChangeState("countdown")
end
