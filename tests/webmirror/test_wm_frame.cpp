// The frame message: header bytes and the payload's raw DEFLATE.

#include "wm_frame.h"

#include "lvgl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{

TEST(WmFrame, HeaderBytesAndRoundTrip)
{
    wm_frame_header h{};
    h.kind = WM_KIND_FULL;
    h.encoding = WM_ENCODING_DEFLATE;
    h.screen_w = 800;
    h.screen_h = 480;
    h.x1 = 1;
    h.y1 = 2;
    h.x2 = 799;
    h.y2 = 479;
    // All four bytes differ in seq and in payload_len, so a wrong byte order can't go unnoticed.
    h.seq = 0x01020304;
    h.payload_len = 0xA0B0C0D0;
    uint8_t buf[WM_FRAME_HEADER_SIZE];
    ASSERT_EQ(wm_frame_encode_header(buf, &h), 26);
    // Fields of more than one byte go low byte first: 800 is 0x0320 and is written as 0x20, 0x03.
    const uint8_t expected[26] = {0x57, 0x4D, 0x00, 0x01, 1,    0,    0x20, 0x03, 0xE0, 0x01, 1,    0,    2,
                                  0,    0x1F, 0x03, 0xDF, 0x01, 0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0};
    EXPECT_EQ(std::memcmp(buf, expected, sizeof expected), 0);

    wm_frame_header back{};
    // Accepts a payload_len far beyond the buffer, since it is given no message size. Comparing
    // the two is the caller's job, as decode_frame does in the fixture.
    ASSERT_EQ(wm_frame_decode_header(buf, &back), 0);
    EXPECT_EQ(std::memcmp(&back, &h, sizeof h), 0);

    // Flips one bit in one of the four leading bytes, each time in a fresh copy, so every one of
    // them is shown to be checked.
    for (int byte : {0, 1, 2, 3}) {
        uint8_t bad[WM_FRAME_HEADER_SIZE];
        std::memcpy(bad, buf, sizeof bad);
        bad[byte] ^= 0x01;
        EXPECT_EQ(wm_frame_decode_header(bad, &back), -1) << "byte " << byte;
    }
    EXPECT_EQ(wm_frame_decode_header(nullptr, &back), -1);
}

TEST(WmFrame, DeflateRoundTrips)
{
    // A fixed seed gives the same bytes on each run.
    std::mt19937 rng(7);
    // Random bytes hardly compress, and 70000 of them exceed the 65535 that one stored DEFLATE
    // block can hold. The flat buffer is the size of an 800x480 frame and shrinks strongly; tiny
    // is the one-byte edge case.
    std::vector<uint8_t> noise(70000), flat(768000, 0x5A), tiny(1, 9);
    for (auto &b : noise)
        b = static_cast<uint8_t>(rng());
    for (const auto *in : {&noise, &flat, &tiny}) {
        void *packed = nullptr;
        uint32_t packed_len = 0;
        ASSERT_EQ(wm_deflate(in->data(), static_cast<uint32_t>(in->size()), &packed, &packed_len), 0);
        ASSERT_NE(packed, nullptr);
        void *out = nullptr;
        uint32_t out_len = 0;
        // The cap equals the exact output size, which must still be accepted.
        ASSERT_EQ(wm_inflate(packed, packed_len, static_cast<uint32_t>(in->size()), &out, &out_len), 0);
        ASSERT_EQ(out_len, in->size());
        EXPECT_EQ(std::memcmp(out, in->data(), out_len), 0);
        lv_free(out);
        lv_free(packed);
    }
    // Nothing in, a valid empty stream out.
    void *packed = nullptr;
    uint32_t packed_len = 0;
    // A null input is fine when the length is 0.
    ASSERT_EQ(wm_deflate(nullptr, 0, &packed, &packed_len), 0);
    lv_free(packed);
}

TEST(WmFrame, FullFrameOf800x480InflatesTo768000Bytes)
{
    const uint32_t w = 800, h = 480;
    std::vector<uint16_t> px(w * h);
    // A gradient with red rising by column from 0 to 30 and green by row from 0 to 62; blue stays
    // 0. The products and quotients are taken before the shifts, which place red at bit 11 and
    // green at bit 5.
    for (uint32_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint16_t>((i % w) * 31 / w << 11 | (i / w) * 63 / h << 5);
    void *packed = nullptr;
    uint32_t packed_len = 0;
    ASSERT_EQ(wm_deflate(px.data(), w * h * 2, &packed, &packed_len), 0);
    void *out = nullptr;
    uint32_t out_len = 0;
    ASSERT_EQ(wm_inflate(packed, packed_len, 2 * w * h, &out, &out_len), 0);
    EXPECT_EQ(out_len, 768000u);
    EXPECT_EQ(std::memcmp(out, px.data(), out_len), 0);
    lv_free(out);
    // Over the cap: refused, nothing handed out.
    out = reinterpret_cast<void *>(1);
    out_len = 5;
    // The cap is 767999, one byte short of the output.
    EXPECT_EQ(wm_inflate(packed, packed_len, 2 * w * h - 1, &out, &out_len), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(out_len, 0u);
    lv_free(packed);
}

TEST(WmFrame, CorruptOrCutInputFailsAndResetsTheOutput)
{
    std::vector<uint8_t> data(5000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    void *packed = nullptr;
    uint32_t packed_len = 0;
    ASSERT_EQ(wm_deflate(data.data(), static_cast<uint32_t>(data.size()), &packed, &packed_len), 0);
    // A copy of the first half, so the stream breaks off before its end while packed stays whole
    // for the null-output check below.
    std::vector<uint8_t> cut(static_cast<uint8_t *>(packed), static_cast<uint8_t *>(packed) + packed_len / 2);
    const uint8_t garbage[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x13};
    struct Case {
        const void *data;
        uint32_t len;
    };
    const Case cases[] = {{cut.data(), static_cast<uint32_t>(cut.size())}, {garbage, sizeof garbage}, {nullptr, 10}};
    for (const Case &c : cases) {
        // An invalid pointer that is never dereferenced or freed; it only shows that a failure
        // sets the output to nullptr.
        void *out = reinterpret_cast<void *>(1);
        uint32_t out_len = 3;
        EXPECT_EQ(wm_inflate(c.data, c.len, 100000, &out, &out_len), -1);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(out_len, 0u);
    }
    // The stream is valid here, so the refusal is due to the null outputs alone.
    EXPECT_EQ(wm_inflate(packed, packed_len, 100000, nullptr, nullptr), -1);
    EXPECT_EQ(wm_deflate(data.data(), 10, nullptr, &packed_len), -1);
    lv_free(packed);
}

} // namespace
