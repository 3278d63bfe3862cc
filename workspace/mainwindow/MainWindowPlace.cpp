// Where the window and its side bar were left, kept per user in the settings.
#include "workspace/mainwindow/Main.h"

#include "platform/registry/Registry.h"
#include "platform/ui/DBTreeView.h"

#include <QByteArray>
#include <QSplitter>

#include <algorithm>

namespace {

const QString WindowKey = QStringLiteral("\\Software\\Talvoran\\Vymex\\Rorurododozor\\Window");
const QString GeometryValue = QStringLiteral("Geometry");
const QString SideBarValue = QStringLiteral("SideBarWidth");
constexpr int DesignedSideBarWidth = 135;
// The pages are laid out for what the designed window leaves them.
constexpr int DesignedCentreWidth = 792 - DesignedSideBarWidth;

}  // namespace

void TpMainFormPeriodization::RestoreWindowPlace()
{
    TRegistry registry;
    if (!registry.OpenKey(WindowKey, false))
        return;
    if (registry.ValueExists(GeometryValue))
        restoreGeometry(QByteArray::fromBase64(registry.ReadString(GeometryValue).toLatin1()));
    if (registry.ValueExists(SideBarValue))
        sideBarWidth_ = registry.ReadInteger(SideBarValue);
    FitSideBar();
}

void TpMainFormPeriodization::SaveWindowPlace()
{
    TRegistry registry;
    if (!registry.OpenKey(WindowKey, true))
        return;
    registry.WriteString(GeometryValue, QString::fromLatin1(saveGeometry().toBase64()));
    registry.WriteInteger(SideBarValue, sideBarWidth_);
}

// The side bar shows the active tree's names whole, taking up to a third of the window for
// them while the pages keep their designed width; a user who widened it keeps that width.
void TpMainFormPeriodization::FitSideBar()
{
    int needed = DesignedSideBarWidth;
    for (const TvgDBTreeView* tree :
         {pDBTreeViewWorkouts, pDBTreeViewMicrocycles, pDBTreeViewMesocycles, pDBTreeViewMacrocycles})
        needed = std::max(needed, tree->WholeTextsWidth());
    const int fitted = std::min({needed, width() / 3, width() - DesignedCentreWidth});
    const int wanted = std::max({fitted, sideBarWidth_, DesignedSideBarWidth});
    const QList<int> sizes = Splitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (sizes.value(0) < wanted && total > wanted)
        Splitter1->setSizes({wanted, total - wanted});
}

void TpMainFormPeriodization::Splitter1Moved(int position) { sideBarWidth_ = position; }
