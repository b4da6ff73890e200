/**
 * @file lv_menu.cpp
 * Menu widget. The menu keeps the list of its pages; the history, the load-page links and the
 * header only ever refer to pages found in that list, so a deleted page is simply forgotten.
 */
#include "lv_menu.h"
#include "../lv_widgets_private.h"
#include "../button/lv_button.h"
#include "../label/lv_label.h"
#include "../../layouts/flex/lv_flex.h"

#include <cstring>

namespace
{

// Shows one page at a time by moving page objects between a visible main area and a hidden storage
// object. Creating a page registers it in pages, and lv_menu_set_page, lv_menu_back and
// lv_menu_clear_history edit the history array and then call show_current, which makes the screen
// agree with its last entry. Delete callbacks clear the pointers to the menu's parts, and the page
// destructor takes a page out of both arrays. Links on other objects hold plain pointers, so these
// are checked at click time.
struct lv_menu_t {
    lv_obj_t obj;
    lv_obj_t *header;
    lv_obj_t *back_btn;
    lv_obj_t *title;
    lv_obj_t *main;    /* holds the current page */
    lv_obj_t *storage; /* hidden holder of the other pages */
    // The menu owns this array, but the pages belong to the object tree.
    lv_obj_t **pages;
    uint32_t page_cnt;
    // The path to the shown page, which is the last entry. A page occurs at most once, since
    // returning to it shortens the path.
    lv_obj_t **history;
    uint32_t history_cnt;
};

struct lv_menu_page_t {
    lv_obj_t obj;
    // Set to null by the menu's destructor, so that a page destroyed afterwards leaves the menu
    // alone.
    lv_obj_t *menu;
    // Private heap copy, or null for a page without a title; freed in page_destructor.
    char *title;
};

// Shared by the click and delete callbacks of one object, and freed by the latter.
struct Link {
    lv_obj_t *menu;
    lv_obj_t *page;
};

void menu_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void menu_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void menu_event(const lv_obj_class_t *, lv_event_t *e);
void page_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void page_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void cont_constructor(const lv_obj_class_t *, lv_obj_t *obj);

} // namespace

extern "C" const lv_obj_class_t lv_menu_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = menu_constructor,
    .destructor_cb = menu_destructor,
    .event_cb = menu_event,
    .name = "lv_menu",
    .width_def = LV_PCT(100),
    .height_def = LV_PCT(100),
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_menu_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

extern "C" const lv_obj_class_t lv_menu_page_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = page_constructor,
    .destructor_cb = page_destructor,
    .name = "lv_menu_page",
    .width_def = LV_PCT(100),
    .height_def = LV_PCT(100),
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_menu_page_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

extern "C" const lv_obj_class_t lv_menu_cont_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = cont_constructor,
    .name = "lv_menu_cont",
    .width_def = LV_PCT(100),
    .height_def = LV_SIZE_CONTENT,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_obj_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

lv_menu_t *as_menu(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_menu_class) ? (lv_menu_t *)obj : nullptr;
}

// Compares addresses without reading the page, so a pointer to a deleted page can be passed in.
bool has_page(const lv_menu_t *m, const lv_obj_t *page)
{
    if (!m || !page)
        return false;
    for (uint32_t i = 0; i < m->page_cnt; i++)
        if (m->pages[i] == page)
            return true;
    return false;
}

// Closes the gap in place and keeps the order: removing B from A, B, C leaves A, C and a count of
// 2. It allocates nothing, so it cannot fail inside a destructor.
void remove_from(lv_obj_t **arr, uint32_t *cnt, const lv_obj_t *o)
{
    uint32_t k = 0;
    for (uint32_t i = 0; i < *cnt; i++)
        if (arr[i] != o)
            arr[k++] = arr[i];
    *cnt = k;
}

lv_obj_t *current(const lv_menu_t *m)
{
    return m->history_cnt ? m->history[m->history_cnt - 1] : nullptr;
}

/* Show the history's last page in the main area, the others in storage; update the header. */
void show_current(lv_menu_t *m)
{
    lv_obj_t *cur = current(m);
    if (m->main && m->storage) {
        // Runs backwards because changing a child's parent removes it from this list and shifts
        // the later indices.
        for (uint32_t i = lv_obj_get_child_count(m->main); i-- > 0;) {
            lv_obj_t *c = lv_obj_get_child(m->main, (int32_t)i);
            if (c != cur)
                lv_obj_set_parent(c, m->storage);
        }
        if (cur && lv_obj_get_parent(cur) != m->main)
            lv_obj_set_parent(cur, m->main);
    }
    // The cast holds because pages enter the history only after has_page has accepted them.
    const char *t = cur ? ((lv_menu_page_t *)cur)->title : nullptr;
    if (m->title)
        lv_label_set_text(m->title, t ? t : "");
    // Going back needs at least two entries, the shown page and the one before it.
    if (m->back_btn)
        lv_obj_update_flag(m->back_btn, LV_OBJ_FLAG_HIDDEN, m->history_cnt <= 1);
    /* A header with neither a title nor a way back would be an empty band above the page. */
    if (m->header)
        lv_obj_update_flag(m->header, LV_OBJ_FLAG_HIDDEN, (!t || !t[0]) && m->history_cnt <= 1);
    lv_obj_invalidate(&m->obj);
}

void back_clicked_cb(lv_event_t *e)
{
    lv_menu_back((lv_obj_t *)lv_event_get_user_data(e));
}

// Clears the field of whichever part is being deleted, so the null checks elsewhere see that it is
// gone.
void part_deleted_cb(lv_event_t *e)
{
    lv_menu_t *m = (lv_menu_t *)lv_event_get_user_data(e);
    lv_obj_t *o = (lv_obj_t *)lv_event_get_current_target(e);
    if (o == m->header)
        m->header = nullptr;
    if (o == m->back_btn)
        m->back_btn = nullptr;
    if (o == m->title)
        m->title = nullptr;
    if (o == m->main)
        m->main = nullptr;
    if (o == m->storage)
        m->storage = nullptr;
}

lv_obj_t *make_part(lv_menu_t *m, lv_obj_t *parent, bool button)
{
    lv_obj_t *o = button ? lv_button_create(parent) : lv_obj_create(parent);
    if (o)
        lv_obj_add_event_cb(o, part_deleted_cb, LV_EVENT_DELETE, m);
    return o;
}

void menu_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_menu_t *m = (lv_menu_t *)obj;
    // The column puts the header above the main area, which then grows into the remaining height.
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_COLUMN);
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    m->header = make_part(m, obj, false);
    if (m->header) {
        lv_obj_set_size(m->header, LV_PCT(100), LV_SIZE_CONTENT);
        lv_obj_set_flex_flow(m->header, LV_FLEX_FLOW_ROW);
        lv_obj_set_flex_align(m->header, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
        lv_obj_remove_flag(m->header, LV_OBJ_FLAG_SCROLLABLE);
        // Created before the title so that it stands to its left in the header row.
        m->back_btn = make_part(m, m->header, true);
        if (m->back_btn) {
            lv_obj_t *icon = lv_label_create(m->back_btn);
            if (icon)
                lv_label_set_text(icon, LV_SYMBOL_LEFT);
            lv_obj_add_event_cb(m->back_btn, back_clicked_cb, LV_EVENT_CLICKED, obj);
            lv_obj_add_flag(m->back_btn, LV_OBJ_FLAG_HIDDEN);
        }
        m->title = lv_label_create(m->header);
        if (m->title) {
            // The title is not made by make_part, so its delete callback is added by hand.
            lv_obj_add_event_cb(m->title, part_deleted_cb, LV_EVENT_DELETE, m);
            lv_label_set_text(m->title, "");
        }
    }
    m->main = make_part(m, obj, false);
    if (m->main) {
        lv_obj_set_width(m->main, LV_PCT(100));
        lv_obj_set_flex_grow(m->main, 1);
        lv_obj_remove_flag(m->main, LV_OBJ_FLAG_SCROLLABLE);
    }
    // Hidden and ignored by the layout, so waiting pages take no room in the column.
    m->storage = make_part(m, obj, false);
    if (m->storage)
        lv_obj_add_flag(m->storage, (lv_obj_flag_t)(LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_IGNORE_LAYOUT));
}

void menu_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_menu_t *m = (lv_menu_t *)obj;
    /* Pages outlive nothing of the menu: they are its children and go with it. */
    for (uint32_t i = 0; i < m->page_cnt; i++)
        ((lv_menu_page_t *)m->pages[i])->menu = nullptr;
    // Removing the callbacks keeps a later delete event of a part from writing into the destroyed
    // menu.
    lv_obj_t *parts[] = {m->header, m->back_btn, m->title, m->main, m->storage};
    for (lv_obj_t *p : parts)
        if (p)
            lv_obj_remove_event_cb_with_user_data(p, part_deleted_cb, m);
    lv_free(m->pages);
    lv_free(m->history);
    m->pages = m->history = nullptr;
    m->page_cnt = m->history_cnt = 0;
}

void menu_event(const lv_obj_class_t *, lv_event_t *e)
{
    lv_obj_event_base(&lv_menu_class, e);
}

void page_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_COLUMN);
}

void page_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_menu_page_t *p = (lv_menu_page_t *)obj;
    lv_menu_t *m = as_menu(p->menu);
    if (m) {
        // Read before the removal below, after which the last entry would be a different page.
        bool was_cur = current(m) == obj;
        remove_from(m->pages, &m->page_cnt, obj);
        remove_from(m->history, &m->history_cnt, obj);
        if (was_cur && !m->obj.is_deleting)
            show_current(m);
    }
    lv_free(p->title);
    p->title = nullptr;
}

void cont_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(obj, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    // A row is passive by default; lv_menu_set_load_page_event makes it clickable again when it
    // gets a link.
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_CLICKABLE);
}

void link_cb(lv_event_t *e)
{
    Link *l = (Link *)lv_event_get_user_data(e);
    // The object is going away, so its link is freed and must not be used for navigation.
    if (lv_event_get_code(e) == LV_EVENT_DELETE) {
        lv_free(l);
        return;
    }
    /* The menu or the page may have gone since the link was made. */
    if (!lv_obj_is_valid(l->menu) || !has_page(as_menu(l->menu), l->page))
        return;
    lv_menu_set_page(l->menu, l->page);
}

} // namespace

extern "C" {

lv_obj_t *lv_menu_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_menu_class, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    return obj;
}

lv_obj_t *lv_menu_page_create(lv_obj_t *menu, const char *title)
{
    lv_menu_t *m = as_menu(menu);
    if (!m || !m->storage)
        return nullptr;
    // Room is made before the page exists, so a later failure leaves page_cnt unchanged and just a
    // spare slot behind.
    lv_obj_t **arr = (lv_obj_t **)lv_realloc(m->pages, sizeof(lv_obj_t *) * (m->page_cnt + 1));
    if (!arr)
        return nullptr;
    // Stored at once because the old block may have moved, even if a later step fails.
    m->pages = arr;
    char *t = nullptr;
    if (title) {
        size_t n = strlen(title);
        t = (char *)lv_malloc(n + 1);
        if (!t)
            return nullptr;
        memcpy(t, title, n + 1);
    }
    // A new page starts in storage and stays hidden until lv_menu_set_page shows it.
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_menu_page_class, m->storage);
    if (!obj) {
        lv_free(t);
        return nullptr;
    }
    lv_menu_page_t *p = (lv_menu_page_t *)obj;
    // Filled in before initialisation, so the page already knows its menu and title while its
    // constructor runs.
    p->menu = menu;
    p->title = t;
    lv_obj_class_init_obj(obj);
    m->pages[m->page_cnt++] = obj;
    return obj;
}

lv_obj_t *lv_menu_cont_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_menu_cont_class, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_menu_set_page(lv_obj_t *obj, lv_obj_t *page)
{
    lv_menu_t *m = as_menu(obj);
    if (!m)
        return;
    // A null page empties the history, which sends the shown page back to storage.
    if (!page) {
        m->history_cnt = 0;
        show_current(m);
        return;
    }
    if (!has_page(m, page) || current(m) == page)
        return;
    /* Going to a page already in the history goes back to it. */
    for (uint32_t i = 0; i < m->history_cnt; i++)
        if (m->history[i] == page) {
            // With A, B, C in the history, going to A leaves a count of 1; B and C drop out of the
            // path but remain pages of the menu.
            m->history_cnt = i + 1;
            show_current(m);
            return;
        }
    lv_obj_t **arr = (lv_obj_t **)lv_realloc(m->history, sizeof(lv_obj_t *) * (m->history_cnt + 1));
    if (!arr)
        return;
    m->history = arr;
    // The count grows only after the allocation succeeds; on failure the menu stays on its present
    // page.
    m->history[m->history_cnt++] = page;
    show_current(m);
}

void lv_menu_set_load_page_event(lv_obj_t *menu, lv_obj_t *obj, lv_obj_t *page)
{
    lv_menu_t *m = as_menu(menu);
    if (!m || !obj || !has_page(m, page))
        return;
    /* One link per object: a new one replaces the old. */
    for (uint32_t i = 0; i < lv_obj_get_event_count(obj); i++) {
        lv_event_dsc_t *d = lv_obj_get_event_dsc(obj, i);
        if (lv_event_dsc_get_cb(d) == link_cb) {
            // Both callbacks of the object share this link, so changing it once is enough.
            Link *l = (Link *)lv_event_dsc_get_user_data(d);
            l->menu = menu;
            l->page = page;
            return;
        }
    }
    Link *l = (Link *)lv_malloc(sizeof(Link));
    if (!l)
        return;
    l->menu = menu;
    l->page = page;
    lv_obj_add_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_event_cb(obj, link_cb, LV_EVENT_CLICKED, l);
    // The second registration gives the link an owner: it is freed together with the object.
    lv_obj_add_event_cb(obj, link_cb, LV_EVENT_DELETE, l);
}

lv_obj_t *lv_menu_get_cur_main_page(lv_obj_t *obj)
{
    lv_menu_t *m = as_menu(obj);
    return m ? current(m) : nullptr;
}

lv_obj_t *lv_menu_get_main_header(lv_obj_t *obj)
{
    lv_menu_t *m = as_menu(obj);
    return m ? m->header : nullptr;
}

lv_obj_t *lv_menu_get_main_header_back_button(lv_obj_t *obj)
{
    lv_menu_t *m = as_menu(obj);
    return m ? m->back_btn : nullptr;
}

void lv_menu_back(lv_obj_t *obj)
{
    lv_menu_t *m = as_menu(obj);
    if (!m || m->history_cnt <= 1)
        return;
    // The page left behind is moved to storage, not deleted, and can be opened again.
    m->history_cnt--;
    show_current(m);
}

void lv_menu_clear_history(lv_obj_t *obj)
{
    lv_menu_t *m = as_menu(obj);
    if (!m || m->history_cnt == 0)
        return;
    // Keeps the shown page as the only entry: A, B, C becomes C, and the back button is hidden.
    m->history[0] = m->history[m->history_cnt - 1];
    m->history_cnt = 1;
    show_current(m);
}

// Counts the shown page too, so 1 means that there is nothing to go back to.
uint32_t lv_menu_get_history_count(lv_obj_t *obj)
{
    lv_menu_t *m = as_menu(obj);
    return m ? m->history_cnt : 0;
}

} /* extern "C" */
