// GIF widget (frames, timing, disposal, loops, pause, bad files) and screen load animations.
#include "probe_fixture.h"

#include <gif_lib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Tests GIF playback and animated screen changes on a stepped clock. write_gif encodes tiny files
// from FrameSpec entries, GifTest puts one in a temporary folder, and the tests advance time with
// lv_test_run, draw, and read frame numbers and pixels. The times used in the tests follow from
// the delays given in SetUp, so the two must change together. The screen tests work the same way
// with plain coloured screens, probed midway and after the end.
struct FrameSpec {
    int x, y, w, h;
    int color;    /* palette index: 1 red, 2 green, 3 blue */
    int delay_cs; /* 1/100 s */
    // One of giflib's disposal constants: what becomes of this frame's area before the next frame
    // is drawn.
    int disposal;
};

/* Write a 4 x 4 GIF with a red/green/blue palette; loops < 0 writes no looping extension. */
bool write_gif(const std::string &path, const std::vector<FrameSpec> &frames, int loops)
{
    int err = 0;
    GifFileType *gif = EGifOpenFileName(path.c_str(), false, &err);
    if (!gif)
        return false;
    // giflib wants a power of two as the number of colours; index 0 serves as the background.
    GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject *cmap = GifMakeMapObject(4, colors);
    // Has to come before the screen descriptor, because that call writes the file's signature.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, 4, 4, 8, 0, cmap) == GIF_OK;
    if (ok && loops >= 0) {
        unsigned char app[] = "NETSCAPE2.0";
        // Sub-block id 1, then the loop count in 16 bits, low byte first: 2 becomes 1, 2, 0 and
        // 300 becomes 1, 44, 1. A count of 0 means loop for ever.
        unsigned char sub[3] = {1, (unsigned char)(loops & 0xFF), (unsigned char)(loops >> 8)};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, 11, app) == GIF_OK && EGifPutExtensionBlock(gif, 3, sub) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    for (const FrameSpec &f : frames) {
        if (!ok)
            break;
        // A graphics control block applies to the image after it, so it is written ahead of the
        // image descriptor.
        GraphicsControlBlock gcb;
        gcb.DisposalMode = f.disposal;
        gcb.UserInputFlag = false;
        gcb.DelayTime = f.delay_cs;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        size_t n = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, (int)n, ext) == GIF_OK &&
             EGifPutImageDesc(gif, f.x, f.y, f.w, f.h, false, nullptr) == GIF_OK;
        std::vector<GifPixelType> line((size_t)f.w, (GifPixelType)f.color);
        for (int y = 0; ok && y < f.h; y++)
            ok = EGifPutLine(gif, line.data(), f.w) == GIF_OK;
    }
    GifFreeMapObject(cmap);
    // Closing stands first so that it also runs after an earlier failure; with ok in front it
    // would be skipped and the file left open.
    return EGifCloseFile(gif, &err) == GIF_OK && ok;
}

class GifTest : public ProbeTest
{
  protected:
    void SetUp() override
    {
        ProbeTest::SetUp();
        // mkdtemp replaces the X characters in place, so this has to be a writable array.
        char tmpl[] = "/tmp/tst_gif_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/anim.gif";
        /* Red for 100 ms, green on the left half for 200 ms (then cleared), a blue dot for 300 ms. */
        ASSERT_TRUE(write_gif(path,
                              {{0, 0, 4, 4, 1, 10, DISPOSAL_UNSPECIFIED},
                               {0, 0, 2, 4, 2, 20, DISPOSE_BACKGROUND},
                               {3, 3, 1, 1, 3, 30, DISPOSAL_UNSPECIFIED}},
                              2));
    }
    void TearDown() override
    {
        // The files go before the folder, since rmdir removes only an empty one. A test that
        // writes another file name has to remove it as well.
        std::remove(path.c_str());
        std::remove((dir + "/cut.gif").c_str());
        rmdir(dir.c_str());
        ProbeTest::TearDown();
    }
    std::string truncated()
    {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string cut = dir + "/cut.gif";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 12);
        return cut;
    }
    // At (0, 0) screen pixels and canvas pixels have the same coordinates.
    lv_obj_t *gif_at_origin()
    {
        lv_obj_t *g = lv_gif_create(scr);
        lv_obj_set_pos(g, 0, 0);
        return g;
    }
    std::string dir, path;
};

// Global because the callback is registered without user data; a test that counts has to reset it
// first.
int g_ready = 0;
void ready_cb(lv_event_t *)
{
    g_ready++;
}

TEST_F(GifTest, FramesFollowTheirDelaysAndDisposal)
{
    lv_obj_t *g = gif_at_origin();
    lv_obj_add_event_cb(g, ready_cb, LV_EVENT_READY, nullptr);
    g_ready = 0;
    lv_gif_set_src(g, path.c_str());
    ASSERT_TRUE(lv_gif_is_loaded(g));
    EXPECT_EQ(lv_gif_get_frame_count(g), 3u);
    EXPECT_EQ(lv_gif_get_loop_count(g), 2);
    lv_obj_update_layout(g);
    EXPECT_EQ(lv_obj_get_width(g), 4);
    draw();
    EXPECT_EQ(lv_gif_get_current_frame(g), 0);
    EXPECT_EQ(px(0, 0), 0xFF0000u);

    // The clock stands at 110 ms and frame 0 ended at 100. The spare 10 ms keeps the checks off
    // the exact moment of a switch.
    lv_test_run(110);
    EXPECT_EQ(lv_gif_get_current_frame(g), 1);
    draw();
    EXPECT_EQ(px(0, 0), 0x00FF00u);
    EXPECT_EQ(px(3, 0), 0xFF0000u);

    // At 310 ms frame 1 is over, and its disposal has cleared the left half. The right half still
    // holds the red of frame 0, with the blue dot on top.
    lv_test_run(200);
    EXPECT_EQ(lv_gif_get_current_frame(g), 2);
    draw();
    EXPECT_EQ(px(0, 0), 0xFFFFFFu) << "green area cleared to transparent";
    EXPECT_EQ(px(3, 0), 0xFF0000u);
    EXPECT_EQ(px(3, 3), 0x0000FFu);

    lv_test_run(300); /* second loop */
    EXPECT_EQ(lv_gif_get_current_frame(g), 0);
    draw();
    EXPECT_EQ(px(3, 3), 0xFF0000u) << "a new loop starts from a clear canvas";
    EXPECT_EQ(g_ready, 0);
    // The clock reaches 1210 ms, just past the end of the second loop at 1200.
    lv_test_run(600);
    EXPECT_EQ(lv_gif_get_current_frame(g), 2);
    EXPECT_EQ(g_ready, 1) << "two loops, then it stops on the last frame";
    lv_test_run(1000);
    EXPECT_EQ(lv_gif_get_current_frame(g), 2);
    EXPECT_EQ(g_ready, 1);

    // A restart works after the loops are used up, and the frame times count from this call.
    lv_gif_restart(g);
    EXPECT_EQ(lv_gif_get_current_frame(g), 0);
    lv_test_run(110);
    EXPECT_EQ(lv_gif_get_current_frame(g), 1);
}

TEST_F(GifTest, LoopCountPauseAndResume)
{
    lv_obj_t *g = gif_at_origin();
    // Set ahead of the source, so loading a file that asks for 2 loops must not overwrite it.
    lv_gif_set_loop_count(g, 0);
    lv_gif_set_src(g, path.c_str());
    EXPECT_EQ(lv_gif_get_loop_count(g), 0) << "the set count beats the file's";
    // Five passes and 50 ms of the sixth, where frame 0 is showing. With the file's own count it
    // would have stopped on frame 2.
    lv_test_run(600 * 5 + 50);
    EXPECT_EQ(lv_gif_get_current_frame(g), 0) << "plays for ever";
    // -1 drops the override, and the file's count applies again.
    lv_gif_set_loop_count(g, -1);
    EXPECT_EQ(lv_gif_get_loop_count(g), 2);

    lv_gif_restart(g);
    lv_gif_pause(g);
    // If the clock still ran, 1000 ms would be 400 ms into the second pass, on frame 2.
    lv_test_run(1000);
    EXPECT_EQ(lv_gif_get_current_frame(g), 0);
    lv_gif_resume(g);
    lv_test_run(110);
    EXPECT_EQ(lv_gif_get_current_frame(g), 1);

    /* Neutral answers for anything else. */
    lv_obj_t *o = lv_obj_create(scr);
    EXPECT_EQ(lv_gif_get_loop_count(o), -1);
    EXPECT_EQ(lv_gif_get_loop_count(nullptr), -1);
    lv_gif_pause(o);
    EXPECT_EQ(lv_gif_get_current_frame(o), -1);
    EXPECT_TRUE(lv_obj_has_class(g, &lv_image_class)) << "a GIF is an image widget";
}

TEST_F(GifTest, BadSourcesFailCleanlyAndKeepThePlayingOne)
{
    std::string cut = truncated();
    lv_obj_t *fresh = gif_at_origin();
    lv_gif_set_src(fresh, cut.c_str());
    EXPECT_FALSE(lv_gif_is_loaded(fresh));
    lv_gif_set_src(fresh, (dir + "/missing.gif").c_str());
    EXPECT_FALSE(lv_gif_is_loaded(fresh));
    // A correct signature and little else: 9 bytes with the terminator, where signature and screen
    // descriptor alone take 13.
    static const uint8_t junk[] = "GIF89a\x04\x00";
    lv_image_dsc_t d = {};
    d.header.magic = LV_IMAGE_HEADER_MAGIC;
    d.data = junk;
    d.data_size = sizeof(junk);
    lv_gif_set_src(fresh, &d);
    EXPECT_FALSE(lv_gif_is_loaded(fresh));
    draw();

    lv_obj_t *g = gif_at_origin();
    lv_gif_set_src(g, path.c_str());
    lv_test_run(110);
    // A failed load must leave the running animation alone: frame count and position stay as they
    // were.
    lv_gif_set_src(g, cut.c_str());
    EXPECT_TRUE(lv_gif_is_loaded(g));
    EXPECT_EQ(lv_gif_get_frame_count(g), 3u);
    EXPECT_EQ(lv_gif_get_current_frame(g), 1) << "the animation goes on";
    draw();
    EXPECT_EQ(px(0, 0), 0x00FF00u);

    /* The same bytes from memory play as well. */
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lv_image_dsc_t m = {};
    m.header.magic = LV_IMAGE_HEADER_MAGIC;
    // Points into bytes, which therefore has to stay alive and unchanged during the playback
    // below.
    m.data = (const uint8_t *)bytes.data();
    m.data_size = (uint32_t)bytes.size();
    lv_gif_set_src(fresh, &m);
    EXPECT_TRUE(lv_gif_is_loaded(fresh));
    // Deleted in the middle of its animation; time then runs on, so a timer left behind would
    // reach the freed widget.
    lv_obj_delete(g);
    lv_test_run(500);
}

TEST_F(GifTest, FramesReachingPastTheCanvasAreClipped)
{
    std::string odd = dir + "/cut.gif";
    // The frame would reach column and row 5, but the canvas ends at 3, so only its 2 x 2 corner
    // can be painted.
    ASSERT_TRUE(write_gif(odd, {{2, 2, 4, 4, 3, 10, 0}}, 0));
    lv_obj_t *g = gif_at_origin();
    lv_gif_set_src(g, odd.c_str());
    ASSERT_TRUE(lv_gif_is_loaded(g));
    draw();
    EXPECT_EQ(px(3, 3), 0x0000FFu);
    EXPECT_EQ(px(1, 1), 0xFFFFFFu);
}

TEST_F(GifTest, AGifWithoutLoopExtensionPlaysOnce)
{
    std::string once = dir + "/cut.gif";
    ASSERT_TRUE(write_gif(once, {{0, 0, 4, 4, 1, 5, 0}, {0, 0, 4, 4, 2, 5, 0}}, -1));
    lv_obj_t *g = gif_at_origin();
    lv_gif_set_src(g, once.c_str());
    EXPECT_EQ(lv_gif_get_loop_count(g), 1);
    // A pass takes 2 * 50 = 100 ms, so a repeat would have had ample time to start; a single pass
    // rests on its last frame.
    lv_test_run(500);
    EXPECT_EQ(lv_gif_get_current_frame(g), 1);
}

/* ---- screen load animations ---- */

class ScreenAnimTest : public ProbeTest
{
  protected:
    lv_obj_t *coloured_screen(uint32_t c)
    {
        // An object without a parent is a screen, and it stays unseen until it is loaded.
        lv_obj_t *s = lv_obj_create(nullptr);
        lv_obj_set_style_bg_color(s, lv_color_hex(c), 0);
        lv_obj_set_style_bg_opa(s, LV_OPA_COVER, 0);
        return s;
    }
};

TEST_F(ScreenAnimTest, ConstantsKeepTheirValues)
{
    EXPECT_EQ(LV_SCREEN_LOAD_ANIM_NONE, 0);
    // The OVER and OUT groups are pinned at both ends, 1 to 4 and 11 to 14.
    EXPECT_EQ(LV_SCREEN_LOAD_ANIM_OVER_LEFT, 1);
    EXPECT_EQ(LV_SCREEN_LOAD_ANIM_OVER_BOTTOM, 4);
    EXPECT_EQ(LV_SCREEN_LOAD_ANIM_MOVE_LEFT, 5);
    EXPECT_EQ(LV_SCREEN_LOAD_ANIM_MOVE_RIGHT, 6);
    EXPECT_EQ(LV_SCREEN_LOAD_ANIM_MOVE_TOP, 7);
    EXPECT_EQ(LV_SCREEN_LOAD_ANIM_MOVE_BOTTOM, 8);
    EXPECT_EQ(LV_SCREEN_LOAD_ANIM_FADE_IN, 9);
    EXPECT_EQ(LV_SCREEN_LOAD_ANIM_FADE_OUT, 10);
    EXPECT_EQ(LV_SCREEN_LOAD_ANIM_OUT_LEFT, 11);
    EXPECT_EQ(LV_SCREEN_LOAD_ANIM_OUT_BOTTOM, 14);
}

TEST_F(ScreenAnimTest, MidwayBothScreensShowWhereTheMoveSays)
{
    struct {
        // The probes sit near opposite edges, so they hold for any progress around the middle,
        // easing included. With MOVE_LEFT the new screen enters from the right: x = 20 is still
        // old while x = 300 is already new.
        lv_screen_load_anim_t kind;
        int32_t old_x, old_y, new_x, new_y; /* probes that must show the old or the new screen */
    } cases[] = {
        {LV_SCREEN_LOAD_ANIM_MOVE_LEFT, 20, 120, 300, 120}, {LV_SCREEN_LOAD_ANIM_MOVE_RIGHT, 300, 120, 20, 120},
        {LV_SCREEN_LOAD_ANIM_MOVE_TOP, 160, 20, 160, 220},  {LV_SCREEN_LOAD_ANIM_MOVE_BOTTOM, 160, 220, 160, 20},
        {LV_SCREEN_LOAD_ANIM_OVER_LEFT, 20, 120, 300, 120}, {LV_SCREEN_LOAD_ANIM_OUT_RIGHT, 300, 120, 20, 120},
    };
    for (auto &c : cases) {
        lv_obj_t *a = coloured_screen(0xFF0000);
        lv_screen_load(a);
        lv_test_run(50);
        lv_obj_t *b = coloured_screen(0x0000FF);
        lv_screen_load_anim(b, c.kind, 400, 0, true);
        lv_test_run(200); /* about half way (eased) */
        draw();
        EXPECT_EQ(px(c.old_x, c.old_y), 0xFF0000u) << "old screen, kind " << c.kind;
        EXPECT_EQ(px(c.new_x, c.new_y), 0x0000FFu) << "new screen, kind " << c.kind;
        // 600 ms in all, past the 400 ms animation, so the old screen's deletion is due as well.
        lv_test_run(400);
        draw();
        EXPECT_EQ(lv_screen_active(), b);
        // The pointer is looked up among the live objects and not read through, so asking about a
        // deleted one is allowed.
        EXPECT_FALSE(lv_obj_is_valid(a)) << "auto_del deleted the old screen, kind " << c.kind;
        EXPECT_EQ(px(20, 20), 0x0000FFu);
        EXPECT_EQ(px(300, 220), 0x0000FFu);
    }
}

// Many steps here carry no expectation: animation steps that run after a deletion must not touch
// freed objects, and a memory checker reports it if they do.
TEST_F(ScreenAnimTest, DeletingScreensWhileTheyAnimateIsSafe)
{
    /* Run under ASan. */
    lv_obj_t *a = coloured_screen(0xFF0000);
    lv_screen_load(a);
    lv_obj_t *b = coloured_screen(0x0000FF);
    lv_screen_load_anim(b, LV_SCREEN_LOAD_ANIM_MOVE_LEFT, 300, 0, false);
    lv_test_run(100);
    lv_obj_delete(a); /* the old screen goes mid-way */
    lv_test_run(400);
    EXPECT_EQ(lv_screen_active(), b);

    lv_obj_t *c = coloured_screen(0x00FF00);
    // With auto_del on, the screen being replaced is due for deletion too, while its successor
    // goes first.
    lv_screen_load_anim(c, LV_SCREEN_LOAD_ANIM_FADE_IN, 300, 0, true);
    lv_test_run(100);
    lv_obj_delete(c); /* the new, active screen goes mid-way */
    lv_test_run(400);
    draw();
    lv_obj_delete(lv_screen_active()); /* deleting the active screen */
    lv_test_run(100);
    draw();
    /* The old screen stays when auto_del is off. */
    lv_obj_t *d = coloured_screen(0xFF0000);
    lv_screen_load(d);
    lv_obj_t *e = coloured_screen(0x0000FF);
    lv_screen_load_anim(e, LV_SCREEN_LOAD_ANIM_MOVE_TOP, 100, 50, false);
    // Delay 50 and duration 100 end at 150 ms, so the change is over well within this run.
    lv_test_run(300);
    EXPECT_TRUE(lv_obj_is_valid(d));
    EXPECT_EQ(lv_screen_active(), e);
}

} // namespace
