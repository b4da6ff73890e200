/**
 * @file lv_widgets_theme.cpp
 * Default-theme look of the widget classes: one row per class, part and state. The sizes the
 * classes start with are their default sizes (set in each class):
 *
 *   button, checkbox, label, image, line, list button: content size; bar, slider: 260 x 13;
 *   arc: 130 x 130; switch: 52 x 30; led: 26 x 26; list: 260 x 260; window: 100 % x 100 %.
 */
#include "lv_widgets_private.h"
#include "../themes/lv_theme.h"
#include "../themes/default/lv_theme_default.h"
#include "../misc/lv_style_private.h"
#include "label/lv_label.h"
#include "button/lv_button.h"
#include "image/lv_image.h"
#include "line/lv_line.h"
#include "led/lv_led.h"
#include "switch/lv_switch.h"
#include "checkbox/lv_checkbox.h"
#include "list/lv_list.h"
#include "win/lv_win.h"
#include "bar/lv_bar.h"
#include "slider/lv_slider.h"
#include "arc/lv_arc.h"

#include "../indev/lv_indev.h"

namespace
{

// Turns a table of look values into shared styles and attaches them to widgets. build_styles fills
// g_styles once, entry i from row i of k_rows, and that common index is how a style finds its
// selector again. target_of decides whether an object is a window part or is judged by its class,
// and row_matches picks its rows. lv_widgets_theme_apply adds the matching styles, while
// lv_widgets_theme_ensure first checks that the default theme is in use and that none of them is
// present yet. NO differs from 0, which is a real value.
constexpr int32_t NO = -1; /* column not set by the row */
constexpr int32_t PRIMARY = LV_THEME_DEFAULT_COLOR_PRIMARY;
constexpr int32_t PRIMARY_DARK = 0x1976D2;
constexpr int32_t PRIMARY_DARKER = 0x1565C0;
constexpr int32_t GREY = LV_THEME_DEFAULT_COLOR_GREY;
constexpr int32_t GREY_DARK = 0x9E9E9E;
constexpr int32_t WHITE = 0xFFFFFF;
constexpr int32_t TEXT = LV_THEME_DEFAULT_COLOR_TEXT;
constexpr int32_t TEXT_MUTED = 0x757575;
constexpr int32_t LIGHT = 0xF5F5F5;
constexpr int32_t CIRCLE = LV_RADIUS_CIRCLE;

/* Which object a row styles: a widget class, or a part a widget builds from plain objects. */
enum Target { CLASS, WIN_HEADER, WIN_CONTENT };

// Rows are filled by position, so a new column must be added at the same place in the rows and
// handled in build_styles. Colours are 0xRRGGBB and cannot collide with NO. Negative paddings such
// as -3 are accepted, but -1 cannot be expressed because it means not set.
struct Row {
    Target target;
    const lv_obj_class_t *cls;
    // Part and state combined; 0 is the main part in its default state.
    lv_style_selector_t sel;
    int32_t bg, bg_opa, border, border_w, border_side, radius, pad_hor, pad_ver, gap, text, arc, arc_w, shadow_w,
        shadow_spread, anim_ms;
};

/* clang-format off */
const Row k_rows[] = {
/*  target       class                  selector                          bg             bg_opa  border   bw  side radius pad_h pad_v gap  text        arc      arc_w shd_w spread anim */
    {CLASS,       &lv_button_class,      0,                               PRIMARY,        255,   NO,      NO, NO,    8,   16,   8,   NO,  WHITE,      NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_button_class,      LV_STATE_PRESSED,                PRIMARY_DARK,   NO,    NO,      NO, NO,    NO,  NO,   NO,  NO,  NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_button_class,      LV_STATE_CHECKED,                PRIMARY_DARKER, NO,    NO,      NO, NO,    NO,  NO,   NO,  NO,  NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_button_class,      LV_STATE_DISABLED,               GREY,           NO,    NO,      NO, NO,    NO,  NO,   NO,  NO,  GREY_DARK,  NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_bar_class,         0,                               PRIMARY,        51,    NO,      NO, NO,    CIRCLE, NO, NO,  NO,  NO,         NO,      NO,   NO,  NO,    200},
    {CLASS,       &lv_bar_class,         LV_PART_INDICATOR,               PRIMARY,        255,   NO,      NO, NO,    CIRCLE, NO, NO,  NO,  NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_slider_class,      0,                               PRIMARY,        51,    NO,      NO, NO,    CIRCLE, NO, NO,  NO,  NO,         NO,      NO,   NO,  NO,    200},
    {CLASS,       &lv_slider_class,      LV_PART_INDICATOR,               PRIMARY,        255,   NO,      NO, NO,    CIRCLE, NO, NO,  NO,  NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_slider_class,      LV_PART_KNOB,                    PRIMARY,        255,   WHITE,   2,  NO,    CIRCLE, 6,  6,   NO,  NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_slider_class,      LV_PART_KNOB | LV_STATE_PRESSED, PRIMARY_DARK,   NO,    NO,      NO, NO,    NO,  NO,   NO,  NO,  NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_arc_class,         0,                               NO,             0,     NO,      NO, NO,    NO,  6,    6,   NO,  NO,         GREY,    12,   NO,  NO,    NO},
    {CLASS,       &lv_arc_class,         LV_PART_INDICATOR,               NO,             NO,    NO,      NO, NO,    NO,  NO,   NO,  NO,  NO,         PRIMARY, 12,   NO,  NO,    NO},
    {CLASS,       &lv_arc_class,         LV_PART_KNOB,                    PRIMARY,        255,   WHITE,   2,  NO,    CIRCLE, 4,  4,   NO,  NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_switch_class,      0,                               GREY,           255,   NO,      NO, NO,    CIRCLE, NO, NO,  NO,  NO,         NO,      NO,   NO,  NO,    200},
    {CLASS,       &lv_switch_class,      LV_PART_INDICATOR | LV_STATE_CHECKED, PRIMARY,   255,   NO,      NO, NO,    CIRCLE, NO, NO,  NO,  NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_switch_class,      LV_PART_KNOB,                    WHITE,          255,   NO,      NO, NO,    CIRCLE, -3, -3,  NO,  NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_checkbox_class,    0,                               NO,             NO,    NO,      NO, NO,    NO,  NO,   NO,  8,   NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_checkbox_class,    LV_PART_INDICATOR,               WHITE,          255,   PRIMARY, 2,  NO,    4,   3,    3,   NO,  NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_checkbox_class,    LV_PART_INDICATOR | LV_STATE_CHECKED, PRIMARY,   NO,    NO,      NO, NO,    NO,  NO,   NO,  NO,  WHITE,      NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_led_class,         0,                               PRIMARY,        255,   NO,      NO, NO,    CIRCLE, NO, NO,  NO,  NO,         NO,      NO,   10,  3,     NO},
    {CLASS,       &lv_list_class,        0,                               WHITE,          255,   GREY,    1,  NO,    4,   0,    0,   0,   NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_list_button_class, 0,                               WHITE,          255,   GREY,    1,  LV_BORDER_SIDE_BOTTOM, 0, 12, 8, 8, TEXT, NO,   NO,   NO,  NO,    NO},
    {CLASS,       &lv_list_button_class, LV_STATE_PRESSED,                GREY,           NO,    NO,      NO, NO,    NO,  NO,   NO,  NO,  NO,         NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_list_text_class,   0,                               LIGHT,          255,   NO,      NO, NO,    NO,  12,   6,   NO,  TEXT_MUTED, NO,      NO,   NO,  NO,    NO},
    {CLASS,       &lv_win_class,         0,                               LIGHT,          255,   NO,      0,  NO,    0,   0,    0,   0,   NO,         NO,      NO,   NO,  NO,    NO},
    {WIN_HEADER,  nullptr,               0,                               GREY,           255,   NO,      0,  NO,    0,   8,    4,   8,   NO,         NO,      NO,   NO,  NO,    NO},
    {WIN_CONTENT, nullptr,               0,                               LIGHT,          255,   NO,      0,  NO,    0,   10,   10,  8,   NO,         NO,      NO,   NO,  NO,    NO},
};
/* clang-format on */

constexpr size_t k_row_cnt = sizeof(k_rows) / sizeof(k_rows[0]);
// Objects refer to these styles by address, so they need static storage. The addresses also let
// has_widget_style recognise them.
lv_style_t g_styles[k_row_cnt];
bool g_styles_built = false;

void build_styles()
{
    // Initialising again would wipe styles that live objects already use, so later calls do
    // nothing.
    if (g_styles_built)
        return;
    for (size_t i = 0; i < k_row_cnt; i++) {
        const Row &r = k_rows[i];
        lv_style_t *s = &g_styles[i];
        lv_style_init(s);
        // Unset columns leave the property out of the style, so it comes from elsewhere. The
        // pressed button row sets just the background to 0x1976D2; its radius of 8 and its
        // paddings still come from the row with selector 0.
        if (r.bg != NO)
            lv_style_set_bg_color(s, lv_color_hex((uint32_t)r.bg));
        // 51 of 255 is 20 %, so the bar and slider tracks are a faint tint of the colour that
        // their indicators show in full.
        if (r.bg_opa != NO)
            lv_style_set_bg_opa(s, (lv_opa_t)r.bg_opa);
        if (r.border != NO)
            lv_style_set_border_color(s, lv_color_hex((uint32_t)r.border));
        // A width of 0, as in the window rows, is written to the style and so removes a border; NO
        // would leave the border to other styles.
        if (r.border_w != NO)
            lv_style_set_border_width(s, r.border_w);
        if (r.border_side != NO)
            lv_style_set_border_side(s, (lv_border_side_t)r.border_side);
        if (r.radius != NO)
            lv_style_set_radius(s, r.radius);
        // One value serves left and right, and pad_ver does the same for top and bottom.
        if (r.pad_hor != NO)
            lv_style_set_pad_hor(s, r.pad_hor);
        if (r.pad_ver != NO)
            lv_style_set_pad_ver(s, r.pad_ver);
        // Sets the row gap and the column gap together, so the value holds for either flex
        // direction.
        if (r.gap != NO)
            lv_style_set_pad_gap(s, r.gap);
        if (r.text != NO)
            lv_style_set_text_color(s, lv_color_hex((uint32_t)r.text));
        if (r.arc != NO)
            lv_style_set_arc_color(s, lv_color_hex((uint32_t)r.arc));
        // Giving an arc width also rounds the arc's ends; there is no column to choose otherwise.
        if (r.arc_w != NO) {
            lv_style_set_arc_width(s, r.arc_w);
            lv_style_set_arc_rounded(s, true);
        }
        // A shadow width also makes the shadow fully opaque. The LED row uses a width of 10 with a
        // spread of 3.
        if (r.shadow_w != NO) {
            lv_style_set_shadow_width(s, r.shadow_w);
            lv_style_set_shadow_opa(s, LV_OPA_COVER);
        }
        if (r.shadow_spread != NO)
            lv_style_set_shadow_spread(s, r.shadow_spread);
        // Placed in the selector 0 rows of bar, slider and switch because lv_widgets_anim_duration
        // reads the main part.
        if (r.anim_ms != NO)
            lv_style_set_anim_duration(s, (uint32_t)r.anim_ms);
    }
    g_styles_built = true;
}

// Recognises window parts by position: among a window's direct children of exactly the plain
// object class, the one at index 0 is the header and others are content. Moving another child to
// the front would therefore change which look an object gets. A button placed directly in a window
// still counts as CLASS.
Target target_of(const lv_obj_t *obj)
{
    const lv_obj_t *par = obj->parent;
    if (par && lv_obj_check_type(par, &lv_win_class) && lv_obj_check_type(obj, &lv_obj_class)) {
        // The count is tested first because the children array can be read just when there is a
        // child.
        if (lv_obj_get_child_count(par) > 0 && par->spec_attr->children[0] == obj)
            return WIN_HEADER;
        return WIN_CONTENT;
    }
    return CLASS;
}

// Window rows have a null class and match by target alone. Class rows need the exact class, so a
// list button does not also pick up the plain button rows although it derives from that class.
bool row_matches(const Row &r, const lv_obj_t *obj, Target t)
{
    if (r.target != t)
        return false;
    return t != CLASS || lv_obj_check_type(obj, r.cls);
}

// Compares style addresses, not contents, so a user style with equal values does not count as one
// of the table's.
bool has_widget_style(const lv_obj_t *obj)
{
    for (uint32_t i = 0; i < obj->style_cnt; i++)
        for (size_t k = 0; k < k_row_cnt; k++)
            if (obj->styles[i].style == &g_styles[k])
                return true;
    return false;
}

} // namespace

extern "C" {

// Adds one style per matching row, so a button gets four: default, pressed, checked and disabled.
// It does not look for styles added earlier; lv_widgets_theme_ensure makes that check before
// calling it. The result is false when no row matched.
bool lv_widgets_theme_apply(lv_theme_t *th, lv_obj_t *obj)
{
    LV_UNUSED(th);
    if (!obj)
        return false;
    build_styles();
    Target t = target_of(obj);
    bool any = false;
    for (size_t i = 0; i < k_row_cnt; i++) {
        if (row_matches(k_rows[i], obj, t)) {
            lv_theme_add_style(obj, &g_styles[i], k_rows[i].sel);
            any = true;
        }
    }
    return any;
}

void lv_widgets_theme_ensure(lv_obj_t *obj)
{
    // Objects under another theme are left alone. The initialised check comes first so that the
    // default theme is asked for only once it exists.
    if (!obj || !lv_theme_default_is_inited() || lv_theme_get_from_obj(obj) != lv_theme_default_get())
        return;
    build_styles();
    if (has_widget_style(obj))
        return; /* the theme applied them already */
    Target t = target_of(obj);
    bool any = false;
    // A trial pass that changes nothing, so an object without a matching row keeps its present
    // styles.
    for (size_t i = 0; i < k_row_cnt && !any; i++)
        any = row_matches(k_rows[i], obj, t);
    if (!any)
        return;
    // Must come before the new styles are added, or it would take them away as well.
    if (t != CLASS)
        lv_obj_remove_theme_styles(obj); /* a plain object's card look does not suit these parts */
    lv_widgets_theme_apply(lv_theme_get_from_obj(obj), obj);
}

bool lv_widgets_get_pointer(lv_point_t *p)
{
    lv_indev_t *indev = lv_indev_active();
    if (!indev || !p)
        return false;
    lv_indev_get_point(indev, p);
    return true;
}

uint32_t lv_widgets_anim_duration(const lv_obj_t *obj)
{
    return lv_obj_get_style_anim_duration(obj, LV_PART_MAIN);
}

} /* extern "C" */
