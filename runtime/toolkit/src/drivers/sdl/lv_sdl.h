/**
 * @file lv_sdl.h
 * A desktop window display on SDL2, with the mouse as a pointer and the keyboard as a keypad.
 */
#ifndef LV_SDL_H
#define LV_SDL_H

#include "../../indev/lv_indev.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A window whose drawing area is hor_res x ver_res showing a display of that size (RGB565, a
 *  full-screen buffer in DIRECT mode). Starts SDL's video on first use. NULL, with SDL's reason
 *  logged, when no window can be made. */
lv_display_t *lv_sdl_window_create(int32_t hor_res, int32_t ver_res);
/** Set the window's title (UTF-8). */
void lv_sdl_window_set_title(lv_display_t *disp, const char *title);
/** The mouse (left button) over the windows, as a pointer device of the first window's display. */
lv_indev_t *lv_sdl_mouse_create(void);
/** The keyboard as a keypad: arrows, Enter, Esc, Tab, Backspace, Delete, Home, End as LV_KEY_*,
 *  typed text as characters (Unicode code points). */
lv_indev_t *lv_sdl_keyboard_create(void);
/** True once the user asked to close a window or quit; the window stays until the caller ends. */
bool lv_sdl_quit_requested(void);
/** Close the windows' SDL resources and stop SDL's video (their displays draw off-screen). */
void lv_sdl_quit(void);

#ifdef __cplusplus
}
#endif

#endif /* LV_SDL_H */
