#include "workspace/dialogs/FrmSplash.h"

#include "platform/ui/Colors.h"
#include "workspace/support/Artwork.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TpFrmSplash* pFrmSplash = nullptr;

TpFrmSplash::TpFrmSplash(QWidget* owner) : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("pFrmSplash"));
    setWindowTitle(QStringLiteral("pFrmSplash"));
    setFixedSize(555, 213);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(Artwork::SplashBackground(size()));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(9, 173, 539, 36);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    SetFixedBackground(white, QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Image2 = new QLabel(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(Panel1->rect());
    Image2->setPixmap(Artwork::SplashStrip(Panel1->size()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.center() - rect().center());
}

void TpFrmSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// No background of its own: only the pictures paint.
void TpFrmSplash::FormShow()
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}
