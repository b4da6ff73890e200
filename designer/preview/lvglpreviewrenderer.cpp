/*
 * Renders one widget to an image through a C function found at run time in a shared library.
 * render checks the size and the Lua file, resolves the function, collects the font and asset
 * folder from PreviewFontSettings, merges the properties into JSON and lets the library draw
 * straight into the pixels of a QImage. The library handle and the outcome of the search are kept
 * in one process-wide Binding without a lock. A failure at any stage gives a null image.
 */
#include "lvglpreviewrenderer.h"

#include "previewfontsettings.h"
#include "model/widgetinstance.h"
#include "widgetlib/widgetmeta.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QLoggingCategory>
#include <QStringList>

namespace
{

struct Binding {
    QLibrary *library = nullptr; // kept until the program exits
    LvglPreviewRenderer::RenderFunction function = nullptr;
    // Set before the search, so true together with a null function records a failed attempt.
    bool attempted = false;
    // Empty means the program's own folder.
    QString dirOverride;
};

Binding &binding()
{
    static Binding b;
    return b;
}

// Used both to allocate the buffer and as the size told to the library, so the two cannot differ.
constexpr int kErrorBufferSize = 1024;

} // namespace

QJsonValue LvglPreviewRenderer::variantToJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    // JSON has one number type, so integers go through double and are exact only up to 2^53:
    // 9007199254740993 becomes 9007199254740992.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QVariantMap: {
        QJsonObject obj;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            obj.insert(it.key(), variantToJson(it.value()));
        return obj;
    }
    case QMetaType::QVariantList: {
        QJsonArray arr;
        for (const QVariant &v : value.toList())
            arr.append(variantToJson(v));
        return arr;
    }
    // A QStringList has its own type id and would otherwise reach the default case instead of
    // becoming an array.
    case QMetaType::QStringList: {
        QJsonArray arr;
        for (const QString &s : value.toStringList())
            arr.append(s);
        return arr;
    }
    // Other types are sent as text. An invalid variant, such as a property without a default,
    // becomes an empty string and not null.
    default:
        return value.toString();
    }
}

QByteArray LvglPreviewRenderer::buildPropsJson(const WidgetMeta &meta, const WidgetInstance &instance, int width,
                                               int height)
{
    QJsonObject obj;
    for (const PropertyMeta &p : meta.properties) {
        if (!p.name.isEmpty())
            obj.insert(p.name, variantToJson(p.defaultValue));
    }
    // Inserting an existing key replaces its value, so the instance overrides the defaults. Keys
    // the type does not declare are passed on too.
    for (auto it = instance.properties.cbegin(); it != instance.properties.cend(); ++it)
        obj.insert(it.key(), variantToJson(it.value()));
    // Set last so that stored placement cannot win. An instance at x 40, y 25 rendered at 120 x 50
    // is sent as x 0, y 0 on a 120 x 50 screen, which makes it fill the image.
    obj.insert(QStringLiteral("x"), 0);
    obj.insert(QStringLiteral("y"), 0);
    obj.insert(QStringLiteral("width"), width);
    obj.insert(QStringLiteral("height"), height);
    obj.insert(QStringLiteral("screen_width"), width);
    obj.insert(QStringLiteral("screen_height"), height);
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

LvglPreviewRenderer::RenderFunction LvglPreviewRenderer::resolveRenderFunction(QString *error)
{
    Binding &b = binding();
    if (b.function || b.attempted)
        return b.function;
    b.attempted = true;
    if (!b.library)
        b.library = new QLibrary;

    // Only the copy beside the program is loaded, by its full file name: a bare name would let
    // the library search path decide which code runs inside the designer.
    const QDir dir(b.dirOverride.isEmpty() ? QCoreApplication::applicationDirPath() : b.dirOverride);
    const QStringList names = {dir.absoluteFilePath(QStringLiteral("libBrindle.so")),
                               dir.absoluteFilePath(QStringLiteral("Brindle.dll"))};
    for (const QString &name : names) {
        if (!QFileInfo(name).isFile())
            continue;
        b.library->setFileName(name);
        if (!b.library->load())
            continue;
        // The cast is unchecked: RenderFunction has to match the exported function's parameters
        // and calling convention exactly.
        auto fn = reinterpret_cast<RenderFunction>(b.library->resolve("lvgl_lua_render_widget_to_argb32"));
        if (fn) {
            b.function = fn;
            return fn;
        }
        // Releases a library that lacks the function before the same QLibrary object is pointed at
        // the next name.
        b.library->unload();
    }
    if (error)
        *error = QStringLiteral("无法加载 Brindle 离屏渲染接口");
    return nullptr;
}

// Keeps the QLibrary object for reuse by the next search. An empty dir selects the program folder
// again.
void LvglPreviewRenderer::resetBindingForTesting(const QString &dir)
{
    Binding &b = binding();
    b.function = nullptr;
    b.attempted = false;
    b.dirOverride = dir;
}

QImage LvglPreviewRenderer::render(const WidgetMeta &meta, const WidgetInstance &instance, int width, int height,
                                   QString *error)
{
    // Comes before the lookup, so a type without a Lua module does not cause the library to be
    // loaded.
    if (width < 1 || height < 1 || meta.luaFilePath.isEmpty())
        return QImage();
    const QFileInfo luaFile(meta.luaFilePath);
    if (!luaFile.exists()) {
        if (error)
            *error = QStringLiteral("Lua 控件文件不存在: %1").arg(meta.luaFilePath);
        return QImage();
    }
    RenderFunction fn = resolveRenderFunction(error);
    if (!fn)
        return QImage();

    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return QImage(); // too large to allocate
    // A new QImage has uninitialised pixels; whatever the library leaves undrawn must be
    // transparent.
    image.fill(Qt::transparent);

    // The encoded strings are held in named variables because the raw pointers taken from them
    // must stay valid for the whole call.
    const QByteArray luaPath = QFile::encodeName(luaFile.absoluteFilePath());
    const QString fontSetting = PreviewFontSettings::fontFilePath();
    const QString rootSetting = PreviewFontSettings::projectDirectory();
    const QByteArray fontPath =
        fontSetting.isEmpty() ? QByteArray() : QFile::encodeName(QFileInfo(fontSetting).absoluteFilePath());
    const QByteArray assetRoot =
        rootSetting.isEmpty() ? QByteArray() : QFile::encodeName(QFileInfo(rootSetting).absoluteFilePath());
    const QByteArray props = buildPropsJson(meta, instance, width, height);
    QByteArray errorBuffer(kErrorBufferSize, '\0');

    // An empty font or asset path is passed as a null pointer, not as an empty string. The stride
    // is in bytes: 400 for a width of 100.
    const int rc =
        fn(luaPath.constData(), props.constData(), fontPath.isEmpty() ? nullptr : fontPath.constData(),
           PreviewFontSettings::fontPointSize(), assetRoot.isEmpty() ? nullptr : assetRoot.constData(), width, height,
           image.bits(), static_cast<int>(image.bytesPerLine()), errorBuffer.data(), kErrorBufferSize);
    if (rc != 0) {
        // The length stops at the first zero byte or at the buffer's end, so an unterminated
        // message is not read past it.
        const QString text =
            QString::fromUtf8(errorBuffer.constData(), qstrnlen(errorBuffer.constData(), kErrorBufferSize)).trimmed();
        // Text and path are filled in by one arg call, so a "%3" inside the message is not taken
        // for a placeholder.
        qDebug().noquote()
            << QStringLiteral("LvglPreviewRenderer error (rc=%1): %2 | widget=%3").arg(rc).arg(text, meta.luaFilePath);
        if (error)
            *error = text;
        return QImage();
    }
    return image;
}
