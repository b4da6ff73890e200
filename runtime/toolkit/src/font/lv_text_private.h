/**
 * @file lv_text_private.h
 * Line breaking that carries the recolor state from line to line.
 */
#ifndef LV_TEXT_PRIVATE_H
#define LV_TEXT_PRIVATE_H

#include "lv_text.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * lv_text_get_next_line that starts in *cmd_state and leaves there the state at the end of the
 * returned line, so that a "#RRGGBB ...#" run wrapped over several lines measures as it is drawn.
 */
uint32_t tk_text_next_line(const char *txt, const lv_font_t *font, int32_t letter_space, int32_t max_width,
                           int32_t *used_width, lv_text_flag_t flag, lv_text_cmd_state_t *cmd_state);

#ifdef __cplusplus
}
#endif

#endif /* LV_TEXT_PRIVATE_H */
