/*
 * Turns a theme number into a table of named colours and serves it as single colours, a canvas
 * colour set, a QPalette and a filled Qt style sheet. The constructor builds two fallback tables
 * and then loads the theme; setTheme repeats that load when the number changes. Loading prefers a
 * JSON file beside the program, laid over the embedded one, and ends at the fallback tables.
 * Colours handed out are read from m_colors at the time of the call, so callers must ask again
 * after a theme change.
 */
#include "designerpalette.h"

#include "programenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

namespace
{

// Both names serve loadDefaults and loadThemeFile, which derive the separator colour from the
// border colour. They are initialised at program start, so instance() must not be reached from a
// static initialiser in another source file, where they could still be empty.
const QString separatorToken = QStringLiteral("ribbon.separator");
const QString borderToken = QStringLiteral("border");

// Reads the "colors" object of a theme file into table; false when the file is unreadable,
// malformed or gives no valid colour, with the reason in *why.
bool readThemeFile(const QString &path, QHash<QString, QColor> *table, QString *why = nullptr)
{
    // The table is filled, not cleared, and the result depends on whether it ends up non-empty.
    // Callers therefore pass an empty table; leftover entries would make a file without a single
    // valid colour look like a success.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        if (why)
            *why = error.error != QJsonParseError::NoError
                       ? QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset)
                       : QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject colors = doc.object().value(QStringLiteral("colors")).toObject();
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        // A value that is not a string becomes an empty string and so an invalid colour. Bad
        // entries are skipped singly: with "accent": "#4A9EFF" and "border": 12, accent is stored,
        // border is left out and the file still counts as read.
        const QColor color(it.value().toString());
        if (color.isValid())
            table->insert(it.key(), color);
    }
    if (table->isEmpty() && why)
        *why = QStringLiteral("no valid colour under \"colors\"");
    return !table->isEmpty();
}

} // namespace

// The first call builds the object and with it runs the first theme load, which may read files.
// Callers must not delete the pointer, as it refers to a static object.
DesignerPalette *DesignerPalette::instance()
{
    static DesignerPalette palette;
    return &palette;
}

// Both tables must be filled before reloadTheme runs, because it copies one of them when no theme
// file can be used.
DesignerPalette::DesignerPalette() : m_lightDefaults(loadDefaults(0)), m_darkDefaults(loadDefaults(1))
{
    reloadTheme();
}

// Any value other than 1 gives the light table, like the tests on m_theme. A new token belongs in
// both tables and in the embedded theme files: once an embedded file has loaded, these tables do
// not fill its gaps, and a token still missing reads as black.
QHash<QString, QColor> DesignerPalette::loadDefaults(int theme)
{
    QHash<QString, QColor> table;
    if (theme == 1) {
        table = {
            {QStringLiteral("window"), QColor(0x1C1C1C)},
            {QStringLiteral("windowText"), QColor(0xE5E5E5)},
            {QStringLiteral("base"), QColor(0x141414)},
            {QStringLiteral("alternateBase"), QColor(0x262626)},
            {QStringLiteral("button"), QColor(0x333333)},
            {QStringLiteral("buttonText"), QColor(0xE5E5E5)},
            {QStringLiteral("button.disabled"), QColor(0x2A2A2A)},
            {QStringLiteral("brightText"), QColor(0xFFFFFF)},
            {QStringLiteral("highlightedText"), QColor(0xFFFFFF)},
            {QStringLiteral("accentText"), QColor(0xFFFFFF)},
            {QStringLiteral("toolTipBase"), QColor(0x2A2A2A)},
            {QStringLiteral("toolTipText"), QColor(0xE5E5E5)},
            {QStringLiteral("accent"), QColor(0x4A9EFF)},
            {QStringLiteral("border"), QColor(0x3D3D3D)},
            {QStringLiteral("hover"), QColor(0x2A2A2A)},
            {QStringLiteral("panel.background"), QColor(0x242424)},
            {QStringLiteral("welcome.cardBackground"), QColor(0x2A2A2A)},
            {QStringLiteral("panel.headerBackground"), QColor(0x2D2D2D)},
            {QStringLiteral("input.background"), QColor(0x1A1A1A)},
            {QStringLiteral("input.readOnlyBackground"), QColor(0x222222)},
            {QStringLiteral("input.disabledBackground"), QColor(0x202020)},
            {QStringLiteral("text.strong"), QColor(0xF3F4F6)},
            {QStringLiteral("text.secondary"), QColor(0x999999)},
            {QStringLiteral("text.disabled"), QColor(0x666666)},
            {QStringLiteral("treeGroupBackground"), QColor(0x262626)},
            {QStringLiteral("status.running"), QColor(0x3CB371)},
            {QStringLiteral("status.stopped"), QColor(0x959DA5)},
            {QStringLiteral("status.alarm"), QColor(0xF44747)},
            {QStringLiteral("status.warning"), QColor(0xD4A017)},
            {QStringLiteral("ribbon.background"), QColor(0x1C1C1C)},
            {QStringLiteral("ribbon.tabBarBackground"), QColor(0x1C1C1C)},
            {QStringLiteral("ribbon.tabBackground"), QColor(0x1C1C1C)},
            {QStringLiteral("ribbon.tabSelectedBackground"), QColor(0x242424)},
            {QStringLiteral("ribbon.tabHoverBackground"), QColor(0x2A2A2A)},
            {QStringLiteral("ribbon.panelBackground"), QColor(0x242424)},
            {QStringLiteral("ribbon.buttonHover"), QColor(0x2A2A2A)},
            {QStringLiteral("ribbon.buttonPressed"), QColor(0x4A9EFF)},
            {QStringLiteral("ribbon.gradientTop"), QColor(0x1C1C1C)},
            {QStringLiteral("ribbon.gradientBottom"), QColor(0x222222)},
            {QStringLiteral("canvas.background"), QColor(0x141414)},
            {QStringLiteral("canvas.outerBackground"), QColor(0x1A1A1A)},
            {QStringLiteral("canvas.border"), QColor(0x4A4A4A)},
            {QStringLiteral("canvas.selection"), QColor(0x4A9EFF)},
            {QStringLiteral("canvas.selectionGlow"), QColor(0x4A9EFF)},
            {QStringLiteral("canvas.groupBorder"), QColor(0x6DB3FF)},
            {QStringLiteral("canvas.groupText"), QColor(0xA3D0FF)},
            {QStringLiteral("canvas.gridDot"), QColor(0x2A2A2A)},
            {QStringLiteral("graph.background"), QColor(0x1A1A1A)},
            {QStringLiteral("graph.nodeBackground"), QColor(0x242424)},
            {QStringLiteral("graph.nodeInputBackground"), QColor(0x1E3A5F)},
            {QStringLiteral("graph.nodeOutputBackground"), QColor(0x173B2D)},
            {QStringLiteral("graph.nodePropertyBackground"), QColor(0x31234A)},
            {QStringLiteral("graph.selection"), QColor(0x4A9EFF)},
            {QStringLiteral("graph.disabledEdge"), QColor(0x666666)},
            {QStringLiteral("graph.edgeHighlight"), QColor(0xF59E0B)},
            {QStringLiteral("graph.text"), QColor(0xE5E5E5)},
            {QStringLiteral("graph.nodeTitleText"), QColor(0xFFFFFF)},
            {QStringLiteral("port.event"), QColor(0x4A9EFF)},
            {QStringLiteral("port.action"), QColor(0x34D399)},
            {QStringLiteral("port.property"), QColor(0xCBD5E1)},
            {QStringLiteral("port.data"), QColor(0xC084FC)},
        };
    } else {
        table = {
            {QStringLiteral("window"), QColor(0xF7F8FA)},
            {QStringLiteral("windowText"), QColor(0x1F2933)},
            {QStringLiteral("base"), QColor(0xFFFFFF)},
            {QStringLiteral("alternateBase"), QColor(0xF0F2F5)},
            {QStringLiteral("button"), QColor(0xECEFF3)},
            {QStringLiteral("buttonText"), QColor(0x1F2933)},
            {QStringLiteral("button.disabled"), QColor(0xD9DEE6)},
            {QStringLiteral("brightText"), QColor(0xFFFFFF)},
            {QStringLiteral("highlightedText"), QColor(0xFFFFFF)},
            {QStringLiteral("accentText"), QColor(0xFFFFFF)},
            {QStringLiteral("toolTipBase"), QColor(0xFFFFFF)},
            {QStringLiteral("toolTipText"), QColor(0x1F2933)},
            {QStringLiteral("accent"), QColor(0x2F6DB5)},
            {QStringLiteral("border"), QColor(0xC6CDD6)},
            {QStringLiteral("hover"), QColor(0xE4E9EF)},
            {QStringLiteral("panel.background"), QColor(0xFFFFFF)},
            {QStringLiteral("welcome.cardBackground"), QColor(0xF3F5F8)},
            {QStringLiteral("panel.headerBackground"), QColor(0xEBEEF2)},
            {QStringLiteral("input.background"), QColor(0xFFFFFF)},
            {QStringLiteral("input.readOnlyBackground"), QColor(0xF3F5F7)},
            {QStringLiteral("input.disabledBackground"), QColor(0xEDF0F4)},
            {QStringLiteral("text.strong"), QColor(0x111827)},
            {QStringLiteral("text.secondary"), QColor(0x536171)},
            {QStringLiteral("text.disabled"), QColor(0x8A94A3)},
            {QStringLiteral("treeGroupBackground"), QColor(0xEBEEF2)},
            {QStringLiteral("status.running"), QColor(0x16A34A)},
            {QStringLiteral("status.stopped"), QColor(0x8A94A3)},
            {QStringLiteral("status.alarm"), QColor(0xDC2626)},
            {QStringLiteral("status.warning"), QColor(0xD97706)},
            {QStringLiteral("ribbon.background"), QColor(0xE4E7EC)},
            {QStringLiteral("ribbon.tabBarBackground"), QColor(0xE4E7EC)},
            {QStringLiteral("ribbon.tabBackground"), QColor(0xE4E7EC)},
            {QStringLiteral("ribbon.tabSelectedBackground"), QColor(0xFFFFFF)},
            {QStringLiteral("ribbon.tabHoverBackground"), QColor(0xEBEEF2)},
            {QStringLiteral("ribbon.panelBackground"), QColor(0xFFFFFF)},
            {QStringLiteral("ribbon.buttonHover"), QColor(0xE4E9EF)},
            {QStringLiteral("ribbon.buttonPressed"), QColor(0x2F6DB5)},
            {QStringLiteral("ribbon.gradientTop"), QColor(0xDAE2EC)},
            {QStringLiteral("ribbon.gradientBottom"), QColor(0xEFF3F8)},
            {QStringLiteral("canvas.background"), QColor(0xFFFFFF)},
            {QStringLiteral("canvas.outerBackground"), QColor(0xF1F3F6)},
            {QStringLiteral("canvas.border"), QColor(0xC6CDD6)},
            {QStringLiteral("canvas.selection"), QColor(0x2F6DB5)},
            {QStringLiteral("canvas.selectionGlow"), QColor(0x2F6DB5)},
            {QStringLiteral("canvas.groupBorder"), QColor(0x6B93C7)},
            {QStringLiteral("canvas.groupText"), QColor(0x255A98)},
            {QStringLiteral("canvas.gridDot"), QColor(0xE4E9EF)},
            {QStringLiteral("graph.background"), QColor(0xF7F8FA)},
            {QStringLiteral("graph.nodeBackground"), QColor(0xFFFFFF)},
            {QStringLiteral("graph.nodeInputBackground"), QColor(0xEEF4FA)},
            {QStringLiteral("graph.nodeOutputBackground"), QColor(0xECFDF3)},
            {QStringLiteral("graph.nodePropertyBackground"), QColor(0xF5F0FF)},
            {QStringLiteral("graph.selection"), QColor(0x2F6DB5)},
            {QStringLiteral("graph.disabledEdge"), QColor(0xA7B0BA)},
            {QStringLiteral("graph.edgeHighlight"), QColor(0xD97706)},
            {QStringLiteral("graph.text"), QColor(0x1F2933)},
            {QStringLiteral("graph.nodeTitleText"), QColor(0x111827)},
            {QStringLiteral("port.event"), QColor(0x2F6DB5)},
            {QStringLiteral("port.action"), QColor(0x16A34A)},
            {QStringLiteral("port.property"), QColor(0x64748B)},
            {QStringLiteral("port.data"), QColor(0x7C3AED)},
        };
    }
    // The separator has no entry of its own in either table and takes the border colour, for
    // example 0x3D3D3D in the dark one. This must follow the fill, since assigning the table would
    // discard it.
    table.insert(separatorToken, table.value(borderToken));
    return table;
}

QColor DesignerPalette::color(const QString &key) const
{
    // An unknown key gives black without a warning, and keys are case-sensitive: "windowtext"
    // misses the "windowText" entry.
    const auto it = m_colors.constFind(key);
    return it != m_colors.constEnd() ? it.value() : QColor(Qt::black);
}

QColor DesignerPalette::accentColor() const
{
    return color(QStringLiteral("accent"));
}

CanvasColors DesignerPalette::canvasColors() const
{
    CanvasColors c;
    c.outerBackground = color(QStringLiteral("canvas.outerBackground"));
    c.canvasBorder = color(QStringLiteral("canvas.border"));
    c.canvasSelection = color(QStringLiteral("canvas.selection"));
    c.groupBorder = color(QStringLiteral("canvas.groupBorder"));
    c.groupText = color(QStringLiteral("canvas.groupText"));
    c.graphBackground = color(QStringLiteral("graph.background"));
    c.nodeBackground = color(QStringLiteral("graph.nodeBackground"));
    c.nodeInputBackground = color(QStringLiteral("graph.nodeInputBackground"));
    c.nodeOutputBackground = color(QStringLiteral("graph.nodeOutputBackground"));
    c.nodePropertyBackground = color(QStringLiteral("graph.nodePropertyBackground"));
    c.graphSelection = color(QStringLiteral("graph.selection"));
    c.disabledEdge = color(QStringLiteral("graph.disabledEdge"));
    c.edgeHighlight = color(QStringLiteral("graph.edgeHighlight"));
    c.portEvent = color(QStringLiteral("port.event"));
    c.portAction = color(QStringLiteral("port.action"));
    c.portProperty = color(QStringLiteral("port.property"));
    c.portData = color(QStringLiteral("port.data"));
    return c;
}

QString DesignerPalette::themeName() const
{
    return m_theme == 1 ? QStringLiteral("dark") : QStringLiteral("light");
}

// Folds everything but 1 to the light theme, so -1, the index Qt's combo boxes use for no
// selection, gives 0.
int DesignerPalette::themeFromIndex(int index)
{
    return index == 1 ? 1 : 0;
}

// Setting the current number again does not reread an edited theme file; reloadTheme does that.
// Only m_theme and m_colors change here, so palettes, style sheets and canvas colours already
// handed out keep the old values.
void DesignerPalette::setTheme(int theme)
{
    if (theme == m_theme)
        return;
    m_theme = theme;
    reloadTheme();
}

void DesignerPalette::reloadTheme()
{
    // Clearing comes first for two reasons: tokens of the previous theme that the new file does
    // not name would otherwise survive, and readThemeFile judges success by a non-empty table.
    m_colors.clear();
    const QString fileName = m_theme == 1 ? QStringLiteral("theme-dark.json") : QStringLiteral("theme-light.json");
    if (!loadThemeFile(fileName))
        m_colors = m_theme == 1 ? m_darkDefaults : m_lightDefaults;
}

// Expects m_colors to be empty and leaves it empty when it returns false, so that the caller can
// put in the built-in table. For "theme-dark.json" the candidates are themes/theme-dark.json in
// the program folder and :/themes/theme-dark.json in the Qt resources.
bool DesignerPalette::loadThemeFile(const QString &fileName)
{
    const QString diskPath = QDir(ProgramEnvironment::programDir()).filePath(QStringLiteral("themes/%1").arg(fileName));
    const QString embeddedPath = QStringLiteral(":/themes/%1").arg(fileName);
    if (QFileInfo::exists(diskPath)) {
        // A broken copy beside the program is not second-guessed: the built-in table takes over.
        QHash<QString, QColor> disk;
        QString why;
        if (!readThemeFile(diskPath, &disk, &why)) {
            qWarning("DesignerPalette: theme file %s rejected (%s); using the built-in colours",
                     qPrintable(QDir::toNativeSeparators(diskPath)), qPrintable(why));
            return false;
        }
        // Tokens the copy does not name come from the embedded theme (or the built-in table),
        // so a partial file changes only what it names instead of turning the rest black.
        if (!readThemeFile(embeddedPath, &m_colors))
            m_colors = m_theme == 1 ? m_darkDefaults : m_lightDefaults;
        // The overlay must run after the base is loaded, so that insert replaces the base values.
        // A copy holding only "accent": "#FF0000" ends with a red accent and the other tokens as
        // in the base.
        for (auto it = disk.constBegin(); it != disk.constEnd(); ++it)
            m_colors.insert(it.key(), it.value());
    } else if (!readThemeFile(embeddedPath, &m_colors)) {
        m_colors.clear();
        return false;
    }
    // This runs after the overlay so that the separator follows a border changed on disk. It also
    // replaces a "ribbon.separator" given by a file whenever a border exists; without the contains
    // test, a missing border would store an invalid colour.
    if (m_colors.contains(borderToken))
        m_colors.insert(separatorToken, m_colors.value(borderToken));
    return !m_colors.isEmpty();
}

QPalette DesignerPalette::applicationPalette() const
{
    QPalette p;
    // QPalette::All covers the active, inactive and disabled groups, so the calls to disabled must
    // come after those to all; in the other order the general colour would overwrite the disabled
    // one.
    const auto all = [&p](QPalette::ColorRole role, const QColor &c) { p.setBrush(QPalette::All, role, QBrush(c)); };
    const auto disabled = [&p](QPalette::ColorRole role, const QColor &c) {
        p.setBrush(QPalette::Disabled, role, QBrush(c));
    };
    all(QPalette::Window, color(QStringLiteral("window")));
    all(QPalette::WindowText, color(QStringLiteral("windowText")));
    all(QPalette::Base, color(QStringLiteral("base")));
    all(QPalette::AlternateBase, color(QStringLiteral("alternateBase")));
    all(QPalette::Text, color(QStringLiteral("windowText")));
    all(QPalette::Button, color(QStringLiteral("button")));
    all(QPalette::ButtonText, color(QStringLiteral("buttonText")));
    all(QPalette::BrightText, color(QStringLiteral("brightText")));
    all(QPalette::Highlight, color(QStringLiteral("accent")));
    all(QPalette::HighlightedText, color(QStringLiteral("highlightedText")));
    all(QPalette::ToolTipBase, color(QStringLiteral("toolTipBase")));
    all(QPalette::ToolTipText, color(QStringLiteral("toolTipText")));
    disabled(QPalette::WindowText, color(QStringLiteral("text.disabled")));
    disabled(QPalette::Text, color(QStringLiteral("text.disabled")));
    disabled(QPalette::ButtonText, color(QStringLiteral("text.disabled")));
    disabled(QPalette::Button, color(QStringLiteral("button.disabled")));
    disabled(QPalette::Base, color(QStringLiteral("input.disabledBackground")));
    // The bevel shades are computed from the border and window colours, so a theme file needs no
    // tokens for them. The factors are percentages of the HSV value: the light border 0xC6CDD6 has
    // value 214, so darker(115) gives about 186 and lighter(112) about 239. lighter(125) would
    // reach 267, so Qt caps it at 255 and lowers the saturation instead.
    const QColor border = color(borderToken);
    all(QPalette::Mid, border);
    all(QPalette::Midlight, border.lighter(112));
    all(QPalette::Dark, border.darker(115));
    all(QPalette::Shadow, color(QStringLiteral("window")).darker(125));
    all(QPalette::Light, border.lighter(125));
    return p;
}

// The order is a contract with the style sheet: entry n fills slot %n, so %1 is window, %5 is
// border and %31 is accentText. Add new tokens at the end, because one inserted earlier shifts the
// later slots. The slot pattern reads at most two digits, which limits the list to 99 entries.
QStringList DesignerPalette::styleSheetTokens()
{
    return {QStringLiteral("window"),
            QStringLiteral("windowText"),
            QStringLiteral("panel.background"),
            QStringLiteral("panel.headerBackground"),
            QStringLiteral("border"),
            QStringLiteral("text.strong"),
            QStringLiteral("text.secondary"),
            QStringLiteral("hover"),
            QStringLiteral("input.background"),
            QStringLiteral("alternateBase"),
            QStringLiteral("accent"),
            QStringLiteral("highlightedText"),
            QStringLiteral("input.readOnlyBackground"),
            QStringLiteral("text.disabled"),
            QStringLiteral("button"),
            QStringLiteral("buttonText"),
            QStringLiteral("button.disabled"),
            QStringLiteral("toolTipBase"),
            QStringLiteral("toolTipText"),
            QStringLiteral("ribbon.background"),
            QStringLiteral("ribbon.tabBarBackground"),
            QStringLiteral("ribbon.tabBackground"),
            QStringLiteral("ribbon.tabSelectedBackground"),
            QStringLiteral("ribbon.tabHoverBackground"),
            QStringLiteral("ribbon.panelBackground"),
            QStringLiteral("ribbon.buttonHover"),
            QStringLiteral("ribbon.separator"),
            QStringLiteral("ribbon.gradientTop"),
            QStringLiteral("ribbon.gradientBottom"),
            QStringLiteral("welcome.cardBackground"),
            QStringLiteral("accentText")};
}

// Existence alone decides which source is used; with a copy on disk, the embedded text serves only
// for comparison. An empty result means that the chosen source could not be opened or holds
// nothing.
QString DesignerPalette::loadStyleSheetTemplate()
{
    const QString diskPath = QDir(ProgramEnvironment::programDir()).filePath(QStringLiteral("themes/qss/common.qss"));
    const QString embeddedPath = QStringLiteral(":/themes/qss/common.qss");
    const bool fromDisk = QFileInfo::exists(diskPath);
    QFile source(fromDisk ? diskPath : embeddedPath);
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = source.readAll();
    if (fromDisk) {
        QFile embedded(embeddedPath);
        const QByteArray embeddedBytes = embedded.open(QIODevice::ReadOnly) ? embedded.readAll() : QByteArray();
        // The comparison is byte for byte, so different line endings alone trigger the warning. An
        // embedded copy that cannot be opened counts as empty and shows up as embedded=0. The
        // result is the same with or without the warning.
        if (embeddedBytes != bytes)
            qWarning("DesignerPalette: 程序目录的 themes/qss/common.qss 与内嵌副本不一致（disk=%lld / embedded=%lld "
                     "字节）—— 当前以**程序目录那份为准**，源码里的 QSS 改动**未生效**。请把 themes/qss/common.qss "
                     "重新拷贝到程序目录（或删除该文件退回 qrc）。",
                     static_cast<long long>(bytes.size()), static_cast<long long>(embeddedBytes.size()));
    }
    return QString::fromUtf8(bytes);
}

// Replaces the slots in one pass over the template, so inserted text is not searched again. With
// two colours, "a:%1;b:%7" gives "a:", the first colour, then ";b:%7" unchanged.
QString DesignerPalette::fillStyleSheet(const QString &templ, const QStringList &colorNames)
{
    // The pattern takes two digits where it can: %12 is slot 12, not slot 1 followed by a 2, and
    // %123 is slot 12 followed by a 3.
    static const QRegularExpression slot(QStringLiteral("%(\\d{1,2})"));
    QString result;
    result.reserve(templ.size() + templ.size() / 4);
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = slot.globalMatch(templ);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int number = m.captured(1).toInt();
        // Slots are counted from 1, so %0 is out of range as well. Skipping leaves last where it
        // is, and the slot's own characters are copied along with the text before the next
        // replacement or with the tail.
        if (number < 1 || number > colorNames.size())
            continue;
        result += QStringView(templ).mid(last, m.capturedStart() - last);
        result += colorNames.at(number - 1);
        last = m.capturedEnd();
    }
    result += QStringView(templ).mid(last);
    return result;
}

// The choice follows the lightness of the text colour, not the theme number, so it also suits a
// theme file that changes the text colour. On the scale of 0 to 255 the built-in dark theme's
// 0xE5E5E5 has 229 and takes the light arrow; the light theme's 0x1F2933 has 41 and takes the dark
// one.
QString DesignerPalette::comboArrowImage() const
{
    return color(QStringLiteral("windowText")).lightness() > 128 ? QStringLiteral(":/img/themes/arrow-down-light.svg")
                                                                 : QStringLiteral(":/img/themes/arrow-down-dark.svg");
}

QString DesignerPalette::applicationStyleSheet() const
{
    const QString templ = loadStyleSheetTemplate();
    // An empty template is only logged; the method goes on and returns an empty string, which Qt
    // treats as no style sheet.
    if (templ.isEmpty())
        qWarning("DesignerPalette: 样式表加载失败，themes/qss/common.qss 与 qrc 资源均不可用");
    // The names keep the order of styleSheetTokens, which the slot numbers rely on. name() yields
    // "#rrggbb" without alpha, so a translucent theme colour becomes opaque here, and an unknown
    // token comes out as #000000 but still holds its place.
    QStringList names;
    for (const QString &token : styleSheetTokens())
        names << color(token).name();
    // The arrow marker is replaced after the numbered slots, so the image path is not searched for
    // them.
    return fillStyleSheet(templ, names).replace(QLatin1String("@COMBO_ARROW@"), comboArrowImage());
}
