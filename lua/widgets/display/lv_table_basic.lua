-- Table: rows and columns of text cells.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_table_basic",
    name = "Table",
    description = "A grid of text cells; rows are separated by semicolons, cells by commas",
    category = "Data and Information Display",
    type = "table",
    version = "1.0",
    schema_version = "1",
    icon = "table",
    default_size = { w = 300, h = 160 },
    min_size = { w = 40, h = 30 },
    properties = {
        { name = "rows", type = "number", label = "Rows", group = "Data", default = 3, min = 1, max = 200 },
        { name = "cols", type = "number", label = "Columns", group = "Data", default = 3, min = 1, max = 50 },
        { name = "cells", type = "string", label = "Cells", group = "Data", default = "A,B,C;1,2,3;4,5,6",
          multiline = true, lines = 4, bindable = true },
        { name = "col_width", type = "number", label = "Column width", group = "Layout", default = 100, min = 10,
          max = 2000 },
        { name = "font_size", type = "number", label = "Font size", group = "Text", default = 14, min = 8, max = 64 },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "value_changed", label = "Cell selected", lv_event_code = "EVENT_VALUE_CHANGED",
          params = { { name = "row", label = "Row", type = "number" }, { name = "col", label = "Column", type = "number" } } },
    },
    actions = {
        { name = "set_cells", label = "Set cells", property = "cells", value_type = "string" },
    },
    api = { has_set_property = true },
}

local function fill(inst)
    local rows = math.max(1, util.int(inst.state.rows, inst:default("rows")))
    local cols = math.max(1, util.int(inst.state.cols, inst:default("cols")))
    inst.obj:set_row_cnt(rows)
    inst.obj:set_col_cnt(cols)
    local width = util.int(inst.state.col_width, inst:default("col_width"))
    for c = 0, cols - 1 do
        inst.obj:set_col_width(c, width)
    end
    local lines = util.split(inst.state.cells, ";\n")
    for r = 0, rows - 1 do
        local cells = {}
        for cell in ((lines[r + 1] or "") .. ","):gmatch("([^,]*),") do
            cells[#cells + 1] = cell
        end
        for c = 0, cols - 1 do
            inst.obj:set_cell_value(r, c, cells[c + 1] or "")
        end
    end
end

local setters = { rows = fill, cols = fill, cells = fill, col_width = fill }

setters.font_size = util.setter(util.int, "set_style_text_font", 0)

function M.new(parent, state)
    local obj = lvgl.table_create(parent)
    if obj == nil then
        return nil
    end
    return util.instance(M.__widget_meta, obj, state, setters)
end

return M
