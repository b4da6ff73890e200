/**
 * @file lvgl_lua_bindings.cpp
 * The `lvgl` module: handles and the live-widget set, the module functions, the constants, fonts
 * and images.
 */
#include "lvgl_lua_bindings.h"
#include "lvgl_chart_lua_bindings.h"
#include "lvgl_keyboard_lua_bindings.h"
#include "lvgl_lua_network.h"
#include "lvgl_lua_password.h"
#include "lvgl_lua_sqlite.h"
#include "webmirror.h"
#include "lvgl_pipe_lua_bindings.h"
#include "lvgl_slider_lua_bindings.h"
#include "lvgl_textarea_lua_bindings.h"
#include "lvgl_timer_anim_lua_bindings.h"
#include "lvgl_widget_extra_lua_bindings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "src/indev/lv_indev.h"
#include "src/widgets/label/lv_label.h"
#include "src/widgets/button/lv_button.h"
#include "src/widgets/image/lv_image.h"
#include "src/widgets/line/lv_line.h"
#include "src/widgets/led/lv_led.h"
#include "src/widgets/bar/lv_bar.h"
#include "src/widgets/slider/lv_slider.h"
#include "src/widgets/arc/lv_arc.h"
#include "src/widgets/switch/lv_switch.h"
#include "src/widgets/checkbox/lv_checkbox.h"
#include "src/widgets/list/lv_list.h"
#include "src/widgets/win/lv_win.h"
#include "src/widgets/textarea/lv_textarea.h"
#include "src/widgets/keyboard/lv_keyboard.h"
#include "src/widgets/menu/lv_menu.h"
#include "src/widgets/tabview/lv_tabview.h"
#include "src/widgets/dropdown/lv_dropdown.h"
#include "src/widgets/chart/lv_chart.h"
#include "src/widgets/scale/lv_scale.h"
#include "src/widgets/roller/lv_roller.h"
#include "src/widgets/table/lv_table.h"
#include "src/widgets/tileview/lv_tileview.h"
#include "src/widgets/gif/lv_gif.h"

namespace
{

// Lets Lua scripts use toolkit widgets and fonts through handles that own neither. push_lv_obj
// wraps a widget and records it in a hash set whose delete hook drops it again; check_lv_obj
// consults that set, so a handle to a deleted widget resolves to null. lvgl_lua_font_get caches
// fonts by path and size, and a changed root or default file retires them instead of destroying
// them. luaopen_lvgl builds the metatables from the units' tables and must run before handles are
// pushed. The set, font lists and paths are unlocked globals shared by the whole process, so calls
// belong on one thread.
const char *const kObjMeta = "lv_obj";
const char *const kFontMeta = "lv_font";
const char *const kTimerMeta = "lv_timer";
const char *const kAnimMeta = "lv_anim";

/* A widget handle: the pointer and the serial its live-set entry had when the handle was made.
 * Serial 0: the widget could not be registered; only the toolkit's validity walk vouches for it. */
struct ObjHandle {
    // Not owned: the toolkit deletes widgets. Becomes null when lvgl_lua_clear_obj_handle is
    // called on the handle.
    lv_obj_t *obj;
    uint64_t serial;
};

// Refers to a font without owning it. tiny_ttf_destroy empties the handle it was called with;
// other handles to the same font keep their pointer.
struct FontHandle {
    const lv_font_t *font;
};

/* ------------------------------------------------------------------------------------------ */
/* Live-widget set: open addressing, pointer-sized entries, tombstones, a serial per insertion. */

const uintptr_t kSlotEmpty = 0;
// Cannot clash with a widget, because an object's address is aligned and so is not 1. The empty
// value 0 matches what calloc delivers.
const uintptr_t kSlotTomb = 1;
// Must be a power of two: probing uses the capacity minus one as a bit mask, and doubling keeps
// that property.
const size_t kSetInitial = 256;

// The pointer field holds a widget address, kSlotEmpty or kSlotTomb. The serial means something
// just in the first case; a tombstone keeps its old one.
struct LiveSlot {
    uintptr_t ptr;
    uint64_t serial;
};

LiveSlot *g_slots = nullptr;
size_t g_cap = 0;
size_t g_used = 0; /* non-empty slots, tombstones included */
// Starts at 1 because serial 0 in a handle means "not registered". A new registration takes a new
// number, even at an address used before.
uint64_t g_next_serial = 1;

// Mixes the address so that its low bits are usable as an index. Aligned addresses share their
// lowest bits, and multiplying by an odd number leaves those equal too; the final shift brings the
// top three bits down into the low three, so neighbouring slots get used.
uint32_t live_hash(uintptr_t p)
{
    uint64_t v = static_cast<uint64_t>(p);
    uint32_t folded = static_cast<uint32_t>(v) ^ static_cast<uint32_t>(v >> 32);
    uint32_t h = folded * 0xED558CCDu;
    return h ^ (h >> 29);
}

/* Index of p's slot, or -1. Tombstones do not end the probe; the set always keeps empty slots. */
long live_find(uintptr_t p)
{
    if (g_cap == 0)
        return -1;
    size_t mask = g_cap - 1;
    // Linear probing that wraps at the end of the array. The counter n limits the walk to one full
    // round.
    for (size_t i = live_hash(p) & mask, n = 0; n < g_cap; i = (i + 1) & mask, n++) {
        if (g_slots[i].ptr == p)
            return static_cast<long>(i);
        if (g_slots[i].ptr == kSlotEmpty)
            return -1;
    }
    return -1;
}

// Doubles the array and rehashes the live entries. Tombstones are left behind, so afterwards
// g_used equals the number of live entries. Slot indexes from before the call are void.
void live_grow()
{
    // Keeps the byte size of the doubled array from overflowing size_t.
    if (g_cap > SIZE_MAX / 2 / sizeof(LiveSlot))
        return;
    size_t cap = g_cap * 2;
    LiveSlot *slots = static_cast<LiveSlot *>(calloc(cap, sizeof(LiveSlot)));
    if (!slots)
        return; /* keep the old array; it still has room */
    size_t used = 0;
    for (size_t i = 0; i < g_cap; i++) {
        if (g_slots[i].ptr == kSlotEmpty || g_slots[i].ptr == kSlotTomb)
            continue;
        size_t j = live_hash(g_slots[i].ptr) & (cap - 1);
        while (slots[j].ptr != kSlotEmpty)
            j = (j + 1) & (cap - 1);
        // The serial is copied along with the pointer, so handles made before the growth still
        // match.
        slots[j] = g_slots[i];
        used++;
    }
    free(g_slots);
    g_slots = slots;
    g_cap = cap;
    g_used = used;
}

// The hook carries the widget's address, not its slot, because live_grow moves entries. The slot
// becomes a tombstone and not empty, since an empty slot would end the search for entries that
// were placed beyond it.
void live_delete_cb(lv_event_t *e)
{
    long i = live_find(reinterpret_cast<uintptr_t>(lv_event_get_user_data(e)));
    if (i >= 0)
        g_slots[i].ptr = kSlotTomb;
}

/* The serial of obj's entry, inserting it (with its delete hook) when it is not there; 0 when
 * it cannot be registered. */
uint64_t live_register(lv_obj_t *obj)
{
    uintptr_t p = reinterpret_cast<uintptr_t>(obj);
    if (g_cap == 0) {
        g_slots = static_cast<LiveSlot *>(calloc(kSetInitial, sizeof(LiveSlot)));
        if (!g_slots)
            return 0;
        g_cap = kSetInitial;
        g_used = 0;
    }
    long found = live_find(p);
    // An already registered widget keeps its serial and its single delete hook, so several handles
    // to one widget are valid together.
    if (found >= 0)
        return g_slots[found].serial;
    // Grows once the new entry would fill half of the slots: with 256 slots that happens when 127
    // are in use, as 256 <= 2 * 128. Tombstones count, so heavy creating and deleting can trigger
    // it as well.
    if (g_cap <= 2 * (g_used + 1))
        live_grow();
    if (g_cap <= g_used + 1)
        return 0; /* growth failed and the set is full: never fill the last slot */

    // live_find has shown that the widget is absent, so this walk just looks for a place and
    // remembers the first tombstone for reuse. It ends because at least one slot is empty.
    size_t mask = g_cap - 1;
    long tomb = -1;
    size_t i = live_hash(p) & mask;
    while (g_slots[i].ptr != kSlotEmpty) {
        if (g_slots[i].ptr == kSlotTomb && tomb < 0)
            tomb = static_cast<long>(i);
        i = (i + 1) & mask;
    }
    size_t slot = tomb >= 0 ? static_cast<size_t>(tomb) : i;
    // A reused tombstone was already counted in g_used when its slot was first filled.
    if (tomb < 0)
        g_used++;
    uint64_t serial = g_next_serial++;
    g_slots[slot].ptr = p;
    g_slots[slot].serial = serial;
    // Without the hook a deletion would go unnoticed and the entry would vouch for a freed widget.
    // The entry is therefore undone, and serial 0 makes check_lv_obj ask the toolkit instead.
    if (!lv_obj_add_event_cb(obj, live_delete_cb, LV_EVENT_DELETE, obj)) {
        g_slots[slot].ptr = kSlotTomb;
        return 0;
    }
    return serial;
}

/* ------------------------------------------------------------------------------------------ */
/* Fonts and images. */

char *dup_text(const char *s)
{
    // Null is copied as an empty string. The result belongs to the caller and is null when memory
    // runs out.
    if (!s)
        s = "";
    size_t n = strlen(s) + 1;
    char *copy = static_cast<char *>(malloc(n));
    if (copy)
        memcpy(copy, s, n);
    return copy;
}

bool text_empty(const char *s)
{
    return !s || !*s;
}

// Null and the empty string count as equal, so clearing a setting that was not set is seen as no
// change.
bool same_text(const char *a, const char *b)
{
    return strcmp(a ? a : "", b ? b : "") == 0;
}

void replace_text(char **slot, const char *value)
{
    // The copy is made before the old text is freed, which allows value to point into the old
    // text. An empty value is stored as null.
    char *copy = text_empty(value) ? nullptr : dup_text(value);
    free(*slot);
    *slot = copy;
}

char *g_font_root = nullptr;
char *g_image_root = nullptr;
// Kept as the script gave it, not joined to the font root; the joining happens at each lookup.
char *g_default_font_file = nullptr;
int g_default_font_size = 16;
// The font l_label_create puts on new labels, or null for the theme's font. Not owned here.
const lv_font_t *g_current_ttf = nullptr;

/* The bytes of one font file, shared by every size made from it. */
struct SharedFile {
    char *path;
    unsigned char *bytes;
    size_t size;
    // Number of users, one for each cached size made from the file; release_shared_file takes them
    // back.
    int uses;
    SharedFile *next;
};

struct FontEntry {
    // The path and size, such as "fonts/a.ttf#24", or "<builtin>#24" when no readable file
    // applies.
    char *key;
    const lv_font_t *font;
    SharedFile *file;
    // True for a TrueType font created for this entry, false for a built-in font, which has no
    // file record either.
    bool owned;
    FontEntry *next;
};

/* A font made from file bytes that are kept alive with it. */
struct KeptFont {
    lv_font_t *font;
    // Null for a retired cache font, whose bytes are shared and go through retire_bytes instead.
    unsigned char *bytes;
    KeptFont *next;
};

FontEntry *g_font_cache = nullptr;
SharedFile *g_shared_files = nullptr;
/* Fonts made by tiny_ttf_create_file: destroyed only on request. */
KeptFont *g_direct_fonts = nullptr;
/* Cached fonts and bytes that a cleared cache no longer lists: widgets may still draw with them,
 * so they stay for the life of the process. */
KeptFont *g_retired_fonts = nullptr;
struct RetiredBytes {
    unsigned char *bytes;
    RetiredBytes *next;
} *g_retired_bytes = nullptr;

void retire_bytes(unsigned char *bytes)
{
    RetiredBytes *r = static_cast<RetiredBytes *>(malloc(sizeof(RetiredBytes)));
    if (!r)
        return; /* cannot remember them: leave them allocated rather than free bytes in use */
    r->bytes = bytes;
    r->next = g_retired_bytes;
    g_retired_bytes = r;
}

/* Take one use of file back; the last use forgets the record. keep_bytes: a font was made from
 * them, so they must outlive the record. */
void release_shared_file(SharedFile *file, bool keep_bytes)
{
    // The null test runs before the count is lowered, so entries for built-in fonts can pass their
    // null file here.
    if (!file || --file->uses > 0)
        return;
    // Walks the links instead of the records, so removing the first record needs no special case.
    for (SharedFile **p = &g_shared_files; *p; p = &(*p)->next) {
        if (*p == file) {
            *p = file->next;
            break;
        }
    }
    // The choice matters just for the caller that drops the last use; earlier releases have
    // returned by now.
    if (keep_bytes)
        retire_bytes(file->bytes);
    else
        free(file->bytes);
    free(file->path);
    free(file);
}

// Forgets the cached entries without destroying a font, because widgets may still draw with them.
// Later lookups build new fonts.
void font_cache_clear()
{
    FontEntry *e = g_font_cache;
    g_font_cache = nullptr;
    while (e) {
        FontEntry *next = e->next;
        if (e->owned) {
            KeptFont *k = static_cast<KeptFont *>(malloc(sizeof(KeptFont)));
            // If this record cannot be allocated, the font simply stays allocated without being
            // listed.
            if (k) {
                k->font = const_cast<lv_font_t *>(e->font);
                k->bytes = nullptr;
                k->next = g_retired_fonts;
                g_retired_fonts = k;
            }
        }
        // With two sizes of one file, the first release lowers the count from 2 to 1 and the
        // second retires the bytes.
        release_shared_file(e->file, e->owned);
        free(e->key);
        free(e);
        e = next;
    }
}

/* Read a whole regular file; nullptr on failure (a directory or device has no size to trust). */
unsigned char *read_file(const char *path, size_t *size_out)
{
    uint8_t *bytes = nullptr;
    if (lv_fs_read_file(path, LV_FS_READ_MAX_SIZE, false, &bytes, size_out) != LV_FS_READ_OK)
        return nullptr;
    return bytes;
}

// Returns the record with one use counted for the caller, who gives it back through
// release_shared_file. Paths are compared as text, so two spellings of one file are loaded
// separately.
SharedFile *acquire_shared_file(const char *path)
{
    for (SharedFile *f = g_shared_files; f; f = f->next) {
        if (strcmp(f->path, path) == 0) {
            f->uses++;
            return f;
        }
    }
    SharedFile *f = static_cast<SharedFile *>(calloc(1, sizeof(SharedFile)));
    if (!f)
        return nullptr;
    f->path = dup_text(path);
    f->bytes = f->path ? read_file(path, &f->size) : nullptr;
    // Covers a failed path copy as well as a failed read; free accepts the null path in the first
    // case.
    if (!f->bytes) {
        free(f->path);
        free(f);
        return nullptr;
    }
    f->uses = 1;
    f->next = g_shared_files;
    g_shared_files = f;
    return f;
}

// Takes over key when it succeeds. On false the key, the font and the file use still belong to the
// caller.
bool add_cache_entry(char *key, const lv_font_t *font, SharedFile *file, bool owned)
{
    FontEntry *e = static_cast<FontEntry *>(malloc(sizeof(FontEntry)));
    if (!e)
        return false;
    e->key = key;
    e->font = font;
    e->file = file;
    e->owned = owned;
    e->next = g_font_cache;
    g_font_cache = e;
    return true;
}

// Tests just that the path opens. read_file may still refuse it, and lvgl_lua_font_get then ends
// up with a built-in font.
bool file_readable(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return false;
    fclose(f);
    return true;
}

/* The font asked for the glyphs a font made from path lacks: the project's default font at the
 * same size for a widget's own font, the built-in font for the default font itself, so a
 * Latin-only widget font still shows the project font's CJK letters. */
const lv_font_t *font_fallback(const char *path, int size)
{
    char *default_path = lvgl_lua_join_root(g_font_root, g_default_font_file);
    // This test also ends the recursion. A widget font asks lvgl_lua_font_get for the default
    // font, whose own fallback lookup finds its path equal to the default and takes the built-in
    // font.
    const bool is_default = !default_path || strcmp(default_path, path) == 0;
    free(default_path);
    return is_default ? lv_font_get_builtin(size) : lvgl_lua_font_get(nullptr, size);
}

/* ------------------------------------------------------------------------------------------ */
/* Module functions. */

int l_obj_create(lua_State *L)
{
    // With nil as parent the toolkit creates a new screen, which is how a script gets one to pass
    // to screen_load.
    push_lv_obj(L, lv_obj_create(check_lv_obj(L, 1)));
    return 1;
}

// Defines a Lua function for a creator that needs nothing but the parent. Creators with further
// arguments or follow-up work are written out below.
#define BRINDLE_CREATOR(fn, creator)                                                                                   \
    int fn(lua_State *L)                                                                                               \
    {                                                                                                                  \
        push_lv_obj(L, creator(check_lv_obj(L, 1)));                                                                   \
        return 1;                                                                                                      \
    }

// Written out because a label also gets the current TrueType font as a local style. Labels made
// earlier keep their font when the current one changes.
int l_label_create(lua_State *L)
{
    lv_obj_t *label = lv_label_create(check_lv_obj(L, 1));
    if (label && g_current_ttf)
        lv_obj_set_style_text_font(label, g_current_ttf, 0);
    push_lv_obj(L, label);
    return 1;
}
BRINDLE_CREATOR(l_button_create, lv_button_create)
BRINDLE_CREATOR(l_list_create, lv_list_create)
BRINDLE_CREATOR(l_win_create, lv_win_create)
BRINDLE_CREATOR(l_textarea_create, lv_textarea_create)
BRINDLE_CREATOR(l_checkbox_create, lv_checkbox_create)
BRINDLE_CREATOR(l_slider_create, lv_slider_create)
BRINDLE_CREATOR(l_line_create, lv_line_create)
BRINDLE_CREATOR(l_image_create, lv_image_create)
BRINDLE_CREATOR(l_switch_create, lv_switch_create)
BRINDLE_CREATOR(l_bar_create, lv_bar_create)
BRINDLE_CREATOR(l_arc_create, lv_arc_create)
BRINDLE_CREATOR(l_led_create, lv_led_create)
BRINDLE_CREATOR(l_keyboard_create, lv_keyboard_create)
BRINDLE_CREATOR(l_menu_create, lv_menu_create)
BRINDLE_CREATOR(l_tabview_create, lv_tabview_create)
BRINDLE_CREATOR(l_dropdown_create, lv_dropdown_create)
BRINDLE_CREATOR(l_chart_create, lv_chart_create)
BRINDLE_CREATOR(l_scale_create, lv_scale_create)
BRINDLE_CREATOR(l_roller_create, lv_roller_create)
BRINDLE_CREATOR(l_table_create, lv_table_create)
BRINDLE_CREATOR(l_tileview_create, lv_tileview_create)
BRINDLE_CREATOR(l_gif_create, lv_gif_create)
BRINDLE_CREATOR(l_menu_cont_create, lv_menu_cont_create)

int l_menu_page_create(lua_State *L)
{
    // The title is optional. Both arguments are read first, then a parent that is not a menu gives
    // nil instead of a page.
    const char *title = luaL_optstring(L, 2, nullptr);
    lv_obj_t *menu = check_lv_obj(L, 1);
    push_lv_obj(L, menu && lv_obj_check_type(menu, &lv_menu_class) ? lv_menu_page_create(menu, title) : nullptr);
    return 1;
}
int l_tileview_add_tile(lua_State *L)
{
    // Column and row are cut to 8 bits, so they should lie between 0 and 255. Without a fourth
    // argument the tile can be left in all directions.
    uint8_t col = static_cast<uint8_t>(lvgl_lua_check_i32(L, 2));
    uint8_t row = static_cast<uint8_t>(lvgl_lua_check_i32(L, 3));
    lv_dir_t dir = static_cast<lv_dir_t>(lvgl_lua_opt_i32(L, 4, LV_DIR_ALL));
    lv_obj_t *tv = check_lv_obj(L, 1);
    push_lv_obj(L, tv && lv_obj_check_type(tv, &lv_tileview_class) ? lv_tileview_add_tile(tv, col, row, dir) : nullptr);
    return 1;
}

int l_scr_act(lua_State *L)
{
    push_lv_obj(L, lv_screen_active());
    return 1;
}

int l_layer_top(lua_State *L)
{
    push_lv_obj(L, lv_layer_top());
    return 1;
}

/* Loading something that is not one of its display's screens (a child, a layer) would corrupt the
 * display's screen list, and reloading the active screen would unload it onto itself. */
bool loadable_screen(lv_obj_t *obj, const char *fn)
{
    if (!obj)
        return false;
    lv_display_t *disp = lv_obj_get_display(obj);
    bool is_screen = false;
    // Layers have no parent either, so a missing parent is not proof enough; the object must also
    // appear in the display's screen list.
    if (disp && !lv_obj_get_parent(obj)) {
        uint32_t n = lv_display_get_screen_count(disp);
        for (uint32_t i = 0; i < n && !is_screen; i++)
            is_screen = lv_display_get_screen(disp, i) == obj;
    }
    if (!is_screen) {
        fprintf(stderr, "%s: the object is not a screen; nothing loaded\n", fn);
        return false;
    }
    if (lv_display_get_screen_active(disp) == obj) {
        fprintf(stderr, "%s: the screen is already active; nothing loaded\n", fn);
        return false;
    }
    return true;
}

int l_screen_load(lua_State *L)
{
    lv_obj_t *scr = check_lv_obj(L, 1);
    if (loadable_screen(scr, "screen_load"))
        lv_screen_load(scr);
    return 0;
}

// Defaults are 300 ms and no delay. With a true fifth argument the toolkit deletes the old screen
// after the change, and the delete hooks then invalidate the handles to its registered widgets.
int l_screen_load_anim(lua_State *L)
{
    lv_obj_t *scr = check_lv_obj(L, 1);
    int32_t kind = lvgl_lua_check_i32(L, 2);
    uint32_t time = static_cast<uint32_t>(lvgl_lua_opt_i32(L, 3, 300));
    uint32_t delay = static_cast<uint32_t>(lvgl_lua_opt_i32(L, 4, 0));
    bool auto_del = lua_toboolean(L, 5);
    if (loadable_screen(scr, "screen_load_anim"))
        lv_screen_load_anim(scr, static_cast<lv_screen_load_anim_t>(kind), time, delay, auto_del);
    return 0;
}

int l_refr_now(lua_State *)
{
    lv_display_t *disp = lv_display_get_default();
    if (disp)
        lv_refr_now(disp);
    return 0;
}

int l_display_get_hor_res(lua_State *L)
{
    lv_display_t *disp = lv_display_get_default();
    lua_pushinteger(L, disp ? lv_display_get_horizontal_resolution(disp) : 0);
    return 1;
}

int l_display_get_ver_res(lua_State *L)
{
    lv_display_t *disp = lv_display_get_default();
    lua_pushinteger(L, disp ? lv_display_get_vertical_resolution(disp) : 0);
    return 1;
}

// Reads the first pointer device in the toolkit's list; with no such device the coordinate is 0.
int push_mouse_coord(lua_State *L, bool want_x)
{
    lv_point_t p = {0, 0};
    for (lv_indev_t *d = lv_indev_get_next(nullptr); d; d = lv_indev_get_next(d)) {
        if (lv_indev_get_type(d) == LV_INDEV_TYPE_POINTER) {
            lv_indev_get_point(d, &p);
            break;
        }
    }
    lua_pushinteger(L, want_x ? p.x : p.y);
    return 1;
}

int l_get_mouse_x(lua_State *L)
{
    return push_mouse_coord(L, true);
}
int l_get_mouse_y(lua_State *L)
{
    return push_mouse_coord(L, false);
}

// The toolkit has an active device while it processes input, so this is meant for event callbacks;
// elsewhere it gives nil.
int l_indev_active(lua_State *L)
{
    lv_indev_t *d = lv_indev_active();
    if (d)
        lua_pushlightuserdata(L, d);
    else
        lua_pushnil(L);
    return 1;
}

/* The input device a light userdata names, checked against the toolkit's list. */
lv_indev_t *check_indev(lua_State *L, int idx)
{
    if (lua_type(L, idx) != LUA_TLIGHTUSERDATA)
        return nullptr;
    void *p = lua_touserdata(L, idx);
    // The script's pointer is just compared, not followed, so a device that was removed is
    // rejected.
    for (lv_indev_t *d = lv_indev_get_next(nullptr); d; d = lv_indev_get_next(d))
        if (d == p)
            return d;
    return nullptr;
}

int l_indev_get_gesture_dir(lua_State *L)
{
    lv_indev_t *d = check_indev(L, 1);
    lua_pushinteger(L, d ? lv_indev_get_gesture_dir(d) : 0);
    return 1;
}

int l_indev_get_vect(lua_State *L)
{
    lv_point_t v = {0, 0};
    lv_indev_t *d = check_indev(L, 1);
    if (d)
        lv_indev_get_vect(d, &v);
    lua_pushinteger(L, v.x);
    lua_pushinteger(L, v.y);
    return 2;
}

// Encodes a percentage as the toolkit's special coordinate by setting bit 29. 50 gives 0x20000032,
// the same as PCT_50. A negative value is stored as max - v: -10 gives 0x10000009, or 0x30000009
// with the bit. Limiting v to -max..max keeps the payload at 0x1FFFFFFE or less, below the marker
// bit.
int l_pct(lua_State *L)
{
    int32_t v = lvgl_lua_check_i32(L, 1);
    const int32_t max = 0x0FFFFFFF;
    int32_t coord;
    if (v >= 0)
        coord = (v < max ? v : max) | 0x20000000;
    else
        coord = (max - (v > -max ? v : -max)) | 0x20000000;
    lua_pushinteger(L, coord);
    return 1;
}

// A module function instead of a method, taking the checkbox as its first argument. Other widget
// types are ignored.
int l_checkbox_set_text(lua_State *L)
{
    const char *text = luaL_checkstring(L, 2);
    lv_obj_t *obj = check_lv_obj(L, 1);
    if (obj && lv_obj_check_type(obj, &lv_checkbox_class))
        lv_checkbox_set_text(obj, text);
    return 0;
}

// Called without an argument, this clears the root, and names are then used as they are given.
int l_set_font_root(lua_State *L)
{
    lvgl_lua_set_font_root(luaL_optstring(L, 1, ""));
    return 0;
}

int l_set_image_root(lua_State *L)
{
    lvgl_lua_set_image_root(luaL_optstring(L, 1, ""));
    return 0;
}

int l_set_default_font_file(lua_State *L)
{
    const char *file = luaL_optstring(L, 1, "");
    int size = static_cast<int>(lvgl_lua_opt_i32(L, 2, 16));
    lvgl_lua_set_default_font_file(file, size);
    return 0;
}

int l_font_get(lua_State *L)
{
    int def = g_default_font_size > 0 ? g_default_font_size : 16;
    // A single number is taken as a size of the default font, so font_get(24) and
    // font_get("default", 24) ask for the same one. Lua also treats the string "24" as a number
    // here.
    if (lua_gettop(L) == 1 && lua_isnumber(L, 1)) {
        lvgl_lua_push_font(L, lvgl_lua_font_get(nullptr, static_cast<int>(lvgl_lua_check_i32(L, 1))));
        return 1;
    }
    const char *file = luaL_optstring(L, 1, nullptr);
    int size = static_cast<int>(lvgl_lua_opt_i32(L, 2, def));
    lvgl_lua_push_font(L, lvgl_lua_font_get(file, size));
    return 1;
}

int l_font_get_by_size(lua_State *L)
{
    lvgl_lua_push_font(L, lvgl_lua_font_get(nullptr, static_cast<int>(lvgl_lua_check_i32(L, 1))));
    return 1;
}

// Goes straight to the toolkit's built-in fonts, past the cache, the font root and the default
// file.
int l_builtin_font_get(lua_State *L)
{
    lvgl_lua_push_font(L, lv_font_get_builtin(lvgl_lua_check_i32(L, 1)));
    return 1;
}

// Works apart from the cache: each successful call reads the file anew, makes a separate font with
// its own bytes and makes it the font of new labels. The path is used as given, without the font
// root. Failures print a line and return nil.
int l_tiny_ttf_create_file(lua_State *L)
{
    const char *path = luaL_checkstring(L, 1);
    int32_t size = lvgl_lua_check_i32(L, 2);
    uint8_t *bytes = nullptr;
    size_t got = 0;
    /* Read by size only when the file is regular and of a sane size: a directory or a device
     * reports a size that means nothing. */
    const lv_fs_read_res_t res = lv_fs_read_file(path, LV_FS_READ_MAX_SIZE, false, &bytes, &got);
    if (res != LV_FS_READ_OK) {
        if (res == LV_FS_READ_CANNOT_OPEN)
            printf("Failed to open TTF font file: %s\n", path);
        else if (res == LV_FS_READ_EMPTY)
            printf("Empty TTF font file: %s\n", path);
        else
            printf("Failed to read TTF font file: %s\n", path);
        lua_pushnil(L);
        return 1;
    }
    // The record is allocated before the font, so a font cannot come into being without a record
    // that tiny_ttf_destroy can find.
    KeptFont *k = static_cast<KeptFont *>(malloc(sizeof(KeptFont)));
    lv_font_t *font = k ? lv_tiny_ttf_create_data_ex(bytes, got, size, LV_FONT_KERNING_NORMAL, 128) : nullptr;
    if (!font) {
        if (k)
            printf("lv_tiny_ttf_create_data_ex failed: %s\n", path);
        free(k);
        free(bytes);
        lua_pushnil(L);
        return 1;
    }
    font->fallback = lv_font_get_builtin(size);
    k->font = font;
    k->bytes = bytes;
    k->next = g_direct_fonts;
    g_direct_fonts = k;
    g_current_ttf = font;
    lvgl_lua_push_font(L, font);
    return 1;
}

// Destroys just fonts listed in g_direct_fonts. For a cached or built-in font, or one already
// destroyed through another handle, the search finds nothing and the handle is merely emptied.
int l_tiny_ttf_destroy(lua_State *L)
{
    FontHandle *h = static_cast<FontHandle *>(luaL_testudata(L, 1, kFontMeta));
    if (!h || !h->font)
        return 0;
    for (KeptFont **p = &g_direct_fonts; *p; p = &(*p)->next) {
        KeptFont *k = *p;
        if (k->font != h->font)
            continue;
        *p = k->next;
        /* The toolkit keeps the font object as a glyph-less stand-in, so labels that still use it
         * stay drawable; only the face and the file bytes go. */
        lv_tiny_ttf_destroy(k->font);
        free(k->bytes);
        free(k);
        // Otherwise l_label_create would go on giving the destroyed font to new labels.
        if (g_current_ttf == h->font)
            g_current_ttf = nullptr;
        break;
    }
    // Cleared last, since the search compares the list with this pointer.
    h->font = nullptr;
    return 0;
}

// A nil, another type or an emptied handle leaves the current font as it was; no error is raised.
int l_set_default_font(lua_State *L)
{
    const lv_font_t *font = lvgl_lua_check_font(L, 1);
    if (font)
        g_current_ttf = font;
    return 0;
}

int l_image_cache_drop(lua_State *L)
{
    const char *path = luaL_checkstring(L, 1);
    // Uses the same root and drive-letter rules as lvgl_lua_resolve_image_path gives other
    // callers, so scripts pass the short name here too.
    char *src = lvgl_lua_resolve_image_path(path);
    if (src) {
        lv_image_cache_drop(src);
        free(src);
    }
    return 0;
}

int l_image_cache_dump(lua_State *)
{
    lv_image_cache_dump();
    return 0;
}

// Some entries are second names for one function, such as btn_create for button_create and
// scr_load for screen_load. The functions of the other units are added afterwards and would
// replace an entry of the same name.
const luaL_Reg lvgl_funcs[] = {
    {"obj_create", l_obj_create},
    {"label_create", l_label_create},
    {"button_create", l_button_create},
    {"btn_create", l_button_create},
    {"list_create", l_list_create},
    {"win_create", l_win_create},
    {"textarea_create", l_textarea_create},
    {"checkbox_create", l_checkbox_create},
    {"slider_create", l_slider_create},
    {"line_create", l_line_create},
    {"image_create", l_image_create},
    {"switch_create", l_switch_create},
    {"bar_create", l_bar_create},
    {"arc_create", l_arc_create},
    {"led_create", l_led_create},
    {"keyboard_create", l_keyboard_create},
    {"menu_create", l_menu_create},
    {"tabview_create", l_tabview_create},
    {"dropdown_create", l_dropdown_create},
    {"chart_create", l_chart_create},
    {"scale_create", l_scale_create},
    {"roller_create", l_roller_create},
    {"table_create", l_table_create},
    {"tileview_create", l_tileview_create},
    {"gif_create", l_gif_create},
    {"menu_cont_create", l_menu_cont_create},
    {"menu_page_create", l_menu_page_create},
    {"tileview_add_tile", l_tileview_add_tile},
    {"scr_act", l_scr_act},
    {"screen_active", l_scr_act},
    {"layer_top", l_layer_top},
    {"screen_load", l_screen_load},
    {"scr_load", l_screen_load},
    {"screen_load_anim", l_screen_load_anim},
    {"scr_load_anim", l_screen_load_anim},
    {"refr_now", l_refr_now},
    {"display_get_hor_res", l_display_get_hor_res},
    {"display_get_ver_res", l_display_get_ver_res},
    {"get_mouse_x", l_get_mouse_x},
    {"get_mouse_y", l_get_mouse_y},
    {"indev_active", l_indev_active},
    {"indev_get_gesture_dir", l_indev_get_gesture_dir},
    {"indev_get_vect", l_indev_get_vect},
    {"pct", l_pct},
    {"checkbox_set_text", l_checkbox_set_text},
    {"timer_create", lvgl_lua_timer_create},
    {"timer_onest", lvgl_lua_timer_onest},
    {"timer_delete", lvgl_lua_timer_delete},
    {"anim_create", lvgl_lua_anim_create},
    {"set_font_root", l_set_font_root},
    {"set_image_root", l_set_image_root},
    {"set_default_font_file", l_set_default_font_file},
    {"set_default_font", l_set_default_font},
    {"font_get", l_font_get},
    {"font_get_by_size", l_font_get_by_size},
    {"builtin_font_get", l_builtin_font_get},
    {"tiny_ttf_create_file", l_tiny_ttf_create_file},
    {"tiny_ttf_destroy", l_tiny_ttf_destroy},
    {"image_cache_drop", l_image_cache_drop},
    {"image_cache_dump", l_image_cache_dump},
    {nullptr, nullptr},
};

/* ------------------------------------------------------------------------------------------ */
/* Constants. */

struct IntConst {
    const char *name;
    lua_Integer value;
};

// The values are plain numbers that bindings cast straight to toolkit enums; CHART_TYPE_BAR, for
// instance, goes through m_set_type as 2. They must therefore agree with the enums of the toolkit
// in the build.
const IntConst kConstants[] = {
    {"ALIGN_DEFAULT", 0},
    {"ALIGN_TOP_LEFT", 1},
    {"ALIGN_TOP_MID", 2},
    {"ALIGN_TOP_RIGHT", 3},
    {"ALIGN_BOTTOM_LEFT", 4},
    {"ALIGN_BOTTOM_MID", 5},
    {"ALIGN_BOTTOM_RIGHT", 6},
    {"ALIGN_LEFT_MID", 7},
    {"ALIGN_RIGHT_MID", 8},
    {"ALIGN_CENTER", 9},
    {"ALIGN_OUT_TOP_LEFT", 10},
    {"ALIGN_OUT_TOP_MID", 11},
    {"ALIGN_OUT_TOP_RIGHT", 12},
    {"ALIGN_OUT_BOTTOM_LEFT", 13},
    {"ALIGN_OUT_BOTTOM_MID", 14},
    {"ALIGN_OUT_BOTTOM_RIGHT", 15},
    {"ALIGN_OUT_LEFT_TOP", 16},
    {"ALIGN_OUT_LEFT_MID", 17},
    {"ALIGN_OUT_LEFT_BOTTOM", 18},
    {"ALIGN_OUT_RIGHT_TOP", 19},
    {"ALIGN_OUT_RIGHT_MID", 20},
    {"ALIGN_OUT_RIGHT_BOTTOM", 21},
    {"FLEX_FLOW_ROW", 0},
    {"FLEX_FLOW_COLUMN", 1},
    {"FLEX_FLOW_ROW_WRAP", 4},
    {"FLEX_FLOW_COLUMN_WRAP", 5},
    {"FLEX_ALIGN_START", 0},
    {"FLEX_ALIGN_END", 1},
    {"FLEX_ALIGN_CENTER", 2},
    {"FLEX_ALIGN_SPACE_EVENLY", 3},
    {"FLEX_ALIGN_SPACE_AROUND", 4},
    {"FLEX_ALIGN_SPACE_BETWEEN", 5},
    {"OBJ_FLAG_HIDDEN", 1},
    {"OBJ_FLAG_CLICKABLE", 2},
    {"OBJ_FLAG_SCROLLABLE", 16},
    {"OBJ_FLAG_SNAPPABLE", 4096},
    {"OBJ_FLAG_SCROLL_ONE", 128},
    {"OBJ_FLAG_CHECKABLE", 8},
    {"OBJ_FLAG_SCROLL_ON_FOCUS", 1024},
    {"OBJ_FLAG_GESTURE_BUBBLE", 32768},
    {"OBJ_FLAG_PRESS_LOCK", 8192},
    {"OBJ_FLAG_EVENT_BUBBLE", 16384},
    {"SCROLL_SNAP_NONE", 0},
    {"SCROLL_SNAP_START", 1},
    {"SCROLL_SNAP_END", 2},
    {"SCROLL_SNAP_CENTER", 3},
    {"STATE_DEFAULT", 0},
    {"STATE_CHECKED", 1},
    {"STATE_FOCUSED", 2},
    {"STATE_FOCUS_KEY", 4},
    {"STATE_EDITED", 8},
    {"STATE_HOVERED", 16},
    {"STATE_PRESSED", 32},
    {"STATE_SCROLLED", 64},
    {"STATE_DISABLED", 128},
    {"EVENT_PRESSED", 1},
    {"EVENT_PRESSING", 2},
    {"EVENT_PRESS_LOST", 3},
    {"EVENT_RELEASED", 11},
    {"EVENT_CLICKED", 10},
    {"EVENT_SHORT_CLICKED", 4},
    {"EVENT_LONG_PRESSED", 8},
    {"EVENT_LONG_PRESSED_REPEAT", 9},
    {"EVENT_SINGLE_CLICKED", 5},
    {"EVENT_DOUBLE_CLICKED", 6},
    {"EVENT_VALUE_CHANGED", 35},
    {"EVENT_SCROLL", 15},
    {"EVENT_SCROLL_BEGIN", 12},
    {"EVENT_SCROLL_END", 14},
    {"EVENT_FOCUSED", 19},
    {"EVENT_DEFOCUSED", 20},
    {"EVENT_LEAVE", 21},
    {"EVENT_HIT_TEST", 22},
    {"EVENT_READY", 38},
    {"EVENT_CANCEL", 39},
    {"EVENT_KEY", 17},
    {"EVENT_INSERT", 36},
    {"EVENT_REFRESH", 37},
    {"EVENT_DELETE", 41},
    {"EVENT_GESTURE", 16},
    {"SCREEN_LOAD_ANIM_MOVE_LEFT", 5},
    {"SCREEN_LOAD_ANIM_MOVE_RIGHT", 6},
    {"SCREEN_LOAD_ANIM_MOVE_TOP", 7},
    {"SCREEN_LOAD_ANIM_MOVE_BOTTOM", 8},
    {"OPA_TRANSP", 0},
    {"OPA_COVER", 255},
    {"OPA_50", 127},
    {"SIZE_CONTENT", 0x3FFFFFFF},
    {"PCT_100", 0x20000064},
    {"PCT_50", 0x20000032},
    {"CHART_TYPE_NONE", 0},
    {"CHART_TYPE_LINE", 1},
    {"CHART_TYPE_BAR", 2},
    {"CHART_TYPE_SCATTER", 4},
    {"CHART_UPDATE_MODE_SHIFT", 0},
    {"CHART_UPDATE_MODE_CIRCULAR", 1},
    {"CHART_AXIS_PRIMARY_Y", 0},
    {"CHART_AXIS_SECONDARY_Y", 1},
    {"CHART_AXIS_PRIMARY_X", 2},
    {"CHART_AXIS_SECONDARY_X", 4},
    {"SCALE_MODE_HORIZONTAL_TOP", 0},
    {"SCALE_MODE_HORIZONTAL_BOTTOM", 1},
    {"SCALE_MODE_VERTICAL_LEFT", 2},
    {"SCALE_MODE_VERTICAL_RIGHT", 4},
    {"SCALE_MODE_ROUND_INNER", 8},
    {"SCALE_MODE_ROUND_OUTER", 16},
    {"ANIM_OFF", 0},
    {"ANIM_ON", 1},
};

// Animation paths are functions, not numbers, so they have a table of their own and reach scripts
// as light userdata.
struct PathConst {
    const char *name;
    lv_anim_path_cb_t path;
};

const PathConst kPathConstants[] = {
    {"ANIM_PATH_EASE_OUT", lv_anim_path_ease_out},       {"ANIM_PATH_EASE_IN", lv_anim_path_ease_in},
    {"ANIM_PATH_EASE_IN_OUT", lv_anim_path_ease_in_out}, {"ANIM_PATH_LINEAR", lv_anim_path_linear},
    {"ANIM_PATH_OVERSHOOT", lv_anim_path_overshoot},     {"ANIM_PATH_BOUNCE", lv_anim_path_bounce},
};

// Some values are combinations: DIR_HOR is 1 + 2, DIR_VER is 4 + 8 and DIR_ALL is their sum, 15.
// Others have two names, such as LABEL_LONG_DOT and LABEL_LONG_DOTS.
const IntConst kConstantsAfterPaths[] = {
    {"SLIDER_MODE_NORMAL", 0},
    {"SLIDER_MODE_SYMMETRICAL", 1},
    {"SLIDER_MODE_RANGE", 2},
    {"PART_MAIN", 0},
    {"PART_SCROLLBAR", 0x10000},
    {"SCROLLBAR_MODE_OFF", 0},
    {"PART_INDICATOR", 0x20000},
    {"PART_KNOB", 0x30000},
    {"PART_SELECTED", 0x40000},
    {"PART_ITEMS", 0x50000},
    {"PART_CURSOR", 0x60000},
    {"PART_TEXTAREA_PLACEHOLDER", 0x80000},
    {"BORDER_SIDE_NONE", 0},
    {"BORDER_SIDE_BOTTOM", 1},
    {"BORDER_SIDE_TOP", 2},
    {"BORDER_SIDE_LEFT", 4},
    {"BORDER_SIDE_RIGHT", 8},
    {"BORDER_SIDE_FULL", 15},
    {"BORDER_SIDE_INTERNAL", 16},
    {"RADIUS_CIRCLE", 32767},
    {"TEXT_ALIGN_LEFT", 1},
    {"TEXT_ALIGN_CENTER", 2},
    {"TEXT_ALIGN_RIGHT", 3},
    {"TEXT_ALIGN_AUTO", 0},
    {"IMAGE_ALIGN_DEFAULT", 0},
    {"IMAGE_ALIGN_TOP_LEFT", 1},
    {"IMAGE_ALIGN_TOP_MID", 2},
    {"IMAGE_ALIGN_TOP_RIGHT", 3},
    {"IMAGE_ALIGN_BOTTOM_LEFT", 4},
    {"IMAGE_ALIGN_BOTTOM_MID", 5},
    {"IMAGE_ALIGN_BOTTOM_RIGHT", 6},
    {"IMAGE_ALIGN_LEFT_MID", 7},
    {"IMAGE_ALIGN_RIGHT_MID", 8},
    {"IMAGE_ALIGN_CENTER", 9},
    {"IMAGE_ALIGN_STRETCH", 11},
    {"IMAGE_ALIGN_TILE", 12},
    {"IMAGE_ALIGN_CONTAIN", 13},
    {"IMAGE_ALIGN_COVER", 14},
    {"SCALE_NONE", 256},
    {"DIR_NONE", 0},
    {"DIR_LEFT", 1},
    {"DIR_RIGHT", 2},
    {"DIR_TOP", 4},
    {"DIR_BOTTOM", 8},
    {"DIR_HOR", 3},
    {"DIR_VER", 12},
    {"DIR_ALL", 15},
    {"LABEL_LONG_WRAP", 0},
    {"LABEL_LONG_DOT", 1},
    {"LABEL_LONG_DOTS", 1},
    {"LABEL_LONG_SCROLL", 2},
    {"LABEL_LONG_SCROLL_CIRC", 3},
    {"LABEL_LONG_SCROLL_CIRCULAR", 3},
    {"LABEL_LONG_CLIP", 4},
    {"LED_BRIGHT_MIN", 80},
    {"LED_BRIGHT_MAX", 255},
    {"ROLLER_MODE_NORMAL", 0},
    {"ROLLER_MODE_INFINITE", 1},
    {"BAR_ORIENTATION_AUTO", 0},
    {"BAR_ORIENTATION_HORIZONTAL", 1},
    {"BAR_ORIENTATION_VERTICAL", 2},
    {"BAR_MODE_NORMAL", 0},
    {"BAR_MODE_SYMMETRICAL", 1},
    {"BAR_MODE_RANGE", 2},
    {"ARC_MODE_NORMAL", 0},
    {"ARC_MODE_REVERSE", 2},
    {"ARC_MODE_SYMMETRICAL", 1},
};

// Expects the target table on top of the stack and leaves it there. An existing field of the same
// name is overwritten, which is what makes later tables win. A null table adds nothing.
void set_functions(lua_State *L, const luaL_Reg *funcs)
{
    for (; funcs && funcs->name; funcs++) {
        lua_pushcfunction(L, funcs->func);
        lua_setfield(L, -2, funcs->name);
    }
}

/* (Re)create the metatable name with a fresh __index table holding each of tables in order. */
/* Two handles of one font are equal, so a script can tell which font a lookup gave. */
int font_handles_equal(lua_State *L)
{
    // Emptied handles hold null, and the null test keeps two of them from comparing equal.
    const lv_font_t *a = lvgl_lua_check_font(L, 1);
    lua_pushboolean(L, a != nullptr && a == lvgl_lua_check_font(L, 2));
    return 1;
}

void build_metatable(lua_State *L, const char *name, const luaL_Reg *const *tables, size_t count)
{
    // When the name is already registered this pushes the existing metatable, so running the
    // module opener again swaps the methods for handles that already exist as well.
    luaL_newmetatable(L, name);
    lua_newtable(L);
    for (size_t i = 0; i < count; i++)
        set_functions(L, tables[i]);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}

} // namespace

/* ---------------------------------------------------------------------------------------------- */
/* Shared helpers. */

int32_t lvgl_lua_check_i32(lua_State *L, int idx)
{
    // Raises an error for a non-integer, but keeps the low 32 bits of a larger number instead of
    // rejecting it: 0xFFFFFFFF becomes -1. Coordinates use lvgl_lua_check_coord, which clamps.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<lua_Unsigned>(luaL_checkinteger(L, idx))));
}

// An explicit nil counts as a missing argument and gives def.
int32_t lvgl_lua_opt_i32(lua_State *L, int idx, int32_t def)
{
    return lua_isnoneornil(L, idx) ? def : lvgl_lua_check_i32(L, idx);
}

int32_t lvgl_lua_clamp_coord(int32_t v)
{
    // Percentages and SIZE_CONTENT are large encoded numbers; clamping them like pixels would
    // destroy their meaning.
    if (LV_COORD_IS_SPEC(v) && v <= LV_SIZE_CONTENT)
        return v;
    return LV_CLAMP(-LVGL_LUA_COORD_LIMIT, v, LVGL_LUA_COORD_LIMIT);
}

int32_t lvgl_lua_check_coord(lua_State *L, int idx)
{
    // Clamped as the full Lua integer: taking the low 32 bits first would turn 2^32 + 10 into 10.
    const lua_Integer v = luaL_checkinteger(L, idx);
    // Values outside 32 bits are settled by their sign: 2^32 + 10 gives the upper limit.
    if (v >= INT32_MIN && v <= INT32_MAX)
        return lvgl_lua_clamp_coord(static_cast<int32_t>(v));
    return v < 0 ? -LVGL_LUA_COORD_LIMIT : LVGL_LUA_COORD_LIMIT;
}

int32_t lvgl_lua_opt_coord(lua_State *L, int idx, int32_t def)
{
    return lua_isnoneornil(L, idx) ? def : lvgl_lua_check_coord(L, idx);
}

// Expects the error value on top of the stack and removes it. An error that is not a string is
// printed as "unknown".
void lvgl_lua_report_callback_error(lua_State *L, const char *kind)
{
    const char *msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "unknown";
    printf("Lua %s callback error: %s\n", kind, msg);
    fflush(stdout);
    lua_pop(L, 1);
}

// L may be a coroutine that is collected long before the state closes, so code that keeps a state
// for later needs the main one. Leaves the stack as it was.
lua_State *main_thread(lua_State *L)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State *main = lua_tothread(L, -1);
    lua_pop(L, 1);
    return main ? main : L;
}

namespace
{

const char *const kCloseGuardMeta = "lvgl.close_guard";

// A userdata whose finalizer runs a unit's clean-up. It is anchored in the registry, so it
// normally stays until the state is closed.
struct CloseGuard {
    lua_State *main;
    void (*on_close)(lua_State *main);
};

int close_guard_gc(lua_State *L)
{
    CloseGuard *g = static_cast<CloseGuard *>(lua_touserdata(L, 1));
    if (g && g->on_close)
        g->on_close(g->main);
    return 0;
}

} // namespace

// Registers on_close once per key and state; a further call with the same key returns without
// change, so units can call this whenever they need the guard.
void lvgl_lua_ensure_close_guard(lua_State *L, const void *key, void (*on_close)(lua_State *main))
{
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, key) != LUA_TNIL) {
        lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    CloseGuard *g = static_cast<CloseGuard *>(lua_newuserdatauv(L, sizeof(CloseGuard), 0));
    g->main = main_thread(L);
    g->on_close = on_close;
    // The finalizer is put into the metatable before that is attached, because Lua marks an object
    // for finalization just when __gc is present at that moment. All guards share this metatable.
    if (luaL_newmetatable(L, kCloseGuardMeta)) {
        lua_pushcfunction(L, close_guard_gc);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

void push_lv_obj(lua_State *L, lv_obj_t *obj)
{
    if (!obj) {
        lua_pushnil(L);
        return;
    }
    ObjHandle *h = static_cast<ObjHandle *>(lua_newuserdatauv(L, sizeof(ObjHandle), 0));
    h->obj = obj;
    // Filled in before registration, so the handle is valid with serial 0 from the start.
    // Registration comes last, after the Lua allocation that could raise an error.
    h->serial = 0;
    luaL_setmetatable(L, kObjMeta);
    h->serial = live_register(obj);
}

lv_obj_t *check_lv_obj(lua_State *L, int idx)
{
    int type = lua_type(L, idx);
    // A bare pointer has no serial, so this can tell that a live widget is at the address, but not
    // whether it is the one the script once meant.
    if (type == LUA_TLIGHTUSERDATA) {
        lv_obj_t *obj = static_cast<lv_obj_t *>(lua_touserdata(L, idx));
        if (!obj)
            return nullptr;
        if (live_find(reinterpret_cast<uintptr_t>(obj)) >= 0 || lv_obj_is_valid(obj))
            return obj;
        return nullptr;
    }
    if (type != LUA_TUSERDATA)
        return nullptr;
    /* Only widget handles: the bytes of another kind of userdata are no widget pointer. */
    ObjHandle *h = static_cast<ObjHandle *>(luaL_testudata(L, idx, kObjMeta));
    if (!h || !h->obj)
        return nullptr;
    long i = live_find(reinterpret_cast<uintptr_t>(h->obj));
    // Equal addresses are not enough. If a widget with serial 5 is deleted and a new one at the
    // same address is registered with serial 9, the old handle is refused.
    if (i >= 0)
        return g_slots[i].serial == h->serial ? h->obj : nullptr;
    /* Not in the set: either it was deleted (its entry is gone, and a widget now at that address
     * is someone else) or it never got an entry; only the latter may ask the toolkit. */
    if (h->serial == 0 && lv_obj_is_valid(h->obj))
        return h->obj;
    return nullptr;
}

// Kills this one handle at once; other handles to the widget are not affected, and other argument
// types are ignored.
void lvgl_lua_clear_obj_handle(lua_State *L, int idx)
{
    ObjHandle *h = static_cast<ObjHandle *>(luaL_testudata(L, idx, kObjMeta));
    if (h) {
        h->obj = nullptr;
        h->serial = 0;
    }
}

void lvgl_lua_push_font(lua_State *L, const lv_font_t *font)
{
    if (!font) {
        lua_pushnil(L);
        return;
    }
    FontHandle *h = static_cast<FontHandle *>(lua_newuserdatauv(L, sizeof(FontHandle), 0));
    h->font = font;
    luaL_setmetatable(L, kFontMeta);
}

// Raises no error: another type gives null, as does a handle emptied by tiny_ttf_destroy.
const lv_font_t *lvgl_lua_check_font(lua_State *L, int idx)
{
    FontHandle *h = static_cast<FontHandle *>(luaL_testudata(L, idx, kFontMeta));
    return h ? h->font : nullptr;
}

char *lvgl_lua_join_root(const char *root, const char *name)
{
    if (text_empty(name))
        return nullptr;
    // A leading slash or backslash, or a letter followed by a colon, makes the name absolute, and
    // the root is then ignored.
    bool absolute = name[0] == '/' || name[0] == '\\' ||
                    (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':');
    if (absolute || text_empty(root))
        return dup_text(name);
    size_t rl = strlen(root), nl = strlen(name);
    bool sep = root[rl - 1] == '/' || root[rl - 1] == '\\';
    // Two extra bytes, for a separator and the terminator. Root "fonts" with "a.ttf" gives
    // "fonts/a.ttf", and a root that already ends in a separator gets no second one. The caller
    // frees the result.
    char *out = static_cast<char *>(malloc(rl + nl + 2));
    if (!out)
        return nullptr;
    memcpy(out, root, rl);
    size_t at = rl;
    if (!sep)
        out[at++] = '/';
    memcpy(out + at, name, nl + 1);
    return out;
}

char *lvgl_lua_resolve_image_path(const char *path)
{
    char *joined = lvgl_lua_join_root(g_image_root, path);
    if (!joined)
        return nullptr;
    // The toolkit's file paths start with a drive letter. A path that has it is returned as it is;
    // "img/x.png" becomes "A:img/x.png". The caller frees the result in both cases.
    if ((joined[0] == 'A' || joined[0] == 'a') && joined[1] == ':')
        return joined;
    size_t n = strlen(joined);
    char *out = static_cast<char *>(malloc(n + 3));
    if (!out)
        return joined; /* without the drive letter the toolkit still reads a plain path */
    out[0] = 'A';
    out[1] = ':';
    memcpy(out + 2, joined, n + 1);
    free(joined);
    return out;
}

/* ---------------------------------------------------------------------------------------------- */
/* Fonts: exported API. */

void lvgl_lua_set_font_root(const char *path)
{
    // Leaving early matters, because each clearing retires the cached fonts for the rest of the
    // process.
    if (same_text(path, g_font_root))
        return;
    // Cached fonts carry a fallback that was looked up under the old root, so they cannot be
    // handed out under the new one.
    font_cache_clear();
    replace_text(&g_font_root, path);
}

void lvgl_lua_set_image_root(const char *path)
{
    replace_text(&g_image_root, path);
}

void lvgl_lua_set_default_font_file(const char *file, int size)
{
    // Normalised before the comparison, so 0 and 16 count as the same setting.
    if (size <= 0)
        size = 16;
    if (same_text(file, g_default_font_file) && size == g_default_font_size)
        return;
    font_cache_clear();
    replace_text(&g_default_font_file, file);
    g_default_font_size = size;
}

const lv_font_t *lvgl_lua_font_get(const char *file, int size)
{
    // Done before the key is built, so a request without a usable size shares the cache entry of
    // the default size.
    if (size <= 0)
        size = g_default_font_size > 0 ? g_default_font_size : 16;
    if (text_empty(file) || strcmp(file, "default") == 0)
        file = g_default_font_file;

    /* The stored default file is the name as given, so it is joined to the root exactly once. */
    char *path = lvgl_lua_join_root(g_font_root, file);
    // Readability is tested on each call. A missing file is looked up under the built-in key, so
    // once it appears its own key is used and the real font gets loaded.
    if (path && !file_readable(path)) {
        free(path);
        path = nullptr;
    }
    const char *key_text = path ? path : "<builtin>";
    // The first snprintf just measures: "fonts/a.ttf#24" has 14 characters, so 15 bytes are
    // allocated.
    int key_len = snprintf(nullptr, 0, "%s#%d", key_text, size);
    char *key = key_len >= 0 ? static_cast<char *>(malloc(static_cast<size_t>(key_len) + 1)) : nullptr;
    if (!key) {
        free(path);
        return lv_font_get_builtin(size);
    }
    snprintf(key, static_cast<size_t>(key_len) + 1, "%s#%d", key_text, size);

    for (FontEntry *e = g_font_cache; e; e = e->next) {
        if (strcmp(e->key, key) == 0) {
            free(key);
            free(path);
            return e->font;
        }
    }

    if (path) {
        SharedFile *shared = acquire_shared_file(path);
        lv_font_t *font =
            shared ? lv_tiny_ttf_create_data_ex(shared->bytes, shared->size, size, LV_FONT_KERNING_NORMAL, 128)
                   : nullptr;
        if (font) {
            // May call back into this function for the default font at this size, which then adds
            // its own cache entry before this one is added.
            font->fallback = font_fallback(path, size);
            if (add_cache_entry(key, font, shared, true)) {
                free(path);
                return font;
            }
            // The font could not be cached, so nothing would keep track of it. It is given up, and
            // the caller gets the built-in font for this call.
            lv_tiny_ttf_destroy(font);
            release_shared_file(shared, true);
            free(key);
            free(path);
            return lv_font_get_builtin(size);
        }
        release_shared_file(shared, false);
        free(path);
    }
    const lv_font_t *builtin = lv_font_get_builtin(size);
    // If the file opened but gave no font, the key still names that file. The built-in font is
    // then remembered for it, and the file is not read again until the cache is cleared.
    if (!add_cache_entry(key, builtin, nullptr, false))
        free(key);
    return builtin;
}

// Sets the font for labels created from now on and returns it unchanged. Null goes back to no
// special label font.
const lv_font_t *set_current_ttf_font(const lv_font_t *font)
{
    g_current_ttf = font;
    return font;
}

const lv_font_t *get_current_ttf_font(void)
{
    return g_current_ttf;
}

/* ---------------------------------------------------------------------------------------------- */
/* Module. */

namespace
{

/* The binding units of the module, listed as an interpreter lists its standard libraries. Every
 * entry is a plain reference, so a unit left out of the build fails the link. */
typedef const luaL_Reg *(*RegTable)(void);

/* Widget handle methods, merged in this order; a later table replaces an earlier entry of the same
 * name. */
const RegTable kObjMethodUnits[] = {
    lvgl_get_obj_methods,      lvgl_get_textarea_methods,     lvgl_get_chart_methods,
    lvgl_get_slider_methods,   lvgl_get_led_methods,          lvgl_get_pipe_methods,
    lvgl_get_keyboard_methods, lvgl_get_widget_extra_methods, lvgl_get_widget_dispatch_methods,
};

/* Module functions of the units beside the core ones (textarea_get_text, pipe_create, the keypad
 * creator, the data client, the web mirror, the password check). */
const RegTable kModuleFunctionUnits[] = {
    lvgl_get_textarea_funcs,  lvgl_get_pipe_funcs,        lvgl_get_keyboard_funcs,
    lvgl_get_network_methods, lvgl_get_webmirror_methods, lvgl_get_password_funcs,
};

// Derived from the list, so a new unit needs just its entry there.
const size_t kObjMethodUnitCount = sizeof kObjMethodUnits / sizeof kObjMethodUnits[0];

} // namespace

// Leaves the module table as its one result. The metatables come first because handles look them
// up by name when they are pushed.
int luaopen_lvgl(lua_State *L)
{
    const luaL_Reg *obj_tables[kObjMethodUnitCount];
    for (size_t i = 0; i < kObjMethodUnitCount; i++)
        obj_tables[i] = kObjMethodUnits[i]();
    build_metatable(L, kObjMeta, obj_tables, kObjMethodUnitCount);
    build_metatable(L, kFontMeta, nullptr, 0);
    luaL_getmetatable(L, kFontMeta);
    lua_pushnil(L);
    // build_metatable has set an empty table here. Removing it makes indexing a font handle a Lua
    // error instead of a silent nil.
    lua_setfield(L, -2, "__index"); /* font handles have no methods */
    lua_pushcfunction(L, font_handles_equal);
    lua_setfield(L, -2, "__eq");
    lua_pop(L, 1);
    const luaL_Reg *timer_tables[] = {lvgl_get_timer_methods()};
    build_metatable(L, kTimerMeta, timer_tables, 1);
    const luaL_Reg *anim_tables[] = {lvgl_get_anim_methods()};
    build_metatable(L, kAnimMeta, anim_tables, 1);

    // The count is a size hint; the table grows beyond it as needed.
    lua_createtable(L, 0, 63);
    set_functions(L, lvgl_funcs);
    for (RegTable unit : kModuleFunctionUnits)
        set_functions(L, unit());
    // The loops after this store their fields at index -2, so the module table has to be on top of
    // the stack again when this returns.
    lvgl_lua_sqlite_register(L);
    for (const IntConst &c : kConstants) {
        lua_pushinteger(L, c.value);
        lua_setfield(L, -2, c.name);
    }
    for (const PathConst &c : kPathConstants) {
        lua_pushlightuserdata(L, reinterpret_cast<void *>(c.path));
        lua_setfield(L, -2, c.name);
    }
    for (const IntConst &c : kConstantsAfterPaths) {
        lua_pushinteger(L, c.value);
        lua_setfield(L, -2, c.name);
    }
    return 1;
}

// Offers the module in two ways: as the global lvgl right away, and through require by way of
// package.preload.
void lvgl_lua_register(lua_State *L)
{
    lua_getglobal(L, "package");
    // A state opened without the package library has no such table; the script then gets just the
    // global.
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "preload");
        if (lua_istable(L, -1)) {
            lua_pushcfunction(L, luaopen_lvgl);
            lua_setfield(L, -2, "lvgl");
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    // Called directly and not through require, so package.loaded has no entry yet. A later require
    // runs the opener again and returns a second table; handles from the first keep working, as
    // both share the named metatables.
    luaopen_lvgl(L);
    lua_setglobal(L, "lvgl");
}
