#pragma once

#include "platform/engine/DataSet.h"
#include "platform/ui/ControlBase.h"

#include <QIcon>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTreeWidget>

#include <functional>

// A node of the data-aware tree: the text of its row and one integer of the handler's.
class TTreeNode : public QTreeWidgetItem {
public:
    TTreeNode() = default;

    int Data = 0;
    int ImageIndex = -1;
    int SelectedIndex = -1;

    QString Text() const { return text(0); }
    // 0 for a top-level node.
    int Level() const;
    bool HasChildren() const { return childCount() > 0; }
    TTreeNode* Parent() const { return static_cast<TTreeNode*>(parent()); }
    int Count() const { return childCount(); }
    TTreeNode* Item(int index) const { return static_cast<TTreeNode*>(child(index)); }
};

// A tree bound to a dataset: one node per row, hung below the row whose key field equals
// its parent field; rows whose parent field holds RootValue (or names no row) are top-level.
// The tree is filled again whenever the dataset opens or its rows change, and emptied when
// it closes. Pressing and moving on a node starts a drag whose source is the tree. A node
// whose text the tree's width cuts shows it whole as its tooltip; elsewhere the tree's
// own hint shows.
class TvgDBTreeView : public TControlEvents<QTreeWidget> {
    Q_OBJECT

public:
    // Raised once per row while the dataset stands on that row; the handler sets Node->Data.
    using TCreateNodeEvent = std::function<void(QObject* Sender, TTreeNode* Node, TDataSet* DataSet)>;
    // Raised once per node after the tree is filled; the handler sets the image indexes.
    using TNodeEvent = std::function<void(QObject* Sender, TTreeNode* Node)>;

    explicit TvgDBTreeView(QWidget* parent = nullptr);
    ~TvgDBTreeView() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    QString KeyField;
    QString ParentField;
    QString TextField;
    QString RootValue = QStringLiteral("0");
    QList<QIcon> Images;

    int Count() const { return topLevelItemCount(); }
    TTreeNode* Items(int index) const { return static_cast<TTreeNode*>(topLevelItem(index)); }
    TTreeNode* Selected() const { return static_cast<TTreeNode*>(currentItem()); }
    void SetSelected(TTreeNode* node) { setCurrentItem(node); }
    // Fills the tree from the dataset's rows now.
    void Rebuild();
    // The width the tree needs to show every node's text whole, expanded or not, beside a
    // vertical scroll bar.
    int WholeTextsWidth() const;

    TCreateNodeEvent OnCreateNode;
    TNodeEvent OnGetImageIndex;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnStartDrag;

    // The format of the dragged node's Data in a drag's data.
    static const char* const DragFormat;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    bool viewportEvent(QEvent* event) override;

private:
    void Disconnect();
    void ApplyImages(TTreeNode& node);
    bool IsCut(const QModelIndex& index) const;

    QPointer<TDataSet> dataSet_;
    QList<QMetaObject::Connection> connections_;
    bool filling_ = false;
};
