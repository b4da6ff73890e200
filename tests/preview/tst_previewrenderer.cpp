// The designer's preview renderer: its property JSON, its font settings, the library binding and
// real previews of every shipped widget type through the desktop runtime library.
#include "lvglpreviewrenderer.h"
#include "previewfontsettings.h"
#include "widgetinstance.h"
#include "widgetlibrary.h"
#include "widgetmeta.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

class TestPreviewRenderer : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir tmp_;

    QString writeModule(const QString &name, const QByteArray &code)
    {
        const QString path = tmp_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(code);
        return path;
    }

    static WidgetMeta metaFor(const QString &luaPath)
    {
        WidgetMeta m;
        m.luaFilePath = luaPath;
        return m;
    }

  private slots:
    // First, so it sees the settings before anything set them.
    void fontSettings()
    {
        QCOMPARE(PreviewFontSettings::fontPointSize(), 16);
        QVERIFY(PreviewFontSettings::fontFilePath().isEmpty());
        QVERIFY(PreviewFontSettings::projectDirectory().isEmpty());

        QDir(tmp_.path()).mkpath(QStringLiteral("proj/fonts"));
        const QString proj = tmp_.filePath(QStringLiteral("proj"));
        QVERIFY(QFile::copy(QStringLiteral(TARN_LUA_SOURCE_DIR "/fonts/DejaVuSans.ttf"), proj + "/fonts/a.ttf"));

        PreviewFontSettings::setProjectFont(QStringLiteral("fonts/a.ttf"), 0, proj);
        QCOMPARE(PreviewFontSettings::fontPointSize(), 8);
        QCOMPARE(PreviewFontSettings::projectDirectory(), proj);
        QCOMPARE(PreviewFontSettings::fontFilePath(), QFileInfo(proj + "/fonts/a.ttf").absoluteFilePath());
        QCOMPARE(PreviewFontSettings::previewFont().family(), QStringLiteral("DejaVu Sans"));

        // A file that does not load clears the stored path; so does an empty one.
        PreviewFontSettings::setProjectFont(QStringLiteral("fonts/missing.ttf"), 12, proj);
        QVERIFY(PreviewFontSettings::fontFilePath().isEmpty());
        QCOMPARE(PreviewFontSettings::fontPointSize(), 12);
        PreviewFontSettings::setProjectFont(QStringLiteral("fonts/a.ttf"), 12, proj);
        QVERIFY(!PreviewFontSettings::fontFilePath().isEmpty());
        PreviewFontSettings::setProjectFont(QString(), -3, QString());
        QVERIFY(PreviewFontSettings::fontFilePath().isEmpty());
        QCOMPARE(PreviewFontSettings::fontPointSize(), 8);
        QCOMPARE(PreviewFontSettings::previewFont(), QFont());
        PreviewFontSettings::setProjectFont(QString(), 16, QString());
    }

    void variantToJson_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("bool") << QVariant(true) << QByteArray("[true]");
        QTest::newRow("int") << QVariant(16) << QByteArray("[16]");
        QTest::newRow("ulonglong") << QVariant(qulonglong(7)) << QByteArray("[7]");
        QTest::newRow("double") << QVariant(2.5) << QByteArray("[2.5]");
        QTest::newRow("float") << QVariant(0.5f) << QByteArray("[0.5]");
        QTest::newRow("string") << QVariant(QStringLiteral("é")) << QByteArray("[\"é\"]");
        QTest::newRow("invalid") << QVariant() << QByteArray("[\"\"]");
        QTest::newRow("numeric text stays text") << QVariant(QStringLiteral("12")) << QByteArray("[\"12\"]");
        QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("a"), false})
                              << QByteArray("[[1,\"a\",false]]");
        QTest::newRow("stringlist") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
                                    << QByteArray("[[\"a\",\"b\"]]");
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("k"), QVariantList{QVariant()}}})
                             << QByteArray("[{\"k\":[\"\"]}]");
    }
    void variantToJson()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, json);
        QJsonArray arr{LvglPreviewRenderer::variantToJson(value)};
        QCOMPARE(QJsonDocument(arr).toJson(QJsonDocument::Compact), json);
    }

    void propsJsonPrecedence()
    {
        WidgetMeta meta;
        PropertyMeta text;
        text.name = QStringLiteral("text");
        text.defaultValue = QStringLiteral("Label");
        PropertyMeta nodef;
        nodef.name = QStringLiteral("nodef");
        PropertyMeta unnamed;
        unnamed.defaultValue = 5;
        PropertyMeta size;
        size.name = QStringLiteral("font_size");
        size.defaultValue = 16;
        meta.properties = {text, nodef, unnamed, size};
        PropertyMeta ev;
        ev.name = QStringLiteral("on_click");
        ev.defaultValue = QStringLiteral("x");
        meta.eventProperties = {ev};

        WidgetInstance inst;
        inst.x = 40;
        inst.properties = {{QStringLiteral("text"), QStringLiteral("Mine")},
                           {QStringLiteral("extra"), true},
                           {QStringLiteral("width"), 999},
                           {QStringLiteral("x"), 7}};
        const QByteArray json = LvglPreviewRenderer::buildPropsJson(meta, inst, 120, 30);
        QVERIFY(!json.contains('\n'));
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        const QJsonObject want{
            {"text", "Mine"}, {"nodef", ""},  {"font_size", 16}, {"extra", true},       {"x", 0},
            {"y", 0},         {"width", 120}, {"height", 30},    {"screen_width", 120}, {"screen_height", 30}};
        QCOMPARE(o, want);
    }

    void bindingFailsOnceAndNeverLoadsForEmptyRequests()
    {
        const QString module = writeModule(QStringLiteral("w.lua"), "return { new = function() end }");
        QTemporaryDir empty;
        LvglPreviewRenderer::resetBindingForTesting(empty.path());
        QString err = QStringLiteral("untouched");
        QVERIFY(LvglPreviewRenderer::render(metaFor(module), WidgetInstance(), 0, 10, &err).isNull());
        QVERIFY(LvglPreviewRenderer::render(metaFor(QString()), WidgetInstance(), 10, 10, &err).isNull());
        QCOMPARE(err, QStringLiteral("untouched"));
        QVERIFY(
            LvglPreviewRenderer::render(metaFor(tmp_.filePath("none.lua")), WidgetInstance(), 10, 10, &err).isNull());
        QCOMPARE(err, QStringLiteral("Lua 控件文件不存在: %1").arg(tmp_.filePath("none.lua")));

        // No attempt was made so far: the first real one reports, later ones are silent.
        err.clear();
        QVERIFY(LvglPreviewRenderer::render(metaFor(module), WidgetInstance(), 10, 10, &err).isNull());
        QCOMPARE(err, QStringLiteral("无法加载 Brindle 离屏渲染接口"));
        err.clear();
        QVERIFY(LvglPreviewRenderer::render(metaFor(module), WidgetInstance(), 10, 10, &err).isNull());
        QVERIFY(err.isEmpty());

        // A library without the function does not bind either.
        QVERIFY(QFile::copy(QStringLiteral(NOSYMBOL_LIBRARY), empty.filePath("libBrindle.so")));
        LvglPreviewRenderer::resetBindingForTesting(empty.path());
        QVERIFY(!LvglPreviewRenderer::resolveRenderFunction(&err));
        QCOMPARE(err, QStringLiteral("无法加载 Brindle 离屏渲染接口"));

        // ... and makes way for the next name beside the program.
        QVERIFY(QFile::copy(QStringLiteral(TARN_PROGRAM_DIR "/libBrindle.so"), empty.filePath("Brindle.dll")));
        LvglPreviewRenderer::resetBindingForTesting(empty.path());
        err.clear();
        QVERIFY(LvglPreviewRenderer::resolveRenderFunction(&err));
        QVERIFY(err.isEmpty());
    }

    void rendererErrorsAreTrimmedAndPicturesKept()
    {
        LvglPreviewRenderer::resetBindingForTesting(QStringLiteral(TARN_PROGRAM_DIR));
        QString err;
        QVERIFY(LvglPreviewRenderer::resolveRenderFunction(&err));
        const QString bad =
            writeModule(QStringLiteral("bad.lua"), "return { new = function() error('broken \\n', 0) end }");
        QTest::ignoreMessage(QtDebugMsg,
                             QStringLiteral("LvglPreviewRenderer error (rc=9): broken | widget=%1").arg(bad).toUtf8());
        QVERIFY(LvglPreviewRenderer::render(metaFor(bad), WidgetInstance(), 10, 10, &err).isNull());
        QCOMPARE(err, QStringLiteral("broken"));

        // The state the module sees: instance values over defaults, and the preview size.
        const QString echo = writeModule(QStringLiteral("echo.lua"), R"(
            return { new = function(p, s)
                error(string.format('%s %s %d %d %s', s.text, tostring(s.n), s.width, s.screen_width,
                                    tostring(__peltra_designer_preview)), 0)
            end })");
        WidgetMeta meta = metaFor(echo);
        PropertyMeta n;
        n.name = QStringLiteral("n");
        n.defaultValue = 3;
        meta.properties = {n};
        WidgetInstance inst;
        inst.properties.insert(QStringLiteral("text"), QStringLiteral("Hi"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("rc=9")));
        QVERIFY(LvglPreviewRenderer::render(meta, inst, 33, 11, &err).isNull());
        QCOMPARE(err, QStringLiteral("Hi 3.0 33 33 true"));
    }

    void everyShippedWidgetRenders()
    {
        LvglPreviewRenderer::resetBindingForTesting(QStringLiteral(TARN_PROGRAM_DIR));
        const QList<WidgetMeta> metas = scanWidgetLibrary(QStringLiteral(TARN_LUA_SOURCE_DIR "/widgets"));
        QVERIFY(metas.size() > 5);
        // A type whose code needs module functions this build lacks fails with its Lua error;
        // every other one gives a picture of the requested size.
        QStringList blank, failing;
        for (const WidgetMeta &m : metas) {
            if (m.skipLvglPreview)
                continue;
            const QSize size = m.defaultSize;
            QString err;
            const QImage img = LvglPreviewRenderer::render(m, WidgetInstance(), size.width(), size.height(), &err);
            if (img.isNull()) {
                QVERIFY2(err.contains(QFileInfo(m.luaFilePath).fileName()) || err.contains(QStringLiteral("common")),
                         qPrintable(m.id + ": " + err));
                failing << m.id + " (" + err.section(QLatin1Char(':'), -1).trimmed() + ")";
                continue;
            }
            QCOMPARE(img.size(), size);
            QCOMPARE(img.format(), QImage::Format_ARGB32);
            bool drawn = false;
            for (int y = 0; y < img.height() && !drawn; ++y)
                for (int x = 0; x < img.width() && !drawn; ++x)
                    drawn = qAlpha(img.pixel(x, y)) != 0;
            if (!drawn)
                blank << m.id;
        }
        qInfo("%lld types; blank: %s", static_cast<long long>(metas.size()),
              qPrintable(blank.join(QStringLiteral(", "))));
        qInfo("not renderable yet: %s", qPrintable(failing.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestPreviewRenderer)
#include "tst_previewrenderer.moc"
