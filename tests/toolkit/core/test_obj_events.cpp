// Object tree, deletion from inside event handlers, event order and bubbling.
#include "toolkit_fixture.h"

#include "src/core/lv_obj_private.h"

#include <string>
#include <vector>

namespace
{
// Outlives a single test, so a test that compares it has to clear it first.
std::vector<std::string> g_log;

// The name comes from the user data, a string literal, so logging needs nothing from the object
// that is being destroyed.
void log_delete(lv_event_t *e)
{
    g_log.push_back(static_cast<const char *>(lv_event_get_user_data(e)));
}

// The user data is the victim, not the event target, so the same handler can remove its own
// object, the parent or a sibling.
void delete_user_obj(lv_event_t *e)
{
    lv_obj_delete(static_cast<lv_obj_t *>(lv_event_get_user_data(e)));
}

// Removes the children of the given object but leaves that object alive. When it is the target's
// parent, the target goes together with its siblings.
void clean_user_obj(lv_event_t *e)
{
    lv_obj_clean(static_cast<lv_obj_t *>(lv_event_get_user_data(e)));
}

// Counts the runs of the handler attached behind the deleting one. It is reset for each case, so
// the value belongs to one dispatch.
int g_after_calls = 0;
void count_after(lv_event_t *)
{
    g_after_calls++;
}
} // namespace

using ObjTest = ToolkitTest;

// Negative indices count from the end: with three children, -1 is the last and -3 the first. 3 and
// -4 are the nearest indices out of range and give nullptr instead of wrapping.
TEST_F(ObjTest, TreeIndexingAndReordering)
{
    lv_obj_t *p = lv_obj_create(scr);
    lv_obj_t *a = lv_obj_create(p), *b = lv_obj_create(p), *c = lv_obj_create(p);
    EXPECT_EQ(lv_obj_get_child_count(p), 3u);
    EXPECT_EQ(lv_obj_get_child(p, 0), a);
    EXPECT_EQ(lv_obj_get_child(p, -1), c);
    EXPECT_EQ(lv_obj_get_child(p, -3), a);
    EXPECT_EQ(lv_obj_get_child(p, 3), nullptr);
    EXPECT_EQ(lv_obj_get_child(p, -4), nullptr);
    lv_obj_move_foreground(a);
    // The foreground is the end of the child list, so the order becomes b, c, a and a gets index
    // 2. Moving c to the background then gives c, b, a.
    EXPECT_EQ(lv_obj_get_index(a), 2);
    lv_obj_move_background(c);
    EXPECT_EQ(lv_obj_get_child(p, 0), c);
    EXPECT_EQ(lv_obj_get_parent(b), p);
    EXPECT_EQ(lv_obj_get_screen(b), scr);

    lv_obj_t *q = lv_obj_create(scr);
    lv_obj_set_parent(b, q);
    EXPECT_EQ(lv_obj_get_parent(b), q);
    // Reparenting takes b out of the old list as well as adding it to the new one, so p drops from
    // three children to two.
    EXPECT_EQ(lv_obj_get_child_count(p), 2u);
    lv_obj_set_parent(q, b); /* into its own subtree: refused */
    EXPECT_EQ(lv_obj_get_parent(q), scr);

    EXPECT_TRUE(lv_obj_check_type(p, &lv_obj_class));
    EXPECT_TRUE(lv_obj_has_class(p, &lv_obj_class));
    lv_obj_move_foreground(scr); /* a screen has no parent: a warning, nothing else */
}

TEST_F(ObjTest, DeleteSendsDeleteToChildrenFirstAndInvalidatesHandles)
{
    g_log.clear();
    lv_obj_t *p = lv_obj_create(scr);
    lv_obj_t *c1 = lv_obj_create(p);
    lv_obj_t *g = lv_obj_create(c1);
    lv_obj_t *c2 = lv_obj_create(p);
    lv_obj_add_event_cb(p, log_delete, LV_EVENT_DELETE, (void *)"p");
    lv_obj_add_event_cb(c1, log_delete, LV_EVENT_DELETE, (void *)"c1");
    lv_obj_add_event_cb(g, log_delete, LV_EVENT_DELETE, (void *)"g");
    lv_obj_add_event_cb(c2, log_delete, LV_EVENT_DELETE, (void *)"c2");
    lv_obj_delete(p);
    // The walk is depth first in child order: g goes before its parent c1, then c2, and p last. A
    // parent's DELETE handler therefore runs when its children have had theirs.
    EXPECT_EQ(g_log, (std::vector<std::string>{"g", "c1", "c2", "p"}));
    EXPECT_FALSE(lv_obj_is_valid(p));
    EXPECT_FALSE(lv_obj_is_valid(g));
    EXPECT_TRUE(lv_obj_is_valid(scr));
    EXPECT_EQ(lv_obj_get_child_count(scr), 0u);
}

// Each case builds a fresh parent with two children, hangs a deleting handler on the first child,
// triggers the event and checks who is left. The way the event is triggered depends on the code,
// because drawing and size events have to come from a real refresh or layout pass to test those
// loops.
TEST_F(ObjTest, DeleteFromInsideEventHandlers)
{
    /* Each case deletes from inside a handler; ASan checks nothing freed is touched. */
    struct Case {
        const char *name;
        lv_event_code_t code;
        int target; /* 0: the object itself, 1: its parent, 2: a sibling, 3: clean the parent */
    } cases[] = {
        {"own CLICKED handler deletes itself", LV_EVENT_CLICKED, 0},
        {"own CLICKED handler deletes the parent", LV_EVENT_CLICKED, 1},
        {"own DELETE handler deletes itself again", LV_EVENT_DELETE, 0},
        {"child DELETE handler deletes the parent being deleted", LV_EVENT_DELETE, 1},
        {"DELETE handler deletes a sibling", LV_EVENT_DELETE, 2},
        {"CLICKED handler cleans the parent", LV_EVENT_CLICKED, 3},
        {"draw handler deletes itself", LV_EVENT_DRAW_MAIN, 0},
        {"draw handler deletes the parent", LV_EVENT_DRAW_POST, 1},
        {"size handler deletes itself", LV_EVENT_SIZE_CHANGED, 0},
        {"size handler deletes the parent", LV_EVENT_SIZE_CHANGED, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lv_obj_t *par = lv_obj_create(scr);
        lv_obj_set_size(par, 100, 50);
        lv_obj_t *obj = lv_obj_create(par);
        lv_obj_t *sib = lv_obj_create(par);
        // For target 3 the parent is only cleaned and survives, so the sibling stands as the
        // witness that the cleaning took place.
        lv_obj_t *victim = c.target == 0 ? obj : (c.target == 2 || c.target == 3) ? sib : par;
        lv_obj_update_layout(par); /* sizes settled before the handlers come */
        g_after_calls = 0;
        if (c.target == 3)
            lv_obj_add_event_cb(obj, clean_user_obj, c.code, par);
        else
            lv_obj_add_event_cb(obj, delete_user_obj, c.code, victim);
        // Attached after the deleting handler for the same code, so it comes next in the same
        // dispatch. If the dispatch went on after the object was deleted, the count would be 1
        // instead of 0.
        lv_obj_add_event_cb(obj, count_after, c.code, nullptr);
        if (c.code == LV_EVENT_DRAW_MAIN || c.code == LV_EVENT_DRAW_POST) {
            lv_refr_now(disp);
            lv_refr_now(disp); /* the frame after the aborted one draws the rest */
        } else if (c.code == LV_EVENT_SIZE_CHANGED) {
            // The new width only takes effect in the layout pass, so SIZE_CHANGED arrives, and the
            // deletion happens, while the tree is being laid out.
            lv_obj_set_width(obj, 77);
            lv_obj_update_layout(scr);
            lv_obj_update_layout(scr); /* the pass after the aborted one finishes the screen */
        } else if (c.code == LV_EVENT_DELETE) {
            // With a sibling as victim only obj is deleted, and its handler takes the sibling
            // along. Otherwise the deletion starts at the parent, so obj's handler deletes
            // something whose deletion is already under way. The expected count of exactly 1 also
            // shows that this nested call sends no second DELETE.
            lv_obj_delete(c.target == 2 ? obj : par);
        } else {
            lv_obj_send_event(obj, c.code, nullptr);
        }
        /* A deleted object's later handlers never run; during DELETE the object still exists. */
        EXPECT_EQ(g_after_calls, c.code == LV_EVENT_DELETE ? 1 : 0);
        EXPECT_FALSE(lv_obj_is_valid(obj));
        // For target 0 the victim is obj itself, which has just been checked.
        if (c.target != 0) {
            EXPECT_FALSE(lv_obj_is_valid(victim));
        }
        // The parent survives the cases that remove only children. It is deleted here so that the
        // next case starts from an empty screen, which the child count then confirms.
        if (lv_obj_is_valid(par))
            lv_obj_delete(par);
        EXPECT_EQ(lv_obj_get_child_count(scr), 0u);
    }
}

/* A widget class of the kind later widgets are: instance struct beginning with lv_obj_t, base class
 * lv_obj_class, handler calling the base first, a self size for LV_SIZE_CONTENT. */
namespace
{
struct Gauge {
    // Has to stay the first member: the callbacks receive a lv_obj_t pointer and cast it to Gauge,
    // which holds only while both start at the same address.
    lv_obj_t obj;
    int32_t value;
};
// Collects constructor, click and destructor entries in one list, so their order across the three
// callbacks can be compared at once.
std::vector<std::string> g_class_log;

// The base constructor makes an object clickable, so finding that flag here proves that it has
// already run. The 42 is stored for the destructor to read back.
void gauge_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    g_class_log.push_back(lv_obj_has_flag(obj, LV_OBJ_FLAG_CLICKABLE) ? "ctor after base" : "ctor before base");
    reinterpret_cast<Gauge *>(obj)->value = 42;
}
// Reads the field set by the constructor, so the entry "dtor 42" shows that the instance memory is
// still intact at this point.
void gauge_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    g_class_log.push_back("dtor " + std::to_string(reinterpret_cast<Gauge *>(obj)->value));
}
// Declared ahead because the handler passes its own class to the base call while the class
// definition in turn names the handler.
extern const lv_obj_class_t gauge_class;
void gauge_event(const lv_obj_class_t *, lv_event_t *e)
{
    // A result other than OK means the object may have been deleted by the base handling, so
    // nothing of it may be touched afterwards.
    if (lv_obj_event_base(&gauge_class, e) != LV_RESULT_OK)
        return;
    lv_event_code_t code = lv_event_get_code(e);
    if (code == LV_EVENT_GET_SELF_SIZE) {
        lv_point_t *p = lv_event_get_self_size_info(e);
        // Taking the maximum keeps a larger size that was already put into the event, so this
        // class can only raise the request to 33 by 11 and never shrinks it.
        p->x = LV_MAX(p->x, 33);
        p->y = LV_MAX(p->y, 11);
    } else if (code == LV_EVENT_CLICKED) {
        // The base class toggles CHECKED on a click, so the state seen here tells whether the base
        // really went first.
        g_class_log.push_back(lv_obj_has_state(lv_event_get_current_target_obj(e), LV_STATE_CHECKED)
                                  ? "clicked after base toggled"
                                  : "clicked");
    }
}
// The initialiser is positional, so the entries must follow the field order of lv_obj_class_t. The
// instance size has to cover the whole of Gauge, or the constructor would write its value past the
// end of the allocation.
const lv_obj_class_t gauge_class = {&lv_obj_class,
                                    gauge_constructor,
                                    gauge_destructor,
                                    gauge_event,
                                    "gauge",
                                    0,
                                    0,
                                    LV_OBJ_CLASS_EDITABLE_INHERIT,
                                    LV_OBJ_CLASS_GROUP_DEF_INHERIT,
                                    sizeof(Gauge),
                                    LV_OBJ_CLASS_THEME_INHERITABLE_FALSE};

// Creation takes two steps in this order: the first call allocates the instance and links it to
// the parent, the second runs the constructors from the base class down.
lv_obj_t *gauge_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&gauge_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}
} // namespace

TEST_F(ObjTest, SubclassConstructsBaseFirstHandlesEventsAfterBaseAndSizesToContent)
{
    g_class_log.clear();
    lv_obj_t *g = gauge_create(scr);
    // The type check wants the exact class, while the class check also accepts a base class.
    EXPECT_TRUE(lv_obj_check_type(g, &gauge_class));
    EXPECT_FALSE(lv_obj_check_type(g, &lv_obj_class));
    EXPECT_TRUE(lv_obj_has_class(g, &lv_obj_class));
    // Without this flag the base class would not toggle CHECKED, and the click would be logged as
    // plain "clicked".
    lv_obj_add_flag(g, LV_OBJ_FLAG_CHECKABLE);
    lv_obj_send_event(g, LV_EVENT_CLICKED, nullptr);
    // Clears the theme's padding and borders, so that the padding set below is all that is added
    // to the self size.
    lv_obj_remove_style_all(g);
    lv_obj_set_size(g, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_style_pad_all(g, 2, 0);
    lv_obj_update_layout(g);
    // The self size of 33 by 11 plus 2 of padding on both sides gives 33 + 4 = 37 and 11 + 4 = 15.
    EXPECT_EQ(lv_obj_get_width(g), 37);
    EXPECT_EQ(lv_obj_get_height(g), 15);
    lv_obj_delete(g);
    EXPECT_EQ(g_class_log, (std::vector<std::string>{"ctor after base", "clicked after base toggled", "dtor 42"}));
}

// Neither call deletes at once: a is still valid right after the request and goes on the next
// timer run. The delayed one outlives that first run and goes once its 100 have passed, 101 in
// total.
TEST_F(ObjTest, DeleteAsyncAndDelayed)
{
    lv_obj_t *a = lv_obj_create(scr);
    lv_obj_t *b = lv_obj_create(scr);
    lv_obj_t *gone = lv_obj_create(scr);
    lv_obj_delete_async(a);
    lv_obj_delete_delayed(b, 100);
    lv_obj_delete_async(gone);
    lv_obj_delete(gone); /* deleted before its turn: the timer finds nothing to do */
    EXPECT_TRUE(lv_obj_is_valid(a));
    lv_test_run(1);
    EXPECT_FALSE(lv_obj_is_valid(a));
    EXPECT_TRUE(lv_obj_is_valid(b));
    lv_test_run(100);
    EXPECT_FALSE(lv_obj_is_valid(b));
}

TEST_F(ObjTest, DeletingTheActiveScreenLeavesNoScreenAndDrawsSafely)
{
    // An object without a parent is a screen, but creating it does not load it, so it cannot step
    // in when the active one is deleted.
    lv_obj_t *s2 = lv_obj_create(nullptr);
    lv_obj_create(scr);
    lv_obj_delete(scr);
    EXPECT_EQ(lv_screen_active(), nullptr);
    // Refreshing with no active screen has to work without an object tree to draw. Loading a
    // screen afterwards must bring the display back to normal.
    lv_refr_now(disp);
    lv_screen_load(s2);
    EXPECT_EQ(lv_screen_active(), s2);
    lv_obj_t *child = lv_obj_create(s2);
    lv_screen_load(child); /* not a screen: refused */
    EXPECT_EQ(lv_screen_active(), s2);
    lv_screen_load(lv_layer_top()); /* a layer: refused */
    EXPECT_EQ(lv_screen_active(), s2);
}

// The constants are compared with plain numbers, so inserting or reordering an enum member fails
// here. The flags are single bits, for example 16384 is 1 << 14, while the event codes are running
// numbers where one insertion shifts all that follow.
TEST_F(ObjTest, FlagsAndStatesKeepTheirValuesAndSemantics)
{
    EXPECT_EQ(LV_OBJ_FLAG_HIDDEN, 1);
    EXPECT_EQ(LV_OBJ_FLAG_CLICKABLE, 2);
    EXPECT_EQ(LV_OBJ_FLAG_CHECKABLE, 8);
    EXPECT_EQ(LV_OBJ_FLAG_SCROLLABLE, 16);
    EXPECT_EQ(LV_OBJ_FLAG_SCROLL_ONE, 128);
    EXPECT_EQ(LV_OBJ_FLAG_SCROLL_ON_FOCUS, 1024);
    EXPECT_EQ(LV_OBJ_FLAG_SNAPPABLE, 4096);
    EXPECT_EQ(LV_OBJ_FLAG_PRESS_LOCK, 8192);
    EXPECT_EQ(LV_OBJ_FLAG_EVENT_BUBBLE, 16384);
    EXPECT_EQ(LV_OBJ_FLAG_GESTURE_BUBBLE, 32768);
    EXPECT_EQ(LV_STATE_DISABLED, 128);
    EXPECT_EQ(LV_EVENT_CLICKED, 10);
    EXPECT_EQ(LV_EVENT_HIT_TEST, 22);
    EXPECT_EQ(LV_EVENT_VALUE_CHANGED, 35);
    EXPECT_EQ(LV_EVENT_DELETE, 41);

    lv_obj_t *o = lv_obj_create(scr);
    lv_obj_add_flag(o, (lv_obj_flag_t)(LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_CHECKABLE));
    EXPECT_TRUE(lv_obj_has_flag(o, (lv_obj_flag_t)(LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_CHECKABLE)));
    lv_obj_remove_flag(o, LV_OBJ_FLAG_HIDDEN);
    // The two flags together are 1 | 8 = 9. With HIDDEN removed only 8 is left, so the test for
    // all bits fails while the test for any bit still passes.
    EXPECT_FALSE(lv_obj_has_flag(o, (lv_obj_flag_t)(LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_CHECKABLE))) << "all bits";
    EXPECT_TRUE(lv_obj_has_flag_any(o, (lv_obj_flag_t)(LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_CHECKABLE)));

    lv_obj_add_state(o, LV_STATE_FOCUSED | LV_STATE_PRESSED);
    // States are matched the other way from flags: one common bit is enough, here PRESSED,
    // although DISABLED was never set.
    EXPECT_TRUE(lv_obj_has_state(o, LV_STATE_PRESSED | LV_STATE_DISABLED)) << "any bit";
    lv_obj_remove_state(o, LV_STATE_PRESSED);
    EXPECT_EQ(lv_obj_get_state(o), (lv_state_t)LV_STATE_FOCUSED);

    /* The base class: press sets PRESSED, release clears it, a click toggles CHECKED of a checkable object. */
    lv_obj_send_event(o, LV_EVENT_PRESSED, nullptr);
    EXPECT_TRUE(lv_obj_has_state(o, LV_STATE_PRESSED));
    lv_obj_send_event(o, LV_EVENT_RELEASED, nullptr);
    EXPECT_FALSE(lv_obj_has_state(o, LV_STATE_PRESSED));
    // The object still carries CHECKABLE from above, which is what lets a click toggle it. The
    // second click brings it back to unchecked.
    lv_obj_send_event(o, LV_EVENT_CLICKED, nullptr);
    EXPECT_TRUE(lv_obj_has_state(o, LV_STATE_CHECKED));
    lv_obj_send_event(o, LV_EVENT_CLICKED, nullptr);
    EXPECT_FALSE(lv_obj_has_state(o, LV_STATE_CHECKED));

    int data = 0;
    lv_obj_set_user_data(o, &data);
    EXPECT_EQ(lv_obj_get_user_data(o), &data);
}

/* ---- events ---- */

namespace
{
// Several records point to the same log, so the order of calls is kept across handlers and across
// objects.
struct Rec {
    std::vector<std::string> *log;
    const char *name;
};

// Writes entries such as "a@10", the record's name and the numeric event code, so one string shows
// both who ran and for what.
void rec_cb(lv_event_t *e)
{
    auto *r = static_cast<Rec *>(lv_event_get_user_data(e));
    std::string s = r->name;
    s += "@";
    s += std::to_string(lv_event_get_code(e));
    r->log->push_back(s);
}

void stop_bubble_cb(lv_event_t *e)
{
    lv_event_stop_bubbling(e);
}

// The descriptor exists only once the handler has been attached, so the tests fill it in
// afterwards. The counter has a default and comes last, which lets the first two members be given
// in braces.
struct RemoveCtx {
    lv_obj_t *obj;
    lv_event_dsc_t *dsc;
    int calls = 0;
};

// Counts before it removes, because the descriptor taken out may be the one through which this
// very call was made.
void remove_dsc_cb(lv_event_t *e)
{
    auto *c = static_cast<RemoveCtx *>(lv_event_get_user_data(e));
    c->calls++;
    lv_obj_remove_event_dsc(c->obj, c->dsc);
}

void plain_count(lv_event_t *e)
{
    (*static_cast<int *>(lv_event_get_user_data(e)))++;
}
} // namespace

TEST_F(ObjTest, HandlersRunInAttachOrderFilteredByCodeAndPreprocessFirst)
{
    std::vector<std::string> log;
    lv_obj_t *o = lv_obj_create(scr);
    Rec a{&log, "a"}, b{&log, "b"}, all{&log, "all"}, pre{&log, "pre"};
    lv_obj_add_event_cb(o, rec_cb, LV_EVENT_CLICKED, &a);
    lv_obj_add_event_cb(o, rec_cb, LV_EVENT_ALL, &all);
    lv_obj_add_event_cb(o, rec_cb, LV_EVENT_CLICKED, &b);
    lv_obj_add_event_cb(o, rec_cb, (lv_event_code_t)(LV_EVENT_CLICKED | LV_EVENT_PREPROCESS), &pre);
    lv_obj_send_event(o, LV_EVENT_CLICKED, nullptr);
    // The preprocess handler runs first although it was attached last, and the others keep their
    // attach order. Its entry ends in 10 too, so the preprocess bit is not part of the code a
    // handler sees.
    EXPECT_EQ(log, (std::vector<std::string>{"pre@10", "a@10", "all@10", "b@10"}));
    log.clear();
    lv_obj_send_event(o, LV_EVENT_READY, nullptr);
    // READY has the code 38 and matches only the handler attached for all events.
    EXPECT_EQ(log, (std::vector<std::string>{"all@38"}));

    EXPECT_EQ(lv_obj_get_event_count(o), 4u);
    lv_event_dsc_t *d = lv_obj_get_event_dsc(o, 1);
    EXPECT_EQ(lv_event_dsc_get_cb(d), rec_cb);
    EXPECT_EQ(lv_event_dsc_get_user_data(d), &all);
    lv_event_dsc_set_user_data(d, &b);
    EXPECT_EQ(lv_event_dsc_get_user_data(lv_obj_get_event_dsc(o, 1)), &b);
    // The descriptor at index 1 was just switched to &b, so it and the original b handler both
    // match and two are removed. That leaves the first handler and the preprocess one.
    EXPECT_EQ(lv_obj_remove_event_cb_with_user_data(o, rec_cb, &b), 2u);
    EXPECT_EQ(lv_obj_get_event_count(o), 2u);
    EXPECT_TRUE(lv_obj_remove_event_dsc(o, lv_obj_get_event_dsc(o, 0)));
    EXPECT_FALSE(lv_obj_remove_event_dsc(o, nullptr));
    EXPECT_EQ(lv_obj_get_event_count(o), 1u);
}

// In the first round self removes its own descriptor and other removes the counter behind it,
// leaving one handler of three. In the second round only other is still there, so its calls reach
// 2 while those of self stay at 1.
TEST_F(ObjTest, RemovingHandlersDuringDispatch)
{
    lv_obj_t *o = lv_obj_create(scr);
    int later = 0;
    RemoveCtx self{o, nullptr};
    self.dsc = lv_obj_add_event_cb(o, remove_dsc_cb, LV_EVENT_CLICKED, &self);
    RemoveCtx other{o, nullptr};
    lv_obj_add_event_cb(o, remove_dsc_cb, LV_EVENT_CLICKED, &other);
    other.dsc = lv_obj_add_event_cb(o, plain_count, LV_EVENT_CLICKED, &later);
    lv_obj_send_event(o, LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(later, 0) << "removed before its turn: not called";
    EXPECT_EQ(lv_obj_get_event_count(o), 1u);
    lv_obj_send_event(o, LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(other.calls, 2);
}

TEST_F(ObjTest, BubblingFollowsTheFlagAndStops)
{
    std::vector<std::string> log;
    lv_obj_t *gp = lv_obj_create(scr);
    lv_obj_t *p = lv_obj_create(gp);
    lv_obj_t *c = lv_obj_create(p);
    Rec rg{&log, "gp"}, rp{&log, "p"}, rc{&log, "c"};
    lv_obj_add_event_cb(gp, rec_cb, LV_EVENT_CLICKED, &rg);
    lv_obj_add_event_cb(p, rec_cb, LV_EVENT_CLICKED, &rp);
    lv_obj_add_event_cb(c, rec_cb, LV_EVENT_CLICKED, &rc);

    lv_obj_send_event(c, LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c@10"}));

    log.clear();
    // The flag sits on the sender's side: it lets an object's events go up to its parent. For the
    // event to reach gp, p needs the flag as well.
    lv_obj_add_flag(c, LV_OBJ_FLAG_EVENT_BUBBLE);
    lv_obj_send_event(c, LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c@10", "p@10"})) << "p has no bubble flag";

    log.clear();
    lv_obj_add_flag(p, LV_OBJ_FLAG_EVENT_BUBBLE);
    lv_obj_send_event(c, LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c@10", "p@10", "gp@10"}));

    log.clear();
    // Attached behind p's recording handler, so p still logs the click and only gp is cut off.
    lv_obj_add_event_cb(p, stop_bubble_cb, LV_EVENT_CLICKED, nullptr);
    lv_obj_send_event(c, LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c@10", "p@10"}));

    /* Deleting the target while the event bubbles stops it. */
    log.clear();
    lv_obj_add_event_cb(p, delete_user_obj, LV_EVENT_VALUE_CHANGED, c);
    Rec rg2{&log, "gp"};
    lv_obj_add_event_cb(gp, rec_cb, LV_EVENT_VALUE_CHANGED, &rg2);
    // The handler that stops bubbling listens to CLICKED only, so this event does travel up to p,
    // which deletes the original target. Only gp would log this code, so the empty log shows that
    // the event ended at p.
    EXPECT_EQ(lv_obj_send_event(c, LV_EVENT_VALUE_CHANGED, nullptr), LV_RESULT_INVALID);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(lv_obj_is_valid(c));
    EXPECT_TRUE(lv_obj_is_valid(p));

    /* DELETE and drawing events never bubble. */
    lv_obj_t *c2 = lv_obj_create(p);
    // With the flag set, a count of 0 can only come from the kind of event and not from bubbling
    // being switched off.
    lv_obj_add_flag(c2, LV_OBJ_FLAG_EVENT_BUBBLE);
    int p_deletes = 0;
    lv_obj_add_event_cb(p, plain_count, LV_EVENT_DELETE, &p_deletes);
    lv_obj_delete(c2);
    EXPECT_EQ(p_deletes, 0);
    lv_obj_delete(gp);
    // Deleting gp takes p along, and p's own DELETE is the one that is counted.
    EXPECT_EQ(p_deletes, 1);
}

TEST_F(ObjTest, DisplayEventsAndTheirRemoval)
{
    int n = 0;
    lv_display_add_event_cb(disp, plain_count, LV_EVENT_REFR_READY, &n);
    EXPECT_EQ(lv_display_get_event_count(disp), 2u) << "the test display's own DELETE handler and ours";
    lv_refr_now(disp);
    EXPECT_EQ(n, 1);
    // The handler holds a pointer to the local counter, so it is taken off before the counter goes
    // out of scope. The second refresh shows that it is no longer called.
    EXPECT_TRUE(lv_display_remove_event_cb_with_user_data(disp, plain_count, &n));
    lv_refr_now(disp);
    EXPECT_EQ(n, 1);
}
