-- A racer is out of the race: once every racer is done (a drag racer whose
-- engine blew waits for the other at the line) the results open, the losing
-- ones too.
function h_1041FDC7(activity, msg, vars)
    if not Game.AllRacersDone() then return end
    Game.EnterPostRaceFlow()
    if not Game.PlayerWon() then Game.ShowLosingPostRaceScreen() end
    ChangeState("done")
end
