/*
 * Feeds tables of values through FixedText3, TextToReal and TextToInt and compares each result
 * with a fixed expectation. Qt Test calls a _data slot first and then runs the slot of the same
 * name once per row, fetching the columns by the names given to addColumn. The last slot has no
 * table: it changes the numeric locale of the whole process and has to restore it itself.
 */
#include <QtTest>
#include <clocale>
#include <limits>

#include "tarvel/session/field_text.h"

// The dialogs' numbers read and write as the C run time does in the C locale.
class FieldTextTest : public QObject {
    Q_OBJECT

  private slots:
    void fixedText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("time step") << 0.06 << "0.060";
        // The double nearest to 0.0005 lies slightly above it, so this is no tie and rounds up.
        QTest::newRow("rounds half up from binary") << 0.0005 << "0.001";
        QTest::newRow("negative") << -1.5 << "-1.500";
        QTest::newRow("negative zero keeps its sign") << -0.0 << "-0.000";
        QTest::newRow("tiny negative") << -0.0001 << "-0.000";
        QTest::newRow("large") << 1000.0 << "1000.000";
        // The factor is the reciprocal of 3.1415926, and the value is half of that number, so the
        // product is 0.5.
        QTest::newRow("phase in pi units") << 1.5707963 * 0.31830989161357204 << "0.500";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "inf";
    }
    void fixedText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(FixedText3(value)), text);
    }

    void textToReal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "0.5" << 0.5;
        QTest::newRow("leading blanks") << " \t 2.25" << 2.25;
        QTest::newRow("numeric prefix") << "1.5abc" << 1.5;
        QTest::newRow("exponent") << "1e-3" << 0.001;
        QTest::newRow("sign") << "-7" << -7.0;
        QTest::newRow("not a number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("decimal comma stops") << "0,5" << 0.0;
        QTest::newRow("hexadecimal") << "0x10" << 16.0;
    }
    void textToReal() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(TextToReal(text.toStdString()), value);
    }

    void textToInt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("leading blanks and plus") << "  +7" << 7;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("stops at the point") << "2.9" << 2;
        QTest::newRow("stops at the exponent") << "1e3" << 1;
        QTest::newRow("not a number") << "x5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("sign alone") << "-" << 0;
        QTest::newRow("too large clamps")
            << "99999999999999999999" << std::numeric_limits<int>::max();
        // This value would fit in 64 bits, while the twenty nines above do not, so the rows cover
        // both ways of leaving the range of int.
        QTest::newRow("too small clamps") << "-99999999999" << std::numeric_limits<int>::min();
    }
    void textToInt() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(TextToInt(text.toStdString()), value);
    }

    // A locale with a decimal comma changes neither direction.
    void commaLocaleIsIgnored() {
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        // A later setlocale call may overwrite the string behind the returned pointer, so the name
        // is copied before the switch.
        const std::string saved = previous ? previous : "C";
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE"))
            QSKIP("no German locale installed");
        const std::string shown = FixedText3(0.5);
        const double read = TextToReal("0.25");
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the comma locale set for whatever runs next.
        std::setlocale(LC_NUMERIC, saved.c_str());
        QCOMPARE(QString::fromStdString(shown), QStringLiteral("0.500"));
        QCOMPARE(read, 0.25);
    }
};

QTEST_APPLESS_MAIN(FieldTextTest)
#include "field_text_test.moc"
