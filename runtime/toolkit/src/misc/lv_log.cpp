/**
 * @file lv_log.cpp
 * Log lines at levels, to a registered callback or to standard error.
 */
#include "lv_log.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace
{
lv_log_print_g_cb_t g_print_cb = nullptr;
lv_log_level_t g_level = LV_LOG_LEVEL_WARN;
// Indexed by level, so the order must follow the LV_LOG_LEVEL_* values.
const char *const k_level_names[] = {"Trace", "Info", "Warn", "Error", "User"};

void emit(lv_log_level_t level, const char *buf)
{
    if (g_print_cb)
        g_print_cb(level, buf);
    else {
        fputs(buf, stderr);
        fflush(stderr);
    }
}
} // namespace

extern "C" {

void lv_log_register_print_cb(lv_log_print_g_cb_t print_cb)
{
    g_print_cb = print_cb;
}

void lv_log_set_level(lv_log_level_t level)
{
    g_level = level;
}

lv_log_level_t lv_log_get_level(void)
{
    return g_level;
}

// Text beyond 511 characters is cut off, and no newline is added.
void lv_log(const char *format, ...)
{
    if (!format)
        return;
    char buf[512];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    emit(LV_LOG_LEVEL_USER, buf);
}

void lv_log_add(lv_log_level_t level, const char *file, int line, const char *func, const char *format, ...)
{
    // Also keeps level within 0 to 4 for the k_level_names lookup. With g_level at
    // LV_LOG_LEVEL_NONE (5), every level is below it and nothing is printed.
    if (level < g_level || level >= LV_LOG_LEVEL_NONE || level < 0 || !format)
        return;
    char msg[448];
    va_list ap;
    va_start(ap, format);
    vsnprintf(msg, sizeof msg, format, ap);
    va_end(ap);
    // Keeps the part after the last slash: "src/misc/a.cpp" becomes "a.cpp". A path without a
    // slash is used whole, and a null one shows as "?".
    const char *base = file ? strrchr(file, '/') : nullptr;
    base = base ? base + 1 : (file ? file : "?");
    char buf[640];
    snprintf(buf, sizeof buf, "[%s] %s: %s \t(in %s line #%d)\n", k_level_names[level], func ? func : "?", msg, base,
             line);
    emit(level, buf);
}

} /* extern "C" */
