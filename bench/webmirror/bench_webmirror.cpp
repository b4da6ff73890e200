// Per-frame costs of the web mirror on a whole 800x480 screen. WM_BENCH_FRAME=file.ppm (P6, 800x480,
// e.g. PANEL_DUMP of panel_bench) benchmarks that picture; without it a synthetic panel-like frame
// (gradient background, flat cards, some noise) is used.

#include "wm_frame.h"
#include "wm_ring.h"

#include "lvgl.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace
{

// Times packing, unpacking and snapshotting one 800x480 RGB565 screen. The picture is built on
// first use, from the file named in the environment or else generated, and all benchmarks share
// it, so their times and sizes refer to the same pixels. The two compressors report the packed
// size next to the time, as speed alone would not tell which is the better choice.
constexpr int W = 800, H = 480;

uint16_t rgb565(int r, int g, int b)
{
    // Drops the low bits of each channel: (240, 240, 245) becomes 30, 60, 30, packed as 0xF79E.
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Leaves the output untouched on any failure, so the caller can go on to fill it with the
// generated picture.
bool read_ppm(const char *path, std::vector<uint16_t> *out)
{
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    int w = 0, h = 0, maxv = 0;
    // One whitespace byte separates the header from the pixels, and fgetc takes exactly that one.
    // Skipping more could swallow pixel data that looks like a blank. A header with comment lines
    // is refused.
    const bool ok = std::fscanf(f, "P6 %d %d %d", &w, &h, &maxv) == 3 && w == W && h == H && maxv == 255 &&
                    std::fgetc(f) != EOF;
    std::vector<unsigned char> rgb(static_cast<size_t>(W) * H * 3);
    const bool read = ok && std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
    std::fclose(f);
    if (!read)
        return false;
    out->resize(static_cast<size_t>(W) * H);
    for (size_t i = 0; i < out->size(); ++i)
        (*out)[i] = rgb565(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return true;
}

const std::vector<uint16_t> &frame()
{
    static std::vector<uint16_t> px = [] {
        std::vector<uint16_t> v;
        const char *path = std::getenv("WM_BENCH_FRAME");
        if (path && read_ppm(path, &v))
            return v;
        if (path)
            std::fprintf(stderr, "WM_BENCH_FRAME: not an 800x480 P6 file, using the synthetic frame\n");
        v.resize(static_cast<size_t>(W) * H);
        // The fixed seed gives the same noise on each run, so packed sizes can be compared.
        std::mt19937 rng(3);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Cards repeat every 200 by 120 pixels, with x offsets 13 to 187 and y offsets 13
                // to 107 inside the card.
                const bool card = (x % 200) > 12 && (x % 200) < 188 && (y % 120) > 12 && (y % 120) < 108;
                v[static_cast<size_t>(y) * W + x] =
                    card ? rgb565(240, 240, 245) : rgb565(20 + y / 4, 40 + x / 8, 90);
            }
        for (int i = 0; i < 4000; ++i) // anti-aliased edges and text stand in as noise
            v[rng() % v.size()] = static_cast<uint16_t>(rng());
        return v;
    }();
    return px;
}

void BM_DeflateZlibLevel1(benchmark::State &state)
{
    const auto &px = frame();
    uint32_t packed_len = 0;
    for (auto _ : state) {
        void *packed = nullptr;
        wm_deflate(px.data(), W * H * 2, &packed, &packed_len);
        // A new buffer is handed out on each pass, so its allocation and release are part of the
        // measured time.
        lv_free(packed);
    }
    state.counters["bytes"] = packed_len;
}
BENCHMARK(BM_DeflateZlibLevel1)->Unit(benchmark::kMillisecond);

void BM_DeflateLibdeflateLevel1(benchmark::State &state)
{
    const auto &px = frame();
    libdeflate_compressor *c = libdeflate_alloc_compressor(1);
    // Sized for the worst case, so the output fits whatever the picture holds. Buffer and
    // compressor are reused, which keeps their allocation out of the timing.
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, W * H * 2));
    size_t n = 0;
    for (auto _ : state)
        n = libdeflate_deflate_compress(c, px.data(), W * H * 2, out.data(), out.size());
    libdeflate_free_compressor(c);
    state.counters["bytes"] = static_cast<double>(n);
}
BENCHMARK(BM_DeflateLibdeflateLevel1)->Unit(benchmark::kMillisecond);

void BM_Inflate(benchmark::State &state)
{
    const auto &px = frame();
    void *packed = nullptr;
    uint32_t packed_len = 0;
    // Packed once before the loop, so unpacking alone is timed.
    wm_deflate(px.data(), W * H * 2, &packed, &packed_len);
    for (auto _ : state) {
        void *out = nullptr;
        uint32_t out_len = 0;
        wm_inflate(packed, packed_len, W * H * 2, &out, &out_len);
        lv_free(out);
    }
    lv_free(packed);
}
BENCHMARK(BM_Inflate)->Unit(benchmark::kMillisecond);

// One flush of a 200x100 area and the update that copies the whole screen into a snapshot.
void BM_RingPushAndUpdate(benchmark::State &state)
{
    wm_ring ring;
    wm_ring_init(&ring, W, H);
    const auto &px = frame();
    // Fills the whole screen first, so the snapshots hold a real picture around the small area.
    wm_ring_push(&ring, 0, 0, W - 1, H - 1, px.data());
    std::vector<uint16_t> area(200 * 100, rgb565(200, 10, 10));
    wm_frame_header hdr;
    wm_rect rects[WM_RING_MAX_RECTS];
    int count = 0;
    const void *snap = nullptr;
    for (auto _ : state) {
        // Corners are inclusive: 300 to 499 by 200 to 299 is exactly the 200 x 100 pixels in the
        // buffer.
        wm_ring_push(&ring, 300, 200, 499, 299, area.data());
        // Taking the update after each push keeps changes from piling up between iterations. The
        // benchmark argument, 0 or 1, is passed on as the last parameter.
        wm_ring_pop_rects(&ring, &hdr, rects, &count, &snap, static_cast<int>(state.range(0)));
    }
    wm_ring_free(&ring);
}
BENCHMARK(BM_RingPushAndUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
