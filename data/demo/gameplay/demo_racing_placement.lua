-- An elimination race is over (its last round left one racer, or no player,
-- in it): the results open, the losing ones too.
function h_1041FDC7(activity, msg, vars)
    Game.EnterPostRaceFlow()
    if not Game.PlayerWon() then Game.ShowLosingPostRaceScreen() end
    ChangeState("done")
end
