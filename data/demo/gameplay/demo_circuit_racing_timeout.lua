-- The circuit's time ran out. A timed circuit ends on its clock: every racer
-- finishes where he is, placed by the distance he drove. In any other
-- circuit whoever is still driving has not finished. The results open all
-- the same: a lost race opens none by itself.
function h_BD288B0B(activity, msg, vars)
    if activity.RaceType == "timedcircuit" then Game.NotifyRaceFinished(nil) end
    Game.EnterPostRaceFlow()
    if not Game.PlayerWon() then Game.ShowLosingPostRaceScreen() end
    ChangeState("done")
end
