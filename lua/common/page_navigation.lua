-- Page navigation: shows the project's pages by id and keeps the history for "back".
-- The runtime registers every page; "project.lua" makes this module the global PageNavigation.
local M = {}

M.__action_meta = {
    id = "page_navigation",
    name = "Page Navigation",
    description = "Switch between the pages of the project",
    module_path = "common.page_navigation",
}

M.available_actions = {
    { id = "go_to", name = "Go to page", description = "Show a page by its id",
      params = {
          { name = "page_id", type = "string", label = "Page id", default = "" },
          { name = "animation", type = "string", label = "Animation (none, left, right, top, bottom)",
            default = "none" },
      } },
    { id = "go_back", name = "Go back", description = "Show the page shown before the current one" },
    { id = "go_home", name = "Go to the first page", description = "Show the project's first page" },
}

local pages = {}     -- id -> screen object
local order = {}     -- ids in project order
local history = {}
local current = nil
local listeners = {}

local animations = {
    left = "SCREEN_LOAD_ANIM_MOVE_LEFT",
    right = "SCREEN_LOAD_ANIM_MOVE_RIGHT",
    top = "SCREEN_LOAD_ANIM_MOVE_TOP",
    bottom = "SCREEN_LOAD_ANIM_MOVE_BOTTOM",
}

function M.register(id, screen)
    if pages[id] == nil then
        order[#order + 1] = id
    end
    pages[id] = screen
end

function M.has(id)
    return pages[id] ~= nil
end

function M.pages()
    return order
end

function M.current()
    return current
end

-- listener(new_id, old_id) runs after every page change.
function M.on_change(listener)
    listeners[#listeners + 1] = listener
end

local function show(id, animation, remember)
    local screen = pages[id]
    if screen == nil then
        print("[navigation] unknown page: " .. tostring(id))
        return false
    end
    if id == current then
        return true
    end
    local kind = animations[animation or "none"]
    if kind then
        lvgl.screen_load_anim(screen, lvgl[kind], 300, 0, false)
    else
        lvgl.screen_load(screen)
    end
    local old = current
    if remember and old ~= nil then
        history[#history + 1] = old
        if #history > 32 then
            table.remove(history, 1)
        end
    end
    current = id
    for _, listener in ipairs(listeners) do
        listener(id, old)
    end
    return true
end

-- Accepts a page id, or the parameter table of a module call.
function M.go_to(page_id, animation)
    if type(page_id) == "table" then
        animation = page_id.animation
        page_id = page_id.page_id
    end
    return show(page_id, animation, true)
end

function M.go_back()
    local id = table.remove(history)
    if id == nil then
        return false
    end
    return show(id, nil, false)
end

function M.go_home()
    if order[1] == nil then
        return false
    end
    history = {}
    return show(order[1], nil, false)
end

return M
