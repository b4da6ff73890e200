/* Marks the web mirror's C API as exported from the runtime libraries. */
#ifndef WM_EXPORT_H
#define WM_EXPORT_H
#define WM_EXPORT __attribute__((visibility("default")))
#endif
