/**
 * @file lvgl_lua_webmirror.cpp
 * The web mirror's entry in the module's unit list: no functions yet.
 */
#include "lvgl_lua_webmirror.h"

namespace
{

const luaL_Reg webmirror_funcs[] = {
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg *lvgl_get_webmirror_methods(void)
{
    return webmirror_funcs;
}
