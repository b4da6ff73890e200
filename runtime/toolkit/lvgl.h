/**
 * @file lvgl.h
 * Public header of the toolkit: include this one file to use the LVGL 9 C API subset.
 */
#ifndef LVGL_H
#define LVGL_H

#include "src/misc/lv_types.h"
#include "src/misc/lv_area.h"
#include "src/misc/lv_color.h"

/* draw/font/image headers */
#include "src/draw/lv_draw.h"
#include "src/font/lv_font.h"
#include "src/font/lv_symbol_def.h"
#include "src/font/lv_text.h"
#include "src/font/lv_tiny_ttf.h"
#include "src/image/lv_image.h"

#endif /* LVGL_H */
