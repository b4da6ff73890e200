// Feeds arbitrary bytes to the web mirror as the texts its browser sessions send: a sign-in text
// ("auth:" and the typed password) goes to the mirror's password check, every other text to the
// operator of the Lua runtime folder (control requests and "pointer:" samples), whose pointer
// samples reach the mirror's virtual pointer on a test display with a button under it. Each line
// of the input is one text, from sessions 1 and 2 in turn.
#include "fuzz_lua_runtime.h"
#include "lvgl_lua_password.h"
#include "wm_input.h"

#include <cstdint>
#include <cstring>

namespace
{

wm_input_state *g_input = nullptr;

int post_input(lua_State *L)
{
    wm_input_post(g_input, static_cast<int>(luaL_checkinteger(L, 1)), static_cast<int>(luaL_checkinteger(L, 2)),
                  static_cast<int>(luaL_optinteger(L, 3, 1)));
    return 0;
}

// The mirror stands in for the server side only: sends are dropped, a grant or a denial answers
// as the mirror's dispatch does, and input goes to the real virtual pointer.
const char kSetup[] = R"lua(
local web_mirror = require("common.web_mirror")
local handlers
local mirror = {
    webmirror_send = function() end,
    webmirror_set_visible = function() end,
    webmirror_set_operator_sid = function() end,
    webmirror_grant = function(sid) handlers.on_grant(sid) end,
    webmirror_deny = function(sid) handlers.on_deny(sid) end,
    webmirror_post_input = fuzz_post_input,
    webmirror_screen = lvgl.webmirror_screen,
}
handlers = web_mirror.new_operator(mirror, { control = true, warn = function() end })
local button = lvgl.button_create(lvgl.screen_active())
button:set_size(120, 60)
function fuzz_session(text)
    handlers.on_join(1)
    handlers.on_join(2)
    local sid = 1
    for line in (text .. "\n"):gmatch("([^\n]*)\n") do
        handlers.on_text(sid, line)
        handlers.on_tick(40)
        sid = 3 - sid
    end
    handlers.on_leave(1)
    handlers.on_leave(2)
end
)lua";

// A stored password of the low iteration count older projects use, so each check stays quick.
const char kStored[] = "pbkdf2-sha256$1000$c2FsdHNhbHRzYWx0$Vfk2pxOJ4XFKRLdTjs5QUcD0L3xlVDCNB5Va2vGm5ks=";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lua_State *L = [] {
        lua_State *s = fuzz_lua_state("");
        if (wm_input_attach(&g_input, lv_display_get_default()) != 0)
            std::abort();
        lua_register(s, "fuzz_post_input", post_input);
        if (luaL_dostring(s, kSetup) != LUA_OK) {
            std::fprintf(stderr, "fuzz setup failed: %s\n", lua_tostring(s, -1));
            std::abort();
        }
        return s;
    }();
    if (size >= 5 && std::memcmp(data, "auth:", 5) == 0) {
        // The server refuses a typed password with a zero byte before it reaches the check.
        const std::string typed(reinterpret_cast<const char *>(data) + 5, size - 5);
        if (typed.find('\0') == std::string::npos)
            (void)lvgl_lua_password_check(kStored, typed.c_str());
        return 0;
    }
    std::string error;
    if (!fuzz_lua_call(L, "fuzz_session", data, size, &error)) {
        std::fprintf(stderr, "the mirror's operator raised: %s\n", error.c_str());
        std::abort();
    }
    // The toolkit reads the virtual pointer and the button sees the samples.
    lv_test_run(100);
    return 0;
}
