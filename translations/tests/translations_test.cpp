// The translation files themselves: every entry translated, and each
// translation with the same placeholders as its English source, so that no
// text shows in English or loses a number.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

namespace {

struct Entry {
  QString Context, Source, Comment, Translation;
  bool Finished = true;
};

std::vector<Entry> ReadTs(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader xml(&file);
  std::vector<Entry> entries;
  QString context;
  Entry entry;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == QLatin1String("message")) entries.push_back(entry);
    if (!xml.isStartElement()) continue;
    const auto name = xml.name();
    if (name == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (name == QLatin1String("message")) {
      entry = {context, {}, {}, {}, true};
    } else if (name == QLatin1String("source")) {
      entry.Source = xml.readElementText();
    } else if (name == QLatin1String("comment")) {
      entry.Comment = xml.readElementText();
    } else if (name == QLatin1String("translation")) {
      // "unfinished", or "obsolete" and "vanished" for a text no source has any more.
      entry.Finished = xml.attributes().value(QLatin1String("type")).isEmpty();
      entry.Translation = xml.readElementText();
    }
  }
  EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
  return entries;
}

// The placeholders %1 to %99 of a text, counted.
std::map<QString, int> Placeholders(const QString& text) {
  static const QRegularExpression placeholder(QStringLiteral("%L?[1-9][0-9]?"));
  std::map<QString, int> found;
  for (const QRegularExpressionMatch& m : placeholder.globalMatch(text)) ++found[m.captured()];
  return found;
}

TEST(Translations, EveryEntryIsTranslatedWithItsPlaceholders) {
  for (const char* language : {"ca", "es"}) {
    const std::vector<Entry> entries =
        ReadTs(QStringLiteral(TAVREN_TS_FOLDER "/tavren_%1.ts").arg(QLatin1String(language)));
    EXPECT_FALSE(entries.empty()) << language;
    for (const Entry& e : entries) {
      const std::string where = std::string(language) + ", " + e.Context.toStdString() + ": \"" +
                                e.Source.toStdString() + "\"";
      EXPECT_TRUE(e.Finished) << where << " is unfinished or no longer in the sources";
      EXPECT_FALSE(e.Translation.isEmpty()) << where << " has no translation";
      EXPECT_EQ(Placeholders(e.Translation), Placeholders(e.Source)) << where;
    }
  }
}

}  // namespace
