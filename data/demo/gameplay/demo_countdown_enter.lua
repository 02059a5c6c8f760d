-- The countdown scene plays at the start marker.
function h_705BE7C2(activity, msg, vars)
    NIS.Play(activity.racestart, "", "Countdown", 0, "", "", "")
end
