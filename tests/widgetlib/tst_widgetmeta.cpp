/*
 * Checks that widget descriptions written as Lua tables are turned into the expected metadata,
 * covering values, fallbacks and odd input. Most tests hand a fixture path to parseWidgetMetaFile
 * and compare fields of the returned object, while a few pass table text straight to the narrower
 * parse functions. The tests share no state and can run in any order. Expected values mirror the
 * fixture contents, so a change to a .lua fixture usually needs a matching change here.
 */
#include "widgetlib/widgetmeta.h"

#include <QtTest>

static QString fixture(const char *name)
{
    // TARN_WIDGETLIB_FIXTURES must be a macro that expands to a string literal, because it is
    // joined with "/meta/" at compile time and QStringLiteral accepts only literals.
    return QStringLiteral(TARN_WIDGETLIB_FIXTURES "/meta/") + QLatin1String(name);
}

// Returns a pointer into the given list, so that list must outlive the pointer and stay
// unmodified. With duplicate names the first entry wins, and an absent name gives null.
static const PropertyMeta *findProperty(const QList<PropertyMeta> &list, const char *name)
{
    for (const PropertyMeta &p : list) {
        if (p.name == QLatin1String(name))
            return &p;
    }
    return nullptr;
}

class TestWidgetMeta : public QObject
{
    Q_OBJECT
  private slots:
    // Qt Test pairs this slot with the test of the same name through the _data suffix, and runs
    // that test once per row added here.
    void unreadableFilesGiveDefaultsWithPath_data()
    {
        // The column name and type must match the QFETCH in the test, or the fetch fails at run
        // time.
        QTest::addColumn<QString>("path");
        QTest::newRow("no meta table") << fixture("no_meta.lua");
        QTest::newRow("unbalanced meta table") << fixture("unbalanced.lua");
        QTest::newRow("missing file") << fixture("does_not_exist.lua");
    }

    void unreadableFilesGiveDefaultsWithPath()
    {
        QFETCH(QString, path);
        const WidgetMeta meta = parseWidgetMetaFile(path);
        QVERIFY(meta.id.isEmpty());
        // The path is filled in even though nothing could be read, so a failed parse still tells
        // which file it was for.
        QCOMPARE(meta.luaFilePath, path);
        QVERIFY(meta.properties.isEmpty());
    }

    void defaults()
    {
        const WidgetMeta meta = parseWidgetMetaFile(fixture("minimal.lua"));
        QCOMPARE(meta.id, QStringLiteral("minimal"));
        // isNull is stricter than isEmpty: a field set to an empty but non-null string would fail
        // here, so unset text must stay a null QString.
        QVERIFY(meta.name.isNull());
        QVERIFY(meta.category.isNull());
        QCOMPARE(meta.renderMode, QStringLiteral("builtin"));
        // These two flags start out true, unlike the group checked next, which starts out false.
        QVERIFY(meta.resizable);
        QVERIFY(meta.previewCacheable);
        QVERIFY(!meta.rotatable && !meta.isGlobal && !meta.isScreenTypeWidget && !meta.hasDataBinding);
        QCOMPARE(meta.defaultSize, QSize(120, 60));
        QCOMPARE(meta.minSize, QSize(1, 1));
        QCOMPARE(meta.maxSize, QSize(4096, 4096));
        QCOMPARE(meta.defaultThickness, 0);
        QVERIFY(meta.properties.isEmpty() && meta.events.isEmpty() && meta.eventNames.isEmpty());
        QVERIFY(meta.drawHints.isEmpty());
        QVERIFY(!meta.api.hasDraw && !meta.api.hasOn && !meta.api.hasDestroy);
    }

    void scalarsFlagsAndSizes()
    {
        const WidgetMeta m = parseWidgetMetaFile(fixture("scalars.lua"));
        QCOMPARE(m.id, QStringLiteral("scalars"));
        QCOMPARE(m.name, QStringLiteral("Scalars"));
        QCOMPARE(m.description, QStringLiteral("single quoted"));
        QCOMPARE(m.category, QStringLiteral("Chart Widgets"));
        QCOMPARE(m.icon, QStringLiteral("icons/s.svg"));
        QCOMPARE(m.previewImage, QStringLiteral("p.png"));
        QCOMPARE(m.author, QStringLiteral("me"));
        // Version fields are held as text even when they look like numbers, so "2" is compared as
        // a string.
        QCOMPARE(m.schemaVersion, QStringLiteral("2"));
        QCOMPARE(m.version, QStringLiteral("1.4"));
        QCOMPARE(m.type, QStringLiteral("gauge"));
        QCOMPARE(m.renderMode, QStringLiteral("builtin")); // an empty text counts as unset
        QVERIFY(m.isGlobal && m.isContainer && m.isTabContainer && m.hasIndependentCanvas);
        QVERIFY(m.disableResizeHandles && m.skipLvglPreview && m.hideInWidgetToolbox && m.isScreenTypeWidget);
        QVERIFY(m.isStatusBarWidget && m.nonWidgetAreaBlocksDrop && m.rotatable);
        // Both this flag and resizable default to true, so false here shows that the value came
        // from the file.
        QVERIFY(!m.previewCacheable);
        QVERIFY(!m.resizable);
        QCOMPARE(m.screenTypeName, QStringLiteral("scalar_screen"));
        QCOMPARE(m.defaultThickness, 3);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro arguments at the comma inside the braces.
        QCOMPARE(m.tags, (QStringList{"a", "b"}));
        QCOMPARE(m.allowedChildren, (QStringList{"*", "lv_label_basic"}));
        QCOMPARE(m.defaultSize, QSize(200, 60));
        QCOMPARE(m.minSize, QSize(10, 12));
        // The width of 4096 equals the default from defaults(), whereas the height of 500 replaces
        // it, so one dimension can differ from the default without disturbing the other.
        QCOMPARE(m.maxSize, QSize(4096, 500));
    }

    void typeFallsToFirstPropertyType()
    {
        QCOMPARE(parseWidgetMetaFile(fixture("type_from_property.lua")).type, QStringLiteral("number"));
    }

    void properties()
    {
        const WidgetMeta m = parseWidgetMetaFile(fixture("properties.lua"));
        QCOMPARE(m.properties.size(), 11); // the nameless entry is kept

        const PropertyMeta *text = findProperty(m.properties, "text");
        // QVERIFY returns from the test on failure, so the lines below run only with a valid
        // pointer.
        QVERIFY(text);
        QCOMPARE(text->type, QStringLiteral("string"));
        QCOMPARE(text->label, QStringLiteral("Text"));
        QCOMPARE(text->group, QStringLiteral("Content"));
        QCOMPARE(text->unit, QStringLiteral("px"));
        QCOMPARE(text->description, QStringLiteral("d"));
        QCOMPARE(text->event, QStringLiteral("changed"));
        QCOMPARE(text->language, QStringLiteral("lua"));
        QCOMPARE(text->snippet, QStringLiteral("x()"));
        // The stored type is checked as well as the value because QVariant converts freely: a
        // number 5 would also give "5" from toString.
        QCOMPARE(text->defaultValue.typeId(), QMetaType::QString); // a quoted digit stays text
        QCOMPARE(text->defaultValue.toString(), QStringLiteral("5"));
        QVERIFY(text->multiline && text->bindable && text->advanced && text->hidden && text->required);
        QCOMPARE(text->lines, 4);
        QCOMPARE(text->min, 0.0);
        QCOMPARE(text->max, 99999.0);

        const PropertyMeta *flag = findProperty(m.properties, "flag");
        QCOMPARE(flag->defaultValue.typeId(), QMetaType::Bool);
        QCOMPARE(flag->defaultValue.toBool(), true);
        QCOMPARE(flag->lines, 1);

        const PropertyMeta *count = findProperty(m.properties, "count");
        QCOMPARE(count->defaultValue.typeId(), QMetaType::Double);
        QCOMPARE(count->defaultValue.toDouble(), -2.5);
        QCOMPARE(count->min, -10.0);
        QCOMPARE(count->max, 10.5);
        QCOMPARE(count->decimals, 2);

        const PropertyMeta *list = findProperty(m.properties, "list");
        // An empty list is still a valid default. The type check matters because toList on an
        // invalid variant would return an empty list too.
        QCOMPARE(list->defaultValue.typeId(), QMetaType::QVariantList);
        QVERIFY(list->defaultValue.toList().isEmpty());
        // A default that is not accepted leaves the variant invalid, which is distinct from
        // holding an empty or zero value.
        QVERIFY(!findProperty(m.properties, "list_with_number")->defaultValue.isValid());
        QVERIFY(!findProperty(m.properties, "single_quoted")->defaultValue.isValid());

        QVERIFY(!findProperty(m.properties, "ro_both")->readOnly);
        QVERIFY(findProperty(m.properties, "ro_old")->readOnly);
        QVERIFY(findProperty(m.properties, "text")->readOnly == false);

        const PropertyMeta *mode = findProperty(m.properties, "mode");
        QCOMPARE(mode->options.size(), 3);
        QCOMPARE(mode->options.at(0).value, QStringLiteral("a"));
        QCOMPARE(mode->options.at(0).label, QStringLiteral("A"));
        // An option without a usable value is not dropped. It keeps position 1 and its label, so
        // the options after it do not shift.
        QVERIFY(mode->options.at(1).value.isEmpty()); // option values are strings only
        QCOMPARE(mode->options.at(1).label, QStringLiteral("three"));

        const PropertyMeta *plain = findProperty(m.properties, "plain_options");
        QCOMPARE(plain->options.size(), 3);
        QCOMPARE(plain->options.at(0).value, QStringLiteral("x"));
        // Plain entries follow the same rule: the middle one becomes an empty value and "y" stays
        // at index 2.
        QVERIFY(plain->options.at(1).value.isEmpty());
        QCOMPARE(plain->options.at(2).value, QStringLiteral("y"));
        // The value is not copied into the label, so code that shows options has to handle an
        // empty label.
        QVERIFY(plain->options.at(2).label.isEmpty());

        // This entry of type "code" is collected in eventProperties, a list separate from
        // properties.
        QCOMPARE(m.eventProperties.size(), 1);
        QCOMPARE(m.eventProperties.at(0).name, QStringLiteral("on_text"));
        QCOMPARE(m.eventProperties.at(0).type, QStringLiteral("code"));
    }

    void actions()
    {
        const WidgetMeta m = parseWidgetMetaFile(fixture("actions.lua"));
        QCOMPARE(m.actions.size(), 3);
        const WidgetActionMeta &refresh = m.actions.at(0);
        QCOMPARE(refresh.kind, QStringLiteral("call_method"));
        QCOMPARE(refresh.method, QStringLiteral("refresh"));
        QCOMPARE(refresh.valueType, QStringLiteral("any"));
        const WidgetActionMeta &setText = m.actions.at(1);
        QCOMPARE(setText.kind, QStringLiteral("set_property"));
        // The kind decides which target field is filled: call_method above sets method to
        // "refresh", while set_property leaves method empty and sets property to "text".
        QVERIFY(setText.method.isEmpty());
        QCOMPARE(setText.property, QStringLiteral("text"));
        QCOMPARE(setText.valueType, QStringLiteral("string"));
        QCOMPARE(setText.defaultValue, QStringLiteral("hi"));
        QCOMPARE(m.actions.at(2).method, QStringLiteral("led_toggle"));
        QCOMPARE(m.actions.at(2).label, QStringLiteral("Blink"));
    }

    void events()
    {
        const WidgetMeta names = parseWidgetMetaFile(fixture("events_names.lua"));
        QCOMPARE(names.eventNames, (QStringList{"clicked", "long_pressed"}));
        QCOMPARE(names.events.size(), 2);
        // A missing label stays empty instead of being filled from the event name.
        QVERIFY(names.events.at(1).label.isEmpty());

        const WidgetMeta mixed = parseWidgetMetaFile(fixture("events_mixed.lua"));
        QCOMPARE(mixed.eventNames, (QStringList{"value_changed", "typed"}));
        QCOMPARE(mixed.events.size(), 2);
        const WidgetEventMeta &changed = mixed.events.at(0);
        QCOMPARE(changed.label, QStringLiteral("Changed"));
        QCOMPARE(changed.description, QStringLiteral("d"));
        QCOMPARE(changed.lvEventCode, QStringLiteral("EVENT_VALUE_CHANGED"));
        QCOMPARE(changed.params.size(), 2); // the empty name is dropped
        QCOMPARE(changed.params.at(1).name, QStringLiteral("old"));
        const WidgetEventMeta &typed = mixed.events.at(1);
        QCOMPARE(typed.params.size(), 1);
        QCOMPARE(typed.params.at(0).type, QStringLiteral("number"));
        QCOMPARE(typed.params.at(0).description, QStringLiteral("dv"));

        // Only one of the two lists may be asked for.
        QStringList only;
        // Passing null skips that output. The text is a whole table with an events key inside it,
        // not just the inner list.
        parseWidgetEvents(QStringLiteral("{ events = { \"a\" } }"), &only, nullptr);
        QCOMPARE(only, QStringList{"a"});
    }

    void bindingsHintsAndApi()
    {
        const WidgetMeta m = parseWidgetMetaFile(fixture("bindings_hints_api.lua"));
        QCOMPARE(m.bindings.size(), 1);
        QCOMPARE(m.bindings.at(0).direction, QStringLiteral("in"));
        QVERIFY(m.hasDataBinding); // forced by the bindings
        QCOMPARE(m.drawHints.value("size").toString(), QStringLiteral("large"));
        QCOMPARE(m.drawHints.value("size_text").toString(), QStringLiteral("big"));
        // Hints keep their own value types in one keyed container, so text, booleans and numbers
        // sit side by side.
        QCOMPARE(m.drawHints.value("round").typeId(), QMetaType::Bool);
        QCOMPARE(m.drawHints.value("radius").toDouble(), 4.0);
        QVERIFY(m.api.hasDraw && m.api.hasDestroy);
        QVERIFY(!m.api.hasOn && !m.api.hasToState);
    }

    void entryParsersSkipComments()
    {
        // The comment holds an earlier default of 5, which a plain search for the key would find
        // first. The \n matters: it ends the Lua comment, and without it the real default "x"
        // would be commented out as well.
        const PropertyMeta p = parsePropertyMeta(QStringLiteral("{ name = \"a\", -- default = 5\n default = \"x\" }"));
        QCOMPARE(p.defaultValue.toString(), QStringLiteral("x"));
        // Here the block comment hides a complete entry. Reading it would give two actions with
        // "old" first, so both the count and the name are checked.
        const QList<WidgetActionMeta> actions =
            parseWidgetActions(QStringLiteral("{ actions = { --[[ { name = \"old\" }, ]] { name = \"new\" } } }"));
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0).name, QStringLiteral("new"));
    }

    void commentsAreNotRead()
    {
        const WidgetMeta m = parseWidgetMetaFile(fixture("commented.lua"));
        QCOMPARE(m.id, QStringLiteral("live"));
        // Both flags are expected at their default values, so a commented-out setting that flipped
        // either one would show up here.
        QVERIFY(m.resizable);
        QVERIFY(!m.rotatable);
        QCOMPARE(m.properties.size(), 1);
        QCOMPARE(m.properties.at(0).name, QStringLiteral("kept"));
        QCOMPARE(m.properties.at(0).defaultValue.typeId(), QMetaType::Double);
    }
};

// This main creates no application object, so tests added here must not depend on an event loop or
// on GUI classes. The .moc include has to come after the class because Q_OBJECT is used inside a
// .cpp file.
QTEST_APPLESS_MAIN(TestWidgetMeta)
#include "tst_widgetmeta.moc"
