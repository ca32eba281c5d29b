#include "mainwindow/frm_splash.h"

#include "mainwindow/pictures.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kWidthTwips = 3810;
constexpr int kHeightTwips = 4575;

int twipsToPixels(int twips, int dpi) {
    return twips * dpi / 1440;
}

QFont designFont(const char* family, double points, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace

QString versionText() {
    return QStringLiteral("Verze: %1.%2.%3")
        .arg(QRV3_VERSION_MAJOR)
        .arg(QRV3_VERSION_MINOR)
        .arg(QRV3_VERSION_PATCH);
}

QString frmSplash::companyLine() {
    return QStringLiteral("Automat na meranie vzoriek ALFA / BETA");
}

frmSplash::frmSplash(QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedSize(twipsToPixels(kWidthTwips, logicalDpiX()),
                 twipsToPixels(kHeightTwips, logicalDpiY()));

    lblProductName = new QLabel(applicationTitle(), this);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    lblProductName->setFont(designFont("Times New Roman", 27.75, true));
    lblProductName->setStyleSheet(QStringLiteral("color: #ff8000;"));
    lblVersion = new QLabel(versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(designFont("MS Sans Serif", 8.25, true));
    lblCompany = new QLabel(this);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblCompany->setFont(designFont("Arial", 8.25, false));
    lblCompany->setWordWrap(true);
    lblComments = new QLabel(this);
    lblComments->setObjectName(QStringLiteral("lblComments"));
    lblComments->setFont(designFont("Arial", 8.25, false));
    for (QLabel* label : {lblProductName, lblVersion, lblCompany, lblComments}) {
        label->setAlignment(Qt::AlignCenter);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(12);
    layout->addWidget(lblProductName);
    layout->addWidget(lblVersion);
    layout->addStretch(1);
    layout->addWidget(lblCompany);
    layout->addWidget(lblComments);

    if (const QScreen* s = screen()) {
        move(s->availableGeometry().center() - rect().center());
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kShowMs);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
    Timer1->start();
}

void frmSplash::mousePressEvent(QMouseEvent*) {
    close();
}

void frmSplash::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    lblCompany->setText(companyLine());
}

void frmSplash::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.drawPixmap(rect(), splashPicture(size()));
    }
    QFrame::paintEvent(event);
}
