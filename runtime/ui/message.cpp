/*
 * Holds the one message object shared by all windows and clears it through a posted call.
 */
#include "runtime/ui/message.h"

namespace rt {

namespace {
long long openGeneration = 0;
}

QString PowerObject::className() const {
    if (structure_)
        return structure_->className();
    if (object_)
        return object_->className();
    return {};
}

void Message::clear() {
    stringParm = QString();
    doubleParm = 0;
    longParm = 0;
    powerObjectParm = PowerObject();
}

Message& message() {
    static Message m;
    return m;
}

void noteMessageOpen() {
    ++openGeneration;
}

void postMessageClear() {
    // Captured as 4, say, it no longer matches once noteMessageOpen has made the counter 5, and
    // the clearing is skipped.
    long long generation = openGeneration;
    PostQueue::enqueue(nullptr, [generation] {
        if (generation == openGeneration)
            message().clear();
    });
}

} // namespace rt
