/**
 * @file lv_theme_default.cpp
 * The default theme: applied once to every object when it is initialised, it gives the object the
 * styles of its class, or of the role it plays in a widget made of plain objects (a window's
 * header, a tab view's bar and pages, a menu's header), below every style the application adds.
 *
 * Screens, and plain objects that play no role, get these (sizes for a display of 130 DPI):
 *
 * | Target              | Property                         | Value              |
 * |---------------------|----------------------------------|--------------------|
 * | screen              | bg_color / bg_opa                | 0xF5F5F5 / cover   |
 * | screen              | text_color / text_font           | 0x212121 / normal  |
 * | screen              | pad_row, pad_column              | 10                 |
 * | object (card)       | bg_color / bg_opa                | 0xFFFFFF / cover   |
 * | object (card)       | border_color / width             | 0xE0E0E0 / 2       |
 * | object (card)       | radius                           | 7                  |
 * | object (card)       | pad all / pad_row, pad_column    | 16 / 10            |
 * | object, focus key   | outline primary, width 3, pad 3  |                    |
 * | object, scrollbar   | bg 0xE0E0E0 cover, radius circle, width 5 |           |
 *
 * Disabled controls (button, bar, slider, arc, switch, checkbox, text area, drop-down, roller) are faded: each of
 * their colours is drawn half-way to light grey (a colour filter).
 *
 * Every widget class and role has its rows in k_rows below, one per selector and property. The
 * sizes the classes start with are their default sizes (set in each class): button, checkbox,
 * label, image, line, list button: content size; bar, slider: 260 x 13; arc: 130 x 130;
 * switch: 52 x 30; led: 26 x 26; list: 260 x 260; window: 100 % x 100 %.
 */
#include "lv_theme_default.h"
#include "../../core/lv_obj_private.h"
#include "../../display/lv_display_private.h"
#include "../../font/lv_font.h"
#include "../../misc/lv_style_private.h"
#include "../../font/lv_symbol_def.h"
#include "../../widgets/arc/lv_arc.h"
#include "../../widgets/bar/lv_bar.h"
#include "../../widgets/button/lv_button.h"
#include "../../widgets/buttonmatrix/lv_buttonmatrix.h"
#include "../../widgets/chart/lv_chart.h"
#include "../../widgets/checkbox/lv_checkbox.h"
#include "../../widgets/dropdown/lv_dropdown.h"
#include "../../widgets/keyboard/lv_keyboard.h"
#include "../../widgets/led/lv_led.h"
#include "../../widgets/list/lv_list.h"
#include "../../widgets/menu/lv_menu.h"
#include "../../widgets/roller/lv_roller.h"
#include "../../widgets/scale/lv_scale.h"
#include "../../widgets/slider/lv_slider.h"
#include "../../widgets/switch/lv_switch.h"
#include "../../widgets/table/lv_table.h"
#include "../../widgets/tabview/lv_tabview.h"
#include "../../widgets/textarea/lv_textarea.h"
#include "../../widgets/tileview/lv_tileview.h"
#include "../../widgets/win/lv_win.h"

#include <vector>

namespace
{

constexpr int32_t PRIMARY = LV_THEME_DEFAULT_COLOR_PRIMARY;
constexpr int32_t PRIMARY_DARK = 0x1976D2;
constexpr int32_t PRIMARY_DARKER = 0x1565C0;
constexpr int32_t GREY = LV_THEME_DEFAULT_COLOR_GREY;
constexpr int32_t GREY_LIGHT = 0xEEEEEE;
constexpr int32_t GREY_MID = 0xBDBDBD;
constexpr int32_t GREY_DARK = 0x9E9E9E;
constexpr int32_t WHITE = 0xFFFFFF;
constexpr int32_t CARD = LV_THEME_DEFAULT_COLOR_CARD;
constexpr int32_t SCR = LV_THEME_DEFAULT_COLOR_SCR;
constexpr int32_t LIGHT = LV_THEME_DEFAULT_COLOR_SCR;
constexpr int32_t TEXT = LV_THEME_DEFAULT_COLOR_TEXT;
constexpr int32_t TEXT_MUTED = 0x757575;
constexpr int32_t CIRCLE = LV_RADIUS_CIRCLE;
constexpr uint8_t FOLLOWS_PRIMARY = 1;
/* Values of the rows of pointer properties: indices into k_ptr_values. */
constexpr int32_t GREY_FILTER = 0;
constexpr int32_t CHECK_MARK = 1;
constexpr int32_t FADED = LV_OPA_50;

/* The disabled look: every colour of the part half-way to light grey. */
lv_color_t grey_filter_cb(const lv_color_filter_dsc_t *, lv_color_t color, lv_opa_t opa)
{
    return lv_color_mix(lv_color_hex(GREY), color, opa);
}
const lv_color_filter_dsc_t k_grey_filter = {grey_filter_cb, nullptr};
const void *const k_ptr_values[] = {&k_grey_filter, LV_SYMBOL_OK};

/* Keys of the rows for parts that widgets build from plain objects and buttons; never the class of
 * a real object. */
constexpr lv_obj_class_t role(const char *name)
{
    return lv_obj_class_t{.base_class = &lv_obj_class, .name = name};
}
const lv_obj_class_t k_role_win_header = role("window header");
const lv_obj_class_t k_role_win_content = role("window content");
const lv_obj_class_t k_role_tab_bar = role("tab bar");
const lv_obj_class_t k_role_tab_button = role("tab button");
const lv_obj_class_t k_role_tab_content = role("tab content");
const lv_obj_class_t k_role_tab_page = role("tab page");
const lv_obj_class_t k_role_menu_header = role("menu header");
const lv_obj_class_t k_role_menu_back = role("menu back button");
const lv_obj_class_t k_role_menu_main = role("menu main area");
const lv_obj_class_t k_role_menu_storage = role("menu page storage");

/* clang-format off */
const lv_theme_default_row_t k_rows[] = {
    /* button: primary with a soft grey shadow below, pressed and checked darker, disabled grey */
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_RADIUS, 10},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 16},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 16},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 10},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 10},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 4},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 4},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_TEXT_COLOR, WHITE},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_SHADOW_COLOR, GREY_DARK},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_SHADOW_WIDTH, 2},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_SHADOW_OFFSET_Y, 2},
    {&lv_button_class, LV_PART_MAIN, LV_STYLE_SHADOW_OPA, LV_OPA_50},
    {&lv_button_class, LV_PART_MAIN | LV_STATE_PRESSED, LV_STYLE_BG_COLOR, PRIMARY_DARK},
    {&lv_button_class, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_BG_COLOR, PRIMARY_DARKER},
    {&lv_button_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_BG_COLOR, GREY},
    {&lv_button_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_TEXT_COLOR, GREY_DARK},
    {&lv_button_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_button_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    /* bar and slider: a faint primary track, a primary indicator, a primary round knob */
    {&lv_bar_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_bar_class, LV_PART_MAIN, LV_STYLE_BG_OPA, 51},
    {&lv_bar_class, LV_PART_MAIN, LV_STYLE_RADIUS, CIRCLE},
    {&lv_bar_class, LV_PART_MAIN, LV_STYLE_ANIM_DURATION, 200},
    {&lv_bar_class, LV_PART_INDICATOR, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_bar_class, LV_PART_INDICATOR, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_bar_class, LV_PART_INDICATOR, LV_STYLE_RADIUS, CIRCLE},
    {&lv_bar_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_bar_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    {&lv_bar_class, LV_PART_INDICATOR | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_bar_class, LV_PART_INDICATOR | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    {&lv_slider_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_slider_class, LV_PART_MAIN, LV_STYLE_BG_OPA, 51},
    {&lv_slider_class, LV_PART_MAIN, LV_STYLE_RADIUS, CIRCLE},
    {&lv_slider_class, LV_PART_MAIN, LV_STYLE_ANIM_DURATION, 200},
    {&lv_slider_class, LV_PART_INDICATOR, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_slider_class, LV_PART_INDICATOR, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_slider_class, LV_PART_INDICATOR, LV_STYLE_RADIUS, CIRCLE},
    {&lv_slider_class, LV_PART_KNOB, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_slider_class, LV_PART_KNOB, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_slider_class, LV_PART_KNOB, LV_STYLE_RADIUS, CIRCLE},
    {&lv_slider_class, LV_PART_KNOB, LV_STYLE_PAD_LEFT, 5},
    {&lv_slider_class, LV_PART_KNOB, LV_STYLE_PAD_RIGHT, 5},
    {&lv_slider_class, LV_PART_KNOB, LV_STYLE_PAD_TOP, 5},
    {&lv_slider_class, LV_PART_KNOB, LV_STYLE_PAD_BOTTOM, 5},
    {&lv_slider_class, LV_PART_KNOB | LV_STATE_PRESSED, LV_STYLE_BG_COLOR, PRIMARY_DARK},
    {&lv_slider_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_slider_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    {&lv_slider_class, LV_PART_INDICATOR | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_slider_class, LV_PART_INDICATOR | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    {&lv_slider_class, LV_PART_KNOB | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_slider_class, LV_PART_KNOB | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    /* arc: grey track and primary indicator, 12 px with rounded ends */
    {&lv_arc_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_TRANSP},
    {&lv_arc_class, LV_PART_MAIN, LV_STYLE_ARC_COLOR, GREY},
    {&lv_arc_class, LV_PART_MAIN, LV_STYLE_ARC_WIDTH, 12},
    {&lv_arc_class, LV_PART_MAIN, LV_STYLE_ARC_ROUNDED, 1},
    {&lv_arc_class, LV_PART_INDICATOR, LV_STYLE_ARC_COLOR, PRIMARY},
    {&lv_arc_class, LV_PART_INDICATOR, LV_STYLE_ARC_WIDTH, 12},
    {&lv_arc_class, LV_PART_INDICATOR, LV_STYLE_ARC_ROUNDED, 1},
    {&lv_arc_class, LV_PART_KNOB, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_arc_class, LV_PART_KNOB, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_arc_class, LV_PART_KNOB, LV_STYLE_BORDER_COLOR, WHITE},
    {&lv_arc_class, LV_PART_KNOB, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_arc_class, LV_PART_KNOB, LV_STYLE_RADIUS, CIRCLE},
    {&lv_arc_class, LV_PART_KNOB, LV_STYLE_PAD_LEFT, 4},
    {&lv_arc_class, LV_PART_KNOB, LV_STYLE_PAD_RIGHT, 4},
    {&lv_arc_class, LV_PART_KNOB, LV_STYLE_PAD_TOP, 4},
    {&lv_arc_class, LV_PART_KNOB, LV_STYLE_PAD_BOTTOM, 4},
    {&lv_arc_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_arc_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    {&lv_arc_class, LV_PART_INDICATOR | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_arc_class, LV_PART_INDICATOR | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    {&lv_arc_class, LV_PART_KNOB | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_arc_class, LV_PART_KNOB | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    /* switch: grey track, primary when checked, white knob */
    {&lv_switch_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, GREY},
    {&lv_switch_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_switch_class, LV_PART_MAIN, LV_STYLE_RADIUS, CIRCLE},
    {&lv_switch_class, LV_PART_MAIN, LV_STYLE_ANIM_DURATION, 200},
    {&lv_switch_class, LV_PART_INDICATOR | LV_STATE_CHECKED, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_switch_class, LV_PART_INDICATOR | LV_STATE_CHECKED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_switch_class, LV_PART_INDICATOR, LV_STYLE_RADIUS, CIRCLE},
    {&lv_switch_class, LV_PART_KNOB, LV_STYLE_BG_COLOR, WHITE},
    {&lv_switch_class, LV_PART_KNOB, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_switch_class, LV_PART_KNOB, LV_STYLE_RADIUS, CIRCLE},
    {&lv_switch_class, LV_PART_KNOB, LV_STYLE_PAD_LEFT, -3},
    {&lv_switch_class, LV_PART_KNOB, LV_STYLE_PAD_RIGHT, -3},
    {&lv_switch_class, LV_PART_KNOB, LV_STYLE_PAD_TOP, -3},
    {&lv_switch_class, LV_PART_KNOB, LV_STYLE_PAD_BOTTOM, -3},
    {&lv_switch_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_switch_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    {&lv_switch_class, LV_PART_INDICATOR | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_switch_class, LV_PART_INDICATOR | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    {&lv_switch_class, LV_PART_KNOB | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_switch_class, LV_PART_KNOB | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    /* checkbox: a white box with a primary border, filled when checked */
    {&lv_checkbox_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 8},
    {&lv_checkbox_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 8},
    {&lv_checkbox_class, LV_PART_INDICATOR, LV_STYLE_BG_COLOR, WHITE},
    {&lv_checkbox_class, LV_PART_INDICATOR, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_checkbox_class, LV_PART_INDICATOR, LV_STYLE_BORDER_COLOR, PRIMARY},
    {&lv_checkbox_class, LV_PART_INDICATOR, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_checkbox_class, LV_PART_INDICATOR, LV_STYLE_RADIUS, 3},
    {&lv_checkbox_class, LV_PART_INDICATOR, LV_STYLE_PAD_LEFT, 2},
    {&lv_checkbox_class, LV_PART_INDICATOR, LV_STYLE_PAD_RIGHT, 2},
    {&lv_checkbox_class, LV_PART_INDICATOR, LV_STYLE_PAD_TOP, 2},
    {&lv_checkbox_class, LV_PART_INDICATOR, LV_STYLE_PAD_BOTTOM, 2},
    {&lv_checkbox_class, LV_PART_INDICATOR | LV_STATE_CHECKED, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_checkbox_class, LV_PART_INDICATOR | LV_STATE_CHECKED, LV_STYLE_TEXT_COLOR, WHITE},
    {&lv_checkbox_class, LV_PART_INDICATOR | LV_STATE_CHECKED, LV_STYLE_BG_IMAGE_SRC, CHECK_MARK},
    {&lv_checkbox_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_checkbox_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    {&lv_checkbox_class, LV_PART_INDICATOR | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_checkbox_class, LV_PART_INDICATOR | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    /* LED: a primary disc with a glow */
    {&lv_led_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_led_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_led_class, LV_PART_MAIN, LV_STYLE_RADIUS, CIRCLE},
    {&lv_led_class, LV_PART_MAIN, LV_STYLE_SHADOW_WIDTH, 10},
    {&lv_led_class, LV_PART_MAIN, LV_STYLE_SHADOW_OPA, LV_OPA_COVER},
    {&lv_led_class, LV_PART_MAIN, LV_STYLE_SHADOW_SPREAD, 3},
    /* list: a card with clipped corners; white rows with grey lines below them, grey section bands */
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, WHITE},
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_RADIUS, 7},
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_CLIP_CORNER, 1},
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 16},
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 16},
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 0},
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 0},
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 0},
    {&lv_list_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 0},
    /* ... scrolled with the theme's scrollbar, as cards are */
    {&lv_list_class, LV_PART_SCROLLBAR, LV_STYLE_BG_COLOR, GREY},
    {&lv_list_class, LV_PART_SCROLLBAR, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_list_class, LV_PART_SCROLLBAR, LV_STYLE_RADIUS, CIRCLE},
    {&lv_list_class, LV_PART_SCROLLBAR, LV_STYLE_WIDTH, 5},
    {&lv_list_class, LV_PART_SCROLLBAR, LV_STYLE_PAD_TOP, 7},
    {&lv_list_class, LV_PART_SCROLLBAR, LV_STYLE_PAD_BOTTOM, 7},
    {&lv_list_class, LV_PART_SCROLLBAR, LV_STYLE_PAD_LEFT, 7},
    {&lv_list_class, LV_PART_SCROLLBAR, LV_STYLE_PAD_RIGHT, 7},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, WHITE},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 1},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_BORDER_SIDE, LV_BORDER_SIDE_BOTTOM},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_RADIUS, 0},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 10},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 10},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 10},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 10},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 0},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 10},
    {&lv_list_button_class, LV_PART_MAIN, LV_STYLE_TEXT_COLOR, TEXT},
    {&lv_list_button_class, LV_PART_MAIN | LV_STATE_PRESSED, LV_STYLE_BG_COLOR, GREY},
    /* the band reaches over the list's side padding without moving the layout */
    {&lv_list_text_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, GREY},
    {&lv_list_text_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_list_text_class, LV_PART_MAIN, LV_STYLE_TRANSFORM_WIDTH, 16},
    {&lv_list_text_class, LV_PART_MAIN, LV_STYLE_TEXT_COLOR, TEXT},
    /* window: no background of its own and clipped corners; grey header, light content */
    {&lv_win_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_TRANSP},
    {&lv_win_class, LV_PART_MAIN, LV_STYLE_CLIP_CORNER, 1},
    {&lv_win_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 0},
    {&lv_win_class, LV_PART_MAIN, LV_STYLE_RADIUS, 0},
    {&lv_win_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 0},
    {&lv_win_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 0},
    {&lv_win_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 0},
    {&lv_win_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 0},
    {&lv_win_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 0},
    {&lv_win_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 0},
    {&k_role_win_header, LV_PART_MAIN, LV_STYLE_BG_COLOR, GREY},
    {&k_role_win_header, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&k_role_win_header, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 0},
    {&k_role_win_header, LV_PART_MAIN, LV_STYLE_RADIUS, 0},
    {&k_role_win_header, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 5},
    {&k_role_win_header, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 5},
    {&k_role_win_header, LV_PART_MAIN, LV_STYLE_PAD_TOP, 5},
    {&k_role_win_header, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 5},
    {&k_role_win_header, LV_PART_MAIN, LV_STYLE_PAD_ROW, 5},
    {&k_role_win_header, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 5},
    {&k_role_win_content, LV_PART_MAIN, LV_STYLE_BG_COLOR, LIGHT},
    {&k_role_win_content, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&k_role_win_content, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 0},
    {&k_role_win_content, LV_PART_MAIN, LV_STYLE_RADIUS, 0},
    {&k_role_win_content, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 16},
    {&k_role_win_content, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 16},
    {&k_role_win_content, LV_PART_MAIN, LV_STYLE_PAD_TOP, 16},
    {&k_role_win_content, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 16},
    {&k_role_win_content, LV_PART_MAIN, LV_STYLE_PAD_ROW, 16},
    {&k_role_win_content, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 16},
    /* chart: a card with grey division lines, 2 px series lines, 8 px round point markers */
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_RADIUS, 10},
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 10},
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 10},
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 10},
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 10},
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 4},
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_LINE_COLOR, GREY},
    {&lv_chart_class, LV_PART_MAIN, LV_STYLE_LINE_WIDTH, 1},
    {&lv_chart_class, LV_PART_ITEMS, LV_STYLE_LINE_WIDTH, 2},
    {&lv_chart_class, LV_PART_ITEMS, LV_STYLE_PAD_COLUMN, 2},
    {&lv_chart_class, LV_PART_ITEMS, LV_STYLE_RADIUS, 0},
    {&lv_chart_class, LV_PART_INDICATOR, LV_STYLE_WIDTH, 8},
    {&lv_chart_class, LV_PART_INDICATOR, LV_STYLE_HEIGHT, 8},
    {&lv_chart_class, LV_PART_INDICATOR, LV_STYLE_RADIUS, LV_RADIUS_CIRCLE},
    {&lv_chart_class, LV_PART_CURSOR, LV_STYLE_LINE_WIDTH, 1},
    /* scale: text colour, major ticks 10 px long, minor 5 px, both 2 px wide */
    {&lv_scale_class, LV_PART_MAIN, LV_STYLE_LINE_COLOR, TEXT},
    {&lv_scale_class, LV_PART_MAIN, LV_STYLE_LINE_WIDTH, 2},
    {&lv_scale_class, LV_PART_MAIN, LV_STYLE_ARC_COLOR, TEXT},
    {&lv_scale_class, LV_PART_MAIN, LV_STYLE_ARC_WIDTH, 2},
    {&lv_scale_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 4},
    {&lv_scale_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 4},
    {&lv_scale_class, LV_PART_INDICATOR, LV_STYLE_LENGTH, 10},
    {&lv_scale_class, LV_PART_INDICATOR, LV_STYLE_LINE_COLOR, TEXT},
    {&lv_scale_class, LV_PART_INDICATOR, LV_STYLE_LINE_WIDTH, 2},
    {&lv_scale_class, LV_PART_INDICATOR, LV_STYLE_TEXT_COLOR, TEXT},
    {&lv_scale_class, LV_PART_ITEMS, LV_STYLE_LENGTH, 5},
    {&lv_scale_class, LV_PART_ITEMS, LV_STYLE_LINE_COLOR, TEXT},
    {&lv_scale_class, LV_PART_ITEMS, LV_STYLE_LINE_WIDTH, 2},
    /* drop-down: a card with the selected text; its list is a card whose chosen row is primary */
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_RADIUS, 7},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 10},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 10},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 10},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 10},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 10},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 10},
    {&lv_dropdown_class, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_BORDER_COLOR, PRIMARY},
    {&lv_dropdown_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_dropdown_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_RADIUS, 7},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_CLIP_CORNER, 1},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 16},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 16},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 16},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 16},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 10},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 10},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_TEXT_COLOR, TEXT},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_TEXT_LINE_SPACE, 16},
    {&lv_dropdownlist_class, LV_PART_SELECTED, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_dropdownlist_class, LV_PART_SELECTED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_dropdownlist_class, LV_PART_SELECTED, LV_STYLE_TEXT_COLOR, CARD},
    /* roller: a card; the middle row is primary with white text; turning takes 200 ms */
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_RADIUS, 7},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 16},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 16},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 16},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 16},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 10},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 10},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_TEXT_LINE_SPACE, 16},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_ANIM_DURATION, 200},
    {&lv_roller_class, LV_PART_SELECTED, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_roller_class, LV_PART_SELECTED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_roller_class, LV_PART_SELECTED, LV_STYLE_TEXT_COLOR, CARD},
    {&lv_roller_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_roller_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    {&lv_roller_class, LV_PART_SELECTED | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_roller_class, LV_PART_SELECTED | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
    /* table: white cells with grey lines between them */
    {&lv_table_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_table_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_table_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_table_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_table_class, LV_PART_MAIN, LV_STYLE_RADIUS, 6},
    {&lv_table_class, LV_PART_ITEMS, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_table_class, LV_PART_ITEMS, LV_STYLE_BORDER_WIDTH, 1},
    {&lv_table_class, LV_PART_ITEMS, LV_STYLE_BORDER_SIDE, LV_BORDER_SIDE_FULL | LV_BORDER_SIDE_INTERNAL},
    {&lv_table_class, LV_PART_ITEMS, LV_STYLE_PAD_TOP, 8},
    {&lv_table_class, LV_PART_ITEMS, LV_STYLE_PAD_BOTTOM, 8},
    {&lv_table_class, LV_PART_ITEMS, LV_STYLE_PAD_LEFT, 10},
    {&lv_table_class, LV_PART_ITEMS, LV_STYLE_PAD_RIGHT, 10},
    {&lv_table_class, LV_PART_ITEMS, LV_STYLE_TEXT_COLOR, TEXT},
    /* tile view and its tiles: the screen colour, no border or padding; paging takes 300 ms */
    {&lv_tileview_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, SCR},
    {&lv_tileview_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_tileview_class, LV_PART_MAIN, LV_STYLE_ANIM_DURATION, 300},
    /* tab view: bar of white buttons, the active one tinted in primary with a primary bottom line; padded pages */
    {&lv_tabview_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, SCR},
    {&lv_tabview_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_tabview_class, LV_PART_MAIN, LV_STYLE_ANIM_DURATION, 300},
    {&k_role_tab_bar, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&k_role_tab_bar, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&k_role_tab_button, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_TRANSP},
    {&k_role_tab_button, LV_PART_MAIN, LV_STYLE_TEXT_COLOR, TEXT},
    {&k_role_tab_button, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_BG_COLOR, PRIMARY, FOLLOWS_PRIMARY},
    {&k_role_tab_button, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_BG_OPA, 51},
    {&k_role_tab_button, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_TEXT_COLOR, PRIMARY, FOLLOWS_PRIMARY},
    {&k_role_tab_button, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_BORDER_COLOR, PRIMARY, FOLLOWS_PRIMARY},
    {&k_role_tab_button, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_BORDER_WIDTH, 4},
    {&k_role_tab_button, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_BORDER_SIDE, LV_BORDER_SIDE_BOTTOM},
    /* the label stays centred over the bottom line */
    {&k_role_tab_button, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_PAD_TOP, 4},
    {&k_role_tab_button, LV_PART_MAIN | LV_STATE_PRESSED, LV_STYLE_BG_COLOR, GREY},
    {&k_role_tab_button, LV_PART_MAIN | LV_STATE_PRESSED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&k_role_tab_page, LV_PART_MAIN, LV_STYLE_PAD_TOP, 16},
    {&k_role_tab_page, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 16},
    {&k_role_tab_page, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 16},
    {&k_role_tab_page, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 16},
    {&k_role_tab_page, LV_PART_MAIN, LV_STYLE_PAD_ROW, 16},
    {&k_role_tab_page, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 16},
    /* menu: a white card with clipped corners; a bare header with a see-through back button, bare pages,
     * padded rows */
    {&lv_menu_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_menu_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_menu_class, LV_PART_MAIN, LV_STYLE_CLIP_CORNER, 1},
    {&k_role_menu_header, LV_PART_MAIN, LV_STYLE_PAD_TOP, 5},
    {&k_role_menu_header, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 5},
    {&k_role_menu_header, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 10},
    {&k_role_menu_header, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 10},
    {&k_role_menu_header, LV_PART_MAIN, LV_STYLE_PAD_ROW, 10},
    {&k_role_menu_header, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 10},
    {&k_role_menu_back, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_TRANSP},
    {&k_role_menu_back, LV_PART_MAIN, LV_STYLE_TEXT_COLOR, TEXT},
    {&k_role_menu_back, LV_PART_MAIN, LV_STYLE_RADIUS, 10},
    {&k_role_menu_back, LV_PART_MAIN, LV_STYLE_PAD_TOP, 5},
    {&k_role_menu_back, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 5},
    {&k_role_menu_back, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 5},
    {&k_role_menu_back, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 5},
    {&k_role_menu_back, LV_PART_MAIN | LV_STATE_PRESSED, LV_STYLE_BG_COLOR, GREY},
    {&k_role_menu_back, LV_PART_MAIN | LV_STATE_PRESSED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_menu_cont_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 10},
    {&lv_menu_cont_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 10},
    {&lv_menu_cont_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 10},
    {&lv_menu_cont_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 10},
    {&lv_menu_cont_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 10},
    {&lv_menu_cont_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 10},
    /* button matrix: a card of grey keys; checked keys take the theme's primary colour */
    {&lv_buttonmatrix_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_buttonmatrix_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_buttonmatrix_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_buttonmatrix_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_buttonmatrix_class, LV_PART_MAIN, LV_STYLE_RADIUS, 7},
    {&lv_buttonmatrix_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 16},
    {&lv_buttonmatrix_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 16},
    {&lv_buttonmatrix_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 16},
    {&lv_buttonmatrix_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 16},
    {&lv_buttonmatrix_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 10},
    {&lv_buttonmatrix_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 10},
    {&lv_buttonmatrix_class, LV_PART_ITEMS, LV_STYLE_BG_COLOR, GREY},
    {&lv_buttonmatrix_class, LV_PART_ITEMS, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_buttonmatrix_class, LV_PART_ITEMS, LV_STYLE_TEXT_COLOR, TEXT},
    {&lv_buttonmatrix_class, LV_PART_ITEMS, LV_STYLE_RADIUS, 10},
    {&lv_buttonmatrix_class, LV_PART_ITEMS, LV_STYLE_SHADOW_COLOR, GREY_DARK},
    {&lv_buttonmatrix_class, LV_PART_ITEMS, LV_STYLE_SHADOW_WIDTH, 2},
    {&lv_buttonmatrix_class, LV_PART_ITEMS, LV_STYLE_SHADOW_OFFSET_Y, 3},
    {&lv_buttonmatrix_class, LV_PART_ITEMS, LV_STYLE_SHADOW_OPA, LV_OPA_50},
    {&lv_buttonmatrix_class, LV_PART_ITEMS | LV_STATE_PRESSED, LV_STYLE_BG_COLOR, GREY_MID},
    {&lv_buttonmatrix_class, LV_PART_ITEMS | LV_STATE_CHECKED, LV_STYLE_BG_COLOR, PRIMARY, FOLLOWS_PRIMARY},
    {&lv_buttonmatrix_class, LV_PART_ITEMS | LV_STATE_CHECKED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_buttonmatrix_class, LV_PART_ITEMS | LV_STATE_CHECKED, LV_STYLE_TEXT_COLOR, WHITE},
    {&lv_buttonmatrix_class, LV_PART_ITEMS | LV_STATE_DISABLED, LV_STYLE_BG_COLOR, GREY_LIGHT},
    {&lv_buttonmatrix_class, LV_PART_ITEMS | LV_STATE_DISABLED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_buttonmatrix_class, LV_PART_ITEMS | LV_STATE_DISABLED, LV_STYLE_TEXT_COLOR, GREY_DARK},
    /* keyboard: white keys on the screen's light grey, command keys grey, the pressed key in the theme's primary colour */
    {&lv_keyboard_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, LIGHT},
    {&lv_keyboard_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_keyboard_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_keyboard_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 0},
    {&lv_keyboard_class, LV_PART_MAIN, LV_STYLE_RADIUS, 0},
    {&lv_keyboard_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 5},
    {&lv_keyboard_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 5},
    {&lv_keyboard_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 5},
    {&lv_keyboard_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 5},
    {&lv_keyboard_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 5},
    {&lv_keyboard_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 5},
    {&lv_keyboard_class, LV_PART_ITEMS, LV_STYLE_BG_COLOR, WHITE},
    {&lv_keyboard_class, LV_PART_ITEMS, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_keyboard_class, LV_PART_ITEMS, LV_STYLE_TEXT_COLOR, TEXT},
    {&lv_keyboard_class, LV_PART_ITEMS, LV_STYLE_RADIUS, 7},
    {&lv_keyboard_class, LV_PART_ITEMS | LV_STATE_CHECKED, LV_STYLE_BG_COLOR, GREY_MID},
    {&lv_keyboard_class, LV_PART_ITEMS | LV_STATE_CHECKED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_keyboard_class, LV_PART_ITEMS | LV_STATE_CHECKED, LV_STYLE_TEXT_COLOR, TEXT},
    {&lv_keyboard_class, LV_PART_ITEMS | LV_STATE_PRESSED, LV_STYLE_BG_COLOR, PRIMARY, FOLLOWS_PRIMARY},
    {&lv_keyboard_class, LV_PART_ITEMS | LV_STATE_PRESSED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_keyboard_class, LV_PART_ITEMS | LV_STATE_PRESSED, LV_STYLE_TEXT_COLOR, WHITE},
    {&lv_keyboard_class, LV_PART_ITEMS | LV_STATE_DISABLED, LV_STYLE_BG_COLOR, GREY_LIGHT},
    {&lv_keyboard_class, LV_PART_ITEMS | LV_STATE_DISABLED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_keyboard_class, LV_PART_ITEMS | LV_STATE_DISABLED, LV_STYLE_TEXT_COLOR, GREY_DARK},
    /* text area: a card with a 2 px blinking cursor when focused, outlined in the theme's primary colour
     * when focused by keys */
    {&lv_textarea_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_textarea_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_textarea_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_textarea_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_textarea_class, LV_PART_MAIN, LV_STYLE_RADIUS, 7},
    {&lv_textarea_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 10},
    {&lv_textarea_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 10},
    {&lv_textarea_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 10},
    {&lv_textarea_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 10},
    {&lv_textarea_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 10},
    {&lv_textarea_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 10},
    {&lv_textarea_class, LV_PART_MAIN | LV_STATE_FOCUS_KEY, LV_STYLE_OUTLINE_COLOR, PRIMARY, FOLLOWS_PRIMARY},
    {&lv_textarea_class, LV_PART_MAIN | LV_STATE_FOCUS_KEY, LV_STYLE_OUTLINE_WIDTH, 3},
    {&lv_textarea_class, LV_PART_MAIN | LV_STATE_FOCUS_KEY, LV_STYLE_OUTLINE_PAD, 3},
    {&lv_textarea_class, LV_PART_MAIN | LV_STATE_FOCUS_KEY, LV_STYLE_OUTLINE_OPA, LV_OPA_50},
    {&lv_textarea_class, LV_PART_CURSOR, LV_STYLE_BORDER_COLOR, TEXT},
    {&lv_textarea_class, LV_PART_CURSOR, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_textarea_class, LV_PART_CURSOR, LV_STYLE_BORDER_SIDE, LV_BORDER_SIDE_LEFT},
    {&lv_textarea_class, LV_PART_CURSOR, LV_STYLE_PAD_LEFT, -1},
    {&lv_textarea_class, LV_PART_CURSOR, LV_STYLE_ANIM_DURATION, 500},
    {&lv_textarea_class, LV_PART_TEXTAREA_PLACEHOLDER, LV_STYLE_TEXT_COLOR, GREY_DARK},
    {&lv_textarea_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_DSC, GREY_FILTER},
    {&lv_textarea_class, LV_PART_MAIN | LV_STATE_DISABLED, LV_STYLE_COLOR_FILTER_OPA, FADED},
};
/* clang-format on */

constexpr size_t k_row_cnt = sizeof(k_rows) / sizeof(k_rows[0]);

struct Styles {
    lv_style_t scr;
    lv_style_t card;
    lv_style_t outline_primary;
    lv_style_t scrollbar;
};

/* One style per (key, selector) of k_rows, in the order of the table. */
struct Group {
    const lv_obj_class_t *key;
    lv_style_selector_t sel;
    lv_style_t style;
    bool follows_primary;
};

bool g_inited = false;
lv_theme_t g_theme;
Styles g_styles;
/* Kept for the whole process: every object of a class shares its group styles. */
std::vector<Group> *g_groups = nullptr;

bool is_color(lv_style_prop_t p)
{
    return p == LV_STYLE_BG_COLOR || p == LV_STYLE_BORDER_COLOR || p == LV_STYLE_LINE_COLOR ||
           p == LV_STYLE_TEXT_COLOR || p == LV_STYLE_OUTLINE_COLOR || p == LV_STYLE_SHADOW_COLOR ||
           p == LV_STYLE_ARC_COLOR;
}

lv_style_value_t row_value(const lv_theme_default_row_t &r, lv_color_t primary)
{
    lv_style_value_t v;
    if (r.prop == LV_STYLE_COLOR_FILTER_DSC || r.prop == LV_STYLE_BG_IMAGE_SRC)
        v.ptr = k_ptr_values[r.value];
    else if (r.follows_primary)
        v.color = primary;
    else if (is_color(r.prop))
        v.color = lv_color_hex((uint32_t)r.value);
    else
        v.num = r.value;
    return v;
}

std::vector<Group> &groups()
{
    if (g_groups)
        return *g_groups;
    std::vector<Group> &gs = *new std::vector<Group>();
    gs.reserve(k_row_cnt);
    for (const lv_theme_default_row_t &r : k_rows) {
        Group *g = nullptr;
        for (Group &x : gs)
            if (x.key == r.cls && x.sel == r.selector)
                g = &x;
        if (!g) {
            gs.push_back(Group{r.cls, r.selector, {}, false});
            g = &gs.back();
            lv_style_init(&g->style);
        }
        g->follows_primary = g->follows_primary || r.follows_primary;
        lv_style_set_prop(&g->style, r.prop, row_value(r, lv_color_hex(PRIMARY)));
    }
    g_groups = &gs;
    return gs;
}

/* The accents of the rows that follow it take the theme's primary colour. */
void set_primary(lv_color_t c)
{
    for (Group &g : groups()) {
        if (!g.follows_primary)
            continue;
        for (const lv_theme_default_row_t &r : k_rows)
            if (r.follows_primary && r.cls == g.key && r.selector == g.sel)
                lv_style_set_prop(&g.style, r.prop, row_value(r, c));
        lv_obj_report_style_change(&g.style);
    }
}

bool is_plain(const lv_obj_t *obj)
{
    return lv_obj_check_type(obj, &lv_obj_class);
}

/* The role obj plays in the widget that built it, nullptr when none. It is decided while the
 * widget is still building it, so a part the widget has not stored yet is told by its order. */
const lv_obj_class_t *role_of(lv_obj_t *obj)
{
    lv_obj_t *par = obj->parent;
    lv_obj_t *gp = par ? par->parent : nullptr;
    if (par && is_plain(obj)) {
        if (lv_obj_check_type(par, &lv_win_class))
            return lv_obj_get_index(obj) == 0 ? &k_role_win_header : &k_role_win_content;
        if (lv_obj_check_type(par, &lv_tabview_class)) {
            lv_obj_t *bar = lv_tabview_get_tab_bar(par);
            return obj == bar || (!bar && !lv_tabview_get_content(par)) ? &k_role_tab_bar : &k_role_tab_content;
        }
        if (lv_obj_check_type(par, &lv_menu_class)) {
            static const lv_obj_class_t *const by_index[] = {&k_role_menu_header, &k_role_menu_main,
                                                             &k_role_menu_storage};
            int32_t i = lv_obj_get_index(obj);
            return i >= 0 && i < 3 ? by_index[i] : nullptr;
        }
        if (gp && lv_obj_check_type(gp, &lv_tabview_class) && par == lv_tabview_get_content(gp))
            return &k_role_tab_page;
    }
    if (gp && lv_obj_check_type(obj, &lv_button_class)) {
        if (lv_obj_check_type(gp, &lv_tabview_class) && par == lv_tabview_get_tab_bar(gp))
            return &k_role_tab_button;
        if (lv_obj_check_type(gp, &lv_menu_class) && par == lv_menu_get_main_header(gp))
            return &k_role_menu_back;
    }
    return nullptr;
}

bool add_rows(lv_obj_t *obj, const lv_obj_class_t *key)
{
    bool any = false;
    for (Group &g : groups()) {
        if (g.key == key) {
            lv_theme_add_style(obj, &g.style, g.sel);
            any = true;
        }
    }
    return any;
}

void init_styles(const lv_font_t *font)
{
    lv_style_t *s = &g_styles.scr;
    lv_style_reset(s);
    lv_style_set_bg_color(s, lv_color_hex(LV_THEME_DEFAULT_COLOR_SCR));
    lv_style_set_bg_opa(s, LV_OPA_COVER);
    lv_style_set_text_color(s, lv_color_hex(LV_THEME_DEFAULT_COLOR_TEXT));
    if (font)
        lv_style_set_text_font(s, font);
    /* items of a flex screen keep the cards' gap */
    lv_style_set_pad_row(s, 10);
    lv_style_set_pad_column(s, 10);

    s = &g_styles.card;
    lv_style_reset(s);
    lv_style_set_bg_color(s, lv_color_hex(LV_THEME_DEFAULT_COLOR_CARD));
    lv_style_set_bg_opa(s, LV_OPA_COVER);
    lv_style_set_border_color(s, lv_color_hex(LV_THEME_DEFAULT_COLOR_GREY));
    lv_style_set_border_width(s, 2);
    lv_style_set_radius(s, 7);
    lv_style_set_pad_all(s, 16);
    lv_style_set_pad_gap(s, 10);

    s = &g_styles.outline_primary;
    lv_style_reset(s);
    lv_style_set_outline_color(s, g_theme.color_primary);
    lv_style_set_outline_width(s, 3);
    lv_style_set_outline_pad(s, 3);
    lv_style_set_outline_opa(s, LV_OPA_50);

    s = &g_styles.scrollbar;
    lv_style_reset(s);
    lv_style_set_bg_color(s, lv_color_hex(LV_THEME_DEFAULT_COLOR_GREY));
    lv_style_set_bg_opa(s, LV_OPA_COVER);
    lv_style_set_radius(s, LV_RADIUS_CIRCLE);
    lv_style_set_width(s, 5);
    lv_style_set_pad_all(s, 7);
}

void apply_cb(lv_theme_t *th, lv_obj_t *obj)
{
    LV_UNUSED(th);
    if (obj->parent == nullptr) {
        lv_theme_add_style(obj, &g_styles.scr, 0);
        lv_theme_add_style(obj, &g_styles.scrollbar, LV_PART_SCROLLBAR);
        return;
    }
    if (const lv_obj_class_t *r = role_of(obj)) {
        if (r != &k_role_menu_storage) {
            add_rows(obj, r);
            return;
        }
    } else if (add_rows(obj, obj->class_p)) {
        return;
    }
    if (is_plain(obj)) {
        lv_theme_add_style(obj, &g_styles.card, 0);
        lv_theme_add_style(obj, &g_styles.outline_primary, LV_STATE_FOCUS_KEY);
        lv_theme_add_style(obj, &g_styles.scrollbar, LV_PART_SCROLLBAR);
    }
}

} // namespace

extern "C" {

lv_theme_t *lv_theme_default_init(lv_display_t *disp, lv_color_t color_primary, lv_color_t color_secondary, bool dark,
                                  const lv_font_t *font)
{
    LV_UNUSED(dark);
    g_theme.apply_cb = apply_cb;
    g_theme.parent = nullptr;
    g_theme.disp = disp;
    g_theme.color_primary = color_primary;
    g_theme.color_secondary = color_secondary;
    g_theme.font_small = font;
    g_theme.font_normal = font;
    g_theme.font_large = font;
    if (!g_inited) {
        lv_style_init(&g_styles.scr);
        lv_style_init(&g_styles.card);
        lv_style_init(&g_styles.outline_primary);
        lv_style_init(&g_styles.scrollbar);
    }
    init_styles(font);
    set_primary(color_primary);
    if (g_inited)
        lv_obj_report_style_change(nullptr);
    g_inited = true;
    return &g_theme;
}

lv_theme_t *lv_theme_default_get(void)
{
    return g_inited ? &g_theme : nullptr;
}

bool lv_theme_default_is_inited(void)
{
    return g_inited;
}

void lv_theme_default_deinit(void)
{
    if (!g_inited)
        return;
    lv_style_reset(&g_styles.scr);
    lv_style_reset(&g_styles.card);
    lv_style_reset(&g_styles.outline_primary);
    lv_style_reset(&g_styles.scrollbar);
    g_inited = false;
}

const lv_theme_default_row_t *lv_theme_default_get_rows(size_t *cnt)
{
    if (cnt)
        *cnt = k_row_cnt;
    return k_rows;
}

} /* extern "C" */
