// Feeds arbitrary bytes to the designer as its theme file beside the program
// (themes/theme-light.json): the palette and the style sheet made from it must always be whole,
// whatever the file holds.
#include "foundation/designerpalette.h"
#include "fuzz_qt.h"
#include "foundation/programenvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_theme_file";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quiet); // a rejected file is reported on every input
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    static QTemporaryDir dir;
    static const QString path = [] {
        QDir(dir.path()).mkpath(QStringLiteral("themes"));
        ProgramEnvironment::setProgramDir(dir.path());
        return dir.filePath(QStringLiteral("themes/theme-light.json"));
    }();
    if (!fuzz_write_file(path, data, size))
        return 0;

    DesignerPalette *palette = DesignerPalette::instance();
    palette->reloadTheme();
    // Every slot of the style sheet is filled with a valid colour.
    for (const QString &token : DesignerPalette::styleSheetTokens()) {
        if (!palette->color(token).isValid()) {
            std::fprintf(stderr, "token %s has no valid colour\n", qPrintable(token));
            std::abort();
        }
    }
    (void)palette->applicationPalette();
    (void)palette->canvasColors();
    (void)palette->applicationStyleSheet();
    return 0;
}
