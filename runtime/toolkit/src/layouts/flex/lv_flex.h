/**
 * @file lv_flex.h
 * Flex layout: children placed in rows or columns, optionally wrapped, aligned and grown.
 */
#ifndef LV_FLEX_H
#define LV_FLEX_H

#include "../../misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LV_FLEX_COLUMN (1 << 0)
#define LV_FLEX_WRAP (1 << 2)
#define LV_FLEX_REVERSE (1 << 3)

typedef enum {
    LV_FLEX_ALIGN_START,
    LV_FLEX_ALIGN_END,
    LV_FLEX_ALIGN_CENTER,
    LV_FLEX_ALIGN_SPACE_EVENLY,
    LV_FLEX_ALIGN_SPACE_AROUND,
    LV_FLEX_ALIGN_SPACE_BETWEEN,
} lv_flex_align_t;

typedef enum {
    LV_FLEX_FLOW_ROW = 0x00,
    LV_FLEX_FLOW_COLUMN = LV_FLEX_COLUMN,
    LV_FLEX_FLOW_ROW_WRAP = LV_FLEX_WRAP,
    LV_FLEX_FLOW_ROW_REVERSE = LV_FLEX_REVERSE,
    LV_FLEX_FLOW_ROW_WRAP_REVERSE = LV_FLEX_WRAP | LV_FLEX_REVERSE,
    LV_FLEX_FLOW_COLUMN_WRAP = LV_FLEX_COLUMN | LV_FLEX_WRAP,
    LV_FLEX_FLOW_COLUMN_REVERSE = LV_FLEX_COLUMN | LV_FLEX_REVERSE,
    LV_FLEX_FLOW_COLUMN_WRAP_REVERSE = LV_FLEX_COLUMN | LV_FLEX_WRAP | LV_FLEX_REVERSE,
} lv_flex_flow_t;

/** Layout ids of the layout style property. */
typedef enum {
    LV_LAYOUT_NONE = 0,
    LV_LAYOUT_FLEX = 1,
    LV_LAYOUT_GRID = 2,
} lv_layout_t;

/** Make obj a flex container with the given flow (sets the layout and flex_flow local styles). */
void lv_obj_set_flex_flow(lv_obj_t *obj, lv_flex_flow_t flow);
/** Main-axis place, cross-axis place of items in their track, and place of the tracks. */
void lv_obj_set_flex_align(lv_obj_t *obj, lv_flex_align_t main_place, lv_flex_align_t cross_place,
                           lv_flex_align_t track_cross_place);
/** Share of the free main-axis space the item takes (0: keep its own size). */
void lv_obj_set_flex_grow(lv_obj_t *obj, uint8_t grow);
/** Set the layout of obj (LV_LAYOUT_NONE removes the flex layout). */
void lv_obj_set_layout(lv_obj_t *obj, uint32_t layout);

#ifdef __cplusplus
}
#endif

#endif /* LV_FLEX_H */
