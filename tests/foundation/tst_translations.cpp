// The English catalogue covers every text the ribbon, the foundation, the variable tools and the event editor
// translate: each tr() source in their code has an English text in the context of its class. The metadata
// catalogues cover every widget-library text the designer shows through them.
#include "model/datavariable.h"
#include "model/projectdata.h"
#include "widgetlib/widgetlibrary.h"

#include <QDir>
#include <QSet>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

namespace
{

struct Source {
    QString file;
    QString context;
    QString text;
    bool label = false; // handed straight to a window title, menu or ribbon command, button, tab, dock or group box
};

// The text a C++ string literal stands for (the escapes the designer's sources use).
QString unescaped(const QString &literal)
{
    QString out;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal.at(i) != QLatin1Char('\\') || i + 1 == literal.size()) {
            out += literal.at(i);
            continue;
        }
        const QChar c = literal.at(++i);
        out += c == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : c == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : c;
    }
    return out;
}

// Every tr("...") literal of the designer folders, with the context Qt gives it: the class whose
// member functions the file defines, qualified with the file's namespace.
QList<Source> trSources(const QStringList &folders)
{
    static const QRegularExpression trCall(QStringLiteral("(?:\\b(\\w+)::)?\\btr\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)"));
    static const QRegularExpression ns(QStringLiteral("^namespace ([\\w:]+)\\s*$"),
                                       QRegularExpression::MultilineOption);
    static const QRegularExpression ctor(QStringLiteral("^(\\w+)::\\1\\("), QRegularExpression::MultilineOption);
    static const QRegularExpression member(QStringLiteral("^(?:[\\w:<>,*& ]+[\\s*&])?(\\w+)::~?\\w+\\([^;]*$"),
                                           QRegularExpression::MultilineOption);
    // The call a tr() literal is the argument of, when that call names a label: its opening parenthesis
    // and the arguments before the literal, all on the same statement ("page" is the project
    // properties dialog's helper that adds a tab).
    static const QRegularExpression labelCall(QStringLiteral(
        "\\b(?:setWindowTitle|QPushButton|addButton|QGroupBox|addTab|insertTab|setTabText|createAction|"
        "QAction|addMenu|QMenu|setTitle|QDockWidget|setHorizontalHeaderLabels|page)\\s*\\([^;(){}]*(?:\\{\\s*)?$"));
    static const QRegularExpression wrapper(QStringLiteral(
        "QString tr\\(const char \\*text\\)\\s*\\{\\s*return QCoreApplication::translate\\(\"(\\w+)\", text\\);"));
    QList<Source> out;
    for (const QString &folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.cpp")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString code = QString::fromUtf8(f.readAll());
            // A file that defines no constructor names its class in its member definitions.
            QRegularExpressionMatch cls = ctor.match(code);
            if (!cls.hasMatch())
                cls = member.match(code);
            QString context = cls.hasMatch() ? cls.captured(1) : QString();
            // A file of free functions translates through a local tr() bound to one class's context.
            const QRegularExpressionMatch bound = wrapper.match(code);
            if (bound.hasMatch())
                context = bound.captured(1);
            const QRegularExpressionMatch space = ns.match(code);
            if (space.hasMatch() && !context.isEmpty())
                context = space.captured(1) + QStringLiteral("::") + context;
            auto calls = trCall.globalMatch(code);
            // "Other::tr(" translates in the context of the class it names.
            while (calls.hasNext()) {
                const QRegularExpressionMatch call = calls.next();
                const QString named = call.captured(1);
                // Qt's own classes translate from Qt's catalogues, not ours.
                if (named.size() > 1 && named.at(0) == QLatin1Char('Q') && named.at(1).isUpper())
                    continue;
                const QString before = code.mid(std::max<qsizetype>(0, call.capturedStart() - 120),
                                                std::min<qsizetype>(120, call.capturedStart()));
                out.append({QFileInfo(path).fileName(), named.isEmpty() ? context : named, unescaped(call.captured(2)),
                            labelCall.match(before).hasMatch()});
            }
        }
    }
    return out;
}

// A text the designer shows through a metadata catalogue, with where it comes from.
struct MetaText {
    const char *context;
    QString text;
    QString origin;
    bool label = true; // a name, category, group or option; descriptions are sentences
};

// What the views pass through the metadata catalogue: widget names, descriptions and categories
// ("WidgetMeta"); the label (or name) of every shown property, its group, description and option
// labels (or values) ("PropertyMeta"); descriptions of the built-in variables ("VariableMeta").
QList<MetaText> shownMetaTexts(const QList<WidgetMeta> &metas)
{
    QList<MetaText> out;
    const auto add = [&out](const char *context, const QString &text, const QString &origin, bool label = true) {
        if (!text.isEmpty())
            out.append({context, text, origin, label});
    };
    for (const QString &category : widgetCategoryOrder())
        add("WidgetMeta", category, QStringLiteral("toolbox category"));
    for (const WidgetMeta &m : metas) {
        const QString where = QFileInfo(m.luaFilePath).fileName();
        add("WidgetMeta", m.name, where);
        add("WidgetMeta", m.description, where, false);
        add("WidgetMeta", m.category, where);
        for (const PropertyMeta &p : m.properties) {
            if (p.hidden)
                continue;
            const QString what = where + QStringLiteral(": ") + p.name;
            add("PropertyMeta", p.label.isEmpty() ? p.name : p.label, what);
            add("PropertyMeta", p.group, what);
            add("PropertyMeta", p.description, what, false);
            for (const PropertyOption &o : p.options)
                add("PropertyMeta", o.label.isEmpty() ? o.value : o.label, what + QStringLiteral(" option"));
        }
    }
    ProjectData project;
    ensureBuiltinVariables(project);
    for (const DataVariable &v : project.dataVariables)
        add("VariableMeta", v.description, v.name, false);
    return out;
}

bool hasChinese(const QString &text)
{
    static const QRegularExpression cjk(QStringLiteral("[\\x{3400}-\\x{4dbf}\\x{4e00}-\\x{9fff}]"));
    return cjk.match(text).hasMatch();
}

// Title case as the English interface writes its labels: every word capitalised except the short
// joining words inside the label; words that start with no letter (%1, "...", "→") and units stand as
// they are. Returns the first word that breaks the rule, or an empty string.
QString titleCaseBreak(const QString &label)
{
    static const QSet<QString> minor = {"a",   "an", "and", "as", "at",  "but", "by", "for", "from", "in",  "into",
                                        "nor", "of", "on",  "or", "per", "the", "to", "via", "vs",   "with"};
    static const QSet<QString> units = {"px", "ms", "s"};
    QString text = label;
    text.remove(QLatin1Char('&'));
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        QString word = words.at(i);
        while (!word.isEmpty() && !word.at(0).isLetterOrNumber() && word.at(0) != QLatin1Char('%') &&
               word.at(0) != QLatin1Char('$'))
            word.remove(0, 1);
        if (word.isEmpty() || !word.at(0).isLetter())
            continue;
        QString bare = word;
        while (!bare.isEmpty() && !bare.back().isLetterOrNumber())
            bare.chop(1);
        if (units.contains(bare))
            continue;
        const bool inner = i > 0 && i + 1 < words.size();
        if (inner && minor.contains(bare))
            continue;
        if (!word.at(0).isUpper())
            return words.at(i);
    }
    return QString();
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
  private slots:
    void englishCatalogueIsComplete()
    {
        QTranslator catalogue;
        QVERIFY(catalogue.load(QStringLiteral(":/i18n/FenTarn_en")));
        const QString root = qEnvironmentVariable("TARN_SOURCE_DIR") + QStringLiteral("/designer/");
        const QList<Source> sources = trSources({root + QStringLiteral("ribbon"), root + QStringLiteral("foundation"),
                                                 root + QStringLiteral("variables"), root + QStringLiteral("events"),
                                                 root + QStringLiteral("docks"), root + QStringLiteral("dialogs"),
                                                 root + QStringLiteral("mainwindow"), root + QStringLiteral("canvas"),
                                                 root + QStringLiteral("snap"), root + QStringLiteral("app")});
        // The ribbon's own texts are among them; a scan that finds nothing would prove nothing.
        QStringList contexts;
        for (const Source &s : sources)
            contexts << s.context;
        for (const char *context : {"fenribbon::ui::RibbonBarWidget", "fenribbon::ui::RibbonPage",
                                    "fenribbon::ui::RibbonCustomizePopup", "WelcomeWidget"})
            QVERIFY2(contexts.contains(QLatin1String(context)), context);
        QStringList missing;
        for (const Source &s : sources) {
            if (s.context.isEmpty()) {
                missing << QStringLiteral("%1: no class context for \"%2\"").arg(s.file, s.text);
                continue;
            }
            const QString english = catalogue.translate(s.context.toUtf8().constData(), s.text.toUtf8().constData());
            if (english.isEmpty())
                missing << QStringLiteral("%1 [%2]: \"%3\"").arg(s.file, s.context, s.text);
        }
        // One line each: the failure message alone is cut short by the test library.
        for (const QString &line : missing)
            qWarning().noquote() << "untranslated:" << line;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 texts without English").arg(missing.size())));
    }

    // Start-up installs the Chinese metadata catalogue, so each widget-library text needs a Chinese form;
    // the English switch installs its catalogue on top of that one, so each needs an English form too,
    // or the Chinese one would show through.
    void metadataCataloguesCoverShippedWidgets()
    {
        QTranslator chinese, english;
        QVERIFY(chinese.load(QStringLiteral(":/i18n/FenTarn_meta_zh_CN")));
        QVERIFY(english.load(QStringLiteral(":/i18n/FenTarn_meta_en")));
        const QList<WidgetMeta> metas =
            scanWidgetLibrary(qEnvironmentVariable("TARN_SOURCE_DIR") + QStringLiteral("/lua/widgets"));
        QVERIFY(metas.size() >= 20);
        const QList<MetaText> texts = shownMetaTexts(metas);
        QStringList missing;
        QSet<QString> seen; // shared texts such as "Visible" are reported once
        for (const MetaText &t : texts) {
            const QString key = QLatin1String(t.context) + QLatin1Char('/') + t.text;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const QByteArray source = t.text.toUtf8();
            const QString zh = chinese.translate(t.context, source.constData());
            const QString en = english.translate(t.context, source.constData());
            if (!hasChinese(zh))
                missing << QStringLiteral("zh_CN %1 [%2]: \"%3\" -> \"%4\"").arg(t.origin, t.context, t.text, zh);
            if (en.isEmpty() || hasChinese(en))
                missing << QStringLiteral("en %1 [%2]: \"%3\" -> \"%4\"").arg(t.origin, t.context, t.text, en);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // One capitalisation style: labels (window titles, menu and ribbon commands, ribbon groups, buttons,
    // tabs, docks, group boxes) in title case; messages, hints, tool tips, form labels and log lines in
    // sentence case, which a scan cannot tell from a proper noun and so is not checked here.
    void englishLabelsUseTitleCase_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("english");
        QTranslator catalogue;
        QVERIFY(catalogue.load(QStringLiteral(":/i18n/FenTarn_en")));
        QTranslator meta;
        QVERIFY(meta.load(QStringLiteral(":/i18n/FenTarn_meta_en")));
        const QString root = qEnvironmentVariable("TARN_SOURCE_DIR") + QStringLiteral("/designer/");
        QSet<QString> seen;
        int labels = 0;
        for (const char *folder : {"ribbon", "foundation", "variables", "events", "docks", "dialogs", "mainwindow",
                                   "canvas", "snap", "app"}) {
            for (const Source &s : trSources({root + QLatin1String(folder)})) {
                if (!s.label || s.context.isEmpty())
                    continue;
                const QString english =
                    catalogue.translate(s.context.toUtf8().constData(), s.text.toUtf8().constData());
                const QString key = s.context + QLatin1Char('/') + s.text;
                if (english.isEmpty() || seen.contains(key))
                    continue;
                seen.insert(key);
                ++labels;
                QTest::newRow(qPrintable(s.file + QLatin1Char(' ') + s.text)) << s.context << english;
            }
        }
        // The ribbon's group titles come from its layout file, translated in their own context.
        QFile layout(qEnvironmentVariable("TARN_SOURCE_DIR") +
                     QStringLiteral("/designer/resources/themes/fentarn.json"));
        if (layout.open(QIODevice::ReadOnly)) {
            static const QRegularExpression title(QStringLiteral("\"title\"\\s*:\\s*\"([^\"]+)\""));
            auto it = title.globalMatch(QString::fromUtf8(layout.readAll()));
            while (it.hasNext()) {
                const QString source = it.next().captured(1);
                const QString english = meta.translate("RibbonGroup", source.toUtf8().constData());
                if (!english.isEmpty() && !seen.contains(QStringLiteral("RibbonGroup/") + source)) {
                    seen.insert(QStringLiteral("RibbonGroup/") + source);
                    QTest::newRow(qPrintable(QStringLiteral("ribbon group ") + source))
                        << QStringLiteral("RibbonGroup") << english;
                }
            }
        }
        // The widget library's names, categories, property names, groups and options.
        const QList<WidgetMeta> metas =
            scanWidgetLibrary(qEnvironmentVariable("TARN_SOURCE_DIR") + QStringLiteral("/lua/widgets"));
        for (const MetaText &t : shownMetaTexts(metas)) {
            const QString key = QLatin1String(t.context) + QLatin1Char('/') + t.text;
            if (!t.label || seen.contains(key))
                continue;
            seen.insert(key);
            QTest::newRow(qPrintable(t.origin + QLatin1Char(' ') + t.text))
                << QString::fromLatin1(t.context) << meta.translate(t.context, t.text.toUtf8().constData());
        }
        // A scan that found no labels would prove nothing.
        QVERIFY(labels > 100);
    }

    void englishLabelsUseTitleCase()
    {
        QFETCH(QString, where);
        QFETCH(QString, english);
        // Labels whose wording is published as it stands, and so keeps its own case.
        static const QSet<QString> published = {QStringLiteral("Firmware upgrade"), QStringLiteral("Start upgrade"),
                                                QStringLiteral("Distribute horizontally "),
                                                QStringLiteral("Distribute vertically "),
                                                QStringLiteral("screensaver settings")};
        // A label's "&" marks its shortcut letter; a lone "&" before a space shows as an underlined gap.
        static const QRegularExpression strayAmpersand(QStringLiteral("(?<!&)&(?=\\s|$)"));
        QVERIFY2(!strayAmpersand.match(english).hasMatch(), qPrintable(english));
        if (published.contains(english))
            return;
        const QString offending = titleCaseBreak(english);
        QVERIFY2(offending.isEmpty(), qPrintable(QStringLiteral("[%1] \"%2\": \"%3\"").arg(where, english, offending)));
    }

    void englishTextsNameTheProduct()
    {
        QFile ts(qEnvironmentVariable("TARN_SOURCE_DIR") + QStringLiteral("/designer/resources/i18n/FenTarn_en.ts"));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        static const QRegularExpression translation(QStringLiteral("<translation>([^<]*)</translation>"));
        auto it = translation.globalMatch(QString::fromUtf8(ts.readAll()));
        int named = 0;
        while (it.hasNext()) {
            const QString text = it.next().captured(1);
            QVERIFY2(!text.contains(QLatin1String("FenTarn")), qPrintable(text));
            named += text.contains(QLatin1String("TarnHMI"));
        }
        QVERIFY(named >= 2);
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
