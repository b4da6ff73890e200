#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonValue>
#include <QString>
#include <QVariant>

struct WidgetMeta;
struct WidgetInstance;

// Draws widget previews with the real widget code: the desktop runtime library, loaded once per
// process from the program folder, renders the widget's Lua module into an ARGB32 image.
// GUI thread only.
class LvglPreviewRenderer
{
  public:
    using RenderFunction = int (*)(const char *luaWidgetPath, const char *propsJson, const char *fontFile, int fontSize,
                                   const char *assetRoot, int width, int height, unsigned char *buffer, int stride,
                                   char *errorBuffer, int errorBufferSize);

    // The preview at width x height, or a null image (with the reason in *error when asked for).
    static QImage render(const WidgetMeta &meta, const WidgetInstance &instance, int width, int height,
                         QString *error = nullptr);
    // One compact object: the type's defaults, then the instance's values, then placement and size.
    static QByteArray buildPropsJson(const WidgetMeta &meta, const WidgetInstance &instance, int width, int height);
    // Loads the library on the first call only; a failed attempt is not repeated in this process.
    static RenderFunction resolveRenderFunction(QString *error = nullptr);
    static QJsonValue variantToJson(const QVariant &value);

    // For the tests: forget the binding and look for the library in dir from now on.
    static void resetBindingForTesting(const QString &dir);

  private:
    LvglPreviewRenderer() = delete;
};
