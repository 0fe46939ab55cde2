/*
 * Answers the program's dialogs from a queue prepared by the test, so no real dialog opens. The
 * answer functions append entries tagged with a kind; each dialog call records what was asked,
 * then take() removes the first entry of its kind whose key matches. A dialog without an entry
 * fails the test but still returns a value, so the program runs on. The object is the active
 * dialog service from construction to destruction, when the previous one returns.
 */
#include "runtime/test/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace rt::test {

ScriptedDialogs::ScriptedDialogs() {
    previous_ = setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    setDialogService(previous_);
    // Whatever is still queued means an expected dialog did not come, so each leftover is a
    // failure of its own.
    for (const Answer& a : answers_)
        ADD_FAILURE() << "Respuesta preparada que ningún diálogo usó: " << a.key.toStdString();
}

ScriptedDialogs& ScriptedDialogs::answer(const QString& key, int button) {
    answers_.push_back({Kind::Box, key, button, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerFile(const QString& key, const QString& path, int result) {
    answers_.push_back({Kind::File, key, result, path});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerFolder(const QString& key, const QString& folder,
                                               int result) {
    answers_.push_back({Kind::Folder, key, result, folder});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerSort(const QString& criteria, int result) {
    // Sort answers carry no key and are used in the order given. The path field holds the criteria
    // here, as it holds the typed text for answerText().
    answers_.push_back({Kind::Sort, {}, result, criteria});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerPrint(int result) {
    answers_.push_back({Kind::Print, {}, result, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerText(const QString& key, const QString& text,
                                             int result) {
    answers_.push_back({Kind::Text, key, result, text});
    return *this;
}

// A standing permission: it is not used up, and clear() leaves it in force.
ScriptedDialogs& ScriptedDialogs::allow(const QString& key) {
    allowed_ << key;
    return *this;
}

// Answers dropped here no longer count as unused when the object is destroyed.
void ScriptedDialogs::clear() {
    answers_.clear();
    shown_.clear();
    fileDialogs_.clear();
    textPrompts_.clear();
}

// The title must equal the key, while the text need only contain it; both comparisons respect
// case. Error matches the title Error or the text Error 5, but not the title Error 5. An empty key
// matches any dialog.
bool ScriptedDialogs::matches(const QString& key, const QString& title, const QString& text) const {
    if (key.isEmpty())
        return true;
    return title == key || text.contains(key);
}

// Entries of other kinds or with other keys are passed over and stay queued, so order matters only
// between entries that fit the same dialog. The entry is copied out before erase() destroys it.
bool ScriptedDialogs::take(Kind kind, const QString& title, const QString& text, Answer* out) {
    for (auto it = answers_.begin(); it != answers_.end(); ++it) {
        if (it->kind == kind && matches(it->key, title, text)) {
            *out = *it;
            answers_.erase(it);
            return true;
        }
    }
    return false;
}

int ScriptedDialogs::count(const QString& key) const {
    int n = 0;
    for (const ShownBox& b : shown_) {
        if (matches(key, b.title, b.text))
            ++n;
    }
    return n;
}

int ScriptedDialogs::messageBox(const MessageBoxRequest& r) {
    // The last value is the answer, preset to the default button; it stands for allowed and
    // unexpected boxes alike.
    ShownBox box{r.title, r.text, r.icon, r.buttons, r.defaultButton, r.defaultButton};
    Answer a;
    // A queued answer goes before a permission: with answer(key, 2) and allow(key), the first box
    // gets 2 and the next its default button.
    if (take(Kind::Box, r.title, r.text, &a)) {
        box.answer = a.value;
    } else {
        bool allowed = false;
        for (const QString& key : allowed_)
            allowed = allowed || matches(key, r.title, r.text);
        if (!allowed)
            ADD_FAILURE() << "Mensaje inesperado: [" << r.title.toStdString() << "] "
                          << r.text.toStdString();
    }
    shown_.append(box);
    return box.answer;
}

FileDialogAnswer ScriptedDialogs::fileDialog(const FileDialogRequest& r) {
    fileDialogs_ << r.title;
    FileDialogAnswer answer;
    Answer a;
    // The key is tried on the title and on the filter, as this dialog has no message text.
    if (!take(Kind::File, r.title, r.filter, &a)) {
        ADD_FAILURE() << "Diálogo de archivo inesperado: " << r.title.toStdString();
        return answer;
    }
    answer.result = a.value;
    // Path and file name are filled just for result 1: /tmp/a.txt gives the file a.txt. Other
    // results leave them at their defaults.
    if (a.value == 1) {
        answer.path = a.path;
        answer.file = QFileInfo(a.path).fileName();
    }
    return answer;
}

int ScriptedDialogs::folderDialog(const QString& title, QString& folder) {
    fileDialogs_ << title;
    Answer a;
    // There is no text to search, so a key has to equal the title, unless it is empty.
    if (!take(Kind::Folder, title, {}, &a)) {
        ADD_FAILURE() << "Diálogo de carpeta inesperado: " << title.toStdString();
        return 0;
    }
    if (a.value == 1)
        folder = a.path;
    return a.value;
}

// The printer is left untouched. printDialog() also comes here, so both draw on the same queue and
// one answerPrint() serves one call of either.
int ScriptedDialogs::printSetup(QPrinter*) {
    Answer a;
    if (!take(Kind::Print, {}, {}, &a)) {
        ADD_FAILURE() << "Diálogo de impresora inesperado";
        return 0;
    }
    return a.value;
}

int ScriptedDialogs::sortDialog(const SortDialogRequest& request, QString& criteria) {
    sortDialogs_ << request.columns;
    Answer a;
    if (!take(Kind::Sort, {}, {}, &a)) {
        ADD_FAILURE() << "Diálogo de orden inesperado";
        return 0;
    }
    // As with folders and typed text, the caller's variable changes only on result 1; a cancelled
    // or unexpected dialog leaves it alone.
    if (a.value == 1)
        criteria = a.path;
    return a.value;
}

int ScriptedDialogs::printDialog(QPrinter* printer) {
    return printSetup(printer);
}

int ScriptedDialogs::textInput(const QString& title, const QString& prompt, QString& text) {
    textPrompts_ << title;
    Answer a;
    // Here the key may also be found inside the prompt.
    if (!take(Kind::Text, title, prompt, &a)) {
        ADD_FAILURE() << "Diálogo de texto inesperado: " << title.toStdString();
        return 0;
    }
    if (a.value == 1)
        text = a.path;
    return a.value;
}

} // namespace rt::test
