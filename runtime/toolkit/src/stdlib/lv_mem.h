/**
 * @file lv_mem.h
 * The allocator every module of the toolkit and its users allocate through.
 */
#ifndef LV_MEM_H
#define LV_MEM_H

#include "../misc/lv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Allocate size bytes; NULL on failure. A size of 0 returns a valid, unique pointer. */
void *lv_malloc(size_t size);
/** As lv_malloc, filled with zeroes. */
void *lv_malloc_zeroed(size_t size);
void *lv_calloc(size_t num, size_t size);
/** Resize; on failure NULL is returned and the old block is kept. */
void *lv_realloc(void *data, size_t new_size);
void lv_free(void *data);
char *lv_strdup(const char *src);
void lv_memcpy(void *dst, const void *src, size_t len);
void lv_memset(void *dst, uint8_t v, size_t len);
void lv_memzero(void *dst, size_t len);
size_t lv_strlen(const char *str);
int32_t lv_strcmp(const char *s1, const char *s2);

#ifdef __cplusplus
}
#endif

#endif /* LV_MEM_H */
