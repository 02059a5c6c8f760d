-- A car (msg.Element) entered a trigger (msg.Sender): a checkpoint, or the
-- finish; once every racer is home the race hands over to its results.
function h_972E1274(activity, msg, vars)
    if msg.Sender ~= activity.racefinish then
        Game.NotifyCheckpointReached(msg.Element, msg.Sender)
        return
    end
    Game.NotifyRaceFinished(msg.Element)
    if Game.AllRacersDone() then
        Game.EnterPostRaceFlow()
        ChangeState("done")
    end
end
