/**
 * @file lvgl_chart_lua_bindings.cpp
 * Chart methods. A series or cursor argument is used only when it is a light userdata that the
 * chart itself still lists; anything else makes the method do nothing, so a stale or foreign
 * pointer never reaches the toolkit.
 */
#include "lvgl_chart_lua_bindings.h"

#include <cstdio>
#include <cstdlib>

#include "lvgl_textarea_lua_bindings.h"
#include "src/widgets/chart/lv_chart.h"
#include "src/widgets/textarea/lv_textarea.h"

namespace
{

// Translates Lua method calls on chart handles into toolkit chart calls. A method typically reads
// its integer arguments, which raise a Lua error when malformed, then resolves slot 1 through
// arg_chart and any series or cursor through the lookups after it. A call without a live chart
// changes nothing and returns nothing, nil or zeros. No state is kept here: the toolkit owns
// series and cursors, and scripts hold bare pointers they got from m_add_series and m_add_cursor.
// The method table is merged with those of other widget units into one metatable, so these
// functions can also be reached from widgets of other types.
lv_obj_t *arg_chart(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    return obj && lv_obj_check_type(obj, &lv_chart_class) ? obj : nullptr;
}

/* The series at idx when chart lists it, else NULL. */
lv_chart_series_t *arg_series(lua_State *L, lv_obj_t *chart, int idx)
{
    // A null chart is accepted, so callers can pass the result of arg_chart straight in and test
    // just the series. The type test comes first because lua_touserdata would also return a
    // pointer for a full userdata such as a widget handle.
    if (!chart || lua_type(L, idx) != LUA_TLIGHTUSERDATA)
        return nullptr;
    lv_chart_series_t *ser = static_cast<lv_chart_series_t *>(lua_touserdata(L, idx));
    return lv_chart_has_series(chart, ser) ? ser : nullptr;
}

// Cursor counterpart of arg_series: null means no chart, a wrong argument type, or a cursor the
// chart does not list.
lv_chart_cursor_t *arg_cursor(lua_State *L, lv_obj_t *chart, int idx)
{
    if (!chart || lua_type(L, idx) != LUA_TLIGHTUSERDATA)
        return nullptr;
    lv_chart_cursor_t *cur = static_cast<lv_chart_cursor_t *>(lua_touserdata(L, idx));
    return lv_chart_has_cursor(chart, cur) ? cur : nullptr;
}

// Raises a Lua error when the argument is no integer. Bits above the low 24 are dropped, so
// 0xFF112233 gives the colour 0x112233.
lv_color_t arg_color(lua_State *L, int idx)
{
    return lv_color_hex(static_cast<uint32_t>(luaL_checkinteger(L, idx)) & 0xFFFFFFu);
}

/* Check that every element 1..count of the table at idx is an integer (raising the standard
 * argument error otherwise), so nothing is allocated before a possible error. */
void check_integer_elements(lua_State *L, int idx, lua_Integer count)
{
    for (lua_Integer i = 1; i <= count; i++) {
        lua_rawgeti(L, idx, i);
        int isnum = 0;
        // The conversion follows Lua's rules: 3, 3.0 and "3" pass, while 1.5 or a nil hole fails.
        lua_tointegerx(L, -1, &isnum);
        lua_pop(L, 1);
        if (!isnum)
            luaL_argerror(L, idx, lua_pushfstring(L, "integer expected at index %I", i));
    }
}

// The number is read before the chart is looked up, so a malformed argument raises an error even
// when the handle is dead. The other setters here that take numbers mostly keep this order.
int m_set_type(lua_State *L)
{
    int32_t type = lvgl_lua_check_i32(L, 2);
    if (lv_obj_t *chart = arg_chart(L))
        lv_chart_set_type(chart, static_cast<lv_chart_type_t>(type));
    return 0;
}

// The point count also bounds m_set_series_values, which takes no more elements than the chart has
// points.
int m_set_point_count(lua_State *L)
{
    int32_t count = lvgl_lua_check_i32(L, 2);
    if (lv_obj_t *chart = arg_chart(L))
        lv_chart_set_point_count(chart, static_cast<uint32_t>(count));
    return 0;
}

int m_set_update_mode(lua_State *L)
{
    int32_t mode = lvgl_lua_check_i32(L, 2);
    if (lv_obj_t *chart = arg_chart(L))
        lv_chart_set_update_mode(chart, static_cast<lv_chart_update_mode_t>(mode));
    return 0;
}

// Both counts are cut to 8 bits, so the usable range is 0 to 255; 260 would arrive as 4.
int m_set_div_line_count(lua_State *L)
{
    int32_t hdiv = lvgl_lua_check_i32(L, 2);
    int32_t vdiv = lvgl_lua_check_i32(L, 3);
    if (lv_obj_t *chart = arg_chart(L))
        lv_chart_set_div_line_count(chart, static_cast<uint8_t>(hdiv), static_cast<uint8_t>(vdiv));
    return 0;
}

// Returns the new series as light userdata, the token the other series methods expect in slot 2,
// or nil. The axis defaults to 0 when the third argument is left out; an explicit nil still counts
// as an argument and raises an error.
int m_add_series(lua_State *L)
{
    lv_obj_t *chart = arg_chart(L);
    lua_Integer color = luaL_checkinteger(L, 2);
    int32_t axis = lua_gettop(L) >= 3 ? lvgl_lua_check_i32(L, 3) : 0;
    printf("[DEBUG] l_chart_add_series: obj=%p, color=0x%06X, axis=%d\n", static_cast<void *>(chart),
           static_cast<unsigned>(color), static_cast<int>(axis));
    fflush(stdout);
    if (!chart) {
        lua_pushnil(L);
        return 1;
    }
    lv_chart_series_t *ser = lv_chart_add_series(chart, lv_color_hex(static_cast<uint32_t>(color) & 0xFFFFFFu),
                                                 static_cast<lv_chart_axis_t>(axis));
    printf("[DEBUG] l_chart_add_series: series=%p\n", static_cast<void *>(ser));
    fflush(stdout);
    if (ser)
        lua_pushlightuserdata(L, ser);
    else
        lua_pushnil(L);
    return 1;
}

// After the removal the script still holds the pointer, but the chart no longer lists the series,
// so arg_series turns later uses of it into no-ops.
int m_remove_series(lua_State *L)
{
    lv_obj_t *chart = arg_chart(L);
    if (lv_chart_series_t *ser = arg_series(L, chart, 2))
        lv_chart_remove_series(chart, ser);
    return 0;
}

int m_set_series_color(lua_State *L)
{
    lv_color_t color = arg_color(L, 3);
    lv_obj_t *chart = arg_chart(L);
    if (lv_chart_series_t *ser = arg_series(L, chart, 2))
        lv_chart_set_series_color(chart, ser, color);
    return 0;
}

// Copies a Lua array into a temporary int32 buffer and passes it on with its length. For a chart
// of 10 points, a table of 12 values gives 10 and a table of 4 gives 4.
int m_set_series_values(lua_State *L)
{
    lv_obj_t *chart = arg_chart(L);
    lv_chart_series_t *ser = arg_series(L, chart, 2);
    if (!ser || !lua_istable(L, 3))
        return 0;
    lua_Integer len = static_cast<lua_Integer>(lua_rawlen(L, 3));
    lua_Integer points = static_cast<lua_Integer>(lv_chart_get_point_count(chart));
    lua_Integer count = len < points ? len : points;
    if (count <= 0)
        return 0;
    // Has to run before malloc: the argument error jumps out of this function, and a buffer
    // allocated by then would leak.
    check_integer_elements(L, 3, count);
    int32_t *values = static_cast<int32_t *>(malloc(static_cast<size_t>(count) * sizeof(int32_t)));
    if (!values)
        return 0;
    // This pass cannot raise an error, because the elements were just checked and raw access runs
    // no metamethods.
    for (lua_Integer i = 1; i <= count; i++) {
        lua_rawgeti(L, 3, i);
        values[i - 1] = static_cast<int32_t>(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    lv_chart_set_series_values(chart, ser, values, static_cast<size_t>(count));
    free(values);
    return 0;
}

int m_set_range(lua_State *L)
{
    int32_t axis = lvgl_lua_check_i32(L, 2);
    int32_t min = lvgl_lua_check_i32(L, 3);
    int32_t max = lvgl_lua_check_i32(L, 4);
    if (lv_obj_t *chart = arg_chart(L))
        lv_chart_set_axis_range(chart, static_cast<lv_chart_axis_t>(axis), min, max <= min ? min + 1 : max);
    return 0;
}

int m_set_next_value(lua_State *L)
{
    int32_t value = lvgl_lua_check_i32(L, 3);
    lv_obj_t *chart = arg_chart(L);
    if (lv_chart_series_t *ser = arg_series(L, chart, 2))
        lv_chart_set_next_value(chart, ser, value);
    return 0;
}

// Takes an x in slot 3 that must be an integer although it has no effect; y in slot 4 is appended
// just as m_set_next_value does.
int m_set_next_value2(lua_State *L)
{
    lvgl_lua_check_i32(L, 3); /* x: read, not used */
    int32_t y = lvgl_lua_check_i32(L, 4);
    lv_obj_t *chart = arg_chart(L);
    if (lv_chart_series_t *ser = arg_series(L, chart, 2))
        lv_chart_set_next_value(chart, ser, y);
    return 0;
}

// The id is the toolkit's zero-based point index, so the first point is 0, unlike the first
// element of a Lua array.
int m_set_value_by_id(lua_State *L)
{
    int32_t id = lvgl_lua_check_i32(L, 3);
    int32_t value = lvgl_lua_check_i32(L, 4);
    lv_obj_t *chart = arg_chart(L);
    if (lv_chart_series_t *ser = arg_series(L, chart, 2))
        lv_chart_set_series_value_by_id(chart, ser, static_cast<uint32_t>(id), value);
    return 0;
}

int m_set_value_by_id2(lua_State *L)
{
    int32_t id = lvgl_lua_check_i32(L, 3);
    lvgl_lua_check_i32(L, 4); /* x: read, not used */
    int32_t y = lvgl_lua_check_i32(L, 5);
    lv_obj_t *chart = arg_chart(L);
    if (lv_chart_series_t *ser = arg_series(L, chart, 2))
        lv_chart_set_series_value_by_id(chart, ser, static_cast<uint32_t>(id), y);
    return 0;
}

int m_set_series_ext_x_array(lua_State *L)
{
    if (lua_istable(L, 3))
        check_integer_elements(L, 3, static_cast<lua_Integer>(lua_rawlen(L, 3)));
    return 0;
}

int m_set_all_values(lua_State *L)
{
    lvgl_lua_check_i32(L, 3);
    return 0;
}

// The direction is a bit mask of the module's DIR_ constants, for example DIR_HOR for 1 + 2. Gives
// nil when slot 1 is no live chart.
int m_add_cursor(lua_State *L)
{
    lv_color_t color = arg_color(L, 2);
    int32_t dir = lvgl_lua_check_i32(L, 3);
    lv_obj_t *chart = arg_chart(L);
    lv_chart_cursor_t *cur = chart ? lv_chart_add_cursor(chart, color, static_cast<lv_dir_t>(dir)) : nullptr;
    if (cur)
        lua_pushlightuserdata(L, cur);
    else
        lua_pushnil(L);
    return 1;
}

int m_set_cursor_point(lua_State *L)
{
    int32_t id = lvgl_lua_check_i32(L, 4);
    lv_obj_t *chart = arg_chart(L);
    lv_chart_cursor_t *cur = arg_cursor(L, chart, 2);
    // A rejected cursor stops the call, but a rejected series does not: it is passed on as null.
    if (cur)
        lv_chart_set_cursor_point(chart, cur, arg_series(L, chart, 3), static_cast<uint32_t>(id));
    return 0;
}

/* Wins the merge over the text area entry of the same name: text areas move their cursor, charts
 * read the two coordinates and change nothing. */
int m_set_cursor_pos(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    // The Lua stack is still unchanged here, so the text area version reads its arguments as if
    // the script had called it directly.
    if (obj && lv_obj_check_type(obj, &lv_textarea_class))
        return lvgl_lua_textarea_set_cursor_pos(L);
    if (obj && lv_obj_check_type(obj, &lv_chart_class)) {
        lvgl_lua_check_i32(L, 3);
        lvgl_lua_check_i32(L, 4);
    }
    return 0;
}

int m_get_point_pos_by_id(lua_State *L)
{
    int32_t id = lvgl_lua_check_i32(L, 3);
    lv_obj_t *chart = arg_chart(L);
    // Preset to the origin, so a rejected series still yields two integers. A script cannot tell
    // that result from a point really at 0,0.
    lv_point_t p = {0, 0};
    if (lv_chart_series_t *ser = arg_series(L, chart, 2))
        lv_chart_get_point_pos_by_id(chart, ser, static_cast<uint32_t>(id), &p);
    lua_pushinteger(L, p.x);
    lua_pushinteger(L, p.y);
    return 2;
}

int m_get_pressed_point(lua_State *L)
{
    lv_obj_t *chart = arg_chart(L);
    uint32_t id = chart ? lv_chart_get_pressed_point(chart) : LV_CHART_POINT_NONE;
    // The toolkit's "none" value also stands for a missing chart, so both cases reach the script
    // as nil.
    if (id == LV_CHART_POINT_NONE)
        lua_pushnil(L);
    else
        lua_pushinteger(L, id);
    return 1;
}

int m_set_x_start_point(lua_State *L)
{
    lvgl_lua_check_i32(L, 3);
    return 0;
}

int m_get_x_start_point(lua_State *L)
{
    lua_pushinteger(L, 0);
    return 1;
}

int m_refresh(lua_State *L)
{
    if (lv_obj_t *chart = arg_chart(L))
        lv_chart_refresh(chart);
    return 0;
}

int m_get_point_count(lua_State *L)
{
    lv_obj_t *chart = arg_chart(L);
    lua_pushinteger(L, chart ? lv_chart_get_point_count(chart) : 0);
    return 1;
}

// A name that another unit also defines is settled by the merge order in luaopen_lvgl, where the
// later table wins. The null entry ends the loop that copies the table.
const luaL_Reg lv_chart_methods[] = {
    {"set_type", m_set_type},
    {"set_point_count", m_set_point_count},
    {"set_update_mode", m_set_update_mode},
    {"set_div_line_count", m_set_div_line_count},
    {"add_series", m_add_series},
    {"remove_series", m_remove_series},
    {"set_series_color", m_set_series_color},
    {"set_series_values", m_set_series_values},
    {"set_range", m_set_range},
    {"set_next_value", m_set_next_value},
    {"set_next_value2", m_set_next_value2},
    {"set_value_by_id", m_set_value_by_id},
    {"set_value_by_id2", m_set_value_by_id2},
    {"set_series_ext_x_array", m_set_series_ext_x_array},
    {"set_all_values", m_set_all_values},
    {"add_cursor", m_add_cursor},
    {"set_cursor_point", m_set_cursor_point},
    {"set_cursor_pos", m_set_cursor_pos},
    {"get_point_pos_by_id", m_get_point_pos_by_id},
    {"get_pressed_point", m_get_pressed_point},
    {"set_x_start_point", m_set_x_start_point},
    {"get_x_start_point", m_get_x_start_point},
    {"refresh", m_refresh},
    {"get_point_count", m_get_point_count},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg *lvgl_get_chart_methods(void)
{
    return lv_chart_methods;
}
