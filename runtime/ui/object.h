#pragma once

#include <functional>
#include <vector>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include "runtime/core/value.h"

namespace rt {

using Args = std::vector<Value>;
// An event handler answers a value; an untyped null means "returned nothing".
using EventHandler = std::function<Value(const Args&)>;

// Every window, control, menu item, user object and non-visual object of the system. It carries
// the concrete class name and the events reachable by name (case-insensitive).
class Object : public QObject {
public:
    explicit Object(QObject* parent = nullptr);
    ~Object() override;

    // The declared (lower-case) name of the most derived class.
    QString className() const { return className_; }
    // False once the object was closed or destroyed: posted calls to it are dropped.
    bool isValid() const { return valid_; }

    // Defines or replaces the handler of an event.
    void on(const QString& event, EventHandler handler);
    // Extends the inherited handler: the ancestor's runs first with the same arguments, its
    // answer is ignored and the new handler's answer is the event's.
    void extend(const QString& event, EventHandler handler);
    bool hasEvent(const QString& event) const;

    // Runs the handler now and answers its value (1 when it returned nothing); an unknown
    // event does nothing and answers -1.
    Value triggerEvent(const QString& event, const Args& args = {});
    // The handler's own answer (null when it returned nothing or there is no such event).
    Value callEvent(const QString& event, const Args& args = {}, bool* found = nullptr);
    // Queues the event to run after the current script; answers 1 (-1 for an unknown event).
    int postEvent(const QString& event, const Args& args = {});
    // Queues a call of one of this object's functions (wf_post_open, of_recuperar …).
    int post(std::function<void()> call);

protected:
    // Each constructor in the chain names its class; the last (most derived) wins.
    void setClassName(const QString& name);
    virtual void classNameSet(const QString& name);
    // Marks the object as gone for the runtime (closed windows) before it is deleted.
    void invalidate() { valid_ = false; }

private:
    QString className_ = QStringLiteral("object");
    bool valid_ = true;
    QHash<QString, EventHandler> events_;
};

// Null-safe forms for object variables that may be empty or destroyed.
Value triggerEvent(Object* target, const QString& event, const Args& args = {});
int postEvent(Object* target, const QString& event, const Args& args = {});
bool isValid(const Object* object);
QString className(const Object* object);

// Runs one script started by the event loop (a click, a posted call, a timer tick): a script
// error ends it, is reported through the dialog service and logged, and the loop goes on.
void runScript(const std::function<void()>& script);
void reportScriptError(const QString& text);

// The queue of posted calls: FIFO, run after the current script has returned to the event
// loop, also inside a modal window's loop.
class PostQueue {
public:
    // target may be null for calls that belong to no object.
    static void enqueue(Object* target, std::function<void()> call);
    // Runs queued calls until the queue is empty; answers how many ran.
    static int drain();
    // Runs the first queued call; false when the queue was empty.
    static bool runOne();
    static int pending();
    // Number of queued calls run since the program started (for "two posts later" checks).
    static long long steps();

    // Holds the queue while a blocking wait runs (process wait, web read): nothing posted runs.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
};

} // namespace rt
