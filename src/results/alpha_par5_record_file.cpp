/*
 * Reads the paragraph-5 alpha record file through the shared positional series decoder. It then
 * attaches the flag word at offset 4 and, when that word is 1, a BETA grid image derived from the
 * decoded rows.
 */
#include "results/alpha_par5_record_file.h"

#include "results/record_files.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr int kColumns = 21;
constexpr int kBetaColumns = 21;
constexpr int kMark = 1024;
constexpr int kCodeColumn = 1;
// The columns the BETA grid takes from the paragraph-5 grid, by number.
constexpr std::array kBetaFilled{1, 2, 3, 4, 5, 6, 7};

// Copies column 0 and columns 1 to 7 of every decoded row by column number; all other BETA cells
// stay empty.
GridFileImage betaImage(const GridFileImage& alpha) {
    GridFileImage beta;
    beta.dishCount = alpha.dishCount;
    beta.gridRows = alpha.gridRows;
    beta.cols = kBetaColumns;
    beta.resumeDish = alpha.resumeDish;
    beta.date = alpha.date;
    for (const QStringList& alphaCells : alpha.rowCells) {
        QStringList cells(kBetaColumns);
        cells[0] = alphaCells[0];
        for (int col : kBetaFilled) {
            cells[col] = alphaCells[col];
        }
        // The BETA series' standard is its own.
        if (cells[kCodeColumn].toUpper() == u"STA") {
            cells[kCodeColumn] = QStringLiteral("STB");
        }
        beta.rowCells.push_back(std::move(cells));
    }
    return beta;
}

}  // namespace

GridFileRead DecodeAlphaPar5RecordFile(QByteArrayView bytes) {
    if (auto refused = RefusedCountWord(bytes, kMark + kMostSeriesDishes)) {
        return *std::move(refused);
    }
    // The flag at offset 4 is read after decoding, so the head must hold all six bytes.
    if (bytes.size() < 6) {
        return ShortRecordHeader();
    }
    // A word of 1030 gives 6 dishes, 1024 stays 1024, and 0 or below becomes 1.
    int dishes = GetI16(bytes, 0);
    if (dishes > kMark) {
        dishes -= kMark;
    }
    dishes = std::max(dishes, 1);
    GridFileRead read = DecodePositionalSeries(bytes, dishes, kColumns, 0);
    if (auto* image = std::get_if<GridFileImage>(&read)) {
        image->combinedAlphaBetaFlag = GetI16(bytes, 4);
        if (*image->combinedAlphaBetaFlag == 1) {
            // The BETA image is shared and const, so every copy of this image sees one BETA grid.
            image->combinedBeta = std::make_shared<const GridFileImage>(betaImage(*image));
        }
    }
    return read;
}
