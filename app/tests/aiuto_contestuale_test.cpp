#include "app/families/aiuto_contestuale.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <set>

#include "app/families/menu_info.h"
#include "tests/support/frame_fixture.h"

namespace vestaro::test {
namespace {

// The pages the program asks for, in the installation that the setup program made and in the tree.
TEST(HelpPages, EveryContextTheProgramAsksForHasAPage) {
    const QString installed = installation() + "/help";
    const QString tree = QStringLiteral(VESTARO_SOURCE_DIR) + "/help";
    for (const QString& folder : {installed, tree}) {
        for (const int context : contesti_manuale())
            EXPECT_TRUE(QFileInfo(folder + QString("/manuale/%1.html").arg(context)).isFile())
                << folder.toStdString() << " manuale " << context;
        for (const int context : contesti_leggimi())
            EXPECT_TRUE(QFileInfo(folder + QString("/leggimi/%1.html").arg(context)).isFile())
                << folder.toStdString() << " leggimi " << context;
        EXPECT_TRUE(QFileInfo(folder + "/manuale/indice.html").isFile());
        EXPECT_TRUE(QFileInfo(folder + "/leggimi/indice.html").isFile());
    }
}

TEST(HelpPages, EveryPageIsOneTheProgramAsksFor) {
    const auto numbered = [](const QString& folder) {
        std::set<int> pages;
        for (const QFileInfo& file : QDir(folder).entryInfoList({"*.html"}, QDir::Files))
            if (file.completeBaseName() != "indice") pages.insert(file.completeBaseName().toInt());
        return pages;
    };
    const QString tree = QStringLiteral(VESTARO_SOURCE_DIR) + "/help";
    const std::vector<int> manual = contesti_manuale();
    const std::vector<int> readMe = contesti_leggimi();
    EXPECT_EQ(numbered(tree + "/manuale"), std::set<int>(manual.begin(), manual.end()));
    EXPECT_EQ(numbered(tree + "/leggimi"), std::set<int>(readMe.begin(), readMe.end()));
}

TEST(HelpPages, EveryLinkLeadsToAPage) {
    const QString tree = QStringLiteral(VESTARO_SOURCE_DIR) + "/help";
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    int links = 0;
    for (const QString& file : {QStringLiteral("manuale"), QStringLiteral("leggimi")}) {
        const QDir folder(tree + "/" + file);
        for (const QFileInfo& page : folder.entryInfoList({"*.html"}, QDir::Files)) {
            QFile text(page.filePath());
            ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << page.filePath().toStdString();
            const QString html = QString::fromUtf8(text.readAll());
            EXPECT_TRUE(html.contains("<title>")) << page.filePath().toStdString();
            for (const QRegularExpressionMatch& m : link.globalMatch(html)) {
                ++links;
                EXPECT_TRUE(QFileInfo(folder.filePath(m.captured(1))).isFile())
                    << file.toStdString() << "/" << page.fileName().toStdString() << " -> "
                    << m.captured(1).toStdString();
            }
        }
    }
    EXPECT_GT(links, 0);
}

}  // namespace
}  // namespace vestaro::test
