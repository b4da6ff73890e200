// The event picker and the property and method picker built directly: rows, filters, headers,
// bound marks, method rows per variable type, exclusions and placement at the screen's edges.
#include "events/eventselectpopup.h"
#include "events/propertyselectpopup.h"
#include "events/targetselectpopup.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace
{
// Reads every item in row order, hidden ones included. The filter tests compare the whole list, so
// they pass only if the popup rebuilds its rows and does not just hide them.
QStringList rows(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// readOnly and hidden keep their defaults here. A test that needs them sets them on the returned
// value.
PropertyMeta prop(const QString &name, const QString &type, const QString &label = QString(),
                  const QString &group = QString())
{
    PropertyMeta p;
    p.name = name;
    p.type = type;
    p.label = label;
    p.group = group;
    return p;
}
} // namespace

class TstEventPickers : public QObject
{
    Q_OBJECT

  private slots:
    // Three events cover the ways a row gets its text: a known name without a label is translated
    // (Clicked to 点击), a known label is translated in place of the name (Toggled to 切换), and an
    // unknown name is shown as it is.
    void eventRowsFilterAndBound()
    {
        WidgetMeta m;
        WidgetEventMeta clicked, toggled, own;
        clicked.name = QStringLiteral("Clicked");
        toggled.name = QStringLiteral("t");
        toggled.label = QStringLiteral("Toggled");
        own.name = QStringLiteral("mine");
        own.description = QStringLiteral("d");
        m.events = {clicked, toggled, own};
        // The second argument names the events that are already bound. Only "mine" is listed, and
        // its row, index 2, is the one checked for the mark colour.
        EventSelectPopup p(m, {QStringLiteral("mine")});
        QCOMPARE(rows(p.list()), QStringList({"点击", "切换", "mine"}));
        QCOMPARE(p.list()->item(2)->foreground().color(), QColor(QStringLiteral("#7fb3d3")));
        // The first row is chosen without any click, and the result carries the raw event name,
        // not the translated row text.
        QCOMPARE(p.chosenEvent().name, QStringLiteral("Clicked"));
        // The search text is trimmed and compared without case, so "  CLI " finds "Clicked".
        p.search()->setText(QStringLiteral("  CLI "));
        QCOMPARE(rows(p.list()), QStringList({"点击"}));
        p.search()->setText(QStringLiteral("点击")); // the search sees the untranslated texts
        QCOMPARE(p.list()->count(), 0);
        // With no row left there is no choice, and the popup answers with an event whose name is
        // empty. A caller has to test the name.
        QVERIFY(p.chosenEvent().name.isEmpty());
        // Pins the size of the translation table, so adding or dropping an entry means changing
        // this number too.
        QCOMPARE(eventTypeDisplayNames.size(), 16);
    }

    // The keys column is compared in order, and its first entry is also the expected default
    // choice.
    void variableMethodRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("number") << "$n"
                                << "number" << QStringList() << QStringList{"set", "increment", "decrement", "reset"};
        // Excluding "set" removes the usual first row, so "increment" has to move up and become
        // the default.
        QTest::newRow("number without set")
            << "$n"
            << "number" << QStringList{"set"} << QStringList{"increment", "decrement", "reset"};
        QTest::newRow("string") << "$s"
                                << "string" << QStringList() << QStringList{"set", "cycle", "append", "clear"};
        QTest::newRow("empty type is string") << "$s"
                                              << "" << QStringList() << QStringList{"set", "cycle", "append", "clear"};
        // Same type as "$s" but without append and clear: here the variable's name narrows the
        // methods, not its type.
        QTest::newRow("language") << "$currentLanguage"
                                  << "string" << QStringList() << QStringList{"set", "cycle"};
        QTest::newRow("boolean") << "$b"
                                 << "boolean" << QStringList() << QStringList{"toggle", "set_true", "set_false"};
        QTest::newRow("list") << "$l"
                              << "list" << QStringList() << QStringList{"set"};
    }
    void variableMethodRows()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QStringList, excluded);
        QFETCH(QStringList, keys);
        DataVariable v;
        v.name = name;
        v.type = type;
        PropertySelectPopup p(v, excluded);
        // The keys come from the item's user data, so a change to the displayed wording does not
        // break this test.
        QStringList got;
        for (int i = 0; i < p.list()->count(); ++i)
            got.append(p.list()->item(i)->data(Qt::UserRole).toString());
        QCOMPARE(got, keys);
        // OK is usable at once because the first row is preselected. Every data row leaves at
        // least one method, which keys.first() also relies on.
        QVERIFY(p.okButton()->isEnabled());
        QCOMPARE(p.currentChoice().key, keys.first());
        QVERIFY(p.currentChoice().isVariableAction);
    }

    void numberAndMetaFieldChoices()
    {
        DataVariable v; // default: a number
        VariableMetaField quality, nameless;
        quality.name = QStringLiteral("quality");
        quality.type = QStringLiteral("number");
        v.metaFields = {quality, nameless};
        PropertySelectPopup p(v, {});
        // Four number methods plus one row for "quality" make five. The meta field without a name
        // gets no row.
        QCOMPARE(p.list()->count(), 5);
        QCOMPARE(p.currentChoice().value, QVariant(0));
        // The tag describes the method's row, not the variable: row 0 of a number variable ends in
        // [数值] while row 3 ends in [文本].
        QVERIFY(p.list()->item(0)->text().endsWith(QStringLiteral("[数值]")));
        QVERIFY(p.list()->item(3)->text().endsWith(QStringLiteral("[文本]")));
        // Meta fields follow the methods, so index 4 is the first row after the four number
        // methods.
        p.list()->setCurrentRow(4);
        QCOMPARE(p.currentChoice().metaField, QStringLiteral("quality"));
        QCOMPARE(p.list()->item(4)->text(), QStringLiteral("quality  [数值]"));
        // Row -1 clears the current row, and without a choice OK must be disabled.
        p.list()->setCurrentRow(-1);
        QVERIFY(!p.okButton()->isEnabled());
    }

    void widgetRowsHeadersAndNames()
    {
        PropertyMeta ro = prop("ro", "string"), hidden = prop("hid", "string");
        ro.readOnly = true;
        hidden.hidden = true;
        // The order is deliberate. An ungrouped property stands between two of group G, and "more"
        // returns to G after H, which shows that rows keep the order given and are not sorted by
        // group.
        const QList<PropertyMeta> props = {prop("bg_color", "color", "Background", "G"),
                                           prop("ungrouped", "int"),
                                           prop("text", "string", "文字内容", "G"),
                                           prop("other", "boolean", "", "H"),
                                           prop("more", "enum", "", "G"),
                                           ro,
                                           hidden};
        PropertySelectPopup p(props, {});
        // Five visible properties give eight rows. A header appears when the group changes, so G
        // gets a second one after H, while "ungrouped" does not interrupt G. The read-only and the
        // hidden property are left out.
        QCOMPARE(rows(p.list()), QStringList({"── G ──", "背景颜色  [颜色]", "ungrouped  [文本]", "文字内容  [文本]",
                                              "── H ──", "other  [布尔]", "── G ──", "more  [枚举]"}));
        QCOMPARE(p.list()->currentRow(), 1); // never a header
        // Without item flags a header can be neither selected nor clicked as a choice.
        QCOMPARE(p.list()->item(0)->flags(), Qt::NoItemFlags);
        p.search()->setText(QStringLiteral(" COL"));
        // G's header stays because a row below it matches; headers left without rows disappear.
        // The default choice again skips the header.
        QCOMPARE(rows(p.list()), QStringList({"── G ──", "背景颜色  [颜色]"}));
        QCOMPARE(p.currentChoice().key, QStringLiteral("bg_color"));
        QCOMPARE(propertyDisplayNames().size(), 226);
        // The lookup is case-sensitive: "Behavior" has a translation, "behavior" falls back to the
        // name itself.
        QCOMPARE(PropertySelectPopup::propertyDisplayName(prop("Behavior", "")), QStringLiteral("交互行为"));
        QCOMPARE(PropertySelectPopup::propertyDisplayName(prop("behavior", "")), QStringLiteral("behavior"));
    }

    void targetTreeAndTreeOrderResults()
    {
        auto inst = [](const char *id, const char *type, const char *name = "", bool group = false) {
            WidgetInstance w;
            w.instanceId = id;
            w.widgetId = type;
            w.name = name;
            w.isGroup = group;
            return w;
        };
        auto var = [](const char *name, const char *source, const char *group = "") {
            DataVariable v;
            v.name = name;
            v.source = source;
            v.group = group;
            return v;
        };
        ScreenData page;
        page.id = QStringLiteral("p1");
        page.name = QStringLiteral("Main");
        // The last argument is the id of the widget that owns the event, which the tree marks with
        // [自身].
        TargetSelectPopup p({inst("b1", "button", "A"), inst("b2", "button"), inst("l1", "label", "L"),
                             inst("me", "slider", "Me"), inst("g", "__group__", "G", true)},
                            {var("$u", "user"), var("$sys", "system"), var("$gw", "gateway", "Line 1")}, {page}, {},
                            "me");
        QStringList texts;
        // The iterator visits a parent before its children, so the texts come in the order a user
        // reads them.
        for (QTreeWidgetItemIterator it(p.tree()); *it; ++it)
            texts.append((*it)->text(0));
        // The group and the widget itself come first although they were passed last. The two
        // buttons get a type header, the single label none, and the nameless b2 shows its type as
        // its name.
        QCOMPARE(texts.mid(0, 7), QStringList({"🖼  控件", "📁 G   [组合]", "🔄 Me  [自身]  [slider]", "[button]",
                                               "  A   [button]", "  button   [button]", "  L   [label]"}));
        // Named groups come before system and user variables, the reverse of the order passed in.
        QCOMPARE(texts.mid(7, 7), QStringList({"📊  变量", "Line 1", "  $gw  [数值]", "⚙ 系统变量", "  $sys  [数值]",
                                               "👤 用户变量", "  $u  [数值]"}));
        QCOMPARE(p.statusLabel()->text(), QStringLiteral("共 3 个控件，3 个变量，1 个页面可选"));
        QVERIFY(!p.okButton()->isEnabled());
        auto check = [&](const QString &id) {
            for (QTreeWidgetItemIterator it(p.tree()); *it; ++it)
                if ((*it)->data(0, TargetSelectPopup::IdRole).toString() == id)
                    (*it)->setCheckState(0, Qt::Checked);
        };
        // Ticked from the bottom of the tree upwards, so that the result below can only match if
        // it is collected in tree order and not in click order.
        check(QStringLiteral("__custom_code__"));
        check(QStringLiteral("$u"));
        check(QStringLiteral("$gw"));
        QVERIFY(p.okButton()->isEnabled());
        const QList<SelectedTarget> got = p.selectedTargets();
        QCOMPARE(got.size(), 3);
        QCOMPARE(got.at(0).id, QStringLiteral("$gw"));
        QVERIFY(got.at(0).isVariable);
        QCOMPARE(got.at(1).id, QStringLiteral("$u"));
        QVERIFY(got.at(2).isCustomCode);
        // A filter hides rows and headers, never check marks.
        p.findChild<QLineEdit *>()->setText(QStringLiteral("用户变量"));
        // The text of $u does not contain the filter. It stays visible because its group header
        // matches, and the section stays as their parent.
        int visible = 0;
        for (QTreeWidgetItemIterator it(p.tree()); *it; ++it)
            visible += !(*it)->isHidden();
        QCOMPARE(visible, 3); // section, group header, $u
        p.findChild<QLineEdit *>()->setText(QStringLiteral("zzz"));
        for (QTreeWidgetItemIterator it(p.tree()); *it; ++it)
            QVERIFY((*it)->isHidden());
        QCOMPARE(p.selectedTargets().size(), 3);
    }

    void placementAtScreenEdges()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size(300, 320);
        // The popup opens 4 pixels right of the anchor at the same height: 10 + 4 = 14.
        QCOMPARE(popupPosition(area.topLeft() + QPoint(10, 10), size), area.topLeft() + QPoint(14, 10));
        const QPoint nearRight(area.right() - 20, area.top() + 10);
        // No room on the right, so the popup flips to the left of the anchor, its width of 300
        // plus the gap of 4 away.
        QCOMPARE(popupPosition(nearRight, size).x(), nearRight.x() - 300 - 4);
        const QPoint nearBottom(area.left() + 10, area.bottom() - 5);
        // Downwards it is shifted instead of flipped: with a bottom edge at 1079 the top becomes
        // 1079 - 320 = 759.
        QCOMPARE(popupPosition(nearBottom, size).y(), area.bottom() - 320);
        QCOMPARE(popupPosition(area.topLeft() + QPoint(-50, -50), size).y(), area.top());
        // A popup as wide as the screen fits on neither side. Flipping alone would put it left of
        // the screen, so x has to be clamped.
        QVERIFY(popupPosition(QPoint(area.left() + 100, area.top()), QSize(area.width(), 10)).x() >= area.left());
    }
};

QTEST_MAIN(TstEventPickers)
#include "tst_eventpickers.moc"
