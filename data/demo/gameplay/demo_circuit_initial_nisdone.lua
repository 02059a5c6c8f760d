-- The intro is over (or none played): the cars start again from the grid
-- places the race gave them, standing, for the countdown.
function h_16314FE1(activity, msg, vars)
    Game.RestoreStartPositions()
    ChangeState("countdown")
end
