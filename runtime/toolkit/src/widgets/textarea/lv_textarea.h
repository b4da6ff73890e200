/**
 * @file lv_textarea.h
 * Text area: editable text in an internal label, with a blinking cursor (CURSOR part), a placeholder
 * (LV_PART_TEXTAREA_PLACEHOLDER), one-line and password modes, accepted characters and a maximum
 * length. Positions (cursor, selection) count UTF-8 characters, not bytes.
 *
 * Events: INSERT before text is inserted (param: the text, const char *; a handler may call
 * lv_textarea_set_insert_replace to change it, "" refuses it; deletions send the DEL key text
 * "\x7f"), VALUE_CHANGED after each change, READY on Enter in one-line mode.
 */
#ifndef LV_TEXTAREA_H
#define LV_TEXTAREA_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Cursor position meaning "after the last character". */
#define LV_TEXTAREA_CURSOR_LAST (0x7FFF)

enum {
    LV_PART_TEXTAREA_PLACEHOLDER = LV_PART_CUSTOM_FIRST,
};

extern const lv_obj_class_t lv_textarea_class;

lv_obj_t *lv_textarea_create(lv_obj_t *parent);

/** Insert a character (Unicode code point) at the cursor. */
void lv_textarea_add_char(lv_obj_t *obj, uint32_t c);
/** Insert a text at the cursor; characters not accepted, '\n' in one-line mode and characters past
 *  the maximum length are dropped. */
void lv_textarea_add_text(lv_obj_t *obj, const char *txt);
/** Delete the character before / after the cursor. */
void lv_textarea_delete_char(lv_obj_t *obj);
void lv_textarea_delete_char_forward(lv_obj_t *obj);

/** Replace the whole text (filtered as add_text does, without INSERT); cursor at the end. */
void lv_textarea_set_text(lv_obj_t *obj, const char *txt);
void lv_textarea_set_placeholder_text(lv_obj_t *obj, const char *txt);
/** Cursor position in characters; LV_TEXTAREA_CURSOR_LAST or past the end: the end; negative:
 *  from the end. */
void lv_textarea_set_cursor_pos(lv_obj_t *obj, int32_t pos);
/** Whether a click puts the cursor under the pointer. */
void lv_textarea_set_cursor_click_pos(lv_obj_t *obj, bool en);
void lv_textarea_set_password_mode(lv_obj_t *obj, bool en);
void lv_textarea_set_password_bullet(lv_obj_t *obj, const char *bullet);
/** One line: no wrapping, height to one line, Enter gives READY. */
void lv_textarea_set_one_line(lv_obj_t *obj, bool en);
/** Only these characters can be entered (copied; NULL: all). */
void lv_textarea_set_accepted_chars(lv_obj_t *obj, const char *list);
/** Maximum number of characters (0: no limit). */
void lv_textarea_set_max_length(lv_obj_t *obj, uint32_t num);
/** In an INSERT handler: insert txt instead of the text of the event ("" inserts nothing). */
void lv_textarea_set_insert_replace(lv_obj_t *obj, const char *txt);
/** Whether dragging the pointer selects text. */
void lv_textarea_set_text_selection(lv_obj_t *obj, bool en);
/** How long the last typed character stays readable in password mode (ms, 0: never). */
void lv_textarea_set_password_show_time(lv_obj_t *obj, uint32_t time);

const char *lv_textarea_get_text(const lv_obj_t *obj);
const char *lv_textarea_get_placeholder_text(lv_obj_t *obj);
lv_obj_t *lv_textarea_get_label(const lv_obj_t *obj);
uint32_t lv_textarea_get_cursor_pos(const lv_obj_t *obj);
bool lv_textarea_get_cursor_click_pos(lv_obj_t *obj);
bool lv_textarea_get_password_mode(const lv_obj_t *obj);
const char *lv_textarea_get_password_bullet(lv_obj_t *obj);
bool lv_textarea_get_one_line(const lv_obj_t *obj);
const char *lv_textarea_get_accepted_chars(lv_obj_t *obj);
uint32_t lv_textarea_get_max_length(lv_obj_t *obj);
/** True when some text is selected. */
bool lv_textarea_text_is_selected(const lv_obj_t *obj);
bool lv_textarea_get_text_selection(lv_obj_t *obj);
uint32_t lv_textarea_get_password_show_time(lv_obj_t *obj);
/** The character code just before the cursor, 0 at the start. */
uint32_t lv_textarea_get_current_char(lv_obj_t *obj);

void lv_textarea_clear_selection(lv_obj_t *obj);
void lv_textarea_cursor_right(lv_obj_t *obj);
void lv_textarea_cursor_left(lv_obj_t *obj);
void lv_textarea_cursor_down(lv_obj_t *obj);
void lv_textarea_cursor_up(lv_obj_t *obj);

/** Cursor box in absolute coordinates (where the cursor is drawn); false for a non-text-area. */
bool lv_textarea_get_cursor_area(lv_obj_t *obj, lv_area_t *area);

#ifdef __cplusplus
}
#endif

#endif /* LV_TEXTAREA_H */
