// Saves the designer tests' form with every control changed through TFormBuilder, for the
// build to turn into code with uic.
#include "designer/common/FormBuilder.h"
#include "tests/designer/EveryControlForm.h"

#include <QApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: designer_form_writer FORM.ui\n");
        return 2;
    }
    const std::unique_ptr<QWidget> form = FormWithEveryControlChanged();
    QSaveFile ui(QString::fromLocal8Bit(argv[1]));
    if (!ui.open(QIODevice::WriteOnly))
        return 1;
    TFormBuilder().save(&ui, form.get());
    return ui.commit() ? 0 : 1;
}
