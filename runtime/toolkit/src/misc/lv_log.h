/**
 * @file lv_log.h
 * Log messages at levels; a registered print callback receives every line at or above the level.
 */
#ifndef LV_LOG_H
#define LV_LOG_H

#include "lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int8_t lv_log_level_t;
#define LV_LOG_LEVEL_TRACE 0
#define LV_LOG_LEVEL_INFO 1
#define LV_LOG_LEVEL_WARN 2
#define LV_LOG_LEVEL_ERROR 3
#define LV_LOG_LEVEL_USER 4
#define LV_LOG_LEVEL_NONE 5

typedef void (*lv_log_print_g_cb_t)(lv_log_level_t level, const char *buf);

/** Route log lines to cb (NULL: standard error). */
void lv_log_register_print_cb(lv_log_print_g_cb_t print_cb);
/** Lowest level that is printed (default LV_LOG_LEVEL_WARN). */
void lv_log_set_level(lv_log_level_t level);
lv_log_level_t lv_log_get_level(void);
/** Print a plain text through the log's output, whatever the level. */
void lv_log(const char *format, ...);
void lv_log_add(lv_log_level_t level, const char *file, int line, const char *func, const char *format, ...);

#define LV_LOG_TRACE(...) lv_log_add(LV_LOG_LEVEL_TRACE, __FILE__, __LINE__, __func__, __VA_ARGS__)
#define LV_LOG_INFO(...) lv_log_add(LV_LOG_LEVEL_INFO, __FILE__, __LINE__, __func__, __VA_ARGS__)
#define LV_LOG_WARN(...) lv_log_add(LV_LOG_LEVEL_WARN, __FILE__, __LINE__, __func__, __VA_ARGS__)
#define LV_LOG_ERROR(...) lv_log_add(LV_LOG_LEVEL_ERROR, __FILE__, __LINE__, __func__, __VA_ARGS__)
#define LV_LOG_USER(...) lv_log_add(LV_LOG_LEVEL_USER, __FILE__, __LINE__, __func__, __VA_ARGS__)
#define LV_LOG(...) lv_log(__VA_ARGS__)

#ifdef __cplusplus
}
#endif

#endif /* LV_LOG_H */
