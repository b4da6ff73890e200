// A loadable library without the preview renderer's function.
extern "C" __attribute__((visibility("default"))) int preview_fixture_other_function()
{
    return 1;
}
