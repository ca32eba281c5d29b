#include "detector/windows/form4.h"
#include "detector/windows/napeti.h"

#include "core/program.h"
#include "service_code_variable.h"
#include "test_program.h"

#include <QAction>
#include <QDir>
#include <QPdfWriter>

#include <gtest/gtest.h>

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
