# The runtime library: the Lua module (lua/) and the device and simulator entry (hmi/) over the toolkit, built as libBrindleHmi.so (device) and
# libBrindle.so (desktop). Every binding unit is a library target listed in BRINDLE_BINDING_LIBS
# (object libraries give their objects, static ones are linked whole), so a new binding unit only
# appends its target to the list before the two shared libraries are defined.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::LUA)
  pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)
endif()

# The lvgl.sqlite sub-table (a static library, so its tests can link it without the module).
find_package(SQLite3 REQUIRED)

add_library(brindle_lua_sqlite STATIC ${CMAKE_CURRENT_LIST_DIR}/lua/lvgl_lua_sqlite.cpp)
target_include_directories(brindle_lua_sqlite PUBLIC ${CMAKE_CURRENT_LIST_DIR}/lua)
target_link_libraries(brindle_lua_sqlite PUBLIC PkgConfig::LUA SQLite::SQLite3)

# The data client (WebSocket channel and gateway queries) on the network layer; static, linked
# whole into the shared libraries.
if(NOT TARGET PkgConfig::BRINDLE_CJSON)
  pkg_check_modules(BRINDLE_CJSON REQUIRED IMPORTED_TARGET libcjson)
endif()
add_library(brindle_lua_network STATIC ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_lua_network.cpp)
target_include_directories(brindle_lua_network PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/lua)
# The toolkit comes with the shared libraries (linked whole there), so only its headers here.
target_include_directories(brindle_lua_network PRIVATE
  $<TARGET_PROPERTY:brindle_toolkit,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(brindle_lua_network PUBLIC brindle_net PkgConfig::LUA PkgConfig::BRINDLE_CJSON)
set_target_properties(brindle_lua_network PROPERTIES
  C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# The units of the `lvgl` module, one per binding file; the module's loader names each of them, so
# a unit missing here fails the link. Linking brindle_lua_bindings gives the whole module.
add_library(brindle_lua_bindings OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_lua_runtime.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_lua_bindings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_obj_lua_bindings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_timer_anim_lua_bindings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_widget_extra_lua_bindings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_chart_lua_bindings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_slider_lua_bindings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_textarea_lua_bindings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_pipe_lua_bindings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_keyboard_lua_bindings.cpp)
target_include_directories(brindle_lua_bindings PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/lua)
# The web mirror's unit (its provider is in the module's list) comes with brindle_webmirror.
target_link_libraries(brindle_lua_bindings PUBLIC brindle_toolkit PkgConfig::LUA brindle_lua_sqlite brindle_lua_network
  brindle_webmirror)
set_target_properties(brindle_lua_bindings PROPERTIES
  C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

list(APPEND BRINDLE_BINDING_LIBS brindle_lua_bindings brindle_lua_sqlite brindle_lua_network)

# The device entry, in both libraries.
add_library(brindle_hmi_entry OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/hmi/lvgl_hmi.cpp)
target_include_directories(brindle_hmi_entry PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/hmi)
target_link_libraries(brindle_hmi_entry PUBLIC brindle_lua_bindings)
set_target_properties(brindle_hmi_entry PROPERTIES
  C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
list(APPEND BRINDLE_BINDING_LIBS brindle_hmi_entry)

# Offscreen widget rendering for the designer's previews (JSON properties through cJSON). A static
# library, so the shared libraries pick up its cJSON link; it takes the bindings' headers
# without linking them a second time.
add_library(brindle_offscreen_render STATIC ${CMAKE_CURRENT_SOURCE_DIR}/lua/lvgl_offscreen_render.cpp)
target_include_directories(brindle_offscreen_render PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/lua
  $<TARGET_PROPERTY:brindle_lua_bindings,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(brindle_offscreen_render PUBLIC PkgConfig::BRINDLE_CJSON)
set_target_properties(brindle_offscreen_render PROPERTIES
  C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
list(APPEND BRINDLE_BINDING_LIBS brindle_offscreen_render)

# The web mirror with its Lua functions (the password check comes with it).
list(APPEND BRINDLE_BINDING_LIBS brindle_webmirror)

# Only the C API marked for export leaves the shared libraries; the toolkit stays inside.
function(brindle_add_runtime_library name)
  set(_objects)
  set(_archives brindle_toolkit)
  foreach(lib ${BRINDLE_BINDING_LIBS})
    get_target_property(_type ${lib} TYPE)
    if(_type STREQUAL "OBJECT_LIBRARY")
      list(APPEND _objects $<TARGET_OBJECTS:${lib}>)
    else()
      list(APPEND _archives ${lib})
    endif()
  endforeach()
  add_library(${name} SHARED ${_objects})
  set_target_properties(${name} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINKER_LANGUAGE CXX)
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_archives}>" PkgConfig::LUA)
  target_link_options(${name} PRIVATE "LINKER:--exclude-libs,libbrindle_toolkit.a:libbrindle_net.a" "LINKER:--no-undefined")
endfunction()

brindle_add_runtime_library(BrindleHmi)
brindle_add_runtime_library(Brindle)

# The simulator entry lives in the desktop library only.
add_library(brindle_simulator_entry OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/hmi/lvgl_simulator.cpp)
target_include_directories(brindle_simulator_entry PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/hmi)
target_link_libraries(brindle_simulator_entry PUBLIC brindle_lua_bindings)
set_target_properties(brindle_simulator_entry PROPERTIES
  C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_sources(Brindle PRIVATE $<TARGET_OBJECTS:brindle_simulator_entry>)
