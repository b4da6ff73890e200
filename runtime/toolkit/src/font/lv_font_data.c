/**
 * @file lv_font_data.c
 * The font files behind the built-in fonts, embedded into the library as they are installed.
 */
#ifndef TK_FONT_TEXT_FILE
#define TK_FONT_TEXT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef TK_FONT_SYMBOL_FILE
#define TK_FONT_SYMBOL_FILE "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"
#endif

/* Assembles the file's bytes into read-only data between name and name_end, so name_end minus name
   is the file's size; the zero byte after name_end is not counted. Hidden visibility keeps both
   symbols inside the linked library, and .previous returns to the section that was current before,
   where the surrounding code continues. */
#define TK_EMBED(name, file)                                                                                           \
    __asm__(".section .rodata\n"                                                                                       \
            ".global " #name "\n.hidden " #name "\n.type " #name ", @object\n.balign 16\n" #name ":\n"                 \
            ".incbin \"" file "\"\n"                                                                                   \
            ".global " #name "_end\n.hidden " #name "_end\n" #name "_end:\n.byte 0\n"                                  \
            ".previous\n")

TK_EMBED(tk_font_text_data, TK_FONT_TEXT_FILE);
TK_EMBED(tk_font_symbol_data, TK_FONT_SYMBOL_FILE);
