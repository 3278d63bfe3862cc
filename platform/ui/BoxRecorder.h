#pragma once

#include "platform/ui/ModalHost.h"

#include <QString>

// A modal host for a program watched from outside, as a two-process test does: every box
// is answered with its default button and written as one line to a file (caption, flags in
// hex and text, separated by tabs; line breaks of the text written as \n); every modal form
// is written as "form" and its object name and answered with Cancel; input boxes are
// cancelled. With a hold, each box and form stays open that long before its answer, running
// the events that arrive meanwhile, as a box waiting for its reader does.
class TBoxRecorder : public ModalHost {
public:
    explicit TBoxRecorder(QString path, int holdMs = 0) : path_(std::move(path)), holdMs_(holdMs) {}

    int ShowBox(const TBoxRequest& box) override;
    int ExecDialog(QDialog& dialog) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& value,
                                   int maxLength) override;

    // The environment variable that names the file of a recording run.
    static constexpr const char* Variable = "VYMEX_BOX_RECORD";
    // The one that gives the hold in milliseconds.
    static constexpr const char* HoldVariable = "VYMEX_BOX_HOLD_MS";
    // Installs a recorder for the run when the variable names a file; true when it did.
    static bool InstallFromEnvironment();

private:
    void Write(const QString& line) const;
    void Hold() const;
    QString path_;
    int holdMs_;
};
