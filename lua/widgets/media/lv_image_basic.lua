-- Image: a picture from the project's image folder.
local util = require("common.widget_util")

local M = {}

M.__widget_meta = {
    id = "lv_image_basic",
    name = "Image",
    description = "Shows a PNG, BMP or JPEG picture",
    category = "Images and Animations",
    type = "image",
    version = "1.0",
    schema_version = "1",
    icon = "image",
    render_mode = "image",
    default_size = { w = 120, h = 120 },
    min_size = { w = 4, h = 4 },
    rotatable = true,
    properties = {
        { name = "src", type = "resource", label = "Picture", group = "Content", default = "", bindable = true },
        { name = "inner_align", type = "enum", label = "Fit", group = "Layout", default = "center",
          options = { { value = "center", label = "Centre" }, { value = "stretch", label = "Stretch" },
                      { value = "contain", label = "Contain" }, { value = "cover", label = "Cover" },
                      { value = "tile", label = "Tile" }, { value = "top_left", label = "Top left" } } },
        { name = "zoom", type = "number", label = "Zoom", group = "Layout", default = 100, min = 1, max = 1000,
          unit = "%" },
        { name = "rotation", type = "number", label = "Rotation", group = "Layout", default = 0, min = 0, max = 3600,
          description = "Tenths of a degree" },
        { name = "visible", type = "boolean", label = "Visible", group = "Behaviour", default = true, bindable = true },
    },
    events = {
        { name = "clicked", label = "Clicked", lv_event_code = "EVENT_CLICKED" },
    },
    actions = {
        { name = "set_src", label = "Change picture", property = "src", value_type = "string" },
    },
    api = { has_set_property = true },
}

local aligns = { center = "IMAGE_ALIGN_CENTER", stretch = "IMAGE_ALIGN_STRETCH", contain = "IMAGE_ALIGN_CONTAIN",
                 cover = "IMAGE_ALIGN_COVER", tile = "IMAGE_ALIGN_TILE", top_left = "IMAGE_ALIGN_TOP_LEFT" }

local setters = {}

function setters.src(inst, v, d)
    local path = util.text(v, d)
    local usable = path ~= "" and not util.is_bound(path)
    if usable then
        inst.obj:set_src(path)
    end
    util.mark_empty_in_preview(inst.obj, not usable)
end

function setters.inner_align(inst, v)
    inst.obj:set_inner_align(lvgl[aligns[v] or "IMAGE_ALIGN_CENTER"])
end

function setters.zoom(inst, v, d)
    inst.obj:set_scale(math.max(1, util.int(util.number(v, d) * 256 / 100, 256)))
end

setters.rotation = util.setter(util.int, "set_rotation")

function M.new(parent, state)
    local obj = lvgl.image_create(parent)
    if obj == nil then
        return nil
    end
    obj:add_flag(lvgl.OBJ_FLAG_CLICKABLE)
    return util.instance(M.__widget_meta, obj, state, setters)
end

return M
