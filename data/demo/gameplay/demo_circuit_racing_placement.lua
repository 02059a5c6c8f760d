-- A racer is out of the circuit: an elimination race is over once its last
-- round leaves one racer, or no player, in it, and its results open, the
-- losing ones too. A circuit raced for laps ends at its line instead.
function h_E0FAC68D(activity, msg, vars)
    if activity.RaceType ~= "eliminationrace" then return end
    Game.EnterPostRaceFlow()
    if not Game.PlayerWon() then Game.ShowLosingPostRaceScreen() end
    ChangeState("done")
end
