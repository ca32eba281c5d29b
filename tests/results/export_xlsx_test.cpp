// The spreadsheet export: the .xlsx read back with unzip for the cells' types and values, the
// file's place and its opening, and the failures the operator is told of.
#include "results/export_xlsx.h"

#include "core/dish_grid.h"
#include "methods/grid/install_method_windows.h"
#include "methods/toolbar/file_keys.h"
#include "test_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>

#include <map>

#include <gtest/gtest.h>

namespace {

QByteArray unzipped(const QString& xlsx, const char* member) {
    QProcess process;
    process.start(QStringLiteral("unzip"),
                  {QStringLiteral("-p"), xlsx, QString::fromLatin1(member)});
    process.waitForFinished();
    return process.readAllStandardOutput();
}

// A cell of the sheet as read back: a number or a text.
struct SheetCell {
    bool number = false;
    QString value;
    bool operator==(const SheetCell&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SheetCell& cell) {
    return out << (cell.number ? "number " : "text ") << cell.value.toStdString();
}

// The cells of the first sheet by reference ("D2"), shared and inline strings resolved.
std::map<QString, SheetCell> readSheet(const QString& xlsx) {
    std::vector<QString> shared;
    QXmlStreamReader strings(unzipped(xlsx, "xl/sharedStrings.xml"));
    while (!strings.atEnd()) {
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"si") {
            shared.push_back(strings.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
    std::map<QString, SheetCell> cells;
    QXmlStreamReader sheet(unzipped(xlsx, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (sheet.name() == u"c") {
            ref = sheet.attributes().value(QStringLiteral("r")).toString();
            type = sheet.attributes().value(QStringLiteral("t")).toString();
        } else if (sheet.name() == u"v") {
            const QString v = sheet.readElementText();
            cells[ref] = type == u"s" ? SheetCell{false, shared.at(v.toUInt())}
                                      : SheetCell{type.isEmpty() || type == u"n", v};
        } else if (sheet.name() == u"is") {
            cells[ref] = {false, sheet.readElementText(QXmlStreamReader::IncludeChildElements)};
        }
    }
    return cells;
}

SheetCell text(const char* value) {
    return {false, QString::fromUtf8(value)};
}
SheetCell number(const char* value) {
    return {true, QString::fromLatin1(value)};
}

class ExportKey : public ::testing::Test {
protected:
    ExportKey() {
        InstallWidgetFreeMethodWindows();
        // Columns 4 (width 0) and 5 (1 twip) are hidden; the sheet gets 0, 1, 2, 3 and 6.
        DishGrid grid(5, 7);
        const int widths[] = {500, 800, 900, 2000, 0, 1, 1500};
        for (int col = 0; col < 7; ++col) {
            grid.setColWidth(col, widths[col]);
        }
        const char* rows[5][7] = {
            {"Poz.", "Kód", "Číslo vzorky", "Popis", "t [s]", "n", "Účinnosť [1/(s.Bq)]"},
            {"1", "SER", "12,5", "12,5", "600", "1", "1,234E-02"},
            {"2", "VZO", "007", "Voda, studňa", "600", "1", "<1.5E-02"},
            {"3", "POZ", "", "Vzorka E12", "600", "1", " 1.234E-02 "},
            {"4", "KCL", "A1", "3E", "600", "1", "<1,5E-02"},
        };
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 7; ++col) {
                grid.setCell(row, col, QString::fromUtf8(rows[row][col]));
            }
        }
        beta().grid() = grid;
    }
    MethodWindow& beta() { return t->methodWindows.get(QStringLiteral("Mereni4")); }
    std::vector<QString> messages() const {
        std::vector<QString> texts;
        for (const auto& call : t.dialogs.messages()) {
            texts.push_back(call.text);
        }
        return texts;
    }

    TestProgram t;  // 12.12.2026 10:00
};

}  // namespace

TEST_F(ExportKey, TheSheetHoldsTheVisibleColumnsAndNumbersOnlyWhereTheWholeTextIsOne) {
    beta().clickToolKey(QStringLiteral("exel"));

    const QString path =
        QDir(t.dataFolder()).filePath(QStringLiteral("BETA/BETA_2026-12-12_10-00-00.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(t.desktop.openedUrls.size(), 1u);
    EXPECT_EQ(t.desktop.openedUrls.front(), QUrl::fromLocalFile(path));
    EXPECT_EQ(messages(), std::vector<QString>{});
    EXPECT_FALSE(t.desktop.waitPointer());

    const std::map<QString, SheetCell> expected = {
        {"A1", text("Poz.")},
        {"B1", text("Kód")},
        {"C1", text("Číslo vzorky")},
        {"D1", text("Popis")},
        {"E1", text("Účinnosť [1/(s.Bq)]")},
        {"A2", text("1")},
        {"B2", text("SER")},
        {"C2", text("12,5")},
        {"D2", number("12.5")},
        {"E2", number("0.01234")},
        {"A3", text("2")},
        {"B3", text("VZO")},
        {"C3", text("007")},
        {"D3", text("Voda, studňa")},
        {"E3", text("<1.5E-02")},
        {"A4", text("3")},
        {"B4", text("POZ")},
        {"D4", text("Vzorka E12")},
        {"E4", number("0.01234")},
        {"A5", text("4")},
        {"B5", text("KCL")},
        {"C5", text("A1")},
        {"D5", text("3E")},
        {"E5", text("<1,5E-02")},
    };
    const std::map<QString, SheetCell> sheet = readSheet(path);
    for (const auto& [ref, cell] : expected) {
        const auto found = sheet.find(ref);
        ASSERT_NE(found, sheet.end()) << ref.toStdString();
        EXPECT_EQ(found->second, cell) << ref.toStdString();
    }
    EXPECT_EQ(sheet.size(), expected.size()) << "hidden columns and empty cells left out";

    // A second export within the same second does not overwrite the first.
    beta().clickToolKey(QStringLiteral("exel"));
    ASSERT_EQ(t.desktop.openedUrls.size(), 2u);
    EXPECT_EQ(
        t.desktop.openedUrls.back().toLocalFile(),
        QDir(t.dataFolder()).filePath(QStringLiteral("BETA/BETA_2026-12-12_10-00-00_2.xlsx")));
}

TEST_F(ExportKey, AFailedExportOrOpenIsReported) {
    // The result folder's place is taken by a file: nothing can be written there.
    QFile blocker(QDir(t.dataFolder()).filePath(QStringLiteral("PB210")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    t->methodWindows.get(QStringLiteral("Mereni7")).clickToolKey(QStringLiteral("exel"));
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_TRUE(t.dialogs.messages().front().text.startsWith(
        QStringLiteral("Export výsledků do Excelu se nepodařil.\r")));
    EXPECT_EQ(t.dialogs.messages().front().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(t.desktop.openedUrls.empty());

    t.dialogs.calls.clear();
    t.desktop.opens = false;
    beta().clickToolKey(QStringLiteral("exel"));
    const QString path =
        QDir(t.dataFolder()).filePath(QStringLiteral("BETA/BETA_2026-12-12_10-00-00.xlsx"));
    EXPECT_EQ(
        messages(),
        std::vector<QString>{
            QStringLiteral("Výsledky sú uložené v súbore %1, ale súbor sa nepodarilo otvoriť.")
                .arg(path)});
    // The results are written: a notice under the program's title, not an error box "Chyba".
    EXPECT_EQ(t.dialogs.messages().front().icon, MsgIcon::Information);
    EXPECT_EQ(t.dialogs.messages().front().title, QStringLiteral("QRV3-SK"));
}

TEST(ExportedValue, OnlyAWholeNumberFromColumnThreeOnBecomesANumber) {
    struct Case {
        int row;
        int col;
        const char* text;
        std::optional<double> number;
    };
    const Case cases[] = {
        {1, 3, "12,5", 12.5},          {1, 7, "1,234E-02", 0.01234},
        {1, 7, "1.234E-02", 0.01234},  {1, 7, "  -3 ", -3.0},
        {1, 2, "12,5", std::nullopt},  {1, 1, "SER", std::nullopt},
        {0, 7, "12", std::nullopt},    {1, 3, "Voda, studňa", std::nullopt},
        {1, 3, "3E", std::nullopt},    {1, 7, "<1,5E-02", std::nullopt},
        {1, 7, "1,2,3", std::nullopt}, {1, 7, "inf", std::nullopt},
        {1, 7, "", std::nullopt},
    };
    for (const Case& c : cases) {
        const SheetValue value = ExportedValue(c.row, c.col, QString::fromUtf8(c.text));
        if (c.number) {
            ASSERT_TRUE(std::holds_alternative<double>(value)) << c.text;
            EXPECT_DOUBLE_EQ(std::get<double>(value), *c.number) << c.text;
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(value)) << c.text;
            EXPECT_EQ(std::get<QString>(value), QString::fromUtf8(c.text)) << c.text;
        }
    }
}
