-- A car (msg.Element) entered a trigger (msg.Sender). A checkpoint counts
-- towards the car's lap; the line ends the lap once the lap's checkpoints
-- are behind the car (the grid stands short of the line), and the last lap
-- ends the car's race. Once every racer is home the race hands over to its
-- results, the losing ones too: a lost circuit opens no results by itself.
-- A race with police has cop spawners on the road: a racer going through
-- one calls the police out after it.
function h_6B316055(activity, msg, vars)
    local car = msg.Element
    local racer = Game.GetRacerIndex(car)
    if racer < 1 then return end
    local spawners = activity.CopsSpawners
    for i = 1, (spawners and spawners.Count or 0) do
        if msg.Sender == spawners[i] then
            Game.TriggerCopsSpawner(msg.Sender, car)
            return
        end
    end
    local checks, laps = "checks" .. racer, "laps" .. racer
    if msg.Sender ~= activity.racefinish then
        local checkpoint = RaceStatus:FindCheckpointIndex(msg.Sender)
        if checkpoint < 0 then return end
        vars[checks] = (vars[checks] or 0) + 1
        Game.NotifyCheckpointReached(car, checkpoint + 1)
        return
    end
    if (vars[checks] or 0) < activity.Checkpoint.Count then return end
    vars[checks] = 0
    vars[laps] = (vars[laps] or 0) + 1
    Game.NotifyLapFinished(car, vars[laps])
    if vars[laps] < activity.NumLaps then return end
    Game.NotifyRaceFinished(car)
    if Game.AllRacersDone() then
        Game.EnterPostRaceFlow()
        if not Game.PlayerWon() then Game.ShowLosingPostRaceScreen() end
        ChangeState("done")
    end
end
