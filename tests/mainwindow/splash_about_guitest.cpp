// The splash window during start-up and the about window of "?".
#include "mainwindow/frm_about.h"
#include "mainwindow/frm_splash.h"
#include "mainwindow/mdi_automat.h"

#include "core/program.h"
#include "test_program.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Both the splash and the about tests compare against this one string, so both windows must format
// the three version numbers the same way, with dots between them after the "Verze: " prefix.
const QString kVersion = QStringLiteral("Verze: %1.%2.%3")
                             .arg(QRV3_VERSION_MAJOR)
                             .arg(QRV3_VERSION_MINOR)
                             .arg(QRV3_VERSION_PATCH);

TEST(Splash, ShowsTitleVersionAndItsStatusLineOnTop) {
    TestProgram p;
    MDIautomat window;
    frmSplash* splash = window.showSplash();
    EXPECT_EQ(splash->lblProductName->text(), QStringLiteral("QRV3-SK"));
    EXPECT_EQ(splash->lblVersion->text(), kVersion);
    EXPECT_EQ(splash->lblComments->text(), QString());
    EXPECT_EQ(splash->lblCompany->text(), frmSplash::companyLine());
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A single-shot 3000 ms timer that is already running once the splash is shown means the
    // splash closes by itself after three seconds unless something closes it first.
    EXPECT_EQ(splash->Timer1->interval(), 3000);
    EXPECT_TRUE(splash->Timer1->isActive());
    EXPECT_TRUE(splash->Timer1->isSingleShot());

    splash->lblCompany->setText(QStringLiteral("Detekce detektoru, čekejte prosím."));
    EXPECT_EQ(splash->lblCompany->text(), QStringLiteral("Detekce detektoru, čekejte prosím."));
    // Resizing to the same size must not restore the company line over the status text that was
    // set.
    splash->resize(splash->width(), splash->height());  // no change of size: the text stays
    EXPECT_EQ(splash->lblCompany->text(), QStringLiteral("Detekce detektoru, čekejte prosím."));
}

TEST(Splash, ClosesByItsTimerByAClickOrWhenAsked) {
    const struct {
        const char* name;
        std::function<void(MDIautomat&, frmSplash&)> close;
    } cases[] = {
        {"timer", [](MDIautomat&, frmSplash& s) { s.Timer1->setInterval(1); }},
        {"click", [](MDIautomat&, frmSplash& s) { QTest::mouseClick(&s, Qt::LeftButton); }},
        {"asked", [](MDIautomat& w, frmSplash&) { w.closeSplash(); }},
    };
    for (const auto& c : cases) {
        TestProgram p;
        MDIautomat window;
        // The QPointer turns null once the frmSplash is destroyed, so release is seen without
        // touching a freed object.
        QPointer<frmSplash> splash = window.showSplash();
        // The timer case only shortens the running single-shot timer; it then fires while qWaitFor
        // processes events.
        c.close(window, *splash);
        // Under a loaded machine the 1 ms timer may take a while to come round.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Sending the posted DeferredDelete events explicitly deletes an object scheduled
                // with deleteLater, which the event processing inside qWaitFor alone may not do.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return splash.isNull();
            },
            2000));
        EXPECT_EQ(splash, nullptr) << c.name << ": released";
        EXPECT_EQ(window.splash(), nullptr) << c.name;
        // Neither a second closeSplash on the window nor one through the program's requests may
        // bring back a splash.
        window.closeSplash();  // closing it again changes nothing
        p->requests.closeSplash();
        EXPECT_EQ(window.splash(), nullptr) << c.name;
    }
}

TEST(About, ShowsTitleVersionAndOpensTheMailProgram) {
    TestProgram p;
    MDIautomat window;
    window.men4_Click();
    // about() is null until men4_Click has opened the window, so the test stops there instead of
    // dereferencing it.
    frmAbout* about = window.about();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("O programu  QRV3-SK"));
    EXPECT_EQ(about->lblTitle->text(), QStringLiteral("QRV3-SK"));
    EXPECT_EQ(about->lblVersion->text(), kVersion);
    EXPECT_FALSE(about->picIcon->pixmap().isNull());
    EXPECT_TRUE(about->lblDisclaimer->text().contains(QStringLiteral("chránený")));
    EXPECT_EQ(about->MyButton2->Text(), QStringLiteral("&Ok"));
    EXPECT_EQ(about->Label1->text(), frmAbout::supportAddress());

    QTest::mouseClick(about->Label1, Qt::LeftButton);
    // The test program's desktop records each URL it is asked to open instead of starting a mail
    // program, so exactly one mailto URL is expected.
    ASSERT_EQ(p.desktop.openedUrls.size(), 1u);
    EXPECT_EQ(p.desktop.openedUrls[0].toString(),
              QStringLiteral("mailto:") + frmAbout::supportAddress());
}

}  // namespace
