/**
 * @file lv_label.h
 * Label: a text with long modes (wrap, dots, scroll, circular scroll, clip), recolouring and a
 * selected character range.
 */
#ifndef LV_LABEL_H
#define LV_LABEL_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LV_LABEL_DOT_NUM 3
#define LV_LABEL_POS_LAST 0xFFFF
#define LV_LABEL_TEXT_SELECTION_OFF 0xFFFF
/** Scroll speed of the scrolling long modes, px per second. */
#define LV_LABEL_DEF_SCROLL_SPEED (LV_DPI_DEF / 3)

typedef enum {
    LV_LABEL_LONG_MODE_WRAP = 0,            /**< wrap lines; height grows with content size */
    LV_LABEL_LONG_MODE_DOTS = 1,            /**< cut the text with "..." where it overflows */
    LV_LABEL_LONG_MODE_SCROLL = 2,          /**< scroll back and forth */
    LV_LABEL_LONG_MODE_SCROLL_CIRCULAR = 3, /**< scroll round and round */
    LV_LABEL_LONG_MODE_CLIP = 4,            /**< cut the text at the label's edge */
} lv_label_long_mode_t;

#define LV_LABEL_LONG_WRAP LV_LABEL_LONG_MODE_WRAP
#define LV_LABEL_LONG_DOT LV_LABEL_LONG_MODE_DOTS
#define LV_LABEL_LONG_DOTS LV_LABEL_LONG_MODE_DOTS
#define LV_LABEL_LONG_SCROLL LV_LABEL_LONG_MODE_SCROLL
#define LV_LABEL_LONG_SCROLL_CIRCULAR LV_LABEL_LONG_MODE_SCROLL_CIRCULAR
#define LV_LABEL_LONG_CLIP LV_LABEL_LONG_MODE_CLIP

extern const lv_obj_class_t lv_label_class;

/** A label with the text "Text", sized to its content. */
lv_obj_t *lv_label_create(lv_obj_t *parent);
/** Copy text into the label (NULL: re-read the current text, e.g. after a static text changed). */
void lv_label_set_text(lv_obj_t *obj, const char *text);
void lv_label_set_text_fmt(lv_obj_t *obj, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
/** Use text without copying it; it must outlive the label or the next set_text. */
void lv_label_set_text_static(lv_obj_t *obj, const char *text);
void lv_label_set_long_mode(lv_obj_t *obj, lv_label_long_mode_t long_mode);
/** "#RRGGBB text#" recolours text when enabled. */
void lv_label_set_recolor(lv_obj_t *obj, bool en);
/** First selected character (LV_LABEL_TEXT_SELECTION_OFF: none). */
void lv_label_set_text_selection_start(lv_obj_t *obj, uint32_t index);
/** Character after the last selected one (LV_LABEL_TEXT_SELECTION_OFF: none). */
void lv_label_set_text_selection_end(lv_obj_t *obj, uint32_t index);
/** The text ("" for a NULL or foreign object). */
char *lv_label_get_text(const lv_obj_t *obj);
lv_label_long_mode_t lv_label_get_long_mode(const lv_obj_t *obj);
bool lv_label_get_recolor(const lv_obj_t *obj);
uint32_t lv_label_get_text_selection_start(const lv_obj_t *obj);
uint32_t lv_label_get_text_selection_end(const lv_obj_t *obj);
/** Insert txt before character pos (LV_LABEL_POS_LAST: append). Not for static texts. */
void lv_label_ins_text(lv_obj_t *obj, uint32_t pos, const char *txt);
/** Remove cnt characters from character pos. Not for static texts. */
void lv_label_cut_text(lv_obj_t *obj, uint32_t pos, uint32_t cnt);
/** Top-left of character char_id relative to the label's top-left corner (laid out as drawn). */
void lv_label_get_letter_pos(const lv_obj_t *obj, uint32_t char_id, lv_point_t *pos);
/** Character under pos (relative to the label's top-left corner); bidi is not supported. */
uint32_t lv_label_get_letter_on(const lv_obj_t *obj, lv_point_t *pos_in, bool bidi);

#ifdef __cplusplus
}
#endif

#endif /* LV_LABEL_H */
