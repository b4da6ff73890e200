// Feeds arbitrary bytes to the data client as messages of the SCADA gateway: the client hands each
// one to the raw-message callback of the default protocol plug-in, which reads it as JSON and sets
// the gateway variables it names. Neither may crash or raise, whatever the gateway sends.
#include "fuzz_lua_runtime.h"
#include "lvgl_lua_network.h"

#include <cstdint>

namespace
{

// The plug-in started as the runtime starts it, for three gateway variables. The fuzzer stands in
// for the link: connect only reports the attempt, and the poll timer never runs.
const char kSetup[] = R"lua(
lvgl.connect = function() return true end
-- The client reports a raising callback and goes on; here a raise is a finding.
local set_callbacks = lvgl.set_callbacks
lvgl.set_callbacks = function(status, unused, err, raw)
    return set_callbacks(status, unused, err, function(message)
        local ok, handled = pcall(raw, message)
        if not ok then
            io.stderr:write("the plug-in raised: ", tostring(handled), "\n")
            os.exit(1)
        end
        return handled
    end)
end
local plugin = require("networkplugin.fenhmi_network")
values = {}
local rt = {
    variable_list = function()
        return {
            { name = "temp", source = "gateway", externalId = "P1" },
            { name = "mode", source = "gateway", externalId = "P2" },
            { name = "level", source = "gateway", externalId = "tank.level" },
        }
    end,
    set_variable = function(name, value) values[name] = value end,
}
assert(plugin.start({ server = "127.0.0.1:1" }, rt))
)lua";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lua_State *L = fuzz_lua_state(kSetup);
    lvgl_lua_network_deliver_message(reinterpret_cast<const char *>(data), size);
    if (lua_gettop(L) != 0) {
        std::fprintf(stderr, "the message left %d values on the Lua stack\n", lua_gettop(L));
        std::abort();
    }
    fuzz_lua_settle(L);
    return 0;
}
