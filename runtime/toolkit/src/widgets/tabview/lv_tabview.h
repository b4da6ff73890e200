/**
 * @file lv_tabview.h
 * Tab view: a bar of tab buttons (children of the tab bar, in tab order) and a content area
 * with one page per tab. A click on a button, or dragging the content, shows that tab's page
 * (LV_EVENT_VALUE_CHANGED).
 */
#ifndef LV_TABVIEW_H
#define LV_TABVIEW_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_obj_class_t lv_tabview_class;

lv_obj_t *lv_tabview_create(lv_obj_t *parent);
/** A new tab named name (copied) at the end; returns its page. */
lv_obj_t *lv_tabview_add_tab(lv_obj_t *obj, const char *name);
void lv_tabview_rename_tab(lv_obj_t *obj, uint32_t idx, const char *new_name);
/** Show tab idx (beyond the last: ignored). Sends no event. */
void lv_tabview_set_active(lv_obj_t *obj, uint32_t idx, lv_anim_enable_t anim_en);
/** Where the bar sits: LV_DIR_TOP (default), LV_DIR_BOTTOM, LV_DIR_LEFT or LV_DIR_RIGHT. */
void lv_tabview_set_tab_bar_position(lv_obj_t *obj, lv_dir_t dir);
/** Height (top, bottom) or width (left, right) of the bar. */
void lv_tabview_set_tab_bar_size(lv_obj_t *obj, int32_t size);
uint32_t lv_tabview_get_tab_count(lv_obj_t *obj);
uint32_t lv_tabview_get_tab_active(lv_obj_t *obj);
lv_obj_t *lv_tabview_get_content(lv_obj_t *obj);
lv_obj_t *lv_tabview_get_tab_bar(lv_obj_t *obj);
/** Button of tab idx (NULL when none). */
lv_obj_t *lv_tabview_get_tab_button(lv_obj_t *obj, int32_t idx);

#ifdef __cplusplus
}
#endif

#endif /* LV_TABVIEW_H */
