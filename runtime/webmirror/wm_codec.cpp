/* The null encoder: no hardware JPEG here, every answer says so. */
#include "wm_codec.h"

#include <stddef.h>

// Keeps no state and allocates nothing: outputs are cleared before a failure code is returned, so
// callers never see a stale pointer or length.
extern "C" int wm_codec_available(void)
{
    return 0;
}

extern "C" int wm_codec_init(int *handle_out, int, int)
{
    // Handle 0 is what the adapters in wm_emit.cpp take as no codec.
    if (handle_out)
        *handle_out = 0;
    return -1;
}

extern "C" int wm_codec_prepare_rect(int, const uint16_t *, int, int, int *rect_out)
{
    if (rect_out)
        *rect_out = 0;
    return -1;
}

extern "C" void wm_codec_release_rect(int, int) {}

extern "C" int wm_codec_encode_tier(int, int tier, int, void **out, uint32_t *out_len)
{
    if (out)
        *out = nullptr;
    if (out_len)
        *out_len = 0;
    // Tier 2 gives -1, an ordinary failure; tier 0 or 4 gives -2.
    return tier >= 1 && tier <= 3 ? -1 : -2;
}

extern "C" int wm_codec_tier_available(int, int)
{
    return 0;
}

extern "C" int wm_codec_encode(int, const uint16_t *, int, int, void **out, uint32_t *out_len)
{
    if (out)
        *out = nullptr;
    if (out_len)
        *out_len = 0;
    return -1;
}

extern "C" void wm_codec_destroy(int) {}

extern "C" const char *wm_codec_name(int)
{
    return "none";
}
