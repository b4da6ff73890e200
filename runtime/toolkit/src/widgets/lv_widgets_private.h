/**
 * @file lv_widgets_private.h
 * Helpers shared by the widget classes (not part of the public API).
 */
#ifndef LV_WIDGETS_PRIVATE_H
#define LV_WIDGETS_PRIVATE_H

#include "../core/lv_obj_private.h"
#include "../core/lv_refr.h"
#include "../draw/lv_draw.h"
#include "../font/lv_font.h"
#include "../font/lv_text.h"
#include "../stdlib/lv_mem.h"
#include "../misc/lv_log.h"
#include "lv_widgets_theme.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Give obj its widget theme styles when the display's theme has not done it already. */
void lv_widgets_theme_ensure(lv_obj_t *obj);
/** Where the active input device points (screen coordinates); false without one. */
bool lv_widgets_get_pointer(lv_point_t *p);
/** Duration of the widget's value animations: the anim_duration style of its main part. */
uint32_t lv_widgets_anim_duration(const lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

/* obj is non-NULL and of class cls (or derived from it). */
#define LV_WIDGET_IS(obj, cls) ((obj) != NULL && lv_obj_has_class((obj), (cls)))

#endif /* LV_WIDGETS_PRIVATE_H */
