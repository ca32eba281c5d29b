/*
 * Builds the about dialog: labels in a grid around the title and version, a banner at its designed
 * size, an etched rule, the legal warning and an Ok key that closes the dialog. The dialog filters
 * its own support-address label, turning a left click into a mailto link for the desktop service.
 * supportAddress is static and reads the environment again on each call, so the label text and the
 * link come from the same lookup. The twip measures set the least size, and the fixed-size layout
 * grows around the texts.
 */
#include "mainwindow/frm_about.h"

#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"
#include "mainwindow/frm_splash.h"
#include "mainwindow/pictures.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QUrl>

namespace {

// Design measures in twips (1440 to the inch), which DesignedSize converts for this dialog.
constexpr int kWidthTwips = 5730;
constexpr int kHeightTwips = 3690;
constexpr int kBannerWidthTwips = 3150;
constexpr int kBannerHeightTwips = 870;

}  // namespace

// The laboratory's support address comes from its installation ($QRV3_SUPPORT_MAIL); the
// default lies in a reserved domain, so no mail goes to a stranger by mistake.
QString frmAbout::supportAddress() {
    // An unset variable and an empty one both give the default; any other value is read as UTF-8.
    const QByteArray configured = qgetenv("QRV3_SUPPORT_MAIL");
    return configured.isEmpty() ? QStringLiteral("podpora@qrv3.example")
                                : QString::fromUtf8(configured);
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent, kToolWindowFlags) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("O programu  ") + applicationTitle());
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("frmAbout { background: white; }"));
    // The old window's size is the least; the texts decide the rest at this screen's fonts.
    setMinimumSize(DesignedSize(*this, kWidthTwips, kHeightTwips));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // Shows the icon of the window it was opened from, so the two pictures match; without a parent
    // it shows the program's own icon.
    const QIcon icon = parent != nullptr ? parent->window()->windowIcon() : programIcon();
    picIcon->setPixmap(icon.pixmap(32, 32));
    picIcon->setFixedSize(32, 32);

    lblTitle = new QLabel(applicationTitle(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(DesignFont(QStringLiteral("Arial"), 26.25));
    lblTitle->setStyleSheet(QStringLiteral("color: #0000ff;"));
    lblTitle->setAlignment(Qt::AlignCenter);

    lblVersion = new QLabel(versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    lblVersion->setAlignment(Qt::AlignCenter);

    lblDescription = new QLabel(
        QStringLiteral("Riadenie automatu QRV3 a vyhodnotenie meraní aktivity ALFA a BETA."), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    lblDescription->setWordWrap(true);

    Label1 = new QLabel(supportAddress(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: #0000c0;"));
    Label1->setCursor(Qt::PointingHandCursor);
    // This dialog's eventFilter watches the label, and that is what makes it act as a link.
    Label1->installEventFilter(this);

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    // The banner picture is asked for at the same size the label is fixed to, so the picture fills
    // the label exactly.
    const QSize banner = DesignedSize(*this, kBannerWidthTwips, kBannerHeightTwips);
    Picture2->setFixedSize(banner);
    Picture2->setPixmap(aboutBanner(banner));

    // A white line over a grey one, as an etched rule.
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Line1->setLineWidth(1);
    Line1->setMidLineWidth(0);
    Line1->setStyleSheet(QStringLiteral(
        "QFrame { border-top: 1px solid #808080; border-bottom: 2px solid white; }"));

    lblDisclaimer = new QLabel(
        QStringLiteral("Upozornenie: Tento program je chránený autorským zákonom. Neoprávnené "
                       "kopírovanie a šírenie programu alebo jeho časti je trestné."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setStyleSheet(QStringLiteral("color: #ff0000;"));
    lblDisclaimer->setWordWrap(true);

    MyButton2 = MakeOkKey(*this, QStringLiteral("MyButton2"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(picIcon, 0, 0, Qt::AlignTop);
    layout->addWidget(lblTitle, 0, 1);
    layout->addWidget(lblVersion, 1, 1);
    layout->addWidget(lblDescription, 2, 1);
    layout->addWidget(Label1, 3, 1);
    layout->addWidget(Picture2, 4, 1, Qt::AlignHCenter);
    // The rule and the warning span both columns, under the icon as well; the other widgets stay
    // in column 1 beside it.
    layout->addWidget(Line1, 5, 0, 1, 2);
    layout->addWidget(lblDisclaimer, 6, 0, 1, 2);
    layout->addWidget(MyButton2, 7, 1, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // At this point the layout has not yet been activated, so minimumWidth() is still the designed
    // width. Holding the word-wrapped warning at that width less twice the left margin keeps the
    // dialog at least that wide. For example, a 400-pixel width with 9-pixel margins gives the
    // warning 382 pixels.
    lblDisclaimer->setMinimumWidth(minimumWidth() - 2 * layout->contentsMargins().left());

    // Ok only closes the dialog; nothing is passed back to the window that opened it.
    connect(MyButton2, &MyButton::Click, this, &QWidget::close);

    PlaceOnScreen(*this, CentrePlacement);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on the address label counts; a press, or another button, goes on
    // to the base filter.
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The mail program's outcome is its own business.
        appDesktop().openUrl(QUrl(QStringLiteral("mailto:") + supportAddress()));
        // Returning true consumes the release, so the label never handles the click itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
