#pragma once

#include "platform/ui/ModalHost.h"

#include <QString>

// A modal host for a program watched from outside, as a two-process test does: every box
// is answered with its default button and written as one line to a file (caption, flags in
// hex and text, separated by tabs; line breaks of the text written as \n); every modal form
// is written as "form" and its object name and answered with Cancel; input boxes are
// cancelled.
class TBoxRecorder : public ModalHost {
public:
    explicit TBoxRecorder(QString path) : path_(std::move(path)) {}

    int ShowBox(const TBoxRequest& box) override;
    int ExecDialog(QDialog& dialog) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& value) override;

    // The environment variable that names the file of a recording run.
    static constexpr const char* Variable = "VYMEX_BOX_RECORD";
    // Installs a recorder for the run when the variable names a file; true when it did.
    static bool InstallFromEnvironment();

private:
    void Write(const QString& line) const;
    QString path_;
};
