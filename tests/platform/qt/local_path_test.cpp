#include "platform/qt/local_path.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A name as a file dialog gives it, written and read through the C library, is the file Qt
// sees under that name, also outside ASCII.
TEST(LocalPath, NamesTheFileQtShows) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& name :
         {QStringLiteral("plain.bmp"), QStringLiteral("Grüße ü.BMP"), QStringLiteral("世界.tvl")}) {
        const QString path = dir.filePath(name);
        std::FILE* out = std::fopen(LocalPath(path).c_str(), "wb");
        ASSERT_NE(out, nullptr) << name.toStdString();
        std::fputs("x", out);
        std::fclose(out);
        EXPECT_TRUE(QFile::exists(path)) << name.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("x"));
    }
}

}  // namespace
