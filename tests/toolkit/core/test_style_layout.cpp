// Style resolution and layout.
#include "toolkit_fixture.h"

#include "src/core/lv_obj_private.h"

using StyleTest = ToolkitTest;

// The lookup keeps only the styles whose state bits are all set on the object, then takes the one
// with the strongest state. Origin breaks ties at equal state: local beats added, added beats
// theme. State is compared before origin, so an added pressed style (20) beats a local default one
// (1).
TEST_F(StyleTest, StatePrecedenceLocalOverAddedOverTheme)
{
    // These styles are shared by all the cases. LVGL keeps a pointer to an added style rather than
    // a copy, so they must outlive each object that uses them and may be reset only after the
    // loop.
    lv_style_t added_default, added_pressed, added_checked_pressed;
    lv_style_init(&added_default);
    lv_style_init(&added_pressed);
    lv_style_init(&added_checked_pressed);
    lv_style_set_bg_opa(&added_default, 10);
    lv_style_set_bg_opa(&added_pressed, 20);
    lv_style_set_bg_opa(&added_checked_pressed, 30);

    // Each source writes its own number: local default 1, local pressed 2, added default 10, added
    // pressed 20, added checked+pressed 30. The expected value therefore tells which source won,
    // and must stay unique if a source is added.
    struct Case {
        const char *name;
        lv_state_t state;
        bool local_default, local_pressed, added;
        int expect;
    } cases[] = {
        {"theme only", LV_STATE_DEFAULT, false, false, false, LV_OPA_COVER},
        {"added beats theme", LV_STATE_DEFAULT, false, false, true, 10},
        {"local beats added at equal state", LV_STATE_DEFAULT, true, false, true, 1},
        {"pressed added beats default local", LV_STATE_PRESSED, true, false, true, 20},
        {"pressed local beats pressed added", LV_STATE_PRESSED, true, true, true, 2},
        {"checked+pressed beats pressed", LV_STATE_PRESSED | LV_STATE_CHECKED, true, true, true, 30},
        {"a style needs all of its state bits", LV_STATE_CHECKED, true, true, true, 1},
        {"focused adds nothing: pressed still wins", LV_STATE_PRESSED | LV_STATE_FOCUSED, false, true, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lv_obj_t *o = lv_obj_create(scr); /* the theme gives bg_opa cover */
        if (c.added) {
            lv_obj_add_style(o, &added_default, 0);
            lv_obj_add_style(o, &added_pressed, LV_STATE_PRESSED);
            lv_obj_add_style(o, &added_checked_pressed, LV_STATE_PRESSED | LV_STATE_CHECKED);
        }
        // With CHECKED alone, the pressed and checked+pressed styles do not match, as each needs
        // the PRESSED bit. That leaves the two default-state values, 1 and 10, and the local 1
        // wins.
        if (c.local_default)
            lv_obj_set_style_bg_opa(o, 1, 0);
        if (c.local_pressed)
            lv_obj_set_style_bg_opa(o, 2, LV_STATE_PRESSED);
        // The state goes on after the styles, so the getter has to resolve against the object's
        // current state and not against the state at the time a style was attached.
        lv_obj_add_state(o, c.state);
        EXPECT_EQ(lv_obj_get_style_bg_opa(o, LV_PART_MAIN), c.expect);
        // Deleting the object here ends its use of the shared styles before they are reset below,
        // and gives the next case an object with no leftover local values.
        lv_obj_delete(o);
    }
    lv_style_reset(&added_default);
    lv_style_reset(&added_pressed);
    lv_style_reset(&added_checked_pressed);
}

// A property lookup can end in four ways: at the part's own value, at an inherited value from the
// parent, at the theme, or at the built-in default. This test visits each in turn, then checks
// that draw descriptors see the same results.
TEST_F(StyleTest, PartsInheritanceDefaultsAndRemoveAll)
{
    lv_obj_t *p = lv_obj_create(scr);
    lv_obj_t *c = lv_obj_create(p);
    // Text colour and background colour are both set on the parent only, so the child shows which
    // of the two properties passes down the tree.
    lv_obj_set_style_text_color(p, lv_color_hex(0x123456), 0);
    lv_obj_set_style_bg_color(p, lv_color_hex(0xABCDEF), 0);
    // The selector names the indicator part, so the radius must show up there and leave the main
    // part's value alone.
    lv_obj_set_style_radius(c, 5, LV_PART_INDICATOR);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_text_color(c, LV_PART_MAIN)), 0x123456u) << "text is inherited";
    // The indicator has no text colour of its own either, so its lookup also ends at the parent's
    // 0x123456.
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_text_color(c, LV_PART_INDICATOR)), 0x123456u);
    EXPECT_NE(lv_color_to_u32(lv_obj_get_style_bg_color(c, LV_PART_MAIN)), 0xABCDEFu) << "bg is not";
    EXPECT_EQ(lv_obj_get_style_radius(c, LV_PART_INDICATOR), 5);
    EXPECT_NE(lv_obj_get_style_radius(c, LV_PART_MAIN), 5);
    // Inheritance runs downwards only: the colour set on p must not change what its own parent,
    // the screen, reports.
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_text_color(scr, LV_PART_MAIN)), (uint32_t)LV_THEME_DEFAULT_COLOR_TEXT)
        << "the screen's theme text colour";

    /* Draw descriptors take the resolved values; a part's own opa scales it. */
    lv_obj_set_style_text_opa(c, 200, LV_PART_INDICATOR);
    // This opacity belongs to the indicator alone. It is not stored into text_opa but multiplied
    // in when the descriptor is filled.
    lv_obj_set_style_opa(c, 128, LV_PART_INDICATOR);
    lv_obj_set_style_line_width(c, 3, LV_PART_ITEMS);
    lv_obj_set_style_line_rounded(c, true, LV_PART_ITEMS);
    lv_draw_label_dsc_t ld;
    // The descriptor must be initialised before it is filled, since the fill step works on an
    // existing structure and a stack variable starts with undefined fields.
    lv_draw_label_dsc_init(&ld);
    lv_obj_init_draw_label_dsc(c, LV_PART_INDICATOR, &ld);
    EXPECT_EQ(lv_color_to_u32(ld.color), 0x123456u);
    // Opacities multiply on a 0 to 255 scale with integer division: 200 * 128 = 25600, and 25600 /
    // 255 gives 100, with the fraction dropped.
    EXPECT_EQ(ld.opa, 200 * 128 / 255);
    EXPECT_EQ(ld.font, lv_obj_get_style_text_font(scr, 0) ? lv_obj_get_style_text_font(scr, 0) : ld.font);
    lv_draw_line_dsc_t line;
    lv_draw_line_dsc_init(&line);
    lv_obj_init_draw_line_dsc(c, LV_PART_ITEMS, &line);
    EXPECT_EQ(line.width, 3);
    // The single line_rounded style property has to set both ends of the line in the descriptor.
    EXPECT_TRUE(line.round_start && line.round_end);

    // With local, added and theme styles all gone, the getters below fall through to the built-in
    // property defaults. These are not all zero: opa is cover, border side is full and scale is
    // 256, which means no scaling.
    lv_obj_remove_style_all(c);
    EXPECT_EQ(lv_obj_get_style_bg_opa(c, LV_PART_MAIN), LV_OPA_TRANSP) << "theme styles go too";
    EXPECT_EQ(lv_obj_get_style_border_width(c, LV_PART_MAIN), 0);
    // The local indicator radius of 5 set earlier must go as well, so removal covers every part
    // and not just the main one.
    EXPECT_EQ(lv_obj_get_style_radius(c, LV_PART_INDICATOR), 0);
    EXPECT_EQ(lv_obj_get_style_border_side(c, LV_PART_MAIN), LV_BORDER_SIDE_FULL);
    EXPECT_EQ(lv_obj_get_style_opa(c, LV_PART_MAIN), LV_OPA_COVER);
    EXPECT_EQ(lv_obj_get_style_transform_scale_x(c, LV_PART_MAIN), 256);
}

// These are pinned numbers of the default theme for a screen and for a basic object on it. A
// deliberate theme change has to update them, and other tests that rely on theme values may move
// with it.
TEST_F(StyleTest, DefaultThemeValues)
{
    lv_obj_t *o = lv_obj_create(scr);
    // Selector 0 means the main part in the default state.
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_bg_color(scr, 0)), (uint32_t)LV_THEME_DEFAULT_COLOR_SCR);
    EXPECT_EQ(lv_obj_get_style_bg_opa(scr, 0), LV_OPA_COVER);
    EXPECT_EQ(lv_color_to_u32(lv_obj_get_style_bg_color(o, 0)), (uint32_t)LV_THEME_DEFAULT_COLOR_CARD);
    EXPECT_EQ(lv_obj_get_style_border_width(o, 0), 2);
    EXPECT_EQ(lv_obj_get_style_radius(o, 0), 7);
    EXPECT_EQ(lv_obj_get_style_pad_left(o, 0), 16);
    EXPECT_EQ(lv_obj_get_style_pad_row(o, 0), 10);
    // Style getters resolve on demand, but width is a layout result. Without this pass the
    // object's coordinates would not yet reflect its default size.
    lv_obj_update_layout(o);
    EXPECT_EQ(lv_obj_get_width(o), LV_DPI_DEF);
    EXPECT_EQ(lv_obj_get_style_text_font(scr, 0), lv_font_get_default());
}

/* ---- layout ---- */

using LayoutTest = ToolkitTest;

// Checks each alignment against hand-computed absolute corners, first inside the parent's content
// box and then against a sibling. One object is moved through all the cases, so each alignment
// must fully replace the one before.
TEST_F(LayoutTest, AllAlignmentsInsideAndOutside)
{
    /* Parent 100x60 at (40,20) with padding 5 and border 1: content box (46,26)-(133,73). */
    lv_obj_t *p = plain(scr);
    lv_obj_set_pos(p, 40, 20);
    lv_obj_set_size(p, 100, 60);
    // Padding and border both shrink the content box: the left edge is 40 + 1 + 5 = 46 and the
    // right edge is 139 - 6 = 133, which leaves 88 x 48 pixels for alignment.
    lv_obj_set_style_pad_all(p, 5, 0);
    lv_obj_set_style_border_width(p, 1, 0);
    lv_obj_t *ref = plain(p);
    lv_obj_set_size(ref, 30, 20);
    lv_obj_set_pos(ref, 20, 10); /* (66,36)-(95,55) */
    lv_obj_t *o = plain(p);
    lv_obj_set_size(o, 10, 6);

    // The 10 x 6 object in the 88 x 48 box: middle is (88 - 10) / 2 = 39 across and (48 - 6) / 2 =
    // 21 down. Edges are inclusive, so right is 133 - 10 + 1 = 124 and bottom is 73 - 6 + 1 = 68.
    // The offset (2, 3) is then added in the same direction for every alignment, even at the right
    // and bottom edges.
    struct Case {
        lv_align_t align;
        int32_t x, y; /* expected top-left, absolute */
    } inside[] = {
        {LV_ALIGN_DEFAULT, 46 + 2, 26 + 3},      {LV_ALIGN_TOP_LEFT, 46 + 2, 26 + 3},
        {LV_ALIGN_TOP_MID, 46 + 39 + 2, 26 + 3}, {LV_ALIGN_TOP_RIGHT, 124 + 2, 26 + 3},
        {LV_ALIGN_BOTTOM_LEFT, 48, 68 + 3},      {LV_ALIGN_BOTTOM_MID, 46 + 39 + 2, 68 + 3},
        {LV_ALIGN_BOTTOM_RIGHT, 126, 71},        {LV_ALIGN_LEFT_MID, 48, 26 + 21 + 3},
        {LV_ALIGN_RIGHT_MID, 126, 50},           {LV_ALIGN_CENTER, 87, 50},
    };
    for (const Case &c : inside) {
        SCOPED_TRACE(c.align);
        lv_obj_align(o, c.align, 2, 3);
        // Aligning only records the request; the coordinates read below are valid after the layout
        // pass.
        lv_obj_update_layout(o);
        lv_area_t a;
        lv_obj_get_coords(o, &a);
        EXPECT_EQ(a.x1, c.x);
        EXPECT_EQ(a.y1, c.y);
        EXPECT_EQ(lv_area_get_width(&a), 10);
    }
    // Here the offset is zero and the box is the sibling's (66,36)-(95,55). Centre is 66 + (30 -
    // 10) / 2 = 76 and 36 + (20 - 6) / 2 = 43. The OUT forms touch the sibling without overlap:
    // above is 36 - 6 = 30, below is 56, left is 66 - 10 = 56 and right is 96.
    Case to_ref[] = {
        {LV_ALIGN_TOP_LEFT, 66, 36},        {LV_ALIGN_CENTER, 66 + 10, 36 + 7}, {LV_ALIGN_BOTTOM_RIGHT, 86, 50},
        {LV_ALIGN_OUT_TOP_LEFT, 66, 30},    {LV_ALIGN_OUT_TOP_MID, 76, 30},     {LV_ALIGN_OUT_TOP_RIGHT, 86, 30},
        {LV_ALIGN_OUT_BOTTOM_LEFT, 66, 56}, {LV_ALIGN_OUT_BOTTOM_MID, 76, 56},  {LV_ALIGN_OUT_BOTTOM_RIGHT, 86, 56},
        {LV_ALIGN_OUT_LEFT_TOP, 56, 36},    {LV_ALIGN_OUT_LEFT_MID, 56, 43},    {LV_ALIGN_OUT_LEFT_BOTTOM, 56, 50},
        {LV_ALIGN_OUT_RIGHT_TOP, 96, 36},   {LV_ALIGN_OUT_RIGHT_MID, 96, 43},   {LV_ALIGN_OUT_RIGHT_BOTTOM, 96, 50},
    };
    for (const Case &c : to_ref) {
        SCOPED_TRACE(c.align);
        // The object stays a child of p, so the position found from the sibling has to be turned
        // into one relative to p. The last checks of this test read that relative form back.
        lv_obj_align_to(o, ref, c.align, 0, 0);
        lv_obj_update_layout(o);
        lv_area_t a;
        lv_obj_get_coords(o, &a);
        EXPECT_EQ(a.x1, c.x);
        EXPECT_EQ(a.y1, c.y);
    }
    /* get_x/get_y are relative to the parent's content origin. */
    lv_obj_align_to(o, ref, LV_ALIGN_OUT_RIGHT_TOP, 0, 0);
    lv_obj_update_layout(o);
    EXPECT_EQ(lv_obj_get_x(o), 96 - 46);
    EXPECT_EQ(lv_obj_get_y(o), 36 - 26);
}

// Percent sizes look outwards to the parent's content box, while content sizes look inwards to the
// children. Both must account for padding and border.
TEST_F(LayoutTest, PercentOfParentContentAndContentSize)
{
    lv_obj_t *p = plain(scr);
    lv_obj_set_size(p, 120, 80);
    lv_obj_set_style_pad_all(p, 10, 0);
    lv_obj_t *c = plain(p);
    // The padding takes 20 from each axis and leaves 100 x 60, so 50% is 50 wide and 100% is 60
    // high, not 80.
    lv_obj_set_size(c, lv_pct(50), lv_pct(100));
    lv_obj_update_layout(c);
    EXPECT_EQ(lv_obj_get_width(c), 50);
    EXPECT_EQ(lv_obj_get_height(c), 60);
    // A percent position also counts from the parent's content size: half of 100 is 50.
    lv_obj_set_x(c, lv_pct(50));
    lv_obj_update_layout(c);
    EXPECT_EQ(lv_obj_get_x(c), 50);

    lv_obj_t *fit = plain(scr);
    // The children reach x = 5 + 30 = 35 and y = 15 + 25 = 40. Padding and border on both sides
    // add 2 * (4 + 2) = 12, giving 47 x 52.
    lv_obj_set_size(fit, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_style_pad_all(fit, 4, 0);
    lv_obj_set_style_border_width(fit, 2, 0);
    lv_obj_t *k1 = plain(fit);
    lv_obj_set_size(k1, 30, 10);
    lv_obj_set_pos(k1, 5, 0);
    lv_obj_t *k2 = plain(fit);
    lv_obj_set_size(k2, 10, 25);
    lv_obj_set_pos(k2, 0, 15);
    // At 500 x 500 this child would set the container's size if hidden children were counted.
    lv_obj_t *hidden = plain(fit);
    lv_obj_set_size(hidden, 500, 500);
    lv_obj_add_flag(hidden, LV_OBJ_FLAG_HIDDEN);
    lv_obj_update_layout(fit);
    EXPECT_EQ(lv_obj_get_width(fit), 35 + 12);
    EXPECT_EQ(lv_obj_get_height(fit), 40 + 12);
    EXPECT_EQ(lv_obj_get_content_width(fit), 35);

    // This replaces the percent width set earlier; the height keeps its own setting.
    lv_obj_set_content_width(c, 40);
    lv_obj_update_layout(c);
    EXPECT_EQ(lv_obj_get_width(c), 40);
    // Percent and content sizes share one integer type with plain pixels, marked by high bits:
    // 100% is 0x20000000 plus 0x64. The negative case checks that the sign survives encoding and
    // decoding.
    EXPECT_EQ(LV_PCT(100), 0x20000064);
    EXPECT_EQ(LV_SIZE_CONTENT, 0x3FFFFFFF);
    EXPECT_EQ(LV_COORD_GET_PCT(lv_pct(-20)), -20);
}

/* Later passes lay out again only what changed; everything that depends on a change must follow it. */
TEST_F(LayoutTest, LaterPassesFollowEveryDependentChange)
{
    lv_obj_t *box = plain(scr);
    lv_obj_set_size(box, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_t *label = lv_label_create(box);
    lv_label_set_text(label, "Pump");
    /* a drop-down's height follows its font, in a container whose size does not change */
    lv_obj_t *fixed = plain(scr);
    lv_obj_set_size(fixed, 200, 100);
    lv_obj_t *dd = lv_dropdown_create(fixed);
    // Each of these objects depends on something different: its parent's content box, its parent's
    // origin only, or its neighbours in a flex row.
    lv_obj_t *half = plain(scr);
    lv_obj_set_size(half, lv_pct(50), 10);
    lv_obj_t *other = plain(scr);
    lv_obj_set_size(other, 20, 20);
    lv_obj_set_pos(other, 100, 100);
    lv_obj_t *row = plain(scr);
    lv_obj_set_size(row, 200, 20);
    lv_obj_set_flex_flow(row, LV_FLEX_FLOW_ROW);
    lv_obj_t *a = plain(row), *b = plain(row);
    lv_obj_set_size(a, 30, 10);
    lv_obj_set_size(b, 30, 10);
    // This first pass settles everything. The changes that follow are then made to a clean tree,
    // which is what exercises partial layout.
    lv_obj_update_layout(scr);
    int32_t w1 = lv_obj_get_width(label), h1 = lv_obj_get_height(label), dh = lv_obj_get_height(dd);
    // A zero width would make the growth comparisons below prove nothing.
    ASSERT_GT(w1, 0);

    /* An inherited font set on the container reaches the label inside, and the container grows. */
    lv_obj_set_style_text_font(box, &lv_font_montserrat_26, 0);
    lv_obj_set_style_text_font(fixed, &lv_font_montserrat_26, 0);
    lv_obj_update_layout(scr);
    EXPECT_GT(lv_obj_get_width(label), w1);
    EXPECT_GT(lv_obj_get_height(label), h1);
    EXPECT_GT(lv_obj_get_height(dd), dh);
    EXPECT_EQ(lv_obj_get_width(box), lv_obj_get_width(label));

    /* The screen's padding changes its children's content box: a percent size follows. */
    int32_t hw = lv_obj_get_width(half);
    // The content box loses 40 pixels, so the half-width object loses 20. The object at x = 100
    // keeps that relative position while its absolute left edge becomes 40 + 100 = 140.
    lv_obj_set_style_pad_left(scr, 40, 0);
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_width(half), hw - 20);
    EXPECT_EQ(lv_obj_get_x(other), 100);
    EXPECT_EQ(other->coords.x1, 140) << "a clean sibling moves with its parent's content box";

    /* A flex item that grows moves the next one; hiding it closes the gap. */
    lv_obj_set_width(a, 50);
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_x(b), 50);
    lv_obj_add_flag(a, LV_OBJ_FLAG_HIDDEN);
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_x(b), 0);

    /* A deleted child no longer counts for its content-sized parent. */
    lv_obj_t *big = plain(box);
    lv_obj_set_size(big, 300, 5);
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_width(box), 300);
    // The container first grew to 300 for this child. Deletion must mark the parent for layout, or
    // it would keep that width.
    lv_obj_delete(big);
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_width(box), lv_obj_get_width(label));

    /* The label's new text resizes it and the container around it. */
    lv_label_set_text(label, "Pump 1 running");
    lv_obj_update_layout(scr);
    // The starting width was measured with the short text in the default font; the text is now
    // longer and the font larger, so more than double is expected.
    EXPECT_GT(lv_obj_get_width(box), 2 * w1);
}

// Follows flex layout through wrapping, placement, growth, columns and content sizing, each on its
// own container.
TEST_F(LayoutTest, FlexRowWrapGrowAndAlign)
{
    lv_obj_t *cont = plain(scr);
    lv_obj_set_size(cont, 100, 80);
    lv_obj_set_flex_flow(cont, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_style_pad_column(cont, 4, 0);
    lv_obj_set_style_pad_row(cont, 2, 0);
    lv_obj_t *items[4];
    for (int i = 0; i < 4; i++) {
        items[i] = plain(cont);
        // The heights differ so that the first track is as thick as its tallest item, 12, which
        // puts the second track at 12 + 2 = 14.
        lv_obj_set_size(items[i], 30, 10 + i);
    }
    lv_obj_update_layout(cont);
    /* 30+4+30+4+30 = 98 fits; the fourth wraps. */
    int32_t xs[] = {0, 34, 68, 0}, ys[] = {0, 0, 0, 12 + 2};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(lv_obj_get_x(items[i]), xs[i]) << i;
        EXPECT_EQ(lv_obj_get_y(items[i]), ys[i]) << i;
    }

    // The arguments are main, cross and track place. The lone fourth item is centred at (100 - 30)
    // / 2 = 35, and the 10 px item sits at 12 - 10 = 2 in its track.
    lv_obj_set_flex_align(cont, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_END, LV_FLEX_ALIGN_START);
    lv_obj_update_layout(cont);
    EXPECT_EQ(lv_obj_get_x(items[3]), 35) << "a lone item centred on its track";
    EXPECT_EQ(lv_obj_get_y(items[0]), 2) << "cross END in a 12 px track";

    /* No wrap, one item grows into the rest; grow 1 : 2 share. */
    lv_obj_t *row = plain(scr);
    lv_obj_set_size(row, 200, 40);
    lv_obj_set_flex_flow(row, LV_FLEX_FLOW_ROW);
    lv_obj_t *fixed = plain(row);
    lv_obj_set_size(fixed, 50, 10);
    lv_obj_t *g1 = plain(row);
    lv_obj_set_height(g1, 10);
    // The fixed item leaves 200 - 50 = 150 pixels, shared 1 : 2 as 50 and 100, so the last item
    // starts at 50 + 50 = 100. Growth acts along the row only; the percent height still resolves
    // to half of 40.
    lv_obj_set_flex_grow(g1, 1);
    lv_obj_t *g2 = plain(row);
    lv_obj_set_height(g2, lv_pct(50));
    lv_obj_set_flex_grow(g2, 2);
    lv_obj_update_layout(row);
    EXPECT_EQ(lv_obj_get_width(g1), 50);
    EXPECT_EQ(lv_obj_get_width(g2), 100);
    EXPECT_EQ(lv_obj_get_x(g2), 100);
    EXPECT_EQ(lv_obj_get_height(g2), 20);

    /* Column, space between, and back to no layout. */
    lv_obj_t *col = plain(scr);
    lv_obj_set_size(col, 50, 100);
    lv_obj_set_flex_flow(col, LV_FLEX_FLOW_COLUMN);
    // The free 100 - 20 - 20 = 60 pixels go between the items, so the second starts at 20 + 60 =
    // 80. Across, the 10 px item is centred in a 20 px track.
    lv_obj_set_flex_align(col, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_START);
    lv_obj_t *c1 = plain(col), *c2 = plain(col);
    lv_obj_set_size(c1, 10, 20);
    lv_obj_set_size(c2, 20, 20);
    lv_obj_update_layout(col);
    EXPECT_EQ(lv_obj_get_y(c2), 80);
    EXPECT_EQ(lv_obj_get_x(c1), 5) << "centred in its track, as wide as the widest item, at the start";
    // Without a layout the item returns to its own position setting, which was never changed from
    // 0.
    lv_obj_set_layout(col, LV_LAYOUT_NONE);
    lv_obj_update_layout(col);
    EXPECT_EQ(lv_obj_get_y(c2), 0);

    /* A content-sized flex row is as wide as its items. */
    lv_obj_t *fit = plain(scr);
    lv_obj_set_size(fit, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_flex_flow(fit, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_column(fit, 3, 0);
    // Three widths and two gaps make 3 * 10 + 2 * 3 = 36; the height is that of the tallest item,
    // 7.
    for (int i = 0; i < 3; i++)
        lv_obj_set_size(plain(fit), 10, 5 + i);
    lv_obj_update_layout(fit);
    EXPECT_EQ(lv_obj_get_width(fit), 36);
    EXPECT_EQ(lv_obj_get_height(fit), 7);
}

/* The track place moves whole tracks across the container, one unwrapped track as well as wrapped
 * ones; the cross place moves each item inside its track, which is as thick as its thickest item. */
TEST_F(LayoutTest, FlexTrackPlaceForOneAndForManyTracks)
{
    // One centred track is 30 wide and starts at (100 - 30) / 2 = 35; centring items in it adds
    // 10, 5 and 0. Two tracks take 20 + 4 + 30 = 54 and leave 46: centred they start at 23 and 47,
    // at the end at 46 and 70.
    struct Case {
        const char *what;
        uint32_t flow;
        lv_flex_align_t cross, track;
        int32_t x[3]; /* items 10, 20 and 30 px wide in a 100 px wide column */
    } cases[] = {
        {"one track at the start", LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, {0, 0, 0}},
        {"one track centred", LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, {35, 35, 35}},
        {"one track at the end", LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_END, {70, 70, 70}},
        {"items centred in a centred track", LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER,
         {45, 40, 35}},
        {"items at the track's end", LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_END, LV_FLEX_ALIGN_START, {20, 10, 0}},
        /* wrapped: 30 px tall items in a 70 px tall column, two per track; tracks 20 and 30 px wide, gap 4 */
        {"two tracks at the start", LV_FLEX_FLOW_COLUMN_WRAP, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, {0, 0, 24}},
        {"two tracks centred", LV_FLEX_FLOW_COLUMN_WRAP, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, {23, 23, 47}},
        {"two tracks at the end", LV_FLEX_FLOW_COLUMN_WRAP, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_END, {46, 46, 70}},
        {"two tracks spread", LV_FLEX_FLOW_COLUMN_WRAP, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_SPACE_BETWEEN, {0, 0, 70}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lv_obj_t *col = plain(scr);
        lv_obj_set_size(col, 100, 70);
        // In a column the row gap separates items and the column gap separates tracks. Two wrapped
        // items need 30 + 4 + 30 = 64 of the 70 pixels, so the third opens a new track.
        lv_obj_set_style_pad_row(col, 4, 0);
        lv_obj_set_style_pad_column(col, 4, 0);
        lv_obj_set_flex_flow(col, (lv_flex_flow_t)c.flow);
        lv_obj_set_flex_align(col, LV_FLEX_ALIGN_START, c.cross, c.track);
        lv_obj_t *items[3];
        for (int i = 0; i < 3; i++) {
            items[i] = plain(col);
            lv_obj_set_size(items[i], 10 * (i + 1), c.flow & LV_FLEX_WRAP ? 30 : 10);
        }
        lv_obj_update_layout(col);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(lv_obj_get_x(items[i]), c.x[i]) << "item " << i;
        lv_obj_delete(col);
    }
}
