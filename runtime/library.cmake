# Runtime bindings built as static libraries; the runtime library targets fold them in.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::BRINDLE_LUA)
  pkg_check_modules(BRINDLE_LUA REQUIRED IMPORTED_TARGET lua5.4)
endif()
find_package(SQLite3 REQUIRED)

add_library(brindle_lua_sqlite STATIC ${CMAKE_CURRENT_LIST_DIR}/lvgl_lua_sqlite.cpp)
target_include_directories(brindle_lua_sqlite PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(brindle_lua_sqlite PUBLIC PkgConfig::BRINDLE_LUA SQLite::SQLite3)
