/* Label: text storage, long modes, content size, selection, editing and drawing. */
#include "widget_fixture.h"

#include <cstring>
#include <string>

using Label = WidgetTest;

TEST_F(Label, TextIsCopiedFormattedOrBorrowed)
{
    lv_obj_t *l = lv_label_create(scr);
    EXPECT_STREQ(lv_label_get_text(l), "Text");

    char buf[16] = "temporary";
    lv_label_set_text(l, buf);
    // Overwriting the caller's buffer shows that the label holds its own copy.
    strcpy(buf, "changed");
    EXPECT_STREQ(lv_label_get_text(l), "temporary");

    /* A text taken from the label's own buffer survives the reallocation. */
    lv_label_set_text(l, lv_label_get_text(l) + 4);
    EXPECT_STREQ(lv_label_get_text(l), "orary");

    lv_label_set_text_fmt(l, "%d.%02d %s", 12, 5, "bar");
    EXPECT_STREQ(lv_label_get_text(l), "12.05 bar");

    static char shared[16] = "static";
    lv_label_set_text_static(l, shared);
    // Compares pointers, not characters. The static setter borrows the buffer, so the buffer must
    // outlive its use by the label, which is why it is declared static.
    EXPECT_EQ(lv_label_get_text(l), shared);
    // Going back to an owned text must neither write into the borrowed buffer nor free it.
    lv_label_set_text(l, "owned again");
    EXPECT_STREQ(lv_label_get_text(l), "owned again");
    EXPECT_STREQ(shared, "static");
}

TEST_F(Label, SettersIgnoreNullAndOtherClasses)
{
    lv_obj_t *btn = lv_button_create(scr);
    // The cast gives both elements one type. On null and on a button the setters do nothing, and
    // the getters answer with defaults: empty text, WRAP, no recolour and no selection.
    for (lv_obj_t *o : {(lv_obj_t *)nullptr, btn}) {
        lv_label_set_text(o, "x");
        lv_label_set_text_fmt(o, "%d", 1);
        lv_label_set_text_static(o, "x");
        lv_label_set_long_mode(o, LV_LABEL_LONG_MODE_DOTS);
        lv_label_set_recolor(o, true);
        lv_label_set_text_selection_start(o, 1);
        lv_label_ins_text(o, 0, "x");
        lv_label_cut_text(o, 0, 1);
        EXPECT_STREQ(lv_label_get_text(o), "");
        EXPECT_EQ(lv_label_get_long_mode(o), LV_LABEL_LONG_MODE_WRAP);
        EXPECT_FALSE(lv_label_get_recolor(o));
        EXPECT_EQ(lv_label_get_text_selection_start(o), (uint32_t)LV_LABEL_TEXT_SELECTION_OFF);
    }
    // Setting a text on a button must not create a label inside it either.
    EXPECT_EQ(lv_obj_get_child_count(btn), 0u);
}

TEST_F(Label, LongModeAndSelectionAreKept)
{
    lv_obj_t *l = lv_label_create(scr);
    // The mode is an int so that the table can hold the unknown value 7. The order counts: 7 comes
    // right after CLIP and expects CLIP to be kept.
    const struct {
        int mode;
        lv_label_long_mode_t expect;
    } cases[] = {
        {LV_LABEL_LONG_MODE_DOTS, LV_LABEL_LONG_MODE_DOTS},
        {LV_LABEL_LONG_MODE_SCROLL, LV_LABEL_LONG_MODE_SCROLL},
        {LV_LABEL_LONG_MODE_SCROLL_CIRCULAR, LV_LABEL_LONG_MODE_SCROLL_CIRCULAR},
        {LV_LABEL_LONG_MODE_CLIP, LV_LABEL_LONG_MODE_CLIP},
        {7, LV_LABEL_LONG_MODE_CLIP}, /* unknown: ignored */
        {LV_LABEL_LONG_MODE_WRAP, LV_LABEL_LONG_MODE_WRAP},
    };
    for (const auto &c : cases) {
        lv_label_set_long_mode(l, (lv_label_long_mode_t)c.mode);
        EXPECT_EQ(lv_label_get_long_mode(l), c.expect) << c.mode;
    }
    // 0xFFFF is the value that stands for no selection, and a new label has it at both ends.
    EXPECT_EQ(lv_label_get_text_selection_start(l), 0xFFFFu);
    EXPECT_EQ(lv_label_get_text_selection_end(l), 0xFFFFu);
    lv_label_set_text_selection_start(l, 1);
    lv_label_set_text_selection_end(l, 3);
    EXPECT_EQ(lv_label_get_text_selection_start(l), 1u);
    EXPECT_EQ(lv_label_get_text_selection_end(l), 3u);
    lv_label_set_recolor(l, true);
    EXPECT_TRUE(lv_label_get_recolor(l));
}

TEST_F(Label, ContentSizeFollowsTextAndWrapsAtFixedWidth)
{
    lv_obj_t *l = lv_label_create(scr);
    lv_label_set_text(l, "Hi");
    lv_obj_update_layout(scr);
    int32_t w_short = lv_obj_get_width(l);
    // The height of one line of text, used as the unit for the height checks below.
    int32_t line_h = lv_obj_get_height(l);
    EXPECT_GT(w_short, 0);
    EXPECT_GE(line_h, lv_font_get_line_height(lv_font_get_default()));

    lv_label_set_text(l, "Hi there, a longer text");
    lv_obj_update_layout(scr);
    // Without a set width the label grows sideways and stays on one line; only the "\n" further
    // down adds a second.
    EXPECT_GT(lv_obj_get_width(l), w_short * 3);
    EXPECT_EQ(lv_obj_get_height(l), line_h);

    lv_label_set_text(l, "one\ntwo");
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_height(l), 2 * line_h);

    /* A fixed width wraps the words; the height grows line by line. */
    lv_label_set_text(l, "alpha beta gamma delta epsilon");
    lv_obj_set_width(l, 60);
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_width(l), 60);
    EXPECT_GE(lv_obj_get_height(l), 3 * line_h);

    /* A percentage of the parent is known only during the layout; the text still wraps at it. */
    lv_obj_t *p = lv_label_create(scr);
    lv_label_set_text(p, "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda");
    lv_obj_set_width(p, lv_pct(25));
    lv_obj_update_layout(scr);
    // 25 percent giving 80 means that the parent's content is 320 wide.
    EXPECT_EQ(lv_obj_get_width(p), 80);
    EXPECT_GE(lv_obj_get_height(p), 3 * line_h);

    /* Clipping and scrolling keep a single line. */
    lv_label_set_long_mode(l, LV_LABEL_LONG_MODE_CLIP);
    lv_obj_update_layout(scr);
    // The width is still 60, so it is the long mode alone that brings the height back from several
    // lines to one.
    EXPECT_EQ(lv_obj_get_height(l), line_h);
}

TEST_F(Label, GrowingFlexItemWrapsAtTheWidthItIsGiven)
{
    lv_obj_t *row = lv_obj_create(scr);
    lv_obj_set_size(row, 120, LV_SIZE_CONTENT);
    lv_obj_set_style_pad_all(row, 0, 0);
    lv_obj_set_style_pad_column(row, 0, 0);
    lv_obj_set_flex_flow(row, LV_FLEX_FLOW_ROW);
    lv_obj_t *l = lv_label_create(row);
    lv_label_set_text(l, "several words that need more than one line");
    lv_obj_set_flex_grow(l, 1);
    lv_obj_update_layout(scr);
    int32_t line_h = lv_font_get_line_height(lv_font_get_default());
    // Compared with the row's content width rather than 120, so a border from the theme does not
    // matter.
    EXPECT_EQ(lv_obj_get_width(l), lv_obj_get_content_width(row));
    EXPECT_GE(lv_obj_get_height(l), 2 * line_h);
    /* drawn wrapped as well: the second line has ink */
    lv_obj_set_style_bg_color(row, lv_color_hex(0xFFFFFF), 0);
    lv_obj_set_style_border_width(row, 0, 0);
    refresh();
    lv_area_t c;
    // Read after the refresh, because taking the border away can change the width the label is
    // given.
    lv_obj_get_coords(l, &c);
    int ink = 0;
    // Covers just the second line: with a line height of 16 these are rows 16 to 31 below the
    // label's top. Pixels that are not white count as ink.
    for (int32_t y = c.y1 + line_h; y < c.y1 + 2 * line_h; y++)
        for (int32_t x = c.x1; x <= c.x2; x++)
            ink += px(x, y) != 0xFFFFFF;
    EXPECT_GT(ink, 20);
}

TEST_F(Label, InsertCutAndLetterPositions)
{
    lv_obj_t *l = lv_label_create(scr);
    // The literal is split before the "b" because a hex escape takes in all hex digits that
    // follow; "\xACb" would be read as one number.
    lv_label_set_text(l, "a\xC3\xA9\xE2\x82\xAC"
                         "b"); /* a é € b */
    // Positions count letters, not bytes: 2 is behind the é, although that is byte 3.
    lv_label_ins_text(l, 2, "XY");
    EXPECT_STREQ(lv_label_get_text(l), "a\xC3\xA9XY\xE2\x82\xAC"
                                       "b");
    // Removes the three letters é, X and Y, which are four bytes.
    lv_label_cut_text(l, 1, 3);
    EXPECT_STREQ(lv_label_get_text(l), "a\xE2\x82\xAC"
                                       "b");
    lv_label_ins_text(l, LV_LABEL_POS_LAST, "!");
    EXPECT_STREQ(lv_label_get_text(l), "a\xE2\x82\xAC"
                                       "b!");
    lv_label_cut_text(l, 10, 1); /* past the end: nothing */
    EXPECT_STREQ(lv_label_get_text(l), "a\xE2\x82\xAC"
                                       "b!");

    lv_obj_update_layout(scr);
    lv_point_t p0, p1, p2;
    lv_label_get_letter_pos(l, 0, &p0);
    lv_label_get_letter_pos(l, 1, &p1);
    lv_label_get_letter_pos(l, 2, &p2);
    EXPECT_EQ(p0.x, 0);
    EXPECT_LT(p0.x, p1.x);
    EXPECT_LT(p1.x, p2.x);
    // One pixel inside letter 2 must map back to that letter, so the two lookups agree.
    lv_point_t probe = {p2.x + 1, 2};
    EXPECT_EQ(lv_label_get_letter_on(l, &probe, false), 2u);

    lv_label_set_text(l, "ab\ncd");
    lv_obj_update_layout(scr);
    lv_point_t p3;
    // The line break counts as a letter: a is 0, b is 1, "\n" is 2, so 3 is the "c" that starts
    // the second line.
    lv_label_get_letter_pos(l, 3, &p3);
    EXPECT_EQ(p3.x, 0);
    EXPECT_GT(p3.y, 0);
}

TEST_F(Label, DrawsTextInItsColourAndClipsAtItsEdge)
{
    lv_obj_t *l = lv_label_create(scr);
    lv_label_set_text(l, "WWWWWWWWWWWWWWWWWWWW");
    lv_obj_set_style_text_color(l, lv_color_hex(0xFF0000), 0);
    lv_label_set_long_mode(l, LV_LABEL_LONG_MODE_CLIP);
    lv_obj_set_width(l, 50);
    lv_obj_set_pos(l, 10, 10);
    refresh();
    lv_area_t c;
    lv_obj_get_coords(l, &c);
    int red_inside = 0, red_outside = 0;
    for (int32_t y = c.y1; y <= c.y2; y++) {
        for (int32_t x = c.x1; x <= c.x2; x++)
            red_inside += near(px(x, y), 0xFF0000, 60);
        // Looks at the 59 columns right of the label; with a width of 50 at x = 10 these are
        // columns 60 to 118. The second test makes each pixel that is not white count, so faint
        // letter edges are caught too.
        for (int32_t x = c.x2 + 1; x < c.x2 + 60; x++)
            red_outside += near(px(x, y), 0xFF0000, 60) || px(x, y) != 0xFFFFFF;
    }
    EXPECT_GT(red_inside, 20);
    EXPECT_EQ(red_outside, 0);
}

TEST_F(Label, DotsCutTheTextAndScrollModesMoveIt)
{
    lv_obj_t *l = lv_label_create(scr);
    lv_label_set_text(l, "A rather long caption that cannot fit");
    // Room for one line only, and too narrow for the caption, so the long mode has to act.
    lv_obj_set_size(l, 80, lv_font_get_line_height(lv_font_get_default()));
    lv_label_set_long_mode(l, LV_LABEL_LONG_MODE_DOTS);
    refresh();
    EXPECT_STREQ(lv_label_get_text(l), "A rather long caption that cannot fit"); /* the text itself stays whole */

    /* Scrolling: what is drawn in the label changes over time. */
    lv_label_set_long_mode(l, LV_LABEL_LONG_MODE_SCROLL);
    refresh();
    // Keeps the lowest byte of each pixel in the label's area, which is enough to see the ink move
    // between two calls.
    auto snapshot = [&]() {
        std::string s;
        lv_area_t c;
        lv_obj_get_coords(l, &c);
        for (int32_t y = c.y1; y <= c.y2; y++)
            for (int32_t x = c.x1; x <= c.x2; x++)
                s += (char)(px(x, y) & 0xFF);
        return s;
    };
    std::string before = snapshot();
    lv_test_run(1500);
    EXPECT_NE(snapshot(), before);

    lv_label_set_long_mode(l, LV_LABEL_LONG_MODE_SCROLL_CIRCULAR);
    refresh();
    before = snapshot();
    lv_test_run(1500);
    EXPECT_NE(snapshot(), before);
    /* Deleting a scrolling label stops its animation. */
    lv_obj_delete(l);
    // Gives a leftover animation time to run; it would then work on the deleted label.
    lv_test_run(100);
}

TEST_F(Label, RecolorAndSelectionAreDrawn)
{
    lv_obj_t *l = lv_label_create(scr);
    lv_obj_set_pos(l, 10, 10);
    lv_label_set_text(l, "plain #ff0000 red# plain");
    // Reads the coordinates on each call, because the label can change its width once the colour
    // command is no longer shown as text.
    auto count = [&](uint32_t color) {
        lv_area_t c;
        lv_obj_get_coords(l, &c);
        int n = 0;
        for (int32_t y = c.y1; y <= c.y2; y++)
            for (int32_t x = c.x1; x <= c.x2; x++)
                n += near(px(x, y), color, 40);
        return n;
    };
    refresh();
    EXPECT_EQ(count(0xFF0000), 0); /* off: the command is plain text */
    lv_label_set_recolor(l, true);
    refresh();
    EXPECT_GT(count(0xFF0000), 10);

    lv_obj_set_style_bg_color(l, lv_color_hex(0x00FF00), LV_PART_SELECTED);
    EXPECT_EQ(count(0x00FF00), 0);
    lv_label_set_text_selection_start(l, 0);
    lv_label_set_text_selection_end(l, 3);
    refresh();
    EXPECT_GT(count(0x00FF00), 10);
    // Switching the start off is enough to end the selection; the end is still 3.
    lv_label_set_text_selection_start(l, LV_LABEL_TEXT_SELECTION_OFF);
    refresh();
    EXPECT_EQ(count(0x00FF00), 0);
}
