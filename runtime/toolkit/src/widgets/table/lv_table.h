/**
 * @file lv_table.h
 * Table: rows and columns of text cells, styled by LV_PART_ITEMS. With LV_BORDER_SIDE_INTERNAL
 * in the cells' border side only the lines between cells are drawn.
 */
#ifndef LV_TABLE_H
#define LV_TABLE_H

#include "../../core/lv_obj.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LV_TABLE_CELL_NONE 0xFFFF
/** Most rows and columns a table takes. */
#define LV_TABLE_MAX_CELLS 0x7FFF
/** Most cells a table holds (rows x columns); a larger size is refused with a warning, since the
 *  product of the row and column caps would take gigabytes. */
#define LV_TABLE_MAX_CELL_COUNT (1u << 16)

extern const lv_obj_class_t lv_table_class;

lv_obj_t *lv_table_create(lv_obj_t *parent);
/** Set a cell's text (copied); a cell beyond the counts grows the table. */
void lv_table_set_cell_value(lv_obj_t *obj, uint32_t row, uint32_t col, const char *txt);
void lv_table_set_cell_value_fmt(lv_obj_t *obj, uint32_t row, uint32_t col, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));
void lv_table_set_row_count(lv_obj_t *obj, uint32_t row_cnt);
void lv_table_set_column_count(lv_obj_t *obj, uint32_t col_cnt);
void lv_table_set_column_width(lv_obj_t *obj, uint32_t col_id, int32_t w);
/** Text of a cell ("" for an empty cell or one outside the table). */
const char *lv_table_get_cell_value(lv_obj_t *obj, uint32_t row, uint32_t col);
uint32_t lv_table_get_row_count(lv_obj_t *obj);
uint32_t lv_table_get_column_count(lv_obj_t *obj);
int32_t lv_table_get_column_width(lv_obj_t *obj, uint32_t col);
/** The clicked cell; LV_TABLE_CELL_NONE for both when none. */
void lv_table_get_selected_cell(lv_obj_t *obj, uint32_t *row, uint32_t *col);

#ifdef __cplusplus
}
#endif

#endif /* LV_TABLE_H */
