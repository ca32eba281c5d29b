// "Parametre pro jednotlivé metódy merania": the 24 boxes, what Ok stores, and the uncertainty
// headers of the method windows.
#include "dialogs/method_constants_dialog.h"

#include "core/program.h"
#include "laboratory_locale.h"
#include "methods/grid/install_method_windows.h"
#include "stored_config.h"
#include "test_program.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Under each laboratory locale: the boxes show their numbers with its decimal mark and take
// back a typed "," or "." alike.
class KonMDialog : public InLaboratoryLocale {};
// Each KonMDialog test runs once per laboratory locale.
INSTANTIATE_TEST_SUITE_P(Locales, KonMDialog, LaboratoryLocales(), LocaleName);

// Looks a line edit up by object name. A missing one fails the current test and yields null.
QLineEdit* box(const Kon_m& dialog, const char* name) {
    auto* found = dialog.findChild<QLineEdit*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

using Field = std::function<float&(AutomatConfig&)>;

// Every box, its field and a value its pattern cannot show whole, with the text it shows (its
// points the locale's decimal mark).
struct BoxCase {
    const char* box;
    // Reaches the config member the box edits, so one accessor serves both the live config and the
    // one read back from the file.
    Field field;
    float value;
    const char* shown;
    // Text2_0 and Text4 are hidden boxes; only visible ones are checked for the eight-character
    // limit.
    bool visible = true;
};
// Each value needs more digits than its box's pattern, so the shown text is rounded: 1234.6 shows
// as 1235, 88.5 as 89, 0.0287 as 0.03 and 0.0004 as 0.000. Boxes Text5_4 to Text5_9 reach
// MethodUncertainty in the order 0, 3, 2, 4, 1, 5, not by box number.
const BoxCase kBoxCases[] = {
    {"Text2_0", [](AutomatConfig& c) -> float& { return c.UraniumAdditionVolume; }, 0.12345678f,
     "0.123457", false},
    {"Text2_1", [](AutomatConfig& c) -> float& { return c.UraniumMassPar4; }, 1.234567f, "1.2346"},
    {"Text2_2", [](AutomatConfig& c) -> float& { return c.UraniumSpecificActivity; }, 25.00004f,
     "25"},
    {"Text2_3", [](AutomatConfig& c) -> float& { return c.GeamBackgroundTime; }, 1234.6f, "1235"},
    {"Text2_4", [](AutomatConfig& c) -> float& { return c.GeamEfficiency; }, 31.123456f, "31.1235"},
    {"Text2_5", [](AutomatConfig& c) -> float& { return c.GeamBackgroundCounts; }, 88.5f, "89"},
    {"Text3_0", [](AutomatConfig& c) -> float& { return c.ConfiguredAlphaPar5Efficiency; },
     0.000123f, "0.0001"},
    {"Text3_1", [](AutomatConfig& c) -> float& { return c.UraniumStandardMass; }, 0.1f, "0.1"},
    {"Text3_2", [](AutomatConfig& c) -> float& { return c.UraniumStandardSpecificActivity; },
     12.34567f, "12.3457"},
    {"Text4", [](AutomatConfig& c) -> float& { return c.AlphaPar5Spare; }, 3.000049f, "3", false},
    {"Text5_0", [](AutomatConfig& c) -> float& { return c.ConfiguredBetaEfficiency; }, 0.45678f,
     "0.4568"},
    {"Text5_1", [](AutomatConfig& c) -> float& { return c.KclMass; }, 1.23456f, "1.235"},
    {"Text5_2", [](AutomatConfig& c) -> float& { return c.KclSpecificActivity; }, 16.444f, "16.44"},
    {"Text5_3", [](AutomatConfig& c) -> float& { return c.Pb210Constants[0]; }, 0.0287f, "0.03"},
    {"Text5_4", [](AutomatConfig& c) -> float& { return c.MethodUncertainty[0]; }, 0.05f, "0.050"},
    {"Text5_5", [](AutomatConfig& c) -> float& { return c.MethodUncertainty[3]; }, 0.0004f,
     "0.000"},
    {"Text5_6", [](AutomatConfig& c) -> float& { return c.MethodUncertainty[2]; }, 0.1234f,
     "0.123"},
    {"Text5_7", [](AutomatConfig& c) -> float& { return c.MethodUncertainty[4]; }, 0.2f, "0.200"},
    {"Text5_8", [](AutomatConfig& c) -> float& { return c.MethodUncertainty[1]; }, 0.0f, "0.000"},
    {"Text5_9", [](AutomatConfig& c) -> float& { return c.MethodUncertainty[5]; }, 1.5f, "1.500"},
    {"Text5_10", [](AutomatConfig& c) -> float& { return c.Po210SpikeActivity; }, 0.126f, "0.13"},
    {"Text5_11", [](AutomatConfig& c) -> float& { return c.Ra226BackgroundRate; }, 0.0042f, "0.00"},
    {"Text5_12", [](AutomatConfig& c) -> float& { return c.Ra226Efficiency; }, 0.01234f, "0.012"},
    {"Text5_13", [](AutomatConfig& c) -> float& { return c.Ra226BackgroundTime; }, 3600.4f, "3600"},
};

TEST_P(KonMDialog, ShowsEveryFieldInItsPatternAndOkKeepsTheValuesLeftAlone) {
    TestProgram t;
    // Keeps the table at all 24 boxes of the dialog.
    ASSERT_EQ(std::size(kBoxCases), 24u);
    for (const BoxCase& c : kBoxCases) {
        c.field(t->config) = c.value;
    }
    Kon_m dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Parametre pro jednotlivé metódy merania"));
    for (const BoxCase& c : kBoxCases) {
        QLineEdit* b = box(dialog, c.box);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), shown(c.shown)) << c.box;
        EXPECT_EQ(b->isVisible(), c.visible) << c.box;
        if (c.visible) {
            EXPECT_EQ(b->maxLength(), 8) << c.box;
        }
    }
    // Ok writes the file even with nothing typed. Each field read back equals its unrounded value,
    // e.g. 0.12345678f although its box shows 0.123457, so an untouched box is not reparsed from
    // its text.
    dialog.MyButton1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto stored = StoredConfig(t);
    ASSERT_TRUE(stored);
    AutomatConfig fromFile = *stored;
    for (const BoxCase& c : kBoxCases) {
        EXPECT_EQ(c.field(fromFile), c.value) << c.box << " shown as " << c.shown;
    }
}

TEST_P(KonMDialog, OkTakesTypedNumbersWithADecimalComma) {
    // Exponents are read (1.5e2 gives 150) and blanks are dropped. The Ra-226 background rate
    // takes 0, an uncertainty takes a negative, and the Pb-210 box takes its upper bound of 1000.
    const struct {
        const char* box;
        const char* typed;
        float stored;
    } cases[] = {
        {"Text5_3", "0,0287", 0.0287f},
        {"Text5_0", "12,5", 12.5f},
        {"Text5_1", " 2 ", 2.0f},
        {"Text5_13", " 7200", 7200.0f},
        {"Text2_5", "1.5e2", 150.0f},
        {"Text5_11", "0.004", 0.004f},
        {"Text5_11", "0", 0.0f},
        {"Text5_5", "-0,1", -0.1f},
        {"Text5_3", "1000", 1000.0f},
        // The largest and the smallest stated are stored as typed.
        {"Text5_1", "9999999", 9999999.0f},
        {"Text5_6", "-9999999", -9999999.0f},
    };
    for (const auto& c : cases) {
        TestProgram t;
        Kon_m dialog;
        box(dialog, c.box)->setText(QLatin1String(c.typed));
        dialog.MyButton1->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_TRUE(t.dialogs.messages().empty()) << c.typed;
        const auto stored = StoredConfig(t);
        ASSERT_TRUE(stored) << c.typed;
        AutomatConfig fromFile = *stored;
        // The BoxCase table supplies the field accessor for the box typed into.
        const auto found =
            std::find_if(std::begin(kBoxCases), std::end(kBoxCases),
                         [&c](const BoxCase& b) { return qstrcmp(b.box, c.box) == 0; });
        ASSERT_NE(found, std::end(kBoxCases));
        EXPECT_EQ(found->field(fromFile), c.stored) << c.typed;
    }
}

// A typed text that is no number, or a number outside the box's range, is named with the range;
// the box gets the focus, the dialog stays open and nothing is stored, the other box typed
// into included. (A text equal to the one shown is the stored value, not a typed one.)
TEST_P(KonMDialog, OkRefusesATypedTextOutsideTheBoxsRangeAndStoresNothing) {
    // Ranges differ per box. Most need more than 0 and at most 9999999; times and background rates
    // may be 0; the uncertainty s runs from -9999999; the Pb-210 efficiency stops at 1000. 1e39
    // exceeds a float and gets its own "too large" text, while 1e30 fits a float and is refused
    // only by the range.
    const struct {
        const char* box;
        const char* typed;
        const char* message;
    } cases[] = {
        {"Text5_0", "abc",
         "STN 75 7612, Ucin [1/(s.Bq)]: „abc“ nie je číslo; hodnota musí byť väčšia ako 0 a "
         "najviac 9999999."},
        {"Text5_0", "12,5 kBq",
         "STN 75 7612, Ucin [1/(s.Bq)]: „12,5 kBq“ nie je číslo; hodnota musí byť väčšia ako 0 "
         "a najviac 9999999."},
        // Two numbers, not 15.
        {"Text5_0", "1 5",
         "STN 75 7612, Ucin [1/(s.Bq)]: „1 5“ nie je číslo; hodnota musí byť väčšia ako 0 a "
         "najviac 9999999."},
        {"Text5_0", "1e39",
         "STN 75 7612, Ucin [1/(s.Bq)]: hodnota 1e39 je príliš veľká; musí byť väčšia ako 0 a "
         "najviac 9999999."},
        {"Text5_0", "0",
         "STN 75 7612, Ucin [1/(s.Bq)]: hodnota 0 musí byť väčšia ako 0 a najviac "
         "9999999."},
        // Eight nines would be stored as 1E+08.
        {"Text5_1", "99999999",
         "STN 75 7612, m(z) [ g ]: hodnota 99999999 musí byť väčšia ako 0 a najviac 9999999."},
        {"Text5_6", "-1E7", "STN 75 7612, s: hodnota -1E7 musí byť od -9999999 do 9999999."},
        {"Text5_0", "1e30",
         "STN 75 7612, Ucin [1/(s.Bq)]: hodnota 1e30 musí byť väčšia ako 0 a "
         "najviac 9999999."},
        {"Text5_1", "x1",
         "STN 75 7612, m(z) [ g ]: „x1“ nie je číslo; hodnota musí byť väčšia ako 0 a najviac "
         "9999999."},
        {"Text5_2", "-16",
         "STN 75 7612, KCl [ Bq/g ]: hodnota -16 musí byť väčšia ako 0 a najviac "
         "9999999."},
        {"Text3_0", "",
         "STN 7611 odsek č.5, Ucin [1/(s.Bq)]: „“ nie je číslo; hodnota musí byť väčšia ako 0 a "
         "najviac 9999999."},
        {"Text3_1", "0,0",
         "STN 7611 odsek č.5, m(U) [ g ]: hodnota 0,0 musí byť väčšia ako 0 a "
         "najviac 9999999."},
        {"Text2_1", "-1",
         "STN 7611 odsek č.4, m(U) [g ]: hodnota -1 musí byť väčšia ako 0 a "
         "najviac 9999999."},
        {"Text2_4", "-5",
         "GEAM DIAMO, Učin [ % ]: hodnota -5 musí byť väčšia ako 0 a najviac "
         "9999999."},
        {"Text2_3", "-1", "GEAM DIAMO, t [ s ]: hodnota -1 musí byť od 0 do 9999999."},
        {"Text5_3", "1001",
         "Pb-210, Učin [1/(s.Bq)]: hodnota 1001 musí byť väčšia ako 0 a najviac "
         "1000."},
        {"Text5_10", "0,0",
         "Po-210, A(z) [Bq]: hodnota 0,0 musí byť väčšia ako 0 a najviac "
         "9999999."},
        {"Text5_12", "-0,5",
         "Ra-226, Ucin [1/(s.Bq)]: hodnota -0,5 musí byť väčšia ako 0 a "
         "najviac 9999999."},
        {"Text5_11", "-0,5", "Ra-226, Np [ 1/s]: hodnota -0,5 musí byť od 0 do 9999999."},
        {"Text5_6", "1,2,3",
         "STN 75 7612, s: „1,2,3“ nie je číslo; hodnota musí byť od -9999999 do 9999999."},
        {"Text5_6", "0, 2",
         "STN 75 7612, s: „0, 2“ nie je číslo; hodnota musí byť od -9999999 do 9999999."},
    };
    for (const auto& c : cases) {
        TestProgram t;
        // Method windows without widgets give header cells to check; the Mereni4 uncertainty
        // header starts as NMP.
        InstallWidgetFreeMethodWindows();
        t->config.ConfiguredBetaEfficiency = 0.5f;
        t->config.KclMass = 1.0f;
        Kon_m dialog;
        dialog.show();
        // Valid texts go into two other boxes. Had they been taken, KclMass would become 2,
        // MethodUncertainty[2] 0.2 and the Mereni4 header KSN, which the checks below rule out.
        box(dialog, "Text5_6")->setText(QStringLiteral("0,2"));
        // When Text5_1 is itself the refused box, it is given only the refused text.
        if (qstrcmp(c.box, "Text5_1") != 0) {
            box(dialog, "Text5_1")->setText(QStringLiteral("2"));
        }
        QLineEdit* refused = box(dialog, c.box);
        refused->setText(QString::fromUtf8(c.typed));
        dialog.MyButton1->click();
        ASSERT_EQ(t.dialogs.messages().size(), 1u) << c.box << " " << c.typed;
        EXPECT_EQ(t.dialogs.messages()[0].text, QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(t.dialogs.messages()[0].title, QStringLiteral("Pozor"));
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_TRUE(dialog.isVisible()) << c.typed;
        EXPECT_EQ(refused->selectedText(), refused->text()) << c.typed;
        EXPECT_EQ(t->config.KclMass, 1.0f) << c.typed;
        EXPECT_EQ(t->config.ConfiguredBetaEfficiency, 0.5f) << c.typed;
        // 0 is the fresh program's value, which a taken 0,2 would have replaced.
        EXPECT_EQ(t->config.MethodUncertainty[2], 0.0f) << c.typed;
        EXPECT_EQ(t->methodWindows.get(QStringLiteral("Mereni4")).grid().cell(0, 14),
                  QStringLiteral("NMP [Bq/l]"))
            << c.typed;
        EXPECT_FALSE(StoredConfig(t)) << c.typed;
    }
}

// A stored value longer than the box's eight characters is shown whole, and Ok keeps it.
TEST_P(KonMDialog, AStoredValueLongerThanTheBoxIsShownWholeAndKept) {
    TestProgram t;
    // 1e30f is far above 9999999 and wider than eight characters. Yet Ok gives no message, since
    // only typed texts are checked.
    t->config.ConfiguredBetaEfficiency = 1e30f;
    Kon_m dialog;
    EXPECT_EQ(box(dialog, "Text5_0")->text(), QStringLiteral("1000000000000000000000000000000"));
    dialog.MyButton1->click();
    EXPECT_TRUE(t.dialogs.messages().empty());
    const auto stored = StoredConfig(t);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ConfiguredBetaEfficiency, 1e30f);
}

// Each uncertainty box titles the uncertainty column of its method's window.
TEST_P(KonMDialog, UncertaintiesTitleTheColumnsOfAllSixMethodWindows) {
    // Each uncertainty box, the method window it titles, and that window's uncertainty column and
    // unit; Mereni6 uses column 12 and Bq/m3.
    const struct {
        const char* box;
        const char* window;
        int column;
        const char* unit;
    } windows[] = {
        {"Text5_4", "Mereni1", 15, "[Bq/l]"}, {"Text5_8", "Mereni3", 14, "[Bq/l]"},
        {"Text5_6", "Mereni4", 14, "[Bq/l]"}, {"Text5_5", "Mereni6", 12, "[Bq/m3]"},
        {"Text5_7", "Mereni7", 14, "[Bq/l]"}, {"Text5_9", "Mereni9", 14, "[Bq/l]"},
    };
    // A nonzero s, positive or negative, titles the column KSN; a zero, written 0 or 0,000, titles
    // it NMP.
    const struct {
        const char* typed;
        const char* kind;
    } values[] = {{"0,1", "KSN "}, {"0,000", "NMP "}, {"-1", "KSN "}, {"0", "NMP "}};
    for (const auto& v : values) {
        TestProgram t;
        InstallWidgetFreeMethodWindows();
        Kon_m dialog;
        for (const auto& w : windows) {
            box(dialog, w.box)->setText(QLatin1String(v.typed));
        }
        dialog.MyButton1->click();
        for (const auto& w : windows) {
            EXPECT_EQ(t->methodWindows.get(QLatin1String(w.window)).grid().cell(0, w.column),
                      QLatin1String(v.kind) + QLatin1String(w.unit))
                << w.window << " with s = " << v.typed;
        }
    }
}

TEST_P(KonMDialog, ZavrietAfterEditingKeepsConfigurationAndHeaders) {
    TestProgram t;
    InstallWidgetFreeMethodWindows();
    t->config.KclMass = 2.0f;
    const QString header = t->methodWindows.get(QStringLiteral("Mereni4")).grid().cell(0, 14);
    ASSERT_EQ(header, QStringLiteral("NMP [Bq/l]"));
    Kon_m dialog;
    box(dialog, "Text5_1")->setText(QStringLiteral("5"));
    box(dialog, "Text5_6")->setText(QStringLiteral("0,2"));
    // Zavrieť rejects even after valid edits, so configuration, header and file stay as they were.
    dialog.MyButton2->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(t->config.KclMass, 2.0f);
    EXPECT_EQ(t->config.MethodUncertainty[2], 0.0f);
    EXPECT_EQ(t->methodWindows.get(QStringLiteral("Mereni4")).grid().cell(0, 14), header);
    EXPECT_FALSE(StoredConfig(t));
}

}  // namespace
