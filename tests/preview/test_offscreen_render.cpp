// The offscreen widget renderer run in-process on small fixture widget modules.
#include "lvgl_offscreen_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Fixture functions the widget modules call; the module itself has no style setters of its own.
int fx_fill(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    // Without a widget the function does nothing, and the colour and opacity arguments aren't
    // read.
    if (obj) {
        lv_obj_set_style_bg_color(obj, lv_color_hex(static_cast<uint32_t>(luaL_checkinteger(L, 2))), 0);
        lv_obj_set_style_bg_opa(obj, static_cast<lv_opa_t>(luaL_checkinteger(L, 3)), 0);
        // With no border and no rounded corners the fill covers the widget's whole rectangle, so a
        // test may read a corner pixel and expect the fill there.
        lv_obj_set_style_border_width(obj, 0, 0);
        lv_obj_set_style_radius(obj, 0, 0);
    }
    return 0;
}

// A timer whose callback calls back into Lua, and an endless animation on a widget: both would
// reach a closed Lua state if they outlived the call.
struct LuaTimer {
    // Borrowed, not owned: the record doesn't keep the state open, so the pointer is good only
    // until the state is closed.
    lua_State *L;
    // Registry reference that keeps the Lua function from being collected while the timer may
    // still call it.
    int ref;
};

// Fetches the function by its reference and calls it with no arguments and no results. The
// protected call keeps a Lua error from unwinding through the timer handler. Both the record and
// its state must still exist when this runs.
void fx_timer_cb(lv_timer_t *t)
{
    auto *lt = static_cast<LuaTimer *>(lv_timer_get_user_data(t));
    lua_rawgeti(lt->L, LUA_REGISTRYINDEX, lt->ref);
    lua_pcall(lt->L, 0, 0, 0);
}

// Owns the records that the timers point to through their user data. They are kept here because
// deleting a timer doesn't free its user data; TearDown frees them.
std::vector<LuaTimer *> g_lua_timers;

int fx_start_timer(lua_State *L)
{
    // Raises a Lua error for anything but a function, before a record or a timer exists.
    luaL_checktype(L, 1, LUA_TFUNCTION);
    // luaL_ref pops the value it stores, so a copy of the argument is pushed for it to take.
    lua_pushvalue(L, 1);
    auto *lt = new LuaTimer{L, luaL_ref(L, LUA_REGISTRYINDEX)};
    g_lua_timers.push_back(lt);
    lv_timer_create(fx_timer_cb, 10, lt);
    return 0;
}

// A timer handle that deletes its timer when collected, as a module's own timer records do.
int fx_owned_timer_gc(lua_State *L)
{
    // The userdata holds a pointer to the timer, hence the double pointer. The timer must still
    // exist when the handle is collected: a teardown that deleted it first and closed the state
    // afterwards would make this a second delete.
    lv_timer_delete(*static_cast<lv_timer_t **>(lua_touserdata(L, 1)));
    return 0;
}

int fx_owned_timer(lua_State *L)
{
    // The userdata is a single pointer with no user values, and Lua owns its memory.
    auto **slot = static_cast<lv_timer_t **>(lua_newuserdatauv(L, sizeof(lv_timer_t *), 0));
    *slot = lv_timer_create([](lv_timer_t *) {}, 10, nullptr);
    lua_newtable(L);
    lua_pushcfunction(L, fx_owned_timer_gc);
    // The field must be in the metatable before lua_setmetatable, because Lua marks an object for
    // finalization only if __gc is present at that moment.
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    return 1;
}

void fx_anim_exec(void *var, int32_t v)
{
    // Moves the widget at each animation step, so the widget must live as long as the animation
    // does.
    lv_obj_set_x(static_cast<lv_obj_t *>(var), v);
}

int fx_start_anim(lua_State *L)
{
    lv_obj_t *obj = check_lv_obj(L, 1);
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, obj);
    lv_anim_set_exec_cb(&a, fx_anim_exec);
    lv_anim_set_values(&a, 0, 100);
    lv_anim_set_duration(&a, 1000);
    // The animation doesn't end by itself. It runs on until something deletes it, which is what
    // the teardown test relies on.
    lv_anim_set_repeat_count(&a, LV_ANIM_REPEAT_INFINITE);
    lv_anim_start(&a);
    return 0;
}

// Passed to the renderer as its state hook; it makes the fixture functions globals of the Lua
// state it is given, where the widget modules call them by name.
void install_fixture_functions(lua_State *L)
{
    lua_register(L, "fx_fill", fx_fill);
    lua_register(L, "fx_start_timer", fx_start_timer);
    lua_register(L, "fx_start_anim", fx_start_anim);
    lua_register(L, "fx_owned_timer", fx_owned_timer);
}

// Gives each test a folder of its own and the state hook. A test writes a module with module(),
// runs it with render(), then looks at the return code, err_ and the pixels, which hold the result
// of the latest render only.
class OffscreenRender : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The name joins the run's seed and the test's name, so two tests of this fixture don't
        // share a folder.
        dir_ = fs::temp_directory_path() /
               ("offscreen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        lvgl_offscreen_set_state_hook(install_fixture_functions);
    }
    void TearDown() override
    {
        // The hook is kept outside the fixture object, so it would stay set for later tests if it
        // weren't cleared here.
        lvgl_offscreen_set_state_hook(nullptr);
        // The timers must be gone by now, since fx_timer_cb reads these records through the user
        // data.
        for (LuaTimer *t : g_lua_timers)
            delete t;
        g_lua_timers.clear();
        fs::remove_all(dir_);
    }

    // The name may contain folders, such as "lib/common/helper.lua"; the missing ones are created.
    // An existing file of that name is overwritten.
    std::string module(const std::string &name, const std::string &code)
    {
        fs::path p = dir_ / name;
        fs::create_directories(p.parent_path());
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a render reads it.
        std::ofstream(p) << code;
        return p.string();
    }

    // Runs the renderer on a fresh buffer and returns its code. A stride of 0 stands for tightly
    // packed rows of 4 * w bytes.
    int render(const std::string &path, const char *json, int w, int h, int stride = 0)
    {
        stride_ = stride ? stride : 4 * w;
        w_ = w;
        // The fill is not zero, so a picture that all_zero() accepts was really cleared by the
        // renderer. A negative height gives an empty buffer instead of a huge size.
        pixels_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(h > 0 ? h : 0), 0xAB);
        // Leaves a terminated text even if the call writes no message, because the tests print
        // err_ on failure.
        err_[0] = '\0';
        return lvgl_lua_render_widget_to_argb32(path.c_str(), json, nullptr, 16, nullptr, w, h, pixels_.data(), stride_,
                                                err_, sizeof err_);
    }

    // Reads a pixel at y * stride_ + 4 * x, so pixel(3, 2) with a stride of 48 starts at byte 108.
    // memcpy avoids an unaligned or aliased read. There is no bounds check: the position must lie
    // inside the last render's size.
    uint32_t pixel(int x, int y) const
    {
        uint32_t v;
        std::memcpy(&v, pixels_.data() + static_cast<size_t>(y) * stride_ + 4 * static_cast<size_t>(x), 4);
        return v;
    }

    // Looks at the row padding as well as the pixels. An empty buffer counts as zero.
    bool all_zero() const
    {
        for (unsigned char b : pixels_)
            if (b)
                return false;
        return true;
    }

    fs::path dir_;
    std::vector<unsigned char> pixels_;
    int stride_ = 0;
    int w_ = 0;
    char err_[1024];
};

// Walks LVGL's own list, which is shared by the whole process, so tests compare counts before and
// after and expect no fixed number.
size_t timer_count()
{
    size_t n = 0;
    for (lv_timer_t *t = lv_timer_get_next(nullptr); t; t = lv_timer_get_next(t))
        ++n;
    return n;
}

// Fails with the state it was given, serialised, so the test reads it back from the error text.
const char *kEchoModule = R"(
local M = {}
local function ser(v)
  if type(v) == 'table' then
    local parts = {}
    for k, x in pairs(v) do parts[#parts + 1] = tostring(k) .. '=' .. ser(x) end
    table.sort(parts)
    return '{' .. table.concat(parts, ',') .. '}'
  end
  return math.type(v) == 'float' and ('f' .. tostring(v)) or tostring(v)
end
function M.new(parent, state)
  error('STATE ' .. ser(state) .. ' preview=' .. tostring(__peltra_designer_preview), 0)
end
return M
)";

} // namespace

TEST_F(OffscreenRender, ArgumentChecksLeaveTheBufferUntouched)
{
    // A valid module, so a refusal below can come only from the other arguments. The last check
    // renders this same file with success.
    std::string path = module("w.lua", "return { new = function() end }");
    struct Case {
        const char *path;
        int w, h, stride;
        bool null_buf;
        int rc;
        const char *msg;
    } cases[] = {
        {nullptr, 4, 4, 16, false, 1, "lua_widget_path is empty"},
        {"", 4, 4, 16, false, 1, "lua_widget_path is empty"},
        {path.c_str(), 0, 4, 16, false, 2, "invalid output buffer or size"},
        {path.c_str(), 4, -1, 16, false, 2, "invalid output buffer or size"},
        {path.c_str(), 4, 4, 15, false, 2, "invalid output buffer or size"},
        {path.c_str(), 4, 4, 16, true, 2, "invalid output buffer or size"},
        // Sizes whose byte counts overflow 32 bits are refused before anything is allocated.
        {path.c_str(), 40000, 40000, 160000, false, 2, "invalid output buffer or size"},
        {path.c_str(), 1, 0x7fffffff, 4, false, 2, "invalid output buffer or size"},
    };
    for (const Case &c : cases) {
        // Holds exactly 4 rows of 16 bytes. The oversized cases pass this small buffer too: 40000
        // rows of 160000 bytes are 6,400,000,000, well over 32 bits, so they must be refused
        // before a write.
        std::vector<unsigned char> buf(64, 0xAB);
        char err[64] = "";
        int rc = lvgl_lua_render_widget_to_argb32(c.path, nullptr, nullptr, 16, nullptr, c.w, c.h,
                                                  c.null_buf ? nullptr : buf.data(), c.stride, err, sizeof err);
        EXPECT_EQ(rc, c.rc) << c.w << "x" << c.h << " stride " << c.stride;
        EXPECT_STREQ(err, c.msg);
        EXPECT_EQ(std::count(buf.begin(), buf.end(), 0xAB), 64);
    }
    // A short error buffer gets a truncated, terminated text; a null one or a zero size gets none.
    char small[6];
    // The output buffer is null as well, yet the code is 1 and not 2, so the path is checked
    // first. Six bytes hold five characters and the terminator.
    EXPECT_EQ(lvgl_lua_render_widget_to_argb32(nullptr, nullptr, nullptr, 0, nullptr, 1, 1, nullptr, 4, small, 6), 1);
    EXPECT_STREQ(small, "lua_w");
    // A marker that shows whether a size of 0 still lets a byte be written.
    small[0] = 'Z';
    EXPECT_EQ(lvgl_lua_render_widget_to_argb32("", nullptr, nullptr, 0, nullptr, 1, 1, nullptr, 4, small, 0), 1);
    EXPECT_EQ(small[0], 'Z');
    EXPECT_EQ(lvgl_lua_render_widget_to_argb32("", nullptr, nullptr, 0, nullptr, 1, 1, nullptr, 4, nullptr, 9), 1);
    // Exactly four bytes a pixel is enough.
    EXPECT_EQ(render(path, nullptr, 4, 4, 16), 0) << err_;
}

// The module raises its state as an error, so err_ shows what the renderer passed in. In the first
// row, x 50 and width 3 from the JSON give way to 0 and 5, and the null member is absent. JSON
// numbers arrive as floats (16 becomes f16.0), while position and size are integers. An array at
// the top level, broken text, an empty string and null all leave just position and size.
TEST_F(OffscreenRender, StateTakesJsonMembersThenPlacementAndSize)
{
    std::string path = module("echo.lua", kEchoModule);
    struct Case {
        const char *json;
        const char *state;
    } cases[] = {
        {R"({"text":"A","x":50,"width":3,"n":16,"b":false,"nil":null,"list":[1,"two",true],"o":{"k":"v"}})",
         "STATE {b=false,height=7,list={1=f1.0,2=two,3=true},n=f16.0,o={k=v},text=A,width=5,x=0,y=0} preview=true"},
        {"[1,2,3]", "STATE {height=7,width=5,x=0,y=0} preview=true"},
        {"{not json", "STATE {height=7,width=5,x=0,y=0} preview=true"},
        {"", "STATE {height=7,width=5,x=0,y=0} preview=true"},
        {nullptr, "STATE {height=7,width=5,x=0,y=0} preview=true"},
    };
    for (const Case &c : cases) {
        // Code 9 is the expected outcome here, since the module always raises its error in new.
        EXPECT_EQ(render(path, c.json, 5, 7), 9);
        EXPECT_STREQ(err_, c.state) << (c.json ? c.json : "(null)");
        EXPECT_TRUE(all_zero());
    }
}

TEST_F(OffscreenRender, HalfTransparentPixelsComeBackStraight)
{
    std::string path = module("fill.lua", R"(
        return { new = function(parent, state)
            local o = lvgl.obj_create(parent)
            o:set_pos(2, 1)
            o:set_size(4, 3)
            fx_fill(o, 0xFF8000, 128)
            return { obj = o, destroy = function(self) self.obj:delete() end }
        end })");
    // The stride of 48 is 40 bytes of pixels and 8 of padding for a width of 10.
    ASSERT_EQ(render(path, "{}", 10, 6, 48), 0) << err_;
    // The widget covers x 2 to 5 and y 1 to 3, so this pixel lies inside it. Red tells the two
    // formats apart: at an opacity of 128 a premultiplied value would be near 128, a straight one
    // stays near 255.
    uint32_t in = pixel(3, 2);
    EXPECT_NEAR(static_cast<int>(in >> 24), 128, 2);
    EXPECT_NEAR(static_cast<int>((in >> 16) & 0xFF), 0xFF, 2); // unpremultiplied colour
    EXPECT_NEAR(static_cast<int>((in >> 8) & 0xFF), 0x80, 2);
    EXPECT_NEAR(static_cast<int>(in & 0xFF), 0x00, 2);
    EXPECT_EQ(pixel(0, 0), 0u); // the screen is a transparent ground at the origin
    // The last pixel of the picture, then the one just left of the widget, and then the widget's
    // own top left corner, which pins the position exactly.
    EXPECT_EQ(pixel(9, 5), 0u);
    EXPECT_EQ(pixel(1, 1), 0u);
    EXPECT_NE(pixel(2, 1), 0u);
    // The padding beyond 4 x width of every row stays cleared.
    for (int y = 0; y < 6; ++y)
        for (int b = 40; b < 48; ++b)
            EXPECT_EQ(pixels_[static_cast<size_t>(y) * 48 + b], 0);
}

// The code tells the stage: 6 for loading or running the file, 7 for a result that is no table, 8
// for a missing new, 9 for an error raised in new. An error value that is a table without a text
// form is reported as "unknown error".
TEST_F(OffscreenRender, ModuleFailuresGiveTheirCodesAndAClearedPicture)
{
    struct Case {
        const char *file;
        const char *code;
        int rc;
        const char *msg_part;
    } cases[] = {
        {"syntax.lua", "return {", 6, "syntax.lua:1:"},
        {"raises.lua", "error('boom at load')", 6, "boom at load"},
        {"raises_table.lua", "error({})", 6, "unknown error"},
        {"number.lua", "return 42", 7, "Lua widget module did not return a table"},
        {"nothing.lua", "local x = 1", 7, "Lua widget module did not return a table"},
        {"no_new.lua", "return { create = function() end }", 8, "Lua widget module has no new(parent, state) function"},
        {"new_raises.lua", "return { new = function() error('bad state', 0) end }", 9, "bad state"},
        {"new_raises_obj.lua", "return { new = function() error(setmetatable({}, {})) end }", 9, "unknown error"},
    };
    for (const Case &c : cases) {
        std::string path = module(c.file, c.code);
        EXPECT_EQ(render(path, nullptr, 8, 8), c.rc) << c.file;
        EXPECT_NE(std::string(err_).find(c.msg_part), std::string::npos) << c.file << ": " << err_;
        // render() starts from 0xAB bytes, so this shows that a failed call clears the picture
        // too.
        EXPECT_TRUE(all_zero()) << c.file;
    }
    // A file that doesn't exist shares code 6 with one that fails to load.
    EXPECT_EQ(render((dir_ / "missing.lua").string(), nullptr, 8, 8), 6);
    EXPECT_NE(std::string(err_).find("missing.lua"), std::string::npos) << err_;
    // An error in destroy does not change the result.
    std::string path =
        module("bad_destroy.lua", "return { new = function(p) return { destroy = function() error('x') end } end }");
    EXPECT_EQ(render(path, nullptr, 8, 8), 0) << err_;
}

// The designer waits for the preview: a module that never returns or ends the process must not
// take the designer with it.
TEST_F(OffscreenRender, ModulesThatHangOrExitAreStopped)
{
    // Set once for all the rows below, so each endless loop costs about a fifth of a second.
    lvgl_offscreen_set_deadline_ms(200);
    // Running out of time gives 10 at every stage, even in destroy, whose ordinary errors don't
    // change the result. The row with pcall catches errors inside its own loop, so the stop has to
    // get past a module that swallows them. os.exit is an ordinary Lua error instead and takes the
    // code of its stage: 6 at load, 9 in new.
    struct Case {
        const char *file;
        const char *code;
        int rc;
        const char *msg_part;
    } cases[] = {
        {"loops_at_load.lua", "while true do end", 10, "widget preview exceeded its time limit"},
        {"loops_in_new.lua", "return { new = function() while true do end end }", 10,
         "widget preview exceeded its time limit"},
        {"catches_and_loops.lua",
         "return { new = function() while true do pcall(function() while true do end end) end end }", 10,
         "widget preview exceeded its time limit"},
        {"loops_in_destroy.lua",
         "return { new = function() return { destroy = function() while true do end end } end }", 10,
         "widget preview exceeded its time limit"},
        {"exits_at_load.lua", "os.exit(3)", 6, "os.exit is not available in a widget preview"},
        {"exits_in_new.lua", "return { new = function() os.exit(true, true) end }", 9,
         "os.exit is not available in a widget preview"},
    };
    for (const Case &c : cases) {
        std::string path = module(c.file, c.code);
        EXPECT_EQ(render(path, nullptr, 8, 8), c.rc) << c.file;
        EXPECT_NE(std::string(err_).find(c.msg_part), std::string::npos) << c.file << ": " << err_;
    }
    // The next call gets its full time again.
    std::string ok = module("ok_after.lua", "return { new = function(p) return lvgl.obj_create(p) end }");
    // Follows several calls that used up their limit, so a deadline carried over from them would
    // stop this one.
    EXPECT_EQ(render(ok, nullptr, 8, 8), 0) << err_;
    // Otherwise the 200 ms would stay in force for tests that run later in the same process.
    lvgl_offscreen_set_deadline_ms(0);
}

TEST_F(OffscreenRender, TimersAnimationsAndHandlersDoNotOutliveTheCall)
{
    // The handle in the global "owned" stays reachable until the state closes, so its timer is
    // deleted during the teardown itself. The timer and animation started in destroy begin after
    // the drawing, which a cleanup placed before destroy would miss.
    std::string path = module("busy.lua", R"(
        fired = 0
        return { new = function(parent, state)
            local o = lvgl.obj_create(parent)
            fx_start_timer(function() fired = fired + 1 end)
            fx_start_anim(o)
            owned = fx_owned_timer()
            o:add_event_cb(function() fired = fired + 1 end, lvgl.EVENT_CLICKED)
            return { obj = o, destroy = function(self)
                -- started after the draw: nothing stops these but the teardown
                fx_start_timer(function() fired = fired + 1 end)
                fx_start_anim(self.obj)
            end }
        end })");
    // A first call leaves the toolkit's own process-wide timers in place.
    ASSERT_EQ(render(path, nullptr, 16, 16), 0) << err_;
    // Taken after the first call, so timers that the toolkit creates once aren't counted as leaks.
    const size_t timers = timer_count();
    // Repeated calls show whether something is left behind by each one, not just by the first.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(render(path, nullptr, 16, 16), 0) << err_;
        EXPECT_EQ(timer_count(), timers);
        EXPECT_EQ(lv_anim_count_running(), 0u);
    }
    // Running the timers now must reach no closed Lua state (ASan reports it when it does).
    lv_timer_handler();
    // Failures tear down just as well.
    std::string failing = module("busy_fail.lua", R"(
        return { new = function(parent)
            fx_start_timer(function() end)
            fx_start_anim(lvgl.obj_create(parent))
            error('after starting', 0)
        end })");
    // The error comes after a timer and an animation were started, so this covers the cleanup on
    // the failure path.
    EXPECT_EQ(render(failing, nullptr, 16, 16), 9);
    EXPECT_EQ(timer_count(), timers);
    EXPECT_EQ(lv_anim_count_running(), 0u);
}

TEST_F(OffscreenRender, ModulePathsSplitIntoFolderAndLibraryRoot)
{
    // The root is the folder above one named exactly "widgets": "/opt/lua/widgets/basic" gives
    // "/opt/lua", while "mywidgets" doesn't count. Where no such folder is found, or nothing
    // stands before it as in "widgets/basic", the root equals the module's folder. Backslashes
    // separate as slashes do, and a bare file name gives ".".
    struct Case {
        const char *path, *dir, *root;
    } cases[] = {
        {"C:\\lib\\widgets\\gauge\\init.lua", "C:\\lib\\widgets\\gauge", "C:\\lib"},
        {"gauge.lua", ".", "."},
        {"/opt/lua/widgets/basic/w.lua", "/opt/lua/widgets/basic", "/opt/lua"},
        {"widgets/basic/w.lua", "widgets/basic", "widgets/basic"},
        {"/opt/mywidgets/w.lua", "/opt/mywidgets", "/opt/mywidgets"},
        {"/w.lua", "/", "/"},
    };
    for (const Case &c : cases) {
        // The function hands over two allocated strings that the caller owns, hence the std::free
        // calls below.
        char *dir = nullptr, *root = nullptr;
        lvgl_offscreen_split_module_path(c.path, &dir, &root);
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(root, c.root) << c.path;
        std::free(dir);
        std::free(root);
    }
    // The module's own folder and the library's common folder are on the search path.
    module("lib/common/helper.lua", "return { answer = 41 }");
    module("lib/widgets/sub/local_part.lua", "return 1");
    // The module lies in lib/widgets/sub, so the root is lib: helper comes from lib/common and
    // local_part from the module's own folder. Both values are integers, so 41 + 1 reads "42" and
    // not "42.0".
    std::string path = module("lib/widgets/sub/w.lua", R"(
        local h = require('helper'); local p = require('local_part')
        return { new = function() error('got ' .. (h.answer + p), 0) end })");
    EXPECT_EQ(render(path, nullptr, 4, 4), 9);
    EXPECT_STREQ(err_, "got 42");
}

// The shipped widget types in preview leave no timer behind (a clock, a flow animation ...),
// since nothing would ever run or delete it.
TEST_F(OffscreenRender, ShippedWidgetsLeaveNoTimers)
{
    // Shipped modules must work without the fixture functions that SetUp installed.
    lvgl_offscreen_set_state_hook(nullptr);
    std::vector<std::string> files;
    for (const auto &e : fs::recursive_directory_iterator(TARN_LUA_SOURCE_DIR "/widgets"))
        if (e.is_regular_file() && e.path().extension() == ".lua")
            files.push_back(e.path().string());
    // Directory iteration has no fixed order; sorting makes each run render the files in the same
    // sequence.
    std::sort(files.begin(), files.end());
    // Keeps the test from passing without rendering anything when the folder is empty or nearly
    // so.
    ASSERT_GT(files.size(), 5u);
    const size_t before = timer_count();
    for (const std::string &f : files) {
        EXPECT_EQ(render(f, nullptr, 200, 120), 0) << f << ": " << err_;
        EXPECT_EQ(timer_count(), before) << f;
    }
}
