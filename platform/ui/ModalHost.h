#pragma once

#include <QString>

#include <memory>
#include <optional>

class QDialog;
class QMessageBox;
class QWidget;

// Message box flags: one button set, one icon, one default button.
inline constexpr int MB_OK = 0x00000000;
inline constexpr int MB_OKCANCEL = 0x00000001;
inline constexpr int MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr int MB_YESNOCANCEL = 0x00000003;
inline constexpr int MB_YESNO = 0x00000004;
inline constexpr int MB_RETRYCANCEL = 0x00000005;
inline constexpr int MB_ICONHAND = 0x00000010;
inline constexpr int MB_ICONERROR = MB_ICONHAND;
inline constexpr int MB_ICONSTOP = MB_ICONHAND;
inline constexpr int MB_ICONQUESTION = 0x00000020;
inline constexpr int MB_ICONEXCLAMATION = 0x00000030;
inline constexpr int MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr int MB_ICONASTERISK = 0x00000040;
inline constexpr int MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr int MB_DEFBUTTON1 = 0x00000000;
inline constexpr int MB_DEFBUTTON2 = 0x00000100;
inline constexpr int MB_DEFBUTTON3 = 0x00000200;
inline constexpr int MB_BUTTONMASK = 0x0000000F;
inline constexpr int MB_ICONMASK = 0x000000F0;

// Message box results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Modal results of forms: a button's result closes its modal form.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = IDOK;
inline constexpr int mrCancel = IDCANCEL;
inline constexpr int mrAbort = IDABORT;
inline constexpr int mrRetry = IDRETRY;
inline constexpr int mrIgnore = IDIGNORE;
inline constexpr int mrYes = IDYES;
inline constexpr int mrNo = IDNO;

struct TBoxRequest {
    QString Text;
    QString Caption;
    int Flags = MB_OK;
};

// The one place every message box, input box and modal form goes through. The screen
// host shows them to the user; a test installs a DialogScript instead.
class ModalHost {
public:
    virtual ~ModalHost() = default;
    // Returns one of the ID constants.
    virtual int ShowBox(const TBoxRequest& box) = 0;
    // Runs the form modally and returns its modal result.
    virtual int ExecDialog(QDialog& dialog) = 0;
    // The text entered, or nothing when the user cancelled; maxLength: the most characters
    // the user can type, 0 for no limit.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& value,
                                           int maxLength) = 0;
};

// The box as the screen shows it: icon, caption, text, and the buttons with Qt's texts in
// the language in use (TApplication::UsePlatformTexts).
std::unique_ptr<QMessageBox> MakeMessageBox(const TBoxRequest& box, QWidget* parent);

// The host in use: the screen unless a test installed another.
ModalHost& CurrentModalHost();
// Installs a host (nullptr: the screen) and returns the one it replaces.
ModalHost* InstallModalHost(ModalHost* host);

// Shows the form modally through the current host; use instead of QDialog::exec.
int ShowModal(QDialog& dialog);

// An input box: the entered text, or the default when the user cancels. Typing stops at
// maxLength characters (0: no limit).
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue, int maxLength = 0);
// An input box that tells whether the user confirmed; value holds the default and the answer.
bool InputQuery(const QString& caption, const QString& prompt, QString& value, int maxLength = 0);
