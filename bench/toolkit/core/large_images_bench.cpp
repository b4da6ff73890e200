// Two large pictures (2600 x 2600 PNGs, each within the decode budget, together past the image
// cache's limit) shown side by side at 800x480: a full redraw, and how many decodes it costs.
#include <benchmark/benchmark.h>

#include <lodepng.h>

#include "lvgl.h"
#include "src/test/lv_test_display.h"

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Writes two opaque PNGs into a fresh temporary directory, shows them side by side in two image
// objects and times forced redraws of the whole screen. One refresh runs before the loop, so the
// first decodes are neither timed nor counted. The picture files stay on disk until LVGL is shut
// down, because a redraw may have to decode them again.
std::string writePicture(const std::string &dir, const char *name, unsigned char r, unsigned char g)
{
    const unsigned side = 2600;
    std::vector<unsigned char> px(size_t(side) * side * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        // Blue follows the pixel index modulo 251. Since 2600 = 10 * 251 + 90, a row starts 90
        // steps further on than the row above it.
        px[i + 2] = static_cast<unsigned char>(i / 4 % 251);
        px[i + 3] = 255;
    }
    const std::string file = dir + "/" + name;
    if (lodepng_encode32_file(file.c_str(), px.data(), side, side) != 0)
        std::abort();
    return file;
}

void BM_TwoLargeImagesRedraw(benchmark::State &state)
{
    char dir[] = "/tmp/large_images_bench.XXXXXX";
    if (!mkdtemp(dir))
        std::abort();
    const std::string a = writePicture(dir, "a.png", 200, 40);
    const std::string b = writePicture(dir, "b.png", 40, 200);

    lv_init();
    lv_display_t *disp = lv_test_display_create(800, 480, LV_COLOR_FORMAT_RGB565);
    lv_obj_t *scr = lv_screen_active();
    const std::string *files[] = {&a, &b};
    for (int i = 0; i < 2; i++) {
        lv_obj_t *img = lv_image_create(scr);
        lv_obj_set_pos(img, i * 400, 0);
        lv_obj_set_size(img, 400, 480);
        lv_image_set_src(img, ("A:" + *files[i]).c_str());
    }
    lv_refr_now(disp);

    const uint32_t before = lv_image_cache_get_decode_count();
    for (auto _ : state) {
        // Without this nothing would be marked as changed and the refresh would have no work.
        lv_obj_invalidate(scr);
        lv_refr_now(disp);
    }
    state.counters["decodes_per_redraw"] =
        benchmark::Counter(double(lv_image_cache_get_decode_count() - before) / double(state.iterations()));
    lv_deinit();
    unlink(a.c_str());
    unlink(b.c_str());
    rmdir(dir);
}
BENCHMARK(BM_TwoLargeImagesRedraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
