#pragma once

#include "model/datavariable.h"

#include <QDockWidget>
#include <QHash>
#include <QList>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

struct GatewayPointNode;
struct ProjectData;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The browser of the SCADA gateway's points: reads the gateway's point table over HTTP, shows it as
// a searchable tree, derives one transient gateway variable per point, learns the points' meta
// fields from one real-data request and asks the window to import chosen points as project
// variables. The window keeps it hidden and uses it mostly as a back end. GUI thread only.
class GatewayPointDock : public QDockWidget
{
    Q_OBJECT
  public:
    // Item data of the point tree, column 0.
    enum ItemRole { IdRole = Qt::UserRole + 1, DescriptionRole = Qt::UserRole + 2, IsPointRole = Qt::UserRole + 3 };

    explicit GatewayPointDock(QWidget *parent = nullptr);

    // Keeps the pointer (not owned) and reloads the gateway server, path and token from the record.
    void setProject(ProjectData *project);

    QList<DataVariable> gatewayVariables() const;
    QList<VariableMetaField> gatewayMetaFields() const;
    bool hasPoints() const;
    // Imports the point behind a variable reference ("$name" or "$name.field") unless the project
    // already has a variable of that name, in any letter case.
    void ensureVariableImported(const QString &reference);

    // The time after which a running request is aborted (3000 ms); tests shorten it.
    void setRequestTimeout(int ms) { m_requestTimeoutMs = ms; }
    // Why the last connection failed (the address tried and the reason); empty after a success.
    QString lastConnectionError() const { return m_lastError; }

    // The URLs the next request goes to; the token travels only in headers.
    QUrl tagsTreeUrl() const;
    QUrl realDataUrl() const;

  public slots:
    void connectGateway();
    void handleReplyFinished(QNetworkReply *reply);
    void applyFilter(const QString &text);
    void importSelectedPoints();
    void importVisiblePoints();

  signals:
    void importGatewayVariablesRequested(const QString &text);
    void gatewayVariablesChanged();
    void gatewayConnectionFinished(bool success);

  protected:
    void changeEvent(QEvent *event) override;

  private:
    void loadProjectSettings();
    QString normalizedBaseUrl() const;
    QString normalizedTreePath() const;
    void setBusy(bool busy);
    void parseTagsTree(const QList<GatewayPointNode> &nodes);
    QTreeWidgetItem *buildNode(const GatewayPointNode &node);
    void requestRealData();
    void handleRealDataFinished(QNetworkReply *reply);
    void rebuildGatewayVariables();
    void collectVariables(QTreeWidgetItem *item, const QString &group, QSet<QString> &taken);
    QString variableNameForItem(const QTreeWidgetItem *item) const;
    QString importLinesForItems(const QList<QTreeWidgetItem *> &items) const;
    QList<QTreeWidgetItem *> pointItems(bool visibleOnly) const;
    int pointCount() const;
    void retranslate();

    QList<VariableMetaField> m_metaFields;
    QList<DataVariable> m_gatewayVariables;
    ProjectData *m_project = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QLineEdit *m_serverEdit = nullptr;
    QLineEdit *m_pathEdit = nullptr;
    QLineEdit *m_tokenEdit = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QPushButton *m_connectButton = nullptr;
    QPushButton *m_importSelectedButton = nullptr;
    QPushButton *m_importVisibleButton = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_statusLabel = nullptr;
    bool m_busy = false;
    // The running tags-tree request: replies are told apart by object, not by their URL.
    QPointer<QNetworkReply> m_treeReply;
    // The first point item of each variable name (case folded), depth first: import on demand.
    QHash<QString, QTreeWidgetItem *> m_pointsByName;
    int m_requestTimeoutMs = 3000;
    QString m_lastError;
};
