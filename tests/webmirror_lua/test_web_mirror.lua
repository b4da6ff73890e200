-- The web mirror's script rules (common/web_mirror.lua) on a stand-in of the lvgl module's
-- webmirror_* functions: the web-root rule and the operator rules.
-- Usage: lua5.4 test_web_mirror.lua <lua runtime folder>
local root = assert(arg[1], "usage: test_web_mirror.lua <lua runtime folder>")
package.path = root .. "/?.lua;" .. package.path
local web_mirror = require("common.web_mirror")

local failures = 0
local function check(cond, what)
    if not cond then
        failures = failures + 1
        io.stderr:write("FAIL: " .. what .. "\n")
    end
end
local function eq(got, want, what)
    check(got == want, what .. ": got " .. tostring(got) .. ", want " .. tostring(want))
end

---------------------------------------------------------------- web root

for _, case in ipairs({
    { "webroot", "/p/webroot" }, { "site/www", "/p/site/www" }, { "./www", "/p/./www" },
    { "", nil }, { "/var/www", nil }, { "..", nil }, { "www/../..", nil }, { "a/../b", nil },
    { "C:/www", nil }, { "www\\sub", nil }, { ".", nil }, { "./", nil }, { 7, nil },
}) do
    local got, why = web_mirror.web_root_path("/p", case[1])
    eq(got, case[2], "web root " .. tostring(case[1]))
    if case[2] == nil then
        check(type(why) == "string" and why ~= "", "web root " .. tostring(case[1]) .. " says why")
    end
end

---------------------------------------------------------------- operator rules

-- The stand-in: records texts per sid and posted input; grant and deny call the handlers, as the
-- mirror does.
local function fake(control)
    local f = { sent = {}, input = {}, visible = {}, operator_sid = 0 }
    local H
    f.webmirror_send = function(sid, text)
        f.sent[sid] = f.sent[sid] or {}
        table.insert(f.sent[sid], text)
        return #text
    end
    f.webmirror_set_visible = function(sid, v) f.visible[sid] = v end
    f.webmirror_set_operator_sid = function(sid) f.operator_sid = sid end
    f.webmirror_grant = function(sid) H.on_grant(sid) end
    f.webmirror_deny = function(sid) H.on_deny(sid) end
    f.webmirror_post_input = function(x, y, p) table.insert(f.input, x .. "," .. y .. "," .. p) end
    f.webmirror_screen = function() return 800, 480 end
    H = web_mirror.new_operator(f, { control = control, warn = function() end })
    f.H = H
    -- The last text sent to sid since the previous call (nil when none).
    f.last = function(sid)
        local list = f.sent[sid] or {}
        f.sent[sid] = {}
        return list[#list]
    end
    f.inputs = function()
        local s = table.concat(f.input, " ")
        f.input = {}
        return s
    end
    return f
end

-- Joining makes a session visible and tells it the state of control.
do
    local f = fake(true)
    f.H.on_join(1, "127.0.0.1")
    eq(f.visible[1], true, "joined session visible")
    eq(f.last(1), "control:free", "join with nobody in control")
end

-- Take and busy: the first session takes control, a second gets "control:busy" for a take
-- and for a press, and its input never reaches the panel; the watcher hears of the change.
do
    local f = fake(true)
    f.H.on_join(1, "a")
    f.H.on_join(2, "b")
    f.last(1); f.last(2)
    f.H.on_text(1, "control:take")
    eq(f.last(1), "control:granted", "take when free")
    eq(f.last(2), "control:held", "watcher told control is held")
    eq(f.operator_sid, 1, "operator sid stored")
    f.H.on_text(2, "control:take")
    eq(f.last(2), "control:busy", "take while held")
    f.H.on_text(2, "pointer:down 10 10")
    eq(f.last(2), "control:busy", "press while held")
    f.H.on_text(2, "pointer:move 11 11")
    f.H.on_text(2, "pointer:up 11 11")
    eq(f.inputs(), "", "a watcher's input is not posted")
    f.H.on_text(1, "pointer:down 5 6")
    f.H.on_text(1, "pointer:move 7 8")
    f.H.on_text(1, "pointer:up 9000 -3")
    eq(f.inputs(), "5,6,1 7,8,1 799,0,0", "operator's input posted, clamped to the screen")
    f.H.on_text(1, "pointer:move 1 1")
    eq(f.inputs(), "", "a move without a press is not posted")
    f.H.on_text(1, "pointer:down x y")
    f.H.on_text(1, "pointer:down 1 2 3")
    eq(f.inputs(), "", "malformed pointer texts dropped")
end

-- A press takes control when nobody holds it, and goes through at once.
do
    local f = fake(true)
    f.H.on_join(3, "a")
    f.H.on_text(3, "pointer:down 100 200")
    eq(f.operator_sid, 3, "press takes control")
    eq(f.inputs(), "100,200,1", "the press that took control is posted")
    f.H.on_text(3, "pointer:up 100 200")
    eq(f.inputs(), "100,200,0", "release posted")
end

-- Release, leave, idle and local press each end control; a press still held is let go, and the
-- others hear that control is free.
local function holding()
    local f = fake(true)
    f.H.on_join(1, "a")
    f.H.on_join(2, "b")
    f.H.on_text(1, "pointer:down 40 50")
    f.inputs(); f.last(1); f.last(2)
    return f
end
for _, case in ipairs({
    { "release", function(f) f.H.on_text(1, "control:release") end, "control:released" },
    { "leave", function(f) f.H.on_leave(1) end, nil },
    { "idle", function(f) f.H.on_tick(30000); f.H.on_tick(30000) end, "control:revoked:idle" },
    { "local press", function(f) f.H.on_local_press(3, 4) end, "control:revoked:local" },
}) do
    local f = holding()
    case[2](f)
    eq(f.operator_sid, 0, case[1] .. " ends control")
    eq(f.inputs(), "40,50,0", case[1] .. " lets the held press go")
    eq(f.last(1), case[3], case[1] .. " tells the operator")
    eq(f.last(2), "control:free", case[1] .. " tells the watcher")
    f.H.on_text(2, "control:take")
    eq(f.last(2), "control:granted", "after " .. case[1] .. " another session takes control")
end

-- Input keeps control: the idle time counts from the operator's last text.
do
    local f = holding()
    f.H.on_tick(59000)
    f.H.on_text(1, "pointer:move 41 51")
    f.H.on_tick(59000)
    eq(f.operator_sid, 1, "input resets the idle time")
    f.H.on_tick(1000)
    eq(f.operator_sid, 0, "60 s after the last input control ends")
end

-- A release by a watcher, or texts of a session that never joined, change nothing.
do
    local f = holding()
    f.H.on_text(2, "control:release")
    f.H.on_text(9, "control:take")
    f.H.on_text(9, "pointer:down 1 1")
    eq(f.operator_sid, 1, "others cannot release or take")
    eq(f.inputs(), "", "an unknown session posts nothing")
    f.H.on_leave(2)
    f.H.on_text(1, "control:release")
    eq(f.sent[2] and #f.sent[2] or 0, 0, "a session that left hears nothing")
end

-- Without the password every session watches only.
do
    local f = fake(false)
    f.H.on_join(1, "a")
    eq(f.visible[1], true, "watch-only session visible")
    eq(f.last(1), "control:watch-only", "join tells watch only")
    f.H.on_text(1, "control:take")
    eq(f.last(1), "control:watch-only", "take refused")
    f.H.on_text(1, "pointer:down 10 10")
    f.H.on_text(1, "pointer:up 10 10")
    f.H.on_grant(1)
    eq(f.operator_sid, 0, "nobody operates")
    eq(f.inputs(), "", "no input posted")
end

if failures > 0 then
    error(failures .. " check(s) failed", 0)
end
print("web mirror rules: all checks passed")
