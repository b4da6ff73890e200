/**
 * @file lvgl.h
 * Public header of the toolkit: include this one file to use the LVGL 9 C API subset.
 */
#ifndef LVGL_H
#define LVGL_H

#include "src/misc/lv_types.h"
#include "src/misc/lv_area.h"
#include "src/misc/lv_color.h"
#include "src/misc/lv_log.h"
#include "src/stdlib/lv_mem.h"
#include "src/tick/lv_tick.h"
#include "src/misc/lv_timer.h"
#include "src/misc/lv_anim.h"
#include "src/misc/lv_event.h"
#include "src/misc/lv_style.h"
#include "src/layouts/flex/lv_flex.h"
#include "src/core/lv_obj.h"
#include "src/core/lv_obj_scroll.h"
#include "src/core/lv_refr.h"
#include "src/display/lv_display.h"
#include "src/themes/lv_theme.h"
#include "src/themes/default/lv_theme_default.h"
#include "src/lv_init.h"

/* draw/font/image headers */
#include "src/draw/lv_draw.h"
#include "src/font/lv_font.h"
#include "src/font/lv_symbol_def.h"
#include "src/font/lv_text.h"
#include "src/font/lv_tiny_ttf.h"
#include "src/image/lv_image.h"

/* widget headers */
#include "src/widgets/label/lv_label.h"
#include "src/widgets/button/lv_button.h"
#include "src/widgets/image/lv_image.h"
#include "src/widgets/line/lv_line.h"
#include "src/widgets/led/lv_led.h"
#include "src/widgets/switch/lv_switch.h"
#include "src/widgets/checkbox/lv_checkbox.h"
#include "src/widgets/list/lv_list.h"
#include "src/widgets/win/lv_win.h"
#include "src/widgets/bar/lv_bar.h"
#include "src/widgets/slider/lv_slider.h"
#include "src/widgets/arc/lv_arc.h"

/* input and driver headers */
#include "src/indev/lv_indev.h"
#include "src/drivers/drm/lv_linux_drm.h"
#include "src/drivers/evdev/lv_evdev.h"
#include "src/drivers/sdl/lv_sdl.h"

/* text input widget headers */
#include "src/widgets/buttonmatrix/lv_buttonmatrix.h"
#include "src/widgets/keyboard/lv_keyboard.h"
#include "src/widgets/textarea/lv_textarea.h"

/* chart, scale, drop-down, roller, table, tab view, tile view, menu and GIF widget headers */
#include "src/widgets/chart/lv_chart.h"
#include "src/widgets/scale/lv_scale.h"

/* chart, scale, drop-down, roller, table, tab view, tile view, menu and GIF widget headers */
#include "src/widgets/chart/lv_chart.h"
#include "src/widgets/scale/lv_scale.h"
#include "src/widgets/dropdown/lv_dropdown.h"
#include "src/widgets/roller/lv_roller.h"
#include "src/widgets/table/lv_table.h"

/* chart, scale, drop-down, roller, table, tab view, tile view, menu and GIF widget headers */
#include "src/widgets/chart/lv_chart.h"
#include "src/widgets/scale/lv_scale.h"
#include "src/widgets/dropdown/lv_dropdown.h"
#include "src/widgets/roller/lv_roller.h"
#include "src/widgets/table/lv_table.h"
#include "src/widgets/tabview/lv_tabview.h"
#include "src/widgets/tileview/lv_tileview.h"
#include "src/widgets/menu/lv_menu.h"

/* chart, scale, drop-down, roller, table, tab view, tile view, menu and GIF widget headers */
#include "src/widgets/chart/lv_chart.h"
#include "src/widgets/scale/lv_scale.h"
#include "src/widgets/dropdown/lv_dropdown.h"
#include "src/widgets/roller/lv_roller.h"
#include "src/widgets/table/lv_table.h"
#include "src/widgets/tabview/lv_tabview.h"
#include "src/widgets/tileview/lv_tileview.h"
#include "src/widgets/menu/lv_menu.h"
#include "src/widgets/gif/lv_gif.h"

#endif /* LVGL_H */
