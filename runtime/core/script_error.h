#pragma once

#include <stdexcept>

#include <QString>

namespace rt {

// A failing runtime call inside an event script (null object, index out of range, an Any that
// does not convert). It ends the running script at once; only the event-dispatch boundary
// catches it, reports it in one box and lets the event loop go on.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace rt
