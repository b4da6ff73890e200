/**
 * @file lv_area.h
 * Points, areas and the coordinate encoding (plain values, percentages, content size).
 */
#ifndef LV_AREA_H
#define LV_AREA_H

#include "lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    int32_t x;
    int32_t y;
} lv_point_t;

typedef struct {
    lv_value_precise_t x;
    lv_value_precise_t y;
} lv_point_precise_t;

/** An area with inclusive corners: a 10 px wide area has x2 = x1 + 9. */
typedef struct {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
} lv_area_t;

/* Coordinates are 29-bit signed plain values; bit 29 marks a special value
 * (a percentage or LV_SIZE_CONTENT). */
#define LV_COORD_TYPE_SHIFT (29U)
#define LV_COORD_TYPE_MASK (3 << LV_COORD_TYPE_SHIFT)
#define LV_COORD_TYPE_PX (0 << LV_COORD_TYPE_SHIFT)
#define LV_COORD_TYPE_SPEC (1 << LV_COORD_TYPE_SHIFT)
#define LV_COORD_TYPE(x) ((x)&LV_COORD_TYPE_MASK)
#define LV_COORD_PLAIN(x) ((x) & ~LV_COORD_TYPE_MASK)
#define LV_COORD_IS_PX(x) (LV_COORD_TYPE(x) == LV_COORD_TYPE_PX || LV_COORD_TYPE(x) == LV_COORD_TYPE_MASK)
#define LV_COORD_IS_SPEC(x) (LV_COORD_TYPE(x) == LV_COORD_TYPE_SPEC)
#define LV_COORD_SET_SPEC(x) ((x) | LV_COORD_TYPE_SPEC)
#define LV_COORD_MAX ((1 << LV_COORD_TYPE_SHIFT) - 1)
#define LV_COORD_MIN (-LV_COORD_MAX)

/** Size from the children or the widget's own content (0x3FFFFFFF). */
#define LV_SIZE_CONTENT LV_COORD_SET_SPEC(LV_COORD_MAX)

#define LV_PCT_STORED_MAX (LV_COORD_MAX - 1)
#define LV_PCT_POS_MAX (LV_PCT_STORED_MAX / 2)
/** Percentage of the parent's content size; negatives are stored as LV_PCT_POS_MAX - v. */
#define LV_PCT(x)                                                                                                      \
    (LV_COORD_SET_SPEC(((x) < 0 ? (LV_PCT_POS_MAX - LV_MAX((x), -LV_PCT_POS_MAX)) : LV_MIN((x), LV_PCT_POS_MAX))))
#define LV_COORD_IS_PCT(x) ((LV_COORD_IS_SPEC(x) && LV_COORD_PLAIN(x) <= LV_PCT_STORED_MAX))
#define LV_COORD_GET_PCT(x)                                                                                            \
    (LV_COORD_PLAIN(x) > LV_PCT_POS_MAX ? LV_PCT_POS_MAX - LV_COORD_PLAIN(x) : LV_COORD_PLAIN(x))

/** Alignments: 0..9 inside the reference, 10..21 outside it. */
typedef enum {
    LV_ALIGN_DEFAULT = 0,
    LV_ALIGN_TOP_LEFT,
    LV_ALIGN_TOP_MID,
    LV_ALIGN_TOP_RIGHT,
    LV_ALIGN_BOTTOM_LEFT,
    LV_ALIGN_BOTTOM_MID,
    LV_ALIGN_BOTTOM_RIGHT,
    LV_ALIGN_LEFT_MID,
    LV_ALIGN_RIGHT_MID,
    LV_ALIGN_CENTER,
    LV_ALIGN_OUT_TOP_LEFT,
    LV_ALIGN_OUT_TOP_MID,
    LV_ALIGN_OUT_TOP_RIGHT,
    LV_ALIGN_OUT_BOTTOM_LEFT,
    LV_ALIGN_OUT_BOTTOM_MID,
    LV_ALIGN_OUT_BOTTOM_RIGHT,
    LV_ALIGN_OUT_LEFT_TOP,
    LV_ALIGN_OUT_LEFT_MID,
    LV_ALIGN_OUT_LEFT_BOTTOM,
    LV_ALIGN_OUT_RIGHT_TOP,
    LV_ALIGN_OUT_RIGHT_MID,
    LV_ALIGN_OUT_RIGHT_BOTTOM,
} lv_align_t;

typedef enum {
    LV_DIR_NONE = 0x00,
    LV_DIR_LEFT = (1 << 0),
    LV_DIR_RIGHT = (1 << 1),
    LV_DIR_TOP = (1 << 2),
    LV_DIR_BOTTOM = (1 << 3),
    LV_DIR_HOR = LV_DIR_LEFT | LV_DIR_RIGHT,
    LV_DIR_VER = LV_DIR_TOP | LV_DIR_BOTTOM,
    LV_DIR_ALL = LV_DIR_HOR | LV_DIR_VER,
} lv_dir_t;

/** Percentage helper as a function (the scripts' `pct`). */
int32_t lv_pct(int32_t v);
/** Decode a percentage coordinate to its signed percent value. */
int32_t lv_pct_to_px(int32_t v, int32_t base);

void lv_area_set(lv_area_t *area_p, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void lv_area_copy(lv_area_t *dest, const lv_area_t *src);
int32_t lv_area_get_width(const lv_area_t *area_p);
int32_t lv_area_get_height(const lv_area_t *area_p);
uint32_t lv_area_get_size(const lv_area_t *area_p);
void lv_area_set_width(lv_area_t *area_p, int32_t w);
void lv_area_set_height(lv_area_t *area_p, int32_t h);
void lv_area_move(lv_area_t *area, int32_t x_ofs, int32_t y_ofs);
void lv_area_increase(lv_area_t *area, int32_t w_extra, int32_t h_extra);
/** Intersection of a1 and a2 into res; false when they do not overlap. */
bool lv_area_intersect(lv_area_t *res, const lv_area_t *a1, const lv_area_t *a2);
/** Smallest area containing both. */
void lv_area_join(lv_area_t *res, const lv_area_t *a1, const lv_area_t *a2);
bool lv_area_is_point_on(const lv_area_t *a, const lv_point_t *p, int32_t radius);
/** True when the areas overlap or touch. */
bool lv_area_is_on(const lv_area_t *a1, const lv_area_t *a2);
/** True when ain lies wholly inside aholder (radius: rounded corners of the holder). */
bool lv_area_is_in(const lv_area_t *ain, const lv_area_t *aholder, int32_t radius);
bool lv_area_is_equal(const lv_area_t *a, const lv_area_t *b);
void lv_area_align(const lv_area_t *base, lv_area_t *to_align, lv_align_t align, int32_t ofs_x, int32_t ofs_y);

#ifdef __cplusplus
}
#endif

#endif /* LV_AREA_H */
