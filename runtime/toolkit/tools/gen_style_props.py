#!/usr/bin/env python3
"""Writes the style property table and the per-property setters and getters.

Run from runtime/toolkit: python3 tools/gen_style_props.py. The output files are committed.
"""

# name, value type (num/color/ptr), C type, default, flags
# flags: I inherited, L relayout of the widget, P relayout of the parent, E extra draw size
PROPS = [
    ("width", "num", "int32_t", "LV_SIZE_CONTENT", "LP"),
    ("min_width", "num", "int32_t", "0", "LP"),
    ("max_width", "num", "int32_t", "LV_COORD_MAX", "LP"),
    ("height", "num", "int32_t", "LV_SIZE_CONTENT", "LP"),
    ("min_height", "num", "int32_t", "0", "LP"),
    ("max_height", "num", "int32_t", "LV_COORD_MAX", "LP"),
    ("length", "num", "int32_t", "0", "L"),
    ("x", "num", "int32_t", "0", "P"),
    ("y", "num", "int32_t", "0", "P"),
    ("align", "num", "lv_align_t", "LV_ALIGN_DEFAULT", "P"),
    ("transform_width", "num", "int32_t", "0", "E"),
    ("transform_height", "num", "int32_t", "0", "E"),
    ("translate_x", "num", "int32_t", "0", "P"),
    ("translate_y", "num", "int32_t", "0", "P"),
    ("transform_scale_x", "num", "int32_t", "256", "E"),
    ("transform_scale_y", "num", "int32_t", "256", "E"),
    ("transform_rotation", "num", "int32_t", "0", "E"),
    ("transform_pivot_x", "num", "int32_t", "0", "E"),
    ("transform_pivot_y", "num", "int32_t", "0", "E"),
    ("pad_top", "num", "int32_t", "0", "L"),
    ("pad_bottom", "num", "int32_t", "0", "L"),
    ("pad_left", "num", "int32_t", "0", "L"),
    ("pad_right", "num", "int32_t", "0", "L"),
    ("pad_row", "num", "int32_t", "0", "L"),
    ("pad_column", "num", "int32_t", "0", "L"),
    ("margin_top", "num", "int32_t", "0", "P"),
    ("margin_bottom", "num", "int32_t", "0", "P"),
    ("margin_left", "num", "int32_t", "0", "P"),
    ("margin_right", "num", "int32_t", "0", "P"),
    ("bg_color", "color", "lv_color_t", "LV_STYLE_COLOR_WHITE", ""),
    ("bg_opa", "num", "lv_opa_t", "LV_OPA_TRANSP", ""),
    ("bg_grad_color", "color", "lv_color_t", "LV_STYLE_COLOR_BLACK", ""),
    ("bg_grad_dir", "num", "lv_grad_dir_t", "LV_GRAD_DIR_NONE", ""),
    ("bg_main_stop", "num", "int32_t", "0", ""),
    ("bg_grad_stop", "num", "int32_t", "255", ""),
    ("bg_image_src", "ptr", "const void *", "NULL", "E"),
    ("bg_image_opa", "num", "lv_opa_t", "LV_OPA_COVER", ""),
    ("bg_image_recolor", "color", "lv_color_t", "LV_STYLE_COLOR_BLACK", ""),
    ("bg_image_recolor_opa", "num", "lv_opa_t", "LV_OPA_TRANSP", ""),
    ("bg_image_tiled", "num", "bool", "false", ""),
    ("border_color", "color", "lv_color_t", "LV_STYLE_COLOR_BLACK", ""),
    ("border_opa", "num", "lv_opa_t", "LV_OPA_COVER", ""),
    ("border_width", "num", "int32_t", "0", "L"),
    ("border_side", "num", "lv_border_side_t", "LV_BORDER_SIDE_FULL", "L"),
    ("border_post", "num", "bool", "false", ""),
    ("outline_width", "num", "int32_t", "0", "E"),
    ("outline_color", "color", "lv_color_t", "LV_STYLE_COLOR_BLACK", ""),
    ("outline_opa", "num", "lv_opa_t", "LV_OPA_COVER", "E"),
    ("outline_pad", "num", "int32_t", "0", "E"),
    ("shadow_width", "num", "int32_t", "0", "E"),
    ("shadow_offset_x", "num", "int32_t", "0", "E"),
    ("shadow_offset_y", "num", "int32_t", "0", "E"),
    ("shadow_spread", "num", "int32_t", "0", "E"),
    ("shadow_color", "color", "lv_color_t", "LV_STYLE_COLOR_BLACK", ""),
    ("shadow_opa", "num", "lv_opa_t", "LV_OPA_COVER", "E"),
    ("image_opa", "num", "lv_opa_t", "LV_OPA_COVER", ""),
    ("image_recolor", "color", "lv_color_t", "LV_STYLE_COLOR_BLACK", ""),
    ("image_recolor_opa", "num", "lv_opa_t", "LV_OPA_TRANSP", ""),
    ("line_width", "num", "int32_t", "0", "E"),
    ("line_dash_width", "num", "int32_t", "0", ""),
    ("line_dash_gap", "num", "int32_t", "0", ""),
    ("line_rounded", "num", "bool", "false", ""),
    ("line_color", "color", "lv_color_t", "LV_STYLE_COLOR_BLACK", ""),
    ("line_opa", "num", "lv_opa_t", "LV_OPA_COVER", ""),
    ("arc_width", "num", "int32_t", "0", "E"),
    ("arc_rounded", "num", "bool", "false", ""),
    ("arc_color", "color", "lv_color_t", "LV_STYLE_COLOR_BLACK", ""),
    ("arc_opa", "num", "lv_opa_t", "LV_OPA_COVER", ""),
    ("arc_image_src", "ptr", "const void *", "NULL", ""),
    ("text_color", "color", "lv_color_t", "LV_STYLE_COLOR_BLACK", "I"),
    ("text_opa", "num", "lv_opa_t", "LV_OPA_COVER", "I"),
    ("text_font", "ptr", "const lv_font_t *", "NULL", "IL"),
    ("text_letter_space", "num", "int32_t", "0", "IL"),
    ("text_line_space", "num", "int32_t", "0", "IL"),
    ("text_decor", "num", "lv_text_decor_t", "LV_TEXT_DECOR_NONE", "I"),
    ("text_align", "num", "lv_text_align_t", "LV_TEXT_ALIGN_AUTO", "IL"),
    ("radius", "num", "int32_t", "0", ""),
    ("clip_corner", "num", "bool", "false", ""),
    ("opa", "num", "lv_opa_t", "LV_OPA_COVER", ""),
    ("opa_layered", "num", "lv_opa_t", "LV_OPA_COVER", ""),
    ("color_filter_opa", "num", "lv_opa_t", "LV_OPA_TRANSP", ""),
    ("anim_duration", "num", "uint32_t", "0", ""),
    ("blend_mode", "num", "lv_blend_mode_t", "LV_BLEND_MODE_NORMAL", ""),
    ("layout", "num", "uint16_t", "0", "L"),
    ("base_dir", "num", "lv_base_dir_t", "LV_BASE_DIR_LTR", "IL"),
    ("flex_flow", "num", "lv_flex_flow_t", "LV_FLEX_FLOW_ROW", "L"),
    ("flex_main_place", "num", "lv_flex_align_t", "LV_FLEX_ALIGN_START", "L"),
    ("flex_cross_place", "num", "lv_flex_align_t", "LV_FLEX_ALIGN_START", "L"),
    ("flex_track_place", "num", "lv_flex_align_t", "LV_FLEX_ALIGN_START", "L"),
    ("flex_grow", "num", "uint8_t", "0", "P"),
    ("color_filter_dsc", "ptr", "const lv_color_filter_dsc_t *", "NULL", ""),
]

HDR = """/**
 * @file {file}
 * Generated by tools/gen_style_props.py; edit the table there.
 */
/* clang-format off */
"""


def member(kind):
    return {"num": "num", "color": "color", "ptr": "ptr"}[kind]


def wrap(kind, ctype, expr):
    if kind == "num":
        return "(int32_t)" + expr
    if kind == "ptr":
        return "(const void *)" + expr
    return expr


def unwrap(kind, ctype, expr):
    if kind == "num":
        return "(" + ctype + ")" + expr + ".num"
    if kind == "ptr":
        return "(" + ctype + ")" + expr + ".ptr"
    return expr + ".color"


def main():
    enum = []
    table = []
    for i, (name, kind, ctype, default, flags) in enumerate(PROPS, start=1):
        enum.append("    LV_STYLE_%s = %d," % (name.upper(), i))
        fl = []
        if "I" in flags:
            fl.append("LV_STYLE_PROP_FLAG_INHERITABLE")
        if "L" in flags:
            fl.append("LV_STYLE_PROP_FLAG_LAYOUT_UPDATE")
        if "P" in flags:
            fl.append("LV_STYLE_PROP_FLAG_PARENT_LAYOUT_UPDATE")
        if "E" in flags:
            fl.append("LV_STYLE_PROP_FLAG_EXT_DRAW_UPDATE")
        kinds = {"num": "LV_STYLE_KIND_NUM", "color": "LV_STYLE_KIND_COLOR", "ptr": "LV_STYLE_KIND_PTR"}
        num = "(int32_t)(%s)" % default if kind == "num" else "0"
        col = {"LV_STYLE_COLOR_WHITE": "0xffffff", "LV_STYLE_COLOR_BLACK": "0x000000"}.get(default, "0") if kind == "color" else "0"
        table.append('    {"%s", %s, %s, %s, %s},' % (name, " | ".join(fl) if fl else "0", kinds[kind], num, col))

    with open("src/misc/lv_style_gen.h", "w") as f:
        f.write(HDR.format(file="lv_style_gen.h"))
        f.write("#ifndef LV_STYLE_GEN_H\n#define LV_STYLE_GEN_H\n\n")
        f.write("#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n")
        f.write("enum _lv_style_id_t {\n    LV_STYLE_PROP_INV = 0,\n")
        f.write("\n".join(enum) + "\n")
        f.write("    LV_STYLE_LAST_BUILT_IN_PROP = %d,\n};\n\n" % len(PROPS))
        for name, kind, ctype, default, flags in PROPS:
            f.write("void lv_style_set_%s(lv_style_t * style, %s value);\n" % (name, ctype))
        f.write("\n#ifdef __cplusplus\n}\n#endif\n\n#endif /* LV_STYLE_GEN_H */\n")

    with open("src/misc/lv_style_gen.cpp", "w") as f:
        f.write(HDR.format(file="lv_style_gen.cpp"))
        f.write('#include "lv_style.h"\n#include "lv_style_private.h"\n\n')
        f.write("extern \"C\" const lv_style_prop_dsc_t lv_style_prop_table[LV_STYLE_LAST_BUILT_IN_PROP + 1] = {\n")
        f.write('    {"invalid", 0, LV_STYLE_KIND_NUM, 0, 0},\n')
        f.write("\n".join(table) + "\n};\n\n")
        for name, kind, ctype, default, flags in PROPS:
            f.write("extern \"C\" void lv_style_set_%s(lv_style_t * style, %s value)\n{\n" % (name, ctype))
            f.write("    lv_style_value_t v;\n    v.%s = %s;\n" % (member(kind), wrap(kind, ctype, "value")))
            f.write("    lv_style_set_prop(style, LV_STYLE_%s, v);\n}\n\n" % name.upper())

    with open("src/core/lv_obj_style_gen.h", "w") as f:
        f.write(HDR.format(file="lv_obj_style_gen.h"))
        f.write("#ifndef LV_OBJ_STYLE_GEN_H\n#define LV_OBJ_STYLE_GEN_H\n\n")
        f.write("#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n")
        for name, kind, ctype, default, flags in PROPS:
            f.write("void lv_obj_set_style_%s(lv_obj_t * obj, %s value, lv_style_selector_t selector);\n" % (name, ctype))
            f.write("%s lv_obj_get_style_%s(const lv_obj_t * obj, lv_part_t part);\n" % (ctype, name))
        f.write("\n#ifdef __cplusplus\n}\n#endif\n\n#endif /* LV_OBJ_STYLE_GEN_H */\n")

    with open("src/core/lv_obj_style_gen.cpp", "w") as f:
        f.write(HDR.format(file="lv_obj_style_gen.cpp"))
        f.write('#include "lv_obj.h"\n\n')
        for name, kind, ctype, default, flags in PROPS:
            f.write("extern \"C\" void lv_obj_set_style_%s(lv_obj_t * obj, %s value, lv_style_selector_t selector)\n{\n" % (name, ctype))
            f.write("    lv_style_value_t v;\n    v.%s = %s;\n" % (member(kind), wrap(kind, ctype, "value")))
            f.write("    lv_obj_set_local_style_prop(obj, LV_STYLE_%s, v, selector);\n}\n\n" % name.upper())
            f.write("extern \"C\" %s lv_obj_get_style_%s(const lv_obj_t * obj, lv_part_t part)\n{\n" % (ctype, name))
            f.write("    lv_style_value_t v = lv_obj_get_style_prop(obj, part, LV_STYLE_%s);\n" % name.upper())
            f.write("    return %s;\n}\n\n" % unwrap(kind, ctype, "v"))


if __name__ == "__main__":
    main()
