// Photographs every page and dialog of VymexPeriod, in English and in Portuguese, at the
// window's default size, as the X server shows them, to look at:
//   QT_QPA_PLATFORM=xcb DISPLAY=:N tour_shots OUTPUT_FOLDER
// Runs on a temporary home with a fresh database and the sample prescription of the tests.
#include "database/Installer.h"
#include "model/DataModule.h"
#include "platform/core/CommandLine.h"
#include "platform/core/DateTime.h"
#include "platform/engine/Aliases.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBTreeView.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/ModalHost.h"
#include "platform/ui/YearPlanner.h"
#include "tests/support/TestEnvironment.h"
#include "tests/workspace/WindowTour.h"
#include "workspace/ApplicationException.h"
#include "workspace/dialogs/TLibraries.h"
#include "workspace/mainwindow/Main.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include <QDialog>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>

#include <cstdio>
#include <memory>

namespace {

class Camera {
public:
    explicit Camera(QString folder) : folder_(std::move(folder)) {}

    // Has to run before a picture is taken, since its text starts the file name. Language 0 gives
    // en-, another number pt-, then the size follows: SetPass(1, "large-") and the name "planner"
    // make pt-large-planner.png.
    void SetPass(int language, const QString& size)
    {
        prefix_ = (language == 0 ? QStringLiteral("en-") : QStringLiteral("pt-")) + size;
    }

    // Takes the pixels from the screen instead of rendering the widget, so the window has to be
    // visible and on top; whatever covers it would end up in the picture.
    void Shoot(QWidget& widget, const QString& name) const
    {
        widget.raise();
        widget.activateWindow();
        // Showing, raising and painting travel as events, and handling one can queue the next, so
        // a single round could catch a half-drawn window.
        for (int round = 0; round < 5; ++round)
            QApplication::processEvents();
        // The frame takes in the window manager's title bar and borders, which geometry() leaves
        // out.
        const QRect frame = widget.frameGeometry();
        const QPixmap shot = widget.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        const QString path = QDir(folder_).filePath(prefix_ + name + QStringLiteral(".png"));
        if (!shot.save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    }

    // The whole screen: a window together with what stands over it.
    void ShootScreen(QWidget& widget, const QString& name) const
    {
        // No raise here, unlike in Shoot: the stacking has to stay as it is.
        for (int round = 0; round < 5; ++round)
            QApplication::processEvents();
        const QPixmap shot = widget.screen()->grabWindow(0);
        const QString path = QDir(folder_).filePath(prefix_ + name + QStringLiteral(".png"));
        if (!shot.save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    }

private:
    QString folder_;
    QString prefix_;
};

// Shows every box and form that the program runs modally, photographs it and answers No
// or Cancel.
class CameraHost : public ModalHost {
public:
    CameraHost(const Camera& camera, QString name, bool wholeScreen = false)
        : camera_(camera), name_(std::move(name)), wholeScreen_(wholeScreen)
    {
    }

    // Uses show() and returns at once where exec() would wait for a click, so the tour runs
    // without a user.
    int ShowBox(const TBoxRequest& box) override
    {
        const std::unique_ptr<QMessageBox> message = MakeMessageBox(box, nullptr);
        message->setWindowModality(Qt::ApplicationModal);
        message->show();
        Shoot(*message);
        // The mask leaves the button set alone, so an icon flag does not disturb the comparison. A
        // box with just OK gives IDOK, Yes/No gives IDNO, and other sets, Yes/No/Cancel included,
        // give IDCANCEL.
        return (box.Flags & MB_BUTTONMASK) == MB_OK ? IDOK : (box.Flags & MB_BUTTONMASK) == MB_YESNO ? IDNO : IDCANCEL;
    }

    int ExecDialog(QDialog& dialog) override
    {
        dialog.setModal(true);
        dialog.show();
        Shoot(dialog);
        dialog.hide();
        return mrCancel;
    }

    // The empty optional means Cancel, as opposed to an empty text. The dialog is photographed
    // alone even when the host was made for the whole screen.
    std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& value, int) override
    {
        QInputDialog dialog;
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(value);
        dialog.show();
        camera_.Shoot(dialog, name_);
        return std::nullopt;
    }

private:
    void Shoot(QWidget& shown) const
    {
        if (wholeScreen_)
            camera_.ShootScreen(shown, name_);
        else
            camera_.Shoot(shown, name_);
    }

    const Camera& camera_;
    QString name_;
    bool wholeScreen_;
};

// Runs the command with every modal window it opens photographed under the name.
template <class Command>
void ShootModal(const Camera& camera, const QString& name, Command command, bool wholeScreen = false)
{
    // A command that opens several modal windows writes them under the same name, so the last
    // picture remains.
    CameraHost host(camera, name, wholeScreen);
    ModalHost* const previous = InstallModalHost(&host);
    command();
    // The host ends with this function, so the previous one has to be back before the return.
    InstallModalHost(previous);
}

// A workout of the library dropped onto the planner's cell of the date, as the user drops it.
void DropOnto(TpMainFormPeriodization& window, TDateTime date)
{
    const std::vector<WindowTour::TPageStop> stops = WindowTour::PageStops();
    for (const WindowTour::TPageStop& stop : stops)
        if (stop.name == QLatin1String("planner"))
            stop.show(window);
    // Lets the planner take its layout, since the search below goes by its width and height.
    QApplication::processEvents();
    const TYearPlanner& planner = *window.YearPlanner;
    // The cell is found by asking the planner about points two pixels apart, row by row from the
    // top left. A date that is not on display leads to no drop.
    for (int y = 0; y < planner.height(); y += 2)
        for (int x = 0; x < planner.width(); x += 2) {
            TDateTime found = 0;
            if (planner.DateAtPoint(x, y, found) && found == date) {
                window.DraggedItemID = 14;
                window.YearPlannerDragDrop(window.YearPlanner, window.pDBTreeViewWorkouts, x, y);
                // Going on would drop the workout again at the next point of the same cell.
                return;
            }
        }
}

void ShootLanguage(TpMainFormPeriodization& window, const Camera& camera)
{
    for (const WindowTour::TPageStop& stop : WindowTour::PageStops()) {
        stop.show(window);
        camera.Shoot(window, stop.name);
    }
    for (const WindowTour::TDialogStop& stop : WindowTour::DialogStops()) {
        const std::unique_ptr<QDialog> dialog = stop.make(window);
        dialog->show();
        camera.Shoot(*dialog, stop.name);
        dialog->close();
    }
    ShootModal(camera, QStringLiteral("box-ok-cancel"), [&] { pPrescriptionController->DeletePrescription(1); });
    ShootModal(camera, QStringLiteral("box-error"), [&] {
        window.pFlatButtonNewSubjectClick(nullptr);
        window.pFlatButtonSaveSubjectClick(nullptr);
    });
    ShootModal(camera, QStringLiteral("box-yes-no"), [&] { window.pFlatButtonColorsDefaultClick(nullptr); });
    ShootModal(camera, QStringLiteral("colour-dialog"),
               [&] { window.OnZoneColorPanelClick(window.pFlatPanelColorZone[0]); });
    ShootModal(camera, QStringLiteral("picture-dialog"), [&] { window.pFlatButtonChangeLogoClick(nullptr); });
    ShootModal(camera, QStringLiteral("printer-dialog"), [&] { window.ConfigurePrinterClick(nullptr); });
    ShootModal(camera, QStringLiteral("input-box"), [&] {
        TpFrmLibraries libraries;
        libraries.pFlatButtonNewClick(nullptr);
    });
    ShootModal(
        camera, QStringLiteral("drop-question"), [&] { DropOnto(window, EncodeDate(2024, 3, 4)); }, true);
}

void UseDarkPalette(QApplication& app)
{
    // The style goes first because changing it can reset the palette, and it is Fusion because
    // that style paints from the palette where native ones may ignore it.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    dark.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    app.setPalette(dark);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tour_shots OUTPUT_FOLDER\n");
        return 2;
    }
    // Goes before the application object, so that what it looks up in the home folder does not
    // come from the user's own.
    TestEnvironment::IsolateFromUser();
    TApplication app(argc, argv);
    // TOUR_DARK=1 photographs under a dark desktop palette.
    if (qEnvironmentVariableIntValue("TOUR_DARK") == 1)
        UseDarkPalette(app);
    Application->SetTitle(QStringLiteral("Vymex Rorurododozor"));
    QCoreApplication::setApplicationVersion(ProgramVersion());
    const QString database = TestEnvironment::Home() + QStringLiteral("/database");
    InstallDatabase(database);
    // The installed folder has to stand behind the alias before anything opens a table through it.
    EngineAliases::AddAlias(DatabaseAlias, database);
    {
        // The inner block destroys the data module before RemoveHome deletes the folder its tables
        // are in.
        TpDataModule dataModule;
        pDataModule = &dataModule;
        Application->OnException = ApplicationException;
        WindowTour::StoreSamplePrescription();
        QDir().mkpath(QString::fromLocal8Bit(argv[1]));
        Camera camera(QString::fromLocal8Bit(argv[1]));
        for (int language : {0, 1}) {
            // A new window for each language, so the second pass does not start with the page and
            // size the first one left.
            TpMainFormPeriodization window;
            window.move(0, 0);
            window.show();
            WindowTour::SwitchLanguage(window, language);
            camera.SetPass(language, QString());
            ShootLanguage(window, camera);
            // The pages of an enlarged window, as far as the screen takes it.
            window.resize(window.screen()->availableSize());
            // Gives names such as en-large-planner.png, so the pictures at the default size are
            // not overwritten. The dialogs are not repeated at this size.
            camera.SetPass(language, QStringLiteral("large-"));
            for (const WindowTour::TPageStop& stop : WindowTour::PageStops()) {
                stop.show(window);
                camera.Shoot(window, stop.name);
            }
            window.hide();
        }
        // Cleared while the module still exists, so the global does not point at a destroyed one.
        pDataModule = nullptr;
    }
    TestEnvironment::RemoveHome();
    return 0;
}
