-- The race's time ran out: whoever is still driving has not finished.
function h_A507D6D1(activity, msg, vars)
    Game.EnterPostRaceFlow()
    ChangeState("done")
end
