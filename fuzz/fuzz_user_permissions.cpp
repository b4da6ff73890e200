// Feeds arbitrary bytes to both readers of a project's "user_permissions.json": the designer's
// (user groups, written back unchanged) and the device's (PermissionGroup.load of the Lua runtime
// folder, then a sign-in of the file's first user, which checks the stored password form).
#include "dialogs/usergroup.h"
#include "fuzz_lua_runtime.h"
#include "fuzz_qt.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

const char kSetup[] = R"lua(
require("PermissionGroup")
function fuzz_load(path)
    local ok = PermissionGroup.load({ path })
    local group = ok and PermissionGroup.groups[1]
    local user = group and group.users[1]
    if user then
        PermissionGroup.login(user.name, "typed")
        PermissionGroup.allows(group.name)
        PermissionGroup.logout()
    end
end
)lua";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lua_State *L = fuzz_lua_state(kSetup);
    static QTemporaryDir dir;
    static const std::string path = dir.filePath(QStringLiteral("user_permissions.json")).toStdString();

    QJsonDocument doc;
    if (fuzz_json(data, size, &doc) && doc.isArray()) {
        const QList<UserGroup> groups = UserGroup::listFromJson(doc.array());
        if (UserGroup::listFromJson(UserGroup::listToJson(groups)) != groups) {
            std::fprintf(stderr, "user groups changed on a write and read\n");
            std::abort();
        }
    }

    if (!fuzz_write_file(QString::fromStdString(path), data, size))
        return 0;
    lua_settop(L, 0);
    lua_getglobal(L, "fuzz_load");
    lua_pushstring(L, path.c_str());
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
        std::fprintf(stderr, "the device's reader raised: %s\n", lua_tostring(L, -1));
        std::abort();
    }
    fuzz_lua_settle(L);
    return 0;
}
