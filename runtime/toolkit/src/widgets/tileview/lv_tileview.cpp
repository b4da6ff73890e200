/**
 * @file lv_tileview.cpp
 * Tile view widget. Tiles are placed at their column and row times the view's size; the view's
 * scroll offset shows one of them.
 */
#include "lv_tileview.h"
#include "lv_tileview_pan.h"

namespace
{

// State of one view. tile_act is the tile last chosen or settled on; it is null until the first
// tile is added and again after that tile is deleted.
struct lv_tileview_t {
    lv_obj_t obj;
    lv_obj_t *tile_act;
    lv_tileview_pan_t pan;
};

// One cell of the grid. col and row count from 0, and dir is a mask of the directions in which the
// view may leave this tile.
struct lv_tileview_tile_t {
    lv_obj_t obj;
    uint8_t col, row;
    lv_dir_t dir;
};

void tv_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void tv_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void tv_event(const lv_obj_class_t *, lv_event_t *e);
void tile_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void tile_event(const lv_obj_class_t *, lv_event_t *e);
void tile_destructor(const lv_obj_class_t *, lv_obj_t *obj);

} // namespace

extern "C" const lv_obj_class_t lv_tileview_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = tv_constructor,
    .destructor_cb = tv_destructor,
    .event_cb = tv_event,
    .name = "lv_tileview",
    .width_def = LV_PCT(100),
    .height_def = LV_PCT(100),
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_tileview_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

extern "C" const lv_obj_class_t lv_tileview_tile_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = tile_constructor,
    .destructor_cb = tile_destructor,
    .event_cb = tile_event,
    .name = "lv_tileview_tile",
    .width_def = LV_PCT(100),
    .height_def = LV_PCT(100),
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_tileview_tile_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

// Checked cast: an object of another class gives nullptr, which the public functions turn into an
// early return.
lv_tileview_t *as_tv(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_tileview_class) ? (lv_tileview_t *)obj : nullptr;
}

// Linear search over the children, skipping those that are not tiles. If two tiles share a cell,
// the one with the lower child index wins.
lv_tileview_tile_t *tile_at(lv_tileview_t *tv, int32_t col, int32_t row)
{
    uint32_t n = lv_obj_get_child_count(&tv->obj);
    for (uint32_t i = 0; i < n; i++) {
        lv_obj_t *c = lv_obj_get_child(&tv->obj, (int32_t)i);
        if (!lv_obj_check_type(c, &lv_tileview_tile_class))
            continue;
        lv_tileview_tile_t *t = (lv_tileview_tile_t *)c;
        if (t->col == col && t->row == row)
            return t;
    }
    return nullptr;
}

// Tells the pan whether it may move one step from (col, row). The current tile's dir must contain
// the direction and a tile must exist in the next cell. From (1, 0) with LV_DIR_RIGHT, nc = 1 + 1
// - 0 = 2 and nr = 0, so tile (2, 0) must exist.
bool pan_allowed(lv_tileview_pan_t *pan, int32_t col, int32_t row, lv_dir_t dir)
{
    lv_tileview_t *tv = (lv_tileview_t *)pan->owner;
    lv_tileview_tile_t *cur = tile_at(tv, col, row);
    // With no tile in the current cell there is no mask to obey, and only the target cell decides.
    if (cur && !(cur->dir & dir))
        return false;
    int32_t nc = col + (dir == LV_DIR_RIGHT) - (dir == LV_DIR_LEFT);
    int32_t nr = row + (dir == LV_DIR_BOTTOM) - (dir == LV_DIR_TOP);
    return nc >= 0 && nr >= 0 && tile_at(tv, nc, nr) != nullptr;
}

void pan_settled(lv_tileview_pan_t *pan, int32_t col, int32_t row)
{
    lv_tileview_t *tv = (lv_tileview_t *)pan->owner;
    lv_tileview_tile_t *t = tile_at(tv, col, row);
    if (!t)
        return;
    // Set before the event, so a VALUE_CHANGED handler that asks for the active tile gets the new
    // one.
    tv->tile_act = &t->obj;
    lv_obj_send_event(&tv->obj, LV_EVENT_VALUE_CHANGED, nullptr);
}

// Puts each tile at its cell times the content size: with a content width of 320, column 2 lands
// at x = 640. Must run again whenever that size changes or a tile is added.
void place_tiles(lv_tileview_t *tv)
{
    int32_t w = lv_obj_get_content_width(&tv->obj), h = lv_obj_get_content_height(&tv->obj);
    uint32_t n = lv_obj_get_child_count(&tv->obj);
    for (uint32_t i = 0; i < n; i++) {
        lv_obj_t *c = lv_obj_get_child(&tv->obj, (int32_t)i);
        if (!lv_obj_check_type(c, &lv_tileview_tile_class))
            continue;
        lv_tileview_tile_t *t = (lv_tileview_tile_t *)c;
        lv_obj_set_pos(c, t->col * w, t->row * h);
    }
}

void tv_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_tileview_t *tv = (lv_tileview_t *)obj;
    tv->pan.cont = obj;
    tv->pan.owner = obj;
    tv->pan.allowed_cb = pan_allowed;
    tv->pan.settled_cb = pan_settled;
    lv_obj_add_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    // Movement comes from the pan, so the built-in scrolling by dragging is switched off.
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
}

void tv_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    // The pan is stored inside the object, so it has to stop before that memory is released.
    lv_tileview_pan_stop(&((lv_tileview_t *)obj)->pan);
}

void tv_event(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&lv_tileview_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = (lv_obj_t *)lv_event_get_current_target(e);
    lv_tileview_t *tv = (lv_tileview_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_PRESSED:
    case LV_EVENT_PRESSING:
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST:
        lv_tileview_pan_event(&tv->pan, e);
        break;
    case LV_EVENT_SIZE_CHANGED:
        // Tiles move to multiples of the new size first; the pan is refreshed afterwards against
        // that layout.
        place_tiles(tv);
        lv_tileview_pan_refresh(&tv->pan);
        break;
    default:
        break;
    }
}

void tile_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    /* Presses on a tile's background reach the view, which drags. */
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
}

// Clears tile_act when the active tile goes, so the view keeps no dangling pointer. The next tile
// added then becomes the active one.
void tile_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_tileview_t *tv = as_tv(lv_obj_get_parent(obj));
    if (tv && tv->tile_act == obj)
        tv->tile_act = nullptr;
}

void tile_event(const lv_obj_class_t *, lv_event_t *e)
{
    lv_obj_event_base(&lv_tileview_tile_class, e);
}

} // namespace

extern "C" {

lv_obj_t *lv_tileview_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_tileview_class, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    return obj;
}

lv_obj_t *lv_tileview_add_tile(lv_obj_t *obj, uint8_t col_id, uint8_t row_id, lv_dir_t dir)
{
    lv_tileview_t *tv = as_tv(obj);
    if (!tv)
        return nullptr;
    lv_obj_t *tile = lv_obj_class_create_obj(&lv_tileview_tile_class, obj);
    if (!tile)
        return nullptr;
    lv_tileview_tile_t *t = (lv_tileview_tile_t *)tile;
    // The cell and mask are filled in before lv_obj_class_init_obj, and the tile constructor only
    // changes flags, so they survive initialization.
    t->col = col_id;
    t->row = row_id;
    t->dir = dir;
    lv_obj_class_init_obj(tile);
    // place_tiles reads the content size, which must be up to date by then.
    lv_obj_update_layout(obj);
    place_tiles(tv);
    // Without an active tile, the new one is shown at once, unanimated; otherwise the view stays
    // on its current tile.
    if (!tv->tile_act) {
        tv->tile_act = tile;
        lv_tileview_pan_go(&tv->pan, col_id, row_id, false);
    } else {
        lv_tileview_pan_refresh(&tv->pan);
    }
    return tile;
}

// Accepts only a tile that is a direct child of this view. tile_act changes before the pan starts,
// so lv_tileview_get_tile_active already returns the target during an animation.
void lv_tileview_set_tile(lv_obj_t *obj, lv_obj_t *tile_obj, lv_anim_enable_t anim_en)
{
    lv_tileview_t *tv = as_tv(obj);
    if (!tv || !lv_obj_check_type(tile_obj, &lv_tileview_tile_class) || lv_obj_get_parent(tile_obj) != obj)
        return;
    lv_tileview_tile_t *t = (lv_tileview_tile_t *)tile_obj;
    tv->tile_act = tile_obj;
    lv_tileview_pan_go(&tv->pan, t->col, t->row, anim_en == LV_ANIM_ON);
}

void lv_tileview_set_tile_by_index(lv_obj_t *obj, uint32_t col_id, uint32_t row_id, lv_anim_enable_t anim_en)
{
    lv_tileview_t *tv = as_tv(obj);
    // Cells are stored as uint8_t, so no tile can lie beyond 255; a cell without a tile leaves the
    // view unchanged.
    if (!tv || col_id > 255 || row_id > 255)
        return;
    lv_tileview_tile_t *t = tile_at(tv, (int32_t)col_id, (int32_t)row_id);
    if (t)
        lv_tileview_set_tile(obj, &t->obj, anim_en);
}

lv_obj_t *lv_tileview_get_tile_active(lv_obj_t *obj)
{
    lv_tileview_t *tv = as_tv(obj);
    return tv ? tv->tile_act : nullptr;
}

} /* extern "C" */
