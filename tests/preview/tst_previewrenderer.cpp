// The designer's preview renderer: its property JSON, its font settings, the library binding and
// real previews of every shipped widget type through the desktop runtime library.
#include "preview/lvglpreviewrenderer.h"
#include "preview/previewfontsettings.h"
#include "model/widgetinstance.h"
#include "widgetlib/widgetlibrary.h"
#include "widgetlib/widgetmeta.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

// Drives LvglPreviewRenderer and PreviewFontSettings and judges them by what comes back: JSON
// bytes, error text, captured output and pixels. The error tests write small Lua modules into a
// temporary folder, while the picture tests scan the shipped widget folder and render what they
// find there. Font settings and the library binding are shared by the whole process, so the order
// of the slots matters and a test that changes the settings puts them back. A test that needs real
// pictures first points the binding at the program's folder, because an earlier slot leaves it
// elsewhere.
class TestPreviewRenderer : public QObject
{
    Q_OBJECT

  private:
    // Lives as long as the test object, so modules and the font project written by one slot stay
    // on disk until the last slot has run.
    QTemporaryDir tmp_;

    // Writes one Lua module and returns its full path. The file is closed when f goes out of
    // scope, so its bytes are on disk before the caller hands the path to the renderer. Writing
    // the same name again replaces the old text.
    QString writeModule(const QString &name, const QByteArray &code)
    {
        const QString path = tmp_.filePath(name);
        QFile f(path);
        // An empty path makes render() return a null picture and leave the error text alone, so a
        // failed write shows up in the caller's checks.
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(code);
        return path;
    }

    // Sets nothing but the path. Such a meta has no properties and no useful default size, so
    // callers pass the size to render() themselves.
    static WidgetMeta metaFor(const QString &luaPath)
    {
        WidgetMeta m;
        m.luaFilePath = luaPath;
        return m;
    }

    // What the widget code prints while rendering: a property setter that fails is reported
    // there and the rest of the widget still draws, so the picture alone would not show it.
    static QImage renderCapturingOutput(const WidgetMeta &m, const WidgetInstance &inst, QSize size, QString *err,
                                        QByteArray *output)
    {
        // A file rather than a pipe: nobody reads until the render is over, and a full pipe would
        // block it.
        QTemporaryFile capture;
        // Without a capture file the widget is still rendered, but *output stays as the caller
        // left it, so setter errors go unnoticed for that picture.
        if (!capture.open())
            return LvglPreviewRenderer::render(m, inst, size.width(), size.height(), err);
        // Text already waiting in the stdio buffer belongs to the real output. Left there, it
        // would be written into the capture file at the next flush.
        fflush(stdout);
        // The redirection works on the descriptor, so it also catches what the loaded library
        // prints. The duplicate is the way back to the original output.
        const int saved = dup(STDOUT_FILENO);
        dup2(capture.handle(), STDOUT_FILENO);
        const QImage img = LvglPreviewRenderer::render(m, inst, size.width(), size.height(), err);
        // Flushed while the descriptor still points at the file. After the switch back the
        // widget's last lines would go to the test log and be missed here.
        fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        // One duplicate is made for each render, and the property test renders many times, so an
        // unclosed one would use up descriptors.
        close(saved);
        // Both descriptors share one file position, which the render has moved to the end of its
        // output. Reading has to start again from the beginning.
        capture.seek(0);
        *output = capture.readAll();
        return img;
    }

    // Counts the pixels that are not fully transparent, whatever their colour. A null picture has
    // no rows and gives 0.
    static int drawnPixels(const QImage &img)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qAlpha(img.pixel(x, y)) != 0;
        return n;
    }

    // An 8 x 8 GIF of two frames, red then blue: every pixel is coded after a clear code, so
    // the codes stay 3 bits wide and no table needs building.
    static QByteArray twoFrameGif()
    {
        // The length is given because the data contains zero bytes, at which a plain C string
        // would end.
        QByteArray d("GIF89a\x08\x00\x08\x00\xf1\x00\x00", 13);
        d.append("\xff\x00\x00\x00\x00\xff\x00\xff\x00\xff\xff\xff", 12);
        d.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
        for (int colour = 0; colour < 2; ++colour) {
            d.append("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);
            d.append("\x2c\x00\x00\x00\x00\x08\x00\x08\x00\x00", 10);
            QByteArray codes;
            quint32 acc = 0;
            int bits = 0;
            // Appends a 3 bit code, lowest bits first. For codes 4, 0, 4 the accumulator reads 4,
            // 4, then 4 + (4 << 6) = 260 with 9 bits held. The byte 4 goes out and 1 stays behind
            // as a single bit.
            auto put = [&](int code) {
                acc |= quint32(code) << bits;
                bits += 3;
                // At most 7 bits are left over from the call before, so 3 more make 10 at most and
                // one byte leaves per call.
                while (bits >= 8) {
                    codes.append(char(acc & 0xff));
                    acc >>= 8;
                    bits -= 8;
                }
            };
            // One round for each of the 8 x 8 pixels, two codes a round. With the end code that
            // makes 129 codes or 387 bits: 48 full bytes and 3 bits over.
            for (int i = 0; i < 64; ++i) {
                put(4); // clear
                put(colour);
            }
            put(5); // end of information
            // Writes the remaining bits as a last byte padded with zeros. Without it the end code
            // would be lost.
            if (bits > 0)
                codes.append(char(acc & 0xff));
            // The size has to fit in the single length byte. At 49 bytes a frame it does, so one
            // block holds the frame and the zero length after it closes the data.
            d.append(char(2)).append(char(codes.size())).append(codes).append(char(0));
        }
        d.append(';');
        return d;
    }

  private slots:
    // First, so it sees the settings before anything set them.
    void fontSettings()
    {
        // The built-in values: size 16 and neither a font nor a project.
        QCOMPARE(PreviewFontSettings::fontPointSize(), 16);
        QVERIFY(PreviewFontSettings::fontFilePath().isEmpty());
        QVERIFY(PreviewFontSettings::projectDirectory().isEmpty());

        // QFile::copy() does not create folders, so the target folder has to exist first.
        QDir(tmp_.path()).mkpath(QStringLiteral("proj/fonts"));
        const QString proj = tmp_.filePath(QStringLiteral("proj"));
        QVERIFY(QFile::copy(QStringLiteral(TARN_LUA_SOURCE_DIR "/fonts/DejaVuSans.ttf"), proj + "/fonts/a.ttf"));

        // The relative font path is resolved against the project folder, and a size of 0 is raised
        // to the minimum of 8.
        PreviewFontSettings::setProjectFont(QStringLiteral("fonts/a.ttf"), 0, proj);
        QCOMPARE(PreviewFontSettings::fontPointSize(), 8);
        QCOMPARE(PreviewFontSettings::projectDirectory(), proj);
        QCOMPARE(PreviewFontSettings::fontFilePath(), QFileInfo(proj + "/fonts/a.ttf").absoluteFilePath());
        // The family comes from inside the font file, not from its name: a.ttf answers as DejaVu
        // Sans.
        QCOMPARE(PreviewFontSettings::previewFont().family(), QStringLiteral("DejaVu Sans"));

        // A file that does not load clears the stored path; so does an empty one.
        PreviewFontSettings::setProjectFont(QStringLiteral("fonts/missing.ttf"), 12, proj);
        QVERIFY(PreviewFontSettings::fontFilePath().isEmpty());
        // The size is stored even though the font could not be loaded.
        QCOMPARE(PreviewFontSettings::fontPointSize(), 12);
        // Loads the good font again, so that the empty path below has something to clear. After
        // the missing file the stored path is empty already.
        PreviewFontSettings::setProjectFont(QStringLiteral("fonts/a.ttf"), 12, proj);
        QVERIFY(!PreviewFontSettings::fontFilePath().isEmpty());
        PreviewFontSettings::setProjectFont(QString(), -3, QString());
        QVERIFY(PreviewFontSettings::fontFilePath().isEmpty());
        QCOMPARE(PreviewFontSettings::fontPointSize(), 8);
        // With no project font the result equals a default QFont, although the stored size is 8 at
        // this point.
        QCOMPARE(PreviewFontSettings::previewFont(), QFont());
        // Later tests render in the same process and start from these values.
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
        // 0.5 has an exact binary form, so widening it to double adds no digits. A value such as
        // 0.1f would print a long tail.
        QTest::newRow("float") << QVariant(0.5f) << QByteArray("[0.5]");
        QTest::newRow("string") << QVariant(QStringLiteral("é")) << QByteArray("[\"é\"]");
        // A missing value turns into an empty string, not into null.
        QTest::newRow("invalid") << QVariant() << QByteArray("[\"\"]");
        // Text is not turned into a number because it looks like one: the quotes have to survive.
        QTest::newRow("numeric text stays text") << QVariant(QStringLiteral("12")) << QByteArray("[\"12\"]");
        QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("a"), false})
                              << QByteArray("[[1,\"a\",false]]");
        QTest::newRow("stringlist") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
                                    << QByteArray("[[\"a\",\"b\"]]");
        // Conversion goes down through containers: the invalid value in a list in a map becomes an
        // empty string as well.
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("k"), QVariantList{QVariant()}}})
                             << QByteArray("[{\"k\":[\"\"]}]");
    }
    void variantToJson()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, json);
        // A JSON document needs an array or object at its top, so the value is wrapped in an
        // array. That is where the outer brackets of the expected text come from.
        QJsonArray arr{LvglPreviewRenderer::variantToJson(value)};
        QCOMPARE(QJsonDocument(arr).toJson(QJsonDocument::Compact), json);
    }

    // Three layers are merged, later ones winning: property defaults, then instance values, then
    // the geometry of the preview. So text goes from "Label" to "Mine", and the instance's width
    // of 999 gives way to the requested 120.
    void propsJsonPrecedence()
    {
        WidgetMeta meta;
        PropertyMeta text;
        text.name = QStringLiteral("text");
        text.defaultValue = QStringLiteral("Label");
        // A property without a default still appears, as an empty string.
        PropertyMeta nodef;
        nodef.name = QStringLiteral("nodef");
        // Has a default but no name to store it under, and is absent from the result.
        PropertyMeta unnamed;
        unnamed.defaultValue = 5;
        PropertyMeta size;
        size.name = QStringLiteral("font_size");
        size.defaultValue = 16;
        meta.properties = {text, nodef, unnamed, size};
        // Event properties are left out of the JSON, even when they have a default.
        PropertyMeta ev;
        ev.name = QStringLiteral("on_click");
        ev.defaultValue = QStringLiteral("x");
        meta.eventProperties = {ev};

        WidgetInstance inst;
        // Neither this position nor the "x" property of 7 below survives: a preview draws its
        // widget at 0, 0.
        inst.x = 40;
        inst.properties = {{QStringLiteral("text"), QStringLiteral("Mine")},
                           {QStringLiteral("extra"), true},
                           {QStringLiteral("width"), 999},
                           {QStringLiteral("x"), 7}};
        // The size is passed on twice, as the widget's own and as the screen's, so the widget
        // fills its 120 x 30 screen.
        const QByteArray json = LvglPreviewRenderer::buildPropsJson(meta, inst, 120, 30);
        QVERIFY(!json.contains('\n'));
        // Compared as an object, since the order of the keys carries no meaning.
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
        // Points the library search at an empty folder and forgets the result of earlier attempts.
        LvglPreviewRenderer::resetBindingForTesting(empty.path());
        QString err = QStringLiteral("untouched");
        // A zero width or an empty module path gives a null picture without touching err. The text
        // set above proves that.
        QVERIFY(LvglPreviewRenderer::render(metaFor(module), WidgetInstance(), 0, 10, &err).isNull());
        QVERIFY(LvglPreviewRenderer::render(metaFor(QString()), WidgetInstance(), 10, 10, &err).isNull());
        QCOMPARE(err, QStringLiteral("untouched"));
        // A path that names no file is reported with that path, and still before the library is
        // looked for.
        QVERIFY(
            LvglPreviewRenderer::render(metaFor(tmp_.filePath("none.lua")), WidgetInstance(), 10, 10, &err).isNull());
        QCOMPARE(err, QStringLiteral("Lua 控件文件不存在: %1").arg(tmp_.filePath("none.lua")));

        // No attempt was made so far: the first real one reports, later ones are silent.
        err.clear();
        QVERIFY(LvglPreviewRenderer::render(metaFor(module), WidgetInstance(), 10, 10, &err).isNull());
        QCOMPARE(err, QStringLiteral("无法加载 Brindle 离屏渲染接口"));
        err.clear();
        // The failure is remembered: this call returns a null picture again but leaves err empty,
        // so one missing library is not reported for each widget.
        QVERIFY(LvglPreviewRenderer::render(metaFor(module), WidgetInstance(), 10, 10, &err).isNull());
        QVERIFY(err.isEmpty());

        // A library without the function does not bind either.
        QVERIFY(QFile::copy(QStringLiteral(NOSYMBOL_LIBRARY), empty.filePath("libBrindle.so")));
        // Needed because the failure above is remembered. Without the reset the new file would not
        // be tried.
        LvglPreviewRenderer::resetBindingForTesting(empty.path());
        QVERIFY(!LvglPreviewRenderer::resolveRenderFunction(&err));
        QCOMPARE(err, QStringLiteral("无法加载 Brindle 离屏渲染接口"));

        // ... and makes way for the next name beside the program.
        QVERIFY(QFile::copy(QStringLiteral(TARN_PROGRAM_DIR "/libBrindle.so"), empty.filePath("Brindle.dll")));
        LvglPreviewRenderer::resetBindingForTesting(empty.path());
        err.clear();
        // Both files now lie in the folder. The first name loads but lacks the function, so the
        // search goes on to the second, a real library under another name.
        QVERIFY(LvglPreviewRenderer::resolveRenderFunction(&err));
        QVERIFY(err.isEmpty());
    }

    void rendererErrorsAreTrimmedAndPicturesKept()
    {
        // The binding still refers to the temporary folder of the test before, which is gone by
        // now.
        LvglPreviewRenderer::resetBindingForTesting(QStringLiteral(TARN_PROGRAM_DIR));
        QString err;
        QVERIFY(LvglPreviewRenderer::resolveRenderFunction(&err));
        // Level 0 keeps Lua from putting the file and line in front of the message. What is left
        // is "broken" with a space and a newline, and both are trimmed.
        const QString bad =
            writeModule(QStringLiteral("bad.lua"), "return { new = function() error('broken \\n', 0) end }");
        // Has to be registered before the render. It also fails the test if the message does not
        // arrive.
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
        // "Hi" comes from the instance and 3 from the default. The number reaches Lua as a float,
        // hence 3.0, and 33 is both widget and screen width. The last word shows that the preview
        // flag is set.
        QCOMPARE(err, QStringLiteral("Hi 3.0 33 33 true"));
    }

    // Every shipped type draws something of the requested size with its default properties,
    // and every one of those properties applies.
    void everyShippedWidgetRenders()
    {
        LvglPreviewRenderer::resetBindingForTesting(QStringLiteral(TARN_PROGRAM_DIR));
        const QList<WidgetMeta> metas = scanWidgetLibrary(QStringLiteral(TARN_LUA_SOURCE_DIR "/widgets"));
        // A wrong folder would give an empty list, and the loop below would then pass without
        // rendering anything.
        QVERIFY(metas.size() > 5);
        QStringList bad;
        for (const WidgetMeta &m : metas) {
            if (m.skipLvglPreview)
                continue;
            const QSize size = m.defaultSize;
            QString err;
            QByteArray output;
            const QImage img = renderCapturingOutput(m, WidgetInstance(), size, &err, &output);
            // A failing setter still leaves a picture, so its line in the output counts as a
            // failure of its own.
            for (const QByteArray &line : output.split('\n'))
                if (line.startsWith("[widget]"))
                    bad << QString::fromUtf8(line);
            // The null test comes first because the others read the picture. A widget is listed
            // here with one reason at most.
            if (img.isNull())
                bad << m.id + " (" + err + ")";
            else if (img.size() != size || img.format() != QImage::Format_ARGB32)
                bad << m.id + " (wrong picture size or format)";
            else if (drawnPixels(img) == 0)
                bad << m.id + " (blank)";
        }
        // Failures are gathered and shown together, so one broken widget does not hide the rest.
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; "))));
    }

    // Each choice of an enumeration, each flipped switch, each end of a number's range and a
    // binding in place of a value apply without an error and still give a picture.
    void everyPropertyValueApplies()
    {
        LvglPreviewRenderer::resetBindingForTesting(QStringLiteral(TARN_PROGRAM_DIR));
        const QList<WidgetMeta> metas = scanWidgetLibrary(QStringLiteral(TARN_LUA_SOURCE_DIR "/widgets"));
        QStringList bad;
        for (const WidgetMeta &m : metas) {
            if (m.skipLvglPreview)
                continue;
            for (const PropertyMeta &p : m.properties) {
                // Types other than these three add no value of their own: such a property is
                // rendered with a binding if it is bindable and otherwise skipped. A bindable
                // number gives three renders: minimum, maximum and binding.
                QVariantList values;
                if (p.type == QLatin1String("enum"))
                    for (const PropertyOption &o : p.options)
                        values << o.value;
                else if (p.type == QLatin1String("boolean"))
                    values << !p.defaultValue.toBool();
                else if (p.type == QLatin1String("number"))
                    values << p.min << p.max;
                if (p.bindable)
                    values << QStringLiteral("$preview_var"); // bound: the device fills it in later
                for (const QVariant &v : values) {
                    // A new instance for each value, so one property differs from the defaults at
                    // a time and an error points at its cause.
                    WidgetInstance inst;
                    inst.properties.insert(p.name, v);
                    QString err;
                    QByteArray output;
                    const QImage img = renderCapturingOutput(m, inst, m.defaultSize, &err, &output);
                    const QString what = QStringLiteral("%1.%2=%3").arg(m.id, p.name, v.toString());
                    for (const QByteArray &line : output.split('\n'))
                        if (line.startsWith("[widget]"))
                            bad << QString::fromUtf8(line);
                    // A blank picture is accepted here, unlike in the test with default values.
                    if (img.isNull())
                        bad << what + " (" + err + ")";
                }
            }
        }
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("\n"))));
    }

    // Every colour property shows in the picture; a few need another property to show at all.
    void everyColourPropertyShows()
    {
        LvglPreviewRenderer::resetBindingForTesting(QStringLiteral(TARN_PROGRAM_DIR));
        // Keyed by widget and property. The extra values go into the base picture too, so a
        // difference can come from the colour alone.
        const QHash<QString, QVariantMap> companions{
            {QStringLiteral("lv_button_basic.border_color"), {{QStringLiteral("border_width"), 3}}},
            {QStringLiteral("lv_label_basic.bg_color"), {{QStringLiteral("bg_opa"), 255}}},
            {QStringLiteral("lv_switch_basic.indicator_color"), {{QStringLiteral("checked"), true}}},
        };
        // Only a pressed key shows it, and a preview presses nothing.
        const QStringList unseen{QStringLiteral("industrial_numeric_keypad.pressed_color")};
        const QList<WidgetMeta> metas = scanWidgetLibrary(QStringLiteral(TARN_LUA_SOURCE_DIR "/widgets"));
        QStringList bad;
        for (const WidgetMeta &m : metas) {
            if (m.skipLvglPreview)
                continue;
            for (const PropertyMeta &p : m.properties) {
                const QString key = m.id + QLatin1Char('.') + p.name;
                if (p.type != QLatin1String("color") || unseen.contains(key))
                    continue;
                WidgetInstance inst;
                inst.properties = companions.value(key);
                QString err;
                const QImage base =
                    LvglPreviewRenderer::render(m, inst, m.defaultSize.width(), m.defaultSize.height(), &err);
                bool changed = false;
                // Two colours, because one of them may equal the default and then change nothing.
                // A difference with either is enough.
                for (const char *colour : {"#ff00ff", "#00ff00"}) {
                    inst.properties.insert(p.name, QString::fromLatin1(colour));
                    const QImage img =
                        LvglPreviewRenderer::render(m, inst, m.defaultSize.width(), m.defaultSize.height(), &err);
                    changed = changed || (!img.isNull() && img != base);
                }
                // Without a base picture the comparison proves nothing, since a real picture
                // always differs from a null one.
                if (base.isNull() || !changed)
                    bad << key;
            }
        }
        QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("no visible change: ") + bad.join(QStringLiteral(", "))));
    }

    // Picture widgets draw the file they are given from the project folder, and only the
    // empty ones get the preview's placeholder fill.
    void picturesDrawTheirSource()
    {
        LvglPreviewRenderer::resetBindingForTesting(QStringLiteral(TARN_PROGRAM_DIR));
        QTemporaryDir proj;
        QImage png(16, 16, QImage::Format_ARGB32);
        png.fill(QColor(0, 200, 0));
        QVERIFY(png.save(proj.filePath(QStringLiteral("pic.png"))));
        QFile gif(proj.filePath(QStringLiteral("anim.gif")));
        QVERIFY(gif.open(QIODevice::WriteOnly));
        gif.write(twoFrameGif());
        // Puts the bytes on disk before the renderer opens the file.
        gif.close();
        // The source names below are relative and are looked up in this folder.
        PreviewFontSettings::setProjectFont(QString(), 16, proj.path());

        struct Case {
            const char *id;
            const char *src;
            QPoint inside; // a pixel of the picture, which is centred or at the origin
            QRgb colour;
        };
        // The first frame of an animation is what the preview shows.
        const Case cases[] = {{"lv_image_basic", "pic.png", QPoint(30, 20), qRgb(0, 200, 0)},
                              {"lv_animimg_basic", "anim.gif", QPoint(4, 4), qRgb(255, 0, 0)}};
        const QList<WidgetMeta> metas = scanWidgetLibrary(QStringLiteral(TARN_LUA_SOURCE_DIR "/widgets"));
        for (const Case &c : cases) {
            const auto it = std::find_if(metas.begin(), metas.end(),
                                         [&](const WidgetMeta &m) { return m.id == QLatin1String(c.id); });
            // The id serves as the message, so a renamed or removed widget is named in the
            // failure.
            QVERIFY2(it != metas.end(), c.id);
            WidgetInstance inst;
            inst.properties.insert(QStringLiteral("src"), QString::fromLatin1(c.src));
            QString err;
            // On 60 x 40 the centred 16 x 16 picture covers x 22 to 37 and y 12 to 27, so 30, 20
            // lies inside it. The 8 x 8 animation starts at the origin and covers 4, 4.
            const QImage img = LvglPreviewRenderer::render(*it, inst, 60, 40, &err);
            QVERIFY2(!img.isNull(), qPrintable(QStringLiteral("%1: %2").arg(c.id, err)));
            QCOMPARE(img.pixel(c.inside), c.colour);
            QCOMPARE(qAlpha(img.pixel(58, 38)), 0); // a picture with a source gets no placeholder

            // A binding names no file that could be drawn now, so this counts as an empty picture
            // and gets the placeholder.
            inst.properties.insert(QStringLiteral("src"), QStringLiteral("$image_var"));
            const QImage bound = LvglPreviewRenderer::render(*it, inst, 60, 40, &err);
            QVERIFY(!bound.isNull());
            // For the animation widget this point lies outside the 8 x 8 frame, so a filled pixel
            // here must come from the placeholder.
            QVERIFY2(qAlpha(bound.pixel(30, 20)) != 0, c.id);
        }
        // The project folder is deleted when this test returns, so the shared settings must not go
        // on naming it.
        PreviewFontSettings::setProjectFont(QString(), 16, QString());
    }
};

// Fonts need a GUI application object, which this macro creates before the first slot runs.
QTEST_MAIN(TestPreviewRenderer)
#include "tst_previewrenderer.moc"
