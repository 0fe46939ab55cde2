/*
 * Tests how script objects register, trigger and post events by name. A trigger runs its handler
 * at once and returns its value, while a post only queues the call until processPosted drains the
 * queue. The two small classes give an ancestor and a descendant that write to a shared log, so
 * the order of entries shows which script ran when. The remaining tests cover destroyed targets,
 * script errors and creation by registered name.
 */
#include <gtest/gtest.h>

#include "runtime/core/script_error.h"
#include "runtime/test/ui_test.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/object.h"

namespace {

using rt::Args;
using rt::Value;

// An ancestor with one event and one window function, as the system's base classes have.
class n_base : public rt::Object {
public:
    n_base() {
        setClassName("n_base");
        on("ue_Salvar", [this](const Args&) {
            log << "base";
            return Value();
        });
        on("ue_valor", [](const Args& a) { return Value(int(a.at(0).toLongLong() * 2)); });
    }
    virtual void wf_post_open() { log << "base_post_open"; }
    QStringList log;
};

class n_derived : public n_base {
public:
    n_derived() {
        // Runs after the n_base constructor has set its own name, so the descendant's name is the
        // one that stays.
        setClassName("n_derived");
        // Adds to the ancestor's handler instead of replacing it: "base" is logged first, then
        // "derived", and the trigger returns this handler's 7. The different case still matches
        // "ue_Salvar".
        extend("ue_salvar", [this](const Args&) {
            log << "derived";
            return Value(7);
        });
    }
    void wf_post_open() override { log << "derived_post_open"; }
};

class ObjectEvents : public rt::test::UiTest {};

TEST_F(ObjectEvents, PostedCallsRunAfterTheScriptInPostingOrder) {
    n_base o;
    QStringList& log = o.log;
    o.on("ue_a", [&](const Args&) {
        log << "a";
        o.postEvent("ue_c");      // posted from a posted call: to the end of the queue
        o.triggerEvent("ue_now"); // a trigger inside a posted event runs at once
        return Value();
    });
    o.on("ue_b", [&](const Args&) {
        log << "b";
        return Value();
    });
    o.on("ue_c", [&](const Args&) {
        log << "c";
        return Value();
    });
    o.on("ue_now", [&](const Args&) {
        log << "now";
        return Value();
    });
    EXPECT_EQ(o.postEvent("ue_a"), 1);
    o.post([&] { log << "function"; });
    EXPECT_EQ(o.postEvent("UE_B"), 1);
    log << "script end";
    EXPECT_EQ(log, QStringList{"script end"});
    const long long before = rt::PostQueue::steps();
    // Four queued calls ran: ue_a, the function, ue_b and the ue_c that ue_a posted meanwhile.
    // ue_now was triggered inside ue_a, so it takes no step of its own.
    EXPECT_EQ(rt::test::processPosted(), 4);
    EXPECT_EQ(log, (QStringList{"script end", "a", "now", "function", "b", "c"}));
    EXPECT_EQ(rt::PostQueue::steps() - before, 4);
}

TEST_F(ObjectEvents, NamesAreCaseInsensitiveAndUnknownIsSilent) {
    n_base o;
    EXPECT_EQ(o.triggerEvent("UE_VALOR", {Value(21)}).toLongLong(), 42);
    EXPECT_EQ(o.triggerEvent("ue_salvar").toLongLong(), 1); // returned nothing: 1
    EXPECT_EQ(o.triggerEvent("ue_no_existe").toLongLong(), -1);
    EXPECT_EQ(o.postEvent("ue_no_existe"), -1);
    EXPECT_EQ(rt::triggerEvent(nullptr, "ue_salvar").toLongLong(), -1);
    // The refused post above left nothing in the queue.
    EXPECT_EQ(rt::test::processPosted(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ObjectEvents, DescendantExtendsAncestorFirstAndFunctionsAreVirtual) {
    n_derived o;
    EXPECT_EQ(o.className(), "n_derived");
    EXPECT_EQ(o.triggerEvent("ue_Salvar").toLongLong(), 7);
    o.post([&o] { o.wf_post_open(); });
    rt::test::processPosted();
    EXPECT_EQ(o.log, (QStringList{"base", "derived", "derived_post_open"}));
}

TEST_F(ObjectEvents, PostedCallToDestroyedObjectIsDropped) {
    bool ran = false;
    {
        n_base o;
        o.on("ue_x", [&](const Args&) {
            ran = true;
            return Value();
        });
        // Queued while the object lives; the block then ends and destroys it before the queue
        // runs. The flag sits outside the block so it can still be read.
        o.postEvent("ue_x");
    }
    rt::test::processPosted();
    EXPECT_FALSE(ran);
}

TEST_F(ObjectEvents, ScriptErrorEndsOnlyThatScript) {
    n_base o;
    QStringList steps;
    o.post([&] {
        steps << "before";
        throw rt::ScriptError("Referencia a un objeto nulo");
        steps << "after";
    });
    o.post([&] { steps << "next"; });
    // Set before the queue runs, because the error dialog comes up during processPosted.
    dialogs.answer("Error de ejecución", 1);
    rt::test::processPosted();
    EXPECT_EQ(steps, (QStringList{"before", "next"}));
    ASSERT_EQ(dialogs.count("Referencia a un objeto nulo"), 1);
    EXPECT_EQ(dialogs.last()->icon, rt::Icon::StopSign);
}

TEST_F(ObjectEvents, RegistryCreatesByNameAndRefusesUnknown) {
    rt::registerClass<n_derived>("n_derived");
    // The caller owns the created object, hence the unique_ptr.
    std::unique_ptr<rt::Object> o(rt::createObject("N_Derived"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->className(), "n_derived");
    EXPECT_EQ(rt::createObject("n_no_registrado"), nullptr);
}

} // namespace
