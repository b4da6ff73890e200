/**
 * @file lv_draw_private.h
 * Internals of the drawing code that tests reach.
 */
#ifndef LV_DRAW_PRIVATE_H
#define LV_DRAW_PRIVATE_H

#include "lv_draw.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Rectangles, shadows and glyphs are written straight into the buffer when the layer's context
 * draws 1:1 into it; everything else, and those when this is switched off, goes through Cairo.
 * Both ways must give the same pixels (tests run each).
 */
void tk_draw_set_direct_enabled(bool enabled);

#ifdef __cplusplus
}
#endif

#endif /* LV_DRAW_PRIVATE_H */
