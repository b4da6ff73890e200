/**
 * @file lv_mem.cpp
 * The allocator: the C library's heap.
 */
#include "lv_mem.h"

#include <stdlib.h>
#include <string.h>

extern "C" {

void *lv_malloc(size_t size)
{
    return malloc(size ? size : 1);
}

void *lv_malloc_zeroed(size_t size)
{
    return calloc(1, size ? size : 1);
}

void *lv_calloc(size_t num, size_t size)
{
    if (num == 0 || size == 0)
        return calloc(1, 1);
    return calloc(num, size);
}

void *lv_realloc(void *data, size_t new_size)
{
    return realloc(data, new_size ? new_size : 1);
}

void lv_free(void *data)
{
    free(data);
}

char *lv_strdup(const char *src)
{
    if (!src)
        return nullptr;
    size_t n = strlen(src) + 1;
    char *d = (char *)malloc(n);
    if (d)
        memcpy(d, src, n);
    return d;
}

void lv_memcpy(void *dst, const void *src, size_t len)
{
    if (len)
        memcpy(dst, src, len);
}

void lv_memset(void *dst, uint8_t v, size_t len)
{
    if (len)
        memset(dst, v, len);
}

void lv_memzero(void *dst, size_t len)
{
    if (len)
        memset(dst, 0, len);
}

size_t lv_strlen(const char *str)
{
    return str ? strlen(str) : 0;
}

int32_t lv_strcmp(const char *s1, const char *s2)
{
    return strcmp(s1 ? s1 : "", s2 ? s2 : "");
}

} /* extern "C" */
