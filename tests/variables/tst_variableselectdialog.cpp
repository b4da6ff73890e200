// The variable picker: grouping, search, preselection, choosing, and the batch deletion of
// imported gateway variables through the prompt layer.

#include "foundation/prompts.h"
#include "variables/variableselectdialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace
{
// Checks VariableSelectDialog by turning its tree into plain text paths, and by selecting items
// and reading selectedVariable() and the OK button, which must agree. The helpers build variables
// of different origin, find widgets and items, and work the blocking context menu from a timer.
// Message boxes go through AnsweringPrompts, which records the question and gives a preset answer.
// Deletion runs from the selection through the menu and the prompt to a signal with the ids and a
// rebuilt tree.
DataVariable var(const QString &name, const QString &group = QString(), const QString &source = QStringLiteral("user"),
                 const QString &description = QString())
{
    DataVariable v;
    v.name = name;
    v.group = group;
    v.source = source;
    v.description = description;
    return v;
}

// Works on its own copy and returns it, so calls can be nested around var() or imported().
DataVariable withMeta(DataVariable v, const QStringList &fields)
{
    for (const QString &f : fields) {
        VariableMetaField m;
        m.name = f;
        v.metaFields.append(m);
    }
    return v;
}

// The gateway source, the group for bound gateway variables and an id together make up an imported
// variable, the kind that the context menu offers for deletion.
DataVariable imported(const QString &name, const QString &id)
{
    DataVariable v = var(name, QStringLiteral("已绑定的网关变量"), QStringLiteral("gateway"));
    v.id = id;
    return v;
}

QTreeWidget *tree(VariableSelectDialog &d)
{
    return d.findChild<QTreeWidget *>(QStringLiteral("variableTree"));
}

QString countText(VariableSelectDialog &d)
{
    return d.findChild<QLabel *>(QStringLiteral("variableCountLabel"))->text();
}

// Finds the button by its visible text, so a new label in the dialog has to be repeated here.
// Returns null when no button matches.
QPushButton *okButton(VariableSelectDialog &d)
{
    for (QPushButton *b : d.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("确定"))
            return b;
    return nullptr;
}

// Top-level texts down to each variable or meta-field item, " > " between levels.
QStringList paths(QTreeWidget *t)
{
    QStringList out;
    // A std::function held by name, because the lambda has to call itself for the children.
    std::function<void(QTreeWidgetItem *, QString)> walk = [&](QTreeWidgetItem *item, QString prefix) {
        const QString path = prefix.isEmpty() ? item->text(0) : prefix + QStringLiteral(" > ") + item->text(0);
        // Groups add only to the prefix, so an empty group leaves no trace in the result. A
        // variable is listed before its meta fields, as the walk takes a parent ahead of its
        // children.
        if (item->data(0, VariableSelectDialog::KindRole).toInt() != VariableSelectDialog::GroupItem)
            out << path;
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), path);
    };
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        walk(t->topLevelItem(i), QString());
    return out;
}

// Matches the start of the text, since the type and the description follow the name. The first hit
// in tree order wins, hidden items included, which the search test relies on.
QTreeWidgetItem *findItem(QTreeWidget *t, const QString &startsWith)
{
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->text(0).startsWith(startsWith))
            return *it;
    return nullptr;
}

// Keeps each question as "title|text", so a test can check the wording and, by the count, whether
// anything was asked at all.
class AnsweringPrompts : public PromptHandler
{
  public:
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QStringList texts;
    QMessageBox::StandardButton message(QWidget *, QMessageBox::Icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        texts << title + QLatin1Char('|') + text;
        return answer;
    }
};

// Opens the context menu over item and chooses its only action; false when no menu opened.
bool chooseContextAction(VariableSelectDialog &d, QTreeWidgetItem *item)
{
    bool opened = false;
    // Set before the slot is called, because an open menu blocks inside it and only the menu's
    // event loop can run this lambda.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // No popup means that the slot refused the item; opened then stays false.
        if (!menu)
            return;
        opened = true;
        menu->setActiveAction(menu->actions().first());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint pos = tree(d)->visualItemRect(item).center();
    QMetaObject::invokeMethod(&d, "onContextMenu", Qt::DirectConnection, Q_ARG(QPoint, pos));
    // When no menu opened, the timer is still waiting. It has to run here, while the local it
    // refers to is alive.
    QCoreApplication::processEvents();
    return opened;
}
} // namespace

class TstVariableSelectDialog : public QObject
{
    Q_OBJECT

  private slots:
    // The handler points to a local object of a test. Resetting it here also covers a test that a
    // failed check ends early.
    void cleanup() { Prompts::setHandler(nullptr); }

    void grouping()
    {
        // A dotted group becomes nested levels. An empty group falls back to one named after the
        // source, so $sys, $gw and $u each land in a different one. Top-level groups appear in the
        // order in which the list first needs them.
        VariableSelectDialog d({var("$a", "Plant.Line1", "user", "first"), var("$b", "Plant.Line1"),
                                var("$sys", "", "system"), var("$gw", "", "gateway"), var("$u"),
                                withMeta(imported("$deep", "1"), {"q"}), var("$odd", "..", "user")},
                               QString());
        d.findChildren<QTreeWidget *>();
        const QStringList expected{
            "Plant > Line1 > $a  [数值]  — first",
            "Plant > Line1 > $b  [数值]",
            "⚙ 系统内置 > $sys  [数值]",
            "📡 网关变量 > $gw  [数值]",
            "👤 用户变量 > $u  [数值]",
            "已绑定的网关变量 > $deep  [数值]",
            "已绑定的网关变量 > $deep  [数值] > " + QStringLiteral("    ⤷  q (q)"),
        };
        QCOMPARE(paths(tree(d)), expected);
        // "$odd" has a group of dots only: left out. Groups: Plant, Plant.Line1, three sources, bound root.
        QCOMPARE(countText(d), QStringLiteral("共 6 个变量，6 个分组"));
        // An empty reference preselects nothing, and without a choice there is nothing to confirm.
        QVERIFY(!okButton(d)->isEnabled());
        QCOMPARE(d.windowTitle(), QStringLiteral("选择网络变量"));
        QCOMPARE(d.size(), QSize(660, 580));
    }

    void boundGatewaySubgroups()
    {
        VariableSelectDialog d({var("$p", QStringLiteral("已绑定的网关变量.A.B"), "gateway"), var("$n", "Plant.Line1")},
                               {});
        // The part after the bound group's name is split at its dots like any other path. That
        // gives five groups: the bound root, A, B, Plant and Line1.
        QCOMPARE(paths(tree(d)), (QStringList{"已绑定的网关变量 > A > B > $p  [数值]", "Plant > Line1 > $n  [数值]"}));
        QCOMPARE(countText(d), QStringLiteral("共 2 个变量，5 个分组"));
    }

    void search()
    {
        VariableSelectDialog d({var("$x", "G1", "user", "Tank Temp"), var("$temp2", "G1"), var("$other", "G2")}, "$x");
        QVERIFY(okButton(d)->isEnabled());
        // The spaces and the mixed case are on purpose: the search trims the text and ignores
        // case. $x is found by its description "Tank Temp" and $temp2 by its name, which makes two
        // results.
        d.findChild<QLineEdit *>(QStringLiteral("variableSearchEdit"))->setText(QStringLiteral(" TeMp "));
        // The message shows the trimmed text in the case it was typed, not the form used for
        // comparing.
        QCOMPARE(countText(d), QStringLiteral("搜索 \"TeMp\"：找到 2 个结果"));
        // Groups without a hit are hidden and not removed, which is why findItem() can still
        // return them.
        QVERIFY(findItem(tree(d), "G2")->isHidden());
        QVERIFY(!findItem(tree(d), "G1")->isHidden());
        QVERIFY(findItem(tree(d), "G1")->isExpanded());
        QVERIFY(!okButton(d)->isEnabled()); // a search resets the choice
        QVERIFY(d.selectedVariable().isEmpty());
        d.findChild<QLineEdit *>(QStringLiteral("variableSearchEdit"))->clear();
        // Clearing the field brings back the count of the whole list.
        QCOMPARE(countText(d), QStringLiteral("共 3 个变量，2 个分组"));
    }

    void preselection_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("selected");
        QTest::newRow("meta field") << "$speed.quality"
                                    << "$speed.quality";
        QTest::newRow("variable alone takes its first field") << "$speed"
                                                              << "$speed.value";
        QTest::newRow("without dollar") << " speed.quality "
                                        << "$speed.quality";
        QTest::newRow("variable without fields") << "$plain"
                                                 << "$plain";
        // An unknown field selects nothing, although the variable exists and has a first field to
        // offer. Falling back would quietly change the reference.
        QTest::newRow("unknown field") << "$speed.nothing"
                                       << "";
        QTest::newRow("no match") << "$missing"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void preselection()
    {
        QFETCH(QString, reference);
        QFETCH(QString, selected);
        // The order of the fields matters: value comes first, so "$speed" alone leads to
        // "$speed.value".
        VariableSelectDialog d({var("$plain"), withMeta(var("$speed"), {"value", "quality"})}, reference);
        QCOMPARE(d.selectedVariable(), selected);
        QCOMPARE(okButton(d)->isEnabled(), !selected.isEmpty());
        if (!selected.isEmpty())
            QCOMPARE(tree(d)->currentItem()->data(0, VariableSelectDialog::ReferenceRole).toString(), selected);
        else
            QVERIFY(!tree(d)->currentItem());
    }

    void choosing()
    {
        VariableSelectDialog d({withMeta(var("$speed"), {"value"}), var("$plain")}, QString());
        QTreeWidgetItem *speed = findItem(tree(d), "$speed");
        tree(d)->setCurrentItem(speed); // a variable with fields is not a choice itself
        QVERIFY(d.selectedVariable().isEmpty());
        QVERIFY(!okButton(d)->isEnabled());
        tree(d)->setCurrentItem(speed->child(0));
        QCOMPARE(d.selectedVariable(), QStringLiteral("$speed.value"));
        QVERIFY(okButton(d)->isEnabled());
        // A group takes the earlier choice away, so OK cannot confirm an item that is no longer
        // current.
        tree(d)->setCurrentItem(findItem(tree(d), "👤"));
        QVERIFY(d.selectedVariable().isEmpty());

        QSignalSpy accepted(&d, &QDialog::accepted);
        // The signal is emitted directly, which needs no mouse position. A variable with fields
        // must not close the dialog, as it is no choice itself.
        emit tree(d)->itemDoubleClicked(speed, 0);
        QCOMPARE(accepted.count(), 0);
        emit tree(d)->itemDoubleClicked(findItem(tree(d), "$plain"), 0);
        QCOMPARE(accepted.count(), 1);
        // A group was current before, so the double click has to set the choice as well as accept.
        QCOMPARE(d.selectedVariable(), QStringLiteral("$plain"));
    }

    // Only imported gateway variables are offered; ids in tree order, the list rebuilt with the
    // transient gateway variable of a deleted name.
    void batchDeletion()
    {
        AnsweringPrompts prompts;
        Prompts::setHandler(&prompts);
        // $g2 stands before $g1 so that tree order and selection order differ further down. Its id
        // survives withMeta(), which changes only the fields.
        const QList<DataVariable> list{var("$user"), withMeta(imported("$g2", "id2"), {"value"}),
                                       imported("$g1", "id1"), imported("$g3", "id3")};
        VariableSelectDialog d(list, QString());
        // This gateway variable has the name of an imported one, so it may take that one's place
        // once the import is deleted.
        DataVariable transient = var("$g1", QString(), QStringLiteral("gateway"));
        transient.removable = false;
        // The second entry shares its name with a project variable that stays, so it must not turn
        // up in the rebuilt tree.
        d.setGatewayVariables({transient, var("$user", QString(), "gateway")});
        d.show();
        // Item rectangles and the popup depend on a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QSignalSpy removed(&d, &VariableSelectDialog::removeGatewayVariablesRequested);

        QVERIFY(!chooseContextAction(d, findItem(tree(d), "$user")));
        QVERIFY(prompts.texts.isEmpty());

        QTreeWidgetItem *g1 = findItem(tree(d), "$g1");
        QTreeWidgetItem *g2field = findItem(tree(d), "$g2")->child(0);
        g1->setSelected(true);
        g2field->setSelected(true); // a meta field stands for its variable
        prompts.answer = QMessageBox::No;
        QVERIFY(chooseContextAction(d, g1));
        QCOMPARE(prompts.texts.size(), 1);
        // $g1 was selected first, yet $g2 is named first: the dialog collects the variables in
        // tree order. The selected meta field counts as $g2 itself, so the total is 2.
        QCOMPARE(prompts.texts.first(), QStringLiteral("确认删除|确定删除选中的 2 个网关变量吗？\n$g2、$g1"));
        QCOMPARE(removed.count(), 0);

        // The item pointers from before are still good because a No leaves the tree alone. After
        // the Yes below the tree is rebuilt, and items have to be looked up again.
        g1->setSelected(true);
        g2field->setSelected(true);
        prompts.answer = QMessageBox::Yes;
        QVERIFY(chooseContextAction(d, g1));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().first().toStringList(), (QStringList{"id2", "id1"}));
        // $g3 was not selected and stays, while $g1 returns as a plain gateway variable under its
        // source group.
        QCOMPARE(paths(tree(d)), (QStringList{"👤 用户变量 > $user  [数值]", "已绑定的网关变量 > $g3  [数值]",
                                              "📡 网关变量 > $g1  [数值]"}));
        QVERIFY(d.selectedVariable().isEmpty());

        // A right-click on an unselected item acts on that item alone.
        findItem(tree(d), "$user")->setSelected(true);
        QVERIFY(chooseContextAction(d, findItem(tree(d), "$g3")));
        QCOMPARE(removed.last().first().toStringList(), QStringList{"id3"});
    }

    void withoutRemovedVariables()
    {
        // Removing ids 1 and 3 drops $a and $c. The gateway list then restores $a, once although
        // it is given twice. $b is still present, so its gateway twin is skipped, and $c has none
        // to come back as.
        const QList<DataVariable> rest = VariableSelectDialog::withoutRemovedVariables(
            {imported("$a", "1"), var("$b"), imported("$c", "3")}, {"1", "3"},
            {var("$a", "", "gateway"), var("$b", "", "gateway"), var("$a", "", "gateway")});
        QStringList names;
        for (const DataVariable &v : rest)
            names << v.name + QLatin1Char('/') + v.source;
        // The source in each entry tells a kept variable from a restored one; kept ones come
        // first.
        QCOMPARE(names, (QStringList{"$b/user", "$a/gateway"}));
    }
};

QTEST_MAIN(TstVariableSelectDialog)
#include "tst_variableselectdialog.moc"
