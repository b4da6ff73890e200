// Feeds arbitrary bytes to the toolkit's image readers as an image file and as GIF bytes: the
// header check that sizes an image widget, the decoder behind every drawn image (PNG, BMP, the
// first GIF frame) and the GIF widget, which reads every frame. Each must refuse what it cannot
// use and stay within the decode budget, whatever a project's image file holds.
#include "lvgl.h"
#include "src/image/lv_image.h"
#include "src/test/lv_test_display.h"
#include "src/widgets/gif/lv_gif.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace
{

struct Toolkit {
    int fd = -1;
    char path[64] = "";
    lv_obj_t *gif = nullptr;
    Toolkit()
    {
        lv_init();
        lv_test_display_create(320, 240, LV_COLOR_FORMAT_ARGB8888);
        // Every input is a new file under the same name: nothing may come from the cache.
        lv_image_cache_set_size(0);
        gif = lv_gif_create(lv_screen_active());
        // The image file lives in memory; the readers open it by path as they open any file.
        fd = memfd_create("fuzz_image", 0);
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Toolkit tk;
    if (tk.fd < 0 || ftruncate(tk.fd, 0) != 0 || pwrite(tk.fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;

    lv_image_header_t header;
    (void)lv_image_decoder_get_info(tk.path, &header);
    if (const lv_image_decoded_t *img = lv_image_decoded_get(tk.path))
        lv_image_decoded_release(img);

    lv_image_dsc_t dsc{};
    dsc.header.magic = LV_IMAGE_HEADER_MAGIC;
    dsc.data = data;
    dsc.data_size = static_cast<uint32_t>(size);
    lv_gif_set_src(tk.gif, &dsc);
    // Play the frames read: disposal and painting see the file's own offsets and sizes.
    for (uint32_t i = 0; i < lv_gif_get_frame_count(tk.gif) && i < 8; ++i)
        lv_test_fast_forward(1000);
    return 0;
}
