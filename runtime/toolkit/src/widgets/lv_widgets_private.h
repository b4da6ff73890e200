/**
 * @file lv_widgets_private.h
 * Helpers shared by the widget classes (not part of the public API).
 */
#ifndef LV_WIDGETS_PRIVATE_H
#define LV_WIDGETS_PRIVATE_H

#include "../core/lv_obj_private.h"
#include "../core/lv_refr.h"
#include "../draw/lv_draw.h"
#include "../font/lv_font.h"
#include "../font/lv_text.h"
#include "../stdlib/lv_mem.h"
#include "../misc/lv_log.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Where the active input device points (screen coordinates); false without one. */
bool lv_widgets_get_pointer(lv_point_t *p);
/** Duration of the widget's value animations: the anim_duration style of its main part. */
uint32_t lv_widgets_anim_duration(const lv_obj_t *obj);

/** Line descriptor from a part's line style. */
static inline void lv_widgets_line_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_line_dsc_t *d)
{
    lv_draw_line_dsc_init(d);
    d->base.obj = obj;
    d->base.part = part;
    d->color = lv_obj_style_apply_color_filter(obj, part, lv_obj_get_style_line_color(obj, part));
    d->width = lv_obj_get_style_line_width(obj, part);
    d->opa = lv_obj_get_style_line_opa(obj, part);
    d->dash_width = lv_obj_get_style_line_dash_width(obj, part);
    d->dash_gap = lv_obj_get_style_line_dash_gap(obj, part);
    d->round_start = d->round_end = lv_obj_get_style_line_rounded(obj, part);
}

/** Label descriptor from a part's text style. */
static inline void lv_widgets_label_dsc(lv_obj_t *obj, lv_part_t part, lv_draw_label_dsc_t *d)
{
    lv_draw_label_dsc_init(d);
    d->base.obj = obj;
    d->base.part = part;
    d->color = lv_obj_style_apply_color_filter(obj, part, lv_obj_get_style_text_color(obj, part));
    d->opa = lv_obj_get_style_text_opa(obj, part);
    d->font = lv_obj_get_style_text_font(obj, part);
    d->letter_space = lv_obj_get_style_text_letter_space(obj, part);
    d->line_space = lv_obj_get_style_text_line_space(obj, part);
    d->align = (lv_text_align_t)lv_obj_get_style_text_align(obj, part);
}

/** Number of "\n"-separated options of txt (0 for NULL or ""). */
static inline uint32_t lv_widgets_option_count(const char *txt)
{
    if (!txt || !txt[0])
        return 0;
    uint32_t n = 1;
    for (const char *p = txt; *p; p++)
        if (*p == '\n')
            n++;
    return n;
}
/** Start and byte length of option idx of txt (false when there is none). */
static inline bool lv_widgets_option_get(const char *txt, uint32_t idx, const char **start, uint32_t *len)
{
    if (!txt || !txt[0])
        return false;
    const char *p = txt;
    for (uint32_t i = 0; i < idx; i++) {
        while (*p && *p != '\n')
            p++;
        if (!*p)
            return false;
        p++;
    }
    const char *e = p;
    while (*e && *e != '\n')
        e++;
    *start = p;
    *len = (uint32_t)(e - p);
    return true;
}
/** Copy option idx into buf (terminated, cut to fit); "" when none. */
static inline void lv_widgets_option_copy(const char *txt, uint32_t idx, char *buf, uint32_t buf_size)
{
    const char *s;
    uint32_t len;
    if (!buf || buf_size == 0)
        return;
    buf[0] = '\0';
    if (!lv_widgets_option_get(txt, idx, &s, &len))
        return;
    if (len > buf_size - 1)
        len = buf_size - 1;
    for (uint32_t i = 0; i < len; i++)
        buf[i] = s[i];
    buf[len] = '\0';
}

#ifdef __cplusplus
}
#endif

/* obj is non-NULL and of class cls (or derived from it). */
#define LV_WIDGET_IS(obj, cls) ((obj) != NULL && lv_obj_has_class((obj), (cls)))

#endif /* LV_WIDGETS_PRIVATE_H */
