-- A car (msg.Element) entered a trigger (msg.Sender): a checkpoint, or the
-- finish; once every racer is home the race hands over to its results, the
-- losing ones too: a lost race opens no results by itself.
function h_972E1274(activity, msg, vars)
    if msg.Sender ~= activity.racefinish then
        Game.NotifyCheckpointReached(msg.Element, msg.Sender)
        return
    end
    Game.NotifyRaceFinished(msg.Element)
    if Game.AllRacersDone() then
        Game.EnterPostRaceFlow()
        if not Game.PlayerWon() then Game.ShowLosingPostRaceScreen() end
        ChangeState("done")
    end
end
