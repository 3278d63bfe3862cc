/*
 * Shows a small tool window with an animation while a long operation runs on the calling thread.
 * RunWithProgressWindow makes the window, publishes it in pFormProgress, runs the operation and
 * leaves the clean-up to scope guards.
 */
#include "workspace/dialogs/FrmProgress.h"

#include "model/DataModule.h"
#include "platform/translator/Translator.h"
#include "platform/ui/Animate.h"
#include "platform/ui/Cursor.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

TpFormProgress* pFormProgress = nullptr;

namespace {
// Uses the window's present size, so the size must be set before the call.
void CentreOnScreen(QWidget& window)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
}
}  // namespace

TpFormProgress::TpFormProgress(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("pFormProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    setFixedSize(272, 61);
    Animate = new TAnimate(this);
    Animate->setObjectName(QStringLiteral("Animate"));
    Animate->SetCommonAVI(TAnimate::aviCopyFiles);
    Animate->SetStopFrame(31);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Animate);
    CentreOnScreen(*this);
    if (pDataModule != nullptr) {
        IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
        IvTranslator1->AddForm(this);
    }
}

void RunWithProgressWindow(const QString& caption, const std::function<void()>& operation)
{
    const auto window = std::make_unique<TpFormProgress>();
    pFormProgress = window.get();
    // Guards run in reverse order of declaration: the window closes, the cursor guard ends, this
    // pointer is cleared, and last the window is deleted. The global therefore never outlives the
    // window it points to.
    const auto release = qScopeGuard([] { pFormProgress = nullptr; });
    window->setWindowTitle(Translate(caption));
    window->show();
    const TCursorGuard hourglass(crHourGlass);
    window->Animate->SetActive(true);
    const auto closeWindow = qScopeGuard([&window] { window->close(); });
    operation();
}
