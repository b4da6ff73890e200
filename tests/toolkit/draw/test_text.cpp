// UTF-8 handling, line breaking, measurement and the dots cut of texts.
#include "canvas.h"

#include <string>

// Decodes each text forwards, counts its characters and walks it backwards; all three must agree.
// A byte that is not part of a valid sequence counts as one character with its own value, so
// damaged text is neither skipped nor merged.
TEST(Utf8, DecodeTable)
{
    struct {
        const char *text;
        std::vector<uint32_t> cps;
    } table[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}}, // été
        {"\xE2\x82\xAC", {0x20AC}},               // euro
        {"\xF0\x9F\x98\x80!", {0x1F600, '!'}},    // 4-byte
        {LV_SYMBOL_BACKSPACE, {0xF55A}},
        {"\xC3", {0xC3}},                     // truncated at the end
        {"\xE2\x82", {0xE2, 0x82}},           // truncated 3-byte
        {"\xE2(x", {0xE2, '(', 'x'}},         // bad continuation
        {"\x80z", {0x80, 'z'}},               // stray continuation
        {"\xC0\xAF", {0xC0, 0xAF}},           // overlong '/'
        {"\xED\xA0\x80", {0xED, 0xA0, 0x80}}, // surrogate
    };
    for (auto &row : table) {
        std::vector<uint32_t> got;
        uint32_t i = 0;
        // Ends only because each call moves i on by at least one byte. In "\xE2(x" the lead byte
        // finds no continuation, so E2 is returned alone and i becomes 1.
        while (row.text[i])
            got.push_back(lv_text_encoded_next(row.text, &i));
        EXPECT_EQ(got, row.cps) << row.text;
        EXPECT_EQ(lv_text_get_encoded_length(row.text), row.cps.size()) << row.text;
        // Walking back visits the same characters.
        std::vector<uint32_t> back;
        uint32_t j = (uint32_t)strlen(row.text);
        // Starts at the terminator and moves j back to the start of each character. Inserting at
        // the front restores reading order for the comparison.
        while (j > 0)
            back.insert(back.begin(), lv_text_encoded_prev(row.text, &j));
        EXPECT_EQ(back, row.cps) << row.text;
    }
}

// Character positions and byte offsets drift apart after the first non-ASCII character. Insert and
// cut take positions in characters, so mixing up the two would split a sequence.
TEST(Utf8, CharAndByteIndexes)
{
    // The literal is split because a hex escape takes in all hex digits that follow, and b and c
    // are hex digits.
    const char *t = "a\xC3\xA9"
                    "b\xE2\x82\xAC"
                    "c"; // a é b € c
    // The characters take 1, 2, 1, 3 and 1 bytes, so character 4 starts at byte 7. Index 9 is past
    // the end and is limited to the length, 8.
    struct {
        uint32_t ch, byte;
    } table[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 7}, {5, 8}, {9, 8}};
    for (auto &row : table) {
        EXPECT_EQ(lv_text_encoded_get_byte_id(t, row.ch), row.byte) << row.ch;
        // The way back is skipped for index 9, since byte 8 belongs to character 5.
        if (row.ch <= 5) {
            EXPECT_EQ(lv_text_encoded_get_char_id(t, row.byte), row.ch) << row.byte;
        }
    }
    // Room for the longest UTF-8 sequence, four bytes, and a terminator.
    char out[5];
    EXPECT_EQ(lv_text_unicode_to_encoded(0xF55A, out), 3u);
    EXPECT_STREQ(out, LV_SYMBOL_BACKSPACE);

    char buf[64] = "a\xC3\xA9"
                   "c";
    // Edits in place, so buf needs room for the three added bytes. Position 2 is after the é,
    // which is byte 3.
    lv_text_ins(buf, 2, "\xE2\x82\xAC");
    EXPECT_STREQ(buf, "a\xC3\xA9\xE2\x82\xAC"
                      "c");
    lv_text_cut(buf, 1, 2);
    EXPECT_STREQ(buf, "ac");
    // Asks for more characters than are left; the cut must stop at the end of the text.
    lv_text_cut(buf, 1, 10);
    EXPECT_STREQ(buf, "a");
}

TEST(TextLayout, LinesAndSizes)
{
    const lv_font_t *f = &lv_font_montserrat_14;
    const int32_t lh = f->line_height;
    // Expected sizes are built from measured glyph widths, so they follow the font and need no
    // fixed pixel numbers.
    const int32_t ww = lv_text_get_width("W", 1, f, 0);
    const int32_t sp = lv_text_get_width(" ", 1, f, 0);
    ASSERT_GT(ww, 5);
    // Letter space counts between glyphs only: three glyphs have two gaps, so 3 gives 6. Line
    // space likewise falls between lines. Five W at a limit of two per line break into 2 + 2 + 1,
    // three lines.
    struct {
        const char *name;
        const char *text;
        int32_t letter_space, line_space, max_w;
        lv_text_flag_t flag;
        int32_t w, h;
    } table[] = {
        {"empty text is one line high", "", 0, 0, 100, LV_TEXT_FLAG_NONE, 0, lh},
        {"one line", "WW", 0, 0, 100, LV_TEXT_FLAG_NONE, 2 * ww, lh},
        {"letter space between glyphs only", "WWW", 3, 0, 1000, LV_TEXT_FLAG_NONE, 3 * ww + 6, lh},
        {"newline and line space", "W\nWW", 0, 5, 1000, LV_TEXT_FLAG_NONE, 2 * ww, 2 * lh + 5},
        {"CRLF is one break", "W\r\nW", 0, 0, 1000, LV_TEXT_FLAG_NONE, ww, 2 * lh},
        {"trailing newline adds a line", "W\n", 0, 0, 1000, LV_TEXT_FLAG_NONE, ww, 2 * lh},
        {"wrap at the space", "WW WW", 0, 0, 3 * ww, LV_TEXT_FLAG_NONE, 2 * ww, 2 * lh},
        {"expand ignores the width", "WW WW", 0, 0, 3 * ww, LV_TEXT_FLAG_EXPAND, 4 * ww + sp, lh},
        {"no limit when max width is 0", "WW WW", 0, 0, 0, LV_TEXT_FLAG_NONE, 4 * ww + sp, lh},
        {"long word broken", "WWWWW", 0, 0, 2 * ww, LV_TEXT_FLAG_NONE, 2 * ww, 3 * lh},
        {"recolor commands take no room", "#ff0000 WW#", 0, 0, 1000, LV_TEXT_FLAG_RECOLOR, 2 * ww, lh},
        {"hash escaped", "W##W", 0, 0, 1000, LV_TEXT_FLAG_RECOLOR, 2 * ww + lv_text_get_width("#", 1, f, 0), lh},
    };
    for (auto &row : table) {
        lv_point_t sz;
        lv_text_get_size(&sz, row.text, f, row.letter_space, row.line_space, row.max_w, row.flag);
        // Width may be off by one pixel from rounding summed glyph widths; height is a sum of
        // whole lines and must be exact.
        EXPECT_NEAR(sz.x, row.w, 1) << row.name;
        EXPECT_EQ(sz.y, row.h) << row.name;
    }
}

// A coloured run wrapped over lines measures like the same text without commands: the run's
// state goes on to the next line.
TEST(TextLayout, RecolorRunOverSeveralLines)
{
    const lv_font_t *f = &lv_font_montserrat_14;
    // The run ends inside a word that starts a later line.
    const char *plain = "pump one tripped pump tworunning valve";
    const char *colored = "#ff0000 pump one tripped pump two#running valve";
    // Different widths move the line breaks, so the closing # is met with the run started one or
    // more lines earlier.
    for (int32_t w : {60, 90, 140}) {
        lv_point_t a, b;
        lv_text_get_size(&a, plain, f, 0, 0, w, LV_TEXT_FLAG_NONE);
        lv_text_get_size(&b, colored, f, 0, 0, w, LV_TEXT_FLAG_RECOLOR);
        EXPECT_EQ(a.x, b.x) << w;
        EXPECT_EQ(a.y, b.y) << w;
    }
}

TEST(TextLayout, NextLineBreaksAtWords)
{
    const lv_font_t *f = &lv_font_montserrat_14;
    const int32_t w = lv_text_get_width("Tank level", 10, f, 0);
    struct {
        const char *text;
        int32_t max_w;
        lv_text_flag_t flag;
        // Lines keep the space or newline they broke at, so joined together they give back the
        // whole text.
        std::vector<std::string> lines;
    } table[] = {
        {"Tank level high", w + 2, LV_TEXT_FLAG_NONE, {"Tank level ", "high"}},
        {"Tank level high", w + 2, LV_TEXT_FLAG_BREAK_ALL, {"Tank level ", "high"}},
        {"a-b-c", lv_text_get_width("a-b-", 4, f, 0), LV_TEXT_FLAG_NONE, {"a-b-", "c"}},
        {"one\ntwo", 1000, LV_TEXT_FLAG_NONE, {"one\n", "two"}},
        {"x", 1, LV_TEXT_FLAG_NONE, {"x"}}, // always at least one character
    };
    for (auto &row : table) {
        std::vector<std::string> got;
        const char *p = row.text;
        while (*p) {
            // Starts negative so that a call that leaves the width unset is noticed.
            int32_t used = -1;
            uint32_t n = lv_text_get_next_line(p, f, 0, row.max_w, &used, row.flag);
            // Must stop the test at once: p would not advance on a length of 0 and the loop would
            // never end.
            ASSERT_GT(n, 0u);
            EXPECT_GE(used, 0);
            got.emplace_back(p, n);
            p += n;
        }
        EXPECT_EQ(got, row.lines) << row.text;
    }
    // Width of the visible part of a wrapped line leaves out the space it broke at.
    int32_t used = 0;
    lv_text_get_next_line("Tank level high", f, 0, w + 2, &used, LV_TEXT_FLAG_NONE);
    EXPECT_EQ(used, w);
}

// The cut is the number of bytes to keep before "...", or the full length if nothing has to go.
// The loops check from both sides that it is the longest start that fits.
TEST(TextLayout, DotsCut)
{
    const lv_font_t *f = &lv_font_montserrat_14;
    const int32_t lh = f->line_height;
    const char *text = "Temperature sensor failure in zone four, pump two stopped, valve seven open";
    const uint32_t len = (uint32_t)strlen(text);
    EXPECT_EQ(lv_text_get_dots_cut(text, f, 0, 0, 10000, lh, LV_TEXT_FLAG_NONE), len); // fits

    for (int32_t max_w : {60, 90, 150}) {
        SCOPED_TRACE(max_w);
        for (int lines : {1, 2}) {
            uint32_t cut = lv_text_get_dots_cut(text, f, 0, 0, max_w, lines * lh, LV_TEXT_FLAG_NONE);
            // The text is too long for all six size combinations, so a cut equal to the length
            // would mean the limit was ignored.
            ASSERT_LT(cut, len);
            std::string shown = std::string(text, cut) + "...";
            lv_point_t sz;
            lv_text_get_size(&sz, shown.c_str(), f, 0, 0, max_w, LV_TEXT_FLAG_NONE);
            EXPECT_LE(sz.y, lines * lh) << max_w << " " << shown;
            EXPECT_LE(sz.x, max_w) << shown;
            // One more character would no longer fit.
            uint32_t more = cut;
            // Steps by a whole character, so the longer text would stay valid UTF-8 even if the
            // sample had multi-byte characters.
            lv_text_encoded_next(text, &more);
            std::string longer = std::string(text, more) + "...";
            lv_text_get_size(&sz, longer.c_str(), f, 0, 0, max_w, LV_TEXT_FLAG_NONE);
            // Overflow may show as an extra line or as too much width; either one proves that the
            // cut could not have been later.
            EXPECT_TRUE(sz.y > lines * lh || sz.x > max_w) << longer;
        }
    }
}
