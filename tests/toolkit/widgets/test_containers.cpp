// Tab view, tile view and menu: pages, paging by drag, history and deletion.
#include "probe_fixture.h"

#include "src/indev/lv_test_indev.h"
#include "src/widgets/label/lv_label.h"
#include "src/widgets/button/lv_button.h"

namespace
{

// Outlives a single test, so SetUp() clears it and each test can count from 0.
int g_changes = 0;
void count_cb(lv_event_t *)
{
    g_changes++;
}

// Fixture for widgets that show one page at a time. It adds simulated input to the base set-up,
// and drag() performs a complete gesture, so after it returns a test can check at once which page
// the widget has settled on.
class ContainerTest : public ProbeTest
{
  protected:
    void SetUp() override
    {
        ProbeTest::SetUp();
        lv_test_indev_create_all();
        g_changes = 0;
    }
    /* Drag from (x, y) by (dx, dy) in ten steps, then release and let it settle. */
    void drag(int32_t x, int32_t y, int32_t dx, int32_t dy)
    {
        lv_test_mouse_move_to(x, y);
        lv_test_mouse_press();
        lv_test_run(40);
        for (int i = 1; i <= 10; i++) {
            // Each position is computed from the start, multiplying before dividing, so rounding
            // doesn't add up and step 10 lands exactly on x + dx. For dx = 25 step 3 is at 7 and
            // step 10 at 25.
            lv_test_mouse_move_to(x + dx * i / 10, y + dy * i / 10);
            lv_test_run(35);
        }
        lv_test_mouse_release();
        // Long enough for the page to slide into place; checks of coordinates after a drag rely on
        // it.
        lv_test_run(400);
    }
};

// Moves between three tabs by code, by click and by drag. The count of events separates these:
// setting the tab by code sends none, each change made by the user sends one.
TEST_F(ContainerTest, TabviewPagesButtonsAndActiveTab)
{
    lv_obj_t *tv = lv_tabview_create(scr);
    lv_obj_add_event_cb(tv, count_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    EXPECT_EQ(lv_tabview_get_tab_count(tv), 0u);
    lv_obj_t *p0 = lv_tabview_add_tab(tv, "One");
    lv_obj_t *p1 = lv_tabview_add_tab(tv, "Two");
    lv_obj_t *p2 = lv_tabview_add_tab(tv, "Three");
    ASSERT_TRUE(p0 && p1 && p2);
    EXPECT_EQ(lv_tabview_get_tab_count(tv), 3u);
    EXPECT_EQ(lv_obj_get_parent(p1), lv_tabview_get_content(tv));
    lv_obj_t *bar = lv_tabview_get_tab_bar(tv);
    // An assertion that stops the test, since the next lines take children out of the bar.
    ASSERT_EQ(lv_obj_get_child_count(bar), 3u);
    EXPECT_EQ(lv_tabview_get_tab_button(tv, 1), lv_obj_get_child(bar, 1));
    // Tabs count from 0, so 3 is the first index without a button.
    EXPECT_EQ(lv_tabview_get_tab_button(tv, 3), nullptr);
    // The button's text is a label, its first child. Renaming has to change that label, which is
    // why it is looked up again afterwards.
    EXPECT_STREQ(lv_label_get_text(lv_obj_get_child(lv_tabview_get_tab_button(tv, 1), 0)), "Two");
    lv_tabview_rename_tab(tv, 1, "Deux");
    EXPECT_STREQ(lv_label_get_text(lv_obj_get_child(lv_tabview_get_tab_button(tv, 1), 0)), "Deux");
    lv_tabview_rename_tab(tv, 9, "x"); /* no such tab: ignored */

    EXPECT_EQ(lv_tabview_get_tab_active(tv), 0u);
    EXPECT_TRUE(lv_obj_has_state(lv_tabview_get_tab_button(tv, 0), LV_STATE_CHECKED));
    lv_tabview_set_active(tv, 2, LV_ANIM_OFF);
    EXPECT_EQ(lv_tabview_get_tab_active(tv), 2u);
    EXPECT_TRUE(lv_obj_has_state(lv_tabview_get_tab_button(tv, 2), LV_STATE_CHECKED));
    EXPECT_FALSE(lv_obj_has_state(lv_tabview_get_tab_button(tv, 0), LV_STATE_CHECKED));
    // Past the last tab: 2 stays active.
    lv_tabview_set_active(tv, 5, LV_ANIM_OFF);
    EXPECT_EQ(lv_tabview_get_tab_active(tv), 2u);
    lv_obj_update_layout(tv);
    lv_area_t pc, cc;
    // The content is scrolled to show a page, so the proof is that the page's left edge meets the
    // content's. The content itself does not move, and cc serves for all later comparisons.
    lv_obj_get_coords(p2, &pc);
    lv_obj_get_coords(lv_tabview_get_content(tv), &cc);
    EXPECT_EQ(pc.x1, cc.x1) << "the active page fills the content";
    EXPECT_EQ(g_changes, 0) << "setting by code sends nothing";

    /* A click on a tab button shows its page (animated) and tells. */
    lv_test_run(50);
    lv_area_t bc;
    lv_obj_get_coords(lv_tabview_get_tab_button(tv, 1), &bc);
    lv_test_mouse_click_at((bc.x1 + bc.x2) / 2, (bc.y1 + bc.y2) / 2);
    lv_test_run(400);
    EXPECT_EQ(lv_tabview_get_tab_active(tv), 1u);
    EXPECT_EQ(g_changes, 1);
    lv_obj_get_coords(p1, &pc);
    EXPECT_EQ(pc.x1, cc.x1);

    /* Dragging the content to the left shows the next page. */
    drag(250, 150, -150, 0);
    EXPECT_EQ(lv_tabview_get_tab_active(tv), 2u);
    EXPECT_EQ(g_changes, 2);
    drag(250, 150, -150, 0); /* no page beyond the last */
    EXPECT_EQ(lv_tabview_get_tab_active(tv), 2u);
    drag(250, 150, 30, 0); /* too short: back where it was */
    EXPECT_EQ(lv_tabview_get_tab_active(tv), 2u);
    // The index alone would not show a page left hanging 30 pixels aside, so its position is
    // compared as well.
    lv_obj_get_coords(p2, &pc);
    EXPECT_EQ(pc.x1, cc.x1);
}

TEST_F(ContainerTest, TabviewBarPositionsAndSize)
{
    lv_obj_t *tv = lv_tabview_create(scr);
    lv_tabview_add_tab(tv, "A");
    lv_tabview_add_tab(tv, "B");
    lv_obj_t *bar = lv_tabview_get_tab_bar(tv);
    lv_obj_t *content = lv_tabview_get_content(tv);
    // bar_first says whether the bar comes before the content along the axis, hor whether it is a
    // horizontal strip. The size of 50 is a height in the first case and a width in the other: for
    // LV_DIR_LEFT the bar is 50 wide and starts left of the content.
    struct {
        lv_dir_t dir;
        bool bar_first, hor;
    } cases[] = {{LV_DIR_BOTTOM, false, true},
                 {LV_DIR_LEFT, true, false},
                 {LV_DIR_RIGHT, false, false},
                 {LV_DIR_TOP, true, true}};
    for (auto &c : cases) {
        lv_tabview_set_tab_bar_position(tv, c.dir);
        lv_tabview_set_tab_bar_size(tv, 50);
        lv_obj_update_layout(tv);
        lv_area_t b, k;
        lv_obj_get_coords(bar, &b);
        lv_obj_get_coords(content, &k);
        if (c.hor) {
            EXPECT_EQ(lv_area_get_height(&b), 50) << c.dir;
            EXPECT_EQ(c.bar_first, b.y1 < k.y1) << c.dir;
        } else {
            EXPECT_EQ(lv_area_get_width(&b), 50) << c.dir;
            EXPECT_EQ(c.bar_first, b.x1 < k.x1) << c.dir;
        }
    }
    lv_tabview_set_tab_bar_position(tv, (lv_dir_t)3); /* not one side: ignored */
    draw();
    lv_obj_delete(tv);
    draw();
}

// Three tiles in an L: (0, 0) allows right, (1, 0) allows left and down, (1, 1) allows up. Each
// tile's directions limit where a drag may leave it.
TEST_F(ContainerTest, TileviewMovesOnlyWhereTilesAllow)
{
    lv_obj_t *tv = lv_tileview_create(scr);
    lv_obj_add_event_cb(tv, count_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    lv_obj_t *t00 = lv_tileview_add_tile(tv, 0, 0, LV_DIR_RIGHT);
    lv_obj_t *t10 = lv_tileview_add_tile(tv, 1, 0, (lv_dir_t)(LV_DIR_LEFT | LV_DIR_BOTTOM));
    lv_obj_t *t11 = lv_tileview_add_tile(tv, 1, 1, LV_DIR_TOP);
    ASSERT_TRUE(t00 && t10 && t11);
    EXPECT_EQ(lv_tileview_get_tile_active(tv), t00);
    lv_test_run(50);

    // Pulling up asks for the tile below, just as pulling left asks for the one on the right.
    drag(200, 120, 0, -120); /* the first tile allows no move down */
    EXPECT_EQ(lv_tileview_get_tile_active(tv), t00);
    drag(250, 120, -150, 0);
    EXPECT_EQ(lv_tileview_get_tile_active(tv), t10);
    EXPECT_EQ(g_changes, 1);
    lv_area_t c;
    lv_obj_get_coords(t10, &c);
    EXPECT_EQ(c.x1, 0);
    EXPECT_EQ(c.y1, 0);
    drag(200, 200, 0, -150);
    EXPECT_EQ(lv_tileview_get_tile_active(tv), t11);
    drag(50, 120, 150, 0); /* t11 only allows up */
    EXPECT_EQ(lv_tileview_get_tile_active(tv), t11);

    // Setting a tile by code is not bound by the directions: this jump is diagonal, while t11 lets
    // a drag go up only.
    lv_tileview_set_tile_by_index(tv, 0, 0, LV_ANIM_ON);
    lv_test_run(400);
    EXPECT_EQ(lv_tileview_get_tile_active(tv), t00);
    lv_obj_get_coords(t00, &c);
    EXPECT_EQ(c.x1, 0);
    lv_tileview_set_tile_by_index(tv, 5, 5, LV_ANIM_OFF); /* no tile there */
    EXPECT_EQ(lv_tileview_get_tile_active(tv), t00);
    lv_obj_t *other = lv_obj_create(scr);
    // An object that is not a tile of this view is ignored, and the active tile stays.
    lv_tileview_set_tile(tv, other, LV_ANIM_OFF);
    EXPECT_EQ(lv_tileview_get_tile_active(tv), t00);

    /* Deleting the active tile, even mid-animation, leaves no dangling tile behind. */
    lv_tileview_set_tile(tv, t11, LV_ANIM_ON);
    // Stops partway through the move, so the tile is deleted while it is the target. The longer
    // run after it lets anything still scheduled for the tile show up.
    lv_test_run(100);
    lv_obj_delete(t11);
    EXPECT_EQ(lv_tileview_get_tile_active(tv), nullptr);
    lv_test_run(400);
    lv_obj_delete(tv);
    lv_test_run(100);
}

// Walks through a menu by link and back button, then takes pages away from it. The history holds
// the pages opened so far, with the current one included.
TEST_F(ContainerTest, MenuPagesHistoryAndBackButton)
{
    lv_obj_t *m = lv_menu_create(scr);
    lv_obj_t *main_page = lv_menu_page_create(m, "Main");
    lv_obj_t *sub = lv_menu_page_create(m, "Settings");
    lv_obj_t *untitled = lv_menu_page_create(m, nullptr);
    ASSERT_TRUE(main_page && sub && untitled);
    lv_obj_t *cont = lv_menu_cont_create(main_page);
    lv_obj_t *item = lv_label_create(cont);
    lv_label_set_text(item, "Open settings");
    // Makes a click on cont load sub in m; nothing is loaded yet.
    lv_menu_set_load_page_event(m, cont, sub);
    lv_menu_set_page(m, main_page);
    EXPECT_EQ(lv_menu_get_cur_main_page(m), main_page);
    lv_obj_t *back = lv_menu_get_main_header_back_button(m);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(lv_obj_has_flag(back, LV_OBJ_FLAG_HIDDEN)) << "no back button on the first page";
    lv_test_run(50);

    lv_area_t c;
    lv_obj_get_coords(cont, &c);
    lv_test_mouse_click_at((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
    EXPECT_EQ(lv_menu_get_cur_main_page(m), sub);
    // The main page and the settings page: the current page counts too.
    EXPECT_EQ(lv_menu_get_history_count(m), 2u);
    EXPECT_FALSE(lv_obj_has_flag(back, LV_OBJ_FLAG_HIDDEN));
    EXPECT_FALSE(lv_obj_is_visible(main_page));
    lv_test_run(50);
    // The button was hidden until now, so its coordinates are read after it has been shown and
    // time has passed.
    lv_obj_get_coords(back, &c);
    lv_test_mouse_click_at((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
    EXPECT_EQ(lv_menu_get_cur_main_page(m), main_page);
    EXPECT_TRUE(lv_obj_has_flag(back, LV_OBJ_FLAG_HIDDEN));

    /* Pages of another menu and deleted pages are refused or forgotten. */
    lv_obj_t *m2 = lv_menu_create(scr);
    lv_obj_t *foreign = lv_menu_page_create(m2, "x");
    // foreign belongs to m2, so m keeps its current page.
    lv_menu_set_page(m, foreign);
    EXPECT_EQ(lv_menu_get_cur_main_page(m), main_page);
    lv_menu_set_page(m, sub);
    // The page being shown is deleted, and the menu has to fall back to the one before it in the
    // history.
    lv_obj_delete(sub);
    EXPECT_EQ(lv_menu_get_cur_main_page(m), main_page);
    // c still holds the back button's area, so this click lands there; the next one hits cont,
    // whose link named the deleted page. Both have to leave the main page current.
    lv_test_mouse_click_at((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2); /* the link to the deleted page does nothing */
    lv_obj_get_coords(cont, &c);
    lv_test_mouse_click_at((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
    EXPECT_EQ(lv_menu_get_cur_main_page(m), main_page);
    lv_menu_set_page(m, untitled);
    // A null page empties the menu: no current page, and a history of 0 in spite of the pages
    // opened before.
    lv_menu_set_page(m, nullptr);
    EXPECT_EQ(lv_menu_get_cur_main_page(m), nullptr);
    EXPECT_EQ(lv_menu_get_history_count(m), 0u);
    draw();
    lv_obj_delete(m);
    lv_obj_delete(m2);
    draw();
}

/* A page without a title, with no way back, has no header band above it. */
TEST_F(ContainerTest, MenuWithoutTitleOrBackHasNoHeaderBand)
{
    lv_obj_t *m = lv_menu_create(scr);
    lv_obj_set_size(m, 200, 150);
    lv_obj_t *root = lv_menu_page_create(m, nullptr);
    lv_obj_t *titled = lv_menu_page_create(m, "Titled");
    lv_menu_set_page(m, root);
    lv_obj_update_layout(m);
    lv_obj_t *header = lv_menu_get_main_header(m);
    EXPECT_TRUE(lv_obj_has_flag(header, LV_OBJ_FLAG_HIDDEN));
    lv_area_t content, page;
    lv_obj_get_content_coords(m, &content);
    lv_obj_get_coords(root, &page);
    // One pixel of tolerance; a header band left in place would push the page down much further.
    EXPECT_LE(page.y1, content.y1 + 1) << "the page starts at the top";
    lv_menu_set_page(m, titled);
    EXPECT_FALSE(lv_obj_has_flag(header, LV_OBJ_FLAG_HIDDEN));
    lv_obj_delete(m);
}

/* Scrolling an object of a tab page into view makes its page the active tab. */
TEST_F(ContainerTest, ScrollToViewInsideATabPageSwitchesTheTab)
{
    lv_obj_t *tv = lv_tabview_create(scr);
    lv_tabview_add_tab(tv, "A");
    lv_tabview_add_tab(tv, "B");
    lv_obj_t *page = lv_tabview_add_tab(tv, "C");
    lv_obj_t *inner = lv_obj_create(page);
    lv_obj_t *btn = lv_button_create(inner);
    // Counts through the event's user data, so the callback holds the address of a local variable.
    // The tab view is deleted at the end of the test, before that variable goes out of scope.
    int changed = 0;
    lv_obj_add_event_cb(
        tv, [](lv_event_t *e) { ++*(int *)lv_event_get_user_data(e); }, LV_EVENT_VALUE_CHANGED, &changed);
    // Scroll distances come from coordinates, so the pages have to be laid out first.
    lv_obj_update_layout(tv);
    // Scrolls every ancestor that needs it, among them the tab view's content, which moves to the
    // third page. Unlike lv_tabview_set_active(), this is expected to send one event.
    lv_obj_scroll_to_view_recursive(btn, LV_ANIM_OFF);
    EXPECT_EQ(lv_tabview_get_tab_active(tv), 2u);
    EXPECT_EQ(changed, 1);
    draw();
    EXPECT_TRUE(lv_obj_is_visible(btn));
    lv_obj_scroll_to_view_recursive(btn, LV_ANIM_OFF); /* already there: nothing changes */
    EXPECT_EQ(changed, 1);
    lv_obj_delete(tv);
}

} // namespace
