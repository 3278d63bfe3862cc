/*
 * Answers boxes, modal forms and input boxes from a queue prepared beforehand, instead of running
 * them modally. The Expect methods append to the queue; ShowBox, ExecDialog and AskText take the
 * front entry through TakeNext, which compares it with what came. A mismatch goes to the one
 * reporter that all scripts share, and if that returns, the caller gets a cancelling or cautious
 * answer. The constructor installs the script as modal host and the destructor puts the former
 * host back, so nested scripts must end in reverse order.
 */
#include "platform/ui/DialogScript.h"

#include <QDialog>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
DialogScript::FailureReporter& Reporter()
{
    // Unless replaced, a failure ends the process, so it cannot pass unnoticed in a program that
    // sets no reporter.
    static DialogScript::FailureReporter reporter = [](const QString& message) {
        std::fprintf(stderr, "dialog script: %s\n", qPrintable(message));
        std::abort();
    };
    return reporter;
}

QString ButtonsName(int flags)
{
    // Indexed by the button set's own number, so the order must follow the MB_ constants: a masked
    // value of 4 gives "Yes/No", and 6 or more falls back to the bare number.
    static const char* const names[] = {"OK",     "OK/Cancel",   "Abort/Retry/Ignore", "Yes/No/Cancel",
                                        "Yes/No", "Retry/Cancel"};
    const int buttons = flags & MB_BUTTONMASK;
    return buttons < 6 ? QString::fromLatin1(names[buttons]) : QStringLiteral("buttons %1").arg(buttons);
}

QString IconName(int flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP: return QStringLiteral("error icon");
    case MB_ICONQUESTION: return QStringLiteral("question icon");
    case MB_ICONWARNING: return QStringLiteral("warning icon");
    case MB_ICONINFORMATION: return QStringLiteral("information icon");
    default: return QStringLiteral("no icon");
    }
}

// What an unscripted box is answered with: the most cautious of its buttons.
int CautiousAnswer(int flags)
{
    switch (flags & MB_BUTTONMASK) {
    case MB_YESNO: return IDNO;
    case MB_OK: return IDOK;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    // Covers the sets with a Cancel button, such as OK/Cancel and Yes/No/Cancel, and any unknown
    // set.
    default: return IDCANCEL;
    }
}

bool SameBox(const TBoxRequest& expected, const TBoxRequest& came)
{
    constexpr int checked = MB_BUTTONMASK | MB_ICONMASK;
    return expected.Text == came.Text && expected.Caption == came.Caption
        && (expected.Flags & checked) == (came.Flags & checked);
}

QString DialogName(const QDialog& dialog)
{
    const QString className = QString::fromLatin1(dialog.metaObject()->className());
    return dialog.objectName().isEmpty() ? className : className + u' ' + dialog.objectName();
}
}  // namespace

QString DescribeBox(const TBoxRequest& box)
{
    return QStringLiteral("box \"%1\" titled \"%2\", %3, %4")
        .arg(box.Text, box.Caption, IconName(box.Flags), ButtonsName(box.Flags));
}

DialogScript::DialogScript() : previous_(InstallModalHost(this)) {}

DialogScript::~DialogScript()
{
    // Comes before the reports, so that a box shown while reporting goes to the former host and
    // not to this ending script.
    InstallModalHost(previous_);
    for (const Expectation& expectation : expected_)
        Fail(QStringLiteral("expected %1, which never came").arg(Describe(expectation)));
}

void DialogScript::SetFailureReporter(FailureReporter reporter) { Reporter() = std::move(reporter); }

DialogScript& DialogScript::ExpectBox(const QString& text, const QString& caption, int flags, int answer)
{
    // The values follow the field order of Expectation; a field added in the middle shifts them
    // here and in the two methods below.
    expected_.push_back({Kind::Box, {text, caption, flags}, answer, {}, {}, {}, {}});
    return *this;
}

DialogScript& DialogScript::ExpectDialog(const QString& name, DialogAnswer answer)
{
    expected_.push_back({Kind::Dialog, {}, 0, name, std::move(answer), {}, {}});
    return *this;
}

DialogScript& DialogScript::ExpectInput(const QString& caption, const QString& prompt, std::optional<QString> answer)
{
    expected_.push_back({Kind::Input, {{}, caption, 0}, 0, {}, {}, prompt, std::move(answer)});
    return *this;
}

QString DialogScript::Describe(const Expectation& expectation)
{
    switch (expectation.kind) {
    case Kind::Box: return DescribeBox(expectation.box);
    case Kind::Dialog: return QStringLiteral("modal form %1").arg(expectation.name);
    case Kind::Input:
        return QStringLiteral("input box \"%1\" titled \"%2\"").arg(expectation.prompt, expectation.box.Caption);
    }
    return {};
}

void DialogScript::Fail(const QString& message) const { Reporter()(message); }

std::optional<DialogScript::Expectation> DialogScript::TakeNext(Kind kind, const QString& came,
                                                                const std::function<bool(const Expectation&)>& matches)
{
    if (expected_.empty()) {
        Fail(QStringLiteral("unexpected %1").arg(came));
        return std::nullopt;
    }
    // The entry is used up even when it does not match: with A and B expected, X followed by B
    // gives a single failure.
    Expectation next = std::move(expected_.front());
    expected_.pop_front();
    if (next.kind != kind || !matches(next)) {
        Fail(QStringLiteral("expected %1, but came %2").arg(Describe(next), came));
        return std::nullopt;
    }
    return next;
}

int DialogScript::ShowBox(const TBoxRequest& box)
{
    const auto expectation =
        TakeNext(Kind::Box, DescribeBox(box), [&box](const Expectation& e) { return SameBox(e.box, box); });
    return expectation ? expectation->answer : CautiousAnswer(box.Flags);
}

int DialogScript::ExecDialog(QDialog& dialog)
{
    const QString className = QString::fromLatin1(dialog.metaObject()->className());
    const auto expectation =
        TakeNext(Kind::Dialog, QStringLiteral("modal form %1").arg(DialogName(dialog)),
                 [&](const Expectation& e) { return e.name == className || e.name == dialog.objectName(); });
    if (!expectation)
        return mrCancel;
    // show() does not wait, so the answer runs straight away on a visible form, with no modal
    // loop.
    dialog.show();
    const int result = expectation->dialogAnswer(dialog);
    // Set after the answer has run, so its return value wins over a result left by a button it
    // clicked.
    dialog.setResult(result);
    dialog.hide();
    return result;
}

std::optional<QString> DialogScript::AskText(const QString& caption, const QString& prompt, const QString& value,
                                             int maxLength)
{
    const auto expectation = TakeNext(
        Kind::Input, QStringLiteral("input box \"%1\" titled \"%2\" holding \"%3\"").arg(prompt, caption, value),
        [&](const Expectation& e) { return e.box.Caption == caption && e.prompt == prompt; });
    if (!expectation || !expectation->text)
        return std::nullopt;
    // A limit of 0 or less means none; "ABCDEF" with a limit of 4 gives "ABCD".
    return maxLength > 0 ? expectation->text->left(maxLength) : *expectation->text;
}
