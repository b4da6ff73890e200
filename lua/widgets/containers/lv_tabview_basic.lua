-- Tab container: pages of child widgets behind a tab bar.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_tabview_basic",
    name = "Tab Container",
    description = "Child widgets on tab pages; a child on tab -1 shows on every page",
    category = "Page Containers",
    type = "tabview",
    version = "1.0",
    schema_version = "1",
    icon = "folder",
    is_container = true,
    is_tab_container = true,
    allowed_children = { "*" },
    default_size = { w = 400, h = 300 },
    min_size = { w = 60, h = 60 },
    properties = {
        { name = "tab_count", type = "number", label = "Tabs", group = "Tabs", default = 3, min = 1, max = 20 },
        { name = "tab_names", type = "string", label = "Tab names", group = "Tabs", default = "Tab 1;Tab 2;Tab 3",
          description = "The tab titles, separated by semicolons" },
        { name = "active_tab", type = "number", label = "Active tab", group = "Tabs", default = 0, min = 0, max = 19,
          bindable = true },
        { name = "tab_bar_position", type = "enum", label = "Tab bar", group = "Layout", default = "top",
          options = { { value = "top", label = "Top" }, { value = "bottom", label = "Bottom" },
                      { value = "left", label = "Left" }, { value = "right", label = "Right" } } },
        { name = "tab_bar_size", type = "number", label = "Tab bar size", group = "Layout", default = 44, min = 0,
          max = 400 },
        { name = "bg_color", type = "color", label = "Background", group = "Style", default = "#263238" },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "value_changed", label = "Tab changed", lv_event_code = "EVENT_VALUE_CHANGED",
          params = { { name = "value", label = "Tab index", type = "number" } } },
    },
    actions = {
        { name = "set_active_tab", label = "Show tab", property = "active_tab", value_type = "number" },
    },
    api = { has_set_property = true },
}

local positions = { top = "DIR_TOP", bottom = "DIR_BOTTOM", left = "DIR_LEFT", right = "DIR_RIGHT" }

-- Tabs are made once, when the widget is built; renaming and the bar follow the properties.
local function apply_names(inst)
    local names = util.split(inst.state.tab_names)
    for i = 1, #inst.tabs do
        inst.obj:rename_tab(i - 1, names[i] or ("Tab " .. i))
    end
end

local setters = { tab_names = apply_names }

function setters.tab_count(inst, v)
    -- The tab count is fixed once the widget exists.
end

function setters.active_tab(inst, v, d)
    local index = math.max(0, math.min(#inst.tabs - 1, util.int(v, d)))
    inst.obj:set_act(index, lvgl.ANIM_OFF)
end

function setters.tab_bar_position(inst, v)
    inst.obj:set_tab_bar_position(lvgl[positions[v] or "DIR_TOP"])
end

setters.tab_bar_size = util.setter(util.int_in(0), "set_tab_bar_size")
setters.bg_color = util.setter(util.color, "set_style_bg_color", 0)

local function make_overlay(parent, s)
    local overlay = lvgl.obj_create(parent)
    if overlay == nil then
        return nil
    end
    local x, y = util.int(s.x, 0), util.int(s.y, 0)
    local w, h = math.max(1, util.int(s.width, M.__widget_meta.default_size.w)), math.max(1, util.int(s.height, M.__widget_meta.default_size.h))
    local bar = math.max(0, util.int(s.tab_bar_size, util.default_of(M.__widget_meta, "tab_bar_size")))
    local position = s.tab_bar_position
    if position == "bottom" then
        h = h - bar
    elseif position == "left" then
        x, w = x + bar, w - bar
    elseif position == "right" then
        w = w - bar
    else
        y, h = y + bar, h - bar
    end
    overlay:set_pos(x, y)
    overlay:set_size(math.max(1, w), math.max(1, h))
    overlay:set_style_bg_opa(lvgl.OPA_TRANSP, 0)
    overlay:set_style_border_width(0, 0)
    overlay:set_style_pad_all(0, 0)
    overlay:remove_flag(lvgl.OBJ_FLAG_CLICKABLE | lvgl.OBJ_FLAG_SCROLLABLE)
    return overlay
end

function M.new(parent, state)
    local obj = lvgl.tabview_create(parent)
    if obj == nil then
        return nil
    end
    local s = util.with_defaults(M.__widget_meta, state)
    local names = util.split(s.tab_names)
    local tabs = {}
    for i = 1, math.max(1, math.min(20, util.int(s.tab_count, 1))) do
        tabs[i] = obj:add_tab(names[i] or ("Tab " .. i))
    end
    local inst = util.instance(M.__widget_meta, obj, state, setters, { tabs = tabs })
    -- A child names its page by tab index. A negative index means every page: such children go
    -- on a transparent layer over the content area, beside the tab view, since the tab view
    -- lays out its own children.
    function inst:content(tab_index)
        local index = math.tointeger(tab_index) or -1
        if index >= 0 and self.tabs[index + 1] then
            return self.tabs[index + 1]
        end
        if self.overlay == nil then
            self.overlay = make_overlay(parent, self.state)
        end
        return self.overlay or self.obj
    end
    function inst:event_value()
        return self.obj:get_tab_act()
    end
    return inst
end

return M
