/**
 * @file lvgl_pipe_lua_bindings.cpp
 * The pipe widget. A pipe is a container with, per arm, a track object and five dash objects that
 * a 20 ms timer slides along the track. Pipes are known by a registry of their containers, never
 * by guessing from a widget's user data, which any script or widget may own.
 */
#include "lvgl_pipe_lua_bindings.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace
{

const uint32_t kPipeMagic = 0x50495045u; /* "PIPE" */
// Fixed for every arm whatever its length: apply_shape spreads these five by changing their
// spacing, not their number.
const int kDashCount = 5;
// Both the timer period and the time flow_timer_cb adds per call, so the two cannot drift apart
// when this changes.
const uint32_t kTickMs = 20;
const int32_t kMinWidth = 12;
const int32_t kMinHeight = 6;
// Pixels per second. It has to fit the 16-bit speed field; at 2000 a tick moves the dashes 40
// pixels.
const uint16_t kMaxSpeed = 2000;
/* Sizes beyond the toolkit's coordinate range would be read as special sizes and would overflow
 * the dash arithmetic. */
const int32_t kMaxSize = LV_COORD_MAX;

int32_t clamp_size(int32_t v, int32_t min)
{
    return v < min ? min : (v > kMaxSize ? kMaxSize : v);
}

// The numbers are part of the Lua interface: read_shape casts a script's integer 0 to 3 straight
// to a shape.
enum Shape { SHAPE_HORIZONTAL = 0, SHAPE_VERTICAL = 1, SHAPE_L = 2, SHAPE_T = 3 };

// One straight run of the pipe. The rectangle is in container coordinates, dash_len runs along the
// flow, dash_thick across it, and dash_spacing is measured from one dash's start to the next. Any
// object pointer may be null, so each use checks it first.
struct PipeArm {
    lv_obj_t *track;
    lv_obj_t *dashes[kDashCount];
    int32_t x, y, w, h;
    uint8_t vertical;
    int32_t dash_len;
    int32_t dash_thick;
    int32_t dash_spacing;
};

// Allocated with calloc and released with free, so members must stay plain data for which all-zero
// bytes are a valid start. It belongs to its container: pipe_delete_cb releases it.
struct PipeState {
    uint32_t magic;
    lv_obj_t *container;
    PipeArm arms[2];
    int32_t arm_count;
    lv_timer_t *timer;
    int32_t width, height;
    // Pixels the dash pattern has moved, shared by both arms. It is kept at zero or above, because
    // place_dashes takes a remainder of it.
    int32_t phase;
    uint16_t speed;
    // Thousandths of a pixel not yet moved, always below 1000 between ticks, so slow speeds are
    // not rounded away.
    uint32_t accumulator;
    uint8_t flowing;
    uint8_t reverse;
    lv_color_t flow_color;
    lv_color_t track_color;
    int32_t shape;
    int32_t square_ends;
};

/* Container -> state of every live pipe. Pointer keys only: a deleted pipe leaves at once. */
std::unordered_map<const lv_obj_t *, PipeState *> &registry()
{
    static std::unordered_map<const lv_obj_t *, PipeState *> pipes;
    return pipes;
}

// Compares the pointer with the registry's keys and never reads through it, so an object that is
// not a pipe simply gives null.
PipeState *pipe_of(lv_obj_t *obj)
{
    if (!obj)
        return nullptr;
    auto &pipes = registry();
    auto it = pipes.find(obj);
    return it == pipes.end() ? nullptr : it->second;
}

// The setters below treat a null result as "not a pipe" and return without doing anything.
PipeState *arg_pipe(lua_State *L)
{
    return pipe_of(check_lv_obj(L, 1));
}

int32_t arm_length(const PipeArm &a)
{
    return a.vertical ? a.h : a.w;
}

int32_t arm_cross(const PipeArm &a)
{
    return a.vertical ? a.w : a.h;
}

/* A script can reach the parts through the container's children and delete one: forget it then,
 * so the pipe never touches a freed object. */
void part_delete_cb(lv_event_t *e)
{
    PipeState *st = static_cast<PipeState *>(lv_event_get_user_data(e));
    void *part = lv_event_get_current_target(e);
    // Both arms are searched, not just the first arm_count, because apply_shape lowers arm_count
    // before it deletes the objects of an arm that is no longer used.
    for (PipeArm &arm : st->arms) {
        if (arm.track == part)
            arm.track = nullptr;
        for (lv_obj_t *&dash : arm.dashes)
            if (dash == part)
                dash = nullptr;
    }
}

lv_obj_t *plain_child(PipeState *st)
{
    lv_obj_t *obj = lv_obj_create(st->container);
    if (!obj)
        return nullptr;
    // Theme padding, borders and background would otherwise shift or cover the pixel-exact layout.
    lv_obj_remove_style_all(obj);
    lv_obj_remove_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    // A part whose deletion cannot be observed could leave a dangling pointer in the state, so it
    // is given up at once.
    if (!lv_obj_add_event_cb(obj, part_delete_cb, LV_EVENT_DELETE, st)) {
        lv_obj_delete(obj);
        return nullptr;
    }
    return obj;
}

// Puts each dash at the shared phase plus its own offset, wrapped at arm length plus dash length
// so that it leaves completely before it returns. Positions along the flow start at 0, so
// horizontal arms must keep x at 0 and vertical ones y at 0.
void place_dashes(PipeState *st)
{
    for (int a = 0; a < st->arm_count; a++) {
        PipeArm &arm = st->arms[a];
        int32_t len = arm_length(arm);
        int32_t cross = arm_cross(arm);
        if (len <= 0 || cross <= 0)
            continue;
        int32_t period = len + arm.dash_len;
        if (period <= 0)
            continue;
        for (int j = 0; j < kDashCount; j++) {
            lv_obj_t *dash = arm.dashes[j];
            if (!dash)
                continue;
            // For a 240 x 24 horizontal pipe the dash is 18 long, the spacing 48 and the period
            // 258. At phase 60 the last dash gets 60 + 192 = 252, which is past 240 and becomes
            // -6, leaving 12 of its 18 pixels inside.
            int32_t p = (st->phase + j * arm.dash_spacing) % period;
            if (p > len)
                p -= period; /* re-enters at the start, partly hidden */
            int32_t across = (cross - arm.dash_thick) / 2;
            if (arm.vertical) {
                lv_obj_set_size(dash, arm.dash_thick, arm.dash_len);
                lv_obj_set_pos(dash, arm.x + across, p);
            } else {
                lv_obj_set_size(dash, arm.dash_len, arm.dash_thick);
                lv_obj_set_pos(dash, p, arm.y + across);
            }
        }
    }
}

// Pushes stored rectangles, track colour and end style to the objects. Dash positions are left to
// place_dashes.
void apply_arm_geometry(PipeState *st)
{
    int32_t dash_radius = st->square_ends ? 0 : LV_RADIUS_CIRCLE;
    for (int a = 0; a < st->arm_count; a++) {
        PipeArm &arm = st->arms[a];
        // An arm without a track is skipped whole, its dashes' radius included.
        if (!arm.track)
            continue;
        lv_obj_set_pos(arm.track, arm.x, arm.y);
        lv_obj_set_size(arm.track, arm.w, arm.h);
        lv_obj_set_style_radius(arm.track, st->square_ends ? 0 : arm_cross(arm) / 2, 0);
        lv_obj_set_style_bg_color(arm.track, st->track_color, 0);
        lv_obj_set_style_bg_opa(arm.track, LV_OPA_COVER, 0);
        for (lv_obj_t *dash : arm.dashes)
            if (dash)
                lv_obj_set_style_radius(dash, dash_radius, 0);
    }
}

// The track comes first because later siblings are drawn on top. If it cannot be made, its slot
// stays null and the next apply_shape tries again. Its colour and size come from
// apply_arm_geometry.
void create_arm_objects(PipeState *st, PipeArm &arm)
{
    arm.track = plain_child(st);
    if (!arm.track)
        return;
    for (lv_obj_t *&dash : arm.dashes) {
        // Dashes can outlive a track that a script deleted, so only empty slots are filled.
        if (dash)
            continue;
        dash = plain_child(st);
        if (!dash)
            continue;
        lv_obj_set_style_bg_color(dash, st->flow_color, 0);
        lv_obj_set_style_bg_opa(dash, LV_OPA_COVER, 0);
        if (!st->square_ends)
            lv_obj_set_style_radius(dash, LV_RADIUS_CIRCLE, 0);
    }
}

void delete_arm_objects(PipeArm &arm)
{
    // Iterates by reference so the slot itself is cleared. Slots that were never filled are null,
    // which makes this harmless on an unused arm.
    for (lv_obj_t *&dash : arm.dashes) {
        if (dash)
            lv_obj_delete(dash);
        dash = nullptr;
    }
    if (arm.track)
        lv_obj_delete(arm.track);
    arm.track = nullptr;
}

// Recomputes everything that depends on width, height and shape, then creates or deletes objects
// to match and places them. Callers must store the new width and height first.
void apply_shape(PipeState *st, int32_t shape)
{
    st->shape = shape;
    int32_t W = st->width;
    int32_t H = st->height;
    int32_t m = W < H ? W : H;
    // Arm thickness is a quarter of the smaller side, held between 8 and 20: a side of 24 gives 8,
    // 60 gives 15 and 100 gives 20. A horizontal pipe ignores it and fills the full height.
    int32_t T = m <= 31 ? 8 : (m / 4 < 20 ? m / 4 : 20);
    PipeArm *a0 = &st->arms[0];
    PipeArm *a1 = &st->arms[1];
    switch (shape) {
    case SHAPE_VERTICAL:
        st->arm_count = 1;
        a0->vertical = 1;
        a0->x = (W - T) / 2, a0->y = 0, a0->w = T, a0->h = H;
        break;
    case SHAPE_L:
    case SHAPE_T:
        st->arm_count = 2;
        a0->vertical = 0;
        a0->x = 0, a0->y = 0, a0->w = W, a0->h = T;
        a1->vertical = 1;
        // Both two-arm shapes have a bar along the top and a full-height leg. At 200 x 100 the
        // thickness is 20, so the leg starts at x 180 for the L and at 90 for the T.
        a1->x = shape == SHAPE_L ? W - T : (W - T) / 2, a1->y = 0, a1->w = T, a1->h = H;
        break;
    default:
        st->arm_count = 1;
        a0->vertical = 0;
        a0->x = 0, a0->y = 0, a0->w = W, a0->h = H;
        break;
    }

    for (int a = 0; a < st->arm_count; a++) {
        PipeArm &arm = st->arms[a];
        int32_t len = arm_length(arm);
        int32_t cross = arm_cross(arm);
        int32_t len1 = len > 1 ? len : 1;
        int32_t cross1 = cross > 1 ? cross : 1;
        // A tenth of the length, from 3 up to 18 pixels; the upper limit is reached at length 180.
        arm.dash_len = len <= 29 ? 3 : (len1 / 10 < 18 ? len1 / 10 : 18);
        int32_t thick = cross <= 5 ? 2 : cross1 / 3;
        arm.dash_thick = cross1 < thick ? cross1 : thick;
        // A fifth of the length spreads the five dashes, but a short arm keeps at least 2 pixels
        // between starts beyond the dash length: length 12 gives dash 3 and spacing 5.
        arm.dash_spacing = len1 / 5 > arm.dash_len + 1 ? len1 / 5 : arm.dash_len + 2;
    }

    // Arms that stay in use keep their objects, so going from L to T only moves them, while going
    // from horizontal to L creates a track and five dashes.
    for (int a = 0; a < 2; a++) {
        PipeArm &arm = st->arms[a];
        if (a < st->arm_count && !arm.track)
            create_arm_objects(st, arm);
        else if (a >= st->arm_count)
            delete_arm_objects(arm);
    }
    apply_arm_geometry(st);
    place_dashes(st);
}

/* Shape from a Lua value: "vertical"/"v", "l", "t", or an integer 0..3; anything else is 0. */
int32_t read_shape(lua_State *L, int idx)
{
    // Testing the type first keeps a numeric string such as "2" a string, which matches no name
    // and gives horizontal. Names are case-sensitive, and an omitted argument falls through to
    // horizontal as well.
    int type = lua_type(L, idx);
    if (type == LUA_TSTRING) {
        const char *s = lua_tostring(L, idx);
        if (strcmp(s, "vertical") == 0 || strcmp(s, "v") == 0)
            return SHAPE_VERTICAL;
        if (strcmp(s, "l") == 0)
            return SHAPE_L;
        if (strcmp(s, "t") == 0)
            return SHAPE_T;
        return SHAPE_HORIZONTAL;
    }
    if (type == LUA_TNUMBER) {
        int isint = 0;
        lua_Integer v = lua_tointegerx(L, idx, &isint);
        // A float with an integral value, such as 2.0, is accepted; 2.5 does not convert and gives
        // horizontal.
        return isint && v >= 0 && v <= 3 ? static_cast<int32_t>(v) : SHAPE_HORIZONTAL;
    }
    return SHAPE_HORIZONTAL;
}

// Advances the phase by whole pixels and carries the rest over. Real elapsed time is not measured,
// so a late tick slows the flow rather than making it jump.
void flow_timer_cb(lv_timer_t *t)
{
    PipeState *st = static_cast<PipeState *>(lv_timer_get_user_data(t));
    if (!st || !st->flowing)
        return;
    // At speed 90 a tick adds 1800: one pixel moves and 800 stays. The next tick reaches 2600,
    // moves two and keeps 600.
    uint32_t sum = st->accumulator + kTickMs * st->speed;
    st->accumulator = sum % 1000;
    if (sum < 1000)
        return;
    int32_t steps = static_cast<int32_t>(sum / 1000);
    if (st->reverse)
        steps = -steps;
    if (st->arm_count <= 0) {
        st->phase = 0;
    } else {
        const PipeArm &a0 = st->arms[0];
        int32_t period = arm_length(a0) + a0.dash_len;
        if (period < 1)
            period = 1;
        // The phase wraps at the longer arm's period; place_dashes reduces it again by each arm's
        // own.
        if (st->arm_count > 1) {
            const PipeArm &a1 = st->arms[1];
            int32_t p1 = arm_length(a1) + a1.dash_len;
            if (p1 > period)
                period = p1;
        }
        int32_t phase = (st->phase + steps) % period;
        // The remainder keeps the sign of the dividend, so reverse flow from phase 0 by one pixel
        // gives -1, which becomes 257 with a period of 258.
        if (phase < 0)
            phase += period;
        st->phase = phase;
    }
    place_dashes(st);
}

void pipe_delete_cb(lv_event_t *e)
{
    PipeState *st = static_cast<PipeState *>(lv_event_get_user_data(e));
    if (!st || lv_event_get_current_target(e) != st->container)
        return;
    // The key leaves the registry first, so pipe_of no longer finds this container. The timer
    // holds the state pointer too and must go before the state is freed.
    registry().erase(st->container);
    if (st->timer)
        lv_timer_delete(st->timer);
    // A script may have put its own user data here since creation, so it is cleared only if it is
    // still ours.
    if (lv_obj_get_user_data(st->container) == st)
        lv_obj_set_user_data(st->container, nullptr);
    free(st);
}

// Returns the container's handle, or nil when an object, the state, the timer or the registry
// entry cannot be made. Arguments are read before anything is created, so an argument error leaves
// nothing behind.
int l_pipe_create(lua_State *L)
{
    lv_obj_t *parent = check_lv_obj(L, 1);
    int32_t w = lvgl_lua_opt_i32(L, 2, 240);
    int32_t h = lvgl_lua_opt_i32(L, 3, 24);
    int32_t shape = read_shape(L, 4);
    w = clamp_size(w, kMinWidth);
    h = clamp_size(h, kMinHeight);

    lv_obj_t *cont = lv_obj_create(parent);
    if (!cont) {
        lua_pushnil(L);
        return 1;
    }
    lv_obj_remove_style_all(cont);
    lv_obj_set_size(cont, w, h);
    lv_obj_remove_flag(cont, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_scrollbar_mode(cont, LV_SCROLLBAR_MODE_OFF);

    // Zeroed memory gives null parts, phase 0, forward flow and round ends. Only the other
    // starting values are set below, and the colours must be there before apply_shape, since new
    // parts take them from the state.
    PipeState *st = static_cast<PipeState *>(calloc(1, sizeof(PipeState)));
    if (!st) {
        lv_obj_delete(cont);
        lua_pushnil(L);
        return 1;
    }
    st->magic = kPipeMagic;
    st->container = cont;
    st->width = w;
    st->height = h;
    st->speed = 90;
    st->flowing = 1;
    st->flow_color = lv_color_hex(0x20D0FF);
    st->track_color = lv_color_hex(0x263746);
    lv_obj_set_user_data(cont, st);
    apply_shape(st, shape);

    st->timer = lv_timer_create(flow_timer_cb, kTickMs, st);
    /* Attached even without a timer, so the delete below frees the state. */
    bool hooked = lv_obj_add_event_cb(cont, pipe_delete_cb, LV_EVENT_DELETE, st) != nullptr;
    if (!hooked) {
        if (st->timer)
            lv_timer_delete(st->timer);
        lv_obj_set_user_data(cont, nullptr);
        free(st);
        lv_obj_delete(cont);
        lua_pushnil(L);
        return 1;
    }
    if (!st->timer) {
        lv_obj_delete(cont);
        lua_pushnil(L);
        return 1;
    }
    // Registered last, so the setters find only complete pipes, which have a timer. The insertion
    // may throw, and a C++ exception must not travel through Lua's C frames.
    try {
        registry().emplace(cont, st);
    } catch (...) {
        lv_obj_delete(cont);
        lua_pushnil(L);
        return 1;
    }
    push_lv_obj(L, cont);
    return 1;
}

// Pausing keeps phase and accumulator, so the flow later continues from where it stopped.
int m_set_flow(lua_State *L)
{
    PipeState *st = arg_pipe(L);
    if (!st)
        return 0;
    st->flowing = lua_toboolean(L, 2) ? 1 : 0;
    if (st->flowing)
        lv_timer_resume(st->timer);
    else
        lv_timer_pause(st->timer);
    return 0;
}

int m_set_speed(lua_State *L)
{
    lua_Integer v = luaL_checkinteger(L, 2);
    PipeState *st = arg_pipe(L);
    // Limited before the cast: 70000 becomes 2000 instead of wrapping to 4464. A negative speed
    // means standstill, not reverse flow.
    if (st)
        st->speed = static_cast<uint16_t>(v < 0 ? 0 : (v > kMaxSpeed ? kMaxSpeed : v));
    return 0;
}

int m_set_flow_color(lua_State *L)
{
    // The mask drops an alpha byte: 0xFF20D0FF becomes 0x20D0FF.
    lv_color_t c = lv_color_hex(static_cast<uint32_t>(luaL_checkinteger(L, 2)) & 0xFFFFFFu);
    PipeState *st = arg_pipe(L);
    if (!st)
        return 0;
    // Stored as well as applied, so dashes created by a later shape change get the same colour.
    st->flow_color = c;
    for (PipeArm &arm : st->arms)
        for (lv_obj_t *dash : arm.dashes)
            if (dash)
                lv_obj_set_style_bg_color(dash, c, 0);
    return 0;
}

int m_set_track_color(lua_State *L)
{
    lv_color_t c = lv_color_hex(static_cast<uint32_t>(luaL_checkinteger(L, 2)) & 0xFFFFFFu);
    PipeState *st = arg_pipe(L);
    if (!st)
        return 0;
    st->track_color = c;
    for (int a = 0; a < st->arm_count; a++)
        if (st->arms[a].track)
            lv_obj_set_style_bg_color(st->arms[a].track, c, 0);
    return 0;
}

// Only the string "square" or the number 1 gives square ends; any other value, or none, gives
// round ones.
int m_set_end_style(lua_State *L)
{
    PipeState *st = arg_pipe(L);
    if (!st)
        return 0;
    bool square = false;
    if (lua_type(L, 2) == LUA_TSTRING) {
        square = strcmp(lua_tostring(L, 2), "square") == 0;
    } else if (lua_type(L, 2) == LUA_TNUMBER) {
        int isint = 0;
        square = lua_tointegerx(L, 2, &isint) == 1 && isint;
    }
    st->square_ends = square ? 1 : 0;
    apply_arm_geometry(st);
    return 0;
}

// "reverse" or a non-zero integer reverses the flow, and other strings or numbers set it forward.
// A value of another type, such as a boolean, leaves the direction as it was.
int m_set_direction(lua_State *L)
{
    PipeState *st = arg_pipe(L);
    if (!st)
        return 0;
    if (lua_type(L, 2) == LUA_TSTRING) {
        st->reverse = strcmp(lua_tostring(L, 2), "reverse") == 0 ? 1 : 0;
    } else if (lua_type(L, 2) == LUA_TNUMBER) {
        int isint = 0;
        lua_Integer v = lua_tointegerx(L, 2, &isint);
        st->reverse = isint && v != 0 ? 1 : 0;
    }
    return 0;
}

int m_set_pipe_size(lua_State *L)
{
    int32_t w = lvgl_lua_check_i32(L, 2);
    int32_t h = lvgl_lua_check_i32(L, 3);
    PipeState *st = arg_pipe(L);
    if (!st)
        return 0;
    st->width = clamp_size(w, kMinWidth);
    st->height = clamp_size(h, kMinHeight);
    // The old phase belongs to the old arm lengths, so the pattern restarts from its beginning.
    st->phase = 0;
    st->accumulator = 0;
    // apply_shape sizes only the parts, so the container is resized here, to the clamped values: a
    // request for 5 x 5 gives 12 x 6.
    lv_obj_set_size(st->container, st->width, st->height);
    apply_shape(st, st->shape);
    return 0;
}

// Unlike a resize this keeps the phase, which the remainders in place_dashes and flow_timer_cb
// bring into the new period.
int m_set_pipe_shape(lua_State *L)
{
    PipeState *st = arg_pipe(L);
    if (st)
        apply_shape(st, read_shape(L, 2));
    return 0;
}

// Method names as scripts see them. The null pair ends the list and must stay last.
const luaL_Reg lv_pipe_methods[] = {
    {"set_flow", m_set_flow},
    {"set_speed", m_set_speed},
    {"set_flow_color", m_set_flow_color},
    {"set_track_color", m_set_track_color},
    {"set_end_style", m_set_end_style},
    {"set_direction", m_set_direction},
    {"set_pipe_size", m_set_pipe_size},
    {"set_pipe_shape", m_set_pipe_shape},
    {nullptr, nullptr},
};

const luaL_Reg pipe_funcs[] = {
    {"pipe_create", l_pipe_create},
    {nullptr, nullptr},
};

} // namespace

// The table has static storage, so the pointer stays valid for the whole process.
const luaL_Reg *lvgl_get_pipe_methods(void)
{
    return lv_pipe_methods;
}

const luaL_Reg *lvgl_get_pipe_funcs(void)
{
    return pipe_funcs;
}

// Counts registered containers; the number falls when pipe_delete_cb runs, not when a Lua handle
// is collected.
size_t lvgl_pipe_live_count(void)
{
    return registry().size();
}
