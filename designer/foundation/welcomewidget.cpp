/*
 * Builds the whole page once in the constructor; later calls change pictures, tool tips and list
 * rows, not the layout. Tinted icons come from themedPixmap, which loads an SVG, recolours its
 * text and rasterises it, and their labels are recorded in m_icons so that applyTheme can tint
 * them again. Both steps use m_accentColor, which therefore has to be set before the page is
 * built. setRecentProjects fills the list and shows either it or the empty label. Clicks end in
 * signals, and whoever connects to them does the opening or creating.
 */
#include "welcomewidget.h"

#include "svgrecolor.h"

#include "designerpalette.h"
#include "programenvironment.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// A negative weight keeps the weight of the base font, so callers that only want another size
// leave the argument out. The base is copied and its family and other attributes carry over.
QFont sizedFont(const QFont &base, int pointSize, int weight = -1)
{
    QFont font(base);
    font.setPointSize(pointSize);
    if (weight >= 0)
        font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// A one-line label that elides its text to the width it gets and shows the whole text as its
// tool tip when it had to: wrapped texts were cut through the glyphs when the layout gave them
// less height than their lines need (narrow windows, large fonts).
class ElidedLabel : public QLabel
{
  public:
    ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
    {
        // The fixed height keeps the layout from squeezing the line vertically; when room is
        // short, the width gives way instead, down to minimumSizeHint.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // QLabel would ask for the width of its whole text, which would stop the columns from
    // shrinking. The minimum is capped at the width of four capital Ms, while a text shorter than
    // that keeps its own smaller width. The height is left as QLabel computes it.
    QSize minimumSizeHint() const override
    {
        const QSize full = QLabel::minimumSizeHint();
        return QSize(std::min(full.width(), fontMetrics().horizontalAdvance(QStringLiteral("MMMM"))), full.height());
    }

    // Compares the full text with the same contents width that paintEvent elides to, so the tool
    // tip and the drawn ellipsis agree.
    bool isElided() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

  protected:
    // Replaces QLabel's painting entirely: the text is drawn as one plain line, and elidedText
    // returns it unchanged when it fits. The pen comes from the label's palette, so the text
    // follows its foreground colour.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        const QRect r = contentsRect();
        p.drawText(r, int(alignment()) | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // The width decides whether the text is cut, so the tool tip is settled at each resize.
        // The empty string removes it again once the text fits. A later change of text or font
        // alone would not pass through here.
        setToolTip(isElided() ? text() : QString());
    }
};

QLabel *cardTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(sizedFont(label->font(), 12, 700));
    return label;
}

QLabel *cardDescription(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("fenRole", QStringLiteral("cardDesc"));
    return label;
}

} // namespace

// m_accentColor is initialised ahead of buildLayout because the icons are tinted while the page is
// being built.
WelcomeWidget::WelcomeWidget(QWidget *parent)
    : QWidget(parent), m_accentColor(DesignerPalette::instance()->accentColor())
{
    buildLayout();
}

void WelcomeWidget::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader(), 0);

    auto *cards = new QWidget(this);
    auto *cardLayout = new QHBoxLayout(cards);
    cardLayout->setContentsMargins(40, 0, 40, 8);
    cardLayout->setSpacing(24);
    cardLayout->addWidget(buildProjectCard(), 1);
    cardLayout->addWidget(buildRecentCard(), 1);
    // The cards row is the one part with a stretch factor, so extra height goes to it while header
    // and footer keep to their hints.
    layout->addWidget(cards, 1);

    layout->addWidget(buildFooter(), 0);
}

QWidget *WelcomeWidget::buildHeader()
{
    auto *header = new QWidget(this);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(40, 24, 40, 16);
    layout->setSpacing(32);

    m_logoLabel = new QLabel(header);
    m_logoLabel->setFixedSize(130, 130);
    // Needs m_logoLabel, which it writes to without a null check, so the label has to be created
    // first.
    renderLogo();
    layout->addWidget(m_logoLabel, 0, Qt::AlignTop);

    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    m_titleLabel = new QLabel(QStringLiteral("TarnHMI"), header);
    m_titleLabel->setObjectName(QStringLiteral("welcomeTitle"));
    m_titleLabel->setFont(sizedFont(m_titleLabel->font(), 28, 700));
    m_descLabel = new QLabel(tr("嵌入式 HMI 组态设计工具"), header);
    m_descLabel->setObjectName(QStringLiteral("welcomeDesc"));
    m_descLabel->setFont(sizedFont(m_descLabel->font(), 10));
    auto *tech = new QLabel(QStringLiteral("LVGL + Lua · Qt 6"), header);
    tech->setObjectName(QStringLiteral("welcomeTech"));
    text->addWidget(m_titleLabel);
    text->addWidget(m_descLabel);
    text->addWidget(tech);
    // Takes up the spare height below the three texts, which keeps them at the top beside the
    // top-aligned logo.
    text->addStretch();
    layout->addLayout(text);

    layout->addWidget(buildFeatureCard());
    return header;
}

QWidget *WelcomeWidget::buildFeatureCard()
{
    auto *card = new QWidget(this);
    // A dynamic property that style sheet selectors can match; it is set while the card is built,
    // before it is first shown.
    card->setProperty("fenRole", QStringLiteral("welcomeCard"));
    // Makes a plain QWidget draw the background that a style sheet gives it.
    card->setAttribute(Qt::WA_StyledBackground);
    card->setMinimumWidth(420);
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(24);
    layout->addLayout(buildFeatureColumn(
        {
            {QStringLiteral("cubes.svg"), tr("可视化拖拽设计"), tr("控件工具箱拖拽创建 LVGL 控件，所见即所得")},
            {QStringLiteral("code.svg"), tr("图形化事件绑定"), tr("拖拽连线绑定事件/动作/变量，零代码交互")},
            {QStringLiteral("box-archive.svg"), tr("Lua 工程生成"), tr("输出 .tarn + .lua 运行时工程，设计即交付")},
            {QStringLiteral("desktop.svg"), tr("桌面仿真器"), tr("基于 SDL2 的桌面仿真，一键预览")},
        },
        card));
    layout->addLayout(buildFeatureColumn(
        {
            {QStringLiteral("microchip.svg"), tr("Linux ARM 运行端"), tr("DRM/KMS 直连屏 + evdev 触摸输入")},
            {QStringLiteral("globe.svg"), tr("WebSocket 数据插件"), tr("仿真注入模拟数据，运行端对接真实数据源")},
            {QStringLiteral("language.svg"), tr("多语言支持"), tr("设计器界面支持中文 / English 切换")},
            {QStringLiteral("rotate-left.svg"), tr("完整撤销重做"), tr("跨画布、绑定图、项目树的全局撤销栈")},
        },
        card));
    return card;
}

// Each feature must hold three strings in this order: icon file, title, description; at() does not
// tolerate a shorter list. The labels become children of parent, but the returned layout has no
// owner until the caller adds it to another layout.
QVBoxLayout *WelcomeWidget::buildFeatureColumn(const QList<QStringList> &features, QWidget *parent)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(12);
    for (const QStringList &feature : features) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *icon = new QLabel(parent);
        // The fixed size reserves the icon's place even when its file cannot be loaded, so the
        // texts of all rows stay aligned.
        icon->setFixedSize(28, 28);
        const QPixmap pixmap = themedPixmap(feature.at(0), 28, m_accentColor, qApp->devicePixelRatio());
        if (!pixmap.isNull())
            icon->setPixmap(pixmap);
        // Recorded even if the pixmap was null, so applyTheme tries the file again later.
        m_icons.append({icon, feature.at(0), 28});
        row->addWidget(icon, 0, Qt::AlignTop);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *title = new ElidedLabel(feature.at(1), parent);
        title->setFont(sizedFont(title->font(), 12, 700));
        auto *desc = new ElidedLabel(feature.at(2), parent);
        desc->setProperty("fenRole", QStringLiteral("cardDesc"));
        desc->setFont(sizedFont(desc->font(), 10));
        texts->addWidget(title);
        texts->addWidget(desc);
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    return column;
}

QWidget *WelcomeWidget::buildProjectCard()
{
    auto *card = new QWidget(this);
    card->setProperty("fenRole", QStringLiteral("welcomeCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setMinimumHeight(160);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(cardTitle(tr("工程"), card));
    layout->addWidget(cardDescription(tr("新建或打开 TarnHMI 工程"), card));
    layout->addSpacing(4);
    QPushButton *newButton = createActionButton(QStringLiteral("file-circle-plus.svg"), tr("新建工程"), card);
    connect(newButton, &QPushButton::clicked, this, &WelcomeWidget::newProjectRequested);
    layout->addWidget(newButton);
    QPushButton *openButton = createActionButton(QStringLiteral("folder-open.svg"), tr("打开工程"), card);
    connect(openButton, &QPushButton::clicked, this, &WelcomeWidget::openProjectRequested);
    layout->addWidget(openButton);
    layout->addStretch();
    return card;
}

QWidget *WelcomeWidget::buildRecentCard()
{
    auto *card = new QWidget(this);
    card->setProperty("fenRole", QStringLiteral("welcomeCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setMinimumHeight(160);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(8);
    layout->addWidget(cardTitle(tr("历史工程"), card));
    layout->addWidget(cardDescription(tr("查看 TarnHMI 历史工程"), card));
    layout->addSpacing(2);

    m_recentList = new QListWidget(card);
    m_recentList->setObjectName(QStringLiteral("welcomeRecentList"));
    m_recentList->setIconSize(QSize(14, 14));
    m_recentList->setSpacing(1);
    m_recentList->setFrameShape(QFrame::NoFrame);
    // The page starts without recent projects, so the list is hidden and the empty label takes its
    // place. Both have stretch 1, and a hidden widget takes no room in a layout, so whichever is
    // visible fills the card.
    m_recentList->hide();
    connect(m_recentList, &QListWidget::itemDoubleClicked, this, &WelcomeWidget::onRecentItemDoubleClicked);
    layout->addWidget(m_recentList, 1);

    m_emptyLabel = new QLabel(tr("还没有打开过工程"), card);
    m_emptyLabel->setObjectName(QStringLiteral("welcomeEmpty"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    layout->addWidget(m_emptyLabel, 1);
    return card;
}

QWidget *WelcomeWidget::buildFooter()
{
    auto *footer = new QWidget(this);
    auto *layout = new QHBoxLayout(footer);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(24);
    // This stretch and the one after the label share the spare width equally, which centres the
    // version text.
    layout->addStretch();
    auto *version = new QLabel(QStringLiteral("v2.0.0"), footer);
    version->setObjectName(QStringLiteral("welcomeFooter"));
    layout->addWidget(version);
    layout->addStretch();
    return footer;
}

// The button has no text or icon of its own: both are child labels in a layout inside it. Code
// that reads button->text() gets an empty string.
QPushButton *WelcomeWidget::createActionButton(const QString &iconName, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(36);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(8);
    auto *icon = new QLabel(button);
    icon->setFixedSize(22, 22);
    const QPixmap pixmap = themedPixmap(iconName, 18, m_accentColor, qApp->devicePixelRatio());
    if (!pixmap.isNull())
        icon->setPixmap(pixmap);
    // The recorded size is that of the pixmap, 18, not that of the 22-pixel label around it;
    // applyTheme renders at this number.
    m_icons.append({icon, iconName, 18});
    layout->addWidget(icon);
    auto *text = new QLabel(caption, button);
    text->setFont(sizedFont(text->font(), 9));
    layout->addWidget(text, 1);
    // The button owns hover and press: its labels let the mouse through and follow its state. On
    // the accent pressed fill the accent icon and the dark caption would vanish, so both turn light.
    for (QLabel *child : {icon, text})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Runs after the constructor has finished, so it copies the label pointers and the icon name.
    // The accent is read through this and the light colour from the palette at each call, so a
    // press after a theme switch uses the current colours. An empty style sheet on release gives
    // the caption back its inherited colour.
    auto follow = [this, icon, text, iconName](bool pressed) {
        const QColor light = DesignerPalette::instance()->color(QStringLiteral("accentText"));
        const QPixmap tinted = themedPixmap(iconName, 18, pressed ? light : m_accentColor, qApp->devicePixelRatio());
        if (!tinted.isNull())
            icon->setPixmap(tinted);
        text->setStyleSheet(pressed ? QStringLiteral("color: %1;").arg(light.name()) : QString());
    };
    connect(button, &QPushButton::pressed, this, [follow] { follow(true); });
    // Qt also emits released when the pointer is dragged off the held button, so the normal
    // colours return even if no click follows.
    connect(button, &QPushButton::released, this, [follow] { follow(false); });
    return button;
}

// The logo keeps its own colours and is not tinted. If the resource does not load, the label keeps
// the picture it had, or stays blank at first.
void WelcomeWidget::renderLogo()
{
    QSvgRenderer renderer(QStringLiteral(":/FenTarnlogotransparent.svg"));
    if (!renderer.isValid())
        return;
    // Rendered at the screen's pixel density, so HiDPI screens get a sharp logo, not an upscaled one.
    const qreal dpr = qApp->devicePixelRatio();
    // At a ratio of 1.5 this gives 165 device pixels, shown as 110 device-independent ones inside
    // the 130-pixel label.
    const int side = qRound(110 * dpr);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    QPixmap scaled = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    m_logoLabel->setPixmap(scaled);
}

QByteArray WelcomeWidget::recolorSvg(const QByteArray &svg, const QColor &color)
{
    return recolorSvgFills(svg, color);
}

// Reads, recolours and parses the file anew at every call; nothing is cached. Callers test the
// result for null and then leave the label as it was.
QPixmap WelcomeWidget::themedPixmap(const QString &iconName, int size, const QColor &color, qreal dpr)
{
    // Only the program's own icon folder: a project or working folder must not supply icons.
    QFile file(ProgramEnvironment::programDir() + QStringLiteral("/img/themes/fontawesome/") + iconName);
    if (!file.open(QIODevice::ReadOnly))
        return QPixmap();
    QSvgRenderer renderer(recolorSvg(file.readAll(), color));
    if (!renderer.isValid())
        return QPixmap();
    // Ratios below 1 are raised to 1, so an icon never gets fewer pixels than its nominal size.
    dpr = std::max<qreal>(dpr, 1.0);
    // Size 18 at a ratio of 1.25 is 22.5, rounded to 23 device pixels.
    const int side = qRound(size * dpr);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, side, side));
    // The painter has to let go of the pixmap before the pixmap is changed and returned.
    painter.end();
    // Set only after painting: with the ratio set earlier, the painter would work in
    // device-independent units, and the side-sized rectangle would reach beyond the pixmap.
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

// Replaces all rows, keeping the order of paths; duplicates are not filtered out. The row shows
// only the file name, so the tool tip tells projects of the same name apart.
void WelcomeWidget::setRecentProjects(const QStringList &paths)
{
    m_recentList->clear();
    QPixmap dot(14, 14);
    dot.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is copied into icons.
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x4A9EFF));
        painter.drawEllipse(QRect(1, 1, 12, 12));
    }
    for (const QString &path : paths) {
        // Passing the list to the constructor appends the item and gives the list ownership, so
        // the clear() above deletes it next time.
        auto *item = new QListWidgetItem(QIcon(dot), QFileInfo(path).fileName(), m_recentList);
        item->setToolTip(path);
        // The full path travels with the row; onRecentItemDoubleClicked reads it back from this
        // role.
        item->setData(Qt::UserRole, path);
    }
    m_recentList->setVisible(!paths.isEmpty());
    m_emptyLabel->setVisible(paths.isEmpty());
}

// The colour is stored before applyTheme runs, because that reads m_accentColor and not an
// argument.
void WelcomeWidget::setAccentColor(const QColor &color)
{
    if (color == m_accentColor)
        return;
    m_accentColor = color;
    applyTheme();
}

void WelcomeWidget::applyTheme()
{
    if (m_logoLabel)
        renderLogo();
    for (const ThemedIconRef &ref : m_icons) {
        // The QPointer turns null when its label is deleted, so entries of labels that are gone
        // are skipped.
        if (!ref.label)
            continue;
        const QPixmap pixmap = themedPixmap(ref.iconName, ref.size, m_accentColor, qApp->devicePixelRatio());
        // An icon that cannot be rendered now keeps its previous picture instead of turning blank.
        if (!pixmap.isNull())
            ref.label->setPixmap(pixmap);
    }
}

void WelcomeWidget::onRecentItemDoubleClicked()
{
    // The press that starts a double-click has already made the row current, so the signal's item
    // argument is not needed.
    if (QListWidgetItem *item = m_recentList->currentItem())
        emit openRecentRequested(item->data(Qt::UserRole).toString());
}
