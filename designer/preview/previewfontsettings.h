#pragma once

#include <QFont>
#include <QString>

// The font and asset folder every widget preview is drawn with. Process-wide: the canvas sets them
// when a project is opened or its font settings change, and the preview renderer reads them.
class PreviewFontSettings
{
  public:
    // Stores the project folder as the asset root and the point size (8 when not positive). An
    // empty font file drops the font added before; another one, relative paths taken from the
    // project folder (the working folder without one), replaces it when the file loads. A font
    // that does not load leaves no font file set; nothing is reported.
    static void setProjectFont(const QString &fontFile, int pointSize, const QString &projectDir);
    // Absolute path of the loaded font file, empty when none.
    static QString fontFilePath();
    // 16 until the first setProjectFont.
    static int fontPointSize();
    static QString projectDirectory();
    // A default font with the last point size given (when above 0) and the loaded font's first
    // family.
    static QFont previewFont();

  private:
    PreviewFontSettings() = delete;
};
