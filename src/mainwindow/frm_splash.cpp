/*
 * Builds the splash frame and the version string that the about dialog also shows. The frame
 * paints a picture scaled to its fixed size under the labels. It closes itself when its timer
 * fires or on a mouse press, and it deletes itself whenever it closes.
 */
#include "mainwindow/frm_splash.h"

#include "dialogs/dialog_placement.h"
#include "mainwindow/pictures.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kWidthTwips = 3810;
constexpr int kHeightTwips = 4575;

}  // namespace

QString versionText() {
    // The three parts are compile-time macros, so the text is fixed when the program is built.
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
    // Any close, whether from the timer, a click or another caller, also deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedSize(DesignedSize(*this, kWidthTwips, kHeightTwips));

    lblProductName = new QLabel(applicationTitle(), this);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    lblProductName->setFont(DesignFont(QStringLiteral("Times New Roman"), 27.75, true));
    lblProductName->setStyleSheet(QStringLiteral("color: #ff8000;"));
    lblVersion = new QLabel(versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    lblCompany = new QLabel(this);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblCompany->setFont(DesignFont(QStringLiteral("Arial"), 8.25));
    lblCompany->setWordWrap(true);
    lblComments = new QLabel(this);
    lblComments->setObjectName(QStringLiteral("lblComments"));
    lblComments->setFont(DesignFont(QStringLiteral("Arial"), 8.25));
    for (QLabel* label : {lblProductName, lblVersion, lblCompany, lblComments}) {
        label->setAlignment(Qt::AlignCenter);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(12);
    layout->addWidget(lblProductName);
    layout->addWidget(lblVersion);
    // The stretch keeps the title and version at the top and the two small lines at the bottom.
    layout->addStretch(1);
    layout->addWidget(lblCompany);
    layout->addWidget(lblComments);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kShowMs);
    // Timer1 fires only once, and the close it triggers also deletes the window.
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
    Timer1->start();

    PlaceOnScreen(*this, CentrePlacement);
}

void frmSplash::mousePressEvent(QMouseEvent*) {
    close();
}

void frmSplash::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Every resize puts the fixed line back, replacing any status text that was set into
    // lblCompany before it.
    lblCompany->setText(companyLine());
}

void frmSplash::paintEvent(QPaintEvent* event) {
    {
        // The painter is scoped so it ends before QFrame draws the raised border over the picture.
        QPainter p(this);
        p.drawPixmap(rect(), splashPicture(size()));
    }
    QFrame::paintEvent(event);
}
