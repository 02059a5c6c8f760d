-- The race is over and its results take over: from here a car reset no
-- longer looks for the race's lanes.
function h_7256CD81(activity, msg, vars)
    RaceStatus:SetActivelyRacing(false)
end
