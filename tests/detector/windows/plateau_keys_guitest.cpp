#include "detector/windows/form4.h"
#include "detector/windows/napeti.h"
#include "detector/windows/print_chart.h"

#include "core/program.h"
#include "modal_driver.h"
#include "platform/dialogs.h"
#include "power/power_failure.h"
#include "service_code_variable.h"
#include "test_program.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QImage>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

class PlateauWindowKeys : public ::testing::Test {
protected:
    TestProgram t;
    void SetUp() override {
        t->config.DetectorType = 2;
        t->config.MethodId = 3;
        t->config.HvLimits.propAlfa5 = {500, 4500};
    }
    static QAction* key(napeti& w, const char* name) {
        for (QAction* k : w.Keys) {
            if (k->objectName() == QLatin1String(name)) {
                return k;
            }
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(PlateauWindowKeys, NineKeysInToolBarOrder) {
    napeti w;
    const char* keys[] = {"start", "stop", "novy",   "uloz", "nacti",
                          "tisk",  "anal", "nastav", "mini"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(w.Keys[i]->objectName(), QLatin1String(keys[i])) << i;
    }
    EXPECT_EQ(w.Keys[5]->text(), "Tlač");
    EXPECT_EQ(w.Keys[5]->toolTip(), "tisk grafu");
}

TEST_F(PlateauWindowKeys, KeysFollowTheLinkAndThePlateauRun) {
    napeti w;
    t->napeti.startKeyEnabled = false;
    t->napeti.stopKeyEnabled = true;
    w.followKeyStates();
    EXPECT_FALSE(key(w, "start")->isEnabled());
    EXPECT_TRUE(key(w, "anal")->isEnabled());

    t->plateau.PlateauRunActive = -1;
    t->napeti.startKeyEnabled = true;
    w.followKeyStates();
    EXPECT_FALSE(key(w, "start")->isEnabled());
    EXPECT_FALSE(key(w, "nacti")->isEnabled());
    EXPECT_TRUE(key(w, "stop")->isEnabled());

    // A start checking the detector owns the automat however the window came up.
    t->plateau.PlateauRunActive = 0;
    t->run.StartActive = true;
    w.followKeyStates();
    EXPECT_FALSE(key(w, "start")->isEnabled());
    EXPECT_TRUE(key(w, "nacti")->isEnabled());
    t->run.StartActive = false;
    w.followKeyStates();
    EXPECT_TRUE(key(w, "start")->isEnabled());
}

TEST_F(PlateauWindowKeys, APrintThatFailsIsToldInPanel1) {
    napeti w;
    t->requests.PrintPages = [](const PrintJob& job, const WindowRequests::PageDrawer& draw) {
        EXPECT_EQ(job.document, "graf");
        QPdfWriter pages(QStringLiteral("/nonexistent-folder/graf.pdf"));
        return draw(pages) ? PrintOutcome::Printed : PrintOutcome::Failed;
    };
    key(w, "tisk")->trigger();
    EXPECT_EQ(t->statusBar.text(1), "Graf nie je možné vytlačiť, tlačiareň nie je pripravená.");
}

TEST_F(PlateauWindowKeys, APrintedChartLeavesPanel1) {
    napeti w;
    const QString pdf = QDir(t.dataFolder()).filePath("graf.pdf");
    t->requests.PrintPages = [&](const PrintJob&, const WindowRequests::PageDrawer& draw) {
        QPdfWriter job(pdf);
        return draw(job) ? PrintOutcome::Printed : PrintOutcome::Failed;
    };
    t->statusBar.setText(1, QStringLiteral("SERVIS"));
    key(w, "tisk")->trigger();
    EXPECT_EQ(t->statusBar.text(1), "SERVIS");
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// The chart's picture from the page's top-left corner to 1000 twips (50 pt) short of its right
// and bottom edges, whatever the page: found on the page rendered at 72 dpi (a pixel a point),
// with the chart's background black so its edges show.
TEST_F(PlateauWindowKeys, TheChartLeavesAMarginOf1000TwipsRightAndBelow) {
    struct Case {
        QPageSize::PageSizeId page;
        int width, height;  // landscape [pt]
    };
    const Case cases[] = {{QPageSize::A4, 842, 595}, {QPageSize::Letter, 792, 612}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        napeti w;
        QChart& chart = *w.MSChart1->chart();
        chart.setBackgroundBrush(Qt::black);
        chart.setBackgroundRoundness(0);
        chart.setDropShadowEnabled(false);
        chart.layout()->setContentsMargins(0, 0, 0, 0);  // the background to the chart's edges
        const QString pdf = QDir(t.dataFolder()).filePath(QStringLiteral("graf.pdf"));
        {
            QPdfWriter job(pdf);
            job.setPageSize(QPageSize(c.page));
            job.setPageMargins(QMarginsF(0, 0, 0, 0));
            ASSERT_TRUE(PrintChart(w, job));
        }
        const QString image = QDir(t.dataFolder()).filePath(QStringLiteral("graf"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                      QStringLiteral("-singlefile"), pdf, image});
        ASSERT_TRUE(render.waitForFinished(30'000));
        QImage page(image + QStringLiteral(".pgm"));
        ASSERT_FALSE(page.isNull());
        EXPECT_NEAR(page.width(), c.width, 1);
        EXPECT_NEAR(page.height(), c.height, 1);
        int right = -1, bottom = -1;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) < 64) {
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        EXPECT_NEAR(right + 1, c.width - 50, 2);
        EXPECT_NEAR(bottom + 1, c.height - 50, 2);
        EXPECT_LT(qGray(page.pixel(1, 1)), 64) << "the picture begins at the corner";
    }
}

TEST_F(PlateauWindowKeys, StartOpensMeranieVnInServiceMode) {
    ServiceCodeVariable code(QByteArray("ABCDE"));
    t->config.ServiceCodeField = QStringLiteral("ABCDE");
    napeti w;
    QString caption;
    t.dialogs.answerModal([&](QDialog& d) {
        caption = d.windowTitle();
        auto& form = dynamic_cast<Form4&>(d);
        EXPECT_EQ(form.Text1[0]->text(), "500");
        EXPECT_EQ(form.Text1[1]->text(), "4500");
        EXPECT_EQ(form.Text2->text(), "10");
        EXPECT_FALSE(form.Text1[3]->isEnabled());
        form.SSOption1[1]->setChecked(true);
        EXPECT_TRUE(form.Text1[3]->isEnabled());
        EXPECT_FALSE(form.Text1[0]->isEnabled());
        form.Command1[1]->click();
    });
    key(w, "start")->trigger();
    EXPECT_EQ(caption, "Meranie VN");
    EXPECT_EQ(t.dialogs.scriptLeft(), 0u);
}

// "Ulož" over a plateau file that exists, through Qt's real save dialog: the operator types the
// file's name and hears one question, the program's own; its No keeps the file.
TEST_F(PlateauWindowKeys, SavingOverAFileAsksOnceThroughTheRealDialog) {
    const QString file = QDir(t.dataFolder()).filePath(QStringLiteral("plato.pla"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write("old"), 3);
    }
    struct RealDialogs {
        explicit RealDialogs(Program& p) : program(p) { std::swap(program.platform.dialogs, kept); }
        ~RealDialogs() { std::swap(program.platform.dialogs, kept); }
        Program& program;
        std::unique_ptr<OperatorDialogs> kept = std::make_unique<QtOperatorDialogs>();
    } real(*t);
    napeti w;
    bool typed = false;
    ModalDriver driver([&](QFileDialog& dialog) {
        typed = TypeFileNameAndAccept(dialog, QStringLiteral("plato.pla"));
    });
    key(w, "uloz")->trigger();
    ASSERT_TRUE(driver.fileDialogShown) << "no file dialog within 5 s";
    ASSERT_TRUE(typed) << "the dialog has no name box or no Save key";
    EXPECT_EQ(driver.boxes.join(u'|').toStdString(),
              "Súbor s týmto menom už existuje. Chcete ho prepísať ?");
    EXPECT_FALSE(driver.leftOpen) << "the dialog refused the name";
    EXPECT_FALSE(driver.timedOut);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

TEST_F(PlateauWindowKeys, ClosingMeranieVnWhileItMeasuresStopsFirst) {
    // Demonstration mode: every point still waits its fixed 2.95 s on the virtual clock.
    Form4 form;
    form.Text1[1]->setText(QStringLiteral("900"));
    form.Text2->setText(QStringLiteral("1"));
    bool measuringAtClose = false;
    t.clock.at(7.0, [&] {
        measuringAtClose = form.measuring();
        form.Command1[1]->click();
    });
    form.Command1[0]->click();
    EXPECT_TRUE(measuringAtClose);
    EXPECT_FALSE(form.measuring());
    EXPECT_EQ(t->run.RunState, 2);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.Text1[2]->text(), "4");
    EXPECT_GT(t->plateau.PlateauData.at(1, 1), 0.0F);
    EXPECT_EQ(t->plateau.PlateauData.at(10, 1), 0.0F) << "the measurement ended at the close";
}

// A box of "Meranie VN" that is no number or outside its range is named with its range; it gets
// the focus with its text selected, and nothing is measured: no byte goes out and the step and
// the plateau stay. The main detector may take 500 to 4500 V here.
TEST(MeranieVn, RefusesABoxThatIsNoNumberOrOutsideItsRange) {
    const char* const wrong = "Sú zle zadané hranice merania VN !\r";
    const struct {
        int box;  // 0 MIN, 1 MAX, 6 the time
        const char* typed;
        const char* message;
    } cases[] = {
        // Two numbers, not 34 (nor 500 to 34 refused as a step).
        {0, "3 4",
         "VN hlavného detektora, MIN [V]: „3 4“ nie je číslo; hodnota musí byť od 500 do 4500."},
        {1, "4501", "VN hlavného detektora, MAX [V]: hodnota 4501 musí byť od 500 do 4500."},
        {6, "0", "Čas měření, T [s]: hodnota 0 musí byť od 1 do 16382."},
        {6, "1 0", "Čas měření, T [s]: „1 0“ nie je číslo; hodnota musí byť od 1 do 16382."},
    };
    for (const auto& c : cases) {
        TestProgram fresh;
        fresh->config.DetectorType = 2;
        fresh->config.HvLimits.propAlfa5 = {500, 4500};
        fresh->plateau.HvStart = 1000;
        fresh->plateau.PlateauData.at(1, 2) = 345;
        Form4 form;
        form.show();
        QLineEdit* refused = c.box == 6 ? form.Text2 : form.Text1[c.box];
        refused->setText(QString::fromUtf8(c.typed));
        form.Command1[0]->click();
        EXPECT_FALSE(form.measuring()) << c.typed;
        EXPECT_TRUE(form.isVisible()) << c.typed;
        ASSERT_EQ(fresh.dialogs.messages().size(), 1u) << c.typed;
        const QString expected =
            (c.box == 6 ? QString() : QString::fromUtf8(wrong)) + QString::fromUtf8(c.message);
        EXPECT_EQ(fresh.dialogs.messages()[0].text, expected) << c.typed;
        EXPECT_EQ(fresh.dialogs.messages()[0].title, QStringLiteral("Pozor"));
        EXPECT_EQ(fresh.dialogs.messages()[0].icon, MsgIcon::Critical);
        EXPECT_EQ(refused->selectedText(), refused->text()) << c.typed;
        EXPECT_TRUE(fresh.serial.writes.empty()) << c.typed;
        EXPECT_EQ(form.Text1[2]->text(), QStringLiteral("40")) << c.typed;
        EXPECT_EQ(fresh->plateau.HvStart, 1000) << c.typed;
        EXPECT_EQ(fresh->plateau.PlateauData.at(1, 2), 345.0F) << c.typed;
    }
}

// "&ŠTART" while a series or its start owns the automat, or once the program is ending (the
// power-failure shutdown begun, the exit answered "Áno"), reads no box (a MIN that is no number
// would otherwise be refused in a box) and measures nothing. The refusal goes to panel 1: a box
// would hold the series or the way out under it.
TEST(MeranieVn, StartsNothingDuringASeriesNorOnceTheProgramIsEnding) {
    const struct {
        const char* what;
        void (*make)(Program&);
        const char* panel1;
    } cases[] = {
        {"a start checking the detector", [](Program& p) { p.run.StartActive = true; },
         "Počas merania série nie je možné meniť VN ani čas merania, plato je možné len "
         "prezerať."},
        {"a series run", [](Program& p) { p.run.RunActive = true; },
         "Počas merania série nie je možné meniť VN ani čas merania, plato je možné len "
         "prezerať."},
        {"the shutdown begun", [](Program&) { PowerFailureShutdown(); },
         "Po výpadku napájania sa program ukončuje, nič nové sa už nespustí."},
        {"the exit's Áno", [](Program& p) { p.ExitConfirmed = true; },
         "Program sa ukončuje, nič nové sa už nespustí."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram fresh;
        fresh->config.DetectorType = 2;
        fresh->config.HvLimits.propAlfa5 = {500, 4500};
        fresh->plateau.PlateauData.at(1, 2) = 345;
        Form4 form;
        form.show();
        form.Text1[0]->setText(QStringLiteral("abc"));
        c.make(*fresh);
        form.Command1[0]->click();
        EXPECT_FALSE(form.measuring());
        EXPECT_TRUE(fresh.dialogs.messages().empty());
        EXPECT_EQ(fresh->statusBar.text(1), QString::fromUtf8(c.panel1));
        EXPECT_TRUE(fresh.serial.writes.empty());
        EXPECT_EQ(form.Text1[2]->text(), QStringLiteral("40"));
        EXPECT_EQ(fresh->plateau.PlateauData.at(1, 2), 345.0F);
    }
}

// Each box holds the widest value of its range: the counting time its 16382 s, typed key by key;
// an HV box four digits.
TEST(MeranieVn, EachBoxHoldsTheWidestValueOfItsRange) {
    TestProgram t;
    Form4 form;
    form.show();
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* held;
    } cases[] = {
        {form.Text2, "16382", "16382"},
        {form.Text1[1], "5000", "5000"},
        {form.Text1[0], "45001", "4500"},
        {form.Text1[4], "1500", "1500"},
    };
    for (const auto& c : cases) {
        if (!c.box->isEnabled()) {
            form.SSOption1[1]->setChecked(true);
        }
        c.box->clear();
        c.box->setFocus();
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.held)) << c.typed;
    }
}
