#pragma once

#include "platform/ui/ControlEvents.h"

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

class TDCOutBar;

// A group of the side bar: a header button and a client area that holds one control (a
// list view or a tree) filling it.
class TDCOutBarGroup : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    TDCOutBarGroup(TDCOutBar& bar, const QString& caption);

    QString Caption() const { return header_->text(); }
    void SetCaption(const QString& caption) { header_->setText(caption); }
    int Index() const;
    // A disabled group cannot become the active group.
    bool Enabled() const { return header_->isEnabled(); }
    void SetEnabled(bool enabled);
    // The client's vertical gradient and text colour.
    void SetGradient(TColor top, TColor bottom);
    void SetFontColor(TColor color);

    // Puts the control into the group, filling it; the group becomes its parent.
    void SetControl(QWidget* control);
    QWidget* Control() const { return control_; }
    // A list view of large icons, made the group's control on first use.
    QListWidget* ListView();

    QPushButton* Header() const { return header_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TDCOutBar& bar_;
    QPushButton* header_;
    QVBoxLayout* layout_;
    QWidget* control_ = nullptr;
    QColor top_;
    QColor bottom_;
    QColor font_;
};

// The side bar: groups in index order, one active group open between the headers. The
// active group changes by the user's click on a header or by code; either way OnChanging
// comes first with the group about to become active, and its handler may refuse.
class TDCOutBar : public QFrame {
    Q_OBJECT

public:
    using TGroupChangingEvent = std::function<void(QObject* Sender, TDCOutBarGroup* NewGroup, bool& AllowChange)>;

    explicit TDCOutBar(QWidget* parent = nullptr);

    TDCOutBarGroup* AddGroup(const QString& caption);
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    TDCOutBarGroup* Groups(int index) const { return groups_.value(index); }
    int IndexOf(const TDCOutBarGroup* group) const;

    int ActiveGroup() const { return active_; }
    // Nothing happens for an index outside the groups, a disabled group or the active one.
    void SetActiveGroup(int index);

    TGroupChangingEvent OnChanging;
    TNotifyEvent OnChange;

private:
    void ShowActive();

    QVBoxLayout* layout_;
    QList<TDCOutBarGroup*> groups_;
    int active_ = -1;
};

// The header line above the pages: a caption on a horizontal gradient.
class TDCOutHeader : public QLabel {
    Q_OBJECT

public:
    explicit TDCOutHeader(QWidget* parent = nullptr, const QString& caption = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    void SetGradient(TColor left, TColor right);
    void SetFontColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor left_ = QColor(51, 102, 153);
    QColor right_ = QColor(143, 183, 207);
    QColor font_ = Qt::white;
};
