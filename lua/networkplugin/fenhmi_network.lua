-- The default protocol plug-in of the data client: keeps the WebSocket channel to the SCADA
-- gateway, reads the gateway variables' points and writes changed values back.
--
-- Messages of the gateway are JSON. Point values are taken from any of these forms:
--   {"id": "P1", "val": 3}                          one point
--   [{"id": "P1", "val": 3}, ...]                   several points
--   {"data": [{"id": ..., "val": ...}, ...]}        several points under "data"
--   {"data": {"P1": 3, "P2": "on"}}                 a map of points
-- A message in one of these forms counts as handled even when it names no known point; other
-- messages are left to the data client, which reports them as not handled.
local json = require("common.json")

local M = {}

local runtime = nil
local points = {}        -- point id -> variable name
local point_ids = {}
local connected = false
local config = {}

local function apply(id, value)
    local name = points[tostring(id)]
    if name == nil or value == nil or value == json.null then
        return
    end
    runtime.set_variable(name, value, { from_gateway = true })
end

-- Returns true when the message is one of the forms above.
local function on_message(text)
    local data = json.decode(text)
    if type(data) ~= "table" then
        return false
    end
    local list = data
    if data.data ~= nil then
        list = data.data
    end
    if type(list) ~= "table" then
        return false
    end
    if list.id ~= nil then
        apply(list.id, list.val)
    elseif #list > 0 then
        for _, item in ipairs(list) do
            if type(item) == "table" and item.id ~= nil then
                apply(item.id, item.val)
            end
        end
    else
        for id, value in pairs(list) do
            if type(id) == "string" and id ~= "type" then
                apply(id, value)
            end
        end
    end
    return true
end

-- The designer stores the gateway as "host:port"; "ws://host:port" and "http://host:port" are
-- taken too. Returns the WebSocket URL of the server without a trailing "/", or nil and why.
function M.gateway_url(server)
    local rest = tostring(server or ""):match("^%s*(.-)%s*$")
    local scheme, after = rest:match("^(%a[%w+.-]*)://(.*)$")
    if scheme then
        scheme = scheme:lower()
        if scheme == "https" or scheme == "wss" then
            return nil, "secure gateway connections (" .. scheme .. "://) are not supported; use ws:// or http://"
        end
        if scheme ~= "ws" and scheme ~= "http" then
            return nil, "unsupported gateway address scheme " .. scheme .. "://"
        end
        rest = after
    end
    rest = rest:gsub("/+$", "")
    if rest == "" then
        return nil, "no gateway address"
    end
    return "ws://" .. rest
end

local function read_all()
    if connected and #point_ids > 0 then
        lvgl.read(point_ids)
    end
end

-- config is the project's data-client table; rt the runtime (variables, set_variable).
-- Returns true, or false and a message.
function M.start(client_config, rt)
    runtime = rt
    config = client_config or {}
    points, point_ids = {}, {}
    for _, var in ipairs(rt.variable_list()) do
        if var.source == "gateway" and type(var.externalId) == "string" and var.externalId ~= "" then
            points[var.externalId] = var.name
            point_ids[#point_ids + 1] = var.externalId
        end
    end
    local base, why = M.gateway_url(config.server)
    if base == nil then
        return false, why
    end
    local ok, err = lvgl.start_network_service()
    if not ok then
        return false, err
    end
    lvgl.set_callbacks(function(status)
        connected = status == true or status == 1 or status == "connected"
        if connected then
            read_all()
        end
    end, nil, function(message)
        print("[network] " .. tostring(message))
    end, on_message)
    local path = tostring(config.websocketPath or "/ws/")
    if path:sub(1, 1) ~= "/" then
        path = "/" .. path
    end
    local url = base .. path
    if type(config.token) == "string" and config.token ~= "" then
        url = url .. (url:find("?", 1, true) and "&" or "?") .. "token=" .. config.token
    end
    if not lvgl.connect(url, math.tointeger(config.timeoutMs) or 5000) then
        return false, "could not open the connection to the gateway"
    end
    local period = 1000
    if type(config.protocolConfig) == "table" then
        period = math.tointeger(tonumber(config.protocolConfig.pollMs) or 1000) or 1000
    end
    M.timer = lvgl.timer_create(read_all, math.max(100, period))
    return true
end

-- Called by the runtime when a gateway variable changes on the panel.
function M.write(var, value)
    if type(var.externalId) ~= "string" or var.externalId == "" then
        return false, "variable has no gateway point"
    end
    if type(value) == "boolean" then
        value = value and "1" or "0"
    end
    return lvgl.write(var.externalId, tostring(value))
end

return M
