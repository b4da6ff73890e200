// The default-theme table of these widget classes: every row is what a new object reads.
#include "probe_fixture.h"

#include "src/themes/default/lv_theme_default.h"

namespace
{

// Walks through the default theme's table and checks that a new object of each row's class
// resolves the property to the row's value. make() turns a class into a widget, and is_color()
// decides whether the result is compared as a colour or as a number. A second test checks that a
// local style wins over the theme.
bool is_color(lv_style_prop_t p)
{
    return p == LV_STYLE_BG_COLOR || p == LV_STYLE_BORDER_COLOR || p == LV_STYLE_LINE_COLOR ||
           p == LV_STYLE_TEXT_COLOR || p == LV_STYLE_ARC_COLOR;
}

lv_obj_t *make(const lv_obj_class_t *cls, lv_obj_t *scr)
{
    if (cls == &lv_chart_class)
        return lv_chart_create(scr);
    if (cls == &lv_scale_class)
        return lv_scale_create(scr);
    if (cls == &lv_dropdown_class)
        return lv_dropdown_create(scr);
    // The list belongs to a drop-down, so it is reached by creating its owner.
    if (cls == &lv_dropdownlist_class)
        return lv_dropdown_get_list(lv_dropdown_create(scr));
    if (cls == &lv_roller_class)
        return lv_roller_create(scr);
    if (cls == &lv_table_class)
        return lv_table_create(scr);
    return nullptr;
}

TEST_F(ProbeTest, EveryThemeRowReachesItsClass)
{
    size_t n = 0;
    const lv_theme_default_row_t *rows = lv_theme_default_get_rows(&n);
    // Without this an empty table would pass, as the loop would check nothing.
    ASSERT_GT(n, 0u);
    for (size_t i = 0; i < n; i++) {
        lv_obj_t *o = make(rows[i].cls, scr);
        if (!o)
            continue; /* classes checked by their own tests */
        // The selector holds the state in its low 16 bits and the part above them: 0x020001 splits
        // into state 0x0001 and part 0x020000.
        lv_state_t st = (lv_state_t)(rows[i].selector & 0xFFFF);
        lv_part_t part = (lv_part_t)(rows[i].selector & 0xFF0000);
        if (st)
            lv_obj_add_state(o, st);
        lv_style_value_t v = lv_obj_get_style_prop(o, part, rows[i].prop);
        if (rows[i].prop == LV_STYLE_COLOR_FILTER_DSC || rows[i].prop == LV_STYLE_BG_IMAGE_SRC)
            EXPECT_NE(v.ptr, nullptr) << rows[i].cls->name << " row " << i; /* the theme's own */
        else if (is_color(rows[i].prop))
            EXPECT_EQ(lv_color_to_u32(v.color) & 0xFFFFFF, (uint32_t)rows[i].value)
                << rows[i].cls->name << " row " << i;
        else
            EXPECT_EQ(v.num, rows[i].value) << rows[i].cls->name << " row " << i;
    }
}

TEST_F(ProbeTest, LocalStylesBeatTheTheme)
{
    lv_obj_t *t = lv_table_create(scr);
    lv_obj_set_style_pad_top(t, 3, LV_PART_ITEMS);
    EXPECT_EQ(lv_obj_get_style_pad_top(t, LV_PART_ITEMS), 3);
    // Removes the theme's styles along with the local one, so the border width falls back to 0.
    lv_obj_remove_style_all(t);
    EXPECT_EQ(lv_obj_get_style_border_width(t, LV_PART_ITEMS), 0);
}

} // namespace
