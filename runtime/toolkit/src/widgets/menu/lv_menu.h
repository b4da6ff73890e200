/**
 * @file lv_menu.h
 * Menu: a header (back button and the page's title) over the current page. Pages are loaded
 * with lv_menu_set_page or by clicking an object given to lv_menu_set_load_page_event; the
 * back button returns to the page before.
 */
#ifndef LV_MENU_H
#define LV_MENU_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const lv_obj_class_t lv_menu_class;
extern const lv_obj_class_t lv_menu_page_class;
extern const lv_obj_class_t lv_menu_cont_class;

lv_obj_t *lv_menu_create(lv_obj_t *parent);
/** A page of the menu (not shown until loaded); title is copied (NULL: none). */
lv_obj_t *lv_menu_page_create(lv_obj_t *menu, const char *title);
/** A row container for a page's items. */
lv_obj_t *lv_menu_cont_create(lv_obj_t *parent);
/** Show page (a page of this menu; NULL clears the menu and its history). */
void lv_menu_set_page(lv_obj_t *obj, lv_obj_t *page);
/** A click on obj loads page. */
void lv_menu_set_load_page_event(lv_obj_t *menu, lv_obj_t *obj, lv_obj_t *page);
lv_obj_t *lv_menu_get_cur_main_page(lv_obj_t *obj);
lv_obj_t *lv_menu_get_main_header(lv_obj_t *obj);
lv_obj_t *lv_menu_get_main_header_back_button(lv_obj_t *obj);
/** Go to the page before (nothing at the first one). */
void lv_menu_back(lv_obj_t *obj);
void lv_menu_clear_history(lv_obj_t *obj);
/** Pages in the history, the current one included. */
uint32_t lv_menu_get_history_count(lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_MENU_H */
