-- A car (msg.Element) entered a trigger (msg.Sender): a speed trap, a
-- pick-up (which gathers itself), a checkpoint, or the finish. A speed trap
-- takes the car's speed as it crosses. Once every racer is home the race hands over to its results, the
-- losing ones too: a lost race opens no results by itself.
function h_972E1274(activity, msg, vars)
    local car = msg.Element
    local traps = activity.SpeedTrapList
    for i = 1, (traps and traps.Count or 0) do
        if msg.Sender == traps[i] then
            Game.NotifySpeedTrapTriggered(msg.Sender, msg.Sender, car, Game.GetSimableSpeedKmh(car))
            return
        end
    end
    local pickups = activity.PickUps
    for i = 1, (pickups and pickups.Count or 0) do
        if msg.Sender == pickups[i] then return end
    end
    if msg.Sender ~= activity.racefinish then
        Game.NotifyCheckpointReached(car, msg.Sender)
        return
    end
    Game.NotifyRaceFinished(car)
    if Game.AllRacersDone() then
        Game.EnterPostRaceFlow()
        if not Game.PlayerWon() then Game.ShowLosingPostRaceScreen() end
        ChangeState("done")
    end
end
