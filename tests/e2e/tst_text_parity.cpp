// One bilingual page drawn twice with the project's default font: by the designer's preview path
// (the desktop runtime library's offscreen renderer, one picture per widget as the canvas asks
// for it, over the page's colour) and by the runtime running the compiled project.lua on the
// test display, as the simulator runs it. Every text shows in both pictures, and the two differ in
// no more than a small fraction of the page's pixels.
#include "model/compileprojectfile.h"
#include "model/projectdata.h"
#include "model/projectfile.h"
#include "model/screendata.h"
#include "placed_widget.h"
#include "preview/lvglpreviewrenderer.h"
#include "preview/previewfontsettings.h"
#include "stdoutcapture.h"
#include "widgetlib/widgetlibrary.h"
#include "widgetlib/widgetmeta.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "lvgl.h"
#include "lvgl_lua_runtime.h"
#include "src/test/lv_test_display.h"

namespace
{

constexpr int kWidth = 480;
constexpr int kHeight = 272;
// Anti-aliased edges and the shadow of the button, which a widget's own preview clips at its
// box, may differ; anything more (another font, a missing text, another colour) is far above it.
constexpr double kMaxDifferentFraction = 0.01;
// A channel this far from the expected background counts as ink.
constexpr int kInkDistance = 64;

struct TextRow {
    const char *id;
    const char *widgetId;
    QRect box;
    const char *property; // empty: the widget's own numbers
    const char *text;
    QRgb background; // what lies under the text
    int minInk;      // pixels of ink the text makes at the very least
};

const QRgb kPage = QColor(deviceScreenColor()).rgb();
const TextRow kRows[] = {
    {"next", "lv_button_basic", {20, 20, 180, 50}, "label", "下一页 Next", qRgb(0x00, 0x7a, 0xcc), 80},
    {"tank", "lv_label_basic", {20, 90, 220, 32}, "text", "Tank 液位 123", kPage, 80},
    {"latin", "lv_label_basic", {20, 130, 220, 32}, "text", "Tank level", kPage, 50},
    {"cjk", "lv_label_basic", {20, 170, 220, 32}, "text", "液位", kPage, 40},
    {"gauge", "lv_scale_gauge", {260, 20, 200, 200}, "", "", kPage, 200},
};

bool isInk(QRgb pixel, QRgb background)
{
    return std::abs(qRed(pixel) - qRed(background)) > kInkDistance ||
           std::abs(qGreen(pixel) - qGreen(background)) > kInkDistance ||
           std::abs(qBlue(pixel) - qBlue(background)) > kInkDistance;
}

// Ink inside the text's box; the button's rounded corners and border stay out.
int inkIn(const QImage &picture, const TextRow &row)
{
    const QRect inner = QString::fromLatin1(row.widgetId) == QLatin1String("lv_button_basic")
                            ? row.box.adjusted(8, 8, -8, -8)
                            : row.box;
    int n = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            n += isInk(picture.pixel(x, y), row.background);
    return n;
}

ProjectData bilingualProject()
{
    ProjectData p;
    p.name = QStringLiteral("Texts");
    p.target.width = kWidth;
    p.target.height = kHeight;
    p.font.file = QStringLiteral("fonts/YaHei.ttf");
    p.font.size = 16;
    ensureBuiltinVariables(p);
    ScreenData page;
    page.id = QStringLiteral("main");
    page.name = QStringLiteral("Main");
    page.bgColor = deviceScreenColor();
    for (const TextRow &row : kRows) {
        WidgetInstance w = placedWidget(QString::fromLatin1(row.id), QString::fromLatin1(row.widgetId), row.box.x(),
                                        row.box.y(), row.box.width(), row.box.height());
        if (*row.property)
            w.properties[QString::fromLatin1(row.property)] = QString::fromUtf8(row.text);
        page.widgets.append(w);
    }
    p.screens = {page};
    return p;
}

// The page as the canvas shows it: the page's colour, then each widget's preview at its place.
QImage designerPicture(const ProjectData &project, const QString &projectDir, QString *error)
{
    LvglPreviewRenderer::resetBindingForTesting(QStringLiteral(TARN_PROGRAM_DIR));
    PreviewFontSettings::setProjectFont(project.font.file, project.font.size, projectDir);
    const QList<WidgetMeta> metas = scanWidgetLibrary(QStringLiteral(TARN_PROGRAM_DIR "/lua/widgets"));
    QImage page(kWidth, kHeight, QImage::Format_ARGB32);
    page.fill(QColor(project.screens.first().bgColor));
    QPainter painter(&page);
    for (const WidgetInstance &w : project.screens.first().widgets) {
        const auto meta =
            std::find_if(metas.begin(), metas.end(), [&](const WidgetMeta &m) { return m.id == w.widgetId; });
        if (meta == metas.end()) {
            *error = QStringLiteral("no widget type ") + w.widgetId;
            return QImage();
        }
        const QImage preview = LvglPreviewRenderer::render(*meta, w, w.width, w.height, error);
        if (preview.isNull())
            return QImage();
        painter.drawImage(w.x, w.y, preview);
    }
    return page;
}

// The compiled project run by the script runner on the test display; *output is what it printed.
QImage runtimePicture(const QString &script, QByteArray *output, int *rc)
{
    StdoutCapture capture;
    lv_init();
    lv_test_tick_set(1000);
    lv_display_t *display = lv_test_display_create(kWidth, kHeight, LV_COLOR_FORMAT_ARGB8888);
    lua_State *L = display ? lvgl_lua_runtime_create_state() : nullptr;
    *rc = L ? lvgl_lua_runtime_run_script(L, QFile::encodeName(script).constData(), "parity") : -1;
    lv_test_run(100);
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.setPixel(x, y, display ? lv_test_display_get_pixel(display, x, y) : 0);
    if (L)
        lua_close(L);
    lv_deinit();
    *output = capture.text();
    return picture;
}

} // namespace

class TestTextParity : public QObject
{
    Q_OBJECT
  private slots:
    void designerAndRuntimeDrawTheSameTexts();
};

void TestTextParity::designerAndRuntimeDrawTheSameTexts()
{
    // The project as a new one gets it: the program's default font in its fonts folder.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // TARN_PARITY_DUMP=prefix writes both pictures and keeps the project folder, to open it in the
    // designer and the simulator by hand.
    const QString dump = qEnvironmentVariable("TARN_PARITY_DUMP");
    if (!dump.isEmpty()) {
        dir.setAutoRemove(false);
        std::printf("project folder: %s\n", qPrintable(dir.path()));
    }
    const QString programFont = QStringLiteral(TARN_PROGRAM_DIR "/fonts/YaHei.ttf");
    QVERIFY2(QFileInfo::exists(programFont), qPrintable(programFont));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("fonts")));
    QVERIFY(QFile::copy(programFont, dir.filePath(QStringLiteral("fonts/YaHei.ttf"))));
    const ProjectData project = bilingualProject();
    QString error;
    const QString tarn = dir.filePath(QStringLiteral("texts.tarn"));
    QVERIFY2(saveProjectFile(project, tarn, &error), qPrintable(error));
    QVERIFY2(deployLuaRuntimeFromProgramDir(dir.path(), QStringLiteral(TARN_PROGRAM_DIR), &error), qPrintable(error));
    const QString script = dir.filePath(QStringLiteral("project.lua"));
    QVERIFY2(compileProjectFile(tarn, script, &error), qPrintable(error));

    const QImage designer = designerPicture(project, dir.path(), &error);
    QVERIFY2(!designer.isNull(), qPrintable(error));
    QByteArray output;
    int rc = 0;
    const QImage runtime = runtimePicture(script, &output, &rc);
    QCOMPARE(rc, 0);
    QVERIFY2(!output.contains("project font"), output.constData());
    if (!dump.isEmpty()) {
        designer.save(dump + QStringLiteral("-designer.png"));
        runtime.save(dump + QStringLiteral("-runtime.png"));
    }

    for (const TextRow &row : kRows) {
        const int inDesigner = inkIn(designer, row);
        const int inRuntime = inkIn(runtime, row);
        QVERIFY2(inDesigner >= row.minInk && inRuntime >= row.minInk,
                 qPrintable(QStringLiteral("%1: %2 ink pixels in the designer, %3 in the runtime")
                                .arg(QString::fromLatin1(row.id))
                                .arg(inDesigner)
                                .arg(inRuntime)));
    }

    int different = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            different += isInk(designer.pixel(x, y), runtime.pixel(x, y));
    const double fraction = double(different) / (kWidth * kHeight);
    QVERIFY2(fraction <= kMaxDifferentFraction,
             qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(different).arg(kWidth * kHeight)));
}

QTEST_MAIN(TestTextParity)
#include "tst_text_parity.moc"
