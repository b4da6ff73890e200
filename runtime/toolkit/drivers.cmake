# Device and desktop drivers of the toolkit: DRM/KMS display (libdrm), evdev input, SDL2 window.
pkg_check_modules(TOOLKIT_DRIVER_DEPS REQUIRED IMPORTED_TARGET libdrm sdl2)
target_link_libraries(brindle_toolkit PUBLIC PkgConfig::TOOLKIT_DRIVER_DEPS)
