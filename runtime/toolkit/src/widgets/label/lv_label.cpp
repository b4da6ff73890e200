/**
 * @file lv_label.cpp
 * Label widget.
 */
#include "lv_label_private.h"
#include "../lv_widgets_private.h"
#include "../../misc/lv_anim.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

// Stores a label's text and draws it, keeping derived state: the measured size, a copy cut with
// dots, or a running scroll animation. Changes of text, mode, recolouring, size or style go
// through refr_text, which drops that state and rebuilds it; selection changes only ask for a
// repaint. Layout gets the text size from label_event, which measures with the same helper and
// flags as the refresh. Drawing then reads the dotted copy and the offset that the animation
// writes. Letter positions are not stored: the two lookup functions walk the lines again on each
// call.
constexpr const char *k_default_text = "Text";
// Pause before the first scroll pass; in SCROLL mode it is also the pause at both ends.
constexpr uint32_t k_scroll_delay_ms = 300;
constexpr int32_t k_circular_gap_chars = 3;
// Returned by lv_label_get_text when there is no text. It is one shared buffer, writable only
// because the getter returns char *, so callers must not write to it.
char g_empty[1] = {0};

void label_constructor(const lv_obj_class_t *, lv_obj_t *obj);
void label_destructor(const lv_obj_class_t *, lv_obj_t *obj);
void label_event(const lv_obj_class_t *, lv_event_t *e);

} // namespace

// Both default sizes are LV_SIZE_CONTENT, which size_is_content finds here when no style sets a
// size. The instance size must cover the whole lv_label_t, because the callbacks cast the object
// to it.
extern "C" const lv_obj_class_t lv_label_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = label_constructor,
    .destructor_cb = label_destructor,
    .event_cb = label_event,
    .name = "lv_label",
    .width_def = LV_SIZE_CONTENT,
    .height_def = LV_SIZE_CONTENT,
    .editable = LV_OBJ_CLASS_EDITABLE_FALSE,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_FALSE,
    .instance_size = sizeof(lv_label_t),
    .theme_inheritable = LV_OBJ_CLASS_THEME_INHERITABLE_TRUE,
};

namespace
{

// Casts const away so that getters and setters can share one check; a result of nullptr tells the
// caller to do nothing or return a default.
lv_label_t *as_label(const lv_obj_t *obj)
{
    return LV_WIDGET_IS(obj, &lv_label_class) ? (lv_label_t *)obj : nullptr;
}

/* Whether a size is taken from the content (not fixed by a style or a layout). */
bool size_is_content(const lv_obj_t *obj, bool width)
{
    // A size imposed by a layout wins over whatever the styles say.
    if (width ? obj->w_layout : obj->h_layout)
        return false;
    /* A growing flex item gets its main size from the container, not from its text. */
    const lv_obj_t *par = obj->parent;
    // The last test picks the main axis: a row flow lacks the column bit, so it matches only the
    // width, while a column flow matches only the height.
    if (par && lv_obj_get_style_flex_grow(obj, LV_PART_MAIN) > 0 &&
        lv_obj_get_style_layout(par, LV_PART_MAIN) == LV_LAYOUT_FLEX &&
        !(lv_obj_get_style_flex_flow(par, LV_PART_MAIN) & LV_FLEX_COLUMN) == width)
        return false;
    lv_style_value_t v;
    // A style value decides alone, even when the class default is content size.
    if (lv_obj_find_style_prop(obj, LV_PART_MAIN, width ? LV_STYLE_WIDTH : LV_STYLE_HEIGHT, &v))
        return v.num == LV_SIZE_CONTENT;
    // A default of 0 in a class means "not set here", so the search moves on to its base class.
    const lv_obj_class_t *c = obj->class_p;
    while (c && (width ? c->width_def : c->height_def) == 0)
        c = c->base_class;
    return c && (width ? c->width_def : c->height_def) == LV_SIZE_CONTENT;
}

lv_text_flag_t text_flags(const lv_label_t *l)
{
    uint32_t f = LV_TEXT_FLAG_NONE;
    if (l->recolor)
        f |= LV_TEXT_FLAG_RECOLOR;
    // With EXPAND, lines break only at line-break characters. Scrolling and clipping need the
    // unwrapped length, and a content-sized width comes from the text itself, so it cannot also be
    // the limit for wrapping.
    if (l->long_mode == LV_LABEL_LONG_MODE_SCROLL || l->long_mode == LV_LABEL_LONG_MODE_SCROLL_CIRCULAR ||
        l->long_mode == LV_LABEL_LONG_MODE_CLIP || size_is_content(&l->obj, true))
        f |= LV_TEXT_FLAG_EXPAND;
    return (lv_text_flag_t)f;
}

/* Content width to lay the text out in. During a layout pass the new width is not in coords yet:
 * a plain width style gives it directly, otherwise the last layout's width is the best guess (a
 * size change marks the layout again, so the next round settles it). */
int32_t layout_content_width(const lv_obj_t *obj)
{
    int32_t pads = lv_obj_get_style_space_left(obj, LV_PART_MAIN) + lv_obj_get_style_space_right(obj, LV_PART_MAIN);
    int32_t w;
    lv_style_value_t v;
    if (obj->w_layout)
        w = obj->lay_w;
    else if (lv_obj_find_style_prop(obj, LV_PART_MAIN, LV_STYLE_WIDTH, &v) && !LV_COORD_IS_SPEC(v.num))
        w = v.num;
    else
        w = obj->lay_w > 0 ? obj->lay_w : lv_area_get_width(&obj->coords);
    // Padding can exceed the width of a small label, so the result stops at 0; a width of 100 with
    // 10 on each side gives 80.
    return LV_MAX(0, w - pads);
}

// Shared by layout and refresh so both see the same font, spacing and flags. A NULL text is
// measured as an empty one.
void measure(const lv_label_t *l, int32_t max_w, lv_point_t *size)
{
    const lv_obj_t *obj = &l->obj;
    lv_text_get_size(size, l->text ? l->text : "", lv_obj_get_style_text_font(obj, LV_PART_MAIN),
                     lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN),
                     lv_obj_get_style_text_line_space(obj, LV_PART_MAIN), max_w, text_flags(l));
}

// Animation callback for sideways scrolling. Its address also identifies the animation when
// refr_text deletes it, and the comparison avoids a repaint when a step lands on the same pixel.
void offset_x_exec(void *var, int32_t v)
{
    lv_label_t *l = (lv_label_t *)var;
    if (l->offset.x != v) {
        l->offset.x = v;
        lv_obj_invalidate(&l->obj);
    }
}

void offset_y_exec(void *var, int32_t v)
{
    lv_label_t *l = (lv_label_t *)var;
    if (l->offset.y != v) {
        l->offset.y = v;
        lv_obj_invalidate(&l->obj);
    }
}

// Space between the end of the text and its repeated copy: a 5 px space glyph gives 15 px.
// start_scroll and draw_text must use the same gap, or the loop would jump visibly. It serves
// vertical scrolling too.
int32_t circular_gap(const lv_obj_t *obj)
{
    const lv_font_t *font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
    return lv_font_get_glyph_width(font, ' ', ' ') * k_circular_gap_chars;
}

void start_scroll(lv_label_t *l, bool horizontal, int32_t overflow)
{
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, l);
    lv_anim_set_exec_cb(&a, horizontal ? offset_x_exec : offset_y_exec);
    lv_anim_set_repeat_count(&a, LV_ANIM_REPEAT_INFINITE);
    int32_t end;
    // Going back and forth ends where the last pixel becomes visible: a 150 px text in a 100 px
    // label overflows by 50 and moves from 0 to -50.
    if (l->long_mode == LV_LABEL_LONG_MODE_SCROLL) {
        end = -overflow;
        lv_anim_set_reverse_delay(&a, k_scroll_delay_ms);
        lv_anim_set_repeat_delay(&a, k_scroll_delay_ms);
    } else {
        // One round is the text plus the gap. With 150 px and a gap of 15 the end is -165, where
        // the second copy sits exactly where the first one started, so the restart at 0 goes
        // unnoticed.
        int32_t len = horizontal ? l->text_size.x : l->text_size.y;
        end = -(len + circular_gap(&l->obj));
    }
    // The time follows from the distance, so long and short texts move at the same speed. A
    // computed time of 0 is raised to 1.
    uint32_t t = lv_anim_speed_to_time(LV_LABEL_DEF_SCROLL_SPEED, 0, end);
    lv_anim_set_duration(&a, t ? t : 1);
    // Only SCROLL gets a way back; the circular mode restarts from 0.
    if (l->long_mode == LV_LABEL_LONG_MODE_SCROLL)
        lv_anim_set_reverse_duration(&a, t ? t : 1);
    lv_anim_set_values(&a, 0, end);
    lv_anim_set_delay(&a, k_scroll_delay_ms);
    lv_anim_start(&a);
}

/* Re-measure after a change of text, mode, style or size: dots, scrolling and the repaint. */
void refr_text(lv_label_t *l)
{
    lv_obj_t *obj = &l->obj;
    lv_obj_invalidate(obj);
    // draw_text prefers dot_text over the text, so a stale copy has to go before anything is
    // decided again.
    lv_free(l->dot_text);
    l->dot_text = nullptr;
    // Stop the animations before resetting the offset. Deleting by label and callback leaves other
    // animations of the label alone.
    lv_anim_delete(l, offset_x_exec);
    lv_anim_delete(l, offset_y_exec);
    l->offset.x = 0;
    l->offset.y = 0;

    lv_area_t content;
    lv_obj_get_content_coords(obj, &content);
    int32_t cw = lv_area_get_width(&content), ch = lv_area_get_height(&content);
    lv_text_flag_t flag = text_flags(l);
    // An expanded text is measured without a width limit, so its overflow against the content
    // width can be seen below.
    measure(l, (flag & LV_TEXT_FLAG_EXPAND) ? LV_COORD_MAX : cw, &l->text_size);

    if (l->long_mode == LV_LABEL_LONG_MODE_SCROLL || l->long_mode == LV_LABEL_LONG_MODE_SCROLL_CIRCULAR) {
        // Sideways scrolling comes first; vertical scrolling is used only when the width does not
        // overflow. A label with no content size yet starts nothing, and its later SIZE_CHANGED
        // event comes back here.
        if (l->text_size.x > cw && cw > 0)
            start_scroll(l, true, l->text_size.x - cw);
        else if (l->text_size.y > ch && ch > 0)
            start_scroll(l, false, l->text_size.y - ch);
    } else if (l->long_mode == LV_LABEL_LONG_MODE_DOTS && l->text && !size_is_content(obj, true)) {
        // Dots need a width that does not follow the text; a content-sized width grows to fit
        // instead.
        const lv_font_t *font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
        uint32_t len = (uint32_t)strlen(l->text);
        uint32_t cut = lv_text_get_dots_cut(l->text, font, lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN),
                                            lv_obj_get_style_text_line_space(obj, LV_PART_MAIN), cw, ch, flag);
        // A cut at the full length means everything fits, so no copy is made and the original text
        // is drawn.
        if (cut < len) {
            // Room for the kept bytes, the dots and the terminator: a cut at 5 takes 5 + 3 + 1 = 9
            // bytes. If the allocation fails, dot_text stays NULL and the uncut text is drawn.
            l->dot_text = (char *)lv_malloc(cut + LV_LABEL_DOT_NUM + 1);
            if (l->dot_text) {
                memcpy(l->dot_text, l->text, cut);
                memset(l->dot_text + cut, '.', LV_LABEL_DOT_NUM);
                l->dot_text[cut + LV_LABEL_DOT_NUM] = '\0';
            }
        }
    }
    // Only a content-sized side depends on the text, so a label fixed in both directions needs no
    // new layout.
    if (size_is_content(obj, true) || size_is_content(obj, false))
        lv_obj_mark_layout_as_dirty(obj);
}

void init_label_dsc(lv_label_t *l, lv_draw_label_dsc_t *d)
{
    lv_obj_t *obj = &l->obj;
    lv_draw_label_dsc_init(d);
    d->base.obj = obj;
    d->base.part = LV_PART_MAIN;
    d->font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
    d->color = lv_obj_get_style_text_color(obj, LV_PART_MAIN);
    d->opa = lv_obj_get_style_text_opa(obj, LV_PART_MAIN);
    d->letter_space = lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN);
    d->line_space = lv_obj_get_style_text_line_space(obj, LV_PART_MAIN);
    d->align = lv_obj_get_style_text_align(obj, LV_PART_MAIN);
    d->flag = text_flags(l);
    d->recolor = l->recolor;
    // A selection needs both ends set and different. The ends may come in either order: start 7
    // and end 3 select the range 3 to 7.
    if (l->sel_start != LV_LABEL_TEXT_SELECTION_OFF && l->sel_end != LV_LABEL_TEXT_SELECTION_OFF &&
        l->sel_start != l->sel_end) {
        d->sel_start = LV_MIN(l->sel_start, l->sel_end);
        d->sel_end = LV_MAX(l->sel_start, l->sel_end);
        d->sel_color = lv_obj_get_style_text_color(obj, LV_PART_SELECTED);
        d->sel_bg_color = lv_obj_get_style_bg_color(obj, LV_PART_SELECTED);
    }
}

void draw_text(lv_label_t *l, lv_layer_t *layer)
{
    lv_obj_t *obj = &l->obj;
    if (!l->text || !l->text[0])
        return;
    lv_area_t clip;
    // Limits drawing to the label itself, since scrolled and clipped texts are longer than the
    // label and would spill over its neighbours.
    if (!lv_area_intersect(&clip, &layer->_clip_area, &obj->coords))
        return;
    lv_draw_label_dsc_t d;
    init_label_dsc(l, &d);
    if (d.opa < LV_OPA_MIN)
        return;
    lv_area_t area;
    lv_obj_get_content_coords(obj, &area);
    d.text = l->dot_text ? l->dot_text : l->text;
    bool scrolling_x =
        (l->long_mode == LV_LABEL_LONG_MODE_SCROLL || l->long_mode == LV_LABEL_LONG_MODE_SCROLL_CIRCULAR) &&
        l->text_size.x > lv_area_get_width(&area);
    if (scrolling_x) {
        /* A text wider than the label starts at its left edge, whatever the alignment. */
        area.x2 = area.x1 + l->text_size.x - 1;
        d.align = LV_TEXT_ALIGN_LEFT;
    }
    d.ofs_x = l->offset.x;
    d.ofs_y = l->offset.y;
    // The clip area belongs to the layer and applies to later drawing too, so it is narrowed only
    // for this text and put back at the end.
    lv_area_t saved = layer->_clip_area;
    layer->_clip_area = clip;
    lv_draw_label(layer, &d, &area);
    // The second copy follows the first after the gap: at offset -40 with a 150 px text and a gap
    // of 15 it starts at 125. At offset 0 it would lie outside the label, so it is skipped.
    if (l->long_mode == LV_LABEL_LONG_MODE_SCROLL_CIRCULAR && (l->offset.x != 0 || l->offset.y != 0)) {
        if (l->offset.x != 0)
            d.ofs_x = l->offset.x + l->text_size.x + circular_gap(obj);
        else
            d.ofs_y = l->offset.y + l->text_size.y + circular_gap(obj);
        lv_draw_label(layer, &d, &area);
    }
    layer->_clip_area = saved;
}

void label_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_label_t *l = (lv_label_t *)obj;
    l->sel_start = LV_LABEL_TEXT_SELECTION_OFF;
    l->sel_end = LV_LABEL_TEXT_SELECTION_OFF;
    l->long_mode = LV_LABEL_LONG_MODE_WRAP;
    lv_obj_remove_flag(obj, (lv_obj_flag_t)(LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE));
    // Copied rather than pointed at, because the buffer is freed unless static_txt is set. If the
    // copy fails, text stays NULL, which measuring and drawing accept.
    l->text = lv_strdup(k_default_text);
}

void label_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_label_t *l = (lv_label_t *)obj;
    // A NULL callback removes every animation of this label. This must happen here because a later
    // step would write into freed memory.
    lv_anim_delete(l, nullptr);
    // A static text belongs to the caller and is left alone.
    if (!l->static_txt)
        lv_free(l->text);
    l->text = nullptr;
    lv_free(l->dot_text);
    l->dot_text = nullptr;
}

void label_event(const lv_obj_class_t *, lv_event_t *e)
{
    // The base class handles the event first. Any result other than OK can mean the object was
    // deleted, so it must not be touched afterwards.
    if (lv_obj_event_base(&lv_label_class, e) != LV_RESULT_OK)
        return;
    lv_obj_t *obj = lv_event_get_current_target_obj(e);
    lv_label_t *l = (lv_label_t *)obj;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_GET_SELF_SIZE: {
        lv_point_t *p = lv_event_get_self_size_info(e);
        if (!p)
            break;
        lv_point_t size;
        // The height depends on where lines wrap, so the width the layout is about to apply is
        // used instead of the current content area.
        measure(l, (text_flags(l) & LV_TEXT_FLAG_EXPAND) ? LV_COORD_MAX : layout_content_width(obj), &size);
        // Only raises the size, so a larger one already reported by an earlier handler is kept.
        p->x = LV_MAX(p->x, size.x);
        p->y = LV_MAX(p->y, size.y);
        break;
    }
    case LV_EVENT_SIZE_CHANGED:
        /* A new width re-wraps the text; with a content height that needs another layout round,
         * which refr_text asks for. */
        refr_text(l);
        break;
    // Font, spacing, padding and width can all come from styles, so the text is measured again.
    case LV_EVENT_STYLE_CHANGED:
        refr_text(l);
        break;
    case LV_EVENT_DRAW_MAIN: {
        lv_layer_t *layer = lv_event_get_layer(e);
        if (layer)
            draw_text(l, layer);
        break;
    }
    default:
        break;
    }
}

/* Lines of the text as drawn (for letter positions). */
struct LineWalk {
    const char *text;
    const lv_font_t *font;
    int32_t letter_space;
    // Distance from one line to the next: font height plus line space.
    int32_t line_h;
    // LV_COORD_MAX when the text is not wrapped.
    int32_t max_w;
    lv_text_flag_t flag;
    lv_text_align_t align;
};

// Reads the styles once for a whole walk. The result borrows the label's text, so it must not be
// kept across a text change.
LineWalk line_walk(const lv_label_t *l)
{
    const lv_obj_t *obj = &l->obj;
    LineWalk w;
    w.text = l->text ? l->text : "";
    w.font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
    w.letter_space = lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN);
    w.line_h = lv_font_get_line_height(w.font) + lv_obj_get_style_text_line_space(obj, LV_PART_MAIN);
    w.flag = text_flags(l);
    w.max_w = (w.flag & LV_TEXT_FLAG_EXPAND) ? LV_COORD_MAX : lv_obj_get_content_width(obj);
    w.align = lv_obj_get_style_text_align(obj, LV_PART_MAIN);
    return w;
}

// Left edge of a line within the content width cw: a 40 px line in 100 px starts at 30 when
// centred and at 60 when right-aligned.
int32_t line_x0(const LineWalk &w, const char *line, uint32_t len, int32_t cw)
{
    if (w.align != LV_TEXT_ALIGN_CENTER && w.align != LV_TEXT_ALIGN_RIGHT)
        return 0;
    // Line breaks take no part in the visible width, so they are dropped before aligning.
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r'))
        len--;
    int32_t lw = lv_text_get_width_with_flags(line, len, w.font, w.letter_space, w.flag);
    return w.align == LV_TEXT_ALIGN_CENTER ? (cw - lw) / 2 : cw - lw;
}

} // namespace

extern "C" {

lv_obj_t *lv_label_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_label_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_label_set_text(lv_obj_t *obj, const char *text)
{
    lv_label_t *l = as_label(obj);
    if (!l)
        return;
    // NULL or the label's own pointer skips the copy and goes straight to the refresh, which picks
    // up edits made in place.
    if (text && text != l->text) {
        // Only an owned text is compared. A static one is copied even when equal, so the label
        // stops depending on the caller's buffer.
        if (!l->static_txt && l->text && strcmp(text, l->text) == 0)
            return;                   /* same text: nothing to measure or draw again */
        char *copy = lv_strdup(text); /* copied first: text may point into the old buffer */
        if (!copy) {
            LV_LOG_WARN("out of memory for the label text");
            return;
        }
        if (!l->static_txt)
            lv_free(l->text);
        l->text = copy;
        l->static_txt = 0;
    }
    refr_text(l);
}

void lv_label_set_text_fmt(lv_obj_t *obj, const char *fmt, ...)
{
    if (!as_label(obj) || !fmt)
        return;
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    // The measuring call uses up ap, so the second pass needs its own copy, which every exit must
    // end.
    va_copy(ap2, ap);
    // The returned length leaves out the terminator: "%d%%" with 42 gives 3, so 4 bytes are
    // allocated. A negative result is a formatting error and keeps the old text.
    int n = vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    if (n < 0) {
        va_end(ap2);
        return;
    }
    char *buf = (char *)lv_malloc((size_t)n + 1);
    if (!buf) {
        va_end(ap2);
        return;
    }
    vsnprintf(buf, (size_t)n + 1, fmt, ap2);
    va_end(ap2);
    lv_label_t *l = (lv_label_t *)obj;
    // The old text is freed only after formatting, so the arguments may include the label's
    // current text.
    if (!l->static_txt)
        lv_free(l->text);
    l->text = buf;
    l->static_txt = 0;
    refr_text(l);
}

void lv_label_set_text_static(lv_obj_t *obj, const char *text)
{
    lv_label_t *l = as_label(obj);
    if (!l)
        return;
    if (text) {
        if (!l->static_txt && l->text != text)
            lv_free(l->text);
        // The cast does not lead to writes here, because inserting and cutting both refuse static
        // texts.
        l->text = (char *)text;
        l->static_txt = 1;
    }
    refr_text(l);
}

void lv_label_set_long_mode(lv_obj_t *obj, lv_label_long_mode_t long_mode)
{
    lv_label_t *l = as_label(obj);
    // The unsigned cast turns negative values into large ones, so one comparison rejects both ends
    // of the range.
    if (!l || (uint32_t)long_mode > LV_LABEL_LONG_MODE_CLIP)
        return;
    l->long_mode = long_mode;
    refr_text(l);
}

void lv_label_set_recolor(lv_obj_t *obj, bool en)
{
    lv_label_t *l = as_label(obj);
    if (!l || l->recolor == (uint8_t)en)
        return;
    l->recolor = en;
    // Colour markup is treated differently when measuring, so the size and any dots or scrolling
    // may change.
    refr_text(l);
}

void lv_label_set_text_selection_start(lv_obj_t *obj, uint32_t index)
{
    lv_label_t *l = as_label(obj);
    if (!l)
        return;
    l->sel_start = index;
    // A selection changes colours but not the layout, so a repaint is enough.
    lv_obj_invalidate(obj);
}

void lv_label_set_text_selection_end(lv_obj_t *obj, uint32_t index)
{
    lv_label_t *l = as_label(obj);
    if (!l)
        return;
    l->sel_end = index;
    lv_obj_invalidate(obj);
}

// Returns the label's own buffer, not a copy, so the pointer may be invalid after the next change
// of text. It holds the full text even while a dotted version is drawn.
char *lv_label_get_text(const lv_obj_t *obj)
{
    lv_label_t *l = as_label(obj);
    return (l && l->text) ? l->text : g_empty;
}

lv_label_long_mode_t lv_label_get_long_mode(const lv_obj_t *obj)
{
    lv_label_t *l = as_label(obj);
    return l ? l->long_mode : LV_LABEL_LONG_MODE_WRAP;
}

bool lv_label_get_recolor(const lv_obj_t *obj)
{
    lv_label_t *l = as_label(obj);
    return l && l->recolor;
}

uint32_t lv_label_get_text_selection_start(const lv_obj_t *obj)
{
    lv_label_t *l = as_label(obj);
    return l ? l->sel_start : LV_LABEL_TEXT_SELECTION_OFF;
}

uint32_t lv_label_get_text_selection_end(const lv_obj_t *obj)
{
    lv_label_t *l = as_label(obj);
    return l ? l->sel_end : LV_LABEL_TEXT_SELECTION_OFF;
}

void lv_label_ins_text(lv_obj_t *obj, uint32_t pos, const char *txt)
{
    lv_label_t *l = as_label(obj);
    if (!l || !txt || l->static_txt)
        return;
    size_t old_len = l->text ? strlen(l->text) : 0;
    size_t ins_len = strlen(txt);
    // Sizes are in bytes. The buffer grows first because the insertion works in place; on failure
    // the old buffer and text remain.
    char *buf = (char *)lv_realloc(l->text, old_len + ins_len + 1);
    if (!buf)
        return;
    // A fresh block holds no string yet and needs a terminator before its characters are counted.
    if (!l->text)
        buf[0] = '\0';
    l->text = buf;
    uint32_t n = lv_text_get_encoded_length(l->text);
    // Positions count characters, not bytes, and anything past the end appends.
    if (pos == LV_LABEL_POS_LAST || pos > n)
        pos = n;
    lv_text_ins(l->text, pos, txt);
    refr_text(l);
}

void lv_label_cut_text(lv_obj_t *obj, uint32_t pos, uint32_t cnt)
{
    lv_label_t *l = as_label(obj);
    if (!l || !l->text || l->static_txt)
        return;
    uint32_t n = lv_text_get_encoded_length(l->text);
    if (pos >= n || cnt == 0)
        return;
    // The count is limited to what is left: from position 7 of 10 characters, a request for 9
    // removes 3. The check above ensures that n - pos cannot wrap around.
    lv_text_cut(l->text, pos, LV_MIN(cnt, n - pos));
    refr_text(l);
}

void lv_label_get_letter_pos(const lv_obj_t *obj, uint32_t char_id, lv_point_t *pos)
{
    if (!pos)
        return;
    pos->x = 0;
    pos->y = 0;
    lv_label_t *l = as_label(obj);
    if (!l)
        return;
    LineWalk w = line_walk(l);
    // Line lengths are in bytes, so the character index is converted once before the walk.
    uint32_t byte_id = lv_text_encoded_get_byte_id(w.text, char_id);
    int32_t cw = lv_obj_get_content_width(obj);
    int32_t pad_l = lv_obj_get_style_space_left(obj, LV_PART_MAIN),
            pad_t = lv_obj_get_style_space_top(obj, LV_PART_MAIN);
    uint32_t start = 0;
    int32_t y = 0;
    for (;;) {
        // Walks line by line until the one holding byte_id. In "ab\ncd", index 4 skips the first
        // line of 3 bytes, then lies 1 byte into the second, one line height down.
        uint32_t len = lv_text_get_next_line(w.text + start, w.font, w.letter_space, w.max_w, nullptr, w.flag);
        bool last = w.text[start + len] == '\0';
        if (byte_id < start + len || last) {
            // An index past the end of the text is held at the end of the last line.
            uint32_t in_line = LV_MIN(byte_id - start, len);
            /* The position after a line's '\n' is the start of the next line. */
            if (last && in_line == len && len > 0 && w.text[start + len - 1] == '\n') {
                pos->x = pad_l;
                pos->y = pad_t + y + w.line_h;
                return;
            }
            pos->x = pad_l + line_x0(w, w.text + start, len, cw) +
                     lv_text_get_width_with_flags(w.text + start, in_line, w.font, w.letter_space, w.flag) +
                     (in_line > 0 ? w.letter_space : 0);
            pos->y = pad_t + y;
            return;
        }
        // A line of no length would never move the walk forward, so it ends here.
        if (len == 0)
            return;
        start += len;
        y += w.line_h;
    }
}

uint32_t lv_label_get_letter_on(const lv_obj_t *obj, lv_point_t *pos_in, bool bidi)
{
    LV_UNUSED(bidi);
    lv_label_t *l = as_label(obj);
    if (!l || !pos_in)
        return 0;
    LineWalk w = line_walk(l);
    int32_t cw = lv_obj_get_content_width(obj);
    // The point is relative to the label's corner while lines are placed in the content area, so
    // the padding is taken off first.
    int32_t px = pos_in->x - lv_obj_get_style_space_left(obj, LV_PART_MAIN);
    int32_t py = pos_in->y - lv_obj_get_style_space_top(obj, LV_PART_MAIN);
    uint32_t start = 0;
    int32_t y = 0;
    for (;;) {
        uint32_t len = lv_text_get_next_line(w.text + start, w.font, w.letter_space, w.max_w, nullptr, w.flag);
        bool last = len == 0 || w.text[start + len] == '\0';
        // A point above the text falls into the first line and one below it into the last, so some
        // line is always chosen.
        if (py < y + w.line_h || last) {
            int32_t x = line_x0(w, w.text + start, len, cw);
            uint32_t i = start;
            uint32_t end = start + len;
            // Stops before a line break, so a point to the right of the line gives the index of
            // the break, not the start of the next line.
            while (i < end && w.text[i] != '\n' && w.text[i] != '\r') {
                // Decoding moves i to the next character, so the start of this one is kept for the
                // result.
                uint32_t char_start = i;
                uint32_t c = lv_text_encoded_next(w.text, &i);
                int32_t gw = lv_font_get_glyph_width(w.font, c, 0) + w.letter_space;
                // The left half of a letter gives its own index, the right half the next one. With
                // a 10 px advance at x = 20, 24 picks this letter and 25 moves on, which suits
                // placing a cursor.
                if (px < x + gw / 2)
                    return lv_text_encoded_get_char_id(w.text, char_start);
                x += gw;
            }
            return lv_text_encoded_get_char_id(w.text, i);
        }
        start += len;
        y += w.line_h;
    }
}

} /* extern "C" */
