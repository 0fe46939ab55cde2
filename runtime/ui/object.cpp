/*
 * Gives objects event handlers reachable by name and a process-wide queue of calls to run later.
 * Handlers are stored under trimmed, lower-case names; callEvent runs one at once, while postEvent
 * and post queue a call. Queueing starts a zero-delay timer, and the event loop then drains the
 * queue, running each call through runScript so that a script error is reported and the next call
 * still runs.
 */
#include "runtime/ui/object.h"

#include <deque>

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include "runtime/core/script_error.h"
#include "runtime/ui/dialog_service.h"

namespace rt {

namespace {

struct Posted {
    bool targeted = false;
    QPointer<Object> target;
    std::function<void()> call;
};

std::deque<Posted>& queue() {
    static std::deque<Posted> q;
    return q;
}

bool drainScheduled = false;
int holdDepth = 0;
long long stepCount = 0;

void scheduleDrain() {
    // One waiting timer is enough, since a drain empties the queue. Without an application object,
    // calls wait for an explicit drain.
    if (drainScheduled || holdDepth > 0 || !QCoreApplication::instance())
        return;
    drainScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // Reset before draining: a call may open a nested event loop, and what is posted there
        // needs a new timer to run.
        drainScheduled = false;
        PostQueue::drain();
    });
}

QString key(const QString& name) {
    return name.trimmed().toLower();
}

} // namespace

Object::Object(QObject* parent) : QObject(parent) {}

Object::~Object() {
    valid_ = false;
}

void Object::setClassName(const QString& name) {
    className_ = name.toLower();
    classNameSet(className_);
}

void Object::classNameSet(const QString&) {}

void Object::on(const QString& event, EventHandler handler) {
    events_.insert(key(event), std::move(handler));
}

void Object::extend(const QString& event, EventHandler handler) {
    auto it = events_.find(key(event));
    if (it == events_.end() || !it.value()) {
        on(event, std::move(handler));
        return;
    }
    // Copied because the wrapper takes over this slot. Extending A with B and then C runs A, B, C
    // and returns C's answer.
    EventHandler ancestor = it.value();
    it.value() = [ancestor, handler](const Args& args) {
        ancestor(args);
        return handler(args);
    };
}

bool Object::hasEvent(const QString& event) const {
    return events_.contains(key(event));
}

Value Object::callEvent(const QString& event, const Args& args, bool* found) {
    auto it = events_.constFind(key(event));
    bool exists = valid_ && it != events_.constEnd() && it.value();
    if (found)
        *found = exists;
    if (!exists)
        return Value();
    EventHandler handler = it.value(); // a copy: the handler may replace itself
    return handler(args);
}

Value Object::triggerEvent(const QString& event, const Args& args) {
    bool found = false;
    Value answer = callEvent(event, args, &found);
    if (!found)
        return Value(-1);
    // Only an untyped null becomes 1; a typed null is a real answer and is passed on.
    if (answer.isNull() && answer.type() == Value::Type::Null)
        return Value(1);
    return answer;
}

int Object::postEvent(const QString& event, const Args& args) {
    if (!valid_ || !hasEvent(event))
        return -1;
    QString name = event;
    // The handler is looked up when the call runs, so one replaced in the meantime runs in its new
    // form.
    PostQueue::enqueue(this, [this, name, args] { callEvent(name, args); });
    return 1;
}

int Object::post(std::function<void()> call) {
    if (!valid_)
        return -1;
    PostQueue::enqueue(this, std::move(call));
    return 1;
}

Value triggerEvent(Object* target, const QString& event, const Args& args) {
    if (!target || !target->isValid())
        return Value(-1);
    return target->triggerEvent(event, args);
}

int postEvent(Object* target, const QString& event, const Args& args) {
    if (!target || !target->isValid())
        return -1;
    return target->postEvent(event, args);
}

bool isValid(const Object* object) {
    return object && object->isValid();
}

QString className(const Object* object) {
    return object ? object->className() : QString();
}

void reportScriptError(const QString& text) {
    qWarning().noquote() << "Error de ejecución:" << text;
    messageBox(QStringLiteral("Error de ejecución"), text, Icon::StopSign, Buttons::OK);
}

void runScript(const std::function<void()>& script) {
    try {
        script();
    } catch (const ScriptError& e) {
        reportScriptError(e.message());
    } catch (const std::exception& e) {
        reportScriptError(QString::fromUtf8(e.what()));
    }
}

void PostQueue::enqueue(Object* target, std::function<void()> call) {
    Posted p;
    // Kept apart because a QPointer to a destroyed object reads null, just like a call posted
    // without a target.
    p.targeted = target != nullptr;
    p.target = target;
    p.call = std::move(call);
    queue().push_back(std::move(p));
    scheduleDrain();
}

bool PostQueue::runOne() {
    if (queue().empty())
        return false;
    Posted p = std::move(queue().front());
    // Removed before it runs, so a nested drain cannot run the same call twice.
    queue().pop_front();
    ++stepCount;
    if (p.targeted && (!p.target || !p.target->isValid()))
        return true; // its target is gone: dropped silently
    runScript(p.call);
    return true;
}

int PostQueue::drain() {
    int ran = 0;
    // The hold is tested before each call, as runOne() itself ignores it. Dropped calls are
    // counted too.
    while (holdDepth == 0 && runOne())
        ++ran;
    return ran;
}

int PostQueue::pending() {
    return int(queue().size());
}

long long PostQueue::steps() {
    return stepCount;
}

PostQueue::Hold::Hold() {
    ++holdDepth;
}

PostQueue::Hold::~Hold() {
    // Holds nest; the last one to end restarts the queue for calls that were posted without a
    // timer.
    if (--holdDepth == 0 && !queue().empty())
        scheduleDrain();
}

} // namespace rt
