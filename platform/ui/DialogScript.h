#pragma once

#include "platform/ui/ModalHost.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>

class QDialog;

// A test's script of the boxes and modal forms it expects, in order, with their answers.
// While it lives it is the modal host. Any box or form that does not match the next
// expectation is a failure, and so is every expectation left unanswered when it ends.
// Failures go to the failure reporter (the test framework's, set by the test main).
//
//   DialogScript script;
//   script.ExpectBox("Discard changes?", "Warning", MB_YESNO | MB_ICONQUESTION, IDYES);
//   script.ExpectDialog("TpFrmOperator", [](QDialog& d) { ...fill...; return mrOk; });
//   window.Close();
class DialogScript : public ModalHost {
public:
    using DialogAnswer = std::function<int(QDialog&)>;
    using FailureReporter = std::function<void(const QString&)>;

    DialogScript();
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // flags: the button set and icon the box must show (the default button is not checked).
    DialogScript& ExpectBox(const QString& text, const QString& caption, int flags, int answer);
    // name: the form's class name or object name. The form is shown (not modally) while
    // the answer runs; the answer fills or clicks it and returns the modal result.
    DialogScript& ExpectDialog(const QString& name, DialogAnswer answer);
    // answer: the text typed, or nothing to cancel.
    DialogScript& ExpectInput(const QString& caption, const QString& prompt, std::optional<QString> answer);

    // Expectations not yet met.
    int Pending() const { return static_cast<int>(expected_.size()); }

    int ShowBox(const TBoxRequest& box) override;
    int ExecDialog(QDialog& dialog) override;
    // The scripted text stops at maxLength characters, as typing it would.
    std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& value,
                                   int maxLength) override;

    static void SetFailureReporter(FailureReporter reporter);

private:
    enum class Kind { Box, Dialog, Input };
    struct Expectation {
        Kind kind;
        TBoxRequest box;
        int answer = 0;
        QString name;
        DialogAnswer dialogAnswer;
        QString prompt;
        std::optional<QString> text;
    };

    std::optional<Expectation> TakeNext(Kind kind, const QString& came,
                                        const std::function<bool(const Expectation&)>& matches);
    void Fail(const QString& message) const;
    static QString Describe(const Expectation& expectation);

    std::deque<Expectation> expected_;
    ModalHost* previous_ = nullptr;
};

// Describes a box the way failure messages show it.
QString DescribeBox(const TBoxRequest& box);
