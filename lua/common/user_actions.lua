-- Signing users in and out, offered to event bindings as module calls. A parameter may name a
-- data variable ("$user"), whose value is then used, for instance the text of a text input.
local M = {}

M.__action_meta = {
    id = "user_actions",
    name = "User Sign-in",
    description = "Sign a user of the project's user groups in or out",
    module_path = "common.user_actions",
}

M.available_actions = {
    { id = "login", name = "Sign in", description = "Sign in with a user name and password",
      params = {
          { name = "user", type = "string", label = "User name", default = "" },
          { name = "password", type = "string", label = "Password", default = "" },
      } },
    { id = "logout", name = "Sign out", description = "Sign the current user out" },
}

local function groups()
    if PermissionGroup == nil then
        require("PermissionGroup")
    end
    return PermissionGroup
end

function M.login(params)
    params = params or {}
    local ok, err = groups().login(tostring(params.user or ""), tostring(params.password or ""))
    if not ok then
        print("[user] sign-in of '" .. tostring(params.user) .. "' refused: " .. tostring(err))
    end
    return ok
end

function M.logout()
    groups().logout()
    return true
end

return M
