/*
 * Puts message boxes, dialogs and text questions before the user through one replaceable host.
 * ShowModal, InputBox and InputQuery ask CurrentModalHost at each call, which gives the installed
 * host or, when there is none, the ScreenHost that opens real Qt dialogs. For message boxes,
 * Win32-style flags are translated to Qt icons and buttons on the way in, and the chosen button to
 * its ID on the way out.
 */
#include "platform/ui/ModalHost.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {
QMessageBox::Icon IconOf(int flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct Button {
    QMessageBox::StandardButton qt;
    int id;
};

// The order matters: the default-button index in the flags counts along this list. Button types
// without a case get a single OK.
QList<Button> ButtonsOf(int flags)
{
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

// Shows everything to the user.
class ScreenHost : public ModalHost {
public:
    int ShowBox(const TBoxRequest& box) override
    {
        const std::unique_ptr<QMessageBox> message = MakeMessageBox(box, QApplication::activeWindow());
        const QList<Button> buttons = ButtonsOf(box.Flags);
        const auto chosen = static_cast<QMessageBox::StandardButton>(message->exec());
        for (const Button& button : buttons)
            if (button.qt == chosen)
                return button.id;
        // Reached when the result matches no listed button: a box with a lone OK gives IDOK, the
        // others IDCANCEL, even MB_YESNO, which has no Cancel button.
        return buttons.size() == 1 ? IDOK : IDCANCEL;
    }

    int ExecDialog(QDialog& dialog) override { return dialog.exec(); }

    std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& value,
                                   int maxLength) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(value);
        // QInputDialog has no length setting of its own, so the limit goes on the line edit inside
        // it; zero or less sets none.
        if (auto* edit = dialog.findChild<QLineEdit*>(); edit != nullptr && maxLength > 0)
            edit->setMaxLength(maxLength);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }
};

ScreenHost& Screen()
{
    static ScreenHost screen;
    return screen;
}

ModalHost*& Installed()
{
    static ModalHost* host = nullptr;
    return host;
}
}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const TBoxRequest& box, QWidget* parent)
{
    auto message =
        std::make_unique<QMessageBox>(IconOf(box.Flags), box.Caption, box.Text, QMessageBox::NoButton, parent);
    const QList<Button> buttons = ButtonsOf(box.Flags);
    for (const Button& button : buttons)
        message->addButton(button.qt);
    // Bits 8 to 11 hold the index: 0x100 with MB_YESNOCANCEL gives 1, the No button. An index past
    // the last button sets no default here.
    const int defaultIndex = (box.Flags & 0xF00) >> 8;
    if (defaultIndex < buttons.size())
        message->setDefaultButton(buttons[defaultIndex].qt);
    return message;
}

ModalHost& CurrentModalHost() { return Installed() != nullptr ? *Installed() : Screen(); }

// The host is not owned and must live for as long as it is installed. Pass the returned pointer,
// possibly null, back in to restore the earlier host.
ModalHost* InstallModalHost(ModalHost* host)
{
    ModalHost* previous = Installed();
    Installed() = host;
    return previous;
}

int ShowModal(QDialog& dialog) { return CurrentModalHost().ExecDialog(dialog); }

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue, int maxLength)
{
    // A cancelled question also gives defaultValue, so a caller that must tell the two apart needs
    // InputQuery.
    return CurrentModalHost().AskText(caption, prompt, defaultValue, maxLength).value_or(defaultValue);
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value, int maxLength)
{
    const std::optional<QString> answer = CurrentModalHost().AskText(caption, prompt, value, maxLength);
    // On cancel the caller's value stays untouched; an accepted empty text does replace it.
    if (answer)
        value = *answer;
    return answer.has_value();
}
