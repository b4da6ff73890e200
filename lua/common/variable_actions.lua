-- Actions on data variables: offered to event bindings as module calls, and the value methods
-- of the "data_variable" actions ("set", "cycle", "increment", ...).
local M = {}

M.__action_meta = {
    id = "variable_actions",
    name = "Variable Actions",
    description = "Count, toggle and reset data variables",
    module_path = "common.variable_actions",
}

-- A parameter with names_variable = true names a variable ("$count"): the runtime hands it over
-- as that name instead of the variable's value.
M.available_actions = {
    { id = "increment", name = "Increase", description = "Add a step to a number variable, up to its maximum",
      params = {
          { name = "variable", type = "string", label = "Variable", default = "", names_variable = true },
          { name = "step", type = "number", label = "Step", default = 1 },
      } },
    { id = "decrement", name = "Decrease", description = "Subtract a step from a number variable, down to its minimum",
      params = {
          { name = "variable", type = "string", label = "Variable", default = "", names_variable = true },
          { name = "step", type = "number", label = "Step", default = 1 },
      } },
    { id = "toggle", name = "Toggle", description = "Turn a boolean variable over",
      params = {
          { name = "variable", type = "string", label = "Variable", default = "", names_variable = true },
      } },
    { id = "reset", name = "Reset", description = "Set a variable back to its default value",
      params = {
          { name = "variable", type = "string", label = "Variable", default = "", names_variable = true },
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

local function truthy(v)
    return v == true or v == 1 or v == "true" or v == "1"
end

-- The new value of a variable for a value method and its parameter; nil for an unknown method.
local methods = {}

function methods.set(var, value)
    return value
end

function methods.increment(var, step)
    local value = (tonumber(var.value) or 0) + (tonumber(step) or 1)
    if tonumber(var.max) and var.max > (tonumber(var.min) or -math.huge) then
        value = math.min(value, var.max)
    end
    return value
end

function methods.decrement(var, step)
    local value = (tonumber(var.value) or 0) - (tonumber(step) or 1)
    if tonumber(var.min) and (tonumber(var.max) or math.huge) > var.min then
        value = math.max(value, var.min)
    end
    return value
end

function methods.toggle(var)
    return not truthy(var.value)
end

function methods.set_true()
    return true
end

function methods.set_false()
    return false
end

function methods.reset(var)
    return var.defaultValue
end

function methods.append(var, text)
    return tostring(var.value or "") .. tostring(text or "")
end

function methods.clear()
    return ""
end

-- "en,zh_CN": the item after the current value, the first after the last or an unknown one.
function methods.cycle(var, list)
    local items = {}
    for item in tostring(list or ""):gmatch("[^,;]+") do
        items[#items + 1] = item:match("^%s*(.-)%s*$")
    end
    if #items == 0 then
        return var.value
    end
    for i, item in ipairs(items) do
        if item == tostring(var.value) then
            return items[i % #items + 1]
        end
    end
    return items[1]
end

-- Applies a value method to the variable named ref; returns true, or false and why.
function M.apply(ref, method, param)
    local rt = need_runtime()
    local var = rt.variable(ref)
    if var == nil then
        return false, "unknown variable: " .. tostring(ref)
    end
    local fn = methods[method or "set"]
    if fn == nil then
        return false, "unknown value method " .. tostring(method) .. " for " .. var.name
    end
    return rt.set_variable(var.name, fn(var, param))
end

local function call(method, params, key)
    params = params or {}
    local ok, err = M.apply(params.variable, method, params[key])
    if not ok then
        print("[actions] " .. tostring(err))
    end
end

function M.increment(params)
    call("increment", params, "step")
end

function M.decrement(params)
    call("decrement", params, "step")
end

function M.toggle(params)
    call("toggle", params)
end

function M.reset(params)
    call("reset", params)
end

return M
