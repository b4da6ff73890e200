-- Chart: a line, bar or scatter chart of one data series.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_chart_basic",
    name = "Chart",
    description = "Plots a series of values",
    category = "Chart Widgets",
    type = "chart",
    version = "1.0",
    schema_version = "1",
    icon = "chart-line",
    default_size = { w = 320, h = 200 },
    min_size = { w = 40, h = 30 },
    properties = {
        { name = "chart_type", type = "enum", label = "Chart type", group = "Layout", default = "line",
          options = { { value = "line", label = "Line" }, { value = "bar", label = "Bar" },
                      { value = "scatter", label = "Scatter" } } },
        { name = "point_count", type = "number", label = "Points", group = "Data", default = 10, min = 1, max = 1000 },
        { name = "values", type = "string", label = "Values", group = "Data", default = "10,30,20,50,40,70,60,80,55,90",
          description = "Comma-separated values of the series", bindable = true },
        { name = "y_min", type = "number", label = "Y minimum", group = "Data", default = 0, min = -100000,
          max = 100000 },
        { name = "y_max", type = "number", label = "Y maximum", group = "Data", default = 100, min = -100000,
          max = 100000 },
        { name = "update_mode", type = "enum", label = "New values", group = "Data", default = "shift",
          options = { { value = "shift", label = "Shift left" }, { value = "circular", label = "Wrap around" } } },
        { name = "h_div", type = "number", label = "Horizontal lines", group = "Style", default = 5, min = 0, max = 50 },
        { name = "v_div", type = "number", label = "Vertical lines", group = "Style", default = 5, min = 0, max = 50 },
        { name = "series_color", type = "color", label = "Series colour", group = "Style", default = "#2196f3" },
        { name = "bg_color", type = "color", label = "Background", group = "Style", default = "#1e2630" },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "value_changed", label = "Point pressed", lv_event_code = "EVENT_VALUE_CHANGED",
          params = { { name = "value", label = "Point index", type = "number" } } },
    },
    actions = {
        { name = "add_value", label = "Append value", kind = "call_method", method = "add_value", value_type = "number" },
        { name = "set_values", label = "Set values", property = "values", value_type = "string" },
    },
    api = { has_set_property = true },
}

local types = { line = "CHART_TYPE_LINE", bar = "CHART_TYPE_BAR", scatter = "CHART_TYPE_SCATTER" }

local function parse_values(text)
    local list = {}
    for item in util.text(text, ""):gmatch("[^,;%s]+") do
        local n = tonumber(item)
        if n then
            list[#list + 1] = util.int(n, 0)
        end
    end
    return list
end

local function apply_values(inst)
    inst.obj:set_point_count(math.max(1, util.int(inst.state.point_count, inst:default("point_count"))))
    local lo = util.number(inst.state.y_min, inst:default("y_min"))
    local hi = util.number(inst.state.y_max, inst:default("y_max"))
    inst.obj:set_range(lvgl.CHART_AXIS_PRIMARY_Y, lo, hi)
    if not util.is_bound(inst.state.values) then
        inst.obj:set_series_values(inst.series, parse_values(inst.state.values))
    end
    inst.obj:refresh()
end

local setters = { point_count = apply_values, values = apply_values, y_min = apply_values, y_max = apply_values }

function setters.chart_type(inst, v)
    inst.obj:set_type(lvgl[types[v] or "CHART_TYPE_LINE"])
end

function setters.update_mode(inst, v)
    inst.obj:set_update_mode(v == "circular" and lvgl.CHART_UPDATE_MODE_CIRCULAR or lvgl.CHART_UPDATE_MODE_SHIFT)
end

local function apply_div(inst)
    inst.obj:set_div_line_count(math.max(0, util.int(inst.state.h_div, inst:default("h_div"))), math.max(0, util.int(inst.state.v_div, inst:default("v_div"))))
end
setters.h_div = apply_div
setters.v_div = apply_div

function setters.series_color(inst, v, d)
    inst.obj:set_series_color(inst.series, util.color(v, d))
end

setters.bg_color = util.setter(util.color, "set_style_bg_color", 0)

function M.new(parent, state)
    local obj = lvgl.chart_create(parent)
    if obj == nil then
        return nil
    end
    local s = util.with_defaults(M.__widget_meta, state)
    local series = obj:add_series(util.color(s.series_color, util.default_of(M.__widget_meta, "series_color")), lvgl.CHART_AXIS_PRIMARY_Y)
    local inst = util.instance(M.__widget_meta, obj, state, setters, { series = series })
    function inst:add_value(value)
        if type(value) == "table" then
            value = value.value
        end
        self.obj:set_next_value(self.series, util.int(value, 0))
        self.obj:refresh()
    end
    return inst
end

return M
