// The spreadsheet export: the .xlsx read back with unzip for the cells' types and values, the
// file's place and its opening, and the failures the operator is told of.
#include "results/export_xlsx.h"

#include "core/dish_grid.h"
#include "core/method_layout.h"
#include "methods/grid/install_method_windows.h"
#include "methods/toolbar/file_keys.h"
#include "test_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <clocale>
#include <map>

#include <gtest/gtest.h>

namespace {

// This runs unzip with -p, which writes one archive member to standard output. It returns whatever
// unzip printed, which is empty when nothing was printed.
QByteArray unzipped(const QString& xlsx, const char* member) {
    QProcess process;
    process.start(QStringLiteral("unzip"),
                  {QStringLiteral("-p"), xlsx, QString::fromLatin1(member)});
    process.waitForFinished();
    return process.readAllStandardOutput();
}

// A cell of the sheet as read back: a number or a text.
struct SheetCell {
    // number marks a cell stored as numeric, and value keeps its text exactly as written in the
    // file.
    bool number = false;
    QString value;
    // The defaulted comparison lets EXPECT_EQ check the kind and the value together.
    bool operator==(const SheetCell&) const = default;
};
// This lets gtest print a mismatching cell as its kind followed by its value.
std::ostream& operator<<(std::ostream& out, const SheetCell& cell) {
    return out << (cell.number ? "number " : "text ") << cell.value.toStdString();
}

// The cells of the first sheet by reference ("D2"), shared and inline strings resolved.
std::map<QString, SheetCell> readSheet(const QString& xlsx) {
    // Shared strings are kept in file order, because a cell of type "s" stores its index into this
    // list.
    std::vector<QString> shared;
    QXmlStreamReader strings(unzipped(xlsx, "xl/sharedStrings.xml"));
    while (!strings.atEnd()) {
        // IncludeChildElements joins the text of all the runs inside one si element.
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"si") {
            shared.push_back(strings.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
    std::map<QString, SheetCell> cells;
    QXmlStreamReader sheet(unzipped(xlsx, "xl/worksheets/sheet1.xml"));
    // ref and type carry over from a c element to the v or is element nested in it.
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
            // Type "s" looks the text up in the shared strings, where at() throws on a bad index.
            // A missing t or "n" means a number, and any other type is kept as text.
            cells[ref] = type == u"s" ? SheetCell{false, shared.at(v.toUInt())}
                                      : SheetCell{type.isEmpty() || type == u"n", v};
        } else if (sheet.name() == u"is") {
            // An inline string has no v element, so the whole text of its is element is taken.
            cells[ref] = {false, sheet.readElementText(QXmlStreamReader::IncludeChildElements)};
        }
    }
    return cells;
}

// Texts are built from UTF-8 because the headers carry diacritics, and numbers from Latin-1
// digits.
SheetCell text(const char* value) {
    return {false, QString::fromUtf8(value)};
}
SheetCell number(const char* value) {
    return {true, QString::fromLatin1(value)};
}

class ExportKey : public ::testing::Test {
protected:
    // The method windows are installed first, and then the BETA window's grid is replaced by a
    // 5-row, 7-column grid of known widths and texts.
    ExportKey() {
        InstallWidgetFreeMethodWindows();
        // Columns 4 (width 0) and 5 (1 twip) are hidden; the sheet gets 0, 1, 2, 3 and 6.
        DishGrid grid(5, 7);
        const int widths[] = {500, 800, 900, 2000, 0, 1, 1500};
        for (int col = 0; col < 7; ++col) {
            grid.setColWidth(col, widths[col]);
        }
        // Row 0 holds the headers. The other rows mix comma decimals, leading zeros, surrounding
        // blanks, a "<" prefix and a bare trailing E, so each conversion rule is met.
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
        // The export reads the window's grid, so assigning here sets what the sheet receives.
        beta().grid() = grid;
    }
    MethodWindow& beta() { return t->methodWindows.get(QStringLiteral("Mereni4")); }
    // The texts of all shown message boxes are gathered so a test can compare them in one
    // assertion.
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
    // The "exel" key writes into the BETA folder, names the file by the test program's clock,
    // opens it, shows no message and leaves no wait pointer.
    beta().clickToolKey(QStringLiteral("exel"));

    const QString path =
        QDir(t.dataFolder()).filePath(QStringLiteral("BETA/BETA_2026-12-12_10-00-00.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(t.desktop.openedUrls.size(), 1u);
    EXPECT_EQ(t.desktop.openedUrls.front(), QUrl::fromLocalFile(path));
    EXPECT_EQ(messages(), std::vector<QString>{});
    EXPECT_FALSE(t.desktop.waitPointer());

    // Columns A to E are grid columns 0, 1, 2, 3 and 6. C2 "12,5" stays text in its text column,
    // while E2 "1,234E-02" becomes 0.01234. E3 keeps its "<" as text, E4's blanks are trimmed to a
    // number, and the empty C4 is absent.
    const std::map<QString, SheetCell> expected = {
        {"A1", text("Poz.")},
        {"B1", text("Kód")},
        {"C1", text("Číslo vzorky")},
        {"D1", text("Popis")},
        {"E1", text("Účinnosť [1/(s.Bq)]")},
        {"A2", text("1")},
        {"B2", text("SER")},
        {"C2", text("12,5")},
        {"D2", text("12,5")},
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
    // Every expected cell is found and matched first, and the size check then rules out extra
    // cells.
    for (const auto& [ref, cell] : expected) {
        const auto found = sheet.find(ref);
        ASSERT_NE(found, sheet.end()) << ref.toStdString();
        EXPECT_EQ(found->second, cell) << ref.toStdString();
    }
    EXPECT_EQ(sheet.size(), expected.size()) << "hidden columns and empty cells left out";

    // A second export within the same second does not overwrite the first.
    beta().clickToolKey(QStringLiteral("exel"));
    // A second export within the same second gets the suffix _2 instead of replacing the first
    // file.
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
    // Exactly one message is shown: an exclamation whose text starts with the failure line and a
    // carriage return before the details. Nothing is opened.
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_TRUE(t.dialogs.messages().front().text.startsWith(
        QStringLiteral("Export výsledků do Excelu se nepodařil.\r")));
    EXPECT_EQ(t.dialogs.messages().front().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(t.desktop.openedUrls.empty());

    // The recorded dialogs are cleared and the desktop is made to refuse opening, so the next
    // export writes its file but cannot open it.
    t.dialogs.calls.clear();
    t.desktop.opens = false;
    beta().clickToolKey(QStringLiteral("exel"));
    const QString path =
        QDir(t.dataFolder()).filePath(QStringLiteral("BETA/BETA_2026-12-12_10-00-00.xlsx"));
    // The notice names the full path of the file that was written.
    EXPECT_EQ(
        messages(),
        std::vector<QString>{
            QStringLiteral("Výsledky sú uložené v súbore %1, ale súbor sa nepodarilo otvoriť.")
                .arg(path)});
    // The results are written: a notice under the program's title, not an error box "Chyba".
    EXPECT_EQ(t.dialogs.messages().front().icon, MsgIcon::Information);
    // The title is the program's own title.
    EXPECT_EQ(t.dialogs.messages().front().title, QStringLiteral("QRV3-SK"));
}

// A text becomes a number only in a number column of the layout, only below header row 0, and only
// when the whole trimmed text parses with a point or a comma decimal. Text columns such as 2 and 3
// keep even pure digits, and "3E", "<", "1,2,3", "inf" and "" stay text.
TEST(ExportedValue, OnlyAWholeNumberInANumberColumnBecomesANumber) {
    struct Case {
        const MethodLayout& layout;
        int row;
        int col;
        const char* text;
        std::optional<double> number;
    };
    const MethodLayout& beta = Mereni4Layout();
    const MethodLayout& radium = trasa01Layout();
    const Case cases[] = {
        {beta, 1, 11, "12,5", 12.5},
        {beta, 1, 9, "1,234E-02", 0.01234},
        {beta, 1, 9, "1.234E-02", 0.01234},
        {beta, 1, 4, "  -3 ", -3.0},
        {beta, 1, 5, "0012", 12.0},
        {beta, 1, 3, "12,5", std::nullopt},
        {beta, 1, 3, "007", std::nullopt},
        {beta, 1, 3, "123456789012345678", std::nullopt},
        {beta, 1, 2, "0012", std::nullopt},
        {beta, 1, 2, "12,5", std::nullopt},
        {beta, 1, 1, "SER", std::nullopt},
        {beta, 1, 0, "1", std::nullopt},
        {beta, 0, 7, "12", std::nullopt},
        {beta, 1, 3, "Voda, studňa", std::nullopt},
        {beta, 1, 9, "3E", std::nullopt},
        {beta, 1, 9, "<1,5E-02", std::nullopt},
        {beta, 1, 9, "1,2,3", std::nullopt},
        {beta, 1, 9, "inf", std::nullopt},
        {beta, 1, 9, "", std::nullopt},
        {radium, 1, 9, "2024", std::nullopt},
        {radium, 1, 10, "12.05", std::nullopt},
        {radium, 1, 11, "12.05", 12.05},
        {radium, 1, 7, "6.457E-01", 0.6457},
    };
    for (const Case& c : cases) {
        const std::string name = c.layout.name.toString().toStdString() + " column " +
                                 std::to_string(c.col) + " \"" + c.text + "\"";
        // A text result must equal the input unchanged, blanks included.
        const SheetValue value = ExportedValue(c.layout, c.row, c.col, QString::fromUtf8(c.text));
        if (c.number) {
            ASSERT_TRUE(std::holds_alternative<double>(value)) << name;
            // EXPECT_DOUBLE_EQ allows a few units in the last place, since 0.01234 is parsed from
            // text.
            EXPECT_DOUBLE_EQ(std::get<double>(value), *c.number) << name;
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(value)) << name;
            EXPECT_EQ(std::get<QString>(value), QString::fromUtf8(c.text)) << name;
        }
    }
}

// The mantissa's digits after its separator set the decimals, and an exponent adds E+00.
// "1.234568E+07" has six decimals and so gives "0.000000E+00", while "-1.50" keeps its trailing
// zero as "0.00".
TEST(ShownNumberFormat, AsManyDecimalsAsTheTextAndItsExponentForm) {
    const struct {
        const char* text;
        const char* format;
    } cases[] = {
        {"6.457E-01", "0.000E+00"},
        {"6,457E-01", "0.000E+00"},
        {" 1.234E-02 ", "0.000E+00"},
        {"1E-05", "0E+00"},
        {"1.234568E+07", "0.000000E+00"},
        {"12,5", "0.0"},
        {"0.0287", "0.0000"},
        {"600", "0"},
        {"-1.50", "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownNumberFormat(QString::fromUtf8(c.text)), QString::fromLatin1(c.format))
            << c.text;
    }
}

namespace {

// The number format of every cell that names a style, by reference ("D2"): the sheet's own
// formats and the built-in ones the texts below may map to.
std::map<QString, QString> numberFormats(const QString& xlsx) {
    // These are built-in format ids that a style may use without styles.xml listing them.
    std::map<int, QString> codes = {{0, "General"}, {1, "0"}, {2, "0.00"}, {11, "0.00E+00"}};
    std::vector<int> styles;  // the number format of each cell style, by its index
    QXmlStreamReader xml(unzipped(xlsx, "xl/styles.xml"));
    // The flag is true only inside cellXfs, so xf entries under cellStyleXfs are not counted as
    // cell styles.
    bool cellStyles = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        const auto attribute = [&xml](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toString();
        };
        if (token == QXmlStreamReader::StartElement && xml.name() == u"numFmt") {
            codes[attribute("numFmtId").toInt()] = attribute("formatCode");
        } else if (xml.name() == u"cellXfs") {
            cellStyles = token == QXmlStreamReader::StartElement;
        } else if (token == QXmlStreamReader::StartElement && cellStyles && xml.name() == u"xf") {
            styles.push_back(attribute("numFmtId").toInt());
        }
    }
    std::map<QString, QString> formats;
    QXmlStreamReader sheet(unzipped(xlsx, "xl/worksheets/sheet1.xml"));
    while (!sheet.atEnd()) {
        if (sheet.readNext() == QXmlStreamReader::StartElement && sheet.name() == u"c" &&
            sheet.attributes().hasAttribute(QStringLiteral("s"))) {
            // s indexes the cellXfs list. An index beyond it maps to "?" so the mismatch shows in
            // the expectation.
            const auto style = sheet.attributes().value(QStringLiteral("s")).toUInt();
            formats[sheet.attributes().value(QStringLiteral("r")).toString()] =
                style < styles.size() ? codes[styles[style]] : QStringLiteral("?");
        }
    }
    return formats;
}

// Result texts as the grid shows them, each in column 4 of its own row (BETA's "t [s]"), and what
// the sheet must hold: the decimal number shown, in a format that shows it so.
struct ShownNumber {
    const char* text;
    double value;
    const char* format;
};
// Each text comes with the value and format the sheet must hold. "-1.5E-03" has one decimal, so it
// gives "0.0E+00".
constexpr ShownNumber kShownNumbers[] = {
    {"6.457E-01", 0.6457, "0.000E+00"},
    {"6,457E-01", 0.6457, "0.000E+00"},
    {"12,5", 12.5, "0.0"},
    {"0.0287", 0.0287, "0.0000"},
    {"600", 600, "0"},
    {"-1.5E-03", -0.0015, "0.0E+00"},
    {"1E-05", 1e-05, "0E+00"},
};

void expectShownNumbers(const QString& folder) {
    // An extra row sits above the numbers as row 0 and is left empty. With all five columns
    // visible, grid rows 1 to 7 of column 4 land in E2 to E8.
    DishGrid grid(std::size(kShownNumbers) + 1, 5);
    for (int col = 0; col < 5; ++col) {
        grid.setColWidth(col, 1000);
    }
    for (std::size_t k = 0; k < std::size(kShownNumbers); ++k) {
        grid.setCell(static_cast<int>(k) + 1, 4, QString::fromUtf8(kShownNumbers[k].text));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("shown.xlsx"));
    // ExportGridToXlsx returns nullopt when the file was written.
    ASSERT_EQ(ExportGridToXlsx(grid, Mereni4Layout(), path), std::nullopt);
    const std::map<QString, SheetCell> sheet = readSheet(path);
    const std::map<QString, QString> formats = numberFormats(path);
    for (std::size_t k = 0; k < std::size(kShownNumbers); ++k) {
        const ShownNumber& c = kShownNumbers[k];
        // Grid row k + 1 becomes sheet row k + 2 because sheet rows count from one.
        const QString ref = QStringLiteral("E%1").arg(k + 2);
        const auto cell = sheet.find(ref);
        ASSERT_NE(cell, sheet.end()) << c.text;
        EXPECT_TRUE(cell->second.number) << c.text;
        // The file's digits are libxlsxwriter's 16 ("0.6457000000000001"); they must read back as
        // the very number shown.
        bool read = false;
        // The C locale reads the file's point decimal whatever the process locale is. Exact
        // equality means the stored digits must give back the very same double.
        EXPECT_EQ(QLocale::c().toDouble(cell->second.value, &read), c.value)
            << c.text << ": " << cell->second.value.toStdString();
        EXPECT_TRUE(read) << c.text << ": " << cell->second.value.toStdString();
        EXPECT_EQ(formats.count(ref) ? formats.at(ref) : QString(), QString::fromLatin1(c.format))
            << c.text;
    }
}

// The process's numeric locale as a desktop with a decimal comma gives it (Qt takes the
// desktop's locale at start-up); the C one again at its end.
class CommaNumericLocale {
public:
    // A minimal LC_NUMERIC definition with a comma decimal point is written, compiled with
    // localedef into the temporary folder and loaded through LOCPATH. Any failure along the way
    // leaves made_ false, and the test then skips.
    CommaNumericLocale() {
        QFile definition(dir_.filePath(QStringLiteral("comma.def")));
        if (!definition.open(QIODevice::WriteOnly) ||
            definition.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\n"
                             "grouping -1\nEND LC_NUMERIC\n") < 0) {
            return;
        }
        definition.close();
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-c"), QStringLiteral("-i"), definition.fileName(),
                           QStringLiteral("-f"), QStringLiteral("ANSI_X3.4-1968"),
                           dir_.filePath(QStringLiteral("xx_COMMA"))});
        qputenv("LOCPATH", QFile::encodeName(dir_.path()));
        // Both the load and the resulting comma decimal point are checked, because localedef's
        // exit status is not.
        made_ = std::setlocale(LC_NUMERIC, "xx_COMMA") != nullptr &&
                std::localeconv()->decimal_point == std::string_view(",");
        // Only for the load: the C library's newlocale() (the export's own) loses its parsed
        // copy of LOCPATH, which the leak check would report.
        qunsetenv("LOCPATH");
    }
    // The C numeric locale is restored so later tests run under it.
    ~CommaNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }
    // Copying is deleted because each copy's destructor would reset the process-wide locale.
    CommaNumericLocale(const CommaNumericLocale&) = delete;
    CommaNumericLocale& operator=(const CommaNumericLocale&) = delete;
    bool made() const { return made_; }

private:
    // The compiled locale lives in this folder and is removed with it.
    QTemporaryDir dir_;
    bool made_ = false;
};

}  // namespace

TEST(ExportShownNumbers, TheSheetHoldsTheNumberShownInItsFormat) {
    const QTemporaryDir folder;
    expectShownNumbers(folder.path());
}

TEST(ExportShownNumbers, ADecimalCommaLocaleChangesNothingInTheFile) {
    // comma stays alive through the whole export and read-back, so the export runs under the comma
    // locale.
    const CommaNumericLocale comma;
    if (!comma.made()) {
        GTEST_SKIP() << "no numeric locale with a decimal comma could be made (localedef)";
    }
    const QTemporaryDir folder;
    expectShownNumbers(folder.path());
}

namespace {

// A cell of a window's grid and what its sheet holds for it; `ref` worked out from the window's
// visible columns (BETA hides columns 6, 7 and 20; the radium window none).
struct ExportedCell {
    const char* window;
    int row;
    int col;
    const char* text;
    const char* ref;
    std::optional<double> number;
    // format is compared only for number cells, and text cases leave it null.
    const char* format = nullptr;
};

}  // namespace

TEST(ExportKeyColumns, TheLayoutsTextColumnsStayTextsWhateverTheySpell) {
    // BETA hides columns 6 and 7 among others, so grid column 9 is H and 11 is J. The radium
    // window hides none, so 9 is J and 11 is L. Text columns keep leading zeros, long digit
    // strings and dates as texts.
    const ExportedCell cases[] = {
        {"Mereni4", 1, 3, "007", "D2", std::nullopt},
        {"Mereni4", 2, 3, "123456789012345678", "D3", std::nullopt},
        {"Mereni4", 1, 2, "0012", "C2", std::nullopt},
        {"Mereni4", 1, 1, "VZO", "B2", std::nullopt},
        {"Mereni4", 1, 11, "6.457E-01", "J2", 0.6457, "0.000E+00"},
        {"Mereni4", 2, 9, "1,1875", "H3", 1.1875, "0.0000"},
        {"Mereni4", 1, 4, "600", "E2", 600, "0"},
        {"trasa01", 1, 3, "007", "D2", std::nullopt},
        {"trasa01", 1, 2, "0012", "C2", std::nullopt},
        {"trasa01", 1, 9, "12.05.2026 08:30", "J2", std::nullopt},
        {"trasa01", 1, 11, "6.457E-01", "L2", 0.6457, "0.000E+00"},
    };
    TestProgram t;
    InstallWidgetFreeMethodWindows();
    for (const char* name : {"Mereni4", "trasa01"}) {
        MethodWindow& window = t->methodWindows.get(QString::fromLatin1(name));
        // At least three rows are needed because the cases write to rows 1 and 2.
        ASSERT_GE(window.grid().rows(), 3) << name;
        for (const ExportedCell& c : cases) {
            if (std::string_view(c.window) == name) {
                window.grid().setCell(c.row, c.col, QString::fromUtf8(c.text));
            }
        }
        // The count is taken before the click because both windows add to the same list of opened
        // URLs.
        const std::size_t exports = t.desktop.openedUrls.size();
        window.clickToolKey(QStringLiteral("exel"));
        ASSERT_EQ(t.desktop.openedUrls.size(), exports + 1) << name;
        // The path comes from the opened URL, since the file's name depends on the clock and on
        // earlier exports.
        const QString path = t.desktop.openedUrls.back().toLocalFile();
        const std::map<QString, SheetCell> sheet = readSheet(path);
        const std::map<QString, QString> formats = numberFormats(path);
        for (const ExportedCell& c : cases) {
            if (std::string_view(c.window) != name) {
                continue;
            }
            const std::string what = std::string(name) + " " + c.ref + " \"" + c.text + "\"";
            const auto cell = sheet.find(QString::fromLatin1(c.ref));
            ASSERT_NE(cell, sheet.end()) << what;
            if (!c.number) {
                EXPECT_EQ(cell->second, text(c.text)) << what;
                continue;
            }
            EXPECT_TRUE(cell->second.number) << what;
            // A missing format is compared as an empty text, so a number cell without a style
            // fails visibly.
            EXPECT_EQ(QLocale::c().toDouble(cell->second.value), *c.number) << what;
            const auto format = formats.find(QString::fromLatin1(c.ref));
            EXPECT_EQ(format != formats.end() ? format->second : QString(),
                      QString::fromLatin1(c.format))
                << what;
        }
    }
}
