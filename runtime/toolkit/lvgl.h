/**
 * @file lvgl.h
 * Public header of the toolkit: include this one file to use the LVGL 9 C API subset.
 */
#ifndef LVGL_H
#define LVGL_H

#include "src/misc/lv_types.h"
#include "src/misc/lv_area.h"
#include "src/misc/lv_color.h"

#endif /* LVGL_H */
