/**
 * @file lv_init.cpp
 * Start and stop the toolkit.
 */
#include "lv_init.h"
#include "misc/lv_anim.h"
#include "misc/lv_timer.h"
#include "indev/lv_indev.h"
#include "themes/default/lv_theme_default.h"

extern "C" {
void lv_display_core_deinit(void);
void lv_anim_core_deinit(void);
void lv_timer_core_deinit(void);
}

namespace
{
bool g_inited = false;
}

extern "C" {

void lv_init(void)
{
    if (g_inited)
        return;
    g_inited = true;
}

void lv_deinit(void)
{
    if (!g_inited)
        return;
    /* Devices own read timers and point at objects: they go first. */
    lv_indev_core_deinit();
    lv_display_core_deinit();
    lv_anim_core_deinit();
    lv_timer_core_deinit();
    lv_theme_default_deinit();
    g_inited = false;
}

bool lv_is_initialized(void)
{
    return g_inited;
}

} /* extern "C" */
