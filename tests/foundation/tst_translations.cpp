// The English catalogue covers every text the ribbon, the foundation, the variable tools and the event editor
// translate: each tr() source in their code has an English text in the context of its class.
#include <QDir>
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
    static const QRegularExpression trCall(
        QStringLiteral("(?:\\b(\\w+)::)?\\btr\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)"));
    static const QRegularExpression ns(QStringLiteral("^namespace ([\\w:]+)\\s*$"),
                                       QRegularExpression::MultilineOption);
    static const QRegularExpression ctor(QStringLiteral("^(\\w+)::\\1\\("), QRegularExpression::MultilineOption);
    static const QRegularExpression member(QStringLiteral("^(?:[\\w:<>,*& ]+[\\s*&])?(\\w+)::~?\\w+\\([^;]*$"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression wrapper(
        QStringLiteral("QString tr\\(const char \\*text\\)\\s*\\{\\s*return QCoreApplication::translate\\(\"(\\w+)\", text\\);"));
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
                out.append({QFileInfo(path).fileName(), named.isEmpty() ? context : named, unescaped(call.captured(2))});
            }
        }
    }
    return out;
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
        const QList<Source> sources = trSources(
            {root + QStringLiteral("ribbon"), root + QStringLiteral("foundation"), root + QStringLiteral("variables"),
             root + QStringLiteral("events"), root + QStringLiteral("docks"), root + QStringLiteral("dialogs"),
             root + QStringLiteral("mainwindow"), root + QStringLiteral("canvas"), root + QStringLiteral("snap"),
             root + QStringLiteral("app")});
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
