// The status line in its two lines: what does not fit is left out of the
// middle, so that the counts at its start and the files passed over at
// its end both stay in sight.
#pragma once

#include <QFontMetrics>
#include <QSize>
#include <QString>

namespace vialtrex::ui {

// `text` when it fits `room` wrapped at its words; otherwise its first
// words, at least up to the first clause that gives a count, then "…",
// then its last words.
QString ElideInMiddle(const QString& text, const QFontMetrics& metrics, QSize room);

}  // namespace vialtrex::ui
