-- Three seconds on the grid before the start.
function h_705BE7C2(activity, msg, vars)
    Game.SetTimer("countdown", 3.0)
end
