-- The race's time ran out: whoever is still driving has not finished. The
-- results open all the same: a lost race opens none by itself.
function h_A507D6D1(activity, msg, vars)
    Game.EnterPostRaceFlow()
    if not Game.PlayerWon() then Game.ShowLosingPostRaceScreen() end
    ChangeState("done")
end
