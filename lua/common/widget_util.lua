-- Helpers shared by the widget modules: property values as the designer stores them
-- ("#rrggbb" colours, numbers and booleans that may arrive as text, "$name" bindings),
-- the properties every widget has, and the instance table the runtime drives.
--
-- An instance is { obj = <lv_obj>, state = <properties>, meta = <__widget_meta> } with
--   instance:set_property(name, value)  applies one property, returns false for an unknown name
--   instance:get_property(name)
--   instance:default(name)              the property's default in the meta table
--   instance:content(tab_index)         the object that holds child widgets (containers)
--
-- A setter is called as setter(instance, value, default): each default is written once, in the
-- meta table's properties, and a value that cannot be used falls back on it.
local U = {}

function U.is_bound(value)
    return type(value) == "string" and value:sub(1, 1) == "$"
end

function U.number(value, fallback)
    if type(value) == "number" then
        return value
    end
    if type(value) == "boolean" then
        return value and 1 or 0
    end
    local n = tonumber(value)
    if n == nil then
        return fallback
    end
    return n
end

-- Lua integer for the lvgl setters, which check their arguments as integers.
function U.int(value, fallback)
    local n = U.number(value, fallback)
    if n == nil then
        return nil
    end
    if n ~= n or n == math.huge or n == -math.huge then
        return math.tointeger(fallback) or 0
    end
    if n >= 0 then
        return math.tointeger(math.floor(n + 0.5)) or 0
    end
    return math.tointeger(math.ceil(n - 0.5)) or 0
end

function U.bool(value, fallback)
    if type(value) == "boolean" then
        return value
    end
    if type(value) == "number" then
        return value ~= 0
    end
    if type(value) == "string" then
        local s = value:lower()
        if s == "true" or s == "1" or s == "yes" or s == "on" then
            return true
        end
        if s == "false" or s == "0" or s == "no" or s == "off" or s == "" then
            return false
        end
    end
    return fallback
end

function U.text(value, fallback)
    if value == nil then
        return fallback or ""
    end
    if type(value) == "number" then
        if math.type(value) == "float" and value == math.floor(value) and math.abs(value) < 1e15 then
            return string.format("%d", math.tointeger(value))
        end
        return tostring(value)
    end
    return tostring(value)
end

-- "#rrggbb", "rrggbb", "0xrrggbb" or a number, as the 0xRRGGBB integer the lvgl setters take.
function U.color(value, fallback)
    if type(value) == "number" then
        return (math.tointeger(math.floor(value)) or 0) & 0xFFFFFF
    end
    if type(value) == "string" then
        local hex = value:match("^%s*#(%x%x%x%x%x%x)%s*$") or value:match("^%s*0[xX](%x%x?%x?%x?%x?%x?)%s*$")
            or value:match("^%s*(%x%x%x%x%x%x)%s*$")
        if hex then
            return tonumber(hex, 16)
        end
        local short = value:match("^%s*#(%x%x%x)%s*$")
        if short then
            local r, g, b = short:sub(1, 1), short:sub(2, 2), short:sub(3, 3)
            return tonumber(r .. r .. g .. g .. b .. b, 16)
        end
    end
    if fallback ~= nil and fallback ~= value then
        return U.color(fallback)
    end
    return 0
end

-- Splits "a;b;c" (or one item per line) into a list, keeping empty items out.
function U.split(value, separators)
    local list = {}
    for item in U.text(value, ""):gmatch("[^" .. (separators or ";\n") .. "]+") do
        item = item:match("^%s*(.-)%s*$")
        if item ~= "" then
            list[#list + 1] = item
        end
    end
    return list
end

-- Property name -> default of a meta table, built once per table.
local default_maps = setmetatable({}, { __mode = "k" })

function U.default_of(meta, name)
    local map = default_maps[meta]
    if map == nil then
        map = {}
        for _, p in ipairs(meta.properties or {}) do
            map[p.name] = p.default
        end
        default_maps[meta] = map
    end
    return map[name]
end

-- A converter for U.setter: an integer kept within lo and hi (either may be nil).
function U.int_in(lo, hi)
    return function(v, d)
        local n = U.int(v, d)
        if lo and n < lo then
            n = lo
        end
        if hi and n > hi then
            n = hi
        end
        return n
    end
end

-- A setter that converts the value with convert (U.color, U.int, U.int_in(...) ...), falling back
-- on the property's default, and hands it to a method of the widget's object, or of the part held
-- in inst[part]. A selector (a number, or the name of an lvgl constant, read when the setter
-- runs) follows the value.
function U.setter(convert, method, selector, part)
    return function(inst, v, d)
        local target = part and inst[part] or inst.obj
        if selector == nil then
            target[method](target, convert(v, d))
        else
            target[method](target, convert(v, d), type(selector) == "string" and lvgl[selector] or selector)
        end
    end
end

-- A new setter table with the box style of a panel-like widget's main part: background colour
-- and opacity, border colour and width, corner radius.
function U.box_setters()
    return {
        bg_color = U.setter(U.color, "set_style_bg_color", 0),
        bg_opa = U.setter(U.int_in(0, 255), "set_style_bg_opa", 0),
        border_color = U.setter(U.color, "set_style_border_color", 0),
        border_width = U.setter(U.int, "set_style_border_width", 0),
        radius = U.setter(U.int, "set_style_radius", 0),
    }
end

-- The defaults of the meta table's properties under the values given in state.
function U.with_defaults(meta, state)
    local s = {}
    for _, p in ipairs(meta.properties or {}) do
        s[p.name] = U.default_of(meta, p.name)
    end
    for k, v in pairs(state or {}) do
        s[k] = v
    end
    return s
end

-- In the designer's preview a picture widget without a usable source would draw nothing at all;
-- a faint fill shows where it sits and how big it is. The device draws such a widget empty.
function U.mark_empty_in_preview(obj, empty)
    if not __peltra_designer_preview then
        return
    end
    if empty then
        obj:set_style_bg_color(0x8c8c8c, 0)
        obj:set_style_bg_opa(64, 0)
        obj:set_style_border_color(0x8c8c8c, 0)
        obj:set_style_border_width(1, 0)
    else
        obj:set_style_bg_opa(0, 0)
        obj:set_style_border_width(0, 0)
    end
end

-- Setters of the properties every widget may carry; a widget without a default for one of them
-- gets the toolkit's own start value.
local common = {}

function common.x(inst, v, d)
    inst.obj:set_x(U.int(v, d or 0))
end

function common.y(inst, v, d)
    inst.obj:set_y(U.int(v, d or 0))
end

function common.width(inst, v, d)
    inst.obj:set_width(math.max(1, U.int(v, d or 1)))
end

function common.height(inst, v, d)
    inst.obj:set_height(math.max(1, U.int(v, d or 1)))
end

function common.visible(inst, v, d)
    if U.bool(v, d ~= false) then
        inst.obj:remove_flag(lvgl.OBJ_FLAG_HIDDEN)
    else
        inst.obj:add_flag(lvgl.OBJ_FLAG_HIDDEN)
    end
end

function common.enabled(inst, v, d)
    if U.bool(v, d ~= false) then
        inst.obj:remove_state(lvgl.STATE_DISABLED)
    else
        inst.obj:add_state(lvgl.STATE_DISABLED)
    end
end

function common.opacity(inst, v, d)
    inst.obj:set_style_opa(math.max(0, math.min(255, U.int(v, d or 255))), 0)
end

local Instance = {}
Instance.__index = Instance

function Instance:set_property(name, value)
    self.state[name] = value
    local setter = self.setters[name] or common[name]
    if setter == nil then
        return false
    end
    setter(self, value, U.default_of(self.meta, name))
    return true
end

function Instance:get_property(name)
    return self.state[name]
end

function Instance:default(name)
    return U.default_of(self.meta, name)
end

function Instance:content()
    return self.obj
end

-- One property that fails to apply (a method the lvgl module lacks, say) is reported and
-- leaves the rest of the widget standing.
local function apply(inst, setter, name, value)
    local ok, err = pcall(setter, inst, value, U.default_of(inst.meta, name))
    if not ok then
        print("[widget] " .. tostring(inst.meta and inst.meta.id) .. "." .. tostring(name) .. ": " .. tostring(err))
    end
end

-- Builds the instance of a new widget object and applies every property: geometry first,
-- then the meta table's properties in their order, so later ones may rely on earlier ones.
-- parts holds the widget's own fields (inner labels, series ...) that its setters use.
function U.instance(meta, obj, state, setters, parts)
    local inst = setmetatable({ obj = obj, meta = meta, state = U.with_defaults(meta, state),
                                setters = setters or {} }, Instance)
    for k, v in pairs(parts or {}) do
        inst[k] = v
    end
    for _, key in ipairs({ "x", "y", "width", "height" }) do
        if inst.state[key] ~= nil then
            apply(inst, inst.setters[key] or common[key], key, inst.state[key])
        end
    end
    for _, p in ipairs(meta.properties or {}) do
        if p.name ~= "x" and p.name ~= "y" and p.name ~= "width" and p.name ~= "height" then
            local setter = inst.setters[p.name] or common[p.name]
            if setter ~= nil and inst.state[p.name] ~= nil then
                apply(inst, setter, p.name, inst.state[p.name])
            end
        end
    end
    return inst
end

-- Keeps state[field] in step with what the user changed on the widget, and gives the runtime
-- that value as the event value; read(obj) reads it from the widget.
function U.track_value(inst, field, read)
    local obj = inst.obj
    obj:add_event_cb(function()
        inst.state[field] = read(obj)
    end, lvgl.EVENT_VALUE_CHANGED)
    function inst:event_value()
        return read(self.obj)
    end
    return inst
end

U.common = common
return U
