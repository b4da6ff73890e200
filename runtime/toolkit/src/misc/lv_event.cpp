/**
 * @file lv_event.cpp
 * Event lists. Removing a handler while its list is being walked only marks it; the list is
 * compacted once the walk is over, so handlers may remove themselves or others.
 */
#include "lv_event.h"
#include "../stdlib/lv_mem.h"

namespace
{
/* Events in flight, newest first, linked through lv_event_t::prev. */
lv_event_t *g_event_head = nullptr;
// The first registered id is one past LV_EVENT_LAST (66), so 67.
uint32_t g_last_id = LV_EVENT_LAST;

// Frees marked descriptors and slides the kept ones down in order: [A, B marked, C] becomes [A, C]
// with w ending at 2. It does nothing while any walk is open, since moving entries would upset the
// index held by lv_event_send.
void compact(lv_event_list_t *list)
{
    if (list->is_traversing || !list->has_marked_deleting)
        return;
    uint32_t w = 0;
    for (uint32_t r = 0; r < list->cnt; r++) {
        if (list->dsc[r]->filter & LV_EVENT_MARKED_DELETING)
            lv_free(list->dsc[r]);
        else
            list->dsc[w++] = list->dsc[r];
    }
    list->cnt = w;
    list->has_marked_deleting = 0;
    // An emptied list gives up its array too, so it looks like a zero-initialised one again.
    if (w == 0) {
        lv_free(list->dsc);
        list->dsc = nullptr;
    }
}

// Returns true when the entry was removed or marked. During a walk the array keeps its length and
// order, and the descriptor memory lives on until compact runs.
bool remove_at(lv_event_list_t *list, uint32_t index)
{
    if (index >= list->cnt)
        return false;
    if (list->is_traversing) {
        list->dsc[index]->filter |= LV_EVENT_MARKED_DELETING;
        list->has_marked_deleting = 1;
        return true;
    }
    lv_free(list->dsc[index]);
    for (uint32_t i = index; i + 1 < list->cnt; i++)
        list->dsc[i] = list->dsc[i + 1];
    list->cnt--;
    if (list->cnt == 0) {
        lv_free(list->dsc);
        list->dsc = nullptr;
    }
    return true;
}
} // namespace

extern "C" {

lv_event_dsc_t *lv_event_add(lv_event_list_t *list, lv_event_cb_t cb, lv_event_code_t filter, void *user_data)
{
    if (!list || !cb)
        return nullptr;
    // The descriptor is allocated before the array grows, so if either allocation fails the list
    // still has its old count and handlers.
    lv_event_dsc_t *dsc = (lv_event_dsc_t *)lv_malloc(sizeof(lv_event_dsc_t));
    if (!dsc)
        return nullptr;
    lv_event_dsc_t **arr = (lv_event_dsc_t **)lv_realloc(list->dsc, sizeof(lv_event_dsc_t *) * (list->cnt + 1));
    if (!arr) {
        lv_free(dsc);
        return nullptr;
    }
    dsc->cb = cb;
    dsc->user_data = user_data;
    // The deletion mark is the list's own bookkeeping. A caller's value carrying that bit would
    // create a handler that counts as already removed.
    dsc->filter = (uint32_t)filter & ~(uint32_t)LV_EVENT_MARKED_DELETING;
    list->dsc = arr;
    list->dsc[list->cnt++] = dsc;
    return dsc;
}

// Counts live handlers only, so during a walk the result can be smaller than list->cnt.
uint32_t lv_event_get_count(const lv_event_list_t *list)
{
    if (!list)
        return 0;
    uint32_t n = 0;
    for (uint32_t i = 0; i < list->cnt; i++)
        if (!(list->dsc[i]->filter & LV_EVENT_MARKED_DELETING))
            n++;
    return n;
}

// The index counts live handlers, not array slots. With [A marked, B, C], index 1 skips A, drops
// to 0 at B and returns C.
lv_event_dsc_t *lv_event_get_dsc(const lv_event_list_t *list, uint32_t index)
{
    if (!list)
        return nullptr;
    for (uint32_t i = 0; i < list->cnt; i++) {
        if (list->dsc[i]->filter & LV_EVENT_MARKED_DELETING)
            continue;
        if (index-- == 0)
            return list->dsc[i];
    }
    return nullptr;
}

bool lv_event_remove(lv_event_list_t *list, uint32_t index)
{
    lv_event_dsc_t *dsc = lv_event_get_dsc(list, index);
    return dsc ? lv_event_remove_dsc(list, dsc) : false;
}

// The descriptor is looked up by address before its filter is read, so one that is not in this
// list gives false. One already marked also gives false.
bool lv_event_remove_dsc(lv_event_list_t *list, lv_event_dsc_t *dsc)
{
    if (!list || !dsc)
        return false;
    for (uint32_t i = 0; i < list->cnt; i++)
        if (list->dsc[i] == dsc && !(dsc->filter & LV_EVENT_MARKED_DELETING))
            return remove_at(list, i);
    return false;
}

uint32_t lv_event_remove_cb_with_user_data(lv_event_list_t *list, lv_event_cb_t cb, void *user_data)
{
    if (!list)
        return 0;
    uint32_t removed = 0;
    for (uint32_t i = 0; i < list->cnt;) {
        lv_event_dsc_t *d = list->dsc[i];
        if (!(d->filter & LV_EVENT_MARKED_DELETING) && d->cb == cb &&
            (user_data == nullptr || d->user_data == user_data)) {
            // Read before the removal: outside a walk the next entry moves into slot i, so i must
            // not advance. During a walk the entry stays in place and i has to step past it.
            bool shifted = !list->is_traversing;
            remove_at(list, i);
            removed++;
            if (shifted)
                continue;
        }
        i++;
    }
    return removed;
}

void lv_event_remove_all(lv_event_list_t *list)
{
    if (!list)
        return;
    if (list->is_traversing) {
        for (uint32_t i = 0; i < list->cnt; i++)
            list->dsc[i]->filter |= LV_EVENT_MARKED_DELETING;
        // Lets the compact call at the end of the walk free everything that was just marked.
        list->has_marked_deleting = list->cnt > 0;
        return;
    }
    for (uint32_t i = 0; i < list->cnt; i++)
        lv_free(list->dsc[i]);
    lv_free(list->dsc);
    list->dsc = nullptr;
    list->cnt = 0;
    list->has_marked_deleting = 0;
}

// Call it once per phase, with preprocess true and then false, as each call runs only one kind of
// handler. LV_RESULT_INVALID means a bad argument or a deleted target, after which the caller must
// not use the target.
lv_result_t lv_event_send(lv_event_list_t *list, lv_event_t *e, bool preprocess)
{
    if (!list || !e)
        return LV_RESULT_INVALID;
    if (e->deleted)
        return LV_RESULT_INVALID;
    // A counter rather than a flag, because a handler may send another event through the same
    // list. Only the outermost walk brings it back to 0 and lets compact work.
    list->is_traversing++;
    /* Handlers added during the walk wait for the next event. */
    uint32_t cnt = list->cnt;
    lv_result_t res = LV_RESULT_OK;
    for (uint32_t i = 0; i < cnt && i < list->cnt; i++) {
        // Fetched through list->dsc on every round, since a handler that adds another one may
        // cause the array to be reallocated.
        lv_event_dsc_t *d = list->dsc[i];
        if (d->filter & LV_EVENT_MARKED_DELETING)
            continue;
        bool is_pre = (d->filter & LV_EVENT_PREPROCESS) != 0;
        if (is_pre != preprocess)
            continue;
        // Strips the flag bits to get the bare code: a filter of 0x800A (LV_EVENT_CLICKED with
        // LV_EVENT_PREPROCESS) gives 10.
        uint32_t code = d->filter & ~(uint32_t)(LV_EVENT_PREPROCESS | LV_EVENT_MARKED_DELETING);
        if (code != LV_EVENT_ALL && code != (uint32_t)e->code)
            continue;
        e->user_data = d->user_data;
        d->cb(e);
        // Must come first after the callback: even the decrement of is_traversing below would
        // write to the freed list.
        if (e->current_deleted)
            return LV_RESULT_INVALID; /* the list went with its owner */
        // Here only the original target is gone. The list being walked still exists, so the walk
        // ends by the normal path with the counter restored.
        if (e->deleted) {
            res = LV_RESULT_INVALID;
            break;
        }
        if (e->stop_processing)
            break;
    }
    list->is_traversing--;
    compact(list);
    return res;
}

lv_event_cb_t lv_event_dsc_get_cb(const lv_event_dsc_t *dsc)
{
    return dsc ? dsc->cb : nullptr;
}

void *lv_event_dsc_get_user_data(const lv_event_dsc_t *dsc)
{
    return dsc ? dsc->user_data : nullptr;
}

void lv_event_dsc_set_user_data(lv_event_dsc_t *dsc, void *user_data)
{
    if (dsc)
        dsc->user_data = user_data;
}

void *lv_event_get_target(const lv_event_t *e)
{
    return e ? e->original_target : nullptr;
}

void *lv_event_get_current_target(const lv_event_t *e)
{
    return e ? e->current_target : nullptr;
}

lv_event_code_t lv_event_get_code(const lv_event_t *e)
{
    // A null event reads as LV_EVENT_ALL.
    return e ? (lv_event_code_t)(e->code & ~LV_EVENT_PREPROCESS) : LV_EVENT_ALL;
}

void *lv_event_get_param(const lv_event_t *e)
{
    return e ? e->param : nullptr;
}

void *lv_event_get_user_data(const lv_event_t *e)
{
    return e ? e->user_data : nullptr;
}

// Only sets the flag; lv_event_send does not look at it, so the remaining handlers of the current
// list still run.
void lv_event_stop_bubbling(lv_event_t *e)
{
    if (e)
        e->stop_bubbling = 1;
}

// Takes effect when the running handler returns: lv_event_send then leaves the walk but still
// reports LV_RESULT_OK.
void lv_event_stop_processing(lv_event_t *e)
{
    if (e)
        e->stop_processing = 1;
}

// Ids share the filter word with the flag bits, so they have to stay below 0x8000.
uint32_t lv_event_register_id(void)
{
    return ++g_last_id;
}

// The event is linked, not copied, so it must stay alive until the matching lv_event_pop.
void lv_event_push(lv_event_t *e)
{
    e->prev = g_event_head;
    g_event_head = e;
}

// Pops must come in the reverse order of the pushes, because the head is set to e->prev without
// checking that e is the head.
void lv_event_pop(lv_event_t *e)
{
    g_event_head = e->prev;
}

// Walks every event in flight, since nested sends may involve the same target. The target is only
// compared by address, and lv_event_send sees the flags once the running handler returns.
void lv_event_mark_deleted(void *target)
{
    for (lv_event_t *e = g_event_head; e; e = e->prev)
        if (e->current_target == target || e->original_target == target) {
            e->deleted = 1;
            if (e->current_target == target)
                e->current_deleted = 1;
        }
}

} /* extern "C" */
