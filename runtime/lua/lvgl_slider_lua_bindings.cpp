/**
 * @file lvgl_slider_lua_bindings.cpp
 * Slider methods. set_value, get_value, set_range and set_mode are shadowed in the merged method
 * table by the dispatch methods that serve bars, arcs and sliders alike; these entries stay for
 * callers of the table itself.
 */
#include "lvgl_slider_lua_bindings.h"

#include "src/widgets/slider/lv_slider.h"

namespace
{

// Serves the slider calls that Lua makes on widget handles. Each method takes the handle as its
// first argument and passes it through arg_slider, which yields null unless the object's class is
// exactly lv_slider_class. Setters then do nothing, while getters still push one result, 0 or
// false, so the count of Lua results never depends on the handle. No state is kept here; every
// call goes straight to the toolkit.
lv_obj_t *arg_slider(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    return obj && lv_obj_check_type(obj, &lv_slider_class) ? obj : nullptr;
}

int m_set_value(lua_State *L)
{
    int32_t value = lvgl_lua_check_i32(L, 2);
    // A missing or nil third argument reads as false, so the change is immediate unless the script
    // asks for animation.
    bool anim = lua_toboolean(L, 3);
    if (lv_obj_t *s = arg_slider(L))
        lv_slider_set_value(s, value, anim ? LV_ANIM_ON : LV_ANIM_OFF);
    return 0;
}

int m_get_value(lua_State *L)
{
    lv_obj_t *s = arg_slider(L);
    // A result of 0 is ambiguous: it can be the slider's real value or mean that argument 1 is no
    // slider.
    lua_pushinteger(L, s ? lv_slider_get_value(s) : 0);
    return 1;
}

int m_set_range(lua_State *L)
{
    int32_t min = lvgl_lua_check_i32(L, 2);
    int32_t max = lvgl_lua_check_i32(L, 3);
    if (lv_obj_t *s = arg_slider(L))
        lv_slider_set_range(s, min, max);
    return 0;
}

int m_get_min_value(lua_State *L)
{
    lv_obj_t *s = arg_slider(L);
    lua_pushinteger(L, s ? lv_slider_get_min_value(s) : 0);
    return 1;
}

int m_get_max_value(lua_State *L)
{
    lv_obj_t *s = arg_slider(L);
    lua_pushinteger(L, s ? lv_slider_get_max_value(s) : 0);
    return 1;
}

int m_set_mode(lua_State *L)
{
    int32_t mode = lvgl_lua_check_i32(L, 2);
    if (lv_obj_t *s = arg_slider(L))
        lv_slider_set_mode(s, static_cast<lv_slider_mode_t>(mode));
    return 0;
}

int m_get_mode(lua_State *L)
{
    lv_obj_t *s = arg_slider(L);
    lua_pushinteger(L, s ? static_cast<lua_Integer>(lv_slider_get_mode(s)) : 0);
    return 1;
}

int m_is_dragged(lua_State *L)
{
    lv_obj_t *s = arg_slider(L);
    // The null test comes first, so the toolkit is not asked about a null object.
    lua_pushboolean(L, s && lv_slider_is_dragged(s));
    return 1;
}

const luaL_Reg lv_slider_methods[] = {
    {"set_value", m_set_value},         {"get_value", m_get_value},         {"set_range", m_set_range},
    {"get_min_value", m_get_min_value}, {"get_max_value", m_get_max_value}, {"set_mode", m_set_mode},
    {"get_mode", m_get_mode},           {"is_dragged", m_is_dragged},       {nullptr, nullptr},
};

} // namespace

const luaL_Reg *lvgl_get_slider_methods(void)
{
    return lv_slider_methods;
}
