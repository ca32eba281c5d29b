/*
 * Walks one cursor over the first line (leading blanks and line ends, then digits, then blanks)
 * and calls the bytes a record file unless they read as a lone number.
 */
#include "results/grid_file_kind.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool IsRecordFile(QByteArrayView bytes) {
    qsizetype pos = 0;
    const auto skip = [&](auto&& predicate) {
        const qsizetype start = pos;
        while (pos < bytes.size() && predicate(bytes[pos])) {
            ++pos;
        }
        return pos - start;
    };
    // The grid file's reader skips blanks and line ends before its first number.
    skip([](char c) { return isBlank(c) || isLineEnd(c); });
    if (pos == bytes.size()) {
        return false;
    }
    if (skip(isDigit) == 0) {
        return true;
    }
    skip(isBlank);
    // Bytes that end right after the number also give false.
    return pos < bytes.size() && !isLineEnd(bytes[pos]);
}
