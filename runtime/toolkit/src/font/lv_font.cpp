/**
 * @file lv_font.cpp
 * The font engine: FreeType faces with a per-font glyph cache, the built-in fonts and the
 * run-time TrueType fonts.
 */
#include "lv_font.h"
#include "lv_font_private.h"
#include "lv_tiny_ttf.h"
#include "../image/lv_image.h"
#include "../misc/lv_log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

// Turns code points into glyph metrics, 8-bit coverage bitmaps and Cairo surfaces. A request
// enters at lv_font_get_glyph_dsc, which walks the fallback chain and calls each font's callback;
// that callback finds the Engine behind the font, maps the letter to a glyph index and renders or
// reuses a Glyph. The descriptor it fills then leads the bitmap and surface calls back to the same
// glyph, so metrics have to be fetched first. Built-in fonts open their engine on first use.
// Run-time fonts get theirs at creation and, once destroyed, remain as emptied objects that pass
// their text on to a fallback.
FT_Library g_ft = nullptr;

// Starts FreeType once for the process. A failed start is not repeated: later callers get null as
// well and must check for it.
FT_Library ft_library()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (FT_Init_FreeType(&g_ft) != 0)
            g_ft = nullptr;
    });
    return g_ft;
}

/* Glyph indices of the symbol face carry this bit, so one cache serves both faces. */
constexpr uint32_t kSymbolGid = 0x80000000u;

// One rendered glyph, with its metrics in whole pixels. A blank glyph such as a space has an
// advance but a zero box and no bitmap.
struct Glyph {
    uint32_t gid = 0;
    uint16_t adv_w = 0;
    uint16_t box_w = 0;
    uint16_t box_h = 0;
    int16_t ofs_x = 0;
    int16_t ofs_y = 0;
    uint16_t stride = 0;
    std::unique_ptr<uint8_t[]> bitmap; /* stride is a multiple of 4 so Cairo can use it directly */
    cairo_surface_t *surface = nullptr;
    // Position in Engine::lru, set only when the engine has a cache limit.
    std::list<uint32_t>::iterator lru;
    int16_t ascii = -1; /* the printable ASCII letter whose fast slot points here */

    // The surface reads the bitmap's memory without owning it. This body runs before the members
    // are destroyed, so the surface goes first.
    ~Glyph()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

// State behind one font. The glyphs map owns the Glyph records; ascii_glyph holds plain pointers
// into it, so removing a record must also clear its slot.
struct Engine {
    FT_Face face = nullptr;     /* text glyphs */
    FT_Face sym_face = nullptr; /* built-ins only: private-use symbols */
    int32_t px = 0;
    bool kerning = false;
    bool builtin = false;
    bool zombie = false;
    size_t cache_cap = 0;       /* 0: unlimited */
    std::vector<uint8_t> owned; /* bytes read by create_file */
    std::unordered_map<uint32_t, std::unique_ptr<Glyph>> glyphs;
    std::list<uint32_t> lru; /* most recently used first */
    lv_font_t *font = nullptr;
    /* Looked up on every character of every text: code point -> glyph index, and kerning pairs. */
    std::unordered_map<uint32_t, uint32_t> gid_of;
    std::unordered_map<uint64_t, int16_t> kern_of;
    /* Printable ASCII, the bulk of every panel's text: glyphs and kerning pairs without hashing. */
    Glyph *ascii_glyph[128] = {};
    std::unique_ptr<int8_t[]> ascii_kern; /* 128 x 128, kKernUnknown until asked */

    // Drops what depends on the pixel size. gid_of stays, because glyph indices belong to the face
    // and hold at every size.
    void clear_glyphs()
    {
        glyphs.clear();
        lru.clear();
        kern_of.clear();
        std::fill(std::begin(ascii_glyph), std::end(ascii_glyph), nullptr);
        ascii_kern.reset();
    }
    // The faces are closed here, before the member `owned` is freed, because a face made from a
    // file reads those bytes in place.
    ~Engine()
    {
        clear_glyphs();
        if (face)
            FT_Done_Face(face);
        if (sym_face)
            FT_Done_Face(sym_face);
    }
};

/* Symbols whose code points the embedded symbol font does not have: mapped to a glyph of the same
 * meaning (in the symbol face, or in the text face when `text` is set). */
struct SymbolRemap {
    uint32_t from;
    uint32_t to;
    bool text;
};
constexpr SymbolRemap kSymbolRemap[] = {
    {0xF55A, 0x232B, true},  /* backspace -> ERASE TO THE LEFT */
    {0xF2ED, 0xF1F8, false}, /* trash */
    {0xF304, 0xF040, false}, /* edit -> pencil */
    {0xF7C2, 0xF0A0, false}, /* SD card -> drive */
    {0xF8A2, 0xF149, false}, /* new line -> level down */
};

std::mutex g_mutex; /* guards the font registries; drawing itself is single-threaded */
// Run-time fonts that were created and not yet destroyed. Membership decides whether a font may be
// resized or destroyed.
std::unordered_set<const lv_font_t *> g_live_ttf;
std::vector<std::unique_ptr<lv_font_t>> g_zombies; /* destroyed fonts stay valid objects */
std::vector<std::unique_ptr<Engine>> g_zombie_engines;

// The cast drops const because lookups on a const font still fill its caches. It holds only for
// fonts whose dsc is an Engine, so code that takes arbitrary fonts checks their kind first.
Engine *engine_of(const lv_font_t *font)
{
    return font ? static_cast<Engine *>(const_cast<void *>(font->dsc)) : nullptr;
}

// Rounds 26.6 fixed point up to whole pixels: 64 gives 127 >> 6 = 1, while 65 gives 128 >> 6 = 2.
int32_t ceil26(FT_Pos v)
{
    return (int32_t)((v + 63) >> 6);
}

/* Line metrics from the face's scaled ascender/descender. */
void face_metrics(FT_Face face, int32_t *line_height, int32_t *base_line)
{
    int32_t asc = ceil26(face->size->metrics.ascender);
    // FreeType's descender is negative below the base line. Negating before rounding makes the
    // space below grow, so -200 becomes 200 and then 4 pixels.
    int32_t desc = ceil26(-face->size->metrics.descender);
    *line_height = asc + desc;
    *base_line = desc;
}

// Here px is the em size, unlike in set_ttf_size, so the same number gives different glyph heights
// for built-in and run-time fonts.
bool set_builtin_size(FT_Face face, int32_t px)
{
    return FT_Set_Pixel_Sizes(face, 0, (FT_UInt)px) == 0;
}

/* Run-time fonts: the pixel size is the height from the lowest descender to the highest ascender,
 * as TrueType engines for small devices size them. */
bool set_ttf_size(FT_Face face, int32_t px)
{
    FT_Size_RequestRec req;
    // Zeroed resolutions make FreeType take the height as 1/64 pixels, hence the factor 64 below.
    std::memset(&req, 0, sizeof(req));
    req.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    req.height = (FT_Long)px * 64;
    if (FT_Request_Size(face, &req) == 0)
        return true;
    return FT_Set_Pixel_Sizes(face, 0, (FT_UInt)px) == 0;
}

// Returns the cached glyph or renders and stores it. The pointer holds until the glyph is evicted
// or clear_glyphs runs. Null means a missing face, a FreeType error or no memory; failures are not
// cached, so the next call tries again.
Glyph *render_glyph(Engine *e, uint32_t gid)
{
    auto it = e->glyphs.find(gid);
    if (it != e->glyphs.end()) {
        Glyph *g = it->second.get();
        // Splicing moves the list node itself, so the iterator kept in g->lru stays valid.
        if (e->cache_cap)
            e->lru.splice(e->lru.begin(), e->lru, g->lru);
        return g;
    }
    FT_Face face = (gid & kSymbolGid) ? e->sym_face : e->face;
    if (!face)
        return nullptr;
    // The symbol bit is this engine's own mark and has to be removed before FreeType sees the
    // index.
    if (FT_Load_Glyph(face, gid & ~kSymbolGid, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
        return nullptr;
    if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap &bm = slot->bitmap;

    auto g = std::make_unique<Glyph>();
    g->gid = gid;
    // Rounds the 26.6 advance to the nearest pixel: 600 gives 632 >> 6 = 9.
    g->adv_w = (uint16_t)LV_MAX(0, (int32_t)((slot->advance.x + 32) >> 6));
    // The upper limit keeps the rounded stride within 16 bits: the widest accepted bitmap, 0x7FFF,
    // gets a stride of 0x8000.
    if (bm.width > 0 && bm.rows > 0 && bm.width < 0x8000 && bm.rows < 0x8000) {
        g->box_w = (uint16_t)bm.width;
        g->box_h = (uint16_t)bm.rows;
        g->ofs_x = (int16_t)slot->bitmap_left;
        // FreeType gives the top edge, but the descriptor wants the bottom: a top of 7 with 9 rows
        // gives -2, two pixels below the base line.
        g->ofs_y = (int16_t)(slot->bitmap_top - (int32_t)bm.rows);
        // Rounds up to a multiple of 4: a width of 5 gives 8, and 8 stays 8.
        g->stride = (uint16_t)((bm.width + 3) & ~3u);
        // The trailing parentheses zero the buffer, so row padding and pixel modes not handled
        // below read as no coverage.
        g->bitmap.reset(new (std::nothrow) uint8_t[(size_t)g->stride * g->box_h]());
        if (!g->bitmap)
            return nullptr;
        for (unsigned y = 0; y < bm.rows; y++) {
            // Rows are copied one by one because FreeType's pitch can differ from the stride
            // chosen here.
            const uint8_t *src = bm.buffer + (ptrdiff_t)y * bm.pitch;
            uint8_t *dst = g->bitmap.get() + (size_t)y * g->stride;
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                std::memcpy(dst, src, bm.width);
            } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                for (unsigned x = 0; x < bm.width; x++)
                    dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            }
        }
    }
    if (e->cache_cap) {
        // Makes room before the insertion, so the map never grows past cache_cap. With a limit of
        // 256, the 257th glyph pushes out the one at the back of the list.
        while (e->glyphs.size() >= e->cache_cap && !e->lru.empty()) {
            auto victim = e->glyphs.find(e->lru.back());
            // The fast slot must be cleared before the record is freed, or the next lookup of that
            // letter would follow a dangling pointer.
            if (victim != e->glyphs.end() && victim->second->ascii >= 0)
                e->ascii_glyph[victim->second->ascii] = nullptr;
            e->glyphs.erase(e->lru.back());
            e->lru.pop_back();
        }
        e->lru.push_front(gid);
        g->lru = e->lru.begin();
    }
    // The record lives on the heap, so this address stays valid when the map takes ownership and
    // when it later rehashes.
    Glyph *raw = g.get();
    e->glyphs.emplace(gid, std::move(g));
    return raw;
}

uint32_t glyph_index_uncached(const Engine *e, uint32_t letter);

/* Glyph index of a letter in the engine's faces (0: none). */
uint32_t glyph_index(Engine *e, uint32_t letter)
{
    // A destroyed font has no face left to ask.
    if (e->zombie)
        return 0;
    auto it = e->gid_of.find(letter);
    if (it != e->gid_of.end())
        return it->second;
    uint32_t gid = glyph_index_uncached(e, letter);
    // Misses are stored too, as 0, so a letter the font lacks is not searched again. Past 4096
    // entries the result is still right, just not remembered.
    if (e->gid_of.size() < 4096)
        e->gid_of.emplace(letter, gid);
    return gid;
}

// Engines with a symbol face try it first for 0xF000 to 0xF8FF, with the remap table ahead of the
// direct lookup: 0xF304 becomes the index of 0xF040 plus the symbol bit. A letter that is not
// remapped and is missing there falls through to the text face.
uint32_t glyph_index_uncached(const Engine *e, uint32_t letter)
{
    if (e->sym_face && letter >= 0xF000 && letter <= 0xF8FF) {
        for (const SymbolRemap &r : kSymbolRemap) {
            if (r.from == letter) {
                if (r.text)
                    return FT_Get_Char_Index(e->face, r.to);
                FT_UInt gi = FT_Get_Char_Index(e->sym_face, r.to);
                // A miss must stay plain 0, since callers test for 0 and the symbol bit would make
                // it look like a glyph.
                return gi ? (gi | kSymbolGid) : 0;
            }
        }
        FT_UInt gi = FT_Get_Char_Index(e->sym_face, letter);
        if (gi)
            return gi | kSymbolGid;
    }
    return FT_Get_Char_Index(e->face, letter);
}

// Cannot clash with a stored value, because kerning is clamped to -127..127 before it enters the
// table.
constexpr int8_t kKernUnknown = INT8_MIN;

// Kerning in whole pixels, negative when the pair moves closer. gid must come from the text face;
// a next letter that is missing or a symbol gives 0, as pairs exist only within one face.
int32_t kerning_of(Engine *e, uint32_t gid, uint32_t letter_next)
{
    uint32_t next_gid = glyph_index(e, letter_next);
    if (!next_gid || (next_gid & kSymbolGid))
        return 0;
    // Left glyph in the high half, right glyph in the low half, so the pairs (36, 57) and (57, 36)
    // get different keys.
    const uint64_t key = ((uint64_t)gid << 32) | next_gid;
    auto it = e->kern_of.find(key);
    if (it != e->kern_of.end())
        return it->second;
    FT_Vector k;
    int16_t kv = 0;
    // The default mode returns distances fitted to whole pixels, so -64 becomes -1 without losing
    // a fraction.
    if (FT_Get_Kerning(e->face, gid, next_gid, FT_KERNING_DEFAULT, &k) == 0)
        kv = (int16_t)(k.x >> 6);
    if (e->kern_of.size() < 16384)
        e->kern_of.emplace(key, kv);
    return kv;
}

// The upper bound keeps letters inside the 128-entry tables; 0x7F counts as printable here.
inline bool printable_ascii(uint32_t c)
{
    return c >= 0x20 && c < 0x80;
}

// Glyph callback of run-time fonts, also used by the built-ins once their engine is open. False
// sends lv_font_get_glyph_dsc on to the fallback, which is how a destroyed font hands over its
// text.
bool engine_get_glyph_dsc(const lv_font_t *font, lv_font_glyph_dsc_t *dsc, uint32_t letter, uint32_t letter_next)
{
    Engine *e = engine_of(font);
    if (!e || e->zombie || !e->face)
        return false;
    Glyph *g = printable_ascii(letter) ? e->ascii_glyph[letter] : nullptr;
    uint32_t gid;
    if (g) {
        gid = g->gid;
    } else {
        /* Tab draws as wide as four spaces; other control characters are empty and narrow. */
        uint32_t lookup = letter == '\t' ? ' ' : letter;
        gid = glyph_index(e, lookup);
        if (gid == 0) {
            // Reached only when the face has no glyph for these. Returning true with an empty box
            // stops the search, so no placeholder is drawn for a line break or a zero-width
            // character.
            if (letter < 0x20 || letter == 0x200B || letter == 0xFEFF) {
                std::memset(dsc, 0, sizeof(*dsc));
                dsc->resolved_font = font;
                dsc->format = LV_FONT_GLYPH_FORMAT_NONE;
                return true;
            }
            return false;
        }
        g = render_glyph(e, gid);
        if (!g)
            return false;
        // A glyph gets one fast slot at most, since eviction clears just the one named in
        // g->ascii. A second letter sharing the glyph keeps using the hashed path.
        if (printable_ascii(letter) && g->ascii < 0) {
            e->ascii_glyph[letter] = g;
            g->ascii = (int16_t)letter;
        }
    }
    int32_t adv = g->adv_w;
    if (letter == '\t')
        adv *= 4;
    // A letter_next of 0 means nothing follows, so the plain advance is kept.
    if (e->kerning && letter_next && !(gid & kSymbolGid) && FT_HAS_KERNING(e->face)) {
        if (printable_ascii(letter) && printable_ascii(letter_next)) {
            // The 16 KB table is made at the first ASCII pair. If memory is short, the hashed
            // lookup below gives the kerning instead.
            if (!e->ascii_kern) {
                e->ascii_kern.reset(new (std::nothrow) int8_t[128 * 128]);
                if (e->ascii_kern)
                    std::fill(e->ascii_kern.get(), e->ascii_kern.get() + 128 * 128, kKernUnknown);
            }
            if (e->ascii_kern) {
                // One row per left letter: 'A' (65) before 'V' (86) is entry 65 * 128 + 86 = 8406.
                int8_t &kv = e->ascii_kern[letter * 128 + letter_next];
                if (kv == kKernUnknown)
                    kv = (int8_t)LV_CLAMP(-127, kerning_of(e, gid, letter_next), 127);
                adv += kv;
            } else {
                adv += kerning_of(e, gid, letter_next);
            }
        } else {
            adv += kerning_of(e, gid, letter_next);
        }
    }
    dsc->resolved_font = font;
    // Strong negative kerning is cut at 0, because a negative value would wrap to a huge unsigned
    // advance.
    dsc->adv_w = (uint16_t)LV_MAX(0, adv);
    // With a zero box the bitmap and surface calls return null, so a tab only moves the pen.
    dsc->box_w = letter == '\t' ? 0 : g->box_w;
    dsc->box_h = letter == '\t' ? 0 : g->box_h;
    dsc->ofs_x = g->ofs_x;
    dsc->ofs_y = g->ofs_y;
    dsc->stride = g->stride;
    dsc->format = LV_FONT_GLYPH_FORMAT_A8;
    dsc->is_placeholder = 0;
    dsc->gid = gid;
    // With a cache limit this record may be freed by a later render, so engine_get_glyph_bitmap
    // uses it only for engines without one.
    dsc->entry = g;
    return true;
}

const uint8_t *engine_get_glyph_bitmap(const lv_font_glyph_dsc_t *dsc)
{
    Engine *e = engine_of(dsc->resolved_font);
    if (!e || e->zombie || dsc->box_w == 0)
        return nullptr;
    /* Glyphs of fonts without a cache limit are never dropped: the record is still there. */
    if (e->cache_cap == 0 && dsc->entry)
        return static_cast<const Glyph *>(dsc->entry)->bitmap.get();
    // The glyph may have been evicted since its metrics were taken, so it is found by index and
    // rendered again if needed.
    Glyph *g = render_glyph(e, dsc->gid);
    return g ? g->bitmap.get() : nullptr;
}

/* Built-in fonts: one engine per size over the embedded files, made on first use. */
bool builtin_get_glyph_dsc(const lv_font_t *font, lv_font_glyph_dsc_t *dsc, uint32_t letter, uint32_t letter_next);

const uint8_t *builtin_get_glyph_bitmap(const lv_font_glyph_dsc_t *dsc);

// The slot number ties together these engines, kBuiltinSizes, builtin_slot and the font
// definitions below. cache_cap stays 0, so glyphs here are never evicted.
Engine g_builtin_engines[4];
const int32_t kBuiltinSizes[4] = {14, 20, 24, 26};

int builtin_slot(const lv_font_t *font);

// The text face is required, the symbol face is not: with sym_face null, lookups go to the text
// face alone.
bool open_builtin(Engine &e, int32_t px)
{
    FT_Library lib = ft_library();
    if (!lib)
        return false;
    if (FT_New_Memory_Face(lib, tk_font_text_data, (FT_Long)(tk_font_text_data_end - tk_font_text_data), 0, &e.face) !=
        0) {
        e.face = nullptr;
        return false;
    }
    if (!set_builtin_size(e.face, px))
        return false;
    if (FT_New_Memory_Face(lib, tk_font_symbol_data, (FT_Long)(tk_font_symbol_data_end - tk_font_symbol_data), 0,
                           &e.sym_face) == 0) {
        if (!set_builtin_size(e.sym_face, px)) {
            FT_Done_Face(e.sym_face);
            e.sym_face = nullptr;
        }
    } else {
        e.sym_face = nullptr;
    }
    e.px = px;
    e.builtin = true;
    e.kerning = true;
    return true;
}

} // namespace

extern "C" {

// The values follow the field order of lv_font_t. Only the engine's address is stored, so the
// fonts can be constants with known line metrics before any face is opened.
#define TK_BUILTIN_FONT(name, slot, lh, bl)                                                                            \
    const lv_font_t name = {builtin_get_glyph_dsc,  builtin_get_glyph_bitmap, lh,      bl,     -1, 1,                  \
                            LV_FONT_KERNING_NORMAL, &g_builtin_engines[slot], nullptr, nullptr};

/* Line metrics of DejaVu Sans at these sizes; a test checks them against the engine. */
TK_BUILTIN_FONT(lv_font_montserrat_14, 0, 17, 4)
TK_BUILTIN_FONT(lv_font_montserrat_20, 1, 24, 5)
TK_BUILTIN_FONT(lv_font_montserrat_24, 2, 29, 6)
TK_BUILTIN_FONT(lv_font_montserrat_26, 3, 32, 7)

} // extern "C"

namespace
{

// Compares addresses, not contents, so a copy of a built-in font gives -1, as does null.
int builtin_slot(const lv_font_t *font)
{
    if (font == &lv_font_montserrat_14)
        return 0;
    if (font == &lv_font_montserrat_20)
        return 1;
    if (font == &lv_font_montserrat_24)
        return 2;
    if (font == &lv_font_montserrat_26)
        return 3;
    return -1;
}

Engine *builtin_engine_slot(int slot)
{
    if (g_builtin_engines[slot].face)
        return &g_builtin_engines[slot]; /* opened before: no lock */
    static std::once_flag once[4];
    // Each slot is attempted once. If its face could not be opened, every later call returns null
    // without trying again.
    std::call_once(once[slot], [slot] { open_builtin(g_builtin_engines[slot], kBuiltinSizes[slot]); });
    return g_builtin_engines[slot].face ? &g_builtin_engines[slot] : nullptr;
}

bool builtin_get_glyph_dsc(const lv_font_t *font, lv_font_glyph_dsc_t *dsc, uint32_t letter, uint32_t letter_next)
{
    int slot = builtin_slot(font);
    if (slot < 0 || !builtin_engine_slot(slot))
        return false;
    return engine_get_glyph_dsc(font, dsc, letter, letter_next);
}

const uint8_t *builtin_get_glyph_bitmap(const lv_font_glyph_dsc_t *dsc)
{
    int slot = builtin_slot(dsc->resolved_font);
    if (slot < 0 || !builtin_engine_slot(slot))
        return nullptr;
    return engine_get_glyph_bitmap(dsc);
}

} // namespace

extern "C" {

// Opens a temporary engine, so any pixel size can be measured without touching the shared ones.
// Both results stay 0 when opening fails.
void tk_font_builtin_metrics(int32_t px, int32_t *line_height, int32_t *base_line)
{
    Engine e;
    *line_height = 0;
    *base_line = 0;
    if (open_builtin(e, px))
        face_metrics(e.face, line_height, base_line);
}

// The Glyph owns the returned surface and reuses it on later calls, so callers must not destroy
// it. It ends when the glyph is evicted or the font is resized or destroyed.
cairo_surface_t *tk_font_glyph_surface(const lv_font_glyph_dsc_t *dsc)
{
    const lv_font_t *font = dsc->resolved_font;
    if (!font || dsc->box_w == 0 || dsc->box_h == 0)
        return nullptr;
    Engine *e = nullptr;
    int slot = builtin_slot(font);
    if (slot >= 0)
        e = builtin_engine_slot(slot);
    else if (font->get_glyph_dsc == engine_get_glyph_dsc)
        e = engine_of(font);
    if (!e || e->zombie)
        return nullptr;
    Glyph *g = render_glyph(e, dsc->gid);
    if (!g || !g->bitmap)
        return nullptr;
    if (!g->surface) {
        g->surface =
            cairo_image_surface_create_for_data(g->bitmap.get(), CAIRO_FORMAT_A8, g->box_w, g->box_h, g->stride);
        // Cairo reports failure through an error surface, not null. Resetting the field lets the
        // next call try again.
        if (cairo_surface_status(g->surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(g->surface);
            g->surface = nullptr;
        }
    }
    return g->surface;
}

bool lv_font_get_glyph_dsc(const lv_font_t *font, lv_font_glyph_dsc_t *dsc, uint32_t letter, uint32_t letter_next)
{
    std::memset(dsc, 0, sizeof(*dsc));
    if (!font)
        font = lv_font_get_default();
    const lv_font_t *first = font;
    /* A fallback chain with a loop must not hang the renderer. */
    for (int depth = 0; font && depth < 8; depth++, font = font->fallback) {
        if (font->get_glyph_dsc && font->get_glyph_dsc(font, dsc, letter, letter_next)) {
            // Bitmap calls go through resolved_font, so it has to name the font that supplied the
            // glyph, not the one asked for.
            dsc->resolved_font = font;
            return true;
        }
    }
    /* Not found anywhere: an empty box of half the line height as placeholder. */
    std::memset(dsc, 0, sizeof(*dsc));
    dsc->resolved_font = first;
    dsc->is_placeholder = 1;
    dsc->adv_w = (uint16_t)LV_MAX(1, first->line_height / 2);
    dsc->box_w = dsc->adv_w;
    dsc->box_h = (uint16_t)LV_MAX(1, first->line_height - first->base_line);
    dsc->format = LV_FONT_GLYPH_FORMAT_NONE;
    return false;
}

const uint8_t *lv_font_get_glyph_bitmap(const lv_font_glyph_dsc_t *dsc)
{
    if (!dsc || !dsc->resolved_font || dsc->is_placeholder || !dsc->resolved_font->get_glyph_bitmap)
        return nullptr;
    return dsc->resolved_font->get_glyph_bitmap(dsc);
}

uint16_t lv_font_get_glyph_width(const lv_font_t *font, uint32_t letter, uint32_t letter_next)
{
    lv_font_glyph_dsc_t g;
    // The result can be ignored: when no font has the letter, the placeholder's advance is already
    // in g.
    lv_font_get_glyph_dsc(font, &g, letter, letter_next);
    return g.adv_w;
}

int32_t lv_font_get_line_height(const lv_font_t *font)
{
    return font ? font->line_height : lv_font_get_default()->line_height;
}

const lv_font_t *lv_font_get_default(void)
{
    return &lv_font_montserrat_14;
}

bool lv_font_is_builtin(const lv_font_t *font)
{
    return builtin_slot(font) >= 0;
}

const lv_font_t *lv_font_get_builtin(int32_t size)
{
    switch (size) {
    case 20:
        return &lv_font_montserrat_20;
    case 24:
        return &lv_font_montserrat_24;
    case 26:
        return &lv_font_montserrat_26;
    default:
        return &lv_font_montserrat_14;
    }
}

/* ---- run-time TrueType fonts ---- */

lv_font_t *lv_tiny_ttf_create_data_ex(const void *data, size_t data_size, int32_t font_size, lv_font_kerning_t kerning,
                                      size_t cache_size)
{
    // The data is not copied. FreeType reads it in place while the face is open, so the caller
    // must keep it unchanged until the font is destroyed.
    if (!data || data_size < 12 || data_size > 0x7FFFFFFF || font_size <= 0 || font_size > 1000)
        return nullptr;
    FT_Library lib = ft_library();
    if (!lib)
        return nullptr;
    // Until the release at the end, the unique pointers own the engine and the font, so each early
    // return also closes the face.
    auto e = std::unique_ptr<Engine>(new (std::nothrow) Engine);
    if (!e)
        return nullptr;
    if (FT_New_Memory_Face(lib, (const FT_Byte *)data, (FT_Long)data_size, 0, &e->face) != 0) {
        e->face = nullptr;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(e->face) || !set_ttf_size(e->face, font_size))
        return nullptr;
    e->px = font_size;
    e->kerning = kerning == LV_FONT_KERNING_NORMAL;
    // A run-time font thus always has a limit, 256 glyphs when the caller passes 0.
    e->cache_cap = cache_size ? cache_size : 256;
    auto font = std::unique_ptr<lv_font_t>(new (std::nothrow) lv_font_t());
    if (!font)
        return nullptr;
    font->get_glyph_dsc = engine_get_glyph_dsc;
    font->get_glyph_bitmap = engine_get_glyph_bitmap;
    face_metrics(e->face, &font->line_height, &font->base_line);
    if (font->line_height <= 0)
        return nullptr;
    // Scales font units to pixels, truncating toward zero: -100 at size 20 with 1000 units per em
    // gives -2. LV_MAX avoids a division by zero.
    font->underline_position =
        (int8_t)LV_CLAMP(-127, e->face->underline_position * font_size / LV_MAX(1, (int)e->face->units_per_EM), 127);
    // At least one pixel, so the underline does not vanish at small sizes.
    font->underline_thickness =
        (int8_t)LV_CLAMP(1, e->face->underline_thickness * font_size / LV_MAX(1, (int)e->face->units_per_EM), 127);
    font->kerning = (uint8_t)kerning;
    font->dsc = e.get();
    e->font = font.get();
    {
        // Registered once complete, so resize and destroy never meet a half-built font.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_live_ttf.insert(font.get());
    }
    // From here the font is held by plain pointers, with the engine reached through font->dsc,
    // until lv_tiny_ttf_destroy takes both back.
    e.release();
    return font.release();
}

lv_font_t *lv_tiny_ttf_create_data(const void *data, size_t data_size, int32_t font_size)
{
    return lv_tiny_ttf_create_data_ex(data, data_size, font_size, LV_FONT_KERNING_NORMAL, 0);
}

lv_font_t *lv_tiny_ttf_create_file_ex(const char *path, int32_t font_size, lv_font_kerning_t kerning, size_t cache_size)
{
    char real[4096];
    if (!path || !lv_fs_path_resolve(path, real, sizeof(real)))
        return nullptr;
    std::vector<uint8_t> bytes;
    const lv_fs_read_res_t res = lv_fs_read_file(real, LV_FS_READ_MAX_SIZE, false, bytes);
    if (res != LV_FS_READ_OK) {
        LV_LOG_WARN("font %s: %s", path, lv_fs_read_res_text(res));
        return nullptr;
    }
    lv_font_t *font = lv_tiny_ttf_create_data_ex(bytes.data(), bytes.size(), font_size, kerning, cache_size);
    if (!font)
        return nullptr;
    /* The face reads the bytes where they are: moving the vector keeps its buffer. */
    engine_of(font)->owned = std::move(bytes);
    return font;
}

lv_font_t *lv_tiny_ttf_create_file(const char *path, int32_t font_size)
{
    return lv_tiny_ttf_create_file_ex(path, font_size, LV_FONT_KERNING_NORMAL, 0);
}

// Does nothing for a size outside 1 to 1000, a built-in font or a destroyed one. If FreeType
// refuses the size, the cached glyphs and metrics stay as they were.
void lv_tiny_ttf_set_size(lv_font_t *font, int32_t font_size)
{
    if (!font || font_size <= 0 || font_size > 1000)
        return;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_live_ttf.count(font))
            return;
    }
    Engine *e = engine_of(font);
    if (!set_ttf_size(e->face, font_size))
        return;
    // Frees bitmaps and surfaces of the old size, so pointers and descriptors obtained earlier
    // must be fetched again.
    e->clear_glyphs();
    e->px = font_size;
    face_metrics(e->face, &font->line_height, &font->base_line);
}

void lv_tiny_ttf_destroy(lv_font_t *font)
{
    if (!font)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    // The erase succeeds once per font, which makes a second destroy harmless.
    if (!g_live_ttf.erase(font))
        return; /* a built-in, a zombie or not ours */
    Engine *e = engine_of(font);
    e->clear_glyphs();
    e->gid_of.clear();
    // The face must be closed before `owned` is emptied, since it may read from those bytes.
    if (e->face)
        FT_Done_Face(e->face);
    // Keeps ~Engine from closing the same face a second time.
    e->face = nullptr;
    e->owned.clear();
    e->owned.shrink_to_fit();
    e->zombie = true;
    /* Widgets may still point at the font: keep it as a valid object that draws with the nearest
     * built-in size, and keep it reachable for the life of the process. */
    if (!font->fallback) {
        static const int32_t sizes[4] = {14, 20, 24, 26};
        int32_t best = 14;
        // The strict comparison keeps the earlier size on a tie: for 22, both 20 and 24 are 2 away
        // and 20 stays.
        for (int32_t s : sizes)
            if (LV_ABS(s - e->px) < LV_ABS(best - e->px))
                best = s;
        // A fallback set by the caller is left in place; this one is chosen only when there was
        // none.
        font->fallback = lv_font_get_builtin(best);
    }
    // The engine is kept with the font because font->dsc still points to it and its zombie flag is
    // read on later lookups.
    g_zombies.emplace_back(font);
    g_zombie_engines.emplace_back(e);
}

bool lv_tiny_ttf_is_destroyed(const lv_font_t *font)
{
    // The callback check comes before engine_of, so dsc is read as an Engine only for fonts made
    // here.
    if (!font || lv_font_is_builtin(font) || font->get_glyph_dsc != engine_get_glyph_dsc)
        return false;
    return engine_of(font)->zombie;
}

} // extern "C"
