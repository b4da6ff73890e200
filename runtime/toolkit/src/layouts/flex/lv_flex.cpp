/**
 * @file lv_flex.cpp
 * Flex layout: a container's items are split into tracks (rows or columns, wrapped when they do
 * not fit), grown into the free main-axis space, then placed by the container's main, cross and
 * track alignment. Runs inside the size pass of lv_obj_update_layout (core/lv_obj_pos.cpp).
 */
#include "lv_flex.h"
#include "../lv_layout_private.h"
#include "../../core/lv_obj_private.h"

#include <vector>

namespace
{

// Collects the children that take part in the layout with the sizes already measured for them,
// cuts them into tracks, grows them where space is left and finally sets their lay_x and lay_y.
// The order matters: growing can change an item's cross size, and the thickness and position of
// the tracks depend on that. Main and cross mean x and y in a row and swap in a column, so the
// same steps serve both. A negative container size means not known yet, and the steps that share
// out free space on that axis are then skipped. The setters write the local styles this pass
// reads.
struct Item {
    lv_obj_t *obj;
    int32_t main;
    int32_t cross;
    uint8_t grow;
};

// Sizes the item again with its main length given by the layout. The w_layout or h_layout flag is
// up only during the lv_obj_layout_size call. The subtree is sized anew too, so the caller must
// read the item's cross size again afterwards.
void set_main_size(lv_obj_t *item, bool row, int32_t len, int32_t cont_cw, int32_t cont_ch)
{
    if (row) {
        item->lay_w = len;
        item->w_layout = 1;
    } else {
        item->lay_h = len;
        item->h_layout = 1;
    }
    lv_obj_layout_size(item, cont_cw, cont_ch);
    item->w_layout = 0;
    item->h_layout = 0;
}

} // namespace

extern "C" {

void lv_flex_place(lv_obj_t *cont, int32_t cw, int32_t ch)
{
    uint32_t flow = lv_obj_get_style_flex_flow(cont, LV_PART_MAIN);
    bool row = !(flow & LV_FLEX_COLUMN);
    bool wrap = flow & LV_FLEX_WRAP;
    bool rev = flow & LV_FLEX_REVERSE;
    lv_flex_align_t main_place = lv_obj_get_style_flex_main_place(cont, LV_PART_MAIN);
    lv_flex_align_t cross_place = lv_obj_get_style_flex_cross_place(cont, LV_PART_MAIN);
    lv_flex_align_t track_place = lv_obj_get_style_flex_track_place(cont, LV_PART_MAIN);
    int32_t gap_main =
        row ? lv_obj_get_style_pad_column(cont, LV_PART_MAIN) : lv_obj_get_style_pad_row(cont, LV_PART_MAIN);
    int32_t gap_cross =
        row ? lv_obj_get_style_pad_row(cont, LV_PART_MAIN) : lv_obj_get_style_pad_column(cont, LV_PART_MAIN);
    int32_t max_main = row ? cw : ch;
    int32_t max_cross = row ? ch : cw;

    std::vector<Item> items;
    uint32_t n = lv_obj_get_child_count(cont);
    items.reserve(n);
    for (uint32_t k = 0; k < n; k++) {
        // Reversing only changes the order of collection: children A, B, C are listed as C, B, A,
        // and C then gets the first place at the start edge.
        lv_obj_t *c = cont->spec_attr->children[rev ? n - 1 - k : k];
        if (!lv_obj_is_layout_item(c))
            continue;
        uint8_t grow = lv_obj_get_style_flex_grow(c, LV_PART_MAIN);
        items.push_back({c, row ? c->lay_w : c->lay_h, row ? c->lay_h : c->lay_w, grow});
    }

    struct Track {
        size_t first, last; /* [first, last) */
        int32_t main_used;
        int32_t cross;
        uint32_t grow_sum;
    };
    std::vector<Track> tracks;
    size_t i = 0;
    while (i < items.size()) {
        Track t = {i, i, 0, 0, 0};
        while (i < items.size()) {
            Item &it = items[i];
            // A growing item counts as zero length while tracks are cut, since its size comes from
            // what the track has left.
            int32_t m = it.grow ? 0 : it.main;
            bool new_track = (it.obj->flags & LV_OBJ_FLAG_FLEX_IN_NEW_TRACK) && i != t.first;
            // The first item of a track is accepted whatever its length, so an oversized item gets
            // a track of its own and the loop moves on. With 100 px, a gap of 10 and three items
            // of 40, two fit (90) and the third would need 140, so it wraps. The new-track flag
            // breaks the track even without wrapping.
            if (i != t.first && (new_track || (wrap && max_main >= 0 && t.main_used + gap_main + m > max_main)))
                break;
            t.main_used += (i != t.first ? gap_main : 0) + m;
            t.grow_sum += it.grow;
            i++;
        }
        t.last = i;
        tracks.push_back(t);
    }

    /* Grow, then measure each track's cross size. */
    for (Track &t : tracks) {
        if (t.grow_sum && max_main >= 0) {
            // When the fixed items already overflow the container, the growing ones get length 0,
            // not a negative one.
            int32_t free_main = LV_MAX(0, max_main - t.main_used);
            int32_t given = 0;
            uint32_t grow_seen = 0;
            for (size_t k = t.first; k < t.last; k++) {
                Item &it = items[k];
                if (!it.grow)
                    continue;
                grow_seen += it.grow;
                // Shares are cut from the running total, so rounding loses no pixel: 100 px over
                // three items of grow 1 gives the limits 33, 66, 100 and the lengths 33, 33, 34.
                // The 64-bit product keeps large sizes from overflowing.
                int32_t upto = (int32_t)(((int64_t)free_main * grow_seen) / t.grow_sum);
                int32_t len = upto - given;
                given = upto;
                set_main_size(it.obj, row, len, cw, ch);
                it.main = len;
                it.cross = row ? it.obj->lay_h : it.obj->lay_w;
            }
            t.main_used += free_main;
        } else {
            // No space to share out, so growing items keep their measured size. It was counted as
            // zero when the track was cut and is added now.
            for (size_t k = t.first; k < t.last; k++)
                if (items[k].grow)
                    t.main_used += items[k].main;
        }
        // Measured only after growing, as a new main length may have changed an item's cross size.
        t.cross = 0;
        for (size_t k = t.first; k < t.last; k++)
            t.cross = LV_MAX(t.cross, items[k].cross);
    }
    /* A track is as thick as its thickest item, a single unwrapped one too: the track place then
     * moves it across the container, the cross place moves the items inside it. */
    int32_t total_cross = 0;
    for (size_t k = 0; k < tracks.size(); k++)
        total_cross += tracks[k].cross + (k ? gap_cross : 0);
    int32_t cross_pos = 0, cross_gap = gap_cross;
    if (max_cross >= 0) {
        // Negative when the tracks overflow. END and CENTER then shift them past the start edge,
        // while the SPACE modes leave them at the start with the plain gap.
        int32_t free_cross = max_cross - total_cross;
        int32_t nt = (int32_t)tracks.size();
        switch (track_place) {
        case LV_FLEX_ALIGN_END:
            cross_pos = free_cross;
            break;
        case LV_FLEX_ALIGN_CENTER:
            cross_pos = free_cross / 2;
            break;
        case LV_FLEX_ALIGN_SPACE_EVENLY:
            // With 90 px free and two tracks, 30 go before the first, 30 are added to the gap
            // between them and 30 remain after the last.
            if (free_cross > 0) {
                cross_gap += free_cross / (nt + 1);
                cross_pos = free_cross / (nt + 1);
            }
            break;
        case LV_FLEX_ALIGN_SPACE_AROUND:
            if (free_cross > 0) {
                cross_gap += free_cross / nt;
                cross_pos = free_cross / nt / 2;
            }
            break;
        case LV_FLEX_ALIGN_SPACE_BETWEEN:
            // A single track has no gap to widen and stays at the start.
            if (free_cross > 0 && nt > 1)
                cross_gap += free_cross / (nt - 1);
            break;
        default:
            break;
        }
    }

    for (Track &t : tracks) {
        // At least 1, because a track is closed only after it has taken an item.
        int32_t cnt = (int32_t)(t.last - t.first);
        int32_t main_pos = 0, item_gap = gap_main;
        if (max_main >= 0) {
            // Zero after growing has filled the track, so the main place then has no effect.
            // Negative when the items overflow.
            int32_t free_main = max_main - t.main_used;
            switch (main_place) {
            case LV_FLEX_ALIGN_END:
                main_pos = free_main;
                break;
            case LV_FLEX_ALIGN_CENTER:
                main_pos = free_main / 2;
                break;
            case LV_FLEX_ALIGN_SPACE_EVENLY:
                if (free_main > 0) {
                    item_gap += free_main / (cnt + 1);
                    main_pos = free_main / (cnt + 1);
                }
                break;
            case LV_FLEX_ALIGN_SPACE_AROUND:
                // With 60 px free and three items, each gap grows by 20 and half of that, 10, goes
                // before the first item and remains after the last.
                if (free_main > 0) {
                    item_gap += free_main / cnt;
                    main_pos = free_main / cnt / 2;
                }
                break;
            case LV_FLEX_ALIGN_SPACE_BETWEEN:
                if (free_main > 0 && cnt > 1)
                    item_gap += free_main / (cnt - 1);
                break;
            default:
                break;
            }
        }
        for (size_t k = t.first; k < t.last; k++) {
            Item &it = items[k];
            // Offset inside the track, not the container: an item 20 thick in a track of 50 is
            // moved by 15 when centred. Places other than END and CENTER keep it at the track's
            // start.
            int32_t c_ofs = 0;
            if (cross_place == LV_FLEX_ALIGN_END)
                c_ofs = t.cross - it.cross;
            else if (cross_place == LV_FLEX_ALIGN_CENTER)
                c_ofs = (t.cross - it.cross) / 2;
            int32_t m = main_pos, c = cross_pos + c_ofs;
            it.obj->lay_x = row ? m : c;
            it.obj->lay_y = row ? c : m;
            main_pos += it.main + item_gap;
        }
        cross_pos += t.cross + cross_gap;
    }
}

void lv_obj_set_flex_flow(lv_obj_t *obj, lv_flex_flow_t flow)
{
    if (!obj)
        return;
    lv_obj_set_style_flex_flow(obj, flow, 0);
    lv_obj_set_style_layout(obj, LV_LAYOUT_FLEX, 0);
}

void lv_obj_set_flex_align(lv_obj_t *obj, lv_flex_align_t main_place, lv_flex_align_t cross_place,
                           lv_flex_align_t track_cross_place)
{
    if (!obj)
        return;
    // Only stores the three places. They show once obj has the flex layout, which
    // lv_obj_set_flex_flow turns on.
    lv_obj_set_style_flex_main_place(obj, main_place, 0);
    lv_obj_set_style_flex_cross_place(obj, cross_place, 0);
    lv_obj_set_style_flex_track_place(obj, track_cross_place, 0);
}

void lv_obj_set_flex_grow(lv_obj_t *obj, uint8_t grow)
{
    if (!obj)
        return;
    lv_obj_set_style_flex_grow(obj, grow, 0);
    // The item's share is worked out when its parent is laid out, so the parent has to be marked.
    if (obj->parent)
        lv_obj_mark_layout_as_dirty(obj->parent);
}

void lv_obj_set_layout(lv_obj_t *obj, uint32_t layout)
{
    if (obj)
        lv_obj_set_style_layout(obj, (uint16_t)layout, 0);
}

} /* extern "C" */
