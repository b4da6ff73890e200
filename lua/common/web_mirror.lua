-- The web mirror's rules on the script side: where its web root may lie, and who operates.
--
-- Every browser session that joined (so signed in, when the
-- mirror asks for the password) watches the screen; one of them at a time, the operator, may
-- send pointer input. A session takes control when nobody holds it, by "control:take" or by a
-- press; it loses control when it leaves or releases, after a minute without input, or when
-- somebody presses the panel's own screen. Without the password nobody operates: all watch.
--
-- Texts from the page: "control:take", "control:release", "pointer:down X Y",
-- "pointer:move X Y", "pointer:up X Y". Texts to the page: "control:granted",
-- "control:released", "control:revoked:idle", "control:revoked:local", "control:busy",
-- "control:held", "control:free", "control:watch-only".
--
-- new_operator(mirror, options) returns the handler table for mirror.webmirror_set_ui_handlers.
-- mirror is the lvgl module (or a stand-in with the same webmirror_* functions); options.control
-- is false when the mirror runs without the password, options.idle_ms the idle limit (60000).
local M = {}

M.IDLE_MS = 60000

-- The web root must be a folder inside the project, written relative to it: the mirror serves
-- every file below it, so an absolute path, a ".." part or a backslash (a Windows path whose
-- meaning differs here) could open the device's other files to every browser.
function M.web_root_path(project_dir, webroot)
    if type(webroot) ~= "string" or webroot == "" then
        return nil, "the web root is empty"
    end
    if webroot:find("\\", 1, true) or webroot:match("^/") or webroot:match("^%a:") then
        return nil, "the web root must be a folder inside the project: " .. webroot
    end
    local inside = false
    for part in webroot:gmatch("[^/]+") do
        if part == ".." then
            return nil, "the web root must be a folder inside the project: " .. webroot
        end
        inside = inside or part ~= "."
    end
    -- The project folder itself is no web root: its program and settings files lie there.
    if not inside then
        return nil, "the web root must be a folder inside the project: " .. webroot
    end
    return project_dir .. "/" .. webroot
end

function M.new_operator(mirror, options)
    options = options or {}
    local control = options.control ~= false
    local idle_ms = tonumber(options.idle_ms) or M.IDLE_MS
    local warn = options.warn or function(text)
        print("[runtime] web mirror: " .. text)
    end

    local sessions = {}  -- sid -> true for every joined session
    local operator = 0   -- sid of the operator, 0 when nobody holds control
    local idle = 0       -- milliseconds since the operator's last input
    local pressed = nil  -- {x, y} of the operator's press still held on the panel

    local function send(sid, text)
        mirror.webmirror_send(sid, text)
    end

    local function tell_watchers(text, except)
        for sid in pairs(sessions) do
            if sid ~= operator and sid ~= except then
                send(sid, text)
            end
        end
    end

    local function set_operator(sid)
        operator = sid
        idle = 0
        mirror.webmirror_set_operator_sid(sid)
    end

    -- Ends the operator's control; a press it still holds is let go first, so the panel never
    -- keeps a button pressed for a browser that can no longer release it.
    local function drop_operator(reason)
        local sid = operator
        if sid == 0 then
            return
        end
        if pressed then
            mirror.webmirror_post_input(pressed[1], pressed[2], 0)
            pressed = nil
        end
        set_operator(0)
        if reason and sessions[sid] then
            send(sid, reason)
        end
        tell_watchers("control:free", sid)
    end

    -- A point of the page, or nil when the text is no pair of integers; clamped to the screen.
    local function point(rest)
        local x, y = rest:match("^%s*(%-?%d+)%s+(%-?%d+)%s*$")
        x, y = math.tointeger(tonumber(x)), math.tointeger(tonumber(y))
        if not x or not y then
            return nil
        end
        local w, h = mirror.webmirror_screen()
        w, h = math.tointeger(w) or 0, math.tointeger(h) or 0
        if w > 0 then
            x = math.max(0, math.min(w - 1, x))
        end
        if h > 0 then
            y = math.max(0, math.min(h - 1, y))
        end
        return x, y
    end

    -- Asks for control: granted when nobody (or the session itself) holds it.
    local function take(sid)
        if not control then
            send(sid, "control:watch-only")
            return false
        end
        if operator == sid then
            return true
        end
        if operator ~= 0 then
            mirror.webmirror_deny(sid)
            return false
        end
        mirror.webmirror_grant(sid)
        return operator == sid
    end

    local function pointer(sid, kind, rest)
        if sid ~= operator then
            -- Only a press asks for control; moves and releases of a lost drag are dropped.
            if kind ~= "down" or not take(sid) then
                return
            end
        end
        local x, y = point(rest)
        if not x then
            warn("pointer text ignored: " .. rest)
            return
        end
        idle = 0
        if kind == "up" then
            pressed = nil
            mirror.webmirror_post_input(x, y, 0)
        else
            if kind == "down" or pressed then
                pressed = { x, y }
                mirror.webmirror_post_input(x, y, 1)
            end
        end
    end

    local H = {}

    function H.on_join(sid)
        sessions[sid] = true
        mirror.webmirror_set_visible(sid, true)
        if not control then
            send(sid, "control:watch-only")
        else
            send(sid, operator ~= 0 and "control:held" or "control:free")
        end
    end

    function H.on_leave(sid)
        if sid == operator then
            drop_operator(nil)
        end
        sessions[sid] = nil
    end

    function H.on_text(sid, text)
        if not sessions[sid] then
            return
        end
        if text == "control:take" then
            take(sid)
        elseif text == "control:release" then
            if sid == operator then
                drop_operator("control:released")
            end
        else
            local kind, rest = text:match("^pointer:(%a+)(.*)$")
            if kind == "down" or kind == "move" or kind == "up" then
                pointer(sid, kind, rest)
            end
        end
    end

    function H.on_grant(sid)
        if not control or not sessions[sid] or (operator ~= 0 and operator ~= sid) then
            return
        end
        set_operator(sid)
        send(sid, "control:granted")
        tell_watchers("control:held")
    end

    function H.on_deny(sid)
        if sessions[sid] and sid ~= operator then
            send(sid, "control:busy")
        end
    end

    function H.on_local_press()
        drop_operator("control:revoked:local")
    end

    function H.on_tick(elapsed)
        if operator == 0 then
            return
        end
        idle = idle + (tonumber(elapsed) or 0)
        if idle >= idle_ms then
            drop_operator("control:revoked:idle")
        end
    end

    -- For the status of a running program (tests read it).
    function H.operator()
        return operator
    end

    return H
end

return M
