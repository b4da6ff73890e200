/*
 * Builds a maximised window whose tab area opens with a welcome page, and leaves theme handling to
 * DesignerTheme. The saved theme is applied before the tabs are made, so the accent colour passed
 * to the welcome page is read after the theme is in place.
 */
#include "startwindow.h"

#include "foundation/designerpalette.h"
#include "foundation/designertheme.h"
#include "foundation/programenvironment.h"
#include "foundation/welcomewidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

StartWindow::StartWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("TarnHMI"));
    applyTheme(savedTheme());

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("centralTabs"));
    m_tabs->setDocumentMode(true);
    m_welcome = new WelcomeWidget;
    m_welcome->setAccentColor(DesignerPalette::instance()->accentColor());
    const int index = m_tabs->addTab(m_welcome, tr("欢迎"));
    // The style decides on which side a close button sits, so both sides are cleared to keep this
    // tab from being closed.
    m_tabs->tabBar()->setTabButton(index, QTabBar::RightSide, nullptr);
    m_tabs->tabBar()->setTabButton(index, QTabBar::LeftSide, nullptr);
    setCentralWidget(m_tabs);

    setWindowState(windowState() | Qt::WindowMaximized);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const int screenWidth = screen->geometry().width();
        // A 1920 pixel screen gives a minimum of 974, a 1000 pixel one 900.
        setMinimumWidth(screenWidth > 1023 ? 974 : screenWidth - 100);
        // Window managers that ignore the maximised state still get a window of the screen's size.
        setGeometry(screen->availableGeometry());
    }
}

void StartWindow::applyTheme(int theme)
{
    DesignerTheme::apply(theme);
}

int StartWindow::savedTheme()
{
    return DesignerTheme::savedTheme();
}
