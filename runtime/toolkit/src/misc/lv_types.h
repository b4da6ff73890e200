/**
 * @file lv_types.h
 * Basic types and forward declarations shared by every module of the toolkit.
 */
#ifndef LV_TYPES_H
#define LV_TYPES_H

#include <stdint.h>
#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LV_VERSION_MAJOR 9
#define LV_VERSION_MINOR 4
#define LV_VERSION_PATCH 0

/** Result of an operation that can fail. */
typedef enum {
    LV_RESULT_INVALID = 0, /**< the object was deleted or the operation failed */
    LV_RESULT_OK,          /**< the object is still valid */
} lv_result_t;

typedef uint8_t lv_opa_t;
typedef uint32_t lv_uintptr_t;
typedef int32_t lv_value_precise_t;

#define LV_UNUSED(x) ((void)(x))
#define LV_MIN(a, b) ((a) < (b) ? (a) : (b))
#define LV_MAX(a, b) ((a) > (b) ? (a) : (b))
#define LV_CLAMP(min, val, max) (LV_MAX(min, (LV_MIN(val, max))))
#define LV_ABS(x) ((x) > 0 ? (x) : (-(x)))
#define LV_ARRAYLEN(a) (sizeof(a) / sizeof((a)[0]))

/* Opaque objects; their layout is private to the toolkit. */
typedef struct _lv_obj_t lv_obj_t;
typedef struct _lv_obj_class_t lv_obj_class_t;
typedef struct _lv_display_t lv_display_t;
typedef struct _lv_indev_t lv_indev_t;
typedef struct _lv_event_t lv_event_t;
typedef struct _lv_event_dsc_t lv_event_dsc_t;
typedef struct _lv_timer_t lv_timer_t;
typedef struct _lv_anim_t lv_anim_t;
typedef struct _lv_font_t lv_font_t;
typedef struct _lv_layer_t lv_layer_t;
typedef struct _lv_theme_t lv_theme_t;
typedef struct _lv_chart_series_t lv_chart_series_t;
typedef struct _lv_chart_cursor_t lv_chart_cursor_t;

typedef uint32_t lv_part_t;
typedef uint32_t lv_state_t;
typedef uint32_t lv_style_selector_t;
typedef uint8_t lv_style_prop_t;
typedef struct _lv_style_t lv_style_t;
typedef struct _lv_event_list_t lv_event_list_t;
typedef struct _lv_draw_buf_t lv_draw_buf_t;

/** Largest value of a 32-bit unsigned result meaning "nothing pending". */
#define LV_NO_TIMER_READY 0xFFFFFFFF
/** Default refresh and animation period in milliseconds. */
#define LV_DEF_REFR_PERIOD 33
/** Dots per inch the sizes of the default theme are scaled for. */
#define LV_DPI_DEF 130
#define LV_SCALE_NONE 256
#define LV_RADIUS_CIRCLE 0x7FFF

#ifdef __cplusplus
}
#endif

#endif /* LV_TYPES_H */
