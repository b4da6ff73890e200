// The tier emitters with a fake operation table, the fallback header, the single-encoding batch
// emitter and the null encoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lvgl.h"
#include "wm_codec.h"
#include "wm_emit.h"

namespace
{

// Records what the emitters ask of it; encoders return the pixels as payload, prefixed by tier.
struct Fake {
    int fail_tier = -1;    // encode_tier fails for this tier ...
    int fail_on_rect = -1; // ... on this rectangle (0 the first)
    bool fail_prepare = false;
    // Starts at -1 because f_prepare adds one before it does anything else, so the first attempt
    // is rectangle 0. Failed attempts count here but not in prepared.
    int prepared = 0, released = 0, rect_index = -1;
    std::vector<std::pair<int, std::string>> sent; // (tier, message)
};

// Builds a payload of one tag byte followed by the raw pixels, in a block from lv_malloc. The
// fakes keep no pointer to it, so the block belongs to whoever called the encoder.
void *copy_payload(const uint16_t *px, int w, int h, uint8_t tag, uint32_t *len)
{
    // RGB565 takes two bytes a pixel: a 2x2 rectangle gives n = 8 and a payload of 9 bytes with
    // its tag.
    const uint32_t n = static_cast<uint32_t>(w * h * 2);
    uint8_t *p = static_cast<uint8_t *>(lv_malloc(n + 1));
    p[0] = tag;
    memcpy(p + 1, px, n);
    *len = n + 1;
    return p;
}

// Ignores the pixels and hands out a handle that names the rectangle. On failure *rh is left as it
// was.
int f_prepare(void *ctx, const uint16_t *, int, int, int *rh)
{
    Fake *f = static_cast<Fake *>(ctx);
    ++f->rect_index;
    if (f->fail_prepare)
        return -1;
    ++f->prepared;
    *rh = f->rect_index + 1; // the rectangle's number, so a tier can fail on one of them
    return 0;
}
// Counts calls whatever the handle is, so a test can compare releases with successful prepares.
void f_release(void *ctx, int)
{
    ++static_cast<Fake *>(ctx)->released;
}
int f_encode_tier(void *ctx, int tier, int rh, void **out, uint32_t *len)
{
    // Handles start at 1 and fail_on_rect at 0, hence the rh - 1: handle 2 is rectangle 1. A
    // failure returns before anything is allocated, so *out is not set.
    Fake *f = static_cast<Fake *>(ctx);
    if (tier == f->fail_tier && rh - 1 == f->fail_on_rect)
        return -1;
    // The payload holds the handle and the tier instead of image data, so it is 5 bytes long
    // whatever the rectangle's size.
    uint16_t px[2] = {static_cast<uint16_t>(rh), static_cast<uint16_t>(tier)};
    *out = copy_payload(px, 2, 1, static_cast<uint8_t>(tier), len);
    return 0;
}
// Unlike f_encode_tier this one gets the cropped pixels themselves and returns them unchanged
// behind tag 0, which lets a test check the crop. It needs no prepared handle.
int f_lossless(void *, const uint16_t *px, int w, int h, void **out, uint32_t *len)
{
    *out = copy_payload(px, w, h, 0, len);
    return 0;
}
int f_send(void *ctx, int tier, const void *msg, uint32_t size)
{
    // The string is built with an explicit size, so zero bytes in the header or pixels don't cut
    // it short, and the copy stays valid after the emitter is done with its buffer.
    static_cast<Fake *>(ctx)->sent.emplace_back(tier, std::string(static_cast<const char *>(msg), size));
    return 1;
}

// The initialisers are positional and must follow the member order of wm_emit_ops.
const wm_emit_ops kOps = {f_prepare, f_release, f_encode_tier, f_lossless, f_send};

class Emit : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Each pixel holds its own index, y * 8 + x, so a cropped value tells where it came from.
        for (int i = 0; i < 8 * 4; i++)
            snap[i] = static_cast<uint16_t>(i);
        // Rectangle, encoding and payload length stay zero here; the tests check that the emitter
        // fills in the first two for each message.
        tmpl.kind = WM_KIND_RECT;
        tmpl.screen_w = 8;
        tmpl.screen_h = 4;
        tmpl.seq = 20;
    }
    // The decoder gets no length, so m must hold at least WM_FRAME_HEADER_SIZE bytes.
    static wm_frame_header header_of(const std::string &m)
    {
        wm_frame_header h{};
        wm_frame_decode_header(reinterpret_cast<const uint8_t *>(m.data()), &h);
        return h;
    }
    uint16_t snap[8 * 4];
    wm_frame_header tmpl{};
    Fake fake;
};

TEST_F(Emit, LosslessTierNeedsOnlyItsEncoderAndSendsDeflateMessages)
{
    const wm_emit_ops only_lossless = {nullptr, nullptr, nullptr, f_lossless, f_send};
    // Corners are inclusive: the first rectangle is 2x1 pixels, the second 2x2.
    const wm_rect rects[2] = {{0, 0, 1, 0}, {4, 2, 5, 3}};
    // Starts at -1 so that the 0 expected below proves the emitter wrote it.
    int failed = -1;
    EXPECT_EQ(wm_emit_tiers(&tmpl, rects, 2, snap, 1, &only_lossless, &fake, &failed), 2);
    EXPECT_EQ(failed, 0);
    ASSERT_EQ(fake.sent.size(), 2u);
    const wm_frame_header h0 = header_of(fake.sent[0].second), h1 = header_of(fake.sent[1].second);
    EXPECT_EQ(h0.encoding, WM_ENCODING_DEFLATE);
    EXPECT_EQ(h0.kind, WM_KIND_RECT);
    EXPECT_EQ(h0.seq, 20u);
    EXPECT_EQ(h1.seq, 21u);
    EXPECT_EQ(h1.x1, 4);
    EXPECT_EQ(h1.y2, 3);
    // The second rectangle's crop: rows 2 and 3, columns 4 and 5 of the snapshot.
    const std::string &m = fake.sent[1].second;
    // One tag byte, then 2 * 2 pixels of two bytes each.
    ASSERT_EQ(m.size(), WM_FRAME_HEADER_SIZE + 1u + 8u);
    uint16_t px[4];
    memcpy(px, m.data() + WM_FRAME_HEADER_SIZE + 1, sizeof px);
    // Row 2, column 4 is 2 * 8 + 4 = 20; the next row starts 8 later, at 28.
    EXPECT_EQ(px[0], 20);
    EXPECT_EQ(px[1], 21);
    EXPECT_EQ(px[2], 28);
    EXPECT_EQ(px[3], 29);
    // JPEG tiers without their operations are refused.
    EXPECT_EQ(wm_emit_tiers(&tmpl, rects, 2, snap, 2, &only_lossless, &fake, &failed), -1);
}

// A refused update returns -1 and sends nothing, which is distinct from a valid update that has
// nothing to do and returns 0.
TEST_F(Emit, InvalidUpdatesAreRefused)
{
    const wm_rect one = {0, 0, 7, 3};
    const wm_rect two[2] = {{0, 0, 1, 1}, {2, 2, 3, 3}};
    // The screen is 8 wide and corners are inclusive, so 7 is the last valid column and x2 = 8 is
    // one too far.
    const wm_rect outside = {0, 0, 8, 3};
    const wm_rect inverted = {3, 0, 2, 3};
    wm_frame_header full = tmpl;
    full.kind = WM_KIND_FULL;
    wm_frame_header empty = tmpl;
    empty.screen_w = 0;
    int failed = 0;
    EXPECT_EQ(wm_emit_tiers(&full, two, 2, snap, 1, &kOps, &fake, &failed), -1) << "kind 1 with two rectangles";
    EXPECT_EQ(wm_emit_tiers(&tmpl, &outside, 1, snap, 1, &kOps, &fake, &failed), -1);
    EXPECT_EQ(wm_emit_tiers(&tmpl, &inverted, 1, snap, 1, &kOps, &fake, &failed), -1);
    EXPECT_EQ(wm_emit_tiers(&empty, &one, 1, snap, 1, &kOps, &fake, &failed), -1);
    EXPECT_EQ(wm_emit_tiers(&tmpl, &one, 0, snap, 1, &kOps, &fake, &failed), -1);
    // Only one rectangle stands behind the pointer, so the count has to be refused before a second
    // one is read.
    EXPECT_EQ(wm_emit_tiers(&tmpl, &one, 9, snap, 1, &kOps, &fake, &failed), -1);
    EXPECT_EQ(wm_emit_tiers(&tmpl, &one, 1, nullptr, 1, &kOps, &fake, &failed), -1);
    EXPECT_EQ(wm_emit_tiers(nullptr, &one, 1, snap, 1, &kOps, &fake, &failed), -1);
    // Bit 4 lies above tiers 0 to 3, so the arguments are valid but select no work.
    EXPECT_EQ(wm_emit_tiers(&tmpl, &one, 1, snap, 0x10, &kOps, &fake, &failed), 0) << "no tier in the mask";
    EXPECT_EQ(wm_emit_full_tiers(nullptr, snap, 1, &kOps, &fake, &failed), -1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(fake.sent.empty());
}

// By the time tier 2 fails on rectangle 1 it has already encoded rectangle 0. That message must be
// held back too, so a tier's sends have to wait until all its rectangles are encoded.
TEST_F(Emit, ATierFailingOnItsSecondRectangleSendsNothing)
{
    const wm_rect rects[3] = {{0, 0, 1, 1}, {2, 0, 3, 1}, {4, 0, 5, 1}};
    fake.fail_tier = 2;
    fake.fail_on_rect = 1;
    int failed = 0;
    const int n = wm_emit_tiers(&tmpl, rects, 3, snap, 0xF, &kOps, &fake, &failed);
    // The failures come back as a bit mask, one bit per tier, like the mask passed in.
    EXPECT_EQ(failed, 1 << 2);
    EXPECT_EQ(n, 9) << "three rectangles for tiers 0, 1 and 3";
    for (const auto &s : fake.sent) {
        EXPECT_NE(s.first, 2);
        const wm_frame_header h = header_of(s.second);
        EXPECT_EQ(h.encoding, s.first == 0 ? WM_ENCODING_DEFLATE : WM_ENCODING_JPEG);
    }
    // One prepare serves all JPEG tiers of a rectangle: 3 calls for three rectangles, not one for
    // each tier.
    EXPECT_EQ(fake.prepared, 3);
    EXPECT_EQ(fake.released, 3);
    // Messages go out rectangle by rectangle, tiers in order.
    EXPECT_EQ(fake.sent[0].first, 0);
    EXPECT_EQ(fake.sent[1].first, 1);
    EXPECT_EQ(fake.sent[2].first, 3);
    // Message 3 is tier 0 of the second rectangle. Its seq is 20 + 1, not 20 + 3, because the
    // number advances per rectangle and the tiers share it.
    EXPECT_EQ(header_of(fake.sent[3].second).seq, 21u);
}

TEST_F(Emit, APrepareFailureFailsEveryJpegTierAndFullTiersCoverTheScreen)
{
    fake.fail_prepare = true;
    int failed = 0;
    const int n = wm_emit_full_tiers(&tmpl, snap, 0xF, &kOps, &fake, &failed);
    // 0xE is bits 1, 2 and 3. Tier 0 goes through f_lossless without a prepared handle, so it
    // still sends its one message.
    EXPECT_EQ(failed, 0xE);
    ASSERT_EQ(n, 1);
    const wm_frame_header h = header_of(fake.sent[0].second);
    // The template says WM_KIND_RECT; the full variant overrides the kind and sets the rectangle
    // to the whole 8x4 screen.
    EXPECT_EQ(h.kind, WM_KIND_FULL);
    EXPECT_EQ(h.x2, 7);
    EXPECT_EQ(h.y2, 3);
    EXPECT_EQ(fake.released, 1) << "an attempted rectangle is released";
}

TEST(EmitFallback, CarriesTheUpdatesLastSeq)
{
    const struct {
        uint32_t seq;
        int count;
        uint32_t want;
    } cases[] = {{10, 3, 12}, {10, 1, 10}, {10, 0, 10}, {10, -1, 10}, {0xFFFFFFFFu, 2, 0}};
    for (const auto &k : cases) {
        wm_frame_header src{};
        src.kind = WM_KIND_RECT;
        src.encoding = WM_ENCODING_JPEG;
        src.screen_w = 800;
        src.screen_h = 480;
        src.x1 = 5;
        src.seq = k.seq;
        src.payload_len = 9;
        wm_frame_header dst{};
        wm_emit_make_fallback(&src, k.count, &dst);
        EXPECT_EQ(dst.seq, k.want) << k.seq << "+" << k.count;
        EXPECT_EQ(dst.kind, WM_KIND_FULL);
        EXPECT_EQ(dst.encoding, WM_ENCODING_DEFLATE);
        EXPECT_EQ(dst.x1, 0);
        EXPECT_EQ(dst.x2, 799);
        EXPECT_EQ(dst.y2, 479);
        EXPECT_EQ(dst.payload_len, 0u);
    }
    // With a screen width of 0, x2 must stay 0 instead of wrapping below zero.
    wm_frame_header zero{}, dst{};
    dst.seq = 77;
    wm_emit_make_fallback(&zero, 1, &dst);
    EXPECT_EQ(dst.x2, 0);
    wm_emit_make_fallback(nullptr, 1, &dst);
    EXPECT_EQ(dst.seq, 0u);
}

// Scripts the encoder's return codes across batches: calls keeps running from one batch to the
// next until a test resets it, and calls past the end of results succeed.
struct BatchFake {
    std::vector<int> results; // per encode call; empty: succeed
    size_t calls = 0;
    std::vector<std::string> sent;
};
int b_encode(void *u, const uint16_t *px, int w, int h, void **out, uint32_t *len)
{
    BatchFake *b = static_cast<BatchFake *>(u);
    const int rc = b->calls < b->results.size() ? b->results[b->calls] : 0;
    // Counted before the failure return, so a failed call uses up its entry too.
    ++b->calls;
    if (rc != 0)
        return rc;
    *out = copy_payload(px, w, h, 9, len);
    return 0;
}
void b_send(void *u, const void *m, uint32_t size)
{
    static_cast<BatchFake *>(u)->sent.emplace_back(static_cast<const char *>(m), size);
}

TEST_F(Emit, BatchSendsAllOrNothingAndDisablesItself)
{
    const wm_rect rects[2] = {{0, 0, 1, 1}, {2, 2, 3, 3}};
    BatchFake b;
    wm_emitter em{};
    // The encoder and the sender each get their own user pointer; here both are the same fake.
    wm_emit_init(&em, b_encode, b_send, &b, &b);
    int sent = -1;
    EXPECT_EQ(wm_emit_batch(&em, &tmpl, rects, 2, snap, &sent), 0);
    EXPECT_EQ(sent, 2);
    ASSERT_EQ(b.sent.size(), 2u);
    EXPECT_EQ(header_of(b.sent[1]).encoding, WM_ENCODING_JPEG);
    EXPECT_EQ(header_of(b.sent[1]).seq, 21u);

    // Two failures, a success resets the count; then three in a row disable the emitter.
    b.sent.clear();
    b.calls = 0;
    // The batches use these up as {0, -1}, {-1}, {0, 0}, {-1}, {-1}, {-1}. This works out only
    // because a batch stops at its first failed encode.
    b.results = {0, -1, -1, 0, 0, -1, -1, -1};
    EXPECT_EQ(wm_emit_batch(&em, &tmpl, rects, 2, snap, &sent), 1) << "fails on its second rectangle";
    // The first rectangle was encoded, but nothing goes out unless the whole batch succeeds.
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(wm_emit_batch(&em, &tmpl, rects, 2, snap, &sent), 1);
    EXPECT_EQ(wm_emit_batch(&em, &tmpl, rects, 2, snap, &sent), 0);
    EXPECT_EQ(em.failures, 0);
    EXPECT_EQ(b.sent.size(), 2u);
    EXPECT_EQ(wm_emit_batch(&em, &tmpl, rects, 2, snap, &sent), 1);
    EXPECT_EQ(wm_emit_batch(&em, &tmpl, rects, 2, snap, &sent), 1);
    // 0 means sent, 1 that this batch failed, 2 that the emitter is disabled. The third failure in
    // a row already reports 2.
    EXPECT_EQ(wm_emit_batch(&em, &tmpl, rects, 2, snap, &sent), 2);
    EXPECT_EQ(em.disabled, 1);
    // The encoder would succeed again from here, so the 2 below comes from the disabled state
    // alone.
    b.results.clear();
    EXPECT_EQ(wm_emit_batch(&em, &tmpl, rects, 2, snap, &sent), 2) << "stays disabled";
    EXPECT_EQ(b.sent.size(), 2u);

    // An encoder's -2 disables at once; invalid arguments are refused before that.
    BatchFake c;
    c.results = {-2};
    wm_emitter em2{};
    wm_emit_init(&em2, b_encode, b_send, &c, &c);
    EXPECT_EQ(wm_emit_batch(&em2, &tmpl, rects, 2, snap, &sent), 2);
    wm_emitter em3{};
    wm_emit_init(&em3, b_encode, nullptr, &c, &c);
    EXPECT_EQ(wm_emit_batch(&em3, &tmpl, rects, 2, snap, &sent), 1);
    EXPECT_EQ(wm_emit_batch(&em2, &tmpl, rects, 0, snap, &sent), 1);
}

TEST(NullCodec, ReportsNoEncoder)
{
    EXPECT_EQ(wm_codec_available(), 0);
    // Nonzero start values show that the failing calls reset their outputs to 0.
    int handle = 5, rect = 5;
    EXPECT_EQ(wm_codec_init(&handle, 800, 480), -1);
    EXPECT_EQ(handle, 0);
    uint16_t px[4] = {};
    EXPECT_EQ(wm_codec_prepare_rect(0, px, 2, 2, &rect), -1);
    EXPECT_EQ(rect, 0);
    const struct {
        int tier, rc;
    } tiers[] = {{0, -2}, {1, -1}, {2, -1}, {3, -1}, {4, -2}};
    for (const auto &k : tiers) {
        // Points at a stack array only to make the reset to nullptr visible; it must not be freed.
        void *out = px;
        uint32_t len = 7;
        EXPECT_EQ(wm_codec_encode_tier(0, k.tier, 0, &out, &len), k.rc) << k.tier;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(len, 0u);
        EXPECT_EQ(wm_codec_tier_available(0, k.tier), 0);
    }
    void *out = px;
    uint32_t len = 7;
    EXPECT_EQ(wm_codec_encode(0, px, 2, 2, &out, &len), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_STREQ(wm_codec_name(0), "none");

    // The pump's adapters without a context or encoder.
    int rh = 3;
    EXPECT_EQ(wm_prepare_adapter(nullptr, px, 2, 2, &rh), -1);
    EXPECT_EQ(rh, 0);
    wm_emit_ctx ctx = {0, nullptr};
    EXPECT_EQ(wm_encode_tier_adapter(&ctx, 1, 0, &out, &len), -1);
    EXPECT_EQ(wm_send_tier_adapter(&ctx, 0, px, 8), 0);
    EXPECT_EQ(wm_send_tier_adapter(nullptr, 0, px, 8), 0);
    // The lossless path needs no encoder, so it works even with this empty context. The 2x2 pixels
    // come back as exactly the 8 bytes allowed as the cap.
    EXPECT_EQ(wm_lossless_adapter(&ctx, px, 2, 2, &out, &len), 0);
    void *back = nullptr;
    uint32_t back_len = 0;
    ASSERT_EQ(wm_inflate(out, len, 8, &back, &back_len), 0);
    EXPECT_EQ(back_len, 8u);
    lv_free(back);
    lv_free(out);
}

} // namespace
