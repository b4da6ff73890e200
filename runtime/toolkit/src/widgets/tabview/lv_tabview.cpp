/**
 * @file lv_tabview.cpp
 * Tab view widget: a flex container of the tab bar and the content; pages sit side by side in the
 * content and its scroll offset shows the active one.
 */
#include "lv_tabview.h"
#include "../tileview/lv_tileview_pan.h"
#include "../lv_widgets_private.h"
#include "../button/lv_button.h"
#include "../label/lv_label.h"
#include "../../layouts/flex/lv_flex.h"

namespace
{

// A flex container stacks a bar of buttons and a content area, and the button at index i belongs
// to the page at index i. lv_tabview_add_tab appends to both sides together to keep that match.
// Pages are placed one content width apart, and the pan helper moves between them, asking
// pan_allowed for a direction and reporting the page reached to pan_settled. Button clicks take
// the other route, through lv_tabview_set_active. When the content width changes, place_pages has
// to run before the pan is refreshed.
struct lv_tabview_t {
    lv_obj_t obj;
    // bar and content become NULL when those children are deleted on their own, so code that uses
    // them checks first.
    lv_obj_t *bar;
    lv_obj_t *content;
    uint32_t tab_cur;
    // Height of a bar at the top or bottom, width of one at the side.
    int32_t bar_size;
    lv_dir_t bar_pos;
    lv_tileview_pan_t pan;
};

void tv_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void tv_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void tv_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

extern "C" const lv_obj_class_t lv_tabview_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = tv_constructor,
    .destructor_cb = tv_destructor,
    .event_cb = tv_event,
    .name = "lv_tabview",
    .width_def = LV_PCT(100),
    .height_def = LV_PCT(100),
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_tabview_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

lv_tabview_t *as_tv(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_tabview_class) ? (lv_tabview_t *)obj : nullptr;
}

// The pages are the only record of how many tabs there are. Without a content area the count is 0,
// so lv_tabview_set_active then refuses any index.
uint32_t tab_count(const lv_tabview_t *tv)
{
    return tv->content ? lv_obj_get_child_count(tv->content) : 0;
}

bool horizontal_bar(const lv_tabview_t *tv)
{
    return tv->bar_pos == LV_DIR_TOP || tv->bar_pos == LV_DIR_BOTTOM;
}

// Sets CHECKED on the button of tab_cur and clears it on the others, so it has to run after each
// change of tab_cur.
void mark_buttons(lv_tabview_t *tv)
{
    if (!tv->bar)
        return;
    uint32_t n = lv_obj_get_child_count(tv->bar);
    for (uint32_t i = 0; i < n; i++)
        lv_obj_set_state(lv_obj_get_child(tv->bar, (int32_t)i), LV_STATE_CHECKED, i == tv->tab_cur);
}

// Puts page i at i times the content width: with a width of 240, three pages sit at 0, 240 and
// 480. The width must be current, so callers that changed the layout update it first.
void place_pages(lv_tabview_t *tv)
{
    if (!tv->content)
        return;
    int32_t w = lv_obj_get_content_width(tv->content);
    uint32_t n = lv_obj_get_child_count(tv->content);
    for (uint32_t i = 0; i < n; i++)
        lv_obj_set_pos(lv_obj_get_child(tv->content, (int32_t)i), (int32_t)i * w, 0);
}

// Stops the pan at both ends. With 3 tabs, column 2 may go left but not right, since 2 + 1 is not
// below 3. Up and down are refused, as the pages form a single row.
bool pan_allowed(lv_tileview_pan_t *pan, int32_t col, int32_t, lv_dir_t dir)
{
    lv_tabview_t *tv = (lv_tabview_t *)pan->owner;
    if (dir == LV_DIR_LEFT)
        return col > 0;
    if (dir == LV_DIR_RIGHT)
        return col + 1 < (int32_t)tab_count(tv);
    return false;
}

// The pan has already arrived at the page, so only the active index and the buttons need to follow
// before the event is sent.
void pan_settled(lv_tileview_pan_t *pan, int32_t col, int32_t)
{
    lv_tabview_t *tv = (lv_tabview_t *)pan->owner;
    tv->tab_cur = (uint32_t)col;
    mark_buttons(tv);
    lv_obj_send_event(&tv->obj, LV_EVENT_VALUE_CHANGED, nullptr);
}

void content_cb(lv_event_t *e)
{
    lv_tabview_t *tv = (lv_tabview_t *)lv_event_get_user_data(e);
    lv_event_code_t code = lv_event_get_code(e);
    // Pages are placed by pixel offset, so a new width makes their old positions wrong.
    if (code == LV_EVENT_SIZE_CHANGED) {
        place_pages(tv);
        lv_tileview_pan_refresh(&tv->pan);
    } else if (code == LV_EVENT_DELETE) {
        // The pan is stopped while its container still exists; only then are the pointers dropped.
        lv_tileview_pan_stop(&tv->pan);
        tv->content = nullptr;
        tv->pan.cont = nullptr;
    } else {
        // Anything else on the content goes to the pan, which works out the drags from it.
        lv_tileview_pan_event(&tv->pan, e);
    }
}

void bar_deleted_cb(lv_event_t *e)
{
    ((lv_tabview_t *)lv_event_get_user_data(e))->bar = nullptr;
}

// Turns the clicked button's place in the bar into a tab index. VALUE_CHANGED is sent only if the
// active tab differs, so clicking the current tab is silent.
void button_clicked_cb(lv_event_t *e)
{
    lv_tabview_t *tv = (lv_tabview_t *)lv_event_get_user_data(e);
    lv_obj_t *btn = (lv_obj_t *)lv_event_get_current_target(e);
    int32_t idx = lv_obj_get_index(btn);
    if (idx < 0)
        return;
    uint32_t old = tv->tab_cur;
    lv_tabview_set_active(&tv->obj, (uint32_t)idx, LV_ANIM_ON);
    if (tv->tab_cur != old)
        lv_obj_send_event(&tv->obj, LV_EVENT_VALUE_CHANGED, nullptr);
}

// Applies bar_pos and bar_size to the container, the bar, the content and the buttons. It resets
// both sizes of each, because a change between horizontal and vertical swaps the fixed side and
// the growing one. Run it again after adding a button, which otherwise would not get its share of
// the bar.
void apply_bar_position(lv_tabview_t *tv)
{
    lv_obj_t *obj = &tv->obj;
    bool hor = horizontal_bar(tv);
    lv_obj_set_flex_flow(obj, hor ? LV_FLEX_FLOW_COLUMN : LV_FLEX_FLOW_ROW);
    if (!tv->bar)
        return;
    lv_obj_set_flex_flow(tv->bar, hor ? LV_FLEX_FLOW_ROW : LV_FLEX_FLOW_COLUMN);
    if (hor)
        lv_obj_set_size(tv->bar, LV_PCT(100), tv->bar_size);
    else
        lv_obj_set_size(tv->bar, tv->bar_size, LV_PCT(100));
    if (tv->content) {
        // The 1 is just a starting size along the flow; the flex grow below stretches the content
        // over what the bar leaves.
        if (hor)
            lv_obj_set_size(tv->content, LV_PCT(100), 1);
        else
            lv_obj_set_size(tv->content, 1, LV_PCT(100));
        lv_obj_set_flex_grow(tv->content, 1);
    }
    bool bar_first = tv->bar_pos == LV_DIR_TOP || tv->bar_pos == LV_DIR_LEFT;
    // Flex follows the child order, so a bar at the bottom or right has to be the last child (-1).
    lv_obj_move_to_index(tv->bar, bar_first ? 0 : -1);
    uint32_t n = lv_obj_get_child_count(tv->bar);
    for (uint32_t i = 0; i < n; i++) {
        lv_obj_t *b = lv_obj_get_child(tv->bar, (int32_t)i);
        if (hor)
            lv_obj_set_size(b, 1, LV_PCT(100));
        else
            lv_obj_set_size(b, LV_PCT(100), 1);
        // Equal grow values give the buttons equal shares of the bar.
        lv_obj_set_flex_grow(b, 1);
    }
}

void tv_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_tabview_t *tv = (lv_tabview_t *)obj;
    tv->bar_pos = LV_DIR_TOP;
    tv->bar_size = LV_DPI_DEF / 2;
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    tv->bar = lv_obj_create(obj);
    tv->content = lv_obj_create(obj);
    if (!tv->bar || !tv->content)
        return;
    lv_obj_remove_flag(tv->bar, LV_OBJ_FLAG_SCROLLABLE);
    // The content is moved by the pan, so the built-in scrolling is turned off to keep it from
    // handling the same drags.
    lv_obj_remove_flag(tv->content, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_event_cb(tv->bar, bar_deleted_cb, LV_EVENT_DELETE, tv);
    lv_obj_add_event_cb(tv->content, content_cb, LV_EVENT_ALL, tv);
    tv->pan.cont = tv->content;
    tv->pan.owner = obj;
    tv->pan.allowed_cb = pan_allowed;
    tv->pan.settled_cb = pan_settled;
    apply_bar_position(tv);
}

// Takes the callbacks off children that still exist, since their later DELETE events would
// otherwise reach a tab view that is gone.
void tv_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_tabview_t *tv = (lv_tabview_t *)obj;
    lv_tileview_pan_stop(&tv->pan);
    if (tv->content)
        lv_obj_remove_event_cb_with_user_data(tv->content, content_cb, tv);
    if (tv->bar)
        lv_obj_remove_event_cb_with_user_data(tv->bar, bar_deleted_cb, tv);
}

void tv_event(const lv_obj_class_t *, lv_event_t *e)
{
    lv_obj_event_base(&lv_tabview_class, e);
}

} // namespace

extern "C" {

lv_obj_t *lv_tabview_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_tabview_class, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    return obj;
}

// Creates the page, then its button, and returns NULL with neither left behind if one of them
// fails. The label is optional: without it the tab works but shows no name.
lv_obj_t *lv_tabview_add_tab(lv_obj_t *obj, const char *name)
{
    lv_tabview_t *tv = as_tv(obj);
    if (!tv || !tv->content || !tv->bar)
        return nullptr;
    lv_obj_t *page = lv_obj_create(tv->content);
    if (!page)
        return nullptr;
    lv_obj_remove_flag(page, LV_OBJ_FLAG_CLICKABLE); /* drags on the page reach the content */
    lv_obj_set_size(page, LV_PCT(100), LV_PCT(100));
    lv_obj_t *btn = lv_button_create(tv->bar);
    if (!btn) {
        // A page without a button would shift the match between page and button indexes.
        lv_obj_delete(page);
        return nullptr;
    }
    lv_obj_t *label = lv_label_create(btn);
    if (label) {
        lv_label_set_text(label, name ? name : "");
        lv_obj_center(label);
    }
    lv_obj_add_event_cb(btn, button_clicked_cb, LV_EVENT_CLICKED, tv);
    apply_bar_position(tv);
    // The content width is known only after the layout has run, and place_pages depends on it.
    lv_obj_update_layout(obj);
    place_pages(tv);
    if (tab_count(tv) == 1)
        tv->tab_cur = 0;
    mark_buttons(tv);
    lv_tileview_pan_refresh(&tv->pan);
    return page;
}

void lv_tabview_rename_tab(lv_obj_t *obj, uint32_t idx, const char *new_name)
{
    // An index too large for int32_t turns negative in the cast and is refused there.
    lv_obj_t *btn = lv_tabview_get_tab_button(obj, (int32_t)idx);
    if (!btn)
        return;
    lv_obj_t *label = lv_obj_get_child(btn, 0);
    if (label && lv_obj_check_type(label, &lv_label_class))
        lv_label_set_text(label, new_name ? new_name : "");
}

// Buttons switch at once, even when the page still slides into place.
void lv_tabview_set_active(lv_obj_t *obj, uint32_t idx, lv_anim_enable_t anim_en)
{
    lv_tabview_t *tv = as_tv(obj);
    if (!tv || idx >= tab_count(tv))
        return;
    tv->tab_cur = idx;
    mark_buttons(tv);
    lv_tileview_pan_go(&tv->pan, (int32_t)idx, 0, anim_en == LV_ANIM_ON);
}

void lv_tabview_set_tab_bar_position(lv_obj_t *obj, lv_dir_t dir)
{
    lv_tabview_t *tv = as_tv(obj);
    if (!tv || (dir != LV_DIR_TOP && dir != LV_DIR_BOTTOM && dir != LV_DIR_LEFT && dir != LV_DIR_RIGHT))
        return;
    tv->bar_pos = dir;
    apply_bar_position(tv);
    // Moving the bar between top and side changes the content width, so the pages are laid out
    // again before the pan is refreshed.
    lv_obj_update_layout(obj);
    place_pages(tv);
    lv_tileview_pan_refresh(&tv->pan);
}

void lv_tabview_set_tab_bar_size(lv_obj_t *obj, int32_t size)
{
    lv_tabview_t *tv = as_tv(obj);
    if (!tv)
        return;
    tv->bar_size = LV_CLAMP(0, size, LV_COORD_MAX);
    apply_bar_position(tv);
}

uint32_t lv_tabview_get_tab_count(lv_obj_t *obj)
{
    lv_tabview_t *tv = as_tv(obj);
    return tv ? tab_count(tv) : 0;
}

uint32_t lv_tabview_get_tab_active(lv_obj_t *obj)
{
    lv_tabview_t *tv = as_tv(obj);
    return tv ? tv->tab_cur : 0;
}

lv_obj_t *lv_tabview_get_content(lv_obj_t *obj)
{
    lv_tabview_t *tv = as_tv(obj);
    return tv ? tv->content : nullptr;
}

lv_obj_t *lv_tabview_get_tab_bar(lv_obj_t *obj)
{
    lv_tabview_t *tv = as_tv(obj);
    return tv ? tv->bar : nullptr;
}

// Negative indexes are refused here because lv_obj_get_child would count them from the end.
lv_obj_t *lv_tabview_get_tab_button(lv_obj_t *obj, int32_t idx)
{
    lv_tabview_t *tv = as_tv(obj);
    if (!tv || !tv->bar || idx < 0 || (uint32_t)idx >= lv_obj_get_child_count(tv->bar))
        return nullptr;
    return lv_obj_get_child(tv->bar, idx);
}

} /* extern "C" */
