// Drop-down, roller and table: options and cells, clamping, input and pixels.
#include "probe_fixture.h"

#include "src/indev/lv_test_indev.h"

#include <string>

namespace
{

// Shared by the tests of this file, so its value outlives a single test. SetUp() puts it back to
// 0, which is why the checks below can compare absolute counts.
int g_changes = 0;
void count_cb(lv_event_t *)
{
    g_changes++;
}

// Fixture for the three widgets: the base class provides the screen scr, SetUp() adds the
// simulated mouse and keys, and count_cb(), where a test attaches it, counts
// LV_EVENT_VALUE_CHANGED in g_changes. Tests drive a widget by code or by simulated input, let
// time pass with lv_test_run(), then compare state, event count and pixels.
class ChooserTest : public ProbeTest
{
  protected:
    void SetUp() override
    {
        ProbeTest::SetUp();
        lv_test_indev_create_all();
        g_changes = 0;
    }
    // Returns the text of the selected option, through the roller's or the drop-down's getter.
    // size is what the getter is told about the buffer and must not exceed the 64 bytes that are
    // really there; a smaller one checks how the text is cut.
    std::string sel_str(lv_obj_t *o, bool roller, uint32_t size = 64)
    {
        char buf[64];
        // A filler that is not zero, so a getter that writes nothing or leaves out the terminator
        // can't pass thanks to leftover zero bytes.
        memset(buf, 'x', sizeof(buf));
        if (roller)
            lv_roller_get_selected_str(o, buf, size);
        else
            lv_dropdown_get_selected_str(o, buf, size);
        return buf;
    }
};

// Goes through the option list without input. The steps build on each other: the selection left by
// one block is what the next block expects.
TEST_F(ChooserTest, DropdownOptionsAndSelection)
{
    lv_obj_t *d = lv_dropdown_create(scr);
    EXPECT_STREQ(lv_dropdown_get_options(d), "");
    EXPECT_EQ(lv_dropdown_get_option_count(d), 0u);
    EXPECT_EQ(sel_str(d, false), "");
    lv_dropdown_set_options(d, "Alpha\nBeta\nGamma");
    EXPECT_EQ(lv_dropdown_get_option_count(d), 3u);
    EXPECT_STREQ(lv_dropdown_get_options(d), "Alpha\nBeta\nGamma");
    EXPECT_EQ(lv_dropdown_get_selected(d), 0u);
    // set is the index asked for, want the one read back. With three options 7 is past the end and
    // gives 2, the last. The table ends with 0, so "Alpha" is selected for the checks after the
    // loop.
    struct {
        uint32_t set, want;
        const char *txt;
    } cases[] = {{1, 1, "Beta"}, {2, 2, "Gamma"}, {7, 2, "Gamma"}, {0, 0, "Alpha"}};
    for (auto &c : cases) {
        lv_dropdown_set_selected(d, c.set);
        EXPECT_EQ(lv_dropdown_get_selected(d), c.want) << c.set;
        EXPECT_EQ(sel_str(d, false), c.txt) << c.set;
    }
    // A size of 3 has room for two characters and the terminator, so "Alpha" comes back as "Al".
    EXPECT_EQ(sel_str(d, false, 3), "Al") << "cut to the buffer, terminated";
    EXPECT_EQ(lv_dropdown_get_option_index(d, "Gamma"), 2);
    // The whole option has to match: "Gam" is just the start of "Gamma" and is not found.
    EXPECT_EQ(lv_dropdown_get_option_index(d, "Gam"), -1);
    // Inserting at 0 moves "Alpha" from index 0 to 1. The selected index has to move with it, or
    // the selection would silently become "First".
    lv_dropdown_add_option(d, "First", 0);
    lv_dropdown_add_option(d, "Last", LV_DROPDOWN_POS_LAST);
    EXPECT_STREQ(lv_dropdown_get_options(d), "First\nAlpha\nBeta\nGamma\nLast");
    EXPECT_EQ(sel_str(d, false), "Alpha") << "the selection follows its option";
    lv_dropdown_set_dir(d, LV_DIR_TOP);
    EXPECT_EQ(lv_dropdown_get_dir(d), LV_DIR_TOP);
    lv_dropdown_set_dir(d, (lv_dir_t)3); /* not one direction: ignored */
    EXPECT_EQ(lv_dropdown_get_dir(d), LV_DIR_TOP);
    /* Another class reads neutral. */
    lv_obj_t *o = lv_obj_create(scr);
    lv_dropdown_set_options(o, "x");
    EXPECT_STREQ(lv_dropdown_get_options(o), "");
    EXPECT_EQ(lv_dropdown_get_list(o), nullptr);
}

// Follows the list through opening, choosing, choosing the same again and cancelling. It is one
// and the same list object throughout: opening moves it to the top layer, so the pointer taken
// while it is closed stays good.
TEST_F(ChooserTest, DropdownListOpensOnTheTopLayerAndChooses)
{
    lv_obj_t *d = lv_dropdown_create(scr);
    lv_obj_set_pos(d, 10, 10);
    lv_obj_set_width(d, 150);
    lv_dropdown_set_options(d, "One\nTwo\nThree");
    lv_obj_add_event_cb(d, count_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    lv_obj_t *list = lv_dropdown_get_list(d);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(lv_obj_get_parent(list), scr) << "closed, the list waits on the drop-down's screen";
    EXPECT_FALSE(lv_dropdown_is_open(d));
    lv_test_run(50);

    // Coordinates are valid only after layout. The click points below are computed from them, not
    // fixed, so they follow the drop-down's height.
    lv_obj_update_layout(d);
    lv_area_t dc;
    lv_obj_get_coords(d, &dc);
    lv_test_mouse_click_at((dc.x1 + dc.x2) / 2, (dc.y1 + dc.y2) / 2);
    ASSERT_TRUE(lv_dropdown_is_open(d));
    EXPECT_EQ(lv_obj_get_parent(list), lv_layer_top());
    lv_test_run(50);
    lv_area_t lc;
    lv_obj_get_coords(list, &lc);
    // Area coordinates are inclusive: y2 is the drop-down's last row of pixels, so a list that
    // touches it without a gap starts at y2 + 1.
    EXPECT_EQ(lc.y1, dc.y2 + 1) << "opens below";
    EXPECT_EQ(lc.x1, dc.x1);
    /* The list paints over the screen: its selected row (below the 2 px border and 16 px padding, right of
     * the text) is primary. */
    EXPECT_EQ(px(lc.x2 - 30, lc.y1 + 18 + 5), (uint32_t)LV_THEME_DEFAULT_COLOR_PRIMARY);

    /* Click the third row. */
    lv_area_t content;
    lv_obj_get_content_coords(list, &content);
    // The content holds three rows of equal height. The middle of the third is two rows and a half
    // down: with rh = 30 that is 75, inside the row's 60 to 89.
    int32_t rh = (lv_area_get_height(&content)) / 3;
    lv_test_mouse_click_at(lc.x1 + 20, content.y1 + 2 * rh + rh / 2);
    EXPECT_FALSE(lv_dropdown_is_open(d));
    EXPECT_EQ(lv_dropdown_get_selected(d), 2u);
    EXPECT_EQ(g_changes, 1);

    /* Choosing the same option again sends nothing. */
    lv_test_mouse_click_at((dc.x1 + dc.x2) / 2, (dc.y1 + dc.y2) / 2);
    ASSERT_TRUE(lv_dropdown_is_open(d));
    // The list's coordinates from the first opening are used again. This works because the
    // drop-down has not moved, so the list opens in the same place.
    lv_test_mouse_click_at(lc.x1 + 20, content.y1 + 2 * rh + rh / 2);
    EXPECT_FALSE(lv_dropdown_is_open(d));
    EXPECT_EQ(g_changes, 1);

    /* A click elsewhere closes the list without choosing. */
    lv_test_mouse_click_at((dc.x1 + dc.x2) / 2, (dc.y1 + dc.y2) / 2);
    ASSERT_TRUE(lv_dropdown_is_open(d));
    // The drop-down spans x = 10 to 159 and its list starts at the same left edge, so this point
    // lies well to the right of both.
    lv_test_mouse_click_at(300, 230);
    EXPECT_FALSE(lv_dropdown_is_open(d));
    EXPECT_EQ(lv_dropdown_get_selected(d), 2u);
}

/* The arrow sits on the side the list opens to: on the left for LV_DIR_LEFT, else on the right. */
TEST_F(ChooserTest, DropdownArrowFollowsTheDirection)
{
    for (lv_dir_t dir : {LV_DIR_BOTTOM, LV_DIR_LEFT}) {
        SCOPED_TRACE((int)dir);
        lv_obj_t *dd = lv_dropdown_create(scr);
        lv_obj_set_pos(dd, 100, 40);
        lv_obj_set_width(dd, 150);
        // Without options no option text is drawn, which leaves the arrow as the single thing
        // painted in the red text colour set below.
        lv_dropdown_set_options(dd, "");
        lv_dropdown_set_dir(dd, dir);
        lv_obj_set_style_text_color(dd, lv_color_hex(0xFF0000), 0);
        draw();
        lv_area_t c;
        lv_obj_get_content_coords(dd, &c);
        /* red ink of the arrow (the only text) in the left and the right third */
        int32_t third = (c.x2 - c.x1) / 3;
        int left = 0, right = 0;
        for (int32_t y = c.y1; y <= c.y2; y++)
            for (int32_t x = c.x1; x <= c.x2; x++) {
                uint32_t p = px(x, y);
                // Strong red with weak green accepts the blended edge pixels of the arrow too, and
                // rejects white, whose green is 0xFF.
                bool red = ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) < 0x80;
                left += red && x < c.x1 + third;
                right += red && x > c.x2 - third;
            }
        if (dir == LV_DIR_LEFT) {
            EXPECT_GT(left, 0);
            EXPECT_EQ(right, 0);
        } else {
            EXPECT_EQ(left, 0);
            EXPECT_GT(right, 0);
        }
        // Both passes use the same position, so the first drop-down has to go before the second is
        // drawn there.
        lv_obj_delete(dd);
    }
}

// The open list lives on the top layer, outside the drop-down's own subtree, so neither is deleted
// along with the other by the object tree itself. Both orders are tried, each followed by a draw
// that would touch what was left behind.
TEST_F(ChooserTest, DropdownAndListSurviveEachOthersDeletion)
{
    /* Run under ASan. */
    lv_obj_t *d = lv_dropdown_create(scr);
    lv_dropdown_set_options(d, "a\nb");
    lv_dropdown_open(d);
    lv_obj_clean(lv_layer_top()); /* the list goes first */
    EXPECT_EQ(lv_dropdown_get_list(d), nullptr);
    EXPECT_FALSE(lv_dropdown_is_open(d));
    lv_dropdown_open(d); /* a new list is made */
    EXPECT_TRUE(lv_dropdown_is_open(d));
    EXPECT_EQ(lv_obj_get_parent(lv_dropdown_get_list(d)), lv_layer_top());
    lv_dropdown_close(d);
    draw();
    lv_obj_t *d2 = lv_dropdown_create(scr);
    lv_obj_t *l2 = lv_dropdown_get_list(d2);
    lv_dropdown_open(d2);
    // l2 was fetched before opening and may be dangling now, so it is only asked for validity, not
    // used.
    lv_obj_delete(d2); /* the drop-down goes first and takes its list */
    EXPECT_FALSE(lv_obj_is_valid(l2));
    draw();
}

// Checks the roller by code first, then by drag and click. The row height is measured here, as the
// input steps need it to hit exact rows.
TEST_F(ChooserTest, RollerSelectsClampsAndTurns)
{
    lv_obj_t *r = lv_roller_create(scr);
    lv_roller_set_options(r, "Jan\nFeb\nMar\nApr\nMay", LV_ROLLER_MODE_NORMAL);
    EXPECT_EQ(lv_roller_get_option_count(r), 5u);
    lv_roller_set_selected(r, 3, LV_ANIM_OFF);
    EXPECT_EQ(lv_roller_get_selected(r), 3u);
    EXPECT_EQ(sel_str(r, true), "Apr");
    // The index is clamped to 4 and readable at once, while the drum is still turning; the run
    // afterwards gives the animation time to finish.
    lv_roller_set_selected(r, 99, LV_ANIM_ON);
    EXPECT_EQ(lv_roller_get_selected(r), 4u);
    lv_test_run(300);
    EXPECT_EQ(sel_str(r, true), "May");

    /* The height follows the row count. */
    lv_roller_set_visible_row_count(r, 3);
    lv_obj_update_layout(r);
    int32_t h3 = lv_obj_get_height(r);
    lv_roller_set_visible_row_count(r, 5);
    lv_obj_update_layout(r);
    int32_t h5 = lv_obj_get_height(r);
    EXPECT_GT(h5, h3);
    // The difference between five and three rows is two rows, which cancels padding and border.
    // Heights of 150 and 96 would give 27 per row.
    int32_t rh = (h5 - h3) / 2;
    EXPECT_GT(rh, 10);

    /* Dragging up by two rows selects two options later; the drum snaps on release. */
    lv_obj_add_event_cb(r, count_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    lv_roller_set_selected(r, 0, LV_ANIM_OFF);
    lv_obj_set_pos(r, 20, 20);
    lv_test_run(50);
    lv_area_t c;
    lv_obj_get_coords(r, &c);
    int32_t x = (c.x1 + c.x2) / 2, y = (c.y1 + c.y2) / 2;
    lv_test_mouse_move_to(x, y);
    lv_test_mouse_press();
    lv_test_run(40);
    for (int i = 0; i < 10; i++) {
        // Ten equal steps lose the remainder of the integer division, and the extra move after the
        // loop makes up for it. With rh = 27: ten steps of 5 are 50, plus 54 % 10 = 4, gives the
        // full 54.
        lv_test_mouse_move_by(0, -(2 * rh) / 10);
        lv_test_run(35);
    }
    lv_test_mouse_move_by(0, -((2 * rh) % 10));
    lv_test_run(35);
    lv_test_mouse_release();
    lv_test_run(300);
    EXPECT_EQ(lv_roller_get_selected(r), 2u);
    // The drag passes over option 1 on its way to 2, yet one event is expected for the whole
    // gesture.
    EXPECT_EQ(g_changes, 1);

    /* A click on the row below the middle selects it. */
    lv_test_mouse_click_at(x, y + rh);
    lv_test_run(300);
    EXPECT_EQ(lv_roller_get_selected(r), 3u);
}

TEST_F(ChooserTest, InfiniteRollerWrapsAround)
{
    lv_obj_t *r = lv_roller_create(scr);
    lv_roller_set_options(r, "0\n1\n2", LV_ROLLER_MODE_INFINITE);
    lv_obj_set_pos(r, 20, 20);
    lv_test_run(50);
    lv_area_t c;
    lv_obj_get_coords(r, &c);
    int32_t x = (c.x1 + c.x2) / 2, y = (c.y1 + c.y2) / 2;
    /* A click on the row above the first option reaches the last one. */
    lv_roller_set_visible_row_count(r, 3);
    lv_test_run(50);
    lv_obj_get_coords(r, &c);
    // The new row count changes the height, so the middle has to be taken again.
    y = (c.y1 + c.y2) / 2;
    // A quarter of the height plus a third of that quarter is one third of the height. With a
    // height of 120 the click lies 40 above the middle, at 20, the centre of the topmost of three
    // rows.
    int32_t rh = lv_obj_get_height(r) / 4;
    lv_test_mouse_click_at(x, y - rh - rh / 3);
    lv_test_run(300);
    EXPECT_EQ(lv_roller_get_selected(r), 2u);
    draw();
}

// Keys go to the focused object, so focus is set before each series. Both widgets count into
// g_changes, which is why the drop-down's check continues from the roller's three.
TEST_F(ChooserTest, KeysMoveTheSelection)
{
    lv_obj_t *r = lv_roller_create(scr);
    lv_roller_set_options(r, "a\nb\nc", LV_ROLLER_MODE_INFINITE);
    lv_obj_add_event_cb(r, count_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    lv_indev_set_focused(r);
    lv_test_key_hit(LV_KEY_DOWN);
    lv_test_run(50);
    EXPECT_EQ(lv_roller_get_selected(r), 1u);
    // From 1 the first UP returns to 0 and the second wraps to 2, so three keys make three
    // changes.
    lv_test_key_hit(LV_KEY_UP);
    lv_test_run(50);
    lv_test_key_hit(LV_KEY_UP);
    lv_test_run(50);
    EXPECT_EQ(lv_roller_get_selected(r), 2u) << "wraps round";
    EXPECT_EQ(g_changes, 3);

    lv_obj_t *d = lv_dropdown_create(scr);
    lv_dropdown_set_options(d, "x\ny\nz");
    lv_obj_add_event_cb(d, count_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    lv_indev_set_focused(d);
    // On a closed drop-down DOWN just opens the list. The next two move from 0 to 2, the last one
    // has nowhere to go, and ENTER confirms with a single event.
    lv_test_key_hit(LV_KEY_DOWN);
    lv_test_run(50);
    EXPECT_TRUE(lv_dropdown_is_open(d));
    lv_test_key_hit(LV_KEY_DOWN);
    lv_test_run(50);
    lv_test_key_hit(LV_KEY_DOWN);
    lv_test_run(50);
    lv_test_key_hit(LV_KEY_DOWN); /* stays on the last */
    lv_test_run(50);
    lv_test_key_hit(LV_KEY_ENTER);
    lv_test_run(50);
    EXPECT_FALSE(lv_dropdown_is_open(d));
    EXPECT_EQ(lv_dropdown_get_selected(d), 2u);
    EXPECT_EQ(g_changes, 4);
    lv_test_key_hit(LV_KEY_ENTER);
    lv_test_run(50);
    // ESC closes the list and keeps the earlier choice, 2.
    lv_test_key_hit(LV_KEY_ESC);
    lv_test_run(50);
    EXPECT_FALSE(lv_dropdown_is_open(d));
    EXPECT_EQ(lv_dropdown_get_selected(d), 2u);
}

// Covers the cell store without drawing: writing outside the table enlarges it, reading outside
// gives an empty string, and the row count doesn't fall below one.
TEST_F(ChooserTest, TableCellsGrowAndClamp)
{
    lv_obj_t *t = lv_table_create(scr);
    EXPECT_EQ(lv_table_get_row_count(t), 1u);
    EXPECT_EQ(lv_table_get_column_count(t), 1u);
    // Row and column count from 0, so writing cell (2, 3) needs 3 rows and 4 columns.
    lv_table_set_cell_value(t, 2, 3, "x");
    EXPECT_EQ(lv_table_get_row_count(t), 3u);
    EXPECT_EQ(lv_table_get_column_count(t), 4u);
    EXPECT_STREQ(lv_table_get_cell_value(t, 2, 3), "x");
    EXPECT_STREQ(lv_table_get_cell_value(t, 0, 0), "");
    EXPECT_STREQ(lv_table_get_cell_value(t, 9, 9), "");
    lv_table_set_cell_value_fmt(t, 0, 1, "%d%%", 50);
    EXPECT_STREQ(lv_table_get_cell_value(t, 0, 1), "50%");
    /* Shrinking drops the cells outside; growing again gives empty ones. */
    lv_table_set_column_count(t, 2);
    lv_table_set_column_count(t, 4);
    EXPECT_STREQ(lv_table_get_cell_value(t, 2, 3), "");
    // Column 1 lies inside both widths, so its cell has to keep its text and place when the number
    // of columns changes.
    EXPECT_STREQ(lv_table_get_cell_value(t, 0, 1), "50%");
    lv_table_set_row_count(t, 0);
    EXPECT_EQ(lv_table_get_row_count(t), 1u);
    lv_table_set_column_width(t, 1, 77);
    EXPECT_EQ(lv_table_get_column_width(t, 1), 77);
    lv_table_set_cell_value(t, LV_TABLE_MAX_CELLS, 0, "far"); /* refused */
    EXPECT_EQ(lv_table_get_row_count(t), 1u);
    // Start values that differ from LV_TABLE_CELL_NONE prove that the getter writes both outputs
    // when no cell is selected.
    uint32_t row = 0, col = 0;
    lv_table_get_selected_cell(t, &row, &col);
    EXPECT_EQ(row, (uint32_t)LV_TABLE_CELL_NONE);
    EXPECT_EQ(col, (uint32_t)LV_TABLE_CELL_NONE);
    lv_obj_t *o = lv_obj_create(scr);
    lv_table_get_selected_cell(o, &row, &col);
    EXPECT_EQ(row, (uint32_t)LV_TABLE_CELL_NONE);
    EXPECT_STREQ(lv_table_get_cell_value(o, 0, 0), "");
}

TEST_F(ChooserTest, TableDrawsTextAndInternalLinesAndReportsTheClickedCell)
{
    lv_obj_t *t = lv_table_create(scr);
    lv_obj_set_pos(t, 0, 0);
    probe_bare(t);
    lv_obj_set_style_text_color(t, lv_color_hex(0x000000), LV_PART_ITEMS);
    lv_obj_set_style_border_color(t, lv_color_hex(0xFF0000), LV_PART_ITEMS);
    lv_obj_set_style_border_width(t, 2, LV_PART_ITEMS);
    lv_table_set_column_count(t, 2);
    lv_table_set_row_count(t, 2);
    lv_table_set_column_width(t, 0, 100);
    lv_table_set_column_width(t, 1, 100);
    lv_table_set_cell_value(t, 1, 1, "Cell");
    lv_obj_add_event_cb(t, count_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    draw();
    lv_obj_update_layout(t);
    int32_t h = lv_obj_get_height(t);
    EXPECT_EQ(lv_obj_get_width(t), 200);
    // Both rows are expected to be equally high, so rh is also the first y of the second row.
    int32_t rh = h / 2;
    EXPECT_EQ(ink(0, 0, 99, rh - 1), 0) << "the empty first cell has no outer lines";
    EXPECT_GT(ink(110, rh + 2, 190, h - 3), 0) << "the text of cell (1,1)";
    // The later cell of each pair carries the line: it starts at y = rh for the rows and at x =
    // 100 for the columns. This is why the first cell stays empty, and why the text check begins
    // at x = 110 and two pixels below rh.
    EXPECT_EQ(px(150, rh), 0xFF0000u) << "line between the rows";
    EXPECT_EQ(px(100, rh / 2), 0xFF0000u) << "line between the columns";
    EXPECT_NE(px(199, rh / 2), 0xFF0000u) << "no outer line on the right";

    // The centre of the lower right cell: x = 150 is halfway through 100 to 199, and with rh = 40
    // the y is 60.
    lv_test_mouse_click_at(150, rh + rh / 2);
    uint32_t row, col;
    lv_table_get_selected_cell(t, &row, &col);
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(col, 1u);
    EXPECT_EQ(g_changes, 1);
}

} // namespace
