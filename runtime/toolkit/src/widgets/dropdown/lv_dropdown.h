/**
 * @file lv_dropdown.h
 * Drop-down list: a button showing the selected option; a click opens the option list on the
 * top layer, a click on an option selects it (LV_EVENT_VALUE_CHANGED) and closes the list.
 */
#ifndef LV_DROPDOWN_H
#define LV_DROPDOWN_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LV_DROPDOWN_POS_LAST 0xFFFF

extern const lv_obj_class_t lv_dropdown_class;
extern const lv_obj_class_t lv_dropdownlist_class;

lv_obj_t *lv_dropdown_create(lv_obj_t *parent);
/** A fixed text shown instead of the selected option (NULL: the option). Not copied. */
void lv_dropdown_set_text(lv_obj_t *obj, const char *txt);
/** Options separated by "\n" (copied); the first one gets selected. */
void lv_dropdown_set_options(lv_obj_t *obj, const char *options);
void lv_dropdown_set_options_static(lv_obj_t *obj, const char *options);
void lv_dropdown_add_option(lv_obj_t *obj, const char *option, uint32_t pos);
void lv_dropdown_clear_options(lv_obj_t *obj);
/** Select an option (beyond the last: the last). Sends no event. */
void lv_dropdown_set_selected(lv_obj_t *obj, uint32_t sel_opt);
/** Where the list opens: LV_DIR_BOTTOM (default), LV_DIR_TOP, LV_DIR_LEFT or LV_DIR_RIGHT. */
void lv_dropdown_set_dir(lv_obj_t *obj, lv_dir_t dir);
/** Symbol drawn at the button's end (NULL: none; default LV_SYMBOL_DOWN). Not copied. */
void lv_dropdown_set_symbol(lv_obj_t *obj, const void *symbol);
void lv_dropdown_set_selected_highlight(lv_obj_t *obj, bool en);
/** The list widget (on the top layer; shown while the drop-down is open). */
lv_obj_t *lv_dropdown_get_list(lv_obj_t *obj);
const char *lv_dropdown_get_text(lv_obj_t *obj);
/** All options, "\n"-separated ("" when none). */
const char *lv_dropdown_get_options(const lv_obj_t *obj);
uint32_t lv_dropdown_get_selected(const lv_obj_t *obj);
uint32_t lv_dropdown_get_option_count(const lv_obj_t *obj);
/** Copy the selected option into buf (always terminated, cut to buf_size - 1 bytes). */
void lv_dropdown_get_selected_str(const lv_obj_t *obj, char *buf, uint32_t buf_size);
/** Index of the option with exactly this text, -1 when none. */
int32_t lv_dropdown_get_option_index(lv_obj_t *obj, const char *option);
const char *lv_dropdown_get_symbol(lv_obj_t *obj);
lv_dir_t lv_dropdown_get_dir(const lv_obj_t *obj);
void lv_dropdown_open(lv_obj_t *dropdown_obj);
void lv_dropdown_close(lv_obj_t *obj);
bool lv_dropdown_is_open(lv_obj_t *obj);

#ifdef __cplusplus
}
#endif

#endif /* LV_DROPDOWN_H */
