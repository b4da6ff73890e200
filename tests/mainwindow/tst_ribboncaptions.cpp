// The ribbon as a desktop-wide window shows it: every page, in both languages, with room to spare.
#include "mainwindowfixture.h"

#include "foundation/designertheme.h"
#include "ribbon/ribbonbar.h"
#include "ribbon/ribbonbarwidget.h"
#include "ribbon/ribboncheckitem.h"
#include "ribbon/ribbonchevronbutton.h"
#include "ribbon/ribbonpage.h"
#include "ribbon/ribbonpagehandle.h"
#include "ribbon/ribbonpanel.h"
#include "ribbon/ribbontoolbutton.h"

#include <QApplication>
#include <QTemporaryDir>

class TestRibbonCaptions : public QObject
{
    Q_OBJECT

  private slots:
    // A window 1600 px wide has room for every page: none folds panels behind its overflow button and
    // no caption is shortened. A narrower one folds the panels that do not fit, and still shortens no
    // caption of those it shows. The language is switched there and back as a user does, with the
    // window already laid out, so the ribbon has to fit itself again to the new captions.
    void captionsShowWhole_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("width");
        for (int width : {1600, 1100})
            for (const char *locale : {"zh_CN", "en"})
                for (const char *page : {"file", "widgets", "edit", "view", "run", "user", "alarm"})
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1 %2 %3").arg(QLatin1String(locale), QLatin1String(page)).arg(width)))
                        << QString::fromLatin1(locale) << QString::fromLatin1(page) << width;
    }

    void captionsShowWhole()
    {
        QFETCH(QString, locale);
        QFETCH(QString, page);
        QFETCH(int, width);
        DesignerTheme::applyApplicationFont();
        MainWindowFixture fx;
        // The shipped widget library, whose categories make the widget page.
        MainWindowFixture::copyTree(QStringLiteral(TARN_PROGRAM_DIR "/lua/widgets"),
                                    fx.program.filePath(QStringLiteral("lua/widgets")));
        MainWindow w;
        // The window asks to start maximised; here it gets the width of the row.
        w.setWindowState(w.windowState() & ~Qt::WindowMaximized);
        w.resize(width, 1000);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        settle();
        QCOMPARE(w.width(), width);
        const QStringList ids = {"file", "widgets", "edit", "view", "run", "user", "alarm"};
        const int index = int(ids.indexOf(page));
        const QList<fenribbon::RibbonPageHandle *> pages = w.ribbonBar()->pages();
        QVERIFY(index >= 0 && index < pages.size());
        w.ribbonBar()->setCurrentIndex(index);
        settle();
        MainWindow::loadTranslations(locale == QLatin1String("en") ? QStringLiteral("zh_CN") : QStringLiteral("en"));
        settle();
        MainWindow::loadTranslations(locale);
        settle();

        fenribbon::ui::RibbonPage *shown = pages.at(index)->page();
        QVERIFY(shown->isVisible());
        if (width >= 1600)
            QVERIFY2(!shown->overflowButton()->isVisible(),
                     qPrintable(QStringLiteral("the page needs %1 px").arg(shown->sizeHint().width())));
        int captions = 0;
        for (auto *button : shown->findChildren<fenribbon::ui::RibbonToolButton *>()) {
            if (!button->isVisible())
                continue;
            QCOMPARE(button->shownText(), button->text());
            ++captions;
        }
        for (auto *item : shown->findChildren<fenribbon::ui::RibbonCheckItem *>()) {
            if (!item->isVisible())
                continue;
            QCOMPARE(item->shownText(), item->text());
            ++captions;
        }
        QVERIFY(captions > 0);
        MainWindow::loadTranslations(QStringLiteral("zh_CN"));
    }
};

// The offscreen screen is 800 x 600 unless told otherwise, and a window is no wider than its screen.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && dir.isValid()) {
        QFile config(dir.filePath(QStringLiteral("screen.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(R"({"screens":[{"name":"desktop","x":0,"y":0,"width":1600,"height":1000,)"
                         R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
            config.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
        }
    }
    QApplication app(argc, argv);
    TestRibbonCaptions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ribboncaptions.moc"
