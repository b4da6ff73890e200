#pragma once

#include "themeaware.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// A label that shows a tinted icon, kept for re-tinting at a theme switch.
struct ThemedIconRef {
    QPointer<QLabel> label;
    QString iconName;
    int size = 0;
};

// The start page shown while no project is open: product header with feature highlights, the
// New/Open Project card and the list of recent projects. It only emits requests.
class WelcomeWidget : public QWidget, public ThemeAware
{
    Q_OBJECT
    Q_INTERFACES(ThemeAware)
  public:
    explicit WelcomeWidget(QWidget *parent = nullptr);

    void setRecentProjects(const QStringList &paths);
    // A different colour re-tints every icon; the current colour does nothing.
    void setAccentColor(const QColor &color);
    QColor accentColor() const { return m_accentColor; }
    void applyTheme() override;

    // The icon file of the program's icon folder, its fills recoloured, rendered size x size
    // device-independent pixels at the pixel ratio dpr (at least 1); null when the file is
    // missing or no valid SVG.
    static QPixmap themedPixmap(const QString &iconName, int size, const QColor &color, qreal dpr = 1.0);
    // The SVG text with every double-quoted hex or currentColor fill replaced by the colour.
    static QByteArray recolorSvg(const QByteArray &svg, const QColor &color);

  signals:
    void newProjectRequested();
    void openProjectRequested();
    void openRecentRequested(const QString &path);

  private slots:
    void onRecentItemDoubleClicked();

  private:
    void buildLayout();
    QWidget *buildHeader();
    QWidget *buildFeatureCard();
    QVBoxLayout *buildFeatureColumn(const QList<QStringList> &features, QWidget *parent);
    QWidget *buildProjectCard();
    QWidget *buildRecentCard();
    QWidget *buildFooter();
    QPushButton *createActionButton(const QString &iconName, const QString &caption, QWidget *parent);
    void renderLogo();

    QListWidget *m_recentList = nullptr;
    QLabel *m_emptyLabel = nullptr;
    QLabel *m_logoLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_descLabel = nullptr;
    QList<ThemedIconRef> m_icons;
    QColor m_accentColor;
};
