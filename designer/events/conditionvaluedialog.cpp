/*
 * Keeps a list of branches and shows it as editable cards, as read-only text and as a one-line
 * preview. Stored conditions come in through setConditionalValues, which splits them into widget,
 * property, operator and value where that loses nothing, and leave through conditionalValues, put
 * together again from those parts. m_branches is the state behind the three views: an edit in a
 * card writes to it by index and refreshes the texts, while adding or removing a branch or block
 * redraws the cards, since their handlers hold those indexes. A refresh ends in updatePreview,
 * which decides whether OK can be pressed.
 */
#include "events/conditionvaluedialog.h"

#include "model/luaquote.h"

#include "foundation/dialogstyle.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

// The extern declaration in the header gives this constant external linkage; a plain
// namespace-scope const would stay private to this file. The texts have to agree with the
// operators in the pattern of setConditionalValues, or a saved comparison would come back as a
// free expression.
const QStringList conditionOperators = {QStringLiteral("=="), QStringLiteral("!="), QStringLiteral(">"),
                                        QStringLiteral("<"),  QStringLiteral(">="), QStringLiteral("<=")};

namespace
{
// Words Lua reserves. They pass the identifier test in widgetReference, but widgets.end is a
// syntax error, so such a key has to take the bracket form.
const QStringList &luaKeywords()
{
    static const QStringList words = {"and",      "break",  "do",   "else", "elseif", "end",  "false", "for",
                                      "function", "goto",   "if",   "in",   "local",  "nil",  "not",   "or",
                                      "repeat",   "return", "then", "true", "until",  "while"};
    return words;
}

// Reverses luaQuote's escapes.
QString luaUnquote(const QString &body)
{
    QString out;
    for (int i = 0; i < body.size(); ++i) {
        QChar c = body.at(i);
        // A backslash takes the next character with it, and ++i keeps that one from being read
        // twice: two backslashes followed by n give one backslash and a plain n, not a line break.
        // A lone backslash at the end has no partner and is copied as it is.
        if (c == QLatin1Char('\\') && i + 1 < body.size()) {
            const QChar n = body.at(++i);
            out += n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('r') ? QChar('\r') : n;
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

// A type other than "if" and "else_if" reads as ELSE. Being a free function, it borrows the
// dialog's tr, which puts the words under the ConditionValueDialog translation context.
QString branchTypeLabel(const QString &type)
{
    if (type == QLatin1String("if"))
        return ConditionValueDialog::tr("IF");
    if (type == QLatin1String("else_if"))
        return ConditionValueDialog::tr("ELSE IF");
    return ConditionValueDialog::tr("ELSE");
}

// The lists are copied into members, so the dialog works on the state they had when it was opened.
// The labels and the button box have to exist before the closing updateManualCode, which goes on
// to updatePreview and uses them without a null check.
ConditionValueDialog::ConditionValueDialog(const QList<WidgetInstance> &instances, const QList<DataVariable> &variables,
                                           const QList<WidgetMeta> &metas, QWidget *parent)
    : QDialog(parent), m_instances(instances), m_variables(variables), m_metas(metas)
{
    setFont(QApplication::font());
    setWindowTitle(tr("Conditional Values"));
    setStyleSheet(dialogStyleSheet());
    setModal(true);
    setMinimumSize(640, 500);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(6);
    auto *hint = new QLabel(tr("Define IF / ELSE IF / ELSE branches. First matching condition wins."), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color:#aaa; font-size:11px;"));
    v->addWidget(hint);
    m_tabs = new QTabBar(this);
    m_tabs->addTab(tr("Visual"));
    m_tabs->addTab(tr("Manual Code (Lua)"));
    v->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    auto *scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    auto *column = new QWidget(scroll);
    m_cards = new QVBoxLayout(column);
    m_cards->setContentsMargins(2, 2, 2, 2);
    m_cards->setSpacing(6);
    // This stretch stays the last item of the column and pushes the cards to the top.
    // rebuildBranches counts on it: it clears down to one item and inserts the cards ahead of it.
    m_cards->addStretch();
    scroll->setWidget(column);
    m_pages->addWidget(scroll);
    m_manual = new QPlainTextEdit(m_pages);
    m_manual->setObjectName(QStringLiteral("manualCode"));
    // A view of the branches: what is typed here would be thrown away at the next refresh.
    m_manual->setReadOnly(true);
    m_manual->setPlaceholderText(tr("One line per branch: condition -> value\n  e.value == true  ->  "
                                    "Switch_1-NO:switch1-on\n  e.value == false ->  Switch_1-OFF:switch1-off\n  "
                                    "true             ->  Default Text"));
    m_pages->addWidget(m_manual);
    v->addWidget(m_pages, 1);
    // Connected once both pages are in place: QTabBar already emits currentChanged when its first
    // tab is added, and onModeChanged would then use m_pages while it is null. The pages go in in
    // the order of the tabs, because the tab index serves as the page index.
    connect(m_tabs, &QTabBar::currentChanged, this, &ConditionValueDialog::onModeChanged);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *fh = new QHBoxLayout(frame);
    fh->setContentsMargins(4, 2, 4, 2);
    fh->addWidget(new QLabel(tr("Preview:"), frame));
    m_preview = new QLabel(frame);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_preview->setStyleSheet(QStringLiteral("color:#2ecc71; font-family:monospace; font-size:11px;"));
    fh->addWidget(m_preview, 1);
    v->addWidget(frame);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setStyleSheet(QStringLiteral("color:#dc2626;"));
    m_error->hide();
    v->addWidget(m_error);

    auto *bottom = new QHBoxLayout;
    // The click handler takes its own copy of type, since it runs long after the constructor's
    // locals are gone.
    auto button = [this, bottom](const QString &text, const char *color, const QString &type) {
        auto *b = new QPushButton(text, this);
        b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;padding:3px 10px;border-radius:3px;}")
                             .arg(QLatin1String(color)));
        connect(b, &QPushButton::clicked, this, [this, type] { addBranch(type); });
        bottom->addWidget(b);
    };
    button(tr("+ Add IF"), "#2563eb", QStringLiteral("if"));
    button(tr("+ Add ELSE"), "#475569", QStringLiteral("else"));
    bottom->addStretch();
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The check is made afresh from m_branches, and the dialog closes only if that left OK
    // enabled; with an incomplete condition it stays open and shows the error.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        updateManualCode();
        if (m_buttons->button(QDialogButtonBox::Ok)->isEnabled())
            accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(m_buttons);
    v->addLayout(bottom);
    // With no branches yet this leaves the texts empty and OK enabled, so an empty list can be
    // confirmed.
    updateManualCode();
}

QString ConditionValueDialog::widgetReference(const QString &key)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Switch_1 gives widgets.Switch_1, while "my switch", "2nd" and the reserved "end" go into
    // brackets through luaQuote. setConditionalValues compares rewritten text with stored text, so
    // a change to this choice would turn stored conditions into free expressions.
    if (ident.match(key).hasMatch() && !luaKeywords().contains(key))
        return QStringLiteral("widgets.") + key;
    return QStringLiteral("widgets[%1]").arg(luaQuote(key));
}

QStringList ConditionValueDialog::widgetKeys() const
{
    QStringList keys;
    for (const WidgetInstance &inst : m_instances) {
        if (inst.isGroup)
            continue;
        int same = 0;
        // The count includes the instance itself, so 1 means unique. It covers groups too,
        // although these get no key: a widget that shares its name with a group is listed by id.
        // Two widgets named Lamp count 2 and both go by id; an unnamed one counts 0 and goes by id
        // as well.
        for (const WidgetInstance &o : m_instances)
            same += !inst.name.isEmpty() && o.name == inst.name;
        keys.append(same == 1 ? inst.name : inst.instanceId);
    }
    return keys;
}

// Finds the instance by walking the list in step with widgetKeys. Both skip groups, so a change to
// that rule has to be made in both or keys and instances drift apart. A key no instance has, such
// as half-typed text, gives an empty list, and so does a widget type without metadata.
QStringList ConditionValueDialog::propertiesForWidget(const QString &key) const
{
    const QStringList keys = widgetKeys();
    int k = 0;
    for (const WidgetInstance &inst : m_instances) {
        if (inst.isGroup)
            continue;
        // k moves on for a mismatch too, hence the increment inside the comparison.
        if (keys.at(k++) != key)
            continue;
        for (const WidgetMeta &m : m_metas) {
            if (m.id != inst.widgetId)
                continue;
            QStringList names;
            for (const PropertyMeta &p : m.properties) {
                if (!p.hidden)
                    names.append(p.name);
            }
            return names;
        }
    }
    return {};
}

void ConditionValueDialog::setConditionalValues(const QList<ConditionalValue> &values)
{
    // Takes apart what blockExpression writes. The two-character operators stand ahead of > and <,
    // or ">= 5" would be read as > with the value "= 5". For example,
    // widgets.Slider_1:get_property("value") >= 10 gives Slider_1, value, >= and 10.
    static const QRegularExpression pattern(QStringLiteral(
        R"re(widgets(?:\.(\w+)|\["((?:[^"\\]|\\.)*)"\]):get_property\("(\w+)"\)\s*(==|!=|>=|<=|>|<)\s*(.+))re"));
    m_branches.clear();
    for (const ConditionalValue &cv : values) {
        ConditionBranch b;
        const QString cond = cv.condition;
        // The type is worked out from the condition and the place in the list: "true" or nothing
        // is an ELSE, the first branch otherwise an IF, and a later one an ELSE IF.
        if (cond.isEmpty() || cond == QLatin1String("true"))
            b.type = QStringLiteral("else");
        else
            b.type = m_branches.isEmpty() ? QStringLiteral("if") : QStringLiteral("else_if");
        b.value = cv.value;
        b.label = cv.label;
        b.sourceCondition = cond;
        if (b.type != QLatin1String("else")) {
            // The pattern is not anchored and its last group takes the rest of the line, so a
            // match alone proves little: text in front of the comparison would be dropped. The
            // write-back test below catches that, and also different spacing. A tail such as "10
            // and x" survives it and stays in the value of one block.
            const QRegularExpressionMatch m = pattern.match(cond);
            if (m.hasMatch()) {
                ConditionBlock block;
                // Capture 1 is empty when the bracket form matched. Its body still holds escapes,
                // which have to go before the key can be compared with widgetKeys.
                block.widget = m.captured(1).isEmpty() ? luaUnquote(m.captured(2)) : m.captured(1);
                block.property = m.captured(3);
                block.op = m.captured(4);
                block.value = m.captured(5).trimmed();
                b.blocks.append(block);
            }
            // Blocks only stand for the condition when they write it back as it was; anything
            // else is kept as one free expression.
            if (b.blocks.isEmpty() || blockExpression(b.blocks.first()) != cond) {
                ConditionBlock free;
                // With no widget the operator stays out of the text; it gives the row's list a
                // defined entry and takes effect once a widget is chosen.
                free.op = QStringLiteral("==");
                free.value = cond;
                b.blocks = {free};
            }
        }
        m_branches.append(b);
    }
    rebuildBranches();
}

// The value goes in as typed, so a string to compare with needs its own quotes; a bare word would
// be a variable name to Lua. One arg call with four texts replaces in a single pass, while chained
// calls would also replace a "%1" typed into the value.
QString ConditionValueDialog::blockExpression(const ConditionBlock &b) const
{
    if (b.widget.isEmpty())
        return b.value;
    return QStringLiteral("%1:get_property(\"%2\") %3 %4").arg(widgetReference(b.widget), b.property, b.op, b.value);
}

// An index outside the list gives an empty text, and an ELSE or a branch without blocks gives
// "true". The blocks get no brackets, so Lua's precedence holds: a or b and c is read as a or (b
// and c).
QString ConditionValueDialog::branchCondition(int index) const
{
    if (index < 0 || index >= m_branches.size())
        return {};
    const ConditionBranch &b = m_branches.at(index);
    if (b.type == QLatin1String("else") || b.blocks.isEmpty())
        return QStringLiteral("true");
    QStringList pieces;
    for (int i = 0; i < b.blocks.size(); ++i) {
        const ConditionBlock &blk = b.blocks.at(i);
        // The connector of the first block is left out, so a block that moves to the front after a
        // removal needs no clean-up. Free blocks "x > 1" and, with OR, "y < 2" give "x > 1 or y <
        // 2"; the word is lowered because Lua's operators are lower case.
        if (i == 0)
            pieces.append(blockExpression(blk));
        else
            pieces.append((blk.connector.isEmpty() ? QStringLiteral("and") : blk.connector.toLower()) +
                          QLatin1Char(' ') + blockExpression(blk));
    }
    return pieces.join(QLatin1Char(' '));
}

// The field handlers have already written their edits to m_branches, so nothing is gathered from
// the cards here. The branch type is not handed over as such: an ELSE leaves as the condition
// "true".
QList<ConditionalValue> ConditionValueDialog::conditionalValues()
{
    updateManualCode();
    QList<ConditionalValue> out;
    for (int i = 0; i < m_branches.size(); ++i) {
        const ConditionBranch &b = m_branches.at(i);
        out.append({b.type == QLatin1String("else") ? QStringLiteral("true") : branchCondition(i), b.value, b.label});
    }
    return out;
}

// An IF starts with one empty block, so its card has a row to fill in and OK stays disabled until
// that row has a value. The type is kept as given: a second IF stays IF here, but is read as ELSE
// IF when the result is loaded again.
void ConditionValueDialog::addBranch(const QString &type)
{
    ConditionBranch b;
    b.type = type;
    if (type == QLatin1String("if")) {
        ConditionBlock blk;
        blk.op = QStringLiteral("==");
        b.blocks.append(blk);
    }
    m_branches.append(b);
    rebuildBranches();
}

void ConditionValueDialog::removeBranch(int index)
{
    if (index < 0 || index >= m_branches.size())
        return;
    // The later branches move up by one, so the indexes held by the present cards no longer fit
    // and the cards have to be rebuilt.
    m_branches.removeAt(index);
    rebuildBranches();
}

void ConditionValueDialog::addConditionBlock(int branchIndex)
{
    if (branchIndex < 0 || branchIndex >= m_branches.size())
        return;
    ConditionBlock blk;
    blk.op = QStringLiteral("==");
    // A connector joins a block to the one before it, so the first block goes without.
    if (!m_branches[branchIndex].blocks.isEmpty())
        blk.connector = QStringLiteral("AND");
    m_branches[branchIndex].blocks.append(blk);
    rebuildBranches();
}

void ConditionValueDialog::removeConditionBlock(int branchIndex, int blockIndex)
{
    if (branchIndex < 0 || branchIndex >= m_branches.size() || blockIndex < 0 ||
        blockIndex >= m_branches[branchIndex].blocks.size())
        return;
    m_branches[branchIndex].blocks.removeAt(blockIndex);
    rebuildBranches();
}

void ConditionValueDialog::onBlockChanged()
{
    updateManualCode();
}

void ConditionValueDialog::onModeChanged(int index)
{
    if (index == 1)
        updateManualCode();
    m_pages->setCurrentIndex(index);
}

// Builds the cards anew because their handlers hold branch and block indexes, which an insertion
// or removal makes wrong. Typing in a field goes through updateManualCode alone; a rebuild there
// would take away the field being edited.
void ConditionValueDialog::rebuildBranches()
{
    // Stops at one item, the stretch at the end.
    while (m_cards->count() > 1) {
        QLayoutItem *item = m_cards->takeAt(0);
        // This can run from a click on a button inside one of these cards, so the card is deleted
        // later, once that signal is done. takeAt hands the layout item to the caller, separate
        // from its widget, hence the delete.
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const QStringList keys = widgetKeys();
    QWidget *column = m_cards->parentWidget();
    for (int bi = 0; bi < m_branches.size(); ++bi) {
        const ConditionBranch &br = m_branches.at(bi);
        auto *card = new QWidget(column);
        card->setObjectName(QStringLiteral("branchCard"));
        card->setStyleSheet(
            QStringLiteral("QWidget { background:#f5f6fa; border:1px solid #d1d5db; border-radius:4px; }"));
        auto *cv = new QVBoxLayout(card);
        cv->setContentsMargins(6, 4, 6, 6);
        cv->setSpacing(3);
        auto *head = new QHBoxLayout;
        auto *badge = new QLabel(branchTypeLabel(br.type), card);
        const char *color = br.type == QLatin1String("if")        ? "#2563eb"
                            : br.type == QLatin1String("else_if") ? "#7c3aed"
                                                                  : "#475569";
        badge->setStyleSheet(QStringLiteral("background:%1; color:white; padding:2px 8px; border-radius:3px; "
                                            "font-weight:bold; font-size:11px;")
                                 .arg(QLatin1String(color)));
        head->addWidget(badge);
        head->addStretch();
        auto *remove = new QToolButton(card);
        remove->setText(QString(QChar(0x2715)));
        remove->setToolTip(tr("Remove branch"));
        remove->setStyleSheet(
            QStringLiteral("QToolButton{color:#dc2626;border:0;font-size:14px;} QToolButton:hover{color:#b91c1c;}"));
        connect(remove, &QToolButton::clicked, this, [this, bi] { removeBranch(bi); });
        head->addWidget(remove);
        cv->addLayout(head);

        if (br.type != QLatin1String("else")) {
            for (int ki = 0; ki < br.blocks.size(); ++ki) {
                const ConditionBlock &blk = br.blocks.at(ki);
                auto *row = new QHBoxLayout;
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(3);
                // Writes an edit to its block by index instead of through a reference, which a
                // change to the list could leave dangling. The bounds check covers a card that has
                // been replaced but not yet deleted. The handlers copy store, as it goes out of
                // scope with this round of the loop.
                auto store = [this, bi, ki](const std::function<void(ConditionBlock &)> &fn) {
                    if (bi < m_branches.size() && ki < m_branches[bi].blocks.size()) {
                        fn(m_branches[bi].blocks[ki]);
                        updateManualCode();
                    }
                };
                if (ki == 0) {
                    auto *when = new QLabel(tr("When"), card);
                    when->setStyleSheet(QStringLiteral("color:#94a3b8; font-size:10px;"));
                    row->addWidget(when);
                } else {
                    auto *conn = new QComboBox(card);
                    conn->addItems({QStringLiteral("AND"), QStringLiteral("OR")});
                    conn->setFixedWidth(55);
                    conn->setCurrentText(blk.connector.isEmpty() ? QStringLiteral("AND") : blk.connector);
                    connect(conn, &QComboBox::currentTextChanged, this,
                            [store](const QString &t) { store([&](ConditionBlock &b) { b.connector = t; }); });
                    row->addWidget(conn);
                }
                auto *widget = new QComboBox(card);
                widget->setObjectName(QStringLiteral("blockWidget"));
                widget->setEditable(true);
                widget->addItems(keys);
                // A combo takes on its first item when it is filled, so the text is set even when
                // it is empty; otherwise a free expression would appear under the first widget's
                // name. The signals of these fields are connected further down, so filling them
                // writes nothing back.
                widget->setCurrentText(blk.widget);
                widget->setMinimumWidth(80);
                row->addWidget(widget, 1);
                auto *prop = new QComboBox(card);
                prop->setObjectName(QStringLiteral("blockProperty"));
                prop->addItems(propertiesForWidget(blk.widget));
                if (prop->findText(blk.property) >= 0)
                    prop->setCurrentText(blk.property);
                prop->setMinimumWidth(90);
                row->addWidget(prop, 1);
                auto *op = new QComboBox(card);
                op->addItems(conditionOperators);
                op->setFixedWidth(50);
                op->setCurrentText(blk.op.isEmpty() ? QStringLiteral("==") : blk.op);
                row->addWidget(op);
                auto *value = new QLineEdit(blk.value, card);
                value->setObjectName(QStringLiteral("blockValue"));
                value->setPlaceholderText(tr("value"));
                value->setMinimumWidth(60);
                row->addWidget(value, 1);
                auto *del = new QToolButton(card);
                del->setText(QString(QChar(0x2715)));
                del->setStyleSheet(QStringLiteral(
                    "QToolButton{color:#94a3b8;border:0;font-size:10px;} QToolButton:hover{color:#dc2626;}"));
                row->addWidget(del);
                connect(widget, &QComboBox::currentTextChanged, this, [this, store, prop](const QString &t) {
                    store([&](ConditionBlock &b) { b.widget = t; });
                    // The refill fires prop's own currentTextChanged, which stores the first
                    // property of the new widget in the block. Choosing another widget therefore
                    // resets the property too.
                    prop->clear();
                    prop->addItems(propertiesForWidget(t));
                });
                connect(prop, &QComboBox::currentTextChanged, this,
                        [store](const QString &t) { store([&](ConditionBlock &b) { b.property = t; }); });
                connect(op, &QComboBox::currentTextChanged, this,
                        [store](const QString &t) { store([&](ConditionBlock &b) { b.op = t; }); });
                connect(value, &QLineEdit::textChanged, this,
                        [store](const QString &t) { store([&](ConditionBlock &b) { b.value = t; }); });
                connect(del, &QToolButton::clicked, this, [this, bi, ki] { removeConditionBlock(bi, ki); });
                cv->addLayout(row);
            }
        } else {
            auto *always = new QLabel(tr("(always matches)"), card);
            always->setStyleSheet(QStringLiteral("color:#94a3b8; font-size:10px; font-style:italic;"));
            cv->addWidget(always);
        }
        auto *line = new QFrame(card);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("background:#e2e8f0; max-height:1px;"));
        cv->addWidget(line);
        auto *out = new QHBoxLayout;
        auto *then = new QLabel(QStringLiteral("THEN →"), card);
        then->setStyleSheet(QStringLiteral("color:#16a34a; font-weight:bold; font-size:12px;"));
        out->addWidget(then);
        auto *valueEdit = new QLineEdit(br.value, card);
        valueEdit->setObjectName(QStringLiteral("branchValue"));
        valueEdit->setPlaceholderText(tr("output value"));
        connect(valueEdit, &QLineEdit::textChanged, this, [this, bi](const QString &t) {
            if (bi < m_branches.size()) {
                m_branches[bi].value = t;
                updateManualCode();
            }
        });
        out->addWidget(valueEdit, 1);
        cv->addLayout(out);
        // count() - 1 is the place of the stretch, so the cards line up ahead of it in branch
        // order.
        m_cards->insertWidget(m_cards->count() - 1, card);
    }
    updateManualCode();
}

// The common refresh after a change: it writes the text view and goes on to the preview, the error
// and OK, so code that alters m_branches has to end up here. A branch with the condition x > 1 and
// the value high reads "x > 1  ->  high".
void ConditionValueDialog::updateManualCode()
{
    QStringList lines;
    for (int i = 0; i < m_branches.size(); ++i) {
        const ConditionBranch &b = m_branches.at(i);
        lines.append(QStringLiteral("  %1  ->  %2")
                         .arg(b.type == QLatin1String("else") ? QStringLiteral("true") : branchCondition(i), b.value));
    }
    m_manual->setPlainText(lines.join(QLatin1Char('\n')));
    updatePreview();
}

void ConditionValueDialog::updatePreview()
{
    QStringList entries;
    // One incomplete branch is enough to block OK. A comparison without a value still gives a text
    // ending in its operator, which passes the test for an empty condition, so the blocks are
    // tested one by one as well.
    bool missing = false;
    for (int i = 0; i < m_branches.size(); ++i) {
        const ConditionBranch &b = m_branches.at(i);
        const QString cond = b.type == QLatin1String("else") ? QStringLiteral("true") : branchCondition(i);
        // An IF without a condition would be written empty and read back as ELSE.
        if (b.type != QLatin1String("else")) {
            if (cond.trimmed().isEmpty())
                missing = true;
            // A block with nothing to compare leaves a dangling "and" / "or" that Lua cannot load.
            for (const ConditionBlock &blk : b.blocks)
                missing = missing || blk.value.trimmed().isEmpty();
        }
        entries.append(QStringLiteral("[%1] %2 -> %3").arg(branchTypeLabel(b.type), cond, b.value));
    }
    m_preview->setText(entries.join(QStringLiteral("  |  ")));
    // Set on success as well as on failure, so OK comes back as soon as the last gap is filled.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!missing);
    m_error->setText(missing ? tr("An IF or ELSE IF branch needs a condition; as written it would be read as ELSE.")
                             : QString());
    m_error->setVisible(missing);
}
