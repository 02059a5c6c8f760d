-- A second of the circuit has gone (msg.TimeElapsed). A timed circuit's
-- clock is on the message board: the racers still driving see the seconds
-- left, counted up to the whole second, each number up for the second it
-- stands for. A circuit raced for laps keeps no clock there.
function h_C38B83C0(activity, msg, vars)
    if activity.RaceType ~= "timedcircuit" then return end
    -- The last second's number goes as the next one comes.
    Game.UpdateHideFlasher(1.0)
    local left = activity.TimeLimit - msg.TimeElapsed
    if left < 0 then return end
    local whole = left - left % 1
    if whole < left then whole = whole + 1 end
    Game.ShowCoutdownToPlayersWhoHaveNotFinished("" .. whole, 0.9, nil)
end
