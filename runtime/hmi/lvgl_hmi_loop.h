/**
 * @file lvgl_hmi_loop.h
 * Pieces the device and the simulator entries share: the monotonic tick, the stop request from
 * SIGINT/SIGTERM and the sleep between timer runs.
 */
#ifndef LVGL_HMI_LOOP_H
#define LVGL_HMI_LOOP_H

#include <stdint.h>

#include <lua.h>

/** Milliseconds of the monotonic clock, wrapping at 32 bits; 0 when the clock cannot be read. */
uint32_t lvgl_hmi_tick_ms(void);
/** Sleep time after a timer run that reported next_ms until the next timer: 1..100 ms. */
uint32_t lvgl_hmi_clamp_sleep(uint32_t next_ms);
/** Install SIGINT/SIGTERM handlers that set the stop flag (cleared here) and make the Lua code
 *  running on L (may be NULL) raise "stopped by signal" at its next instruction. */
void lvgl_hmi_install_stop_handlers(lua_State *L);
/** True once SIGINT or SIGTERM arrived after the handlers were installed. */
bool lvgl_hmi_stop_requested(void);
/** Put the previous SIGINT/SIGTERM handlers back and disarm the stop hook. */
void lvgl_hmi_restore_stop_handlers(void);

#endif /* LVGL_HMI_LOOP_H */
