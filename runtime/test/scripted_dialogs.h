#pragma once

#include <deque>

#include <QList>
#include <QString>
#include <QStringList>

#include "runtime/ui/dialog_service.h"

namespace rt::test {

// One box the program showed, with the answer it got.
struct ShownBox {
    QString title;
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::OK;
    int defaultButton = 1;
    int answer = 0;
};

// The dialog service of the tests: answers are queued per title or text (the key matches a
// box whose title equals it or whose text contains it), every box is recorded, and a box that
// nobody expected fails the test with its text (it is answered with its default button). It
// installs itself while it lives; answers still queued when it goes fail the test too.
class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    ScriptedDialogs& answer(const QString& titleOrText, int button = 1);
    ScriptedDialogs& answerFile(const QString& titleOrText, const QString& path, int result = 1);
    ScriptedDialogs& answerFolder(const QString& titleOrText, const QString& folder,
                                  int result = 1);
    ScriptedDialogs& answerPrint(int result = 1);
    // The next sort dialog answers these criteria ("col A, col2 D"), or cancels with 0.
    ScriptedDialogs& answerSort(const QString& criteria, int result = 1);
    // The next text dialog whose title equals or whose prompt contains the key gets `text`.
    ScriptedDialogs& answerText(const QString& titleOrPrompt, const QString& text, int result = 1);
    // Boxes that may come any number of times, answered with their default button.
    ScriptedDialogs& allow(const QString& titleOrText);

    const QList<ShownBox>& shown() const { return shown_; }
    // Boxes whose title equals or whose text contains the key.
    int count(const QString& titleOrText) const;
    bool wasShown(const QString& titleOrText) const { return count(titleOrText) > 0; }
    const ShownBox* last() const { return shown_.isEmpty() ? nullptr : &shown_.last(); }
    // Titles of the file and folder dialogs shown.
    const QStringList& fileDialogs() const { return fileDialogs_; }
    // Titles of the text prompts shown.
    const QStringList& textPrompts() const { return textPrompts_; }
    int pendingAnswers() const { return int(answers_.size()); }
    void clear();

    int messageBox(const MessageBoxRequest& request) override;
    FileDialogAnswer fileDialog(const FileDialogRequest& request) override;
    int folderDialog(const QString& title, QString& folder) override;
    int printSetup(QPrinter* printer) override;
    int printDialog(QPrinter* printer) override;
    int sortDialog(const SortDialogRequest& request, QString& criteria) override;
    // The columns each sort dialog offered, in order.
    const QList<QStringList>& sortDialogs() const { return sortDialogs_; }
    int textInput(const QString& title, const QString& prompt, QString& text) override;

private:
    enum class Kind { Box, File, Folder, Print, Sort, Text };
    struct Answer {
        Kind kind;
        QString key;
        int value;
        QString path;
    };
    bool matches(const QString& key, const QString& title, const QString& text) const;
    bool take(Kind kind, const QString& title, const QString& text, Answer* out);

    std::deque<Answer> answers_;
    QStringList allowed_;
    QList<ShownBox> shown_;
    QStringList fileDialogs_;
    QStringList textPrompts_;
    QList<QStringList> sortDialogs_;
    DialogService* previous_ = nullptr;
};

} // namespace rt::test
