/*
 * Builds a side bar of stacked groups, each a header button with a client area under it, and a
 * caption line painted on a gradient. The bar holds the groups in a list and the index of the open
 * one; a header click and a call from code both go through SetActiveGroup, which asks OnChanging,
 * stores the index, redraws the open state and reports OnChange. Groups reach back to the bar for
 * their own index, so they depend on the bar that made them.
 */
#include "platform/ui/OutBar.h"

#include "platform/ui/Application.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
const char* const HeaderSheet =
    "QPushButton { border: 1px solid #8a867c; border-top-color: #f6f2ec; background:"
    " qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f3eee6, stop:1 #d7d7c8);"
    " padding: 4px; font-weight: bold; color: #23415e; }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 #ffffff, stop:1 #e3ddd2); }"
    "QPushButton:checked { color: #ffffff; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 #5c86ad, stop:1 #336699); }"
    "QPushButton:disabled { color: #a09c92; }";
}  // namespace

// The header is a child of the bar, not of the group, so it stays visible while the group itself
// is hidden. Both gradient ends start as the palette's base colour, which paints a plain area
// until SetGradient is called.
TDCOutBarGroup::TDCOutBarGroup(TDCOutBar& bar, const QString& caption)
    : QWidget(&bar), bar_(bar), header_(new QPushButton(caption, &bar)), layout_(new QVBoxLayout(this)),
      top_(palette().color(QPalette::Base)), bottom_(top_), font_(palette().color(QPalette::Text))
{
    header_->setCheckable(true);
    header_->setFocusPolicy(Qt::NoFocus);
    header_->setStyleSheet(HeaderSheet);
    layout_->setContentsMargins(0, 0, 0, 0);
    // A checkable button flips its own state before clicked arrives. The last line sets it back
    // from the bar's real state: without it, a click on the open group or a refused change would
    // leave the wrong header pressed.
    connect(header_, &QPushButton::clicked, this, [this] {
        RunGuarded(&bar_, [this] { bar_.SetActiveGroup(Index()); });
        header_->setChecked(bar_.ActiveGroup() == Index());
    });
}

int TDCOutBarGroup::Index() const { return bar_.IndexOf(this); }

// Enabled() reads the header, so the header carries the state that SetActiveGroup checks.
// Disabling the open group does not close it.
void TDCOutBarGroup::SetEnabled(bool enabled)
{
    header_->setEnabled(enabled);
    setEnabled(enabled);
}

void TDCOutBarGroup::SetGradient(TColor top, TColor bottom)
{
    top_ = ColorToQColor(top);
    bottom_ = ColorToQColor(bottom);
    update();
}

void TDCOutBarGroup::SetFontColor(TColor color)
{
    font_ = ColorToQColor(color);
    if (control_) {
        QPalette shade = control_->palette();
        shade.setColor(QPalette::Text, font_);
        control_->setPalette(shade);
    }
}

// Expects a control that is not null and not the one already held. The old one goes through
// deleteLater, so it lives until the event loop runs again. Changing a widget's parent hides it,
// hence the show() at the end.
void TDCOutBarGroup::SetControl(QWidget* control)
{
    if (control_)
        control_->deleteLater();
    control_ = control;
    control_->setParent(this);
    layout_->addWidget(control_);
    control_->show();
}

// A list view already in place is returned as it is; a control of another type is replaced and
// deleted.
QListWidget* TDCOutBarGroup::ListView()
{
    if (auto* list = qobject_cast<QListWidget*>(control_))
        return list;
    auto* list = new QListWidget;
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setIconSize(QSize(32, 32));
    list->setMovement(QListView::Static);
    list->setWrapping(false);
    list->setFrameShape(QFrame::NoFrame);
    // The viewport and the sheet leave the background unpainted so that the group's gradient shows
    // through.
    list->viewport()->setAutoFillBackground(false);
    list->setStyleSheet("QListWidget { background: transparent; }");
    SetControl(list);
    // The new list starts with its own palette, so the stored text colour is applied to it now.
    SetFontColor(QColorToColor(font_));
    return list;
}

void TDCOutBarGroup::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, top_);
    gradient.setColorAt(1, bottom_);
    painter.fillRect(rect(), gradient);
    QWidget::paintEvent(event);
}

TDCOutBar::TDCOutBar(QWidget* parent) : QFrame(parent), layout_(new QVBoxLayout(this))
{
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    layout_->setContentsMargins(1, 1, 1, 1);
    layout_->setSpacing(0);
}

// Only the client gets a stretch factor and hidden clients take no room, so the open one fills
// what the headers leave. The first group opens without raising OnChanging or OnChange.
TDCOutBarGroup* TDCOutBar::AddGroup(const QString& caption)
{
    auto* group = new TDCOutBarGroup(*this, caption);
    groups_ << group;
    layout_->addWidget(group->Header());
    layout_->addWidget(group, 1);
    if (active_ < 0)
        active_ = 0;
    ShowActive();
    return group;
}

int TDCOutBar::IndexOf(const TDCOutBarGroup* group) const
{
    return static_cast<int>(groups_.indexOf(const_cast<TDCOutBarGroup*>(group)));
}

void TDCOutBar::SetActiveGroup(int index)
{
    if (index < 0 || index >= GroupCount() || index == active_ || !groups_[index]->Enabled())
        return;
    // The old group is still the active one while OnChanging runs; without a handler the change is
    // allowed.
    bool allow = true;
    if (OnChanging)
        OnChanging(this, groups_[index], allow);
    if (!allow)
        return;
    active_ = index;
    ShowActive();
    if (OnChange)
        OnChange(this);
}

// setChecked does not emit clicked, so this cannot start another change of group.
void TDCOutBar::ShowActive()
{
    for (int i = 0; i < GroupCount(); ++i) {
        groups_[i]->setVisible(i == active_);
        groups_[i]->Header()->setChecked(i == active_);
    }
}

TDCOutHeader::TDCOutHeader(QWidget* parent, const QString& caption) : QLabel(caption, parent)
{
    setFixedHeight(22);
    setIndent(8);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void TDCOutHeader::SetGradient(TColor left, TColor right)
{
    left_ = ColorToQColor(left);
    right_ = ColorToQColor(right);
    update();
}

void TDCOutHeader::SetFontColor(TColor color)
{
    font_ = ColorToQColor(color);
    update();
}

// QLabel's own painting is left out, so the caption is drawn here, over the gradient and starting
// at the indent.
void TDCOutHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, left_);
    gradient.setColorAt(1, right_);
    painter.fillRect(rect(), gradient);
    painter.setPen(font_);
    painter.drawText(rect().adjusted(indent(), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}
