/*
 * Shows the rows of a data set as a tree, linked by key and parent fields, and rebuilds it whole
 * whenever the data set opens, closes or changes. Rebuild works in three passes: it reads the rows
 * into loose nodes, hangs them below their parents, then sets their icons. The handlers attached
 * to the tree can adjust nodes along the way. Dragging and tooltips work on the finished nodes.
 */
#include "platform/ui/DBTreeView.h"

#include <QDrag>
#include <QHash>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>
#include <QTreeWidgetItemIterator>

#include <algorithm>

const char* const TvgDBTreeView::DragFormat = "application/x-vymex-tree-node";

int TTreeNode::Level() const
{
    int level = 0;
    for (const QTreeWidgetItem* above = parent(); above != nullptr; above = above->parent())
        ++level;
    return level;
}

TvgDBTreeView::TvgDBTreeView(QWidget* parent) : TControlEvents(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(19);
    setFrameShape(QFrame::NoFrame);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

TvgDBTreeView::~TvgDBTreeView() { Disconnect(); }

void TvgDBTreeView::Disconnect()
{
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
    connections_.clear();
}

void TvgDBTreeView::SetDataSet(TDataSet* dataSet)
{
    // The old connections go first, or the previous data set would go on triggering rebuilds. A
    // null data set leaves the tree empty.
    Disconnect();
    dataSet_ = dataSet;
    if (dataSet_) {
        connections_ << connect(dataSet_, &TDataSet::AfterOpen, this, &TvgDBTreeView::Rebuild)
                     << connect(dataSet_, &TDataSet::AfterClose, this, &TvgDBTreeView::Rebuild)
                     << connect(dataSet_, &TDataSet::DataChanged, this, &TvgDBTreeView::Rebuild);
    }
    Rebuild();
}

void TvgDBTreeView::Rebuild()
{
    // A change signal raised during the walk below ends here, before clear, instead of starting a
    // second walk over the same data set.
    if (filling_)
        return;
    clear();
    if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty())
        return;
    filling_ = true;
    struct Row {
        TTreeNode* node;
        QString key;
        QString parent;
    };
    QList<Row> rows;
    // The walk moves the current record, so its number is kept and restored on both the normal and
    // the exception path.
    const int saved = dataSet_->RecNo();
    try {
        for (dataSet_->First(); !dataSet_->Eof(); dataSet_->Next()) {
            auto* node = new TTreeNode;
            node->setText(0, dataSet_->FieldByName(TextField)->AsString());
            rows << Row{node, dataSet_->FieldByName(KeyField)->AsString(),
                        dataSet_->FieldByName(ParentField)->AsString()};
            if (OnCreateNode)
                OnCreateNode(this, node, dataSet_);
        }
    } catch (...) {
        // These nodes do not belong to the tree yet, so nothing else would delete them.
        for (const Row& row : rows)
            delete row.node;
        dataSet_->SetRecNo(saved);
        filling_ = false;
        throw;
    }
    dataSet_->SetRecNo(saved);
    filling_ = false;

    // Linking waits until all rows are read, so a child may come before its parent. With duplicate
    // keys the last row takes the children.
    QHash<QString, TTreeNode*> byKey;
    for (const Row& row : rows)
        byKey.insert(row.key, row.node);
    for (const Row& row : rows) {
        TTreeNode* above = row.parent == RootValue ? nullptr : byKey.value(row.parent);
        // A row cannot hang below itself or below its own descendants.
        for (QTreeWidgetItem* up = above; up != nullptr; up = up->parent())
            if (up == row.node)
                above = nullptr;
        // A row with an unknown parent goes to the top level. If A names B and B names A, A is
        // hung below B first; B then finds itself above A and becomes a top-level node.
        if (above && above != row.node)
            above->addChild(row.node);
        else
            addTopLevelItem(row.node);
    }
    // Runs after linking so that OnGetImageIndex sees each node at its final level, which
    // OnCreateNode cannot.
    for (const Row& row : rows)
        ApplyImages(*row.node);
}

void TvgDBTreeView::ApplyImages(TTreeNode& node)
{
    if (OnGetImageIndex)
        OnGetImageIndex(this, &node);
    QIcon icon = Images.value(node.ImageIndex);
    const QIcon selected = Images.value(node.SelectedIndex);
    // Adds the second icon's pixmaps for the selected state only; without one, the normal icon
    // serves both states.
    if (!selected.isNull())
        for (const QSize& size : selected.availableSizes())
            icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    node.setIcon(0, icon);
}

void TvgDBTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (OnDblClick)
        RunGuarded(this, [this] { OnDblClick(this); });
}

void TvgDBTreeView::startDrag(Qt::DropActions supportedActions)
{
    TTreeNode* node = Selected();
    if (!node)
        return;
    // RunGuarded may swallow what OnStartDrag raises, so the flag turns true only after the
    // handler has returned; a handler that raises thus cancels the drag.
    bool started = true;
    if (OnStartDrag) {
        started = false;
        RunGuarded(this, [&] {
            OnStartDrag(this);
            started = true;
        });
    }
    if (!started)
        return;
    auto* data = new QMimeData;
    // The payload is the node's Data as decimal text: 42 travels as "42".
    data->setData(DragFormat, QByteArray::number(node->Data));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(supportedActions | Qt::CopyAction, Qt::CopyAction);
}

bool TvgDBTreeView::IsCut(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Compares the width the delegate wants with the width the item has on screen.
    return itemDelegateForIndex(index)->sizeHint(option, index).width() > visualRect(index).width();
}

int TvgDBTreeView::WholeTextsWidth() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int widest = 0;
    // Visits collapsed nodes too, so the width still suffices once they are expanded.
    for (QTreeWidgetItemIterator node(const_cast<TvgDBTreeView*>(this)); *node != nullptr; ++node) {
        // A decorated root takes one indentation step itself: a node at level 2 then has depth 3,
        // or 57 pixels at an indentation of 19.
        int depth = rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* parent = (*node)->parent(); parent != nullptr; parent = parent->parent())
            ++depth;
        const QModelIndex index = indexFromItem(*node);
        widest = std::max(widest, depth * indentation() + itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    // Leaves room for a vertical scroll bar whether or not one is showing.
    return widest + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

bool TvgDBTreeView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        // Only a cut text gets its full wording as a tip; other items keep the standard tooltip
        // handling.
        if (index.isValid() && IsCut(index)) {
            QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), visualRect(index));
            return true;
        }
    }
    return QTreeWidget::viewportEvent(event);
}
