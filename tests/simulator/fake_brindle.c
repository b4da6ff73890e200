/* A stand-in for the desktop runtime library's simulator entry: it reports the arguments it
 * was given and returns the code named by FAKE_SIM_RESULT, so the launcher's hand-over and
 * exit codes can be checked without opening a window. */
#include <stdio.h>
#include <stdlib.h>

#include "lvgl_hmi.h"

int lvgl_simulator_run(const char *script_path, int width, int height, const char *title)
{
    printf("CALL script=[%s] width=%d height=%d title=[%s]\n", script_path, width, height, title);
    const char *code = getenv("FAKE_SIM_RESULT");
    return code ? atoi(code) : 0;
}
