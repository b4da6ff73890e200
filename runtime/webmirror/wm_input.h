/* The mirror's input: a virtual pointer fed from outside (browser samples posted by scripts)
 * that latches a press so a click pressed and released between two reads is still seen, and a
 * sniffer on the local pointer devices that reports each new local press. Toolkit thread; the
 * virtual pointer's state is guarded so posts from another thread are safe too. */
#ifndef WM_INPUT_H
#define WM_INPUT_H

#include "wm_export.h"

#include "lvgl.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct wm_input_state wm_input_state;

#define WM_INPUT_MAX_LIVE 4
#define WM_INPUT_MAX_SNIFF 8
/* A posted release keeps the press visible at least this long. */
#define WM_INPUT_HOLD_MS 65

typedef int (*wm_input_press_cb)(int user, int x, int y);

WM_EXPORT int wm_input_attach(wm_input_state **out, lv_display_t *disp);
/* Frees the slot and the record; deletes the device unless the toolkit already did. */
WM_EXPORT void wm_input_detach(wm_input_state *st);
WM_EXPORT void wm_input_post(wm_input_state *st, int x, int y, int pressed);
WM_EXPORT lv_indev_t *wm_input_get_indev(wm_input_state *st);
WM_EXPORT void wm_input_peek(wm_input_state *st, lv_indev_data_t *out);
/* Number of local pointers wrapped, -1 for a null callback. */
WM_EXPORT int wm_input_local_sniff_install(wm_input_press_cb cb, int user);
WM_EXPORT int wm_input_local_sniff_uninstall(void);

#ifdef __cplusplus
}
#endif

#endif
