/**
 * @file lv_obj.cpp
 * The base object: classes, tree, deletion, flags, states, user data and event dispatch.
 */
#include "lv_obj_private.h"
#include "lv_refr.h"
#include "../display/lv_display_private.h"
#include "../themes/lv_theme.h"
#include "../stdlib/lv_mem.h"
#include "../misc/lv_log.h"
#include "../misc/lv_timer.h"
#include "../draw/lv_draw.h"

#include <vector>
#include <algorithm>
#include <unordered_set>

namespace
{
// Counts single objects, not lv_obj_delete calls: a panel with two children adds three. Comparing
// two readings shows whether anything was freed in between.
uint32_t g_delete_count = 0;
// Above zero while lv_obj_delete is working. Nested deletes see this and go to the queue instead
// of freeing objects that an outer step still uses.
int g_del_depth = 0;
/* Deletes asked for while another delete sends its DELETE events; run right after it. */
std::vector<lv_obj_t *> g_del_queue;
// Called by free_obj for each object while its styles, event list and class pointer are still
// intact. Entries are never taken out.
std::vector<void (*)(lv_obj_t *)> g_delete_observers;
/* Every object attached to a display's tree; lets lv_obj_is_valid answer without walking the trees. */
std::unordered_set<const lv_obj_t *> g_live;

// Declared ahead because the class table below needs their addresses, while their bodies use
// functions that come later.
void obj_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void obj_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void obj_event(const lv_obj_class_t *, lv_event_t *e);
} // namespace

// The root of the class chain. base_class is left out and is therefore null, which ends the walks
// that construct, destroy, handle events and check types.
extern "C" const lv_obj_class_t lv_obj_class = {
    .constructor_cb = obj_constructor,
    .destructor_cb = obj_destructor,
    .event_cb = obj_event,
    .name = "lv_obj",
    .width_def = LV_DPI_DEF,
    .height_def = LV_DPI_DEF,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_obj_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_FALSE,
};

namespace
{

// Appends at the end, so index order is creation order until something moves. On failure the old
// array and count stay as they were, because lv_realloc's result is checked before it is stored.
// Setting child->parent is left to the caller.
bool children_add(lv_obj_t *parent, lv_obj_t *child)
{
    lv_obj_allocate_spec_attr(parent);
    if (!parent->spec_attr)
        return false;
    lv_obj_spec_attr_t *sa = parent->spec_attr;
    lv_obj_t **arr = (lv_obj_t **)lv_realloc(sa->children, sizeof(lv_obj_t *) * (sa->child_cnt + 1));
    if (!arr)
        return false;
    sa->children = arr;
    sa->children[sa->child_cnt++] = child;
    return true;
}

void children_remove(lv_obj_t *parent, lv_obj_t *child)
{
    if (!parent || !parent->spec_attr)
        return;
    lv_obj_spec_attr_t *sa = parent->spec_attr;
    /* From the end: cleaning and deleting take the newest children first. */
    for (uint32_t i = sa->child_cnt; i-- > 0;) {
        if (sa->children[i] == child) {
            // The later children shift down by one, which keeps their order.
            for (uint32_t j = i; j + 1 < sa->child_cnt; j++)
                sa->children[j] = sa->children[j + 1];
            sa->child_cnt--;
            // The pointer must become null along with the free, since children_add passes it to
            // lv_realloc for the next child.
            if (sa->child_cnt == 0) {
                lv_free(sa->children);
                sa->children = nullptr;
            }
            return;
        }
    }
}

// Runs the constructors from the root class down, so a derived constructor finds the base part
// ready and may change the flags it set. free_obj runs the destructors in the opposite order.
void construct(const lv_obj_class_t *class_p, lv_obj_t *obj)
{
    if (class_p->base_class)
        construct(class_p->base_class, obj);
    if (class_p->constructor_cb)
        class_p->constructor_cb(class_p, obj);
}

// An object counts as part of its own tree. lv_obj_set_parent and lv_obj_swap rely on this search
// to avoid linking an object below itself.
bool tree_contains(const lv_obj_t *root, const lv_obj_t *obj)
{
    if (root == obj)
        return true;
    uint32_t n = lv_obj_get_child_count(root);
    for (uint32_t i = 0; i < n; i++)
        if (tree_contains(root->spec_attr->children[i], obj))
            return true;
    return false;
}

// Takes the whole subtree out of the live set before any of it is freed, so lv_obj_is_valid
// already answers false for every member while free_obj runs its observers and destructors.
void forget_tree(const lv_obj_t *obj)
{
    g_live.erase(obj);
    uint32_t n = lv_obj_get_child_count(obj);
    for (uint32_t i = 0; i < n; i++)
        forget_tree(obj->spec_attr->children[i]);
}

// The mark on the whole subtree makes lv_obj_delete ignore its members, and makes creation and
// lv_obj_set_parent refuse them as parents.
void mark_deleting(lv_obj_t *obj)
{
    obj->is_deleting = 1;
    uint32_t n = lv_obj_get_child_count(obj);
    for (uint32_t i = 0; i < n; i++)
        mark_deleting(obj->spec_attr->children[i]);
}

void send_delete_events(lv_obj_t *obj)
{
    /* Children first; the count is re-read because a handler may add or remove children. */
    for (uint32_t i = 0; i < lv_obj_get_child_count(obj); i++) {
        lv_obj_t *child = obj->spec_attr->children[i];
        // A handler may have brought in a child after delete_tree marked the tree, so the mark is
        // made up for here.
        if (!child->is_deleting)
            mark_deleting(child);
        send_delete_events(child);
    }
    // Nothing has been freed at this point. A DELETE handler can still read the object, its parent
    // and its children.
    lv_obj_send_event(obj, LV_EVENT_DELETE, nullptr);
}

void free_obj(lv_obj_t *obj)
{
    while (lv_obj_get_child_count(obj) > 0) {
        lv_obj_t *child = obj->spec_attr->children[obj->spec_attr->child_cnt - 1];
        // The count drops before the recursion, so the child is already unlisted while it is
        // freed. The array itself is released later by obj_destructor.
        obj->spec_attr->child_cnt--;
        free_obj(child);
    }
    g_live.erase(obj);
    // A null callback matches every animation on this object. One left running would write into
    // freed memory.
    lv_anim_delete(obj, nullptr);
    for (auto cb : g_delete_observers)
        cb(obj);
    // From the most derived class to the base, so a widget's destructor can still use the base
    // data that obj_destructor releases last.
    for (const lv_obj_class_t *c = obj->class_p; c; c = c->base_class)
        if (c->destructor_cb)
            c->destructor_cb(c, obj);
    // Events still being sent to this object are flagged, and event_send_core then returns without
    // touching the target again.
    lv_event_mark_deleted(obj);
    // An object can be waiting in the queue when its parent is freed. Its entry must go, or the
    // loop in lv_obj_delete would pick up a dangling pointer.
    if (obj->del_queued) {
        auto it = std::find(g_del_queue.begin(), g_del_queue.end(), obj);
        if (it != g_del_queue.end())
            g_del_queue.erase(it);
    }
    g_delete_count++;
    lv_free(obj);
}

void delete_tree(lv_obj_t *obj)
{
    // Must come first: the area to redraw can be worked out only while the object still has its
    // place in the tree.
    lv_obj_invalidate(obj);
    lv_obj_t *par = obj->parent;
    // Only a screen has no parent. Its display is looked up now, because lv_obj_get_display
    // searches the displays' screen lists and finds nothing once the screen has been removed.
    lv_display_t *disp = par ? nullptr : lv_obj_get_display(obj);
    mark_deleting(obj);
    send_delete_events(obj);

    forget_tree(obj); /* detached below: no longer valid from here on */
    // Detaching waits until the DELETE handlers have run, so they still see the object in its
    // parent's list.
    if (par)
        children_remove(par, obj);
    else if (disp)
        lv_display_remove_screen(disp, obj);
    free_obj(obj);

    // The parent cannot be freed by these handlers, since a delete they ask for is only queued
    // while g_del_depth is set. The events carry a null param because the child no longer exists.
    if (par && !par->is_deleting) {
        lv_obj_mark_layout_as_dirty(par);
        lv_obj_send_event(par, LV_EVENT_CHILD_CHANGED, nullptr);
        if (!par->is_deleting)
            lv_obj_send_event(par, LV_EVENT_CHILD_DELETED, nullptr);
    }
}

// Decides whether the event climbs one more level. The listed codes concern one object's own
// drawing, layout or life and stay with it. Each level is asked afresh: if a button has the bubble
// flag but its panel does not, a click reaches both and stops at the panel.
bool event_is_bubbled(const lv_event_t *e)
{
    switch (e->code) {
    case LV_EVENT_HIT_TEST:
    case LV_EVENT_COVER_CHECK:
    case LV_EVENT_REFR_EXT_DRAW_SIZE:
    case LV_EVENT_DRAW_MAIN_BEGIN:
    case LV_EVENT_DRAW_MAIN:
    case LV_EVENT_DRAW_MAIN_END:
    case LV_EVENT_DRAW_POST_BEGIN:
    case LV_EVENT_DRAW_POST:
    case LV_EVENT_DRAW_POST_END:
    case LV_EVENT_DRAW_TASK_ADDED:
    case LV_EVENT_REFRESH:
    case LV_EVENT_DELETE:
    case LV_EVENT_CHILD_CREATED:
    case LV_EVENT_CHILD_DELETED:
    case LV_EVENT_CHILD_CHANGED:
    case LV_EVENT_SIZE_CHANGED:
    case LV_EVENT_STYLE_CHANGED:
    case LV_EVENT_LAYOUT_CHANGED:
    case LV_EVENT_GET_SELF_SIZE:
    case LV_EVENT_CREATE:
    case LV_EVENT_SCREEN_LOAD_START:
    case LV_EVENT_SCREEN_LOADED:
    case LV_EVENT_SCREEN_UNLOAD_START:
    case LV_EVENT_SCREEN_UNLOADED:
        return false;
    default:
        break;
    }
    lv_obj_t *t = (lv_obj_t *)e->current_target;
    // Gestures have a flag of their own, which obj_constructor sets on every object with a parent,
    // so they climb by default while other input events do not.
    if (e->code == LV_EVENT_GESTURE)
        return lv_obj_has_flag(t, LV_OBJ_FLAG_GESTURE_BUBBLE);
    return lv_obj_has_flag(t, LV_OBJ_FLAG_EVENT_BUBBLE);
}

// Runs one level of the dispatch: preprocess callbacks, then the class handler, then the ordinary
// callbacks, and last the parent if the event bubbles. After each stage the target may have been
// freed, so e->deleted is checked before target is used again.
lv_result_t event_send_core(lv_event_t *e)
{
    lv_obj_t *target = (lv_obj_t *)e->current_target;
    lv_result_t res = LV_RESULT_OK;
    if (target->spec_attr) {
        res = lv_event_send(&target->spec_attr->event_list, e, true);
        if (res != LV_RESULT_OK || e->deleted)
            return LV_RESULT_INVALID;
    }
    // Stopping during the preprocess stage skips the class handler, the ordinary callbacks and the
    // bubbling.
    if (e->stop_processing)
        return res;
    res = lv_obj_event_base(nullptr, e);
    if (res != LV_RESULT_OK || e->deleted)
        return LV_RESULT_INVALID;
    // Read again because the class handler may have added the first callback and so created
    // spec_attr.
    if (target->spec_attr) {
        res = lv_event_send(&target->spec_attr->event_list, e, false);
        if (res != LV_RESULT_OK || e->deleted)
            return LV_RESULT_INVALID;
    }
    if (!e->stop_bubbling && target->parent && event_is_bubbled(e)) {
        e->current_target = target->parent;
        // Stopping among the ordinary callbacks holds for one level only; stop_bubbling is what
        // keeps the event from the parent. original_target is left alone, so handlers higher up
        // can still tell where the event began.
        e->stop_processing = 0;
        res = event_send_core(e);
    }
    return res;
}

void async_delete_cb(lv_timer_t *t)
{
    lv_obj_t *obj = (lv_obj_t *)lv_timer_get_user_data(t);
    // The object may have been deleted by other means between the request and this timer run.
    if (lv_obj_is_valid(obj))
        lv_obj_delete(obj);
}

/* ---- the base class ---- */

void obj_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    // This is the first constructor to run for any widget, so these flags are defaults that
    // derived classes can still change.
    lv_obj_t *parent = obj->parent;
    obj->flags = LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SNAPPABLE | LV_OBJ_FLAG_CLICK_FOCUSABLE | LV_OBJ_FLAG_SCROLLABLE |
                 LV_OBJ_FLAG_SCROLL_ELASTIC | LV_OBJ_FLAG_SCROLL_MOMENTUM | LV_OBJ_FLAG_SCROLL_WITH_ARROW;
    // These flags concern an object's relation to what lies above it, so a screen goes without
    // them.
    if (parent)
        obj->flags |= LV_OBJ_FLAG_PRESS_LOCK | LV_OBJ_FLAG_SCROLL_CHAIN | LV_OBJ_FLAG_GESTURE_BUBBLE;
}

void obj_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        // Only local styles belong to the object. Shared ones are merely referenced, so just the
        // array entry goes away.
        if (obj->styles[i].is_local) {
            lv_style_reset(obj->styles[i].style);
            lv_free(obj->styles[i].style);
        }
    }
    lv_free(obj->styles);
    obj->styles = nullptr;
    obj->style_cnt = 0;
    if (obj->spec_attr) {
        lv_event_list_t *l = &obj->spec_attr->event_list;
        l->is_traversing = 0; /* a walk in progress stops when it sees the event marked deleted */
        lv_event_remove_all(l);
        // The children were freed by free_obj before this runs; only the pointer array is left.
        lv_free(obj->spec_attr->children);
        lv_free(obj->spec_attr);
        obj->spec_attr = nullptr;
    }
}

void obj_event(const lv_obj_class_t *, lv_event_t *e)
{
    lv_obj_t *obj = (lv_obj_t *)e->current_target;
    switch (e->code) {
    case LV_EVENT_PRESSED:
        lv_obj_add_state(obj, LV_STATE_PRESSED);
        break;
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST:
        lv_obj_remove_state(obj, LV_STATE_PRESSED);
        break;
    case LV_EVENT_CLICKED:
        if (lv_obj_has_flag(obj, LV_OBJ_FLAG_CHECKABLE)) {
            if (lv_obj_has_state(obj, LV_STATE_CHECKED))
                lv_obj_remove_state(obj, LV_STATE_CHECKED);
            else
                lv_obj_add_state(obj, LV_STATE_CHECKED);
            // Sent after the state has changed, so a handler reads the new value. It is also the
            // last step, because the handler may delete obj.
            lv_obj_send_event(obj, LV_EVENT_VALUE_CHANGED, nullptr);
        }
        break;
    case LV_EVENT_REFR_EXT_DRAW_SIZE:
        lv_event_set_ext_draw_size(e, lv_obj_calculate_ext_draw_size(obj, LV_PART_MAIN));
        break;
    case LV_EVENT_COVER_CHECK: {
        lv_cover_check_info_t *info = (lv_cover_check_info_t *)e->param;
        // A masked verdict is final, so an earlier callback that set it is not overruled here.
        if (!info || info->res == LV_COVER_RES_MASKED)
            break;
        /* Children cut at a corner: drawing must start below obj, not at a child that covers the area. */
        if (lv_obj_get_clip_corner_radius(obj, info->area)) {
            info->res = LV_COVER_RES_MASKED;
            break;
        }
        // Anything that lets the background show through, or turns the object away from its plain
        // rectangle, means that what lies behind must be drawn too.
        if (lv_obj_get_style_bg_opa(obj, LV_PART_MAIN) < LV_OPA_MAX ||
            lv_obj_get_style_opa(obj, LV_PART_MAIN) < LV_OPA_MAX ||
            lv_obj_get_style_transform_rotation(obj, LV_PART_MAIN) != 0) {
            info->res = LV_COVER_RES_NOT_COVER;
            break;
        }
        int32_t r = lv_obj_get_style_radius(obj, LV_PART_MAIN);
        // The radius counts as well: an area that reaches into a rounded corner is not covered,
        // even if it lies within the coordinates.
        if (!lv_area_is_in(info->area, &obj->coords, r)) {
            info->res = LV_COVER_RES_NOT_COVER;
            break;
        }

        info->res = LV_COVER_RES_COVER;
        break;
    }
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (!layer)
            break;
        lv_draw_rect_dsc_t dsc;
        lv_draw_rect_dsc_init(&dsc);
        lv_obj_init_draw_rect_dsc(obj, LV_PART_MAIN, &dsc);
        /* the transform size widens what is drawn, not the layout */
        lv_area_t a = obj->coords;
        int32_t tw = lv_obj_get_style_transform_width(obj, LV_PART_MAIN);
        int32_t th = lv_obj_get_style_transform_height(obj, LV_PART_MAIN);
        lv_area_increase(&a, tw, th);
        lv_draw_rect(layer, &dsc, &a);
        break;
    }
    case LV_EVENT_CHILD_CHANGED:
        lv_obj_scrollbar_invalidate_tracks(obj);
        break;
    case LV_EVENT_DRAW_POST: {
        // The post stage comes after the children are drawn, so the scrollbars end up on top of
        // them.
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            lv_obj_scrollbar_draw(obj, layer);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" {

// Many objects never need children or callbacks, so this block is created on first use. Zeroed
// memory is a valid empty state. Allocation can fail, so callers test spec_attr again afterwards.
void lv_obj_allocate_spec_attr(lv_obj_t *obj)
{
    if (obj && !obj->spec_attr)
        obj->spec_attr = (lv_obj_spec_attr_t *)lv_malloc_zeroed(sizeof(lv_obj_spec_attr_t));
}

uint32_t lv_obj_get_delete_count(void)
{
    return g_delete_count;
}

void lv_obj_add_delete_observer(void (*cb)(lv_obj_t *obj))
{
    // Registering the same function twice has no effect, so a module may do it on every
    // initialisation.
    if (cb && std::find(g_delete_observers.begin(), g_delete_observers.end(), cb) == g_delete_observers.end())
        g_delete_observers.push_back(cb);
}

// First half of creation: allocates, registers and links the object, but runs no constructor.
// lv_obj_class_init_obj must follow. Without a parent the result is a screen on the default
// display.
lv_obj_t *lv_obj_class_create_obj(const lv_obj_class_t *class_p, lv_obj_t *parent)
{
    if (!class_p)
        return nullptr;
    if (parent && parent->is_deleting) {
        LV_LOG_WARN("parent is being deleted");
        return nullptr;
    }
    lv_display_t *disp = nullptr;
    if (!parent) {
        disp = lv_display_get_default();
        if (!disp) {
            LV_LOG_WARN("no display to create a screen on");
            return nullptr;
        }
    }
    /* A class that leaves its size 0 has its base class's instance struct. */
    const lv_obj_class_t *sized = class_p;
    // For example, a class with size 0 derived directly from lv_obj_class gets sizeof(lv_obj_t)
    // bytes.
    while (sized->instance_size == 0 && sized->base_class)
        sized = sized->base_class;
    size_t size = std::max<size_t>(sized->instance_size, sizeof(lv_obj_t));
    lv_obj_t *obj = (lv_obj_t *)lv_malloc_zeroed(size);
    if (!obj)
        return nullptr;
    // The set may throw when memory runs out. The exception is turned into a null result because
    // callers use a C interface.
    try {
        g_live.insert(obj);
    } catch (const std::bad_alloc &) {
        lv_free(obj);
        return nullptr;
    }
    obj->class_p = class_p;
    obj->parent = parent;
    if (parent) {
        // Undoes the two steps already taken, so a failed creation leaves neither a live entry nor
        // memory behind.
        if (!children_add(parent, obj)) {
            g_live.erase(obj);
            lv_free(obj);
            return nullptr;
        }
        // An empty area at the parent's corner: with a parent at x1 = 10 the child gets x1 = 10
        // and x2 = 9, which is a width of 9 - 10 + 1 = 0.
        obj->coords.x1 = parent->coords.x1;
        obj->coords.y1 = parent->coords.y1;
        obj->coords.x2 = parent->coords.x1 - 1;
        obj->coords.y2 = parent->coords.y1 - 1;
    } else {
        lv_display_add_screen(disp, obj);
        // Coordinates are inclusive, hence the -1: an 800 by 480 display gives 0, 0 to 799, 479.
        lv_area_set(&obj->coords, 0, 0, lv_display_get_horizontal_resolution(disp) - 1,
                    lv_display_get_vertical_resolution(disp) - 1);
    }
    obj->layout_inv = 1;
    return obj;
}

void lv_obj_class_init_obj(lv_obj_t *obj)
{
    // Accepting null lets lv_obj_create pass on a failed allocation without a check of its own.
    if (!obj)
        return;
    // Constructors come before the theme, so the theme styles an object whose class parts are
    // complete. The extra draw size depends on those styles and is worked out after them.
    construct(obj->class_p, obj);
    lv_theme_apply(obj);
    lv_obj_mark_layout_as_dirty(obj);
    lv_obj_refresh_ext_draw_size(obj);
    lv_obj_t *parent = obj->parent;
    if (parent) {
        lv_obj_send_event(parent, LV_EVENT_CHILD_CHANGED, obj);
        // A handler of the first event may have deleted either object, so both are looked up
        // before the second is sent.
        if (lv_obj_is_valid(obj) && lv_obj_is_valid(parent))
            lv_obj_send_event(parent, LV_EVENT_CHILD_CREATED, obj);
    }
    lv_obj_invalidate(obj);
}

// With a null class this starts at the target's own class, as event_send_core does. A class
// handler passes its own class to hand the event to its base. It must not pass the object's class,
// or a derived widget would come back to the same handler without end.
lv_result_t lv_obj_event_base(const lv_obj_class_t *class_p, lv_event_t *e)
{
    if (!e)
        return LV_RESULT_INVALID;
    const lv_obj_class_t *base;
    if (class_p == nullptr)
        base = ((lv_obj_t *)e->current_target)->class_p;
    else
        base = class_p->base_class;
    // Classes without a handler are skipped, so a widget need not supply an empty one. Reaching
    // the end of the chain counts as success.
    while (base && base->event_cb == nullptr)
        base = base->base_class;
    if (!base)
        return LV_RESULT_OK;
    base->event_cb(base, e);
    return e->deleted ? LV_RESULT_INVALID : LV_RESULT_OK;
}

bool lv_obj_is_editable(lv_obj_t *obj)
{
    const lv_obj_class_t *c = obj ? obj->class_p : nullptr;
    // INHERIT defers to the base class. The walk ends at lv_obj_class at the latest, which says
    // false.
    while (c && c->editable == LV_OBJ_CLASS_EDITABLE_INHERIT)
        c = c->base_class;
    return c ? c->editable == LV_OBJ_CLASS_EDITABLE_TRUE : false;
}

lv_obj_t *lv_obj_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_obj_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_obj_delete(lv_obj_t *obj)
{
    if (!obj || obj->is_deleting)
        return;
    // Inside another delete the object is only queued and stays allocated when this call returns.
    // If a DELETE handler of A deletes B, B goes after A is finished, but before the outermost
    // call returns. The del_queued flag keeps an object from being queued twice.
    if (g_del_depth > 0) {
        if (!obj->del_queued) {
            obj->del_queued = 1;
            g_del_queue.push_back(obj);
        }
        return;
    }
    g_del_depth++;
    delete_tree(obj);
    // The depth stays raised during this loop, so deletes requested by queued objects join the
    // same queue instead of recursing.
    while (!g_del_queue.empty()) {
        lv_obj_t *next = g_del_queue.front();
        g_del_queue.erase(g_del_queue.begin());
        next->del_queued = 0;
        if (!next->is_deleting)
            delete_tree(next);
    }
    g_del_depth--;
}

void lv_obj_clean(lv_obj_t *obj)
{
    if (!obj)
        return;
    // The child list is searched anew each time, because handlers may change it. Children already
    // queued or being deleted are passed over; otherwise a call from within a delete, where
    // lv_obj_delete only queues, would pick the same child forever.
    for (;;) {
        lv_obj_t *victim = nullptr;
        uint32_t n = lv_obj_get_child_count(obj);
        for (uint32_t i = n; i-- > 0;) {
            lv_obj_t *c = obj->spec_attr->children[i];
            if (!c->is_deleting && !c->del_queued) {
                victim = c;
                break;
            }
        }
        if (!victim)
            break;
        lv_obj_delete(victim);
    }
}

void lv_obj_delete_async(lv_obj_t *obj)
{
    // Even with a delay of 0 the work is left to a timer run, so an event handler can ask for its
    // own object's deletion and go on using it until it returns.
    lv_obj_delete_delayed(obj, 0);
}

void lv_obj_delete_delayed(lv_obj_t *obj, uint32_t delay_ms)
{
    if (!obj)
        return;
    lv_timer_t *t = lv_timer_create(async_delete_cb, delay_ms, obj);
    // Limited to one run, since the request is used up after the first call.
    if (t)
        lv_timer_set_repeat_count(t, 1);
}

bool lv_obj_is_valid(const lv_obj_t *obj)
{
    // Looks up the address only and never reads through it, so a pointer to a freed object may be
    // passed.
    return obj && g_live.count(obj) != 0;
}

void lv_obj_set_parent(lv_obj_t *obj, lv_obj_t *parent)
{
    if (!obj || !parent || obj->is_deleting || parent->is_deleting)
        return;
    if (!obj->parent) {
        LV_LOG_WARN("a screen cannot get a parent");
        return;
    }
    if (obj->parent == parent)
        return;
    // Moving a panel into its own child would cut both off from the screen and leave a loop that
    // no upward walk could leave.
    if (tree_contains(obj, parent)) {
        LV_LOG_WARN("cannot move an object into its own subtree");
        return;
    }
    // Marks the old position for redrawing before the object leaves it; the new one is marked at
    // the end.
    lv_obj_invalidate(obj);
    lv_obj_t *old = obj->parent;
    // The new list is extended before the old one is touched, so running out of memory leaves the
    // object where it was.
    if (!children_add(parent, obj))
        return;
    children_remove(old, obj);
    obj->parent = parent;
    lv_obj_mark_layout_as_dirty(old);
    lv_obj_mark_layout_as_dirty(obj);
    lv_obj_send_event(old, LV_EVENT_CHILD_CHANGED, obj);
    // Handlers of the old parent may have deleted the object or its new parent, so each is checked
    // before further use.
    if (lv_obj_is_valid(obj) && lv_obj_is_valid(parent))
        lv_obj_send_event(parent, LV_EVENT_CHILD_CHANGED, obj);
    if (lv_obj_is_valid(obj))
        lv_obj_invalidate(obj);
}

lv_obj_t *lv_obj_get_parent(const lv_obj_t *obj)
{
    return obj ? obj->parent : nullptr;
}

// A screen is an object without a parent, so passing one returns it unchanged.
lv_obj_t *lv_obj_get_screen(const lv_obj_t *obj)
{
    if (!obj)
        return nullptr;
    while (obj->parent)
        obj = obj->parent;
    return (lv_obj_t *)obj;
}

// Objects store no display, so it is found by comparing the root with each display's layers and
// screens. The result is null if no display holds it.
lv_display_t *lv_obj_get_display(const lv_obj_t *obj)
{
    lv_obj_t *scr = lv_obj_get_screen(obj);
    if (!scr)
        return nullptr;
    for (lv_display_t *d = lv_display_get_first(); d; d = d->next) {
        if (d->top_layer == scr || d->sys_layer == scr || d->bottom_layer == scr)
            return d;
        for (uint32_t i = 0; i < d->screen_cnt; i++)
            if (d->screens[i] == scr)
                return d;
    }
    return nullptr;
}

lv_obj_t *lv_obj_get_child(const lv_obj_t *obj, int32_t idx)
{
    uint32_t n = lv_obj_get_child_count(obj);
    // Negative indexes count from the end: with three children, -1 becomes 3 - 1 = 2, and -4
    // becomes -1 and is refused. The 64-bit sum avoids mixing signed and unsigned values.
    int64_t i = idx < 0 ? (int64_t)n + idx : idx;
    if (i < 0 || i >= (int64_t)n)
        return nullptr;
    return obj->spec_attr->children[i];
}

// Returns 0 for null or for an object without spec_attr. Other functions rely on this and read
// spec_attr->children without a test once the count is above zero.
uint32_t lv_obj_get_child_count(const lv_obj_t *obj)
{
    return (obj && obj->spec_attr) ? obj->spec_attr->child_cnt : 0;
}

int32_t lv_obj_get_index(const lv_obj_t *obj)
{
    if (!obj || !obj->parent)
        return -1;
    uint32_t n = lv_obj_get_child_count(obj->parent);
    for (uint32_t i = 0; i < n; i++)
        if (obj->parent->spec_attr->children[i] == obj)
            return (int32_t)i;
    return -1;
}

void lv_obj_move_to_index(lv_obj_t *obj, int32_t index)
{
    if (!obj)
        return;
    lv_obj_t *parent = obj->parent;
    if (!parent) {
        LV_LOG_WARN("parent is NULL");
        return;
    }
    int32_t n = (int32_t)lv_obj_get_child_count(parent);
    // Negative indexes count from the end, and what still lies outside is clamped. With four
    // children, -1 becomes 3, -9 becomes 0 and 7 becomes 3.
    if (index < 0)
        index = n + index;
    if (index < 0)
        index = 0;
    if (index >= n)
        index = n - 1;
    int32_t cur = lv_obj_get_index(obj);
    if (cur < 0 || cur == index)
        return;
    lv_obj_t **ch = parent->spec_attr->children;
    // Only the entries between the two places shift, which keeps the others in order. In A, B, C,
    // D, moving A to index 2 gives B, C, A, D.
    if (cur < index)
        for (int32_t i = cur; i < index; i++)
            ch[i] = ch[i + 1];
    else
        for (int32_t i = cur; i > index; i--)
            ch[i] = ch[i - 1];
    ch[index] = obj;
    lv_obj_mark_layout_as_dirty(parent);
    lv_obj_invalidate(parent);
    lv_obj_send_event(parent, LV_EVENT_CHILD_CHANGED, nullptr);
}

void lv_obj_move_foreground(lv_obj_t *obj)
{
    // The last child is drawn last and so lies on top of its siblings.
    lv_obj_move_to_index(obj, -1);
}

void lv_obj_move_background(lv_obj_t *obj)
{
    lv_obj_move_to_index(obj, 0);
}

void lv_obj_swap(lv_obj_t *obj1, lv_obj_t *obj2)
{
    if (!obj1 || !obj2 || obj1 == obj2 || !obj1->parent || !obj2->parent)
        return;
    // If one contained the other, the exchange would make an object its own ancestor.
    if (tree_contains(obj1, obj2) || tree_contains(obj2, obj1))
        return;
    lv_obj_t *p1 = obj1->parent, *p2 = obj2->parent;
    // Both indexes are read before the first write, which also makes the exchange work when the
    // two share a parent.
    int32_t i1 = lv_obj_get_index(obj1), i2 = lv_obj_get_index(obj2);
    p1->spec_attr->children[i1] = obj2;
    p2->spec_attr->children[i2] = obj1;
    obj1->parent = p2;
    obj2->parent = p1;
    lv_obj_mark_layout_as_dirty(p1);
    lv_obj_mark_layout_as_dirty(p2);
    lv_obj_invalidate(p1);
    lv_obj_invalidate(p2);
}

const lv_obj_class_t *lv_obj_get_class(const lv_obj_t *obj)
{
    return obj ? obj->class_p : nullptr;
}

bool lv_obj_check_type(const lv_obj_t *obj, const lv_obj_class_t *class_p)
{
    return obj && obj->class_p == class_p;
}

// Unlike lv_obj_check_type, which wants the exact class, this also accepts any class the object's
// own is derived from.
bool lv_obj_has_class(const lv_obj_t *obj, const lv_obj_class_t *class_p)
{
    for (const lv_obj_class_t *c = obj ? obj->class_p : nullptr; c; c = c->base_class)
        if (c == class_p)
            return true;
    return false;
}

void lv_obj_add_flag(lv_obj_t *obj, lv_obj_flag_t f)
{
    if (!obj)
        return;
    bool was_hidden = obj->flags & LV_OBJ_FLAG_HIDDEN;
    // Has to happen before the flag is set, while the object still counts as visible and its area
    // can be marked for redrawing.
    if ((f & LV_OBJ_FLAG_HIDDEN) && !was_hidden)
        lv_obj_invalidate(obj);
    uint32_t old = obj->flags;
    obj->flags |= (uint32_t)f;
    // XOR leaves just the bits that changed, so setting a flag that is already set triggers no new
    // layout.
    if ((old ^ obj->flags) &
        (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_FLOATING | LV_OBJ_FLAG_FLEX_IN_NEW_TRACK)) {
        // These flags affect how the parent places its children, so the parent is laid out again.
        // A screen has none and marks itself.
        lv_obj_mark_layout_as_dirty(obj->parent ? obj->parent : obj);
    }
    if ((old ^ obj->flags) & LV_OBJ_FLAG_OVERFLOW_VISIBLE)
        lv_obj_invalidate(obj);
}

void lv_obj_remove_flag(lv_obj_t *obj, lv_obj_flag_t f)
{
    if (!obj)
        return;
    uint32_t old = obj->flags;
    // Done while the flag is still set, so the overflowing part about to vanish is redrawn too.
    // When the flag is added, the order is reversed for the same reason.
    if ((old & f) & LV_OBJ_FLAG_OVERFLOW_VISIBLE)
        lv_obj_invalidate(obj);
    obj->flags &= ~(uint32_t)f;
    if ((old ^ obj->flags) &
        (LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_FLOATING | LV_OBJ_FLAG_FLEX_IN_NEW_TRACK)) {
        lv_obj_mark_layout_as_dirty(obj->parent ? obj->parent : obj);
    }
    if ((old & LV_OBJ_FLAG_HIDDEN) && !(obj->flags & LV_OBJ_FLAG_HIDDEN))
        lv_obj_invalidate(obj);
}

void lv_obj_update_flag(lv_obj_t *obj, lv_obj_flag_t f, bool v)
{
    if (v)
        lv_obj_add_flag(obj, f);
    else
        lv_obj_remove_flag(obj, f);
}

bool lv_obj_has_flag(const lv_obj_t *obj, lv_obj_flag_t f)
{
    // Every bit of f must be set. With two flags given and one present this is false, while
    // lv_obj_has_flag_any is true.
    return obj && (obj->flags & (uint32_t)f) == (uint32_t)f;
}

bool lv_obj_has_flag_any(const lv_obj_t *obj, lv_obj_flag_t f)
{
    return obj && (obj->flags & (uint32_t)f) != 0;
}

/* Defined with the styles: refresh after a state change. */
void lv_obj_style_state_changed(lv_obj_t *obj, lv_state_t prev_state, lv_state_t new_state);

static void set_state_raw(lv_obj_t *obj, lv_state_t new_state)
{
    if (obj->state == new_state)
        return;
    lv_state_t prev = obj->state;
    // The new state is stored before the style code runs, and the old one is handed over so that
    // the two can be compared. An unchanged state stops above and costs no refresh.
    obj->state = new_state;
    lv_obj_style_state_changed(obj, prev, new_state);
}

void lv_obj_add_state(lv_obj_t *obj, lv_state_t state)
{
    // The mask keeps the state within its low 16 bits.
    if (obj)
        set_state_raw(obj, (obj->state | state) & 0xFFFF);
}

void lv_obj_remove_state(lv_obj_t *obj, lv_state_t state)
{
    if (obj)
        set_state_raw(obj, obj->state & ~state);
}

void lv_obj_set_state(lv_obj_t *obj, lv_state_t state, bool v)
{
    // Switches only the given bits on or off; the other states remain.
    if (v)
        lv_obj_add_state(obj, state);
    else
        lv_obj_remove_state(obj, state);
}

lv_state_t lv_obj_get_state(const lv_obj_t *obj)
{
    return obj ? obj->state : 0;
}

bool lv_obj_has_state(const lv_obj_t *obj, lv_state_t state)
{
    // One matching bit is enough here, unlike lv_obj_has_flag, which wants them all.
    return obj && (obj->state & state) != 0;
}

void lv_obj_set_user_data(lv_obj_t *obj, void *user_data)
{
    if (obj)
        obj->user_data = user_data;
}

void *lv_obj_get_user_data(lv_obj_t *obj)
{
    return obj ? obj->user_data : nullptr;
}

lv_event_dsc_t *lv_obj_add_event_cb(lv_obj_t *obj, lv_event_cb_t event_cb, lv_event_code_t filter, void *user_data)
{
    if (!obj || !event_cb)
        return nullptr;
    lv_obj_allocate_spec_attr(obj);
    if (!obj->spec_attr)
        return nullptr;
    return lv_event_add(&obj->spec_attr->event_list, event_cb, filter, user_data);
}

uint32_t lv_obj_get_event_count(lv_obj_t *obj)
{
    return (obj && obj->spec_attr) ? lv_event_get_count(&obj->spec_attr->event_list) : 0;
}

lv_event_dsc_t *lv_obj_get_event_dsc(lv_obj_t *obj, uint32_t index)
{
    return (obj && obj->spec_attr) ? lv_event_get_dsc(&obj->spec_attr->event_list, index) : nullptr;
}

bool lv_obj_remove_event(lv_obj_t *obj, uint32_t index)
{
    return (obj && obj->spec_attr) ? lv_event_remove(&obj->spec_attr->event_list, index) : false;
}

bool lv_obj_remove_event_cb(lv_obj_t *obj, lv_event_cb_t event_cb)
{
    if (!obj || !obj->spec_attr)
        return false;
    uint32_t n = lv_event_get_count(&obj->spec_attr->event_list);
    for (uint32_t i = 0; i < n; i++) {
        lv_event_dsc_t *d = lv_event_get_dsc(&obj->spec_attr->event_list, i);
        // Removes the first match only. A callback added twice needs two calls. Returning at once
        // also means the count read above cannot go stale.
        if (d && d->cb == event_cb)
            return lv_event_remove_dsc(&obj->spec_attr->event_list, d);
    }
    return false;
}

bool lv_obj_remove_event_dsc(lv_obj_t *obj, lv_event_dsc_t *dsc)
{
    return (obj && obj->spec_attr) ? lv_event_remove_dsc(&obj->spec_attr->event_list, dsc) : false;
}

uint32_t lv_obj_remove_event_cb_with_user_data(lv_obj_t *obj, lv_event_cb_t event_cb, void *user_data)
{
    return (obj && obj->spec_attr) ? lv_event_remove_cb_with_user_data(&obj->spec_attr->event_list, event_cb, user_data)
                                   : 0;
}

lv_result_t lv_obj_send_event(lv_obj_t *obj, lv_event_code_t event_code, void *param)
{
    if (!obj)
        return LV_RESULT_INVALID;
    // The event lives on this stack frame, so handlers must not keep a pointer to it after they
    // return.
    lv_event_t e = {};
    e.current_target = obj;
    e.original_target = obj;
    e.code = event_code;
    e.param = param;
    // Registers the event as in progress, so lv_event_mark_deleted can reach it from free_obj,
    // however deeply the sends are nested. Each push needs its pop before this frame ends.
    lv_event_push(&e);
    lv_result_t res = event_send_core(&e);
    lv_event_pop(&e);
    // LV_RESULT_INVALID can mean that a handler deleted the target, so the caller must not use obj
    // after it.
    return res;
}

lv_obj_t *lv_event_get_target_obj(lv_event_t *e)
{
    // This is the object the event was first sent to. It stays the same while the event bubbles,
    // whereas the current target changes at each level.
    return (lv_obj_t *)lv_event_get_target(e);
}

lv_obj_t *lv_event_get_current_target_obj(lv_event_t *e)
{
    return (lv_obj_t *)lv_event_get_current_target(e);
}

lv_layer_t *lv_event_get_layer(lv_event_t *e)
{
    if (!e)
        return nullptr;
    // param holds a layer only for the drawing codes. For others it points at something else, so
    // null is returned instead of a wrong cast.
    switch (e->code) {
    case LV_EVENT_DRAW_MAIN_BEGIN:
    case LV_EVENT_DRAW_MAIN:
    case LV_EVENT_DRAW_MAIN_END:
    case LV_EVENT_DRAW_POST_BEGIN:
    case LV_EVENT_DRAW_POST:
    case LV_EVENT_DRAW_POST_END:
        return (lv_layer_t *)e->param;
    default:
        return nullptr;
    }
}

void lv_event_set_ext_draw_size(lv_event_t *e, int32_t size)
{
    if (!e || e->code != LV_EVENT_REFR_EXT_DRAW_SIZE || !e->param)
        return;
    // Keeps the largest request: with 5 stored, 12 replaces it and a later 3 changes nothing.
    // Class handlers and callbacks can thus report in any order.
    int32_t *cur = (int32_t *)e->param;
    *cur = LV_MAX(*cur, size);
}

lv_point_t *lv_event_get_self_size_info(lv_event_t *e)
{
    return (e && e->code == LV_EVENT_GET_SELF_SIZE) ? (lv_point_t *)e->param : nullptr;
}

lv_hit_test_info_t *lv_event_get_hit_test_info(lv_event_t *e)
{
    return (e && e->code == LV_EVENT_HIT_TEST) ? (lv_hit_test_info_t *)e->param : nullptr;
}

const lv_area_t *lv_event_get_cover_area(lv_event_t *e)
{
    if (!e || e->code != LV_EVENT_COVER_CHECK || !e->param)
        return nullptr;
    return ((lv_cover_check_info_t *)e->param)->area;
}

void lv_event_set_cover_res(lv_event_t *e, lv_cover_res_t res)
{
    if (!e || e->code != LV_EVENT_COVER_CHECK || !e->param)
        return;
    lv_cover_check_info_t *info = (lv_cover_check_info_t *)e->param;
    // Relies on the results being numbered by strength, from cover through not cover to masked.
    if (res > info->res)
        info->res = res; /* a masked or uncovered verdict is never weakened */
}

} /* extern "C" */
