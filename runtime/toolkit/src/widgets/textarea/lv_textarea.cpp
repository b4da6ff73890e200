/**
 * @file lv_textarea.cpp
 * Text area. The real text is kept here; the internal label shows it, or bullets in password mode.
 * Every change goes through insert_text / delete_before so that INSERT, filtering, the cursor and
 * VALUE_CHANGED are handled in one place.
 */
#include "lv_textarea.h"
#include "../buttonmatrix/lv_buttonmatrix_private.h"
#include "../label/lv_label.h"
#include "../../draw/lv_draw.h"
#include "../../font/lv_font.h"
#include "../../font/lv_symbol_def.h"
#include "../../font/lv_text.h"
#include "../../misc/lv_timer.h"
#include "../../stdlib/lv_mem.h"

#include <cstring>
#include <string>

// An editable text field keeps the real text itself and lets a child label show either that text
// or bullets. Typed input passes from the key event or the public add functions to insert_text,
// which asks the INSERT handlers, filters, stores, refreshes the label and moves the cursor.
// Deletion takes a similar path through delete_before. Positions count characters, not bytes.
// Edits invalidate the old cursor box first, then change the text, then refresh the label, because
// the box is measured on the label. VALUE_CHANGED comes last, since a handler may delete the
// widget.
#define MY_CLASS (&lv_textarea_class)
// Passed as the INSERT text for a deletion, so a handler can tell it from typed text and refuse or
// replace it.
#define DEL_KEY_TEXT "\x7f"

namespace
{

typedef struct {
    // Must stay the first field, as object pointers are cast to this type.
    lv_obj_t obj;
    lv_obj_t *label;
    // Owned heap strings. placeholder and accepted may be NULL, meaning no placeholder and no
    // filter.
    char *text;
    char *placeholder;
    char *accepted;
    char *bullet;
    // Counted in characters; 0 means no limit.
    uint32_t max_length;
    uint32_t pwd_show_time;
    // A character index from 0 to the text length; at the length it stands after the last
    // character.
    uint32_t cursor_pos;
    // -1 means that no column is remembered and the next move up or down takes the current one.
    int32_t cursor_valid_x; /**< x the cursor keeps while moving up and down */
    // reveal_start is included and reveal_end is not, so equal values reveal nothing.
    uint32_t reveal_start;  /**< characters still shown in password mode */
    uint32_t reveal_end;
    // Character where the press began. A drag selects from here to the character under the
    // pointer.
    uint32_t sel_anchor;
    lv_timer_t *blink_timer;
    lv_timer_t *pwd_timer;
    uint8_t cursor_show : 1;
    uint8_t click_pos : 1;
    uint8_t pwd_mode : 1;
    uint8_t one_line : 1;
    uint8_t sel_en : 1;
    // Set from the press until the release, and only if selecting is enabled.
    uint8_t sel_in_prog : 1;
} lv_textarea_t;

/* The INSERT events in flight (innermost first), where lv_textarea_set_insert_replace leaves its text. */
struct InsertCtx {
    lv_obj_t *obj;
    bool replaced;
    std::string txt;
    InsertCtx *prev;
};
// Points to objects on the stack of running send_insert calls, so each call must take its own
// entry off before it returns.
InsertCtx *g_insert = nullptr;

// Accepts classes derived from the text area too; anything else, or NULL, gives NULL.
lv_textarea_t *ta_of(const lv_obj_t *obj)
{
    if (!obj || !lv_obj_has_class(obj, MY_CLASS))
        return nullptr;
    return (lv_textarea_t *)obj;
}

char *dup_text(const char *s)
{
    size_t n = strlen(s) + 1;
    char *d = (char *)lv_malloc(n);
    if (d)
        memcpy(d, s, n);
    return d;
}

uint32_t text_len(const lv_textarea_t *ta)
{
    return lv_text_get_encoded_length(ta->text);
}

/* The text as the label shows it: itself, or one bullet per character with the revealed range readable. */
void refresh_label(lv_textarea_t *ta)
{
    if (!ta->pwd_mode) {
        lv_label_set_text(ta->label, ta->text);
        return;
    }
    std::string out;
    uint32_t i = 0;
    uint32_t ci = 0;
    // i counts bytes and ci counts characters. For the text "abc" with the range 2 to 3 revealed,
    // the label gets two bullets and then "c".
    while (ta->text[i] != '\0') {
        uint32_t start = i;
        lv_text_encoded_next(ta->text, &i);
        if (ci >= ta->reveal_start && ci < ta->reveal_end)
            out.append(ta->text + start, i - start);
        else
            out.append(ta->bullet);
        ci++;
    }
    lv_label_set_text(ta->label, out.c_str());
}

const lv_font_t *font_of(lv_textarea_t *ta)
{
    const lv_font_t *f = lv_obj_get_style_text_font(ta->label, LV_PART_MAIN);
    return f ? f : lv_font_get_default();
}

/* Cursor box relative to the label's top-left corner (before the CURSOR part's paddings). */
void cursor_box_in_label(lv_textarea_t *ta, lv_area_t *out)
{
    const lv_font_t *font = font_of(ta);
    lv_point_t p = {0, 0};
    lv_label_get_letter_pos(ta->label, ta->cursor_pos, &p);
    const char *shown = lv_label_get_text(ta->label);
    uint32_t byte = lv_text_encoded_get_byte_id(shown, ta->cursor_pos);
    uint32_t i = byte;
    uint32_t c = shown[byte] ? lv_text_encoded_next(shown, &i) : 0;
    // At the end of the text or on a line break there is no glyph to cover, so the cursor gets the
    // width of a space.
    int32_t w = (c == 0 || c == '\n' || c == '\r') ? lv_font_get_glyph_width(font, ' ', 0)
                                                   : lv_font_get_glyph_width(font, c, 0);
    if (w <= 0)
        w = 1;
    int32_t h = lv_font_get_line_height(font);
    out->x1 = p.x;
    out->y1 = p.y;
    // Inclusive end: a glyph 8 wide at x 40 covers 40 to 47.
    out->x2 = p.x + w - 1;
    out->y2 = p.y + h - 1;
}

// Adds the CURSOR paddings and shifts the box to absolute coordinates. Drawing, invalidating and
// lv_textarea_get_cursor_area share it, so they agree on the area.
void cursor_area_abs(lv_textarea_t *ta, lv_area_t *out)
{
    lv_area_t a;
    cursor_box_in_label(ta, &a);
    lv_obj_t *obj = &ta->obj;
    a.x1 -= lv_obj_get_style_pad_left(obj, LV_PART_CURSOR);
    a.x2 += lv_obj_get_style_pad_right(obj, LV_PART_CURSOR);
    a.y1 -= lv_obj_get_style_pad_top(obj, LV_PART_CURSOR);
    a.y2 += lv_obj_get_style_pad_bottom(obj, LV_PART_CURSOR);
    lv_area_move(&a, ta->label->coords.x1, ta->label->coords.y1);
    *out = a;
}

// Call it before cursor_pos or the label changes to clear the old cursor, and again afterwards to
// draw the new one. The area is enlarged by the border width and 2 more pixels.
void invalidate_cursor(lv_textarea_t *ta)
{
    lv_area_t a;
    cursor_area_abs(ta, &a);
    int32_t bw = lv_obj_get_style_border_width(&ta->obj, LV_PART_CURSOR) + 2;
    lv_area_increase(&a, bw, bw);
    lv_obj_invalidate_area(&ta->obj, &a);
}

/* Scroll the content so that the cursor is inside the content area. */
void scroll_to_cursor(lv_textarea_t *ta)
{
    lv_obj_t *obj = &ta->obj;
    // The label may just have received a new text; without this its coordinates and size would be
    // those of the old one.
    lv_obj_update_layout(obj);
    lv_area_t cur;
    cursor_box_in_label(ta, &cur);
    lv_area_move(&cur, ta->label->coords.x1, ta->label->coords.y1);
    lv_area_t content;
    lv_obj_get_content_coords(obj, &content);
    int32_t sx = lv_obj_get_scroll_x(obj);
    int32_t sy = lv_obj_get_scroll_y(obj);
    int32_t nx = sx, ny = sy;
    // Moves just far enough: if the cursor ends at 215 and the content at 199, the offset grows by
    // 16. Since the box is taken without the CURSOR paddings, they do not cause scrolling.
    if (cur.x2 > content.x2)
        nx += cur.x2 - content.x2;
    else if (cur.x1 < content.x1)
        nx -= content.x1 - cur.x1;
    if (cur.y2 > content.y2)
        ny += cur.y2 - content.y2;
    else if (cur.y1 < content.y1)
        ny -= content.y1 - cur.y1;
    // Keeps the offset from going below the start of the content.
    nx = LV_MAX(nx, 0);
    ny = LV_MAX(ny, 0);
    if (nx != sx || ny != sy) {
        lv_obj_set_scroll_offset(obj, nx, ny);
        lv_obj_invalidate(obj);
    }
}

// A cursor style without an animation duration gives 0, which is replaced by 500 ms.
uint32_t blink_period(lv_textarea_t *ta)
{
    uint32_t period = lv_obj_get_style_anim_duration(&ta->obj, LV_PART_CURSOR);
    return period ? period : 500;
}

void restart_blink(lv_textarea_t *ta)
{
    ta->cursor_show = 1;
    if (ta->blink_timer) {
        lv_timer_set_period(ta->blink_timer, blink_period(ta));
        lv_timer_reset(ta->blink_timer);
    }
}

/* Any cursor change shows the cursor at once and restarts the blinking. */
void cursor_changed(lv_textarea_t *ta)
{
    invalidate_cursor(ta);
    restart_blink(ta);
    scroll_to_cursor(ta);
    invalidate_cursor(ta);
}

void blink_cb(lv_timer_t *t)
{
    lv_textarea_t *ta = (lv_textarea_t *)lv_timer_get_user_data(t);
    // Read again on each tick, so a changed style takes effect without restarting the timer.
    lv_timer_set_period(t, blink_period(ta));
    if (!lv_obj_has_state(&ta->obj, LV_STATE_FOCUSED)) {
        ta->cursor_show = 1; /* not drawn while unfocused; shown at once on focus */
        return;
    }
    ta->cursor_show = !ta->cursor_show;
    invalidate_cursor(ta);
}

void pwd_hide_cb(lv_timer_t *t)
{
    lv_textarea_t *ta = (lv_textarea_t *)lv_timer_get_user_data(t);
    // Cleared so that neither hide_password_chars nor the destructor deletes the timer a second
    // time.
    ta->pwd_timer = nullptr; /* one-shot: the timer deletes itself after this call */
    if (ta->reveal_start != ta->reveal_end) {
        ta->reveal_start = ta->reveal_end = 0;
        refresh_label(ta);
        lv_obj_invalidate(&ta->obj);
    }
}

// Ends the reveal and its timer but leaves the label as it is, so the caller has to run
// refresh_label. Deleting the timer matters when typing quickly: the one from the previous
// character would hide the new one too early.
void hide_password_chars(lv_textarea_t *ta)
{
    if (ta->pwd_timer) {
        lv_timer_delete(ta->pwd_timer);
        ta->pwd_timer = nullptr;
    }
    ta->reveal_start = ta->reveal_end = 0;
}

// Line breaks are refused in one-line mode even if the accepted list holds them. Without a list
// other characters pass; with one, the character must be in it.
bool char_accepted(const lv_textarea_t *ta, uint32_t c)
{
    if (ta->one_line && (c == '\n' || c == '\r'))
        return false;
    if (!ta->accepted)
        return true;
    uint32_t i = 0;
    while (ta->accepted[i] != '\0') {
        if (lv_text_encoded_next(ta->accepted, &i) == c)
            return true;
    }
    return false;
}

/* Send INSERT for txt; returns false when the widget went away or the handler refused the text.
 * *replacement receives the text to use instead, when the handler gave one. */
bool send_insert(lv_textarea_t *ta, const char *txt, std::string *replacement, bool *replaced)
{
    // Pushed on the list for the duration of the event. A handler that inserts text itself starts
    // a nested call with an entry of its own, so the two replacements do not mix.
    InsertCtx ctx{&ta->obj, false, std::string(), g_insert};
    g_insert = &ctx;
    lv_result_t res = lv_obj_send_event(&ta->obj, LV_EVENT_INSERT, (void *)txt);
    // Taken off before the result is checked, so that g_insert does not keep pointing to this
    // stack frame on the early return.
    g_insert = ctx.prev;
    if (res != LV_RESULT_OK)
        return false;
    *replaced = ctx.replaced && ctx.txt != txt;
    // An empty replacement is how a handler refuses the text. Giving back the same text counts as
    // no replacement.
    if (ctx.replaced && ctx.txt.empty())
        return false;
    if (*replaced)
        *replacement = ctx.txt;
    return true;
}

/* Insert at the cursor: INSERT event (when with_event), then the filters, then the change. */
void insert_text(lv_textarea_t *ta, const char *txt, bool with_event)
{
    if (!txt || txt[0] == '\0')
        return;
    std::string replacement;
    if (with_event) {
        bool replaced = false;
        if (!send_insert(ta, txt, &replacement, &replaced))
            return;
        // txt now points into replacement, which lives until the end of the function.
        if (replaced)
            txt = replacement.c_str();
    }
    // Measured after the event, because a handler may have changed the text.
    uint32_t len = text_len(ta);
    std::string out;
    uint32_t added = 0;
    uint32_t i = 0;
    while (txt[i] != '\0') {
        uint32_t start = i;
        uint32_t c = lv_text_encoded_next(txt, &i);
        // A refused character is skipped and does not use up the limit; the rest of the text is
        // still tried.
        if (!char_accepted(ta, c))
            continue;
        // Cuts the text instead of refusing it whole: with 8 characters, a limit of 10 and "abc"
        // to insert, "ab" goes in.
        if (ta->max_length && len + added >= ta->max_length)
            break;
        out.append(txt + start, i - start);
        added++;
    }
    if (added == 0)
        return;

    size_t old_bytes = strlen(ta->text);
    // lv_text_ins works in place, so the buffer must be large enough beforehand. Sizes here are in
    // bytes, while cursor_pos is in characters. On failure the old text stays as it was.
    char *nt = (char *)lv_realloc(ta->text, old_bytes + out.size() + 1);
    if (!nt)
        return;
    ta->text = nt;
    lv_text_ins(ta->text, ta->cursor_pos, out.c_str());

    if (ta->pwd_mode) {
        // Only the latest insertion is readable, so the earlier range is closed before a new one
        // is opened.
        hide_password_chars(ta);
        if (ta->pwd_show_time) {
            // cursor_pos has not moved yet, so it is still the first new character: three
            // characters inserted at 4 reveal 4 to 7, with 7 left out.
            ta->reveal_start = ta->cursor_pos;
            ta->reveal_end = ta->cursor_pos + added;
            ta->pwd_timer = lv_timer_create(pwd_hide_cb, ta->pwd_show_time, ta);
            if (ta->pwd_timer)
                lv_timer_set_repeat_count(ta->pwd_timer, 1);
        }
    }
    // Has to come before the cursor and the label change, as the old box can be measured only
    // until then.
    invalidate_cursor(ta);
    ta->cursor_pos += added;
    ta->cursor_valid_x = -1;
    refresh_label(ta);
    cursor_changed(ta);
    lv_obj_send_event(&ta->obj, LV_EVENT_VALUE_CHANGED, nullptr);
}

/* Delete the character before the cursor (after an INSERT of the DEL key text). */
bool delete_before(lv_textarea_t *ta)
{
    if (ta->cursor_pos == 0)
        return false;
    std::string replacement;
    bool replaced = false;
    if (!send_insert(ta, DEL_KEY_TEXT, &replacement, &replaced))
        return false;
    if (replaced) {
        // The replacement is put in without a second INSERT, which would ask the same handler
        // again. The character before the cursor stays.
        insert_text(ta, replacement.c_str(), false);
        return false;
    }
    if (ta->cursor_pos == 0) /* a handler may have moved it */
        return false;
    invalidate_cursor(ta);
    // The cut starts one character before the cursor, so the cursor then steps back to the same
    // index.
    lv_text_cut(ta->text, ta->cursor_pos - 1, 1);
    ta->cursor_pos--;
    ta->cursor_valid_x = -1;
    if (ta->pwd_mode)
        hide_password_chars(ta);
    refresh_label(ta);
    cursor_changed(ta);
    lv_obj_send_event(&ta->obj, LV_EVENT_VALUE_CHANGED, nullptr);
    return true;
}

// Limits pos to the text; negative values count from the end. With 5 characters, -2 gives 3, and
// -9 gives -4 and then 0. cursor_valid_x is left alone on purpose, as cursor_vertical needs it;
// lv_textarea_set_cursor_pos resets it.
void set_cursor(lv_textarea_t *ta, int32_t pos)
{
    int32_t len = (int32_t)text_len(ta);
    if (pos == LV_TEXTAREA_CURSOR_LAST || pos > len)
        pos = len;
    if (pos < 0)
        pos = len + pos;
    if (pos < 0)
        pos = 0;
    // An unchanged position causes no redraw and does not restart the blinking.
    if ((uint32_t)pos == ta->cursor_pos)
        return;
    invalidate_cursor(ta);
    ta->cursor_pos = (uint32_t)pos;
    cursor_changed(ta);
}

// Takes the two ends in either order, so a drag from 7 back to 3 selects 3 to 7. Equal ends switch
// the selection off.
void set_selection(lv_textarea_t *ta, uint32_t a, uint32_t b)
{
    if (a == b) {
        lv_label_set_text_selection_start(ta->label, LV_LABEL_TEXT_SELECTION_OFF);
        lv_label_set_text_selection_end(ta->label, LV_LABEL_TEXT_SELECTION_OFF);
    } else {
        lv_label_set_text_selection_start(ta->label, LV_MIN(a, b));
        lv_label_set_text_selection_end(ta->label, LV_MAX(a, b));
    }
    lv_obj_invalidate(&ta->obj);
}

/* Character under an absolute point. */
uint32_t char_at_point(lv_textarea_t *ta, const lv_point_t *p)
{
    lv_area_t lc = ta->label->coords;
    lv_point_t rel = {p->x - lc.x1, p->y - lc.y1};
    int32_t lw = lv_area_get_width(&lc);
    int32_t lh = lv_area_get_height(&lc);
    // Points left of or above the label count as its edge; a point below it gives the end of the
    // text.
    if (rel.x < 0)
        rel.x = 0;
    if (rel.y < 0)
        rel.y = 0;
    if (rel.y >= lh)
        return text_len(ta);
    // Moves a point beyond the right edge back to the last pixel column, so it still picks a
    // character on its own line.
    if (rel.x >= lw)
        rel.x = lw - 1;
    uint32_t len = text_len(ta);
    /* the empty line after a final "\n" holds only the end position */
    lv_point_t end_pos;
    lv_label_get_letter_pos(ta->label, len, &end_pos);
    size_t bytes = strlen(ta->text);
    if (bytes && ta->text[bytes - 1] == '\n' && rel.y >= end_pos.y)
        return len;
    uint32_t id = lv_label_get_letter_on(ta->label, &rel, false);
    return id > len ? len : id;
}

// Runs on the press (first) and again while the pointer stays down. The press sets the anchor and
// clears the old selection; later calls stretch the selection to the pointer. The cursor follows
// in both cases.
void pointer_press(lv_textarea_t *ta, bool first)
{
    lv_point_t p;
    if (!lv_textinput_get_pointer_point(&p))
        return;
    // With both cursor placing and selecting turned off, a press does nothing here.
    if (!ta->click_pos && !ta->sel_en)
        return;
    uint32_t id = char_at_point(ta, &p);
    if (first) {
        ta->sel_anchor = id;
        ta->sel_in_prog = ta->sel_en;
        if (ta->sel_en)
            set_selection(ta, id, id);
    } else if (ta->sel_in_prog) {
        set_selection(ta, ta->sel_anchor, id);
    }
    if (ta->click_pos || ta->sel_en)
        set_cursor(ta, (int32_t)id);
}

void draw_placeholder(lv_textarea_t *ta, lv_layer_t *layer)
{
    lv_obj_t *obj = &ta->obj;
    // Shown only while the real text is empty, so it disappears with the first character.
    if (!ta->placeholder || ta->placeholder[0] == '\0' || ta->text[0] != '\0')
        return;
    lv_draw_label_dsc_t ld;
    lv_draw_label_dsc_init(&ld);
    ld.base.obj = obj;
    ld.base.part = LV_PART_TEXTAREA_PLACEHOLDER;
    ld.font = lv_obj_get_style_text_font(obj, LV_PART_TEXTAREA_PLACEHOLDER);
    if (!ld.font)
        ld.font = font_of(ta);
    ld.color = lv_obj_get_style_text_color(obj, LV_PART_TEXTAREA_PLACEHOLDER);
    ld.opa = lv_obj_get_style_text_opa(obj, LV_PART_TEXTAREA_PLACEHOLDER);
    ld.letter_space = lv_obj_get_style_text_letter_space(obj, LV_PART_TEXTAREA_PLACEHOLDER);
    ld.line_space = lv_obj_get_style_text_line_space(obj, LV_PART_TEXTAREA_PLACEHOLDER);
    ld.text = ta->placeholder;
    if (ta->one_line)
        ld.flag = (lv_text_flag_t)(ld.flag | LV_TEXT_FLAG_EXPAND);
    lv_area_t a;
    lv_obj_get_content_coords(obj, &a);
    lv_draw_label(layer, &ld, &a);
}

// Needs both the visible half of the blinking and the focus.
void draw_cursor(lv_textarea_t *ta, lv_layer_t *layer)
{
    lv_obj_t *obj = &ta->obj;
    if (!ta->cursor_show || !lv_obj_has_state(obj, LV_STATE_FOCUSED))
        return;
    lv_draw_rect_dsc_t rd;
    lv_draw_rect_dsc_init(&rd);
    rd.base.obj = obj;
    rd.base.part = LV_PART_CURSOR;
    lv_obj_init_draw_rect_dsc(obj, LV_PART_CURSOR, &rd);
    lv_area_t a;
    cursor_area_abs(ta, &a);
    lv_draw_rect(layer, &rd, &a);
}

// Sets only what must not start as zero; placeholder, accepted and the limits rely on zeroed
// instance memory. text starts as an owned empty string, which later edits can reallocate or free.
void ta_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_textarea_t *ta = (lv_textarea_t *)obj;
    ta->text = dup_text("");
    ta->bullet = dup_text(LV_SYMBOL_BULLET);
    ta->pwd_show_time = 1500;
    ta->click_pos = 1;
    ta->cursor_show = 1;
    ta->cursor_valid_x = -1;
    ta->label = lv_label_create(obj);
    lv_label_set_long_mode(ta->label, LV_LABEL_LONG_MODE_WRAP);
    lv_obj_set_width(ta->label, lv_pct(100));
    lv_label_set_text(ta->label, "");
    // Presses must reach the text area itself, since pointer_press runs on its events.
    lv_obj_remove_flag(ta->label, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_flag(obj, LV_OBJ_FLAG_SCROLL_ON_FOCUS);
    // Runs for the widget's whole life; blink_cb skips the work while there is no focus.
    ta->blink_timer = lv_timer_create(blink_cb, 500, ta);
}

void ta_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_textarea_t *ta = (lv_textarea_t *)obj;
    // The timers hold a pointer to this widget, so they must be gone before its memory is.
    if (ta->blink_timer)
        lv_timer_delete(ta->blink_timer);
    if (ta->pwd_timer)
        lv_timer_delete(ta->pwd_timer);
    ta->blink_timer = ta->pwd_timer = nullptr;
    // The widget may be deleted from its own INSERT handler. Clearing the entries keeps
    // lv_textarea_set_insert_replace from matching a later object at the same address.
    for (InsertCtx *c = g_insert; c; c = c->prev)
        if (c->obj == obj)
            c->obj = nullptr;
    lv_free(ta->text);
    lv_free(ta->placeholder);
    lv_free(ta->accepted);
    lv_free(ta->bullet);
    ta->text = ta->placeholder = ta->accepted = ta->bullet = nullptr;
}

void ta_event(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(MY_CLASS, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = (lv_obj_t *)lv_event_get_current_target(e);
    lv_textarea_t *ta = (lv_textarea_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_FOCUSED:
    case LV_EVENT_DEFOCUSED:
        // Makes the cursor visible at once on focus instead of waiting for the next tick; the
        // invalidation also removes it when the focus is lost.
        restart_blink(ta);
        invalidate_cursor(ta);
        break;
    case LV_EVENT_STYLE_CHANGED:
    case LV_EVENT_SIZE_CHANGED:
        lv_obj_invalidate(obj);
        break;
    case LV_EVENT_KEY: {
        uint32_t *kp = (uint32_t *)lv_event_get_param(e);
        if (!kp)
            break;
        uint32_t c = *kp;
        switch (c) {
        case LV_TEXTINPUT_KEY_RIGHT:
            lv_textarea_cursor_right(obj);
            break;
        case LV_TEXTINPUT_KEY_LEFT:
            lv_textarea_cursor_left(obj);
            break;
        case LV_TEXTINPUT_KEY_UP:
            lv_textarea_cursor_up(obj);
            break;
        case LV_TEXTINPUT_KEY_DOWN:
            lv_textarea_cursor_down(obj);
            break;
        case LV_TEXTINPUT_KEY_HOME:
            lv_textarea_set_cursor_pos(obj, 0);
            break;
        case LV_TEXTINPUT_KEY_END:
            lv_textarea_set_cursor_pos(obj, LV_TEXTAREA_CURSOR_LAST);
            break;
        case LV_TEXTINPUT_KEY_BACKSPACE:
            lv_textarea_delete_char(obj);
            break;
        case LV_TEXTINPUT_KEY_DEL:
            lv_textarea_delete_char_forward(obj);
            break;
        case LV_TEXTINPUT_KEY_ENTER:
            // A one-line field has no use for a line break, so Enter reports READY instead.
            if (ta->one_line)
                lv_obj_send_event(obj, LV_EVENT_READY, nullptr);
            else
                lv_textarea_add_char(obj, '\n');
            break;
        case LV_TEXTINPUT_KEY_ESC:
        case LV_TEXTINPUT_KEY_NEXT:
        case LV_TEXTINPUT_KEY_PREV:
            break;
        default:
            // Codes below 0x20 are control characters without a case above and are not inserted.
            if (c >= 0x20)
                lv_textarea_add_char(obj, c);
            break;
        }
        break;
    }
    case LV_EVENT_PRESSED:
        pointer_press(ta, true);
        break;
    case LV_EVENT_PRESSING:
        pointer_press(ta, false);
        break;
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST:
        // The drag is over but the selection itself stays.
        ta->sel_in_prog = 0;
        break;
    // The placeholder belongs to the main drawing, below the label; the cursor is drawn after the
    // children so that it lies on top of the text.
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_placeholder(ta, layer);
        break;
    }
    case LV_EVENT_DRAW_POST: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_cursor(ta, layer);
        break;
    }
    default:
        break;
    }
}

/* Up/down: the character on the neighbouring line nearest to the remembered x. */
void cursor_vertical(lv_textarea_t *ta, int dir)
{
    lv_area_t cur;
    cursor_box_in_label(ta, &cur);
    // Distance between two lines: a line height of 16 with a line space of 4 gives 20.
    int32_t lh = lv_font_get_line_height(font_of(ta)) + lv_obj_get_style_text_line_space(ta->label, LV_PART_MAIN);
    // Taken once and kept over further moves. From x 80, passing a short line that ends at 30, the
    // next line is again tried at 80.
    if (ta->cursor_valid_x < 0)
        ta->cursor_valid_x = cur.x1;
    int32_t y = cur.y1 + dir * lh;
    if (y < 0)
        return; /* already on the first line */
    if (y >= lv_area_get_height(&ta->label->coords)) {
        set_cursor(ta, LV_TEXTAREA_CURSOR_LAST); /* below the last line: the end */
        return;
    }
    // char_at_point expects an absolute point, so the label's position is added back.
    lv_point_t p = {ta->cursor_valid_x + ta->label->coords.x1, y + ta->label->coords.y1};
    int32_t keep = ta->cursor_valid_x;
    set_cursor(ta, (int32_t)char_at_point(ta, &p));
    ta->cursor_valid_x = keep;
}

} // namespace

extern "C" {

const lv_obj_class_t lv_textarea_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = ta_constructor,
    .destructor_cb = ta_destructor,
    .event_cb = ta_event,
    .name = "lv_textarea",
    .width_def = LV_DPI_DEF * 2,
    .height_def = LV_DPI_DEF,
    .editable = LV_OBJ_CLASS_EDITABLE_TRUE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_TRUE,
    .instance_size = sizeof(lv_textarea_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

lv_obj_t *lv_textarea_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(MY_CLASS, parent);
    if (!obj)
        return nullptr;
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_textarea_add_char(lv_obj_t *obj, uint32_t c)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta || c == 0)
        return;
    // Room for four encoded bytes and the terminator.
    char buf[5];
    lv_text_unicode_to_encoded(c, buf);
    insert_text(ta, buf, true);
}

void lv_textarea_add_text(lv_obj_t *obj, const char *txt)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta || !txt)
        return;
    insert_text(ta, txt, true);
}

void lv_textarea_delete_char(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    if (ta)
        delete_before(ta);
}

// Steps over the next character and then deletes backwards, so both directions share the INSERT
// handling.
void lv_textarea_delete_char_forward(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta || ta->cursor_pos >= text_len(ta))
        return;
    uint32_t old = ta->cursor_pos;
    // Changed directly, without set_cursor, so nothing is redrawn for this intermediate position.
    ta->cursor_pos++;
    // The order of the tests matters: after a refusal the handler may have deleted the widget, so
    // it is checked before ta is read. A cursor that is no longer at old + 1 was moved by
    // something else and is left there.
    if (!delete_before(ta) && lv_obj_is_valid(obj) && ta->cursor_pos == old + 1)
        set_cursor(ta, (int32_t)old); /* refused: the cursor stays where it was */
}

void lv_textarea_set_text(lv_obj_t *obj, const char *txt)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta || !txt)
        return;
    // Obtained before the old text is freed, so that the field still has a valid string if the
    // later copy fails.
    char *empty = dup_text("");
    if (!empty)
        return;
    lv_free(ta->text);
    ta->text = empty;
    ta->cursor_pos = 0;
    if (ta->pwd_mode)
        hide_password_chars(ta);
    // The old selection refers to characters that are being replaced.
    set_selection(ta, 0, 0);
    bool changed = false;
    if (txt[0] != '\0') {
        /* filtered like typed text, without INSERT; a plain copy needs no per-character pass */
        uint32_t i = 0;
        std::string out;
        uint32_t n = 0;
        while (txt[i] != '\0') {
            uint32_t start = i;
            uint32_t c = lv_text_encoded_next(txt, &i);
            if (!char_accepted(ta, c))
                continue;
            if (ta->max_length && n >= ta->max_length)
                break;
            out.append(txt + start, i - start);
            n++;
        }
        char *nt = dup_text(out.c_str());
        if (nt) {
            lv_free(ta->text);
            ta->text = nt;
            // The cursor goes to the end of what was accepted, counted in characters.
            ta->cursor_pos = n;
            changed = true;
        }
    }
    (void)changed;
    ta->cursor_valid_x = -1;
    refresh_label(ta);
    lv_obj_invalidate(obj);
    cursor_changed(ta);
    // Sent even if the new text equals the old one.
    lv_obj_send_event(obj, LV_EVENT_VALUE_CHANGED, nullptr);
}

void lv_textarea_set_placeholder_text(lv_obj_t *obj, const char *txt)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta || !txt)
        return;
    // Copied before the old one is freed, so a failed copy keeps the present placeholder.
    char *p = dup_text(txt);
    if (!p)
        return;
    lv_free(ta->placeholder);
    ta->placeholder = p;
    lv_obj_invalidate(obj);
}

void lv_textarea_set_cursor_pos(lv_obj_t *obj, int32_t pos)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta)
        return;
    // Any direct placement forgets the remembered column, so the next move up or down starts from
    // the new position.
    ta->cursor_valid_x = -1;
    set_cursor(ta, pos);
}

void lv_textarea_set_cursor_click_pos(lv_obj_t *obj, bool en)
{
    lv_textarea_t *ta = ta_of(obj);
    if (ta)
        ta->click_pos = en ? 1 : 0;
}

void lv_textarea_set_password_mode(lv_obj_t *obj, bool en)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta || ta->pwd_mode == (en ? 1u : 0u))
        return;
    ta->pwd_mode = en ? 1 : 0;
    // Closes a reveal left from typing, so that switching the mode does not bring it back.
    hide_password_chars(ta);
    refresh_label(ta);
    lv_obj_invalidate(obj);
    // Bullets and characters differ in width, so the cursor lands elsewhere although its index is
    // the same.
    cursor_changed(ta);
}

void lv_textarea_set_password_bullet(lv_obj_t *obj, const char *bullet)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta || !bullet || bullet[0] == '\0')
        return;
    char *b = dup_text(bullet);
    if (!b)
        return;
    lv_free(ta->bullet);
    ta->bullet = b;
    if (ta->pwd_mode) {
        refresh_label(ta);
        lv_obj_invalidate(obj);
    }
}

// Line breaks already in the text stay; the mode filters only what is added later.
void lv_textarea_set_one_line(lv_obj_t *obj, bool en)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta || ta->one_line == (en ? 1u : 0u))
        return;
    ta->one_line = en ? 1 : 0;
    if (en) {
        // The label now grows with its text instead of wrapping, and scroll_to_cursor moves it
        // sideways inside the field.
        lv_label_set_long_mode(ta->label, LV_LABEL_LONG_MODE_CLIP);
        lv_obj_set_width(ta->label, LV_SIZE_CONTENT);
        /* a short text still spans the field, so a click anywhere in it lands on the label */
        lv_obj_set_style_min_width(ta->label, lv_pct(100), 0);
        lv_obj_set_height(obj, LV_SIZE_CONTENT);
    } else {
        lv_label_set_long_mode(ta->label, LV_LABEL_LONG_MODE_WRAP);
        lv_obj_set_width(ta->label, lv_pct(100));
        lv_obj_remove_local_style_prop(ta->label, LV_STYLE_MIN_WIDTH, 0);
        lv_obj_set_height(obj, LV_DPI_DEF);
        // The sideways offset from one-line mode makes no sense for wrapped text; cursor_changed
        // then scrolls to the cursor if needed.
        lv_obj_set_scroll_offset(obj, 0, 0);
    }
    lv_obj_invalidate(obj);
    cursor_changed(ta);
}

// NULL removes the filter. The text already there is not checked again.
void lv_textarea_set_accepted_chars(lv_obj_t *obj, const char *list)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta)
        return;
    char *a = nullptr;
    if (list) {
        a = dup_text(list);
        if (!a)
            return;
    }
    lv_free(ta->accepted);
    ta->accepted = a;
}

// Does not shorten a text that is already longer; it only stops further characters.
void lv_textarea_set_max_length(lv_obj_t *obj, uint32_t num)
{
    lv_textarea_t *ta = ta_of(obj);
    if (ta)
        ta->max_length = num;
}

// Has an effect only while an INSERT event of this object is being sent. The search starts at the
// innermost event, so nested insertions get their own replacement. NULL is stored as an empty
// text, which refuses the insertion.
void lv_textarea_set_insert_replace(lv_obj_t *obj, const char *txt)
{
    for (InsertCtx *c = g_insert; c; c = c->prev) {
        if (c->obj == obj && obj) {
            c->replaced = true;
            c->txt = txt ? txt : "";
            return;
        }
    }
}

void lv_textarea_set_text_selection(lv_obj_t *obj, bool en)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta)
        return;
    // Turning selection off also removes the selection on display.
    ta->sel_en = en ? 1 : 0;
    if (!en)
        lv_textarea_clear_selection(obj);
}

// Used from the next insertion on; 0 shows bullets at once. A timer already running keeps its
// time.
void lv_textarea_set_password_show_time(lv_obj_t *obj, uint32_t time)
{
    lv_textarea_t *ta = ta_of(obj);
    if (ta)
        ta->pwd_show_time = time;
}

// Returns the real text, also in password mode. The pointer belongs to the widget and may be
// invalid after the next change of the text.
const char *lv_textarea_get_text(const lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return ta ? ta->text : "";
}

const char *lv_textarea_get_placeholder_text(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return (ta && ta->placeholder) ? ta->placeholder : "";
}

lv_obj_t *lv_textarea_get_label(const lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return ta ? ta->label : nullptr;
}

uint32_t lv_textarea_get_cursor_pos(const lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return ta ? ta->cursor_pos : 0;
}

bool lv_textarea_get_cursor_click_pos(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return ta ? ta->click_pos : false;
}

bool lv_textarea_get_password_mode(const lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return ta ? ta->pwd_mode : false;
}

const char *lv_textarea_get_password_bullet(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return ta ? ta->bullet : "";
}

bool lv_textarea_get_one_line(const lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return ta ? ta->one_line : false;
}

// NULL stands for no filter as well as for an object that is not a text area.
const char *lv_textarea_get_accepted_chars(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return ta ? ta->accepted : nullptr;
}

uint32_t lv_textarea_get_max_length(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return ta ? ta->max_length : 0;
}

// Reads the label, which holds the selection; both ends must be set and differ.
bool lv_textarea_text_is_selected(const lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta)
        return false;
    uint32_t s = lv_label_get_text_selection_start(ta->label);
    uint32_t e = lv_label_get_text_selection_end(ta->label);
    return s != LV_LABEL_TEXT_SELECTION_OFF && e != LV_LABEL_TEXT_SELECTION_OFF && s != e;
}

bool lv_textarea_get_text_selection(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return ta ? ta->sel_en : false;
}

uint32_t lv_textarea_get_password_show_time(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    return ta ? ta->pwd_show_time : 0;
}

// The character before the cursor, not after it: with "abc" and the cursor at 2 this is 'b'.
// Returns 0 at the start of the text.
uint32_t lv_textarea_get_current_char(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta || ta->cursor_pos == 0)
        return 0;
    uint32_t i = lv_text_encoded_get_byte_id(ta->text, ta->cursor_pos - 1);
    return lv_text_encoded_next(ta->text, &i);
}

void lv_textarea_clear_selection(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta)
        return;
    // Ends a running drag too, which otherwise would select again on the next pointer move.
    ta->sel_in_prog = 0;
    if (lv_label_get_text_selection_start(ta->label) != LV_LABEL_TEXT_SELECTION_OFF ||
        lv_label_get_text_selection_end(ta->label) != LV_LABEL_TEXT_SELECTION_OFF)
        set_selection(ta, 0, 0);
}

void lv_textarea_cursor_right(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    // One step past the end is cut back to the end by set_cursor.
    if (ta)
        lv_textarea_set_cursor_pos(obj, (int32_t)ta->cursor_pos + 1);
}

void lv_textarea_cursor_left(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    // The test for 0 is needed because set_cursor reads -1 as counted from the end, which would
    // jump there instead of staying.
    if (ta && ta->cursor_pos > 0)
        lv_textarea_set_cursor_pos(obj, (int32_t)ta->cursor_pos - 1);
}

void lv_textarea_cursor_down(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    if (ta)
        cursor_vertical(ta, 1);
}

void lv_textarea_cursor_up(lv_obj_t *obj)
{
    lv_textarea_t *ta = ta_of(obj);
    if (ta)
        cursor_vertical(ta, -1);
}

bool lv_textarea_get_cursor_area(lv_obj_t *obj, lv_area_t *area)
{
    lv_textarea_t *ta = ta_of(obj);
    if (!ta || !area)
        return false;
    // Brings the label's coordinates up to date, since the area is absolute and built from them.
    lv_obj_update_layout(obj);
    cursor_area_abs(ta, area);
    return true;
}

} /* extern "C" */
