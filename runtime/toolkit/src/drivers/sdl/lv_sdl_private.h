/**
 * @file lv_sdl_private.h
 * Test access to what the SDL window shows.
 */
#ifndef LV_SDL_PRIVATE_H
#define LV_SDL_PRIVATE_H

#include "lv_sdl.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Colour (0xRRGGBB) of the window's pixel (x, y) as last presented; false when unavailable. */
bool lv_sdl_window_read_pixel(lv_display_t *disp, int32_t x, int32_t y, uint32_t *rgb);
/** The window's SDL_Window (NULL when it has none). */
void *lv_sdl_window_get_handle(lv_display_t *disp);
/** Poll SDL's events now (the window's timer does it every few ms). */
void lv_sdl_pump_events(void);

#ifdef __cplusplus
}
#endif

#endif /* LV_SDL_PRIVATE_H */
