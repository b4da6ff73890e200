/**
 * @file lv_widgets2_theme.cpp
 * Default-theme look of the chart, scale, drop-down, roller, table, tab view, tile view and menu
 * classes: one row per class, selector and property (colours as 0xRRGGBB). The rows are added as
 * theme styles (below the application's own) right after such an object is created.
 */
#include "lv_widgets2_util.h"
#include "lv_widgets2_theme.h"
#include "../../themes/default/lv_theme_default.h"
#include "../../misc/lv_style_private.h"

#include <vector>

namespace
{

// Turns a constant table of style rows into shared style objects and attaches them to widgets that
// use the default theme. The first call that needs styles walks the table once and merges the rows
// of each class and selector pair into one style; later calls reuse that list. Real widgets are
// matched by their class, while parts built from plain objects are matched by a role key that the
// caller passes in. Objects receive pointers to the shared styles, so the list must neither move
// nor be freed once it is built.
constexpr int32_t PRIMARY = LV_THEME_DEFAULT_COLOR_PRIMARY;
constexpr int32_t GREY = LV_THEME_DEFAULT_COLOR_GREY;
constexpr int32_t TEXT = LV_THEME_DEFAULT_COLOR_TEXT;
constexpr int32_t CARD = LV_THEME_DEFAULT_COLOR_CARD;
constexpr int32_t SCR = LV_THEME_DEFAULT_COLOR_SCR;

// Each table value is either a plain number or a 0xRRGGBB colour; is_color() tells the two apart
// from the property alone, so rows carry no kind of their own.
enum Kind { NUM, COLOR };

// Declared ahead because groups() needs the table, while k_rows is defined further down and refers
// to the role keys that come before it.
const lv_widgets2_theme_row_t *rows(size_t *cnt);

/* One style per (class, selector) pair of the table, built on first use. */
struct Group {
    // Compared by address, both with the class of a real object and with a role key, so a key
    // needs an identity but no behaviour.
    const lv_obj_class_t *cls;
    // Part and state together form the key: the drop-down's main part and its main part when
    // checked are two groups, which lets the checked border colour apply only in that state.
    lv_style_selector_t sel;
    // Objects are given the address of this member, not a copy of it, so a Group must stay where
    // it was first placed.
    lv_style_t style;
};
// Null until groups() has finished building. A plain pointer needs no constructor at start-up and
// no destructor at exit, so the styles stay valid for objects that are torn down late.
std::vector<Group> *g_groups = nullptr;

// Decides which member of the style value groups() fills in. A row that uses a colour property not
// listed here would have its 0xRRGGBB value stored as a plain number, so extend this list before
// adding such a row.
bool is_color(lv_style_prop_t p)
{
    return p == LV_STYLE_BG_COLOR || p == LV_STYLE_BORDER_COLOR || p == LV_STYLE_LINE_COLOR ||
           p == LV_STYLE_TEXT_COLOR || p == LV_STYLE_OUTLINE_COLOR || p == LV_STYLE_SHADOW_COLOR ||
           p == LV_STYLE_ARC_COLOR;
}

// Builds the list on the first call and returns the same one afterwards. As an example, the
// chart's 19 rows become four groups: 12 rows for the main part, 3 for the items, 3 for the
// indicator and 1 for the cursor.
std::vector<Group> &groups()
{
    if (g_groups)
        return *g_groups;
    /* Kept for the whole process (the styles are shared by every object of these classes). */
    std::vector<Group> &gs = *new std::vector<Group>();
    size_t n;
    const lv_widgets2_theme_row_t *r = rows(&n);
    // There can be at most one group per row, so reserving n entries guarantees that push_back
    // never reallocates. This keeps every style at its final address from the moment it is
    // initialised.
    gs.reserve(n);
    for (size_t i = 0; i < n; i++) {
        Group *g = nullptr;
        // A linear search is enough since the build runs once. It also means that the rows of one
        // pair need not be adjacent in the table; the groups keep the order in which their pairs
        // first appear.
        for (Group &x : gs)
            if (x.cls == r[i].cls && x.sel == r[i].selector)
                g = &x;
        if (!g) {
            // The style is added empty and initialised only in its final place inside the vector,
            // so an initialised style is never copied.
            gs.push_back(Group{r[i].cls, r[i].selector, {}});
            g = &gs.back();
            lv_style_init(&g->style);
        }
        lv_style_value_t v;
        // The value is a union, so only the member that fits the property may be written. The cast
        // undoes the signed type of the value column; a 24-bit colour is never negative there, so
        // nothing is lost.
        if (is_color(r[i].prop))
            v.color = lv_color_hex((uint32_t)r[i].value);
        else
            v.num = r[i].value;
        // Rows are applied in table order, so if a class, selector and property were repeated, the
        // later row would win.
        lv_style_set_prop(&g->style, r[i].prop, v);
    }
    // Published only after the last row has been merged, so the early return above hands out a
    // complete list.
    g_groups = &gs;
    return gs;
}

} // namespace

extern "C" {

// Defines a class descriptor that serves only as a key: it has no callbacks and no default size,
// and just the label and the address differ. The initialisers are positional and must follow the
// field order of lv_obj_class_t. The extern declarations in the header give these constants
// external linkage, which a const object in C++ would otherwise lack.
#define W2_ROLE(name, label)                                                                                           \
    const lv_obj_class_t name = {&lv_obj_class, nullptr, nullptr, nullptr, label, 0, 0, 0, 0, sizeof(lv_obj_t), 0};
// A key may go without rows, as the tab content does; applying it then only strips the theme
// styles and leaves the object bare.
W2_ROLE(lv_w2_role_tab_bar, "tab bar")
W2_ROLE(lv_w2_role_tab_button, "tab button")
W2_ROLE(lv_w2_role_tab_content, "tab content")
W2_ROLE(lv_w2_role_tab_page, "tab page")
W2_ROLE(lv_w2_role_menu_header, "menu header")
W2_ROLE(lv_w2_role_menu_back, "menu back button")
#undef W2_ROLE

/* clang-format off */
static const lv_widgets2_theme_row_t k_rows[] = {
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
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_RADIUS, 6},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 10},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 10},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 12},
    {&lv_dropdown_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 12},
    {&lv_dropdown_class, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_BORDER_COLOR, PRIMARY},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_RADIUS, 6},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 6},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 6},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 12},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 12},
    {&lv_dropdownlist_class, LV_PART_MAIN, LV_STYLE_TEXT_LINE_SPACE, 12},
    {&lv_dropdownlist_class, LV_PART_SELECTED, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_dropdownlist_class, LV_PART_SELECTED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_dropdownlist_class, LV_PART_SELECTED, LV_STYLE_TEXT_COLOR, CARD},
    /* roller: a card; the middle row is primary with white text; turning takes 200 ms */
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_BORDER_COLOR, GREY},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_BORDER_WIDTH, 2},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_RADIUS, 6},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 12},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 12},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_TEXT_LINE_SPACE, 12},
    {&lv_roller_class, LV_PART_MAIN, LV_STYLE_ANIM_DURATION, 200},
    {&lv_roller_class, LV_PART_SELECTED, LV_STYLE_BG_COLOR, PRIMARY},
    {&lv_roller_class, LV_PART_SELECTED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_roller_class, LV_PART_SELECTED, LV_STYLE_TEXT_COLOR, CARD},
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
    /* tab view: bar of white buttons, the active one with a primary bottom line; bare pages */
    {&lv_tabview_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, SCR},
    {&lv_tabview_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_tabview_class, LV_PART_MAIN, LV_STYLE_ANIM_DURATION, 300},
    {&lv_w2_role_tab_bar, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_w2_role_tab_bar, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_w2_role_tab_button, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_TRANSP},
    {&lv_w2_role_tab_button, LV_PART_MAIN, LV_STYLE_TEXT_COLOR, TEXT},
    {&lv_w2_role_tab_button, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_TEXT_COLOR, PRIMARY},
    {&lv_w2_role_tab_button, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_BORDER_COLOR, PRIMARY},
    {&lv_w2_role_tab_button, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_BORDER_WIDTH, 3},
    {&lv_w2_role_tab_button, LV_PART_MAIN | LV_STATE_CHECKED, LV_STYLE_BORDER_SIDE, LV_BORDER_SIDE_BOTTOM},
    {&lv_w2_role_tab_button, LV_PART_MAIN | LV_STATE_PRESSED, LV_STYLE_BG_COLOR, GREY},
    {&lv_w2_role_tab_button, LV_PART_MAIN | LV_STATE_PRESSED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_w2_role_tab_page, LV_PART_MAIN, LV_STYLE_PAD_TOP, 10},
    {&lv_w2_role_tab_page, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 10},
    {&lv_w2_role_tab_page, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 10},
    {&lv_w2_role_tab_page, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 10},
    /* menu: white header with the title, bare main area, padded pages */
    {&lv_menu_class, LV_PART_MAIN, LV_STYLE_BG_COLOR, SCR},
    {&lv_menu_class, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_w2_role_menu_header, LV_PART_MAIN, LV_STYLE_BG_COLOR, CARD},
    {&lv_w2_role_menu_header, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_w2_role_menu_header, LV_PART_MAIN, LV_STYLE_PAD_TOP, 6},
    {&lv_w2_role_menu_header, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 6},
    {&lv_w2_role_menu_header, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 10},
    {&lv_w2_role_menu_header, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 10},
    {&lv_w2_role_menu_header, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 10},
    {&lv_w2_role_menu_back, LV_PART_MAIN, LV_STYLE_BG_OPA, LV_OPA_TRANSP},
    {&lv_w2_role_menu_back, LV_PART_MAIN, LV_STYLE_TEXT_COLOR, TEXT},
    {&lv_w2_role_menu_back, LV_PART_MAIN | LV_STATE_PRESSED, LV_STYLE_BG_COLOR, GREY},
    {&lv_w2_role_menu_back, LV_PART_MAIN | LV_STATE_PRESSED, LV_STYLE_BG_OPA, LV_OPA_COVER},
    {&lv_menu_page_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 10},
    {&lv_menu_page_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 10},
    {&lv_menu_page_class, LV_PART_MAIN, LV_STYLE_PAD_LEFT, 10},
    {&lv_menu_page_class, LV_PART_MAIN, LV_STYLE_PAD_RIGHT, 10},
    {&lv_menu_page_class, LV_PART_MAIN, LV_STYLE_PAD_ROW, 6},
    {&lv_menu_cont_class, LV_PART_MAIN, LV_STYLE_PAD_TOP, 8},
    {&lv_menu_cont_class, LV_PART_MAIN, LV_STYLE_PAD_BOTTOM, 8},
    {&lv_menu_cont_class, LV_PART_MAIN, LV_STYLE_PAD_COLUMN, 8},
};
/* clang-format on */

const lv_widgets2_theme_row_t *lv_widgets2_theme_get_rows(size_t *cnt)
{
    // The count comes from the array itself, so rows can be added or removed without touching
    // other code. Callers that want only the pointer may pass null.
    if (cnt)
        *cnt = sizeof(k_rows) / sizeof(k_rows[0]);
    // The table has static storage; callers read it in place and must not free it.
    return k_rows;
}

// Adds every group whose class is the object's own and removes nothing first, so it belongs right
// after creation. For a chart it adds four styles, one for each of its parts in the table.
void lv_widgets2_theme_apply(lv_obj_t *obj)
{
    // The initialised check must come before the default theme is fetched and compared. Objects
    // under another theme are left alone, and the list is not even built for them.
    if (!obj || !lv_theme_default_is_inited() || lv_theme_get_from_obj(obj) != lv_theme_default_get())
        return;
    // Iterates by reference on purpose: the address of the style is handed to the object, and the
    // address of a loop copy would dangle after the iteration.
    for (Group &g : groups())
        if (lv_obj_check_type(obj, g.cls))
            lv_obj_add_theme_style(obj, &g.style, g.sel);
}

// Gives a plain object or button the look of a widget part. The group is chosen by the role
// argument instead of the object's class, since the class says nothing about the part it plays.
void lv_widgets2_theme_apply_as(lv_obj_t *obj, const lv_obj_class_t *role)
{
    if (!obj || !lv_theme_default_is_inited() || lv_theme_get_from_obj(obj) != lv_theme_default_get())
        return;
    // Drops what the theme gave the object as a plain object or button, so that only the role's
    // rows remain and repeated calls do not pile up. It comes after the guard so that an object
    // under another theme keeps its styles.
    lv_obj_remove_theme_styles(obj);
    for (Group &g : groups())
        if (g.cls == role)
            lv_obj_add_theme_style(obj, &g.style, g.sel);
}

} /* extern "C" */

namespace
{
// Thin bridge that lets the unnamed namespace above reach the table through the public getter, so
// both see the same rows and count.
const lv_widgets2_theme_row_t *rows(size_t *cnt)
{
    return lv_widgets2_theme_get_rows(cnt);
}
} // namespace
