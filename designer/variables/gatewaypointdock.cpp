/*
 * Loads a gateway's tag tree over HTTP, shows it as a searchable tree and derives one variable per
 * distinct point id from it. connectGateway posts the request, handleReplyFinished parses the
 * answer, and parseTagsTree fills the tree, publishes the variables and then asks for real data.
 * That second reply only supplies field names, with which the variables are built and published
 * again. The tree items are the source for both the variables and the name index, so these are
 * rebuilt from the tree. Imports do not touch the project here: they go out as text lines in a
 * signal.
 */
#include "variables/gatewaypointdock.h"

#include "model/gatewayimport.h"
#include "model/gatewayreply.h"
#include "model/projectdata.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace
{
const char kDefaultTreePath[] = "/scada/getTagsTree";

// Aborts the reply when it is still running after ms; the timer goes with the reply.
void armAbortTimer(QNetworkReply *reply, int ms)
{
    QTimer::singleShot(ms, reply, [reply] {
        // A reply that ended in time may still be waiting for its deleteLater, so its state is
        // checked first. Aborting makes it finish with OperationCanceledError, so the usual
        // finished handlers run for a time-out as well.
        if (reply->isRunning())
            reply->abort();
    });
}

bool isPoint(const QTreeWidgetItem *item)
{
    return item && item->data(0, GatewayPointDock::IsPointRole).toBool();
}

QString itemId(const QTreeWidgetItem *item)
{
    return item ? item->data(0, GatewayPointDock::IdRole).toString().trimmed() : QString();
}

// Depth first, children after their parent.
void walk(QTreeWidgetItem *item, const std::function<void(QTreeWidgetItem *)> &visit)
{
    visit(item);
    for (int i = 0; i < item->childCount(); ++i)
        walk(item->child(i), visit);
}

// Children before their parent; true when the item stays visible.
bool filterItem(QTreeWidgetItem *item, const QString &needle)
{
    bool childVisible = false;
    // The recursive call stands left of the ||, so a match in one child does not short-circuit the
    // filtering of its later siblings.
    for (int i = 0; i < item->childCount(); ++i)
        childVisible = filterItem(item->child(i), needle) || childVisible;
    // Setting an unchanged state still costs the view a persistent index per item.
    if (needle.isEmpty()) {
        if (item->isHidden())
            item->setHidden(false);
        return true;
    }
    // Label, id and description are searched as one lower-case string; the needle must arrive in
    // lower case, which applyFilter sees to.
    const QString own = QStringLiteral("%1 %2 %3")
                            .arg(item->text(0), item->data(0, GatewayPointDock::IdRole).toString(),
                                 item->data(0, GatewayPointDock::DescriptionRole).toString())
                            .toLower();
    // A match shows the item and its ancestors, not its descendants: a folder that matches by its
    // own label still has its non-matching children hidden.
    const bool visible = own.contains(needle) || childVisible;
    // Hidden and visible being equal means the current state is the opposite of the wanted one.
    if (item->isHidden() == visible)
        item->setHidden(!visible);
    // Opens the path down to a match. Clearing the search unhides items but does not collapse
    // these branches again.
    if (childVisible)
        item->setExpanded(true);
    return visible;
}
} // namespace

GatewayPointDock::GatewayPointDock(QWidget *parent) : QDockWidget(parent)
{
    setObjectName(QStringLiteral("gatewayPointDock"));
    setFont(QApplication::font());
    m_network = new QNetworkAccessManager(this);

    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    // The row's label gets no text here and is not kept in a member; retranslate finds it by this
    // object name, so the names passed below must match the ones used there.
    auto addRow = [&](const char *objectName, QLineEdit **edit) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(content);
        label->setObjectName(QLatin1String(objectName));
        *edit = new QLineEdit(content);
        row->addWidget(label);
        row->addWidget(*edit, 1);
        layout->addLayout(row);
    };
    addRow("gwServerLabel", &m_serverEdit);
    addRow("gwPathLabel", &m_pathEdit);
    addRow("gwTokenLabel", &m_tokenEdit);
    m_serverEdit->setObjectName(QStringLiteral("gwServerEdit"));
    m_pathEdit->setObjectName(QStringLiteral("gwPathEdit"));
    m_pathEdit->setPlaceholderText(QLatin1String(kDefaultTreePath));
    m_tokenEdit->setObjectName(QStringLiteral("gwTokenEdit"));
    m_tokenEdit->setEchoMode(QLineEdit::Password);

    auto *buttons = new QHBoxLayout;
    m_connectButton = new QPushButton(content);
    m_connectButton->setObjectName(QStringLiteral("gwConnectButton"));
    m_importSelectedButton = new QPushButton(content);
    m_importSelectedButton->setObjectName(QStringLiteral("gwImportSelectedButton"));
    m_importVisibleButton = new QPushButton(content);
    m_importVisibleButton->setObjectName(QStringLiteral("gwImportVisibleButton"));
    buttons->addWidget(m_connectButton);
    buttons->addWidget(m_importSelectedButton);
    buttons->addWidget(m_importVisibleButton);
    layout->addLayout(buttons);

    m_searchEdit = new QLineEdit(content);
    m_searchEdit->setObjectName(QStringLiteral("gwSearchEdit"));
    layout->addWidget(m_searchEdit);

    m_tree = new QTreeWidget(content);
    m_tree->setObjectName(QStringLiteral("gwPointTree"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setStretchLastSection(true);
    layout->addWidget(m_tree, 1);

    m_statusLabel = new QLabel(content);
    m_statusLabel->setObjectName(QStringLiteral("gwStatusLabel"));
    m_statusLabel->setWordWrap(true);
    layout->addWidget(m_statusLabel);
    setWidget(content);

    connect(m_connectButton, &QPushButton::clicked, this, &GatewayPointDock::connectGateway);
    connect(m_importSelectedButton, &QPushButton::clicked, this, &GatewayPointDock::importSelectedPoints);
    connect(m_importVisibleButton, &QPushButton::clicked, this, &GatewayPointDock::importVisiblePoints);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &GatewayPointDock::applyFilter);
    // This signal reports each reply of the manager, the real-data ones included, so the handler
    // has to pick out the tree reply itself.
    connect(m_network, &QNetworkAccessManager::finished, this, &GatewayPointDock::handleReplyFinished);
    // Comes last because it writes to the widgets created above without checking them.
    retranslate();
}

void GatewayPointDock::retranslate()
{
    setWindowTitle(tr("网关点位"));
    if (auto *l = findChild<QLabel *>(QStringLiteral("gwServerLabel")))
        l->setText(tr("服务器"));
    if (auto *l = findChild<QLabel *>(QStringLiteral("gwPathLabel")))
        l->setText(tr("点表路径"));
    if (auto *l = findChild<QLabel *>(QStringLiteral("gwTokenLabel")))
        l->setText(tr("Token"));
    m_serverEdit->setPlaceholderText(tr("例如 http://127.0.0.1:8080"));
    m_tokenEdit->setPlaceholderText(tr("可选，仅本次连接使用"));
    m_connectButton->setText(tr("连接网关"));
    m_importSelectedButton->setText(tr("导入选中"));
    m_importVisibleButton->setText(tr("导入搜索结果"));
    m_searchEdit->setPlaceholderText(tr("搜索点位名称、描述或 ID"));
    m_statusLabel->setText(tr("未连接"));
}

void GatewayPointDock::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDockWidget::changeEvent(event);
}

// The project is read again later, when ensureVariableImported looks for existing variables, not
// just for the settings loaded here.
void GatewayPointDock::setProject(ProjectData *project)
{
    m_project = project;
    loadProjectSettings();
}

// Overwrites the server and token fields with the project's values, but fills the path only when
// it is blank, so a path typed by the user survives a change of project. Without a project the
// fields stay as they are.
void GatewayPointDock::loadProjectSettings()
{
    if (!m_project)
        return;
    QString server = m_project->dataClient.server.trimmed();
    if (server.isEmpty())
        server = QStringLiteral("http://127.0.0.1");
    if (server.endsWith(QLatin1String(":8085")))
        server.chop(5);
    if (!server.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !server.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        server.prepend(QLatin1String("http://"));
    m_serverEdit->setText(server);
    if (m_pathEdit->text().trimmed().isEmpty())
        m_pathEdit->setText(QLatin1String(kDefaultTreePath));
    m_tokenEdit->setText(m_project->dataClient.token);
}

QString GatewayPointDock::normalizedBaseUrl() const
{
    QString base = m_serverEdit->text().trimmed();
    if (base.isEmpty())
        return QStringLiteral("http://127.0.0.1:8080");
    if (base.startsWith(QLatin1String("ws://"), Qt::CaseInsensitive))
        base = QLatin1String("http://") + base.mid(5);
    else if (base.startsWith(QLatin1String("wss://"), Qt::CaseInsensitive))
        base = QLatin1String("https://") + base.mid(6);
    else if (!base.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
             !base.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        base.prepend(QLatin1String("http://"));
    // normalizedTreePath starts with a slash, so a trailing one here would double it when the two
    // are joined.
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString GatewayPointDock::normalizedTreePath() const
{
    QString path = m_pathEdit->text().trimmed();
    if (path.isEmpty())
        return QLatin1String(kDefaultTreePath);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return path;
}

QUrl GatewayPointDock::tagsTreeUrl() const
{
    return QUrl(normalizedBaseUrl() + normalizedTreePath(), QUrl::TolerantMode);
}

// Derives the address from the tree path, so a custom prefix carries over: "/api/getTagsTree"
// gives "/api/getRealData". The match ignores case; a path without that word gets the fixed
// default instead.
QUrl GatewayPointDock::realDataUrl() const
{
    static const QRegularExpression tree(QStringLiteral("getTagsTree"), QRegularExpression::CaseInsensitiveOption);
    QString path = normalizedTreePath();
    if (path.contains(tree))
        path.replace(tree, QStringLiteral("getRealData"));
    else
        path = QStringLiteral("/scada/getRealData");
    return QUrl(normalizedBaseUrl() + path, QUrl::TolerantMode);
}

// The flag is what connectGateway tests, and the button shows the same state. Each way a tree
// request can end has to pass through setBusy(false), or no further connection could be started.
void GatewayPointDock::setBusy(bool busy)
{
    m_busy = busy;
    m_connectButton->setEnabled(!busy);
    m_connectButton->setText(busy ? tr("连接中...") : tr("连接网关"));
}

void GatewayPointDock::connectGateway()
{
    // One tree request at a time: m_treeReply can follow only a single reply.
    if (m_busy)
        return;
    const QUrl url = tagsTreeUrl();
    if (!url.isValid()) {
        m_lastError = tr("服务器地址无效：%1").arg(m_serverEdit->text().trimmed());
        m_statusLabel->setText(m_lastError);
        // An address rejected here still reports its result through the signal, though no request
        // was sent and the busy state was not entered.
        emit gatewayConnectionFinished(false);
        return;
    }
    m_lastError.clear();
    setBusy(true);
    m_statusLabel->setText(tr("正在连接：%1").arg(url.toString(QUrl::RemoveQuery)));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QString token = m_tokenEdit->text().trimmed();
    // The tree request carries the token in a header named "token", while requestRealData sends it
    // as a Bearer authorization. A blank token adds no header at all.
    if (!token.isEmpty())
        request.setRawHeader("token", token.toUtf8());
    QNetworkReply *reply = m_network->post(request, QByteArrayLiteral("{}"));
    // Remembered so that handleReplyFinished can tell this reply from the others of the same
    // manager.
    m_treeReply = reply;
    // Guarantees that a silent server still leads to a finished reply, and with it to the end of
    // the busy state.
    armAbortTimer(reply, m_requestTimeoutMs);
}

void GatewayPointDock::handleReplyFinished(QNetworkReply *reply)
{
    // Real-data replies have their own handler.
    if (!reply || reply != m_treeReply)
        return;
    // The reply pointer and the busy flag are reset before any signal goes out, so a slot may call
    // connectGateway again at once.
    m_treeReply.clear();
    setBusy(false);
    // The reply is the one emitting this signal, so it must not be deleted directly; deferred
    // deletion also leaves its error, attributes and body readable below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        // What was tried and why it failed: the abort timer's cancel is a time-out, an HTTP error
        // names its status, anything else is the network's own words.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QString why;
        // Tested before the status, since a reply aborted while its body was still arriving may
        // already carry a status such as 200.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            why = tr("超时（%1 ms 内无应答）").arg(m_requestTimeoutMs);
        else if (status != 0)
            why = tr("HTTP %1 %2")
                      .arg(status)
                      .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                      .trimmed();
        else
            why = reply->errorString();
        m_lastError = tr("连接失败：%1 — %2").arg(reply->url().toString(QUrl::RemoveQuery), why);
        m_statusLabel->setText(m_lastError);
        emit gatewayConnectionFinished(false);
        return;
    }
    QList<GatewayPointNode> nodes;
    QString why;
    // The tree is replaced only after a successful parse; on failure the points and variables of
    // the previous connection stay in place.
    if (!parseGatewayPointTable(reply->readAll(), &nodes, &why)) {
        m_lastError = tr("点表 JSON 解析失败：%1").arg(why);
        m_statusLabel->setText(m_lastError);
        emit gatewayConnectionFinished(false);
        return;
    }
    parseTagsTree(nodes);
    // A table that parses but holds no nodes is reported as false too.
    emit gatewayConnectionFinished(m_tree->topLevelItemCount() > 0);
}

// Replaces the whole tree and everything derived from it. The order matters: the variables are
// read from the tree items, so these must be in place before the rebuild.
void GatewayPointDock::parseTagsTree(const QList<GatewayPointNode> &nodes)
{
    // The index points at tree items, which the next line deletes.
    m_pointsByName.clear();
    m_tree->clear();
    // Items are built detached and handed to the tree at once, which spares the view one notice
    // per item.
    QList<QTreeWidgetItem *> top;
    for (const GatewayPointNode &node : nodes)
        top.append(buildNode(node));
    m_tree->addTopLevelItems(top);
    // Hiding and expanding act through the view and do nothing on a detached item, so a search
    // text already entered is applied only now.
    applyFilter(m_searchEdit->text());
    m_statusLabel->setText(tr("点表加载完成：%1 个点位").arg(pointCount()));
    rebuildGatewayVariables();
    emit gatewayVariablesChanged();
    // Listeners already have the variables by now, with the meta fields known so far; the reply to
    // this request can trigger a second rebuild and signal.
    requestRealData();
}

// Builds the item with its whole subtree. It belongs to no tree yet, so the caller has to hand it
// to a parent or to the tree. A node with an id is a point, even when it has children; one without
// is a folder.
QTreeWidgetItem *GatewayPointDock::buildNode(const GatewayPointNode &node)
{
    const QString &id = node.id;
    const QString &name = node.name;
    const QString &ownDescription = node.description;
    QString description = ownDescription;
    if (!id.isEmpty() && description.isEmpty())
        description = tr("网关点位：%1").arg(id);

    QString text;
    if (id.isEmpty()) {
        text = name.isEmpty() ? tr("未命名节点") : name;
    } else {
        // The label prefers description, then name, then id. Id "T1.PV" with description
        // "Temperature" reads "Temperature  <T1.PV>"; with neither description nor name it is just
        // "T1.PV", without repeating the id.
        const QString primary = !ownDescription.isEmpty() ? ownDescription : !name.isEmpty() ? name : id;
        text = id != primary ? QStringLiteral("%1  <%2>").arg(primary, id) : primary;
    }
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, IdRole, id);
    item->setData(0, DescriptionRole, description);
    item->setData(0, IsPointRole, !id.isEmpty());
    if (!id.isEmpty())
        item->setToolTip(0, QStringLiteral("%1\n%2").arg(id, description));
    QList<QTreeWidgetItem *> children;
    for (const GatewayPointNode &child : node.children)
        children.append(buildNode(child));
    item->addChildren(children);
    return item;
}

void GatewayPointDock::applyFilter(const QString &text)
{
    // Trimmed and lowered once for the whole walk; text made only of spaces counts as empty and
    // shows everything again.
    const QString needle = text.trimmed().toLower();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        filterItem(m_tree->topLevelItem(i), needle);
}

void GatewayPointDock::requestRealData()
{
    const QUrl url = realDataUrl();
    if (!url.isValid())
        return;
    QNetworkRequest request(url);
    const QString token = m_tokenEdit->text().trimmed();
    if (!token.isEmpty())
        request.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + token.toUtf8());
    QNetworkReply *reply = m_network->get(request);
    armAbortTimer(reply, m_requestTimeoutMs);
    // Handled per reply, apart from the manager's signal, which also fires for this reply and is
    // ignored there.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { handleRealDataFinished(reply); });
}

void GatewayPointDock::handleRealDataFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    // Real data is an extra: a failure leaves the loaded points, the earlier meta fields and the
    // status text untouched.
    if (reply->error() != QNetworkReply::NoError)
        return;
    // Only the field names are taken from the answer, not the values; each one becomes a string
    // field labelled with its own name.
    const QStringList keys = parseGatewayRealDataFields(reply->readAll());
    if (keys.isEmpty())
        return;
    m_metaFields.clear();
    for (const QString &key : keys) {
        VariableMetaField field;
        field.name = key;
        field.type = QStringLiteral("string");
        field.label = key;
        m_metaFields.append(field);
    }
    // Each variable carries the field list itself, so new fields reach the variables only through
    // a rebuild.
    rebuildGatewayVariables();
    emit gatewayVariablesChanged();
}

// Reads the whole tree, items hidden by the search included, so filtering does not change the
// variables.
void GatewayPointDock::rebuildGatewayVariables()
{
    m_gatewayVariables.clear();
    // An upper limit, since points that repeat an id add no second variable.
    m_gatewayVariables.reserve(pointCount());
    m_pointsByName.clear();
    // Shared by all top-level branches, so an id that occurs in two of them yields one variable,
    // placed in the group met first.
    QSet<QString> taken;
    const QString root = tr("📡 网关变量");
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        collectVariables(m_tree->topLevelItem(i), root, taken);
}

// Walks depth first and passes the group path down. A point under folder "Plant" gets the group
// root plus ".Plant"; were its id "T1.PV", its own children would get that path plus ".T1_PV".
void GatewayPointDock::collectVariables(QTreeWidgetItem *item, const QString &group, QSet<QString> &taken)
{
    QString childGroup;
    if (isPoint(item)) {
        const QString id = itemId(item);
        const QString variableName = variableNameForItem(item);
        const QString folded = variableName.toCaseFolded();
        // Keys are case-folded to match the lookup in ensureVariableImported; when names coincide,
        // the first item in tree order keeps the entry.
        if (!m_pointsByName.contains(folded))
            m_pointsByName.insert(folded, item);
        if (!id.isEmpty() && !taken.contains(id)) {
            taken.insert(id);
            DataVariable variable;
            variable.name = variableName.startsWith(QLatin1Char('$')) ? variableName : QLatin1Char('$') + variableName;
            variable.type = QStringLiteral("string");
            variable.description = item->data(0, DescriptionRole).toString();
            variable.source = QStringLiteral("gateway");
            variable.group = group;
            variable.externalId = id;
            variable.metaFields = m_metaFields;
            variable.builtIn = false;
            variable.removable = false;
            variable.editable = true;
            m_gatewayVariables.append(std::move(variable));
        }
        childGroup = group + QLatin1Char('.') + variableName;
    } else {
        QString label = item->text(0).trimmed();
        // Cuts a bracketed suffix set off by two spaces: "Plant  (12)" becomes "Plant". A label
        // without one gives -1 and stays whole.
        const qsizetype cut = label.indexOf(QLatin1String("  ("));
        if (cut > 0)
            label.truncate(cut);
        childGroup = group + QLatin1Char('.') + label;
    }
    for (int i = 0; i < item->childCount(); ++i)
        collectVariables(item->child(i), childGroup, taken);
}

// Makes a name from the id: "Area 1/T1.PV" becomes "Area_1_T1_PV". Dots must go because
// ensureVariableImported takes the first dot of a reference as the end of the variable name.
QString GatewayPointDock::variableNameForItem(const QTreeWidgetItem *item) const
{
    if (!item)
        return QString();
    QString name = itemId(item);
    name.replace(QLatin1Char('.'), QLatin1Char('_'))
        .replace(QLatin1Char('/'), QLatin1Char('_'))
        .replace(QLatin1Char(' '), QLatin1Char('_'));
    // An id left blank by trimming falls back to the label, up to the two spaces that buildNode
    // puts before the bracketed id.
    if (name.isEmpty())
        name = item->text(0).section(QLatin1String("  <"), 0, 0).trimmed();
    return name;
}

// Gives one line per distinct id, in the order of the items. Folders have no id and are skipped,
// so the result is empty when there is no point among them, which the callers take as nothing to
// import.
QString GatewayPointDock::importLinesForItems(const QList<QTreeWidgetItem *> &items) const
{
    QStringList lines;
    QSet<QString> taken;
    for (const QTreeWidgetItem *item : items) {
        const QString id = itemId(item);
        if (id.isEmpty() || taken.contains(id))
            continue;
        taken.insert(id);
        lines.append(gatewayImportLine(id, variableNameForItem(item)));
    }
    return lines.join(QLatin1Char('\n'));
}

QList<QTreeWidgetItem *> GatewayPointDock::pointItems(bool visibleOnly) const
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        walk(m_tree->topLevelItem(i), [&](QTreeWidgetItem *item) {
            // Checking the item's own flag is enough, because filterItem keeps each ancestor of a
            // match visible. Collapsed branches still count as visible, and so does a point shown
            // only for the sake of a matching child.
            if (isPoint(item) && (!visibleOnly || !item->isHidden()))
                items.append(item);
        });
    return items;
}

int GatewayPointDock::pointCount() const
{
    return int(pointItems(false).size());
}

void GatewayPointDock::importSelectedPoints()
{
    // Selecting a folder does not bring in the points below it; only selected points count.
    const QString text = importLinesForItems(m_tree->selectedItems());
    if (text.isEmpty()) {
        m_statusLabel->setText(tr("请先选择需要导入的点位"));
        return;
    }
    emit importGatewayVariablesRequested(text);
    m_statusLabel->setText(tr("已提交选中点位导入"));
}

void GatewayPointDock::importVisiblePoints()
{
    // With an empty search no item is hidden, so this submits every point of the table.
    const QString text = importLinesForItems(pointItems(true));
    if (text.isEmpty()) {
        m_statusLabel->setText(tr("当前没有可导入的点位"));
        return;
    }
    emit importGatewayVariablesRequested(text);
    m_statusLabel->setText(tr("已提交当前搜索结果导入"));
}

// Requests the import of the point that a reference names, unless the project already has that
// variable. Without loaded points, or for a name not in the index, it does nothing.
void GatewayPointDock::ensureVariableImported(const QString &reference)
{
    if (reference.isEmpty() || !hasPoints())
        return;
    QString name = reference.startsWith(QLatin1Char('$')) ? reference.mid(1) : reference;
    // Keeps only the variable part: "$T1_PV.value" is looked up as "T1_PV".
    name = name.section(QLatin1Char('.'), 0, 0);
    if (m_project) {
        for (const DataVariable &variable : m_project->dataVariables) {
            // Both sides are compared without the "$" and without regard to case, so "$t1_pv" in
            // the project already covers "T1_PV".
            const QString own = variable.name.startsWith(QLatin1Char('$')) ? variable.name.mid(1) : variable.name;
            if (own.compare(name, Qt::CaseInsensitive) == 0)
                return;
        }
    }
    QTreeWidgetItem *item = m_pointsByName.value(name.toCaseFolded());
    const QString text = item ? importLinesForItems({item}) : QString();
    if (!text.isEmpty())
        emit importGatewayVariablesRequested(text);
}

// Counts top-level nodes of either kind, so a table made only of folders gives true as well.
bool GatewayPointDock::hasPoints() const
{
    return m_tree && m_tree->topLevelItemCount() > 0;
}

QList<DataVariable> GatewayPointDock::gatewayVariables() const
{
    return m_gatewayVariables;
}

// The fields of the last real-data reply that named any; a new connection keeps them until another
// such reply replaces them.
QList<VariableMetaField> GatewayPointDock::gatewayMetaFields() const
{
    return m_metaFields;
}
