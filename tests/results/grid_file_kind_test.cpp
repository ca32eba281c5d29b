#include "results/grid_file_kind.h"

#include <QByteArray>

#include <gtest/gtest.h>

// The first bytes decide: a text grid file's first line is blanks, digits, blanks and its line
// end; a record file's count word has a 0 byte or a mark byte where the text has a digit or a
// line end.
TEST(GridFileKind, FirstBytesTellTextFromRecords) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool record;
    };
    const Case cases[] = {
        {"text, 1 digit", " 5 \r\n 21 \r\n", false},
        {"text, 2 digits", " 16 \r\n 21 \r\n", false},
        {"text, 3 digits", " 100 \r\n 21 \r\n", false},
        {"text, 4 digits", " 1024 \r\n 21 \r\n", false},
        {"text without blanks", "16\r\n21\r\n", false},
        {"text with a bare line feed", "16\n21\n", false},
        {"text after a blank line", "\r\n 16 \r\n", false},
        {"text with count 0", " 0 \r\n", false},
        {"empty: the text reader reports it", "", false},
        {"a lone number: the text reader reports it", " 7", false},
        {"word 49", QByteArray("\x31\x00\x03\x00", 4), true},
        {"word 50", QByteArray("\x32\x00\x03\x00", 4), true},
        {"word 57", QByteArray("\x39\x00\x03\x00", 4), true},
        {"word 305", QByteArray("\x31\x01\x03\x00", 4), true},
        {"word 1073", QByteArray("\x31\x04\x03\x00", 4), true},
        {"word 2097", QByteArray("\x31\x08\x03\x00", 4), true},
        {"word 10 (a line feed)", QByteArray("\x0a\x00\x03\x00", 4), true},
        {"word 13 (a carriage return)", QByteArray("\x0d\x00\x03\x00", 4), true},
        {"word 32 (a blank)", QByteArray("\x20\x00\x03\x00", 4), true},
        {"word 0", QByteArray("\x00\x00\x03\x00", 4), true},
        {"word -1", QByteArray("\xff\xff\x03\x00", 4), true},
        {"text with a negative count", "-3 \r\n", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRecordFile(c.bytes), c.record) << c.what;
    }
}
