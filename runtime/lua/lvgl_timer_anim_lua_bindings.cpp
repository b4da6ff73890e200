/**
 * @file lvgl_timer_anim_lua_bindings.cpp
 * Timer records and animation contexts behind the `lv_timer` and `lv_anim` handles.
 *
 * Records and contexts sit in process-wide lists and carry a serial; a handle holds the pointer it
 * names and that serial, so a handle whose timer was deleted, whose one-shot ended or whose running
 * copy finished is recognised as dead before the pointer is used, even when the address comes back.
 * Each Lua state that makes one gets a close guard whose collector deletes that state's timers and
 * animations when the state closes, so none calls into a closed state later.
 */
#include "lvgl_timer_anim_lua_bindings.h"
#include "lvgl_lua_bindings.h"

#include <cstdint>
#include <cstdlib>

namespace
{

const char *const kTimerMeta = "lv_timer";
const char *const kAnimMeta = "lv_anim";
char g_owner_key; /* registry key of the state's close guard: the address */

struct TimerRecord {
    lua_State *L; /* main thread of the state that made it */
    int ref;      /* callback, LUA_NOREF when none */
    lv_timer_t *timer;
    int once;
    int done;
    uint64_t serial;
    TimerRecord *next;
};

struct AnimCtx {
    lua_State *L;
    int exec_ref;
    int done_ref;
    int var_ref;
    lv_anim_t *desc;
    lv_anim_t *last; /* the copy the last start returned */
    bool owned;
    uint64_t serial;
    AnimCtx *next;
};

struct TimerHandle {
    lv_timer_t *timer;
    uint64_t serial;
};

struct AnimHandle {
    lv_anim_t *anim;
    uint64_t serial;
};

TimerRecord *g_timers = nullptr;
AnimCtx *g_anims = nullptr;
uint64_t g_serial = 0;
/* The running copy whose completion callback runs: it has left the toolkit's list but its handle
 * stays usable for the call. */
lv_anim_t *g_completing = nullptr;

/* ------------------------------------------------------------------------------------------ */
/* Lists. */

TimerRecord *timer_by_serial(uint64_t serial)
{
    for (TimerRecord *r = g_timers; r; r = r->next)
        if (r->serial == serial)
            return r;
    return nullptr;
}

/* Our record of a live toolkit timer, or NULL for a timer made elsewhere. */
TimerRecord *timer_record_of(lv_timer_t *t)
{
    void *ud = lv_timer_get_user_data(t);
    for (TimerRecord *r = g_timers; r; r = r->next)
        if (r == ud && r->timer == t)
            return r;
    return nullptr;
}

void unlink_timer(TimerRecord *rec)
{
    for (TimerRecord **p = &g_timers; *p; p = &(*p)->next)
        if (*p == rec) {
            *p = rec->next;
            return;
        }
}

AnimCtx *anim_by_serial(uint64_t serial)
{
    for (AnimCtx *c = g_anims; c; c = c->next)
        if (c->serial == serial)
            return c;
    return nullptr;
}

bool anim_ctx_live(const AnimCtx *ctx)
{
    for (AnimCtx *c = g_anims; c; c = c->next)
        if (c == ctx)
            return true;
    return false;
}

void unlink_anim(AnimCtx *ctx)
{
    for (AnimCtx **p = &g_anims; *p; p = &(*p)->next)
        if (*p == ctx) {
            *p = ctx->next;
            return;
        }
}

void unref(lua_State *L, int *ref)
{
    if (*ref != LUA_NOREF && *ref != LUA_REFNIL)
        luaL_unref(L, LUA_REGISTRYINDEX, *ref);
    *ref = LUA_NOREF;
}

/* Take a reference to the value at idx in place of *ref. */
void replace_ref(lua_State *L, int idx, int *ref)
{
    lua_pushvalue(L, idx);
    int fresh = luaL_ref(L, LUA_REGISTRYINDEX);
    unref(L, ref);
    *ref = fresh;
}

/* ------------------------------------------------------------------------------------------ */
/* Releasing. */

/* Forget the record: done, callback dropped, unlinked, freed. The toolkit timer is left alone. */
void release_timer_record(TimerRecord *rec)
{
    rec->done = 1;
    if (rec->L)
        unref(rec->L, &rec->ref);
    unlink_timer(rec);
    free(rec);
}

/* Stop every running copy of the context and free it with its description. */
void release_anim_ctx(AnimCtx *ctx)
{
    if (ctx->L) {
        unref(ctx->L, &ctx->exec_ref);
        unref(ctx->L, &ctx->done_ref);
        unref(ctx->L, &ctx->var_ref);
    }
    /* Every copy has the context as its variable; none may call back into a freed context. */
    lv_anim_delete(ctx, nullptr);
    unlink_anim(ctx);
    if (ctx->owned)
        free(ctx->desc);
    free(ctx);
}

/* The state closes, so its timers and animations go with it. */
void release_state(lua_State *closing)
{
    for (TimerRecord *r = g_timers, *next; r; r = next) {
        next = r->next;
        if (r->L != closing)
            continue;
        if (lv_timer_is_valid(r->timer) && lv_timer_get_user_data(r->timer) == r)
            lv_timer_delete(r->timer);
        r->L = nullptr; /* no unref into a state that is going */
        release_timer_record(r);
    }
    for (AnimCtx *c = g_anims, *next; c; c = next) {
        next = c->next;
        if (c->L != closing)
            continue;
        c->L = nullptr;
        release_anim_ctx(c);
        next = g_anims; /* stopping copies runs no Lua, but walk again from a known list */
    }
}

/* ------------------------------------------------------------------------------------------ */
/* Handles. */

void push_timer_handle(lua_State *L, lv_timer_t *t, uint64_t serial)
{
    TimerHandle *h = static_cast<TimerHandle *>(lua_newuserdatauv(L, sizeof(TimerHandle), 0));
    h->timer = t;
    h->serial = serial;
    luaL_setmetatable(L, kTimerMeta);
}

void push_anim_handle(lua_State *L, lv_anim_t *a, uint64_t serial)
{
    AnimHandle *h = static_cast<AnimHandle *>(lua_newuserdatauv(L, sizeof(AnimHandle), 0));
    h->anim = a;
    h->serial = serial;
    luaL_setmetatable(L, kAnimMeta);
}

/* The live timer of the value at idx and its record (NULL for a foreign timer). */
lv_timer_t *resolve_timer(lua_State *L, int idx, TimerRecord **rec_out)
{
    if (rec_out)
        *rec_out = nullptr;
    if (lua_type(L, idx) == LUA_TLIGHTUSERDATA) {
        lv_timer_t *t = static_cast<lv_timer_t *>(lua_touserdata(L, idx));
        if (!lv_timer_is_valid(t))
            return nullptr;
        if (rec_out)
            *rec_out = timer_record_of(t);
        return t;
    }
    TimerHandle *h = static_cast<TimerHandle *>(luaL_testudata(L, idx, kTimerMeta));
    if (!h || !h->timer)
        return nullptr;
    TimerRecord *rec = timer_by_serial(h->serial);
    if (!rec || rec->done || rec->timer != h->timer || !lv_timer_is_valid(h->timer) ||
        lv_timer_get_user_data(h->timer) != rec)
        return nullptr;
    if (rec_out)
        *rec_out = rec;
    return h->timer;
}

/* The animation of the handle at idx: its description, or a copy that still runs. */
lv_anim_t *resolve_anim(lua_State *L, int idx, AnimCtx **ctx_out)
{
    if (ctx_out)
        *ctx_out = nullptr;
    AnimHandle *h = static_cast<AnimHandle *>(luaL_testudata(L, idx, kAnimMeta));
    if (!h || !h->anim)
        return nullptr;
    AnimCtx *ctx = anim_by_serial(h->serial);
    if (!ctx)
        return nullptr;
    if (h->anim != ctx->desc) {
        /* Liveness before the pointer is read: a finished copy is already freed. */
        if (!lv_anim_is_running(h->anim) && h->anim != g_completing)
            return nullptr;
        if (lv_anim_get_user_data(h->anim) != ctx)
            return nullptr;
    }
    if (ctx_out)
        *ctx_out = ctx;
    return h->anim;
}

/* ------------------------------------------------------------------------------------------ */
/* Callbacks. Each builds its handle inside the protected call, so a memory error there is
 * contained like any error of the Lua function. */

/* (function, timer, serial) -> the function's first result */
int call_with_timer(lua_State *L)
{
    lv_timer_t *t = static_cast<lv_timer_t *>(lua_touserdata(L, 2));
    uint64_t serial = static_cast<uint64_t>(lua_tointeger(L, 3));
    lua_settop(L, 1);
    push_timer_handle(L, t, serial);
    lua_call(L, 1, 1);
    return 1;
}

/* (function, anim, serial[, value]) -> nothing */
int call_with_anim(lua_State *L)
{
    int with_value = lua_gettop(L) >= 4;
    lv_anim_t *a = static_cast<lv_anim_t *>(lua_touserdata(L, 2));
    uint64_t serial = static_cast<uint64_t>(lua_tointeger(L, 3));
    lua_Integer value = with_value ? lua_tointeger(L, 4) : 0;
    lua_settop(L, 1);
    push_anim_handle(L, a, serial);
    if (with_value)
        lua_pushinteger(L, value);
    lua_call(L, 1 + with_value, 0);
    return 0;
}

/* Push the call of the record's function; false when there is nothing to call. */
bool prepare_timer_call(TimerRecord *rec, lv_timer_t *t)
{
    lua_State *L = rec->L;
    if (!L || rec->done || rec->ref == LUA_NOREF || !lua_checkstack(L, 4))
        return false;
    lua_pushcfunction(L, call_with_timer);
    lua_rawgeti(L, LUA_REGISTRYINDEX, rec->ref);
    lua_pushlightuserdata(L, t);
    lua_pushinteger(L, static_cast<lua_Integer>(rec->serial));
    return true;
}

void repeat_timer_cb(lv_timer_t *t)
{
    TimerRecord *rec = static_cast<TimerRecord *>(lv_timer_get_user_data(t));
    if (!rec)
        return;
    lua_State *L = rec->L;
    int top = L ? lua_gettop(L) : 0;
    if (!prepare_timer_call(rec, t))
        return;
    /* The record may be freed by the call (a delete inside the callback): not touched after. */
    if (lua_pcall(L, 3, 0, 0) != LUA_OK)
        lvgl_lua_report_callback_error(L, "timer");
    lua_settop(L, top);
}

void onest_timer_cb(lv_timer_t *t)
{
    TimerRecord *rec = static_cast<TimerRecord *>(lv_timer_get_user_data(t));
    if (!rec)
        return;
    lua_State *L = rec->L;
    int top = L ? lua_gettop(L) : 0;
    uint64_t serial = rec->serial;
    if (!prepare_timer_call(rec, t))
        return;
    bool end;
    if (lua_pcall(L, 3, 1, 0) != LUA_OK) {
        lvgl_lua_report_callback_error(L, "timer");
        end = true;
    } else {
        end = !lua_toboolean(L, -1);
    }
    lua_settop(L, top);
    /* A delete inside the callback already ended it; then there is no record left to read. */
    rec = timer_by_serial(serial);
    if (!rec)
        return;
    if (end || rec->once) {
        bool ours = lv_timer_is_valid(rec->timer) && lv_timer_get_user_data(rec->timer) == rec;
        lv_timer_t *timer = rec->timer;
        release_timer_record(rec);
        if (ours)
            lv_timer_delete(timer);
    }
}

void anim_exec_cb(void *var, int32_t value)
{
    AnimCtx *ctx = static_cast<AnimCtx *>(var);
    if (!anim_ctx_live(ctx) || !ctx->L || ctx->exec_ref == LUA_NOREF)
        return;
    lua_State *L = ctx->L;
    if (!lua_checkstack(L, 5))
        return;
    int top = lua_gettop(L);
    lua_pushcfunction(L, call_with_anim);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ctx->exec_ref);
    lua_pushlightuserdata(L, ctx->desc);
    lua_pushinteger(L, static_cast<lua_Integer>(ctx->serial));
    lua_pushinteger(L, value);
    /* The context may be freed by the call: not touched after. */
    if (lua_pcall(L, 4, 0, 0) != LUA_OK)
        lvgl_lua_report_callback_error(L, "anim exec");
    lua_settop(L, top);
}

void anim_completed_cb(lv_anim_t *a)
{
    AnimCtx *ctx = static_cast<AnimCtx *>(lv_anim_get_user_data(a));
    if (!anim_ctx_live(ctx) || !ctx->L || ctx->done_ref == LUA_NOREF)
        return;
    lua_State *L = ctx->L;
    if (!lua_checkstack(L, 4))
        return;
    int top = lua_gettop(L);
    lua_pushcfunction(L, call_with_anim);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ctx->done_ref);
    lua_pushlightuserdata(L, a);
    lua_pushinteger(L, static_cast<lua_Integer>(ctx->serial));
    lv_anim_t *outer = g_completing;
    g_completing = a;
    if (lua_pcall(L, 3, 0, 0) != LUA_OK)
        lvgl_lua_report_callback_error(L, "anim completed");
    g_completing = outer;
    lua_settop(L, top);
}

/* ------------------------------------------------------------------------------------------ */
/* Timer functions and methods. */

int make_timer(lua_State *L, lv_timer_cb_t cb, uint32_t period, int once)
{
    lvgl_lua_ensure_close_guard(L, &g_owner_key, release_state);
    TimerRecord *rec = static_cast<TimerRecord *>(calloc(1, sizeof(TimerRecord)));
    if (!rec) {
        lua_pushnil(L);
        return 1;
    }
    rec->L = main_thread(L);
    lua_pushvalue(L, 1);
    rec->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    rec->once = once;
    rec->timer = lv_timer_create(cb, period, rec);
    if (!rec->timer) {
        unref(L, &rec->ref);
        free(rec);
        lua_pushnil(L);
        return 1;
    }
    rec->serial = ++g_serial;
    rec->next = g_timers;
    g_timers = rec;
    push_timer_handle(L, rec->timer, rec->serial);
    return 1;
}

int l_timer_delete(lua_State *L)
{
    TimerRecord *rec;
    lv_timer_t *t = resolve_timer(L, 1, &rec);
    if (t) {
        if (rec)
            release_timer_record(rec);
        lv_timer_delete(t);
    }
    TimerHandle *h = static_cast<TimerHandle *>(luaL_testudata(L, 1, kTimerMeta));
    if (h)
        h->timer = nullptr;
    return 0;
}

int l_timer_pause(lua_State *L)
{
    if (lv_timer_t *t = resolve_timer(L, 1, nullptr))
        lv_timer_pause(t);
    return 0;
}

int l_timer_resume(lua_State *L)
{
    if (lv_timer_t *t = resolve_timer(L, 1, nullptr))
        lv_timer_resume(t);
    return 0;
}

int l_timer_set_period(lua_State *L)
{
    uint32_t period = static_cast<uint32_t>(lvgl_lua_check_i32(L, 2));
    if (lv_timer_t *t = resolve_timer(L, 1, nullptr))
        lv_timer_set_period(t, period);
    return 0;
}

int l_timer_ready(lua_State *L)
{
    if (lv_timer_t *t = resolve_timer(L, 1, nullptr))
        lv_timer_ready(t);
    return 0;
}

int l_timer_reset(lua_State *L)
{
    if (lv_timer_t *t = resolve_timer(L, 1, nullptr))
        lv_timer_reset(t);
    return 0;
}

const luaL_Reg lv_timer_methods[] = {
    {"delete", l_timer_delete}, {"pause", l_timer_pause},
    {"resume", l_timer_resume}, {"set_period", l_timer_set_period},
    {"ready", l_timer_ready},   {"reset", l_timer_reset},
    {nullptr, nullptr},
};

/* ------------------------------------------------------------------------------------------ */
/* Animation methods. */

int l_anim_set_exec_cb(lua_State *L)
{
    luaL_checktype(L, 2, LUA_TFUNCTION);
    AnimCtx *ctx;
    lv_anim_t *a = resolve_anim(L, 1, &ctx);
    if (!a)
        return 0;
    replace_ref(L, 2, &ctx->exec_ref);
    lv_anim_set_var(a, ctx);
    lv_anim_set_exec_cb(a, anim_exec_cb);
    return 0;
}

int l_anim_set_completed_cb(lua_State *L)
{
    luaL_checktype(L, 2, LUA_TFUNCTION);
    AnimCtx *ctx;
    lv_anim_t *a = resolve_anim(L, 1, &ctx);
    if (!a)
        return 0;
    replace_ref(L, 2, &ctx->done_ref);
    lv_anim_set_completed_cb(a, anim_completed_cb);
    return 0;
}

int l_anim_set_time(lua_State *L)
{
    uint32_t ms = static_cast<uint32_t>(lvgl_lua_check_i32(L, 2));
    if (lv_anim_t *a = resolve_anim(L, 1, nullptr))
        lv_anim_set_duration(a, ms);
    return 0;
}

int l_anim_set_delay(lua_State *L)
{
    uint32_t ms = static_cast<uint32_t>(lvgl_lua_check_i32(L, 2));
    if (lv_anim_t *a = resolve_anim(L, 1, nullptr))
        lv_anim_set_delay(a, ms);
    return 0;
}

int l_anim_set_values(lua_State *L)
{
    int32_t start = lvgl_lua_check_i32(L, 2);
    int32_t end = lvgl_lua_check_i32(L, 3);
    if (lv_anim_t *a = resolve_anim(L, 1, nullptr))
        lv_anim_set_values(a, start, end);
    return 0;
}

int l_anim_set_path_cb(lua_State *L)
{
    /* Only the module's path constants: any other pointer would be called as code. */
    static const lv_anim_path_cb_t known[] = {lv_anim_path_ease_out, lv_anim_path_ease_in,   lv_anim_path_ease_in_out,
                                              lv_anim_path_linear,   lv_anim_path_overshoot, lv_anim_path_bounce};
    lv_anim_path_cb_t path = lv_anim_path_linear;
    if (!lua_isnoneornil(L, 2)) {
        void *p = lua_type(L, 2) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, 2) : nullptr;
        path = nullptr;
        for (lv_anim_path_cb_t k : known)
            if (p && p == reinterpret_cast<void *>(k))
                path = k;
        if (!path)
            return luaL_argerror(L, 2, "animation path expected");
    }
    if (lv_anim_t *a = resolve_anim(L, 1, nullptr))
        lv_anim_set_path_cb(a, path);
    return 0;
}

int l_anim_set_var(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 2);
    AnimCtx *ctx;
    lv_anim_t *a = resolve_anim(L, 1, &ctx);
    if (!a || !obj)
        return 0;
    /* Kept for the script's sake (the widget stays reachable while the animation lives); the
     * value callback still gets the animation handle and the value. */
    replace_ref(L, 2, &ctx->var_ref);
    return 0;
}

int l_anim_start(lua_State *L)
{
    AnimCtx *ctx;
    if (!resolve_anim(L, 1, &ctx)) {
        lua_pushnil(L);
        return 1;
    }
    uint64_t serial = ctx->serial;
    /* The first value may be applied at once, calling Lua, which may delete the animation. */
    lv_anim_t *copy = lv_anim_start(ctx->desc);
    ctx = anim_by_serial(serial);
    if (!ctx || !copy || !lv_anim_is_running(copy)) {
        lua_pushnil(L);
        return 1;
    }
    ctx->last = copy;
    push_anim_handle(L, copy, serial);
    return 1;
}

int l_anim_delete(lua_State *L)
{
    AnimHandle *h = static_cast<AnimHandle *>(luaL_testudata(L, 1, kAnimMeta));
    if (!h)
        return 0;
    AnimCtx *ctx;
    lv_anim_t *a = resolve_anim(L, 1, &ctx);
    h->anim = nullptr;
    if (!a)
        return 0;
    if (a == ctx->desc && ctx->owned) {
        release_anim_ctx(ctx);
        return 0;
    }
    unref(L, &ctx->exec_ref);
    unref(L, &ctx->done_ref);
    unref(L, &ctx->var_ref);
    if (ctx->last && lv_anim_is_running(ctx->last) && lv_anim_get_user_data(ctx->last) == ctx)
        lv_anim_delete_running(ctx->last);
    ctx->last = nullptr;
    if (a != ctx->desc && lv_anim_is_running(a))
        lv_anim_delete_running(a);
    return 0;
}

const luaL_Reg lv_anim_methods[] = {
    {"set_exec_cb", l_anim_set_exec_cb},
    {"set_completed_cb", l_anim_set_completed_cb},
    {"set_time", l_anim_set_time},
    {"set_delay", l_anim_set_delay},
    {"set_values", l_anim_set_values},
    {"set_path_cb", l_anim_set_path_cb},
    {"set_var", l_anim_set_var},
    {"start", l_anim_start},
    {"delete", l_anim_delete},
    {"del", l_anim_delete},
    {nullptr, nullptr},
};

} // namespace

extern "C" {

int lvgl_lua_timer_create(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    uint32_t period = static_cast<uint32_t>(lvgl_lua_check_i32(L, 2));
    return make_timer(L, repeat_timer_cb, period, 0);
}

int lvgl_lua_timer_onest(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    uint32_t period = static_cast<uint32_t>(lvgl_lua_check_i32(L, 2));
    int once = lua_toboolean(L, 3);
    return make_timer(L, onest_timer_cb, period == 0 ? 1 : period, once);
}

int lvgl_lua_timer_delete(lua_State *L)
{
    return l_timer_delete(L);
}

int lvgl_lua_anim_create(lua_State *L)
{
    lvgl_lua_ensure_close_guard(L, &g_owner_key, release_state);
    AnimCtx *ctx = static_cast<AnimCtx *>(calloc(1, sizeof(AnimCtx)));
    lv_anim_t *desc = static_cast<lv_anim_t *>(malloc(sizeof(lv_anim_t)));
    if (!ctx || !desc) {
        free(ctx);
        free(desc);
        lua_pushnil(L);
        return 1;
    }
    lv_anim_init(desc);
    ctx->L = main_thread(L);
    ctx->exec_ref = ctx->done_ref = ctx->var_ref = LUA_NOREF;
    ctx->desc = desc;
    ctx->owned = true;
    ctx->serial = ++g_serial;
    /* Every copy names the context as its variable, so all of them can be found and stopped. */
    lv_anim_set_var(desc, ctx);
    lv_anim_set_user_data(desc, ctx);
    ctx->next = g_anims;
    g_anims = ctx;
    push_anim_handle(L, desc, ctx->serial);
    return 1;
}

const luaL_Reg *lvgl_get_timer_methods(void)
{
    return lv_timer_methods;
}

const luaL_Reg *lvgl_get_anim_methods(void)
{
    return lv_anim_methods;
}

lv_timer_t *lvgl_lua_check_timer(lua_State *L, int idx)
{
    return resolve_timer(L, idx, nullptr);
}

lv_anim_t *lvgl_lua_check_anim(lua_State *L, int idx)
{
    return resolve_anim(L, idx, nullptr);
}

} // extern "C"
