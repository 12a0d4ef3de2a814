-- For wrk: sends the event named by the first argument as each of the players whose tokens are in
-- the file named by the second. Every deck differs from the player's last, so each is a real write.
local requests, turn = {}, 0

function init(args)
    local armies = {"Soldiers", "Sergeant", "SoldierCamp", "Sniper", "RobotRoller", "IronGiant", "RobotEmok", "Bomber"}
    for shift = 1, #armies do
        local body = "{}"
        if args[1] == "SetChooseCard" then
            body = '{"general":"Nelson"'
            for slot = 1, #armies do
                body = body .. string.format(',"army%d":"%s"', slot, armies[(slot + shift) % #armies + 1])
            end
            body = body .. "}"
        end
        for token in io.lines(args[2]) do
            table.insert(requests, wrk.format("POST", "/v1/event/" .. args[1], {Authorization = "Bearer " .. token}, body))
        end
    end
end

function request()
    turn = turn % #requests + 1
    return requests[turn]
end
