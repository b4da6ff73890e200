-- Actions on data variables, offered to event bindings as module calls.
local M = {}

M.__action_meta = {
    id = "variable_actions",
    name = "Variable Actions",
    description = "Count, toggle and reset data variables",
    module_path = "common.variable_actions",
}

M.available_actions = {
    { id = "increment", name = "Increase", description = "Add a step to a number variable, up to its maximum",
      params = {
          { name = "variable", type = "string", label = "Variable", default = "" },
          { name = "step", type = "number", label = "Step", default = 1 },
      } },
    { id = "decrement", name = "Decrease", description = "Subtract a step from a number variable, down to its minimum",
      params = {
          { name = "variable", type = "string", label = "Variable", default = "" },
          { name = "step", type = "number", label = "Step", default = 1 },
      } },
    { id = "toggle", name = "Toggle", description = "Turn a boolean variable over",
      params = {
          { name = "variable", type = "string", label = "Variable", default = "" },
      } },
    { id = "reset", name = "Reset", description = "Set a variable back to its default value",
      params = {
          { name = "variable", type = "string", label = "Variable", default = "" },
      } },
}

-- The runtime hands itself in before the first call.
local runtime = nil

function M.attach(rt)
    runtime = rt
end

local function need_runtime()
    if runtime == nil then
        error("variable_actions: the runtime is not running", 3)
    end
    return runtime
end

local function step_by(params, sign)
    local rt = need_runtime()
    local var = rt.variable(params.variable)
    if var == nil then
        print("[actions] unknown variable: " .. tostring(params.variable))
        return
    end
    local value = (tonumber(var.value) or 0) + sign * (tonumber(params.step) or 1)
    if sign > 0 and tonumber(var.max) and var.max > (tonumber(var.min) or -math.huge) then
        value = math.min(value, var.max)
    elseif sign < 0 and tonumber(var.min) and (tonumber(var.max) or math.huge) > var.min then
        value = math.max(value, var.min)
    end
    rt.set_variable(var.name, value)
end

function M.increment(params)
    step_by(params or {}, 1)
end

function M.decrement(params)
    step_by(params or {}, -1)
end

function M.toggle(params)
    local rt = need_runtime()
    local var = rt.variable((params or {}).variable)
    if var == nil then
        print("[actions] unknown variable: " .. tostring((params or {}).variable))
        return
    end
    local v = var.value
    rt.set_variable(var.name, not (v == true or v == 1 or v == "true" or v == "1"))
end

function M.reset(params)
    local rt = need_runtime()
    local var = rt.variable((params or {}).variable)
    if var == nil then
        print("[actions] unknown variable: " .. tostring((params or {}).variable))
        return
    end
    rt.set_variable(var.name, var.defaultValue)
end

return M
