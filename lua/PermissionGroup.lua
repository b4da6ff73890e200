-- The signed-in user and the user groups of the project ("user_permissions.json": an array of
-- groups { name, users = { { name, password, canManage, notes } } }). A global table: the data
-- client reads PermissionGroup.currentUser, widgets ask PermissionGroup.allows(group).
-- currentUser is nil while nobody is signed in, so the operation log gets no user part.
local json = require("common.json")

PermissionGroup = PermissionGroup or {}
local P = PermissionGroup

P.groups = P.groups or {}

local function read_file(path)
    local f = io.open(path, "rb")
    if f == nil then
        return nil
    end
    local text = f:read("a")
    f:close()
    return text
end

-- Loads the groups from the first of the paths that can be read; returns true, or false and why.
function P.load(paths)
    for _, path in ipairs(paths) do
        local text = read_file(path)
        if text then
            local data, err = json.decode(text)
            if type(data) ~= "table" then
                return false, path .. ": " .. tostring(err or "expected an array of groups")
            end
            local groups = {}
            for _, g in ipairs(data) do
                if type(g) == "table" and type(g.name) == "string" then
                    local users = {}
                    for _, u in ipairs(type(g.users) == "table" and g.users or {}) do
                        if type(u) == "table" and type(u.name) == "string" then
                            users[#users + 1] = { name = u.name, password = type(u.password) == "string" and u.password or "",
                                                  canManage = u.canManage == true }
                        end
                    end
                    groups[#groups + 1] = { name = g.name, users = users }
                end
            end
            P.groups = groups
            return true
        end
    end
    return false, "no user permission file"
end

local function find_user(name)
    for _, g in ipairs(P.groups) do
        for _, u in ipairs(g.users) do
            if u.name == name then
                return u, g
            end
        end
    end
    return nil
end

local HASH_PREFIX = "pbkdf2-sha256$"

-- The library's check, which reads hashes and older clear-text passwords alike in constant time.
-- A library without it can still compare clear text, but must never take a hash for one.
local function password_matches(user, typed)
    local lv = package.loaded["lvgl"] or rawget(_G, "lvgl")
    local check = type(lv) == "table" and lv.password_check or nil
    if type(check) == "function" then
        return check(user.password, typed) == true
    end
    if user.password:sub(1, #HASH_PREFIX) == HASH_PREFIX then
        print("[PermissionGroup] " .. tostring(user.name)
            .. ": the password is stored hashed and this library has no lvgl.password_check; login refused")
        return false
    end
    return user.password == typed
end

function P.login(name, password)
    local user = find_user(name)
    local typed = password == nil and "" or password
    if user == nil or type(typed) ~= "string" or not password_matches(user, typed) then
        return false, "wrong user name or password"
    end
    P.currentUser = name
    return true
end

function P.logout()
    P.currentUser = nil
end

-- True when the signed-in user belongs to the group (or to any group that can manage).
function P.allows(group_name)
    if group_name == nil or group_name == "" then
        return true
    end
    if P.currentUser == nil or P.currentUser == "" then
        return false
    end
    for _, g in ipairs(P.groups) do
        for _, u in ipairs(g.users) do
            if u.name == P.currentUser and (g.name == group_name or u.canManage) then
                return true
            end
        end
    end
    return false
end

return P
