/**
 * @file lv_obj_style.cpp
 * Styles of objects: the attached style list, resolution, and what a change invalidates.
 */
#include "lv_obj_private.h"
#include "../misc/lv_style_private.h"
#include "../stdlib/lv_mem.h"
#include "../draw/lv_draw.h"
#include "../display/lv_display_private.h"

namespace
{

// Keeps each object's array of attached styles ordered by precedence and works out from it the
// value a property has for a part in the object's current state. Adding, removing or editing a
// style ends in lv_obj_refresh_style, which turns the property's flags into redraw, layout and
// event work; a state change has its own path that first checks whether the affected styles
// matter. The getters search the array through find_prop and may climb to the parents, and the
// draw descriptor functions at the end are built on those getters. This flag switches off
// lv_obj_refresh_style globally, while the arrays and their cached masks are still maintained.
bool style_refresh_enabled = true;

/* Index where a style of the given kind goes: locals first, then added styles newest first, theme last. */
uint32_t insert_pos(const lv_obj_t *obj, bool is_local, bool is_theme)
{
    // Locals need no case of their own: the slot after the last local suits a new local, and for
    // an added style it is the front of the non-local block.
    LV_UNUSED(is_local);
    // Theme styles are appended, so they stay below the styles added by hand and keep the order in
    // which they were attached.
    if (is_theme)
        return obj->style_cnt;
    uint32_t i = 0;
    while (i < obj->style_cnt && obj->styles[i].is_local)
        i++;
    return i;
}

// Attaches by pointer without copying, so a style that is not local must outlive its attachment.
// Returns false with the array unchanged when it is full or memory runs out, and a caller that
// allocated the style must then free it itself.
bool insert_style(lv_obj_t *obj, lv_style_t *style, lv_style_selector_t selector, bool is_local, bool is_theme)
{
    // The count must not pass UINT8_MAX, so 255 attached styles is the limit.
    if (obj->style_cnt == UINT8_MAX)
        return false;
    // The result goes into a temporary first, because a failed realloc leaves the old block
    // allocated and obj->styles must keep pointing to it.
    lv_obj_style_t *arr = (lv_obj_style_t *)lv_realloc(obj->styles, sizeof(lv_obj_style_t) * (obj->style_cnt + 1));
    if (!arr)
        return false;
    obj->styles = arr;
    uint32_t pos = insert_pos(obj, is_local, is_theme);
    // Shifts from the end downwards so that no entry is overwritten before it has been moved.
    for (uint32_t i = obj->style_cnt; i > pos; i--)
        obj->styles[i] = obj->styles[i - 1];
    obj->styles[pos].style = style;
    // Keeps the state in the low 16 bits and the part in the next 8. Lookups by selector mask
    // their argument the same way, or equal selectors would not match.
    obj->styles[pos].selector = selector & 0xFFFFFF;
    obj->styles[pos].is_local = is_local;
    obj->styles[pos].is_theme = is_theme;
    obj->style_cnt++;
    // The new style may set properties the cached mask lacks, and find_prop would report those as
    // not found.
    obj->style_mask_ok = 0;
    return true;
}

// Does no refresh; the callers do that once after their last removal. The entries behind i move
// down by one, so a loop that removes several must run from the end.
void remove_style_at(lv_obj_t *obj, uint32_t i)
{
    obj->style_mask_ok = 0;
    // Local styles are allocated by get_local_style and owned by the object, so they are freed
    // here. Added and theme styles belong to others and are only detached.
    if (obj->styles[i].is_local) {
        lv_style_reset(obj->styles[i].style);
        lv_free(obj->styles[i].style);
    }
    for (uint32_t j = i; j + 1 < obj->style_cnt; j++)
        obj->styles[j] = obj->styles[j + 1];
    obj->style_cnt--;
    if (obj->style_cnt == 0) {
        lv_free(obj->styles);
        obj->styles = nullptr;
    }
}

// Finds the local style for exactly this part and state, or creates and attaches an empty one.
// This keeps at most one local style per selector, which lets the local getters and removers stop
// at the first match. Returns null when memory or the style array is exhausted.
lv_style_t *get_local_style(lv_obj_t *obj, lv_style_selector_t selector)
{
    for (uint32_t i = 0; i < obj->style_cnt; i++)
        if (obj->styles[i].is_local && obj->styles[i].selector == (selector & 0xFFFFFF))
            return obj->styles[i].style;
    lv_style_t *s = (lv_style_t *)lv_malloc(sizeof(lv_style_t));
    if (!s)
        return nullptr;
    lv_style_init(s);
    if (!insert_style(obj, s, selector, true, false)) {
        lv_free(s);
        return nullptr;
    }
    return s;
}

/* Find prop for part in obj's own styles; true when found. */
bool find_prop(const lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop, lv_style_value_t *v)
{
    /* Most lookups are for properties no style of the object sets: answer those from the mask. */
    if (!obj->style_mask_ok) {
        // The mask is a cache filled in on lookup, so constness is cast away here. It is the union
        // of all attached styles, whatever their part or state: a set bit means the property may
        // be found, a clear bit means it cannot be.
        lv_obj_t *o = (lv_obj_t *)obj;
        o->style_mask[0] = o->style_mask[1] = o->style_mask[2] = 0;
        for (uint32_t i = 0; i < o->style_cnt; i++)
            for (int k = 0; k < 3; k++)
                o->style_mask[k] |= o->styles[i].style->has_prop[k];
        o->style_mask_ok = 1;
    }
    // The range check comes first so that the mask index stays valid. Each word holds 32
    // properties: id 70 is word 70 >> 5 = 2, bit 70 & 31 = 6.
    if (prop > LV_STYLE_LAST_BUILT_IN_PROP || !(obj->style_mask[prop >> 5] & (1u << (prop & 31))))
        return false;
    lv_state_t state = obj->state;
    // Starts below 0 so that a style for the default state, whose state value is 0, can still win.
    int32_t best = -1;
    lv_style_value_t val;
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        const lv_obj_style_t &os = obj->styles[i];
        if ((os.selector & 0xFF0000) != part && (os.selector & 0xFF0000) != LV_PART_ANY)
            continue;
        lv_state_t st = os.selector & 0xFFFF;
        // A style for any state ranks like one for the default state, so a style for a specific
        // matching state overrides it.
        if (st == LV_STATE_ANY)
            st = 0;
        // Skips a style that needs a state bit the object does not have. With state 0x0022, styles
        // for 0x0002, 0x0020 and 0x0022 apply, but one for 0x0030 does not.
        if (st & ~state)
            continue;
        // A higher state value wins, and on a tie the earlier entry stays. Array order therefore
        // settles precedence only between styles of equal state: a theme style for a matching
        // non-default state beats a local style for the default state.
        if ((int32_t)st <= best)
            continue;
        if (lv_style_get_prop(os.style, prop, &val) == LV_STYLE_RES_FOUND) {
            best = (int32_t)st;
            *v = val;
            // An applicable state is a subset of the object's state, so none can rank higher than
            // an exact match.
            if (st == state)
                break;
        }
    }
    return best >= 0;
}

// Notifies obj first and then its descendants, depth first, since an inherited property may change
// what they resolve to.
void send_style_changed_recursive(lv_obj_t *obj)
{
    // Event handlers may delete objects, obj included. A changed delete count means that obj and
    // its child array may be gone, so nothing may be read through obj afterwards.
    uint32_t cnt = lv_obj_get_delete_count();
    lv_obj_send_event(obj, LV_EVENT_STYLE_CHANGED, nullptr);
    if (cnt != lv_obj_get_delete_count())
        return; /* the tree changed under us */
    // The child count is read again on each pass because a handler may also add children.
    for (uint32_t i = 0; i < lv_obj_get_child_count(obj); i++) {
        send_style_changed_recursive(obj->spec_attr->children[i]);
        if (cnt != lv_obj_get_delete_count())
            return;
    }
}

/* Whether any style that applies only in some of the changed states sets a property with flag. */
bool states_touch_flag(const lv_obj_t *obj, lv_state_t changed, uint32_t flag)
{
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        lv_state_t st = obj->styles[i].selector & 0xFFFF;
        if (!(st & changed))
            continue;
        // Looks at which properties the style sets, not at their values, so the answer may be yes
        // even when the resolved value stays the same. That costs extra work but misses no change.
        const lv_style_t *s = obj->styles[i].style;
        for (uint32_t j = 0; j < s->prop_cnt; j++)
            if (lv_style_prop_get_flags(s->props[j]) & flag)
                return true;
    }
    return false;
}

/* Whether a style of the changed states sets an inherited property that changes sizes. */
bool states_touch_inherited_layout(const lv_obj_t *obj, lv_state_t changed)
{
    // Both flags must be on the same property. Two states_touch_flag calls could be satisfied by
    // two different properties and would dirty the whole subtree for nothing.
    constexpr uint32_t both = LV_STYLE_PROP_FLAG_LAYOUT_UPDATE | LV_STYLE_PROP_FLAG_INHERITABLE;
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        if (!((obj->styles[i].selector & 0xFFFF) & changed))
            continue;
        const lv_style_t *s = obj->styles[i].style;
        for (uint32_t j = 0; j < s->prop_cnt; j++)
            if ((lv_style_prop_get_flags(s->props[j]) & both) == both)
                return true;
    }
    return false;
}

} // namespace

extern "C" {

// Stores the caller's pointer, so the style must stay valid while attached. Adding the same style
// twice creates two entries. When the insertion fails, nothing changes and no refresh follows.
void lv_obj_add_style(lv_obj_t *obj, const lv_style_t *style, lv_style_selector_t selector)
{
    if (!obj || !style)
        return;
    if (insert_style(obj, (lv_style_t *)style, selector, false, false))
        lv_obj_refresh_style(obj, selector, LV_STYLE_PROP_INV);
}

/* The theme's way of adding its styles: below every other style. A theme style the object has
 * already (a widget applying its rows after the theme did) is not added twice. */
void lv_obj_add_theme_style(lv_obj_t *obj, const lv_style_t *style, lv_style_selector_t selector)
{
    if (!obj || !style)
        return;
    // Compares the selector as well, because one theme style may be attached for several parts or
    // states.
    for (uint32_t i = 0; i < obj->style_cnt; i++)
        if (obj->styles[i].is_theme && obj->styles[i].style == style &&
            obj->styles[i].selector == (selector & 0xFFFFFF))
            return;
    if (insert_style(obj, (lv_style_t *)style, selector, false, true))
        lv_obj_refresh_style(obj, selector, LV_STYLE_PROP_INV);
}

void lv_obj_remove_theme_styles(lv_obj_t *obj)
{
    if (!obj)
        return;
    bool any = false;
    // Walks backwards, as remove_style_at moves later entries down; going forwards would skip the
    // entry after each removed one. The test uses i before decrementing it, so the unsigned index
    // also ends correctly at 0 and on an empty array.
    for (uint32_t i = obj->style_cnt; i-- > 0;) {
        if (obj->styles[i].is_theme) {
            remove_style_at(obj, i);
            any = true;
        }
    }
    if (any)
        lv_obj_refresh_style(obj, LV_PART_ANY | LV_STATE_ANY, LV_STYLE_PROP_INV);
}

// Removes the entries that match all three filters, where a null style, LV_STATE_ANY and
// LV_PART_ANY act as wildcards. The wildcards work on the request: a specific part does not remove
// an entry attached for LV_PART_ANY. With a null style, local and theme styles are removed too.
void lv_obj_remove_style(lv_obj_t *obj, const lv_style_t *style, lv_style_selector_t selector)
{
    if (!obj)
        return;
    lv_state_t state = selector & 0xFFFF;
    lv_part_t part = selector & 0xFF0000;
    bool any = false;
    for (uint32_t i = obj->style_cnt; i-- > 0;) {
        const lv_obj_style_t &os = obj->styles[i];
        lv_state_t st = os.selector & 0xFFFF;
        lv_part_t pt = os.selector & 0xFF0000;
        if (state != LV_STATE_ANY && st != state)
            continue;
        if (part != LV_PART_ANY && pt != part)
            continue;
        if (style && os.style != style)
            continue;
        remove_style_at(obj, i);
        any = true;
    }
    if (any)
        lv_obj_refresh_style(obj, selector, LV_STYLE_PROP_INV);
}

void lv_obj_remove_style_all(lv_obj_t *obj)
{
    if (!obj)
        return;
    // Taking the last entry each time avoids shifting the others.
    while (obj->style_cnt)
        remove_style_at(obj, obj->style_cnt - 1);
    lv_obj_refresh_style(obj, LV_PART_ANY | LV_STATE_ANY, LV_STYLE_PROP_INV);
}

// Visits obj and its descendants and refreshes those that use the style; null stands for any
// style.
static void report_change_tree(lv_obj_t *obj, const lv_style_t *style)
{
    // The contents of a shared style may have changed without passing through this object, so its
    // mask is rebuilt even when the style is not found here.
    obj->style_mask_ok = 0;
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        if (style == nullptr || obj->styles[i].style == style) {
            lv_obj_refresh_style(obj, LV_PART_ANY | LV_STATE_ANY, LV_STYLE_PROP_INV);
            // One refresh covers all properties, so further attachments of the same style need no
            // second one.
            break;
        }
    }
    // Descends whether or not obj uses the style, because children have attachments and masks of
    // their own.
    for (uint32_t i = 0; i < lv_obj_get_child_count(obj); i++)
        report_change_tree(obj->spec_attr->children[i], style);
}

// To be called after editing a style that is shared between objects. It walks all screens of each
// display, not just the visible one, and then the layers, which are not in the screen list and may
// be null.
void lv_obj_report_style_change(lv_style_t *style)
{
    for (lv_display_t *d = lv_display_get_first(); d; d = d->next) {
        for (uint32_t i = 0; i < d->screen_cnt; i++)
            report_change_tree(d->screens[i], style);
        lv_obj_t *layers[] = {d->bottom_layer, d->top_layer, d->sys_layer};
        for (lv_obj_t *l : layers)
            if (l)
                report_change_tree(l, style);
    }
}

bool lv_obj_find_style_prop(const lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop, lv_style_value_t *v)
{
    return obj && v && find_prop(obj, part, prop, v);
}

// Lets many style changes be made without refreshing after each one. Changes made while it is off
// are not remembered, so after switching it on again the caller must refresh the affected objects
// itself.
void lv_obj_enable_style_refresh(bool en)
{
    style_refresh_enabled = en;
}

// Turns a changed property into the work its flags call for. The value must already be stored,
// since the extra draw size and the event handlers work from the new state of the styles.
void lv_obj_refresh_style(lv_obj_t *obj, lv_style_selector_t selector, lv_style_prop_t prop)
{
    LV_UNUSED(selector);
    if (!obj || !style_refresh_enabled)
        return;
    // LV_STYLE_PROP_INV means the property is unknown or there are several, so all flags are
    // assumed and each kind of update runs.
    uint32_t flags = prop == LV_STYLE_PROP_INV ? 0xFF : lv_style_prop_get_flags(prop);
    // Marks the area obj covers before its extra draw size is updated; the call at the end marks
    // the area after it. Without this one, a shrinking shadow would leave its old edge on the
    // screen.
    lv_obj_invalidate(obj);
    /* An inherited size-changing property (a font) reaches the descendants that take it over. */
    if ((flags & LV_STYLE_PROP_FLAG_LAYOUT_UPDATE) && (flags & LV_STYLE_PROP_FLAG_INHERITABLE))
        lv_obj_mark_layout_as_dirty_recursive(obj);
    else if (flags & (LV_STYLE_PROP_FLAG_LAYOUT_UPDATE | LV_STYLE_PROP_FLAG_PARENT_LAYOUT_UPDATE))
        lv_obj_mark_layout_as_dirty(obj);
    if ((flags & LV_STYLE_PROP_FLAG_PARENT_LAYOUT_UPDATE) && obj->parent)
        lv_obj_mark_layout_as_dirty(obj->parent);
    if (flags & LV_STYLE_PROP_FLAG_EXT_DRAW_UPDATE)
        lv_obj_refresh_ext_draw_size(obj);
    // Handlers of the style event may delete obj, so the last invalidation runs only if no object
    // was deleted in between.
    uint32_t cnt = lv_obj_get_delete_count();
    if (flags & LV_STYLE_PROP_FLAG_INHERITABLE)
        send_style_changed_recursive(obj);
    else
        lv_obj_send_event(obj, LV_EVENT_STYLE_CHANGED, nullptr);
    if (cnt == lv_obj_get_delete_count())
        lv_obj_invalidate(obj);
}

// Unlike lv_obj_refresh_style, this first checks which flags the styles of the changed states
// carry, so a state that merely recolours the object causes a redraw but no layout.
void lv_obj_style_state_changed(lv_obj_t *obj, lv_state_t prev_state, lv_state_t new_state)
{
    // Holds the bits that were switched on or off: going from 0x0002 to 0x0022 gives 0x0020.
    // Styles bound to a state that stays set are not examined.
    lv_state_t changed = prev_state ^ new_state;
    lv_obj_invalidate(obj);
    if (states_touch_flag(obj, changed, LV_STYLE_PROP_FLAG_LAYOUT_UPDATE | LV_STYLE_PROP_FLAG_PARENT_LAYOUT_UPDATE)) {
        if (states_touch_inherited_layout(obj, changed))
            lv_obj_mark_layout_as_dirty_recursive(obj);
        else
            lv_obj_mark_layout_as_dirty(obj);
        if (obj->parent)
            lv_obj_mark_layout_as_dirty(obj->parent);
    }
    if (states_touch_flag(obj, changed, LV_STYLE_PROP_FLAG_EXT_DRAW_UPDATE))
        lv_obj_refresh_ext_draw_size(obj);
    uint32_t cnt = lv_obj_get_delete_count();
    if (states_touch_flag(obj, changed, LV_STYLE_PROP_FLAG_INHERITABLE))
        send_style_changed_recursive(obj);
    if (cnt == lv_obj_get_delete_count())
        lv_obj_invalidate(obj);
}

// Creates the local style for the selector on first use. Ids outside the built-in range are
// ignored, since the lookup mask does not cover them.
void lv_obj_set_local_style_prop(lv_obj_t *obj, lv_style_prop_t prop, lv_style_value_t value,
                                 lv_style_selector_t selector)
{
    if (!obj || prop == LV_STYLE_PROP_INV || prop > LV_STYLE_LAST_BUILT_IN_PROP)
        return;
    lv_style_t *s = get_local_style(obj, selector);
    if (!s)
        return;
    /* What is drawn outside the coordinates (shadow, outline, transform) must be cleared at the old extent. */
    if (lv_style_prop_get_flags(prop) & LV_STYLE_PROP_FLAG_EXT_DRAW_UPDATE)
        lv_obj_invalidate(obj);
    lv_style_set_prop(s, prop, value);
    // Must precede the refresh: its handlers may read the property, and a stale mask would hide
    // one that was just set for the first time.
    obj->style_mask_ok = 0;
    lv_obj_refresh_style(obj, selector, prop);
}

// Reads the stored local value for exactly this selector. The object's state, its other styles and
// inheritance play no part.
lv_style_res_t lv_obj_get_local_style_prop(const lv_obj_t *obj, lv_style_prop_t prop, lv_style_value_t *value,
                                           lv_style_selector_t selector)
{
    if (!obj)
        return LV_STYLE_RES_NOT_FOUND;
    for (uint32_t i = 0; i < obj->style_cnt; i++)
        if (obj->styles[i].is_local && obj->styles[i].selector == (selector & 0xFFFFFF))
            return lv_style_get_prop(obj->styles[i].style, prop, value);
    return LV_STYLE_RES_NOT_FOUND;
}

bool lv_obj_remove_local_style_prop(lv_obj_t *obj, lv_style_prop_t prop, lv_style_selector_t selector)
{
    if (!obj)
        return false;
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        if (obj->styles[i].is_local && obj->styles[i].selector == (selector & 0xFFFFFF)) {
            // The mask is not reset here. A bit left set for the removed property costs a search
            // that finds nothing, whereas a missing bit would hide a value.
            bool r = lv_style_remove_prop(obj->styles[i].style, prop);
            if (r)
                lv_obj_refresh_style(obj, selector, prop);
            return r;
        }
    }
    return false;
}

// Resolves in three steps: the object's own styles, then the ancestors if the property is
// inheritable, then the built-in default. A null obj gives the default.
lv_style_value_t lv_obj_get_style_prop(const lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop)
{
    lv_style_value_t v;
    bool inherit = lv_style_prop_get_flags(prop) & LV_STYLE_PROP_FLAG_INHERITABLE;
    while (obj) {
        if (find_prop(obj, part, prop, &v))
            return v;
        if (!inherit)
            break;
        // An ancestor is searched by its own state and for its main part, whichever part was asked
        // for: text on an indicator without a text colour takes the one of its object's parent,
        // not of the object's main part.
        obj = obj->parent;
        part = LV_PART_MAIN;
    }
    return lv_style_prop_get_default(prop);
}

// Only the part bits of the selector count. The state used is the object's current one, and
// inherited values and defaults do not count as having the property.
bool lv_obj_has_style_prop(const lv_obj_t *obj, lv_style_selector_t selector, lv_style_prop_t prop)
{
    if (!obj)
        return false;
    lv_style_value_t v;
    return find_prop(obj, selector & 0xFF0000, prop, &v);
}

// Multiplies the part's opacity by the main opacity of each ancestor. An object and its parent
// both at 128 give 255 * 128 / 255 = 128, then 128 * 128 / 255 = 64, rounded down at each step.
lv_opa_t lv_obj_get_style_opa_recursive(const lv_obj_t *obj, lv_part_t part)
{
    uint32_t opa = LV_OPA_COVER;
    while (obj) {
        opa = opa * lv_obj_get_style_opa(obj, part) / 255;
        obj = obj->parent;
        part = LV_PART_MAIN;
    }
    return (lv_opa_t)opa;
}

void lv_obj_set_style_pad_all(lv_obj_t *obj, int32_t value, lv_style_selector_t selector)
{
    lv_obj_set_style_pad_left(obj, value, selector);
    lv_obj_set_style_pad_right(obj, value, selector);
    lv_obj_set_style_pad_top(obj, value, selector);
    lv_obj_set_style_pad_bottom(obj, value, selector);
}

void lv_obj_set_style_pad_hor(lv_obj_t *obj, int32_t value, lv_style_selector_t selector)
{
    lv_obj_set_style_pad_left(obj, value, selector);
    lv_obj_set_style_pad_right(obj, value, selector);
}

void lv_obj_set_style_pad_ver(lv_obj_t *obj, int32_t value, lv_style_selector_t selector)
{
    lv_obj_set_style_pad_top(obj, value, selector);
    lv_obj_set_style_pad_bottom(obj, value, selector);
}

void lv_obj_set_style_pad_gap(lv_obj_t *obj, int32_t value, lv_style_selector_t selector)
{
    lv_obj_set_style_pad_row(obj, value, selector);
    lv_obj_set_style_pad_column(obj, value, selector);
}

void lv_obj_set_style_size(lv_obj_t *obj, int32_t width, int32_t height, lv_style_selector_t selector)
{
    lv_obj_set_style_width(obj, width, selector);
    lv_obj_set_style_height(obj, height, selector);
}

// Distance from the outer edge to the content. The border width counts only if the border is drawn
// on this side: padding 10 and border 2 give 12 with the left side enabled and 10 without. The
// border's opacity is not considered, so a transparent border still takes up room.
int32_t lv_obj_get_style_space_left(const lv_obj_t *obj, lv_part_t part)
{
    int32_t pad = lv_obj_get_style_pad_left(obj, part);
    int32_t bw = lv_obj_get_style_border_width(obj, part);
    return (lv_obj_get_style_border_side(obj, part) & LV_BORDER_SIDE_LEFT) ? pad + bw : pad;
}

int32_t lv_obj_get_style_space_right(const lv_obj_t *obj, lv_part_t part)
{
    int32_t pad = lv_obj_get_style_pad_right(obj, part);
    int32_t bw = lv_obj_get_style_border_width(obj, part);
    return (lv_obj_get_style_border_side(obj, part) & LV_BORDER_SIDE_RIGHT) ? pad + bw : pad;
}

int32_t lv_obj_get_style_space_top(const lv_obj_t *obj, lv_part_t part)
{
    int32_t pad = lv_obj_get_style_pad_top(obj, part);
    int32_t bw = lv_obj_get_style_border_width(obj, part);
    return (lv_obj_get_style_border_side(obj, part) & LV_BORDER_SIDE_TOP) ? pad + bw : pad;
}

int32_t lv_obj_get_style_space_bottom(const lv_obj_t *obj, lv_part_t part)
{
    int32_t pad = lv_obj_get_style_pad_bottom(obj, part);
    int32_t bw = lv_obj_get_style_border_width(obj, part);
    return (lv_obj_get_style_border_side(obj, part) & LV_BORDER_SIDE_BOTTOM) ? pad + bw : pad;
}

namespace
{
/* The part's colour filter (color_filter_dsc at color_filter_opa), applied to every colour it is
 * drawn with. */
struct PartFilter {
    const lv_color_filter_dsc_t *f = nullptr;
    lv_opa_t opa = 0;
    lv_color_t operator()(lv_color_t c) const { return f ? f->filter_cb(f, c, opa) : c; }
};

// Returns an empty filter, which passes colours through unchanged, when the filter opacity is
// transparent or there is no callback.
PartFilter part_filter(const lv_obj_t *obj, lv_part_t part)
{
    PartFilter pf;
    const lv_opa_t opa = lv_obj_get_style_color_filter_opa(obj, part);
    if (opa == LV_OPA_TRANSP)
        return pf;
    const lv_color_filter_dsc_t *f = lv_obj_get_style_color_filter_dsc(obj, part);
    if (f && f->filter_cb) {
        pf.f = f;
        pf.opa = opa;
    }
    return pf;
}
} // namespace

lv_color_t lv_obj_style_apply_color_filter(const lv_obj_t *obj, lv_part_t part, lv_color_t color)
{
    return obj ? part_filter(obj, part)(color) : color;
}

// Fills in the fields the styles require and leaves the rest as they are, for example the border
// colour when the width is 0. The caller must therefore pass an initialised descriptor.
void lv_obj_init_draw_rect_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_rect_dsc_t *d)
{
    if (!obj || !d)
        return;
    lv_opa_t opa = lv_obj_get_style_opa(obj, part);
    // A part's opacity goes into base.opa on its own. The label, line, arc and image functions
    // instead multiply it into their opacity through part_opa.
    if (part != LV_PART_MAIN)
        d->base.opa = opa;
    else
        d->base.opa = LV_OPA_COVER; /* whole-widget opacity is applied by the refresh as a group */
    d->base.obj = obj;
    d->base.part = part;
    d->radius = lv_obj_get_style_radius(obj, part);
    d->bg_opa = lv_obj_get_style_bg_opa(obj, part);
    if (d->bg_opa > LV_OPA_MIN)
        d->bg_color = lv_obj_get_style_bg_color(obj, part);
    d->border_width = lv_obj_get_style_border_width(obj, part);
    if (d->border_width) {
        d->border_opa = lv_obj_get_style_border_opa(obj, part);
        d->border_color = lv_obj_get_style_border_color(obj, part);
        d->border_side = lv_obj_get_style_border_side(obj, part);
    } else {
        // Opacity is cleared along with the zero width, so a value left in the descriptor cannot
        // make the border show. Outline and shadow do the same.
        d->border_opa = LV_OPA_TRANSP;
    }
    d->outline_width = lv_obj_get_style_outline_width(obj, part);
    if (d->outline_width) {
        d->outline_opa = lv_obj_get_style_outline_opa(obj, part);
        d->outline_color = lv_obj_get_style_outline_color(obj, part);
        d->outline_pad = lv_obj_get_style_outline_pad(obj, part);
    } else {
        d->outline_opa = LV_OPA_TRANSP;
    }
    d->shadow_width = lv_obj_get_style_shadow_width(obj, part);
    if (d->shadow_width) {
        d->shadow_opa = lv_obj_get_style_shadow_opa(obj, part);
        d->shadow_color = lv_obj_get_style_shadow_color(obj, part);
        d->shadow_offset_x = lv_obj_get_style_shadow_offset_x(obj, part);
        d->shadow_offset_y = lv_obj_get_style_shadow_offset_y(obj, part);
        d->shadow_spread = lv_obj_get_style_shadow_spread(obj, part);
    } else {
        d->shadow_opa = LV_OPA_TRANSP;
    }
    d->bg_image_src = lv_obj_get_style_bg_image_src(obj, part);
    if (d->bg_image_src) {
        d->bg_image_opa = lv_obj_get_style_bg_image_opa(obj, part);
        /* a symbol is text: it takes the part's text colour and font */
        d->bg_image_recolor = lv_obj_get_style_text_color(obj, part);
        d->bg_image_symbol_font = lv_obj_get_style_text_font(obj, part);
    }
    const PartFilter filter = part_filter(obj, part);
    // Comes last because it rewrites the colours in place, including those whose branch was
    // skipped, which then hold the caller's values.
    if (filter.f) {
        d->bg_image_recolor = filter(d->bg_image_recolor);
        d->bg_color = filter(d->bg_color);
        d->border_color = filter(d->border_color);
        d->outline_color = filter(d->outline_color);
        d->shadow_color = filter(d->shadow_color);
    }
}

/* The part's own opacity; MAIN's whole-widget opacity is applied by the refresh as a group. */
static lv_opa_t part_opa(lv_obj_t *obj, lv_part_t part, lv_opa_t opa)
{
    if (part == LV_PART_MAIN)
        return opa;
    // Widened to 32 bits because the product does not fit in 8: an opacity of 204 on a part at 128
    // gives 26112 / 255 = 102.
    return (lv_opa_t)((uint32_t)opa * lv_obj_get_style_opa(obj, part) / 255);
}

void lv_obj_init_draw_label_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_label_dsc_t *d)
{
    if (!obj || !d)
        return;
    d->base.obj = obj;
    d->base.part = part;
    d->opa = part_opa(obj, part, lv_obj_get_style_text_opa(obj, part));
    // Practically invisible text needs no further lookups. The other fields keep the caller's
    // values, so callers must check the opacity before relying on them.
    if (d->opa <= LV_OPA_MIN)
        return;
    d->color = part_filter(obj, part)(lv_obj_get_style_text_color(obj, part));
    d->letter_space = lv_obj_get_style_text_letter_space(obj, part);
    d->line_space = lv_obj_get_style_text_line_space(obj, part);
    const lv_font_t *font = lv_obj_get_style_text_font(obj, part);
    // Without a font in the styles, the one already in the descriptor stays.
    if (font)
        d->font = font;
    d->align = lv_obj_get_style_text_align(obj, part);
}

void lv_obj_init_draw_line_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_line_dsc_t *d)
{
    if (!obj || !d)
        return;
    d->base.obj = obj;
    d->base.part = part;
    d->opa = part_opa(obj, part, lv_obj_get_style_line_opa(obj, part));
    d->width = lv_obj_get_style_line_width(obj, part);
    // Opacity and width are both stored before this exit, so the caller can tell from them that
    // there is nothing to draw.
    if (d->opa <= LV_OPA_MIN || d->width == 0)
        return;
    d->color = part_filter(obj, part)(lv_obj_get_style_line_color(obj, part));
    d->dash_width = lv_obj_get_style_line_dash_width(obj, part);
    d->dash_gap = lv_obj_get_style_line_dash_gap(obj, part);
    bool round = lv_obj_get_style_line_rounded(obj, part);
    d->round_start = round;
    d->round_end = round;
}

void lv_obj_init_draw_arc_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_arc_dsc_t *d)
{
    if (!obj || !d)
        return;
    d->base.obj = obj;
    d->base.part = part;
    d->width = lv_obj_get_style_arc_width(obj, part);
    d->opa = part_opa(obj, part, lv_obj_get_style_arc_opa(obj, part));
    if (d->opa <= LV_OPA_MIN || d->width == 0)
        return;
    d->color = part_filter(obj, part)(lv_obj_get_style_arc_color(obj, part));
    d->img_src = lv_obj_get_style_arc_image_src(obj, part);
    d->rounded = lv_obj_get_style_arc_rounded(obj, part);
}

void lv_obj_init_draw_image_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_image_dsc_t *d)
{
    if (!obj || !d)
        return;
    d->base.obj = obj;
    d->base.part = part;
    d->opa = part_opa(obj, part, lv_obj_get_style_image_opa(obj, part));
}

// Works out how far the part's drawing reaches beyond its coordinates, as one margin for all four
// sides.
int32_t lv_obj_calculate_ext_draw_size(lv_obj_t *obj, lv_part_t part)
{
    int32_t s = 0;
    int32_t sw = lv_obj_get_style_shadow_width(obj, part);
    if (sw && lv_obj_get_style_shadow_opa(obj, part) > LV_OPA_MIN) {
        int32_t ofs = LV_MAX(LV_ABS(lv_obj_get_style_shadow_offset_x(obj, part)),
                             LV_ABS(lv_obj_get_style_shadow_offset_y(obj, part)));
        // Half the blur lies outside the edge, and the larger offset is used since the margin is
        // the same on each side. Width 20, spread 2 and offsets 0 and -8 give 10 + 1 + 2 + 8 = 21.
        s = LV_MAX(s, sw / 2 + 1 + lv_obj_get_style_shadow_spread(obj, part) + ofs);
    }
    int32_t ow = lv_obj_get_style_outline_width(obj, part);
    if (ow && lv_obj_get_style_outline_opa(obj, part) > LV_OPA_MIN)
        s = LV_MAX(s, lv_obj_get_style_outline_pad(obj, part) + ow);
    int32_t tw = lv_obj_get_style_transform_width(obj, part), th = lv_obj_get_style_transform_height(obj, part);
    // Shadow and outline overlap, so the larger of them counts, but a transform enlarges the shape
    // they surround and is added on top. With a margin of 21 and transforms of 4 and 6 the result
    // is 27; negative transforms add nothing.
    s += LV_MAX(0, LV_MAX(tw, th));
    return s;
}

} /* extern "C" */
