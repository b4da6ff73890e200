/**
 * @file lv_init.h
 * Start and stop the toolkit.
 */
#ifndef LV_INIT_H
#define LV_INIT_H

#include "misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Initialise the toolkit; further calls do nothing until lv_deinit. */
void lv_init(void);
/** Delete every display, object, timer and animation and forget the state (lv_init may follow). */
void lv_deinit(void);
bool lv_is_initialized(void);

#ifdef __cplusplus
}
#endif

#endif /* LV_INIT_H */
