/**
 * @file lv_style.cpp
 * Style objects: small arrays of (property, value).
 */
#include "lv_style.h"
#include "lv_style_private.h"
#include "../stdlib/lv_mem.h"

extern "C" {

// Overwrites the pointers without freeing them, so a style that already holds properties needs
// lv_style_reset instead.
void lv_style_init(lv_style_t *style)
{
    if (!style)
        return;
    style->props = nullptr;
    style->values = nullptr;
    style->prop_cnt = 0;
    style->has_prop[0] = style->has_prop[1] = style->has_prop[2] = 0;
}

// The style must have been initialised, as its pointers are passed to lv_free. It ends up empty
// and ready for use again.
void lv_style_reset(lv_style_t *style)
{
    if (!style)
        return;
    lv_free(style->props);
    lv_free(style->values);
    lv_style_init(style);
}

// Each property is stored at most once: a known one has its value replaced, a new one is appended
// to both arrays. An invalid property or a failed allocation leaves the set of properties as it
// was, without notice to the caller.
void lv_style_set_prop(lv_style_t *style, lv_style_prop_t prop, lv_style_value_t value)
{
    if (!style || prop == LV_STYLE_PROP_INV || prop > LV_STYLE_LAST_BUILT_IN_PROP)
        return;
    for (uint32_t i = 0; i < style->prop_cnt; i++) {
        if (style->props[i] == prop) {
            style->values[i] = value;
            return;
        }
    }
    // prop_cnt is 8 bits wide, so a 256th entry would wrap it to 0.
    if (style->prop_cnt == UINT8_MAX)
        return;
    uint32_t n = style->prop_cnt + 1u;
    lv_style_prop_t *p = (lv_style_prop_t *)lv_realloc(style->props, n * sizeof(lv_style_prop_t));
    if (!p)
        return;
    // Stored at once, because the old block may be gone after lv_realloc. If growing values then
    // fails, prop_cnt is unchanged and the spare slot in props is simply ignored.
    style->props = p;
    lv_style_value_t *v = (lv_style_value_t *)lv_realloc(style->values, n * sizeof(lv_style_value_t));
    if (!v)
        return;
    style->values = v;
    style->props[n - 1] = prop;
    style->values[n - 1] = value;
    style->prop_cnt = (uint8_t)n;
    // The upper bits pick the word and the low five the bit: property 37 sets bit 5 of
    // has_prop[1].
    style->has_prop[prop >> 5] |= 1u << (prop & 31);
}

bool lv_style_remove_prop(lv_style_t *style, lv_style_prop_t prop)
{
    if (!style)
        return false;
    for (uint32_t i = 0; i < style->prop_cnt; i++) {
        if (style->props[i] == prop) {
            // Both arrays shift together, since props[i] and values[i] form a pair. The storage is
            // not shrunk; lv_style_reset frees it.
            for (uint32_t j = i; j + 1 < style->prop_cnt; j++) {
                style->props[j] = style->props[j + 1];
                style->values[j] = style->values[j + 1];
            }
            style->prop_cnt--;
            // Clearing the bit is right because no second entry for the same property can exist.
            style->has_prop[prop >> 5] &= ~(1u << (prop & 31));
            return true;
        }
    }
    return false;
}

// The bit test answers most misses without a search. value may be null to ask only whether the
// property is set, and it is left untouched when the property is not found.
lv_style_res_t lv_style_get_prop(const lv_style_t *style, lv_style_prop_t prop, lv_style_value_t *value)
{
    // The range test stands before the bit test so that prop >> 5 cannot index past has_prop.
    if (!style || prop > LV_STYLE_LAST_BUILT_IN_PROP || !(style->has_prop[prop >> 5] & (1u << (prop & 31))))
        return LV_STYLE_RES_NOT_FOUND;
    for (uint32_t i = 0; i < style->prop_cnt; i++) {
        if (style->props[i] == prop) {
            if (value)
                *value = style->values[i];
            return LV_STYLE_RES_FOUND;
        }
    }
    return LV_STYLE_RES_NOT_FOUND;
}

bool lv_style_is_empty(const lv_style_t *style)
{
    return !style || style->prop_cnt == 0;
}

} /* extern "C" */

// Three words of 32 bits, so the highest usable property number is 95.
static_assert(LV_STYLE_LAST_BUILT_IN_PROP < 96, "has_prop holds 96 bits");

namespace
{
// Defaults of all built-in properties, computed once so that later lookups are plain array reads.
struct Defaults {
    lv_style_value_t v[LV_STYLE_LAST_BUILT_IN_PROP + 1];
    Defaults();
};
lv_style_value_t compute_default(lv_style_prop_t prop);
Defaults::Defaults()
{
    for (uint32_t i = 0; i <= LV_STYLE_LAST_BUILT_IN_PROP; i++)
        v[i] = compute_default((lv_style_prop_t)i);
}
const Defaults &defaults()
{
    // Built on the first call and kept; C++ guarantees a single initialisation even if threads
    // arrive together.
    static const Defaults d;
    return d;
}
} // namespace

// A property beyond the built-in range yields a number of 0 rather than reading past the table.
extern "C" lv_style_value_t lv_style_prop_get_default(lv_style_prop_t prop)
{
    if (prop > LV_STYLE_LAST_BUILT_IN_PROP) {
        lv_style_value_t v;
        v.num = 0;
        return v;
    }
    return defaults().v[prop];
}

namespace
{
// The kind in the table decides which union member is filled, and readers must use that same
// member. Pointer properties default to null whatever the table's def_num says.
lv_style_value_t compute_default(lv_style_prop_t prop)
{
    lv_style_value_t v;
    v.num = 0;
    const lv_style_prop_dsc_t &d = lv_style_prop_table[prop];
    switch (d.kind) {
    case LV_STYLE_KIND_COLOR:
        v.color = lv_color_hex(d.def_color);
        break;
    case LV_STYLE_KIND_PTR:
        v.ptr = nullptr;
        break;
    default:
        v.num = d.def_num;
        break;
    }
    return v;
}
} // namespace

extern "C" {

uint32_t lv_style_prop_get_flags(lv_style_prop_t prop)
{
    return prop <= LV_STYLE_LAST_BUILT_IN_PROP ? lv_style_prop_table[prop].flags : 0;
}

// Property 0 has no name here, although lv_style_prop_get_flags does read its table entry.
const char *lv_style_prop_get_name(lv_style_prop_t prop)
{
    return (prop > 0 && prop <= LV_STYLE_LAST_BUILT_IN_PROP) ? lv_style_prop_table[prop].name : nullptr;
}

void lv_style_set_size(lv_style_t *style, int32_t width, int32_t height)
{
    lv_style_set_width(style, width);
    lv_style_set_height(style, height);
}

// A shorthand for four separate properties, so one side can still be set differently afterwards.
void lv_style_set_pad_all(lv_style_t *style, int32_t value)
{
    lv_style_set_pad_left(style, value);
    lv_style_set_pad_right(style, value);
    lv_style_set_pad_top(style, value);
    lv_style_set_pad_bottom(style, value);
}

void lv_style_set_pad_hor(lv_style_t *style, int32_t value)
{
    lv_style_set_pad_left(style, value);
    lv_style_set_pad_right(style, value);
}

void lv_style_set_pad_ver(lv_style_t *style, int32_t value)
{
    lv_style_set_pad_top(style, value);
    lv_style_set_pad_bottom(style, value);
}

// Covers only the row and column spacing; the four side paddings are left alone.
void lv_style_set_pad_gap(lv_style_t *style, int32_t value)
{
    lv_style_set_pad_row(style, value);
    lv_style_set_pad_column(style, value);
}

} /* extern "C" */
