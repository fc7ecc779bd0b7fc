#include "ui/middle_elision.h"

#include <QStringList>
#include <algorithm>

namespace vialtrex::ui {

namespace {

bool EndsClause(const QString& word) {
  return word.endsWith(QLatin1Char('.')) || word.endsWith(QLatin1Char(':')) ||
         word.endsWith(QLatin1Char(';'));
}

bool HasDigit(const QString& word) {
  return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

// The words that open the text up to the end of its first clause with a
// figure in it ("Convertidos 498 de 500 ficheros (498 de OziExplorer):"),
// or of its first clause when none has one.
qsizetype LeadWords(const QStringList& words) {
  qsizetype firstClause = 0;
  bool figure = false;
  for (qsizetype i = 0; i < words.size(); ++i) {
    figure = figure || HasDigit(words[i]);
    if (!EndsClause(words[i])) continue;
    if (figure) return i + 1;
    if (firstClause == 0) firstClause = i + 1;
  }
  return firstClause > 0 ? firstClause : words.size();
}

// The words of the text's last clause, which says what its count is of
// ("2 no reconocidos.") or names what it tells of.
qsizetype LastClauseWords(const QStringList& words) {
  for (qsizetype i = words.size() - 2; i >= 0; --i) {
    if (EndsClause(words[i])) return words.size() - 1 - i;
  }
  return words.size();
}

}  // namespace

QString ElideInMiddle(const QString& text, const QFontMetrics& metrics, QSize room) {
  const auto fits = [&](const QString& shown) {
    return metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, shown)
               .height() <= room.height();
  };
  if (fits(text)) return text;

  const QString ellipsis = QString::fromUtf8("…");
  const QStringList words = text.split(QLatin1Char(' '));
  const auto shownWith = [&](qsizetype head, qsizetype tail) {
    QString shown = words.mid(0, head).join(QLatin1Char(' ')) + QLatin1Char(' ') + ellipsis;
    if (tail > 0) shown += QLatin1Char(' ') + words.mid(words.size() - tail).join(QLatin1Char(' '));
    return shown;
  };
  qsizetype head = 0;
  qsizetype tail = 0;
  // The figures of the first clause first, then the last clause, then a
  // word from either end in turn while they fit.
  const qsizetype lead = std::min(LeadWords(words), words.size() - 1);
  while (head < lead && fits(shownWith(head + 1, tail))) ++head;
  if (head == 0) {
    // Not even the first word fits: the text is cut where the room ends.
    QString shown = text;
    while (!shown.isEmpty() && !fits(shown + ellipsis)) shown.chop(1);
    return shown + ellipsis;
  }
  if (head < lead) return shownWith(head, tail);
  const qsizetype last = std::min(LastClauseWords(words), words.size() - 1 - head);
  while (tail < last && fits(shownWith(head, tail + 1))) ++tail;
  if (tail < last) return shownWith(head, tail);
  for (bool grew = true; grew && head + tail < words.size() - 1;) {
    grew = false;
    if (fits(shownWith(head, tail + 1))) {
      ++tail;
      grew = true;
    }
    if (head + tail < words.size() - 1 && fits(shownWith(head + 1, tail))) {
      ++head;
      grew = true;
    }
  }
  return shownWith(head, tail);
}

}  // namespace vialtrex::ui
