/* Tier emitters and the pump's operation adapters. */
#include "wm_emit.h"

#include "webmirror.h"
#include "wm_codec.h"

#include "lvgl.h"

#include <string.h>

namespace
{

// Bit k of a mask stands for tier k: bit 0 is the DEFLATE tier, and 0xE covers the JPEG tiers 1 to
// 3. An update is cropped and encoded first, then wrapped into messages, and sent last, so a late
// failure can still hold back a whole tier.
const int kTiers = 4;
const int kJpegTiers = 0xE;

// Corners are inclusive, so on an 800 pixel wide screen x2 may be at most 799. The crop relies on
// this check to stay inside the snapshot. A full frame must come as one rectangle, but its corners
// are not compared with the screen's.
bool rects_valid(const wm_frame_header *t, const wm_rect *rects, int count)
{
    if (!t->screen_w || !t->screen_h)
        return false;
    if (t->kind == WM_KIND_FULL && count != 1)
        return false;
    for (int i = 0; i < count; i++) {
        const wm_rect &r = rects[i];
        if (r.x1 > r.x2 || r.x2 >= t->screen_w || r.y1 > r.y2 || r.y2 >= t->screen_h)
            return false;
    }
    return true;
}

// Both ends count: x1 = 10 and x2 = 19 give 10 pixels.
int rect_w(const wm_rect &r)
{
    return r.x2 - r.x1 + 1;
}

int rect_h(const wm_rect &r)
{
    return r.y2 - r.y1 + 1;
}

// Each rectangle takes its own sequence number: with a template seq of 40, three rectangles go out
// as 40, 41 and 42. Any template kind other than full becomes a rectangle message.
wm_frame_header message_header(const wm_frame_header *t, const wm_rect &r, int i, uint8_t encoding)
{
    wm_frame_header h = *t;
    h.kind = t->kind == WM_KIND_FULL ? WM_KIND_FULL : WM_KIND_RECT;
    h.encoding = encoding;
    h.x1 = r.x1;
    h.y1 = r.y1;
    h.x2 = r.x2;
    h.y2 = r.y2;
    h.seq = t->seq + static_cast<uint32_t>(i);
    return h;
}

struct Payload {
    void *data = nullptr;
    uint32_t len = 0;
};

} // namespace

extern "C" uint16_t *wm_emit_crop(const uint16_t *snapshot, uint16_t screen_w, const wm_rect *r)
{
    const size_t w = static_cast<size_t>(rect_w(*r));
    const size_t h = static_cast<size_t>(rect_h(*r));
    uint16_t *crop = static_cast<uint16_t *>(lv_malloc(w * h * 2));
    if (!crop)
        return nullptr;
    // Offsets are in pixels, memcpy sizes in bytes. On an 800 pixel wide screen, a rectangle at x1
    // = 10, y1 = 5 starts at pixel 5 * 800 + 10 = 4010. The result is packed, with no gap between
    // rows.
    for (size_t row = 0; row < h; row++)
        memcpy(crop + row * w, snapshot + (r->y1 + row) * screen_w + r->x1, w * 2);
    return crop;
}

extern "C" uint8_t *wm_emit_message(const wm_frame_header *hdr, const void *payload, uint32_t len)
{
    uint8_t *msg = static_cast<uint8_t *>(lv_malloc(static_cast<size_t>(WM_FRAME_HEADER_SIZE) + len));
    if (!msg)
        return nullptr;
    // The length is set on a copy, so the caller's header stays unchanged and its own payload_len
    // is ignored.
    wm_frame_header h = *hdr;
    h.payload_len = len;
    wm_frame_encode_header(msg, &h);
    if (len)
        memcpy(msg + WM_FRAME_HEADER_SIZE, payload, len);
    return msg;
}

extern "C" void wm_emit_make_fallback(const wm_frame_header *src, int count, wm_frame_header *dst)
{
    if (!src || !dst)
        return;
    wm_frame_header h = *src;
    h.kind = WM_KIND_FULL;
    h.encoding = WM_ENCODING_DEFLATE;
    h.x1 = 0;
    h.y1 = 0;
    h.x2 = src->screen_w ? src->screen_w - 1 : 0;
    h.y2 = src->screen_h ? src->screen_h - 1 : 0;
    h.payload_len = 0;
    // The replacement takes the number the last rectangle would have had: seq 40 with count 3
    // gives 42. A count of zero or less keeps the source's number.
    h.seq = count > 0 ? src->seq + static_cast<uint32_t>(count) - 1 : src->seq;
    *dst = h;
}

extern "C" int wm_emit_tiers(const wm_frame_header *tmpl, const wm_rect *rects, int count, const uint16_t *snapshot,
                             int tier_mask, const wm_emit_ops *ops, void *ctx, int *failed_out)
{
    if (failed_out)
        *failed_out = 0;
    if (!tmpl || !rects || count < 1 || count > WM_EMIT_MAX_RECTS || !ops || !snapshot || !ops->send_tier ||
        !rects_valid(tmpl, rects, count))
        return -1;
    // An empty mask sends nothing here, unlike in wm_send_frame_sw, where 0 selects every visible
    // session.
    const int mask = tier_mask & 0xF;
    if (!mask)
        return 0;
    // Operations are required only for the tiers asked for, so a mask of 1 works without the JPEG
    // functions.
    if ((mask & 1) && !ops->encode_lossless)
        return -1;
    if ((mask & kJpegTiers) && (!ops->prepare_rect || !ops->release_rect || !ops->encode_tier))
        return -1;

    // Entries start out null, so the cleanup can free the whole table even when encoding stopped
    // early.
    Payload payloads[WM_EMIT_MAX_RECTS][kTiers];
    int failed = 0;
    // Once every requested tier has failed, the remaining rectangles are not cropped or encoded.
    for (int i = 0; i < count && (failed & mask) != mask; i++) {
        const wm_rect &r = rects[i];
        uint16_t *crop = wm_emit_crop(snapshot, tmpl->screen_w, &r);
        if (!crop) {
            failed |= mask;
            break;
        }
        // The JPEG tiers still alive share one prepared rectangle. When none is left, the prepare
        // step is skipped and only tier 0 goes on.
        const int jpeg = mask & kJpegTiers & ~failed;
        int rect_handle = 0;
        if (jpeg && ops->prepare_rect(ctx, crop, rect_w(r), rect_h(r), &rect_handle) != 0)
            failed |= jpeg;
        for (int k = 0; k < kTiers; k++) {
            if (!(mask & (1 << k)) || (failed & (1 << k)))
                continue;
            void *data = nullptr;
            uint32_t len = 0;
            const int rc = k == 0 ? ops->encode_lossless(ctx, crop, rect_w(r), rect_h(r), &data, &len)
                                  : ops->encode_tier(ctx, k, rect_handle, &data, &len);
            // Success with a length but no data counts as a failure, since the message builder
            // would copy from null. A zero length without data is accepted.
            if (rc != 0 || (len && !data)) {
                lv_free(data);
                failed |= 1 << k;
                continue;
            }
            payloads[i][k].data = data;
            payloads[i][k].len = len;
        }
        // Release follows each prepare attempt, even a failed one; the handle is then 0 unless the
        // operation set it.
        if (jpeg)
            ops->release_rect(ctx, rect_handle);
        lv_free(crop);
    }

    uint8_t *messages[WM_EMIT_MAX_RECTS][kTiers] = {};
    for (int i = 0; i < count; i++) {
        for (int k = 0; k < kTiers; k++) {
            if (!(mask & (1 << k)) || (failed & (1 << k)))
                continue;
            const wm_frame_header h =
                message_header(tmpl, rects[i], i, k == 0 ? WM_ENCODING_DEFLATE : WM_ENCODING_JPEG);
            messages[i][k] = wm_emit_message(&h, payloads[i][k].data, payloads[i][k].len);
            // A tier can fail here after messages for its earlier rectangles were built. Those
            // stay in the table and are freed unsent below.
            if (!messages[i][k])
                failed |= 1 << k;
        }
    }
    for (int i = 0; i < count; i++)
        for (int k = 0; k < kTiers; k++)
            lv_free(payloads[i][k].data);

    int sent = 0;
    for (int i = 0; i < count; i++) {
        for (int k = 0; k < kTiers; k++) {
            if (!messages[i][k])
                continue;
            // The failure bits are final by now. The message is freed right after the call, so
            // send_tier must not keep the pointer. Its result is ignored, so sent counts calls and
            // not receivers.
            if (!(failed & (1 << k))) {
                ops->send_tier(ctx, k, messages[i][k], WM_FRAME_HEADER_SIZE + payloads[i][k].len);
                ++sent;
            }
            lv_free(messages[i][k]);
        }
    }
    if (failed_out)
        *failed_out = failed & mask;
    return sent;
}

extern "C" int wm_emit_full_tiers(const wm_frame_header *tmpl, const uint16_t *snapshot, int tier_mask,
                                  const wm_emit_ops *ops, void *ctx, int *failed_out)
{
    if (!tmpl) {
        if (failed_out)
            *failed_out = 0;
        return -1;
    }
    // A zero screen size gives corner 0 instead of wrapping to 65535; wm_emit_tiers then refuses
    // the template with -1.
    wm_rect whole = {0, 0, static_cast<uint16_t>(tmpl->screen_w ? tmpl->screen_w - 1 : 0),
                     static_cast<uint16_t>(tmpl->screen_h ? tmpl->screen_h - 1 : 0)};
    wm_frame_header full = *tmpl;
    full.kind = WM_KIND_FULL;
    return wm_emit_tiers(&full, &whole, 1, snapshot, tier_mask, ops, ctx, failed_out);
}

extern "C" void wm_emit_init(wm_emitter *em, wm_emit_encode_fn encode, wm_emit_send_fn send, void *encode_user,
                             void *send_user)
{
    if (!em)
        return;
    em->encode = encode;
    em->send = send;
    em->encode_user = encode_user;
    em->send_user = send_user;
    em->failures = 0;
}

extern "C" int wm_emit_batch(wm_emitter *em, const wm_frame_header *tmpl, const wm_rect *rects, int count,
                             const uint16_t *snapshot, int *sent_out)
{
    if (sent_out)
        *sent_out = 0;
    if (!em || !tmpl || count < 1 || count > WM_EMIT_MAX_RECTS || !rects || !snapshot || !em->encode || !em->send ||
        !rects_valid(tmpl, rects, count))
        return 1;
    if (em->disabled)
        return 2;

    Payload payloads[WM_EMIT_MAX_RECTS];
    int rc = 0;
    // The first failure ends the loop with rc set. Payloads already stored are freed further down,
    // while the failing one is freed here.
    for (int i = 0; i < count; i++) {
        uint16_t *crop = wm_emit_crop(snapshot, tmpl->screen_w, &rects[i]);
        if (!crop) {
            rc = -1;
            break;
        }
        void *data = nullptr;
        uint32_t len = 0;
        rc = em->encode(em->encode_user, crop, rect_w(rects[i]), rect_h(rects[i]), &data, &len);
        lv_free(crop);
        if (rc == 0 && len && !data)
            rc = -1;
        if (rc != 0) {
            lv_free(data);
            break;
        }
        payloads[i].data = data;
        payloads[i].len = len;
    }

    uint8_t *messages[WM_EMIT_MAX_RECTS] = {};
    bool built = rc == 0;
    for (int i = 0; built && i < count; i++) {
        const wm_frame_header h = message_header(tmpl, rects[i], i, WM_ENCODING_JPEG);
        messages[i] = wm_emit_message(&h, payloads[i].data, payloads[i].len);
        built = messages[i] != nullptr;
    }
    // Running out of memory for a message gives up this batch without adding to the failure count,
    // as the encoder did its work.
    if (rc == 0 && !built) {
        for (int i = 0; i < count; i++) {
            lv_free(messages[i]);
            lv_free(payloads[i].data);
        }
        return 1;
    }
    if (rc != 0) {
        for (int i = 0; i < count; i++)
            lv_free(payloads[i].data);
        // A -2 disables at once without raising the count. Other codes, a failed crop included,
        // add one, so the third such batch in a row returns 2 instead of 1.
        if (rc == -2 || ++em->failures >= 3) {
            em->disabled = 1;
            return 2;
        }
        return 1;
    }
    // Sending starts only when every message exists, so receivers never get part of a batch.
    for (int i = 0; i < count; i++) {
        em->send(em->send_user, messages[i], WM_FRAME_HEADER_SIZE + payloads[i].len);
        lv_free(messages[i]);
        lv_free(payloads[i].data);
    }
    em->failures = 0;
    if (sent_out)
        *sent_out = count;
    return 0;
}

extern "C" int wm_lossless_adapter(void *, const uint16_t *pixels, int w, int h, void **out, uint32_t *out_len)
{
    if (!pixels || w <= 0 || h <= 0)
        return -1;
    // Two bytes per pixel: a 100 by 50 rectangle passes 10000 bytes to the compressor.
    return wm_deflate(pixels, static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 2u, out, out_len);
}

extern "C" int wm_prepare_adapter(void *ctx, const uint16_t *pixels, int w, int h, int *rect_handle)
{
    if (rect_handle)
        *rect_handle = 0;
    const wm_emit_ctx *c = static_cast<const wm_emit_ctx *>(ctx);
    // Without a codec the prepare step fails, which marks all JPEG tiers of the update as failed
    // and leaves tier 0 untouched.
    if (!c || !c->codec)
        return -1;
    return wm_codec_prepare_rect(c->codec, pixels, w, h, rect_handle);
}

extern "C" int wm_encode_tier_adapter(void *ctx, int tier, int rect_handle, void **out, uint32_t *out_len)
{
    const wm_emit_ctx *c = static_cast<const wm_emit_ctx *>(ctx);
    if (!c || !c->codec)
        return -1;
    return wm_codec_encode_tier(c->codec, tier, rect_handle, out, out_len);
}

extern "C" void wm_release_adapter(void *ctx, int rect_handle)
{
    const wm_emit_ctx *c = static_cast<const wm_emit_ctx *>(ctx);
    // A null context still reaches the codec, with handle 0.
    wm_codec_release_rect(c ? c->codec : 0, rect_handle);
}

extern "C" int wm_send_tier_adapter(void *ctx, int tier, const void *message, uint32_t size)
{
    const wm_emit_ctx *c = static_cast<const wm_emit_ctx *>(ctx);
    if (!c || !c->server)
        return 0;
    const int n = wm_server_send_binary_tier(c->server, static_cast<uint32_t>(tier), message, size);
    // The size is added once per message, however large n is.
    if (n > 0)
        webmirror_account_sent(size);
    return n;
}
